// The fuzzing host's key source.
#include "fuzz/support/keyhost.h"

namespace fuzzsupport {

// Decodes fuzz bytes into a key list in one forward pass, which MakeKeyHost then loads into the
// scripted host that plays them.
std::vector<platform::Key> KeysFromBytes(std::string_view bytes, const std::vector<platform::Key>& favourites) {
    std::vector<platform::Key> keys;
    // A 0 also takes the byte after it; as the last byte it yields no key.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        // With 15 favourites, 0x92 gives 18 % 15 = 3; an empty list skips the modulo and the byte
        // becomes a Char.
        if (b >= 0x80 && !favourites.empty())
            keys.push_back(favourites[(b - 0x80u) % favourites.size()]);
        else if (b == 0 && i + 1 < bytes.size())
            keys.push_back(platform::Key::Extended(static_cast<std::uint8_t>(bytes[++i])));
        else if (b != 0)
            keys.push_back(platform::Key::Char(b));
    }
    return keys;
}

std::unique_ptr<testsupport::ScriptedHost> MakeKeyHost(std::vector<platform::Key> keys) {
    auto host = std::make_unique<testsupport::ScriptedHost>();
    host->keys.assign(keys.begin(), keys.end());
    host->wants_pixels = false;
    host->when_no_key_is_left = testsupport::WhenNoKeyIsLeft::EndTheRun;
    host->recording = testsupport::Recording::Nothing;
    return host;
}

} // namespace fuzzsupport
