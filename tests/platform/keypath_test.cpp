// The key path of the machine: a recording of a run replays it exactly, at
// its pace, fast and on the headless host, also where the program polls the
// keyboard between Delays; step by step each F12 lets one key come; any
// other key takes over; {Snap} after a {Wait} waits for it; and the bounded
// key buffer keeps 15 keys and rings once a while for the lost ones.
#include "platform/calls/textcalls.h"
#include "platform/hosts/headless.h"
#include "platform/keybuffer.h"
#include "platform/keyrecorder.h"
#include "platform/keys/keycodes.h"
#include "platform/program.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using namespace platform;

// Keys typed at given times on a clock of its own, which waits move on; what
// the machine asks of it is logged.
class ClockHost final : public Host {
public:
    struct Typed {
        int64_t at_ms;
        Key key;
    };
    // Keeps references to the log and the clock instead of copies, so both must outlive the host.
    // RunWith hands over fields of its result and reads them after the run, when the host is
    // already out of its hands.
    ClockHost(std::vector<Typed> typed, std::vector<std::string>& log, int64_t& now)
        : typed_(typed.begin(), typed.end()), log_(log), now_(now) {}

    bool HasGraphics() const override { return false; }
    void Present(const Picture&) override {}
    // Moves the clock to the time of the next typed key and takes it. With nothing typed the wait
    // could never end, so the run is aborted with status 124.
    Key WaitKey() override {
        if (typed_.empty())
            throw RunAborted{124, ""};
        // The max keeps the clock from running backwards: a key typed at 10 and fetched at 1000
        // leaves it at 1000.
        now_ = std::max(now_, typed_.front().at_ms);
        const Key key = typed_.front().key;
        typed_.pop_front();
        return key;
    }
    bool KeyAvailable() override {
        if (Due())
            return true;
        // A poll that finds nothing costs a tick. Without it a loop that does nothing but poll
        // would stand still in time and never reach the next typed key.
        now_ += kPollTickMs;
        return false;
    }
    // Leaves the key in the queue, so WaitKey can take it afterwards. A negative time waits
    // without limit and aborts like WaitKey when nothing is typed. Otherwise the clock stops at
    // the key if that is due within the time, the last millisecond included, or moves on by the
    // whole time.
    bool WaitForKey(int ms) override {
        if (ms < 0) {
            if (typed_.empty())
                throw RunAborted{124, ""};
            now_ = std::max(now_, typed_.front().at_ms);
            return true;
        }
        const int64_t until = now_ + ms;
        if (!typed_.empty() && typed_.front().at_ms <= until) {
            now_ = std::max(now_, typed_.front().at_ms);
            return true;
        }
        now_ = until;
        return false;
    }
    void Delay(int ms) override { now_ += ms; }
    void Sound(int) override {}
    void NoSound() override {}
    void Bell() override {}
    void StandardOutput(std::string_view) override {}
    void Snapshot() override { log_.push_back("snap at " + std::to_string(now_)); }
    void ShowReplay(ReplayMark mark) override { log_.push_back("mark " + std::to_string(static_cast<int>(mark))); }
    int Finish(const Picture&, const RunEnd& end) override { return end.exit_code; }

private:
    bool Due() const { return !typed_.empty() && typed_.front().at_ms <= now_; }
    std::deque<Typed> typed_;
    std::vector<std::string>& log_;
    int64_t& now_;
};

// What the program saw: each key with the frame of its animation.
std::vector<std::string> g_seen;

// Draws a frame every 30 ms and looks for a key between frames, as
// trigkurv and probnet do; Esc ends it.
void PollingMain() {
    for (int frame = 0;; ++frame) {
        // The Delay comes before the look at the keyboard, so frame 0 looks at 30 ms at the
        // earliest. At most one key is read in a frame; a second one that is already due waits for
        // the next frame.
        Delay(30);
        if (!KeyPressed())
            continue;
        const uint8_t key = ReadKey();
        g_seen.push_back(std::to_string(frame) + ":" + std::to_string(key));
        if (key == kEsc)
            return;
    }
}

