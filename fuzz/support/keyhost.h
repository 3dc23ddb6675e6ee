// A host for fuzzing a program's dialogue in process: it delivers keys taken
// from the fuzz input, keeps no time and shows nothing, and ends the run
// (RunAborted, status 124) when the input has no keys left, as the headless
// host does when its script runs out.
//
// Each input byte is one key. Bytes below 0x80 are the character codes
// themselves, except 0, which makes the next byte the scan code of an extended
// key; bytes from 0x80 on pick from `favourites`, the keys the dialogue under
// test reacts to, so that a short input already gets far.
#pragma once

#include "platform/host.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzzsupport {

std::vector<platform::Key> KeysFromBytes(std::string_view bytes, const std::vector<platform::Key>& favourites);

class KeyHost final : public platform::Host {
public:
    explicit KeyHost(std::vector<platform::Key> keys) : keys_(std::move(keys)) {}

    bool HasGraphics() const override { return true; }
    void Present(const platform::Picture&) override {}
    bool WantsPixels() override { return false; }
    platform::Key WaitKey() override;
    bool KeyAvailable() override;
    void Delay(int) override {}
    void Sound(int) override {}
    void NoSound() override {}
    void Bell() override {}
    void StandardOutput(std::string_view) override {}
    int Finish(const platform::Picture&, const platform::RunEnd& end) override { return end.exit_code; }

    std::size_t keys_taken() const { return next_; }

private:
    std::vector<platform::Key> keys_;
    std::size_t next_ = 0;
};

inline constexpr int kKeysExhausted = 124;

} // namespace fuzzsupport
