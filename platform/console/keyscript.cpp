// Key script parsing.
#include "platform/console/keyscript.h"

#include "platform/console/cp437.h"
#include "platform/console/shownvalue.h"
#include "platform/keys/keycodes.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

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

// Character positions for messages: the script is UTF-8, so count characters.
size_t Position(std::string_view script, size_t byte_offset) {
    size_t chars = 0;
    for (size_t i = 0; i < byte_offset && i < script.size(); ++i)
        if ((static_cast<uint8_t>(script[i]) & 0xC0) != 0x80)
            ++chars;
    return chars + 1;
}

// The cells: a key is code | scan << 8 (a character has no scan code, an
// extended key no character code), so the two values with both bytes set are
// free for a snapshot and for the start of a repeat, which the count's high
// and low halves and then the item follow.
constexpr uint16_t kSnapCell = 0xFFFE;
constexpr uint16_t kRepeatCell = 0xFFFF;

uint16_t ItemCell(const ScriptItem& item) {
    if (item.action == ScriptAction::Snap)
        return kSnapCell;
    return static_cast<uint16_t>(item.key.code | item.key.scan << 8);
}

ScriptItem CellItem(uint16_t cell, uint32_t count) {
    if (cell == kSnapCell)
        return ScriptItem{ScriptAction::Snap, Key{}, count};
    return ScriptItem{ScriptAction::Key, Key{static_cast<uint8_t>(cell & 0xFF), static_cast<uint8_t>(cell >> 8)},
                      count};
}

} // namespace

ScriptItem KeyScript::Iterator::operator*() const {
    if (at_[0] == kRepeatCell)
        return CellItem(at_[3], static_cast<uint32_t>(at_[1]) << 16 | at_[2]);
    return CellItem(at_[0], 1);
}

KeyScript::Iterator& KeyScript::Iterator::operator++() {
    at_ += at_[0] == kRepeatCell ? 4 : 1;
    return *this;
}

std::vector<uint16_t>& KeyScript::Cells() {
    if (cells_ == nullptr)
        cells_ = std::make_shared<std::vector<uint16_t>>();
    else if (cells_.use_count() > 1)
        cells_ = std::make_shared<std::vector<uint16_t>>(*cells_);
    return *cells_;
}

void KeyScript::Append(const ScriptItem& item) {
    std::vector<uint16_t>& cells = Cells();
    ScriptItem joined = item;
    if (!cells.empty()) {
        const ScriptItem last = *Iterator(cells.data() + last_);
        const bool a_repeat = last.count > 1 || item.count > 1;
        if (a_repeat && last.action == item.action && last.key == item.key && last.count <= kMaxRepeat - item.count) {
            joined.count += last.count;
            cells.resize(last_);
        }
    }
    last_ = cells.size();
    if (joined.count > 1) {
        cells.push_back(kRepeatCell);
        cells.push_back(static_cast<uint16_t>(joined.count >> 16));
        cells.push_back(static_cast<uint16_t>(joined.count & 0xFFFF));
    }
    cells.push_back(ItemCell(joined));
}

void KeyScript::Reserve(size_t cells) { Cells().reserve(cells); }

void KeyScript::ShrinkToFit() {
    if (cells_ != nullptr && cells_->capacity() / 2 > cells_->size())
        Cells().shrink_to_fit();
}

void KeyScript::Clear() {
    cells_.reset();
    last_ = 0;
}

KeyScript::Iterator KeyScript::begin() const { return Iterator(cells_ == nullptr ? nullptr : cells_->data()); }

KeyScript::Iterator KeyScript::end() const {
    return Iterator(cells_ == nullptr ? nullptr : cells_->data() + cells_->size());
}

bool KeyScript::operator==(const KeyScript& other) const {
    if (empty() || other.empty())
        return empty() == other.empty();
    return *cells_ == *other.cells_;
}

ParsedKeyScript ParseKeyScript(std::string_view script) {
    if (script.substr(0, 3) == "\xEF\xBB\xBF")
        script.remove_prefix(3); // the byte order mark some editors write; positions count after it
    ParsedKeyScript result;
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
            uint32_t count = 1;
            const size_t star = body.find('*');
            if (star != std::string_view::npos) {
                const std::string_view digits = body.substr(star + 1);
                uint64_t n = 0;
                bool ok = !digits.empty() && digits.size() <= 10;
                for (char d : digits) {
                    if (d < '0' || d > '9') {
                        ok = false;
                        break;
                    }
                    n = n * 10 + static_cast<uint64_t>(d - '0');
                }
                if (!ok || n < 1 || n > kMaxRepeat)
                    return fail(i + 1 + star + 1,
                                "die Wiederholung muss eine Zahl von 1 bis " + std::to_string(kMaxRepeat) + " sein");
                count = static_cast<uint32_t>(n);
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
        if (!ch || ch->length == 0)
            return fail(i, "kein gültiges UTF-8");
        const auto code = CodePointToCp437(ch->cp);
        if (!code || *code == 0)
            return fail(i, "das Zeichen gibt es in CP437 nicht");
        add(ScriptItem{ScriptAction::Key, Key::Char(*code), 1});
        i += ch->length;
    }
    result.items.ShrinkToFit();
    return result;
}

KeyScriptCursor::KeyScriptCursor(KeyScript items)
    : items_(std::move(items)), next_(items_.begin()), end_(items_.end()) {
    for (const ScriptItem& item : items_)
        if (item.action == ScriptAction::Key)
            ++keys_left_;
}

void KeyScriptCursor::Advance() {
    if (next_ == end_)
        return;
    const ScriptItem item = *next_;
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