// Reads keys until Esc.
void ReadingMain() {
    for (;;) {
        const uint8_t key = ReadKey();
        g_seen.push_back(std::to_string(key));
        if (key == kEsc)
            return;
    }
}

struct RunResult {
    int status = 0;
    std::vector<std::string> seen;
    std::vector<std::string> log;
    int64_t end_ms = 0;
};

// The host writes straight into run.log and run.end_ms, so run must stay in place until RunOnHost
// returns. g_seen is global and is emptied first, or the keys of an earlier run would be counted
// again.
RunResult RunWith(ProgramMain main, std::vector<ClockHost::Typed> typed, KeyOptions keys) {
    RunResult run;
    g_seen.clear();
    run.status = RunOnHost(std::make_unique<ClockHost>(std::move(typed), run.log, run.end_ms), Adapter::None, main, {},
                           std::move(keys));
    run.seen = g_seen;
    return run;
}

KeyScript Parsed(const std::string& text) {
    const ParsedKeyScript parsed = ParseKeyScript(text);
    // The message is evaluated only when the expectation fails, that is when error is set, so the
    // dereference needs no check of its own.
    EXPECT_FALSE(parsed.error) << text << ": " << parsed.error->message;
    return parsed.items;
}

// The first two keys lie 5 ms apart, less than a frame of 30 ms, so b must wait for the frame
// after a. The long gaps before c and Esc have to be replayed through many polls that find
// nothing.
const std::vector<ClockHost::Typed> kTyped = {
    {95, Key::Char('a')}, {100, Key::Char('b')}, {455, Key::Char('c')}, {2000, Key::Char(kEsc)}};

TEST(KeyPath, ARecordingReplaysTheRunExactlyAtAnyPaceAndHeadless) {
    RecordText text;
    KeyRecorder recorder(text);
    const RunResult typed = RunWith(PollingMain, kTyped, KeyOptions{{}, ReplayPace::Pace, &recorder});
    ASSERT_EQ(typed.status, 0);
    ASSERT_EQ(typed.seen.size(), 4u);
    EXPECT_EQ(text.text().rfind("{Adapter none}\n{Wait ", 0), 0u) << text.text();

    // The replays get no typed keys, so what is seen comes from the script alone. Each entry of
    // seen holds a frame number with the key code, so equal lists mean that the keys came in the
    // same frames too.
    for (const ReplayPace pace : {ReplayPace::Pace, ReplayPace::Fast}) {
        const RunResult replayed = RunWith(PollingMain, {}, KeyOptions{Parsed(text.text()), pace});
        EXPECT_EQ(replayed.status, 0);
        EXPECT_EQ(replayed.seen, typed.seen) << "pace " << static_cast<int>(pace) << "\n" << text.text();
        EXPECT_EQ(replayed.log, (std::vector<std::string>{"mark 1", "mark 0"}));
        // The clock moves only inside calls of the host. An end at 0 therefore shows that the fast
        // replay asked the host for no Delay and no wait that takes time.
        if (pace == ReplayPace::Pace)
            EXPECT_EQ(replayed.end_ms, typed.end_ms) << "the waits take their time";
        else
            EXPECT_EQ(replayed.end_ms, 0) << "fast: no wait and no Delay takes time";
    }

    std::string error;
    HeadlessOptions options;
    // This run does not go through RunWith, so the global list has to be emptied here.
    g_seen.clear();
    const int status =
        RunOnHost(MakeHeadlessHost(options, error), Adapter::None, PollingMain, {}, KeyOptions{Parsed(text.text())});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(g_seen, typed.seen) << "the headless host's virtual clock";
}

