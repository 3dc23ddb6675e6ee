// A host for unit tests: keys from a list, events recorded, no output.
#pragma once

#include "platform/host.h"
#include "platform/machine.h"

#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace platform {
// Test failures show a row set as its runs of rows.
inline void PrintTo(const RowSet& rows, std::ostream* out) {
    *out << "rows {";
    rows.ForEachRun([&](int first, int last) {
        *out << " " << first;
        if (last != first)
            *out << "-" << last;
    });
    *out << " }";
}
} // namespace platform

namespace platformtest {

// What a presented picture was.
struct PresentedPicture {
    platform::VideoMode mode;
    int width, height;
    bool with_pixels;
    int cursor_column, cursor_row;
    platform::RowSet changed_rows;
};

class FakeHost final : public platform::Host {
public:
    std::deque<platform::Key> keys;
    std::vector<std::string> events; // "bell", "sound 880", "delay 5", "stdout <text>"
    int presents = 0;
    std::vector<PresentedPicture> pictures; // every picture presented, in order
    bool wants_pixels = true;

    bool HasGraphics() const override { return true; }
    bool WantsPixels() override { return wants_pixels; }
    void Present(const platform::Picture& picture) override {
        ++presents;
        pictures.push_back(PresentedPicture{picture.mode, picture.width, picture.height, picture.pixels != nullptr,
                                            picture.cursor_column, picture.cursor_row, picture.changed_rows});
    }
    platform::Key WaitKey() override {
        if (keys.empty())
            throw platform::RunAborted{124, "no keys"};
        const platform::Key key = keys.front();
        keys.pop_front();
        return key;
    }
    bool KeyAvailable() override { return !keys.empty(); }
    void Delay(int ms) override { events.push_back("delay " + std::to_string(ms)); }
    void Sound(int hz) override { events.push_back("sound " + std::to_string(hz)); }
    void NoSound() override { events.push_back("nosound"); }
    void Bell() override { events.push_back("bell"); }
    void StandardOutput(std::string_view bytes) override { events.push_back("stdout " + std::string(bytes)); }
    int Finish(const platform::Picture&, const platform::RunEnd& end) override { return end.exit_code; }

    // Types the characters of `text` (CP437), then nothing else.
    void Type(std::string_view text) {
        for (char c : text)
            keys.push_back(platform::Key::Char(static_cast<uint8_t>(c)));
    }
};

// Installs a Machine with a FakeHost for the duration of a test.
class MachineFixture {
public:
    MachineFixture() : host_(new FakeHost), machine_(std::unique_ptr<FakeHost>(host_), platform::Adapter::Vga) {}
    FakeHost& host() { return *host_; }
    platform::TextScreen& screen() { return machine_.machine().text(); }

private:
    FakeHost* host_;
    platform::ScopedMachine machine_;
};

} // namespace platformtest
