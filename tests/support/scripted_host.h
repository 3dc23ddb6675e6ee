// One host for unit tests and for fuzzing, driven by a list of keys: keys
// typed, pressed or taken from a key script; the events a program causes
// recorded ("bell", "sound 880", "nosound", "delay 500", "stdout TEXT"); every
// picture presented described; and screens taken when asked: at each {Snap}
// of a key script (when the program next waits for a key, as the headless
// host takes them), at every Delay, at the end of the run.
//
//     testsupport::ScriptedMachine machine;        // the current machine while it lives
//     machine.host().Script("2,5{Enter}");
//     const Real6 value = trigkurv::ReadCoefficient(...);
//     EXPECT_EQ(machine.host().keys.size(), 0u);
//
// WaitKey ends the run (RunAborted, status 124) when no key is left;
// KeyAvailable then says no, or ends the run too (when_no_key_is_left).
#pragma once

#include "platform/graphics/driver.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/rowset.h"
#include "tests/support/rgbimage.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
// Test failures show a row set as its runs of rows.
void PrintTo(const RowSet& rows, std::ostream* out);
} // namespace platform

namespace testsupport {

// What a presented picture was.
struct PresentedPicture {
    platform::VideoMode mode;
    int width, height;
    bool with_pixels;
    int cursor_column, cursor_row;
    platform::RowSet changed_rows;
};

// A screen taken when asked.
struct TakenScreen {
    std::string when; // "snap 1", "delay 2" (the second Delay), "end"
    int delay_ms = 0; // at a Delay: its length
    RgbImage image;
    std::string text; // the text screen as the headless host dumps it: 25 rows of 80, UTF-8
};

enum class WhenNoKeyIsLeft { KeyAvailableSaysNo, EndTheRun };
enum class Recording { Everything, Nothing };
// When screens are taken; combined with |.
enum TakeScreens : unsigned { kAtSnaps = 1, kAtDelays = 2, kAtEnd = 4 };

inline constexpr int kNoKeyLeft = 124; // the status of a run that wanted a key no longer there

class ScriptedHost final : public platform::Host {
public:
    // How the host behaves; may change while a test runs.
    bool has_graphics = true;
    bool wants_pixels = true;
    WhenNoKeyIsLeft when_no_key_is_left = WhenNoKeyIsLeft::KeyAvailableSaysNo;
    Recording recording = Recording::Everything; // Nothing: only `presents` is counted
    unsigned take_screens = kAtSnaps;
    // When set, called instead of taking a screen (Machine::Current() is the
    // run's machine then), for tests that keep something else of it.
    std::function<void(const std::string& when)> take_screen;

    // The keys still to come.
    std::deque<platform::Key> keys;
    // Appends the characters of `cp437`, one key each.
    void Type(std::string_view cp437);
    void Press(platform::Key key) { keys.push_back(key); }
    // Appends the keys of a key script, and its {Snap}s; throws
    // std::invalid_argument on a malformed script.
    void Script(std::string_view key_script);
    size_t keys_taken() const { return keys_taken_; }

    // What the run did.
    std::vector<std::string> events;
    std::string standard_output;
    int presents = 0;
    std::vector<PresentedPicture> pictures; // every picture presented, in order
    std::vector<TakenScreen> screens;
    std::optional<platform::RunEnd> end; // set by Finish

    bool HasGraphics() const override { return has_graphics; }
    bool WantsPixels() override { return wants_pixels; }
    bool WantsLastPixels() override { return wants_pixels || (take_screens & kAtEnd) != 0; }
    void Present(const platform::Picture& picture) override;
    platform::Key WaitKey() override;
    bool KeyAvailable() override;
    void Delay(int ms) override;
    void Sound(int hz) override;
    void NoSound() override;
    void Bell() override;
    void StandardOutput(std::string_view bytes) override;
    int Finish(const platform::Picture& last, const platform::RunEnd& run_end) override;

private:
    bool Records() const { return recording == Recording::Everything; }
    void TakeDueSnaps();
    void Take(const std::string& when, int delay_ms, const platform::Picture* picture = nullptr);

    std::vector<size_t> snaps_; // the number of keys taken when each {Snap} is due, ascending
    size_t next_snap_ = 0;
    size_t keys_taken_ = 0;
    int snaps_taken_ = 0;
    int delays_ = 0;
};

// A Machine with a ScriptedHost, the current machine for its lifetime.
class ScriptedMachine {
public:
    explicit ScriptedMachine(platform::Adapter adapter = platform::Adapter::Vga, platform::GraphicsFaults faults = {});
    ScriptedHost& host() { return *host_; }
    platform::Machine& machine() { return scoped_.machine(); }
    platform::TextScreen& screen() { return machine().text(); }

private:
    ScriptedHost* host_;
    platform::ScopedMachine scoped_;
};

// A list as MATHDEMO_FAULT takes it, as a machine's faults; throws
// std::invalid_argument when it is malformed.
platform::GraphicsFaults Faults(std::string_view list);

// The current machine's screen as a host would show it now.
RgbImage ShownImage();

} // namespace testsupport
