// Key storms: long random key scripts for a program, drawn from a weighted set
// of tokens (a key, or a few keys that only make sense together, such as
// "1E38"), so that a storm reaches the program's deep paths and not only its
// first prompt. The generator is seeded and self-contained, so a storm is the
// same on every machine and every failure can be replayed from its script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace robustness {

struct Token {
    std::string script; // key script text, e.g. "{F1}", "5", "{Space}", "1E38"
    int weight = 1;
};

// A small generator defined here (xorshift64*), so that scripts do not
// depend on the standard library's distributions.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull | 1) {}
    uint64_t Next();
    // 0 .. bound-1; bound > 0.
    uint64_t Below(uint64_t bound) { return Next() % bound; }

private:
    uint64_t state_;
};

// The number of keys a token stands for: "{...}" is one key (repeats are not
// used in tokens), every other character one.
int KeyCount(const std::string& script);

// A script of at least `keys` keys (it ends at a token boundary) and the
// exact number of keys in it. A snapshot ({Snap}) stands before the first
// token that starts at or after every `snap_every` keys; since the headless
// host takes a snapshot only when the program asks for the key behind it, the
// number of snapshot dumps of a run tells how far the program got: after n
// snapshots it has taken at least snap_keys[n-1] keys.
struct StormScript {
    std::string script;
    int keys = 0;
    std::vector<int> snap_keys; // keys before each snapshot
};
StormScript MakeStormScript(const std::vector<Token>& tokens, int keys, int snap_every, Random& random);

} // namespace robustness
