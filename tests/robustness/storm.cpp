// The storm script generator.
#include "tests/robustness/storm.h"

namespace robustness {

// The state must never be 0, or it would stay 0; the constructor's `| 1` sees to that. The
// multiplication shapes only the result, not the state.
uint64_t Random::Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

// UTF-8 continuation bytes are skipped, so "Ä" is one key and "1E38" four. An unclosed '{' takes
// the rest as one key.
int KeyCount(const std::string& script) {
    int keys = 0;
    for (size_t i = 0; i < script.size(); ++i) {
        if (script[i] == '{') {
            const size_t close = script.find('}', i);
            i = close == std::string::npos ? script.size() : close;
            ++keys;
        } else if ((static_cast<unsigned char>(script[i]) & 0xC0) != 0x80) {
            ++keys;
        }
    }
    return keys;
}

StormScript MakeStormScript(const std::vector<Token>& tokens, int keys, int snap_every, Random& random) {
    uint64_t total = 0;
    for (const Token& token : tokens)
        total += static_cast<uint64_t>(token.weight);
    StormScript out;
    int next_snap = snap_every;
    while (out.keys < keys) {
        if (out.keys >= next_snap) {
            out.script += "{Snap}";
            out.snap_keys.push_back(out.keys);
            // With snap_every 10 and a token ending at 13 keys, the snapshot stands at 13 and the
            // next is due at 20.
            while (next_snap <= out.keys)
                next_snap += snap_every;
        }
        // Weights 3 and 1 give picks 0 to 3; pick 3 passes the first token, becomes 0 and takes
        // the second.
        uint64_t pick = random.Below(total);
        for (const Token& token : tokens) {
            if (pick < static_cast<uint64_t>(token.weight)) {
                out.script += token.script;
                out.keys += KeyCount(token.script);
                break;
            }
            pick -= static_cast<uint64_t>(token.weight);
        }
    }
    return out;
}

} // namespace robustness
