// The key script of the headless host: a text that names the keys a run gets.
// Characters stand for themselves (UTF-8, as their CP437 codes); braces name
// keys: {Enter} {Esc} {Bksp} {Tab} {Space} {F1}..{F12} {Up} {Down} {Left}
// {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del} {Alt+X} for any letter X, and
// {Snap}, a snapshot when the program next waits for a key. {Name*N} repeats an
// item N times, {{ is a literal brace. Names are matched without regard to case.
// Line breaks (CR, LF) are ignored, so that a script file may span lines, and
// so is a UTF-8 byte order mark at the start.
#pragma once

#include "platform/keys/key.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ScriptAction : uint8_t { Key, Snap };

struct ScriptItem {
    ScriptAction action = ScriptAction::Key;
    Key key;            // for ScriptAction::Key
    uint32_t count = 1; // how many times in a row
    bool operator==(const ScriptItem&) const = default;
};

struct ScriptError {
    size_t position = 0; // 1-based character position in the script
    std::string message;
};

struct ParsedKeyScript {
    std::vector<ScriptItem> items;
    std::optional<ScriptError> error; // set when the script is malformed; items then empty
};

inline constexpr uint32_t kMaxRepeat = 100000000;

// Parses a script; never fails other than through `error`.
ParsedKeyScript ParseKeyScript(std::string_view script);

// Walks through the items of a parsed script.
class KeyScriptCursor {
public:
    explicit KeyScriptCursor(std::vector<ScriptItem> items) : items_(std::move(items)) {}
    // Whether the next item is a snapshot; TakeSnap consumes it.
    bool AtSnap() const { return index_ < items_.size() && items_[index_].action == ScriptAction::Snap; }
    void TakeSnap() { Advance(); }
    // Whether a key comes next (snapshots before it do not count).
    bool HasKey() const;
    // The next key; callers guarantee HasKey() and !AtSnap().
    Key TakeKey();

private:
    void Advance();
    std::vector<ScriptItem> items_;
    size_t index_ = 0;
    uint32_t used_ = 0; // repeats of items_[index_] already taken
};

} // namespace platform
