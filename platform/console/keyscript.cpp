// Key script parsing.
#include "platform/console/keyscript.h"

#include "platform/console/cp437.h"
#include "platform/console/shownvalue.h"
#include "platform/keys/keycodes.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

// Turns the text of a key script into a compact run of 16-bit cells and plays it back.
// ParseKeyScript walks the script from left to right and hands its items to KeyScript::Append,
// which merges repeats and encodes them; Iterator decodes the cells again, and KeyScriptCursor
// steps through the items one press at a time. Append, operator* and operator++ rely on the same
// layout: one cell for a single, three for a wait, four for a repeat, so a change to it must reach
// all three. The first error ends the parse and leaves no items.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Gives the item a count of 1, which ParseKeyScript then replaces with the one written after '*'.
// Names are looked up in lower case, so {ENTER} and {enter} are the same key.
std::optional<ScriptItem> NamedItem(std::string_view name) {
    const std::string n = Lower(name);
    if (n == "snap")
        return ScriptItem{ScriptAction::Snap, Key{}, 1};
    if (n.size() == 5 && n.compare(0, 4, "alt+") == 0) {
        const auto scan = AltLetterScanCode(n[4]);
        if (!scan)
            return std::nullopt;
        return ScriptItem{ScriptAction::Key, Key::Extended(*scan), 1};
    }
    const auto key = KeyByName(n);
    if (!key)
        return std::nullopt;
    return ScriptItem{ScriptAction::Key, *key, 1};
}

// Decimal digits up to `most`.
std::optional<uint32_t> Number(std::string_view digits, uint32_t most) {
    // Ten digits hold the largest uint32_t and cannot overflow the 64-bit sum, so one range check
    // after the loop is enough, made before the value is narrowed.
    if (digits.empty() || digits.size() > 10)
        return std::nullopt;
    uint64_t n = 0;
    for (char d : digits) {
        if (d < '0' || d > '9')
            return std::nullopt;
        n = n * 10 + static_cast<uint64_t>(d - '0');
    }
    if (n > most)
        return std::nullopt;
    return static_cast<uint32_t>(n);
}

// Character positions for messages: the script is UTF-8, so count characters.
size_t Position(std::string_view script, size_t byte_offset) {
    size_t chars = 0;
    // Continuation bytes (10xxxxxx) are not counted. In "äx" the x is at byte 2, but only one
    // character starts before it, so its position is 2.
    for (size_t i = 0; i < byte_offset && i < script.size(); ++i)
        if ((static_cast<uint8_t>(script[i]) & 0xC0) != 0x80)
            ++chars;
    return chars + 1;
}

// The cells: a key is code | scan << 8 (a character has no scan code, an
// extended key no character code), so the values with both bytes set are
// free for a snapshot and for the start of a repeat, which the count's high
// and low halves and then the item follow, and for a wait, which its
// milliseconds' high and low halves follow.
constexpr uint16_t kWaitCell = 0xFFFD;
constexpr uint16_t kSnapCell = 0xFFFE;
constexpr uint16_t kRepeatCell = 0xFFFF;

// The count is not part of this cell, and a wait never gets here, since Append writes its cells
// itself. A character with code 0x61 gives 0x0061.
uint16_t ItemCell(const ScriptItem& item) {
    if (item.action == ScriptAction::Snap)
        return kSnapCell;
    return static_cast<uint16_t>(item.key.code | item.key.scan << 8);
}

// Joins what Append split over two cells: 100000 is stored as 1 and 34464, and 1 * 65536 + 34464
// gives it back.
uint32_t Halves(uint16_t high, uint16_t low) { return static_cast<uint32_t>(high) << 16 | low; }

ScriptItem CellItem(uint16_t cell, uint32_t count) {
    if (cell == kSnapCell)
        return ScriptItem{ScriptAction::Snap, Key{}, count};
    return ScriptItem{ScriptAction::Key, Key{static_cast<uint8_t>(cell & 0xFF), static_cast<uint8_t>(cell >> 8)},
                      count};
}

} // namespace

// Builds the item afresh from the cells, hence the return by value. The iterator must not be at
// end(), because at_[0] is read without a check.
ScriptItem KeyScript::Iterator::operator*() const {
    if (at_[0] == kRepeatCell)
        return CellItem(at_[3], Halves(at_[1], at_[2]));
    if (at_[0] == kWaitCell)
        return ScriptItem{ScriptAction::Wait, Key{}, 1, Halves(at_[1], at_[2])};
    return CellItem(at_[0], 1);
}

// Steps over a whole item. Too short a step would land on half of a count or of a wait time and
// read it as a key.
KeyScript::Iterator& KeyScript::Iterator::operator++() {
    at_ += at_[0] == kRepeatCell ? 4 : at_[0] == kWaitCell ? 3 : 1;
    return *this;
}

