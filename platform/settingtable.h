// The machine settings as one table. Each row names a setting, the kind of
// value it takes, the values it allows and what each gives, and where the
// value goes in the Settings record; ParseSettings walks the rows, and a
// refused value's message names the allowed values from the same row. A new
// setting is one row in settingtable.cpp (and its field in Settings).

#pragma once

#include "platform/settings.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class SettingKind {
    Choice, // one of the row's names
    List,   // the row's names, comma-separated (blanks around them do not count), at least one
    Number, // a whole number from `low` to `high`, in digits
    Text,   // any text: a path, a prefix, a key script
};

// Which runs read a setting: every run, or headless runs only (another host
// does not look at the value).
enum class SettingScope { Every, Headless };

// An allowed name and what it gives: an enumerator of the setting's type, or
// for a list the bit of its set.
struct SettingName {
    std::string_view name;
    unsigned value;
};

// A value that the row allowed, for its `store`.
struct SettingValue {
    std::string_view text;          // as it was set
    unsigned number = 0;            // Choice: the name's value; Number: the number
    unsigned bits = 0;              // List: the names' values, OR-ed
    std::vector<std::string> items; // List: the names as matched
};

struct SettingRow {
    std::string_view variable;
    SettingKind kind;
    SettingScope scope = SettingScope::Every;
    std::span<const SettingName> names = {}; // Choice, List
    unsigned low = 0, high = 0;              // Number
    std::string_view unit = {};              // Number: what the number counts
    // What a refused Number is not, or a List that names nothing, for its
    // message: "'x' ist keine Wartezeit", "'' nennt kein Format". A List
    // without it may name nothing.
    std::string_view nothing = {};
    // Puts the value into the record. Empty, or the reason (German, without
    // the variable) when the value is refused only there: a key script that
    // does not parse, a file that cannot be read.
    std::string (*store)(Settings& settings, const SettingValue& value) = nullptr;
    // The row is not read when this setting is set (it stands in for it).
    std::string_view unless = {};
    // The web page's address parameter of the setting (?adapter=ega), if it has one.
    std::string_view page = {};
    // List and Choice: how an item (a Choice's value) is written before it is
    // matched (as it is when null).
    std::string (*normalize)(std::string_view item) = nullptr;
    // List: items allowed beyond `names` (matched after `normalize`), and how
    // the allowed values name them.
    bool (*also_allowed)(std::string_view item) = nullptr;
    std::string (*also_named)() = nullptr;
};

// The rows, in the order they are read: the host first, since the headless
// rows are read only when it is headless.
std::span<const SettingRow> SettingTable();

// The row of `variable`, or null.
const SettingRow* FindSetting(std::string_view variable);

// The allowed values as a message shows them: "vga, ega, herc, cga, none",
// "0 bis 1000 Millisekunden".
std::string AllowedValues(const SettingRow& row);

} // namespace platform
