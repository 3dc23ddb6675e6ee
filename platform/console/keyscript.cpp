// Key script parsing.
#include "platform/console/keyscript.h"

#include "platform/console/cp437.h"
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

} // namespace

ParsedKeyScript ParseKeyScript(std::string_view script) {
    if (script.substr(0, 3) == "\xEF\xBB\xBF")
        script.remove_prefix(3); // the byte order mark some editors write; positions count after it
    ParsedKeyScript result;
    auto fail = [&](size_t byte_offset, std::string message) {
        result.items.clear();
        result.error = ScriptError{Position(script, byte_offset), std::move(message)};
        return result;
    };
    auto add = [&](ScriptItem item) {
        if (!result.items.empty() && result.items.back().action == item.action && result.items.back().key == item.key &&
            result.items.back().count <= kMaxRepeat - item.count)
            result.items.back().count += item.count;
        else
            result.items.push_back(item);
    };

    // At most one item a byte: reserving that keeps a long script from
    // growing the vector in steps that briefly need twice its size.
    result.items.reserve(script.size());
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
                return fail(i, "'{' without a closing '}'");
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
                                "repeat count must be a number from 1 to " + std::to_string(kMaxRepeat));
                count = static_cast<uint32_t>(n);
                body = body.substr(0, star);
            }
            if (body.empty())
                return fail(i + 1, "key name missing");
            auto item = NamedItem(body);
            if (!item)
                return fail(i + 1, "unknown key name '" + std::string(body) + "'");
            item->count = count;
            add(*item);
            i = close + 1;
            continue;
        }
        const auto ch = DecodeUtf8(script.substr(i));
        if (!ch || ch->length == 0)
            return fail(i, "malformed UTF-8");
        const auto code = CodePointToCp437(ch->cp);
        if (!code || *code == 0)
            return fail(i, "character has no CP437 code");
        add(ScriptItem{ScriptAction::Key, Key::Char(*code), 1});
        i += ch->length;
    }
    return result;
}

void KeyScriptCursor::Advance() {
    if (index_ >= items_.size())
        return;
    if (++used_ >= items_[index_].count) {
        ++index_;
        used_ = 0;
    }
}

bool KeyScriptCursor::HasKey() const {
    return std::any_of(items_.begin() + static_cast<std::ptrdiff_t>(index_), items_.end(),
                       [](const ScriptItem& item) { return item.action == ScriptAction::Key; });
}

Key KeyScriptCursor::TakeKey() {
    const Key key = items_[index_].key;
    Advance();
    return key;
}

} // namespace platform
