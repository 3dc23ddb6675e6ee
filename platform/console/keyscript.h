// The key script of the headless host: a text that names the keys a run gets.
// Characters stand for themselves (UTF-8, as their CP437 codes); braces name
// keys: {Enter} {Esc} {Bksp} {Tab} {Space} {F1}..{F12} {Up} {Down} {Left}
// {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del} {Alt+X} for any letter X, and
// {Snap}, a snapshot when the program next waits for a key. {Name*N} repeats an
// item N times, {{ is a literal brace. Names are matched without regard to case.
// {Wait N} holds back what follows until N milliseconds on the machine's
// clock have passed since the key before it was taken (or the run began);
// a recording writes one before each key. {Adapter NAME}, only as the first
// item, names the graphics adapter the run was made with.
// Line breaks (CR, LF) are ignored, so that a script file may span lines, and
// so is a UTF-8 byte order mark at the start.
#pragma once

#include "platform/keys/key.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ScriptAction : uint8_t { Key, Snap, Wait };

struct ScriptItem {
    ScriptAction action = ScriptAction::Key;
    Key key;              // for ScriptAction::Key
    uint32_t count = 1;   // how many times in a row (a wait is never repeated)
    uint32_t wait_ms = 0; // for ScriptAction::Wait
    bool operator==(const ScriptItem&) const = default;
};

struct ScriptError {
    size_t position = 0; // 1-based character position in the script
    std::string message;
};

// A parsed script, kept compact: one 16-bit cell an item and three more for a
// repeat count above one, so that it takes at most twice the bytes of its
// text (a script of 16 MiB is a few times that in memory, not sixteen). Copies
// share the cells until one of them changes. Items are read in order, by
// iterating.
class KeyScript {
public:
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ScriptItem;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = ScriptItem;
        Iterator() = default;
        ScriptItem operator*() const;
        Iterator& operator++();
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        friend class KeyScript;
        explicit Iterator(const uint16_t* at) : at_(at) {}
        const uint16_t* at_ = nullptr;
    };

    // Appends `item` (a count from 1 to kMaxRepeat). A repeat joins the same
    // item before it, a repeat or the singles of that key that end the
    // script, and a single joins a repeat of its key before it, as long as
    // the count stays within kMaxRepeat; singles stay apart.
    void Append(const ScriptItem& item);
    // Room for `cells` cells: a script of N bytes needs at most N.
    void Reserve(size_t cells);
    // Gives back the room not used when it is more than what is used.
    void ShrinkToFit();
    void Clear();
    bool empty() const { return cells_ == nullptr || cells_->empty(); }
    // The memory the items take, in bytes.
    size_t CellBytes() const { return cells_ == nullptr ? 0 : cells_->capacity() * sizeof(uint16_t); }
    Iterator begin() const;
    Iterator end() const;
    bool operator==(const KeyScript& other) const;

private:
    std::vector<uint16_t>& Cells();
    std::shared_ptr<std::vector<uint16_t>> cells_;
    size_t last_ = 0;    // where the last item starts
    size_t singles_ = 0; // the singles of the last item's key that end the cells
};

struct ParsedKeyScript {
    KeyScript items;
    std::optional<ScriptError> error; // set when the script is malformed; items then empty
    // The name of {Adapter NAME} as written (empty without one), and the
    // position of the name, for a message that refuses it.
    std::string adapter;
    size_t adapter_position = 0;
};

inline constexpr uint32_t kMaxRepeat = 100000000;
// The longest wait a script may hold: a day.
inline constexpr uint32_t kMaxWaitMs = 86400000;

// Parses a script; never fails other than through `error`, whose message is
// German, for the person who wrote the script.
ParsedKeyScript ParseKeyScript(std::string_view script);

// Walks through the items of a parsed script.
class KeyScriptCursor {
public:
    explicit KeyScriptCursor(KeyScript items);
    bool AtEnd() const { return next_ == end_; }
    // Whether the next item is a snapshot; TakeSnap consumes it.
    bool AtSnap() const { return next_ != end_ && (*next_).action == ScriptAction::Snap; }
    void TakeSnap() { Advance(); }
    // Whether the next item is a wait; TakeWait consumes it and gives its milliseconds.
    bool AtWait() const { return next_ != end_ && (*next_).action == ScriptAction::Wait; }
    uint32_t TakeWait();
    // Whether the next item is a key.
    bool AtKey() const { return next_ != end_ && (*next_).action == ScriptAction::Key; }
    // Whether a snapshot comes next after the waits.
    bool SnapAhead() const;
    // Whether a key comes next (snapshots before it do not count).
    bool HasKey() const { return keys_left_ > 0; }
    // The next key; callers guarantee AtKey().
    Key TakeKey();

private:
    void Advance();
    KeyScript items_;
    KeyScript::Iterator next_;
    KeyScript::Iterator end_;
    uint32_t used_ = 0;      // repeats of *next_ already taken
    uint64_t keys_left_ = 0; // key items from next_ on
};

} // namespace platform