// Copy on write: every change goes through here, so that a script sharing its cells gets its own
// copy first and the other holders, with their iterators, keep the old ones.
std::vector<uint16_t>& KeyScript::Cells() {
    if (cells_ == nullptr)
        cells_ = std::make_shared<std::vector<uint16_t>>();
    else if (cells_.use_count() > 1)
        cells_ = std::make_shared<std::vector<uint16_t>>(*cells_);
    return *cells_;
}

// Singles of one key stay singles (a cell each); a repeat joins the same
// item before it, and with it every single of that key just before, so that
// the items do not depend on how a script wrote them: "xx{x*3}" gives x*5 as
// "{x*5}" does.
void KeyScript::Append(const ScriptItem& item) {
    std::vector<uint16_t>& cells = Cells();
    if (item.action == ScriptAction::Wait) {
        last_ = cells.size();
        // A wait ends the run of singles, so a repeat after it cannot join keys from before it.
        singles_ = 0;
        cells.push_back(kWaitCell);
        cells.push_back(static_cast<uint16_t>(item.wait_ms >> 16));
        cells.push_back(static_cast<uint16_t>(item.wait_ms & 0xFFFF));
        return;
    }
    ScriptItem joined = item;
    if (!cells.empty()) {
        // Cells cannot be read backwards, since a count's half looks like any other cell; last_
        // marks where the last item starts. The item is a copy and stays valid when the cells are
        // resized below.
        const ScriptItem last = *Iterator(cells.data() + last_);
        const bool same = last.action == item.action && last.key == item.key;
        if (same && last.count == 1 && item.count == 1) {
            last_ = cells.size();
            ++singles_;
            cells.push_back(ItemCell(item));
            return;
        }
        const uint32_t before = last.count > 1 ? last.count : static_cast<uint32_t>(singles_);
        // Relies on item.count being at most kMaxRepeat, or the subtraction would wrap. When the
        // sum would be too large, the new item is stored separately after the old one.
        if (same && before <= kMaxRepeat - item.count) {
            joined.count += before;
            // Removes what is being joined: the last repeat, or all the singles at the end. For
            // "xx{x*3}" two cells go, and a repeat with count 5 is written below.
            cells.resize(last.count > 1 ? last_ : cells.size() - singles_);
        }
    }
    last_ = cells.size();
    singles_ = joined.count == 1 ? 1 : 0;
    if (joined.count > 1) {
        cells.push_back(kRepeatCell);
        cells.push_back(static_cast<uint16_t>(joined.count >> 16));
        cells.push_back(static_cast<uint16_t>(joined.count & 0xFFFF));
    }
    cells.push_back(ItemCell(joined));
}

void KeyScript::Reserve(size_t cells) { Cells().reserve(cells); }

void KeyScript::ShrinkToFit() {
    // Reallocates only when less than about half of the room is used, as after a script of many
    // long names.
    if (cells_ != nullptr && cells_->capacity() / 2 > cells_->size())
        Cells().shrink_to_fit();
}

void KeyScript::Clear() {
    cells_.reset();
    last_ = 0;
    singles_ = 0;
}

KeyScript::Iterator KeyScript::begin() const { return Iterator(cells_ == nullptr ? nullptr : cells_->data()); }

KeyScript::Iterator KeyScript::end() const {
    return Iterator(cells_ == nullptr ? nullptr : cells_->data() + cells_->size());
}

// A script without cells and one with an empty vector, as Reserve leaves it, are equal. Otherwise
// comparing cells compares items: "x{x*2}" equals "{x*3}", but "xx" differs from "{x*2}".
bool KeyScript::operator==(const KeyScript& other) const {
    if (empty() || other.empty())
        return empty() == other.empty();
    return *cells_ == *other.cells_;
}

