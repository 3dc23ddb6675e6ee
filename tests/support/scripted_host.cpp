// The scripted host: its keys, snapshots and records.
#include "tests/support/scripted_host.h"

#include "platform/console/keyscript.h"
#include "platform/console/textdump.h"
#include "platform/settingparse.h"

#include <memory>
#include <stdexcept>
#include <utility>

namespace platform {
// Neighbouring rows are shown as one run: rows 3, 4, 5 and 9 print as "rows { 3-5 9 }".
void PrintTo(const RowSet& rows, std::ostream* out) {
    *out << "rows {";
    rows.ForEachRun([&](int first, int last) {
        *out << " " << first;
        if (last != first)
            *out << "-" << last;
    });
    *out << " }";
}
} // namespace platform

namespace testsupport {

using platform::Key;
using platform::Machine;
using platform::Picture;

void ScriptedHost::Type(std::string_view cp437) {
    // One key for each byte. The cast keeps codes from 128 up from turning negative where char is
    // signed.
    for (char c : cp437)
        keys.push_back(Key::Char(static_cast<uint8_t>(c)));
}

void ScriptedHost::Script(std::string_view key_script) {
    const platform::ParsedKeyScript parsed = platform::ParseKeyScript(key_script);
    // Thrown before anything is queued, so a bad script leaves the keys and snaps as they were.
    if (parsed.error)
        throw std::invalid_argument("key script at " + std::to_string(parsed.error->position) + ": " +
                                    parsed.error->message);
    for (const platform::ScriptItem& item : parsed.items) {
        if (item.action == platform::ScriptAction::Snap) {
            // A snap is no key; it is stored as the number of keys that must have been taken
            // before it is due. On a fresh host "a{Snap}b" stores 1, so the screen is taken at the
            // first wait after "a" was read.
            snaps_.push_back(keys_taken_ + keys.size());
            continue;
        }
        for (uint32_t i = 0; i < item.count; ++i)
            keys.push_back(item.key);
    }
}

void ScriptedHost::Present(const Picture& picture) {
    // Counted even when nothing is recorded.
    ++presents;
    if (!Records())
        return;
    // Keeps only whether there were pixels, not the pixels themselves; whole screens are kept by
    // Take.
    pictures.push_back(PresentedPicture{picture.mode, picture.width, picture.height, picture.pixels != nullptr,
                                        picture.cursor_column, picture.cursor_row, picture.changed_rows});
}

Key ScriptedHost::WaitKey() {
    // Comes before the test for an empty queue, so that a {Snap} at the end of a script is still
    // taken before the run ends.
    TakeDueSnaps();
    if (keys.empty())
        throw platform::RunAborted{kNoKeyLeft, ""};
    const Key key = keys.front();
    keys.pop_front();
    ++keys_taken_;
    return key;
}

bool ScriptedHost::KeyAvailable() {
    TakeDueSnaps();
    if (!keys.empty())
        return true;
    // A program that polls for keys would otherwise never reach the end of its script; with the
    // other setting it just sees that no key is there.
    if (when_no_key_is_left == WhenNoKeyIsLeft::EndTheRun)
        throw platform::RunAborted{kNoKeyLeft, ""};
    return false;
}

void ScriptedHost::Delay(int ms) {
    if (Records())
        events.push_back("delay " + std::to_string(ms));
    // Counted whether or not events are recorded, so "delay 3" names the third delay of the run.
    ++delays_;
    if (take_screens & kAtDelays)
        Take("delay " + std::to_string(delays_), ms);
}

void ScriptedHost::Sound(int hz) {
    if (Records())
        events.push_back("sound " + std::to_string(hz));
}

void ScriptedHost::NoSound() {
    if (Records())
        events.push_back("nosound");
}

void ScriptedHost::Bell() {
    if (Records())
        events.push_back("bell");
}

void ScriptedHost::StandardOutput(std::string_view bytes) {
    if (!Records())
        return;
    standard_output += bytes;
    events.push_back("stdout " + std::string(bytes));
}

int ScriptedHost::Finish(const Picture& last, const platform::RunEnd& run_end) {
    end = run_end;
    // The picture is handed over by the caller here, so Take does not ask the current machine for
    // it.
    if (take_screens & kAtEnd)
        Take("end", 0, &last);
    return run_end.exit_code;
}

// Every {Snap} due at this wait is one screen, as on the headless host.
void ScriptedHost::TakeDueSnaps() {
    bool due = false;
    // With snaps stored at 2 and 2 and two keys taken, both are passed in one go and give one
    // screen. They are used up even when screens at snaps are not asked for.
    while (next_snap_ < snaps_.size() && snaps_[next_snap_] <= keys_taken_) {
        ++next_snap_;
        due = true;
    }
    if (due && (take_screens & kAtSnaps))
        Take("snap " + std::to_string(++snaps_taken_), 0);
}

void ScriptedHost::Take(const std::string& when, int delay_ms, const Picture* picture) {
    // A take_screen callback replaces the built-in record: it gets only the label, and nothing is
    // added to screens.
    if (take_screen) {
        take_screen(when);
        return;
    }
    const Picture shown = picture != nullptr ? *picture : Machine::Current().CurrentPicture();
    screens.push_back(TakenScreen{when, delay_ms, ToRgbImage(shown), platform::TextScreenToUtf8(*shown.text)});
}

// host_ is a plain pointer for access, while scoped_ receives the ownership. Members are
// initialised in order of declaration, so host_ must be declared before scoped_, which reads it.
ScriptedMachine::ScriptedMachine(platform::Adapter adapter, platform::GraphicsFaults faults)
    : host_(new ScriptedHost), scoped_(std::unique_ptr<ScriptedHost>(host_), adapter, std::move(faults)) {}

platform::GraphicsFaults Faults(std::string_view list) {
    std::string error;
    platform::Settings settings;
    // Goes through the parser for MATHDEMO_FAULT, so a list here has the same syntax as in the
    // environment; a bad one throws with the parser's message.
    if (!platform::ParseSetting("MATHDEMO_FAULT", list, settings, error))
        throw std::invalid_argument(error);
    return settings.faults;
}

RgbImage ShownImage() { return ToRgbImage(Machine::Current().CurrentPicture()); }

} // namespace testsupport