TEST(KeyPath, StepByStepEachF12LetsOneKeyCome) {
    const KeyScript script = Parsed("{Wait 5000}x{Wait 5000}y{Esc}");
    const Key f12 = FunctionKey(12);
    struct Case {
        std::vector<ClockHost::Typed> typed;
        std::vector<std::string> seen;
        const char* why;
    };
    // The codes are 120 for x, 121 for y, 122 for z and 27 for Esc. In the first two cases no Esc
    // arrives: the host runs out of typed keys and aborts the run, and seen holds what came until
    // then.
    const Case cases[] = {
        {{}, {}, "no F12: no key comes"},
        {{{10, f12}}, {"120"}, "one F12, one key, whatever the waits"},
        {{{10, f12}, {20, f12}, {30, f12}}, {"120", "121", "27"}, "one key a press"},
        {{{10, f12}, {20, Key::Char('z')}, {30, Key::Char(kEsc)}}, {"120", "122", "27"}, "another key takes over"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunWith(ReadingMain, c.typed, KeyOptions{script, ReplayPace::Step});
        EXPECT_EQ(run.seen, c.seen) << c.why;
        EXPECT_EQ(run.log.front(), "mark 2") << c.why;
    }
}

TEST(KeyPath, ATypedKeyTakesOverAndF12HurriesAtThePace) {
    const KeyScript script = Parsed("{Wait 1000}x{Wait 1000}y{Wait 1000}{Esc}");
    const RunResult hurried = RunWith(ReadingMain, {{10, FunctionKey(12)}}, KeyOptions{script, ReplayPace::Pace});
    EXPECT_EQ(hurried.seen, (std::vector<std::string>{"120", "121", "27"}));
    // F12 at 10 ms brings x at once. The two waits after it count from there: 10 + 1000 + 1000 =
    // 2010.
    EXPECT_EQ(hurried.end_ms, 2010) << "F12 skipped the first wait only";

    const RunResult taken =
        RunWith(ReadingMain, {{1500, Key::Char('q')}, {1600, Key::Char(kEsc)}}, KeyOptions{script, ReplayPace::Pace});
    // The q (113) typed at 1500 falls between x at 1000 and y, due at 2000. The 27 is the Esc
    // typed at 1600.
    EXPECT_EQ(taken.seen, (std::vector<std::string>{"120", "113", "27"})) << "y and the script's Esc never come";
    EXPECT_EQ(taken.log, (std::vector<std::string>{"mark 1", "mark 0"}));
}

TEST(KeyPath, ASnapshotAfterAWaitIsTakenWhenTheWaitIsOver) {
    const RunResult run = RunWith(PollingMain, {}, KeyOptions{Parsed("{Snap}{Wait 95}{Snap}{Wait 10}{Esc}")});
    // The program looks at the keyboard at 110 for the third time, in frame 2. By then 95 and also
    // 95 + 10 = 105 have passed, so the second snapshot and Esc belong to the same look.
    EXPECT_EQ(run.log, (std::vector<std::string>{"mark 1", "snap at 30", "snap at 110", "mark 0"}));
    EXPECT_EQ(run.seen, (std::vector<std::string>{"2:27"}));
}

TEST(KeyBuffer, KeepsFifteenKeysAndRingsOnceAWhileForTheLostOnes) {
    KeyBuffer buffer;
    // The buffer is told the time with each key, so the test can pass any moment and needs no
    // sleep.
    const auto start = KeyBuffer::Clock::time_point{};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(buffer.Push(Key::Char(static_cast<uint8_t>('a' + i)), start), KeyBuffer::Pushed::Kept);
    EXPECT_EQ(buffer.Push(Key::Char('!'), start), KeyBuffer::Pushed::LostRingTheBell);
    EXPECT_EQ(buffer.Push(Key::Char('!'), start + std::chrono::milliseconds(100)), KeyBuffer::Pushed::Lost);
    // The gap counts from the last ring, not from the last lost key, and a key exactly at its end
    // rings again. Had the silent loss at 100 ms restarted it, this one would still be silent.
    EXPECT_EQ(buffer.Push(Key::Char('!'), start + KeyBuffer::kBellGap), KeyBuffer::Pushed::LostRingTheBell);
    std::string kept;
    while (!buffer.empty())
        kept += static_cast<char>(buffer.Pop().code);
    EXPECT_EQ(kept, "abcdefghijklmno");
    EXPECT_EQ(buffer.Push(Key::Char('p'), start), KeyBuffer::Pushed::Kept) << "room again";
}

} // namespace