ParsedKeyScript ParseKeyScript(std::string_view script) {
    if (script.substr(0, 3) == "\xEF\xBB\xBF")
        script.remove_prefix(3); // the byte order mark some editors write; positions count after it
    ParsedKeyScript result;
    // Offsets are in bytes after any byte order mark. Items already read are dropped, so a caller
    // cannot play half a script; an adapter name already read stays.
    auto fail = [&](size_t byte_offset, std::string message) {
        result.items.Clear();
        result.error = ScriptError{Position(script, byte_offset), std::move(message)};
        return result;
    };
    auto add = [&](const ScriptItem& item) { result.items.Append(item); };

    // At most one cell a byte: reserving that keeps a long script from
    // growing in steps that briefly need its size twice over.
    result.items.Reserve(script.size());
    size_t i = 0;
    while (i < script.size()) {
        const char c = script[i];
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c == '{') {
            if (i + 1 < script.size() && script[i + 1] == '{') {
                add(ScriptItem{ScriptAction::Key, Key::Char('{'), 1});
                i += 2;
                continue;
            }
            const size_t close = script.find('}', i + 1);
            if (close == std::string_view::npos)
                return fail(i, "'{' ohne schließende '}'");
            std::string_view body = script.substr(i + 1, close - i - 1);
            // Eight bytes are just enough to recognise "adapter " with its space, and "wait " is
            // shorter.
            const std::string lower = Lower(body.substr(0, 8));
            if (lower.rfind("wait ", 0) == 0) {
                // All of the rest must be digits, so {Wait 5*3} is refused: a wait takes no
                // repeat.
                const auto ms = Number(body.substr(5), kMaxWaitMs);
                if (!ms)
                    return fail(i + 6, "die Wartezeit muss eine Zahl von 0 bis " + std::to_string(kMaxWaitMs) +
                                           " (Millisekunden) sein");
                add(ScriptItem{ScriptAction::Wait, Key{}, 1, *ms});
                i = close + 1;
                continue;
            }
            if (lower == "adapter ") {
                // Waits count as items too, so even {Wait 0} before the adapter is an error, as is
                // a second adapter.
                if (!result.items.empty() || !result.adapter.empty())
                    return fail(i, "{Adapter …} darf nur am Anfang stehen");
                result.adapter = std::string(body.substr(8));
                result.adapter_position = Position(script, i + 9);
                if (result.adapter.empty())
                    return fail(i + 9, "der Name des Adapters fehlt");
                i = close + 1;
                continue;
            }
            uint32_t count = 1;
            const size_t star = body.find('*');
            if (star != std::string_view::npos) {
                const auto n = Number(body.substr(star + 1), kMaxRepeat);
                if (!n || *n < 1)
                    return fail(i + 1 + star + 1,
                                "die Wiederholung muss eine Zahl von 1 bis " + std::to_string(kMaxRepeat) + " sein");
                count = *n;
                body = body.substr(0, star);
            }
            if (body.empty())
                return fail(i + 1, "der Name der Taste fehlt");
            auto item = NamedItem(body);
            if (!item)
                return fail(i + 1, "die Taste " + ShownValue(body) + " gibt es nicht");
            item->count = count;
            add(*item);
            i = close + 1;
            continue;
        }
        const auto ch = DecodeUtf8(script.substr(i));
        // A character cut off at the end and invalid bytes are both errors here, whereas terminal
        // input skips them.
        if (!ch || ch->length == 0)
            return fail(i, "kein gültiges UTF-8");
        const auto code = CodePointToCp437(ch->cp);
        // Code 0 is refused because a key with neither code nor scan code would be an all-zero
        // cell.
        if (!code || *code == 0)
            return fail(i, "das Zeichen gibt es in CP437 nicht");
        add(ScriptItem{ScriptAction::Key, Key::Char(*code), 1});
        i += ch->length;
    }
    result.items.ShrinkToFit();
    return result;
}

// items_ is declared before next_ and end_ and so is set first; both point into its cells, which
// items_ keeps alive. keys_left_ counts items, not presses: {x*3} adds 1.
KeyScriptCursor::KeyScriptCursor(KeyScript items)
    : items_(std::move(items)), next_(items_.begin()), end_(items_.end()) {
    for (const ScriptItem& item : items_)
        if (item.action == ScriptAction::Key)
            ++keys_left_;
}

// Only looks ahead and takes nothing. A key before the snapshot, or the end of the script, gives
// false.
bool KeyScriptCursor::SnapAhead() const {
    for (auto at = next_; at != end_; ++at) {
        const ScriptAction action = (*at).action;
        if (action != ScriptAction::Wait)
            return action == ScriptAction::Snap;
    }
    return false;
}

// Needs AtWait() to hold, since next_ is read before Advance checks for the end.
uint32_t KeyScriptCursor::TakeWait() {
    const uint32_t ms = (*next_).wait_ms;
    Advance();
    return ms;
}

void KeyScriptCursor::Advance() {
    if (next_ == end_)
        return;
    const ScriptItem item = *next_;
    // Moves on only after the last repeat. With {x*3}, two calls leave next_ in place and the
    // third steps past it, so HasKey() stays true until all three are taken.
    if (++used_ >= item.count) {
        if (item.action == ScriptAction::Key)
            --keys_left_;
        ++next_;
        used_ = 0;
    }
}

Key KeyScriptCursor::TakeKey() {
    const Key key = (*next_).key;
    Advance();
    return key;
}

} // namespace platform
