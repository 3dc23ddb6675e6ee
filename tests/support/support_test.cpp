// The test helpers themselves, where a fault would let other tests pass
// wrongly: the scripted host's snapshots and ends, glyphs read back in both
// fonts, and cached runs kept apart by their settings.
#include "numdemo/countloop.h"
#include "platform/calls/graphicscalls.h"
#include "platform/calls/textcalls.h"
#include "platform/console/cp437.h"
#include "platform/program.h"
#include "tests/support/forwarding_host.h"
#include "tests/support/inprocess_run.h"
#include "tests/support/pixels.h"
#include "tests/support/pngfile.h"
#include "tests/support/scripted_host.h"
#include "tests/support/tempfolder.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

// Writes a line and waits for a key, three times.
void ThreeLines() {
    // The words are written without a line break, so they end up side by side on one row, each on
    // the screen before its key is waited for.
    for (const char* line : {"one", "two", "three"}) {
        platform::Write(line);
        platform::ReadKey();
    }
}

// Gives the labels of the screens in the order they were taken, for one comparison against a list.
std::vector<std::string> Whens(const ScriptedHost& host) {
    std::vector<std::string> whens;
    for (const TakenScreen& screen : host.screens)
        whens.push_back(screen.when);
    return whens;
}

TEST(ScriptedHost, SnapshotsAtTheNextWaitAsOnTheHeadlessHost) {
    ScriptedHost host;
    host.take_screens = kAtSnaps | kAtEnd;
    // The snaps fall due at 0, 1, 1 and 1 keys taken. The first wait takes the one due at 0; the
    // second, after "a", finds three due together and takes one screen for them.
    host.Script("{Snap}a{Snap*2}{Snap}b");
    // Two keys meet three waits: the third finds none left, which ends the run with this status
    // before ThreeLines returns.
    EXPECT_EQ(platform::RunOnHost(Borrow(host), platform::Adapter::Vga, ThreeLines), kNoKeyLeft);
    EXPECT_EQ(Whens(host), (std::vector<std::string>{"snap 1", "snap 2", "end"}))
        << "three {Snap} before one key are one screen";
    // Stops the test if the count is wrong, as the lines below index the list.
    ASSERT_EQ(host.screens.size(), 3u);
    // The blank after the word shows that the screen was taken before the next word was written.
    EXPECT_EQ(host.screens[0].text.substr(0, 4), "one ");
    EXPECT_EQ(host.screens[1].text.substr(0, 7), "onetwo ");
    EXPECT_EQ(host.screens[2].image.height, 400) << "a text screen is 640x400";
    EXPECT_EQ(host.keys_taken(), 2u);
}

TEST(ScriptedHost, WhenNoKeyIsLeft) {
    ScriptedMachine machine;
    EXPECT_FALSE(machine.host().KeyAvailable());
    machine.host().when_no_key_is_left = WhenNoKeyIsLeft::EndTheRun;
    // With this setting the question itself ends the run, so a program that polls for a key cannot
    // loop for ever once the list is empty.
    EXPECT_THROW(machine.host().KeyAvailable(), platform::RunAborted);
    EXPECT_THROW(machine.host().WaitKey(), platform::RunAborted);
    EXPECT_THROW(machine.host().Script("{Nokey}"), std::invalid_argument);
}

TEST(ScriptedHost, RecordsNothingWhenAskedTo) {
    ScriptedMachine machine;
    machine.host().recording = Recording::Nothing;
    // These calls reach the host through the current machine, which is the ScriptedMachine's for
    // as long as it lives.
    platform::Sound(440);
    platform::Delay(10);
    platform::StandardOutput("x");
    platform::Machine::Current().Present();
    EXPECT_TRUE(machine.host().events.empty());
    EXPECT_EQ(machine.host().standard_output, "");
    EXPECT_TRUE(machine.host().pictures.empty());
    EXPECT_GT(machine.host().presents, 0) << "presents are still counted";
}

TEST(Glyphs, ReadBackInBothFonts) {
    ScriptedMachine machine;
    platform::TextColor(platform::Yellow);
    platform::Write(platform::Cp437("Größe 7"));
    const RgbImage text = ShownImage();
    // Eight cells are read for seven characters; the one past the end comes back as a blank.
    EXPECT_EQ(TextAt(text, 0, 0, kYellow, 8, Font::Text8x16), "Größe 7 ");
    EXPECT_EQ(TextAt(text, 0, 0, kWhite, 3, Font::Text8x16), "   ") << "ink of another colour is none";
    EXPECT_TRUE(ShowsText(text, 0, 0, "Größe", kYellow, Blanks::Checked, Font::Text8x16));
    EXPECT_FALSE(ShowsText(text, 0, 0, "Grosse", kYellow, Blanks::Checked, Font::Text8x16));
    EXPECT_FALSE(ShowsText(text, 0, 0, "Größe", kLightGrey, Blanks::Checked, Font::Text8x16));

    int driver = platform::Detect, mode = 0;
    platform::InitGraph(driver, mode, "");
    platform::SetColor(platform::LightRed);
    platform::OutTextXY(16, 24, "C = -1.5");
    platform::SetFillStyle(platform::SolidFill, platform::LightGreen);
    // Both corners are included, so this fills 8 by 8 pixels, one whole cell.
    platform::Bar(100, 24, 107, 31);
    const RgbImage graphics = ShownImage();
    EXPECT_EQ(TextAt(graphics, 16, 24, kLightRed, 8), "C = -1.5");
    // The second character of the text is its blank.
    EXPECT_EQ(GlyphAt(graphics, 16 + 8, 24, kLightRed), kNoInk);
    EXPECT_EQ(GlyphAt(graphics, 100, 24, kLightGreen), 219) << "a full cell is the block glyph";
    // The cell covers x 96 to 103 and the bar starts at 100, so four of its eight columns are
    // inked.
    EXPECT_EQ(GlyphAt(graphics, 96, 24, kLightGreen), 222) << "its right half";
    // Four rows higher the cell covers y 20 to 27 and holds just a 4 by 4 corner of the bar.
    EXPECT_EQ(GlyphAt(graphics, 96, 20, kLightGreen), kUnreadable) << "a quarter is no character";
    EXPECT_TRUE(ShowsText(graphics, 16, 24, "C = -1.5", kLightRed));
    EXPECT_FALSE(ShowsText(graphics, 16 + 8, 24, "C = -1.5", kLightRed)) << "one cell off";
    // Two cells from 92 cover x 92 to 99 and 100 to 107, so the second is the bar itself. Its ink
    // counts although it is green and the text asked for is red.
    EXPECT_FALSE(ShowsText(graphics, 92, 24, "  ", kLightRed, Blanks::Checked)) << "ink in a blank cell";
    EXPECT_TRUE(ShowsText(graphics, 92, 24, "  ", kLightRed, Blanks::Skipped));
}

TEST(CachedRuns, OneRunPerProgramKeysAndSettings) {
    const HeadlessResult& vga = CachedRunInProcess(countloop::Main, "0{Enter}");
    // Equal addresses mean that the stored result was handed out again rather than an equal one
    // from a second run. The references must stay good while more runs are cached, as vga is read
    // again at the end.
    EXPECT_EQ(&vga, &CachedRunInProcess(countloop::Main, "0{Enter}"));
    EXPECT_NE(&vga, &CachedRunInProcess(countloop::Main, "1{Enter}"));
    const HeadlessResult& none = CachedRunInProcess(countloop::Main, "0{Enter}", OnAdapter("none"));
    EXPECT_NE(&vga, &none);
    const HeadlessResult& bad = CachedRunInProcess(countloop::Main, "0{Enter}", OnAdapter("vga2"));
    EXPECT_EQ(bad.exit_code, 2);
    EXPECT_NE(bad.standard_error.find("MATHDEMO_ADAPTER: 'vga2'"), std::string::npos) << bad.standard_error;
    EXPECT_EQ(vga.exit_code, 124);
    EXPECT_EQ(vga.standard_error, "key script exhausted\n");
}

// The one PNG reader of the tests: a picture written and read back keeps its
// size and every pixel (rows and channels in order); what is no PNG is refused
// and leaves an empty picture, not the last one read.
TEST(PngFile, RoundTripAndRefusal) {
    testsupport::TempFolder folder("pngfile-test");
    testsupport::RgbImage written;
    written.width = 3;
    written.height = 2;
    // Two rows of three pixels with three channels are 18 bytes, from 0 to 17 * 14 = 238. They all
    // differ and fit a byte, so swapped rows or channels would show.
    for (int i = 0; i < 3 * 3 * 2; ++i)
        written.rgb.push_back(static_cast<uint8_t>(i * 14));
    const std::string path = (folder / "three-by-two.png").string();
    ASSERT_TRUE(testsupport::SavePng(written, path));
    testsupport::RgbImage read;
    ASSERT_TRUE(testsupport::LoadPng(path, read));
    EXPECT_EQ(read.width, 3);
    EXPECT_EQ(read.height, 2);
    EXPECT_EQ(read.rgb, written.rgb);
    // The last pixel starts at byte (1 * 3 + 2) * 3 = 15, and 15 * 14 = 210.
    EXPECT_EQ(read.At(2, 1), (Rgb{210, 224, 238}));

    std::ofstream(folder / "text.png") << "not a picture";
    // The image still holds the picture read above when the first bad file is tried, so its zero
    // width proves that a refusal empties it.
    for (const std::string& bad : {(folder / "text.png").string(), (folder / "missing.png").string()}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(testsupport::LoadPng(bad, read));
        EXPECT_EQ(read.width, 0);
        EXPECT_TRUE(read.rgb.empty());
    }
    EXPECT_FALSE(testsupport::SavePng(testsupport::RgbImage{}, (folder / "empty.png").string())) << "no pixels";
}

// The wait for a child's end: nothing while it runs, its status as soon as it
// ends (long before the bound), and the status of one that ended before the
// wait began.
TEST(WaitForExit, StatusAsTheChildEnds) {
    using namespace std::chrono_literals;
    const pid_t waiting = fork();
    ASSERT_GE(waiting, 0);
    if (waiting == 0) {
        // SIGTERM has its default action here, so it ends the child inside this call and the exit
        // below is not reached.
        pause(); // until the signal below
        _exit(0);
    }
    EXPECT_FALSE(WaitForExit(waiting, 50ms)) << "it is still running";
    kill(waiting, SIGTERM);
    // Taken after the signal is sent, so that the 50 ms of the first wait do not count.
    const auto before = std::chrono::steady_clock::now();
    const auto ended = WaitForExit(waiting, 20s);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFSIGNALED(*ended) && WTERMSIG(*ended) == SIGTERM);
    // Half the bound leaves a slow machine plenty of time and still tells a wake by the child's
    // end from a timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 10s) << "woken by the end, not the bound";

    const pid_t done = fork();
    ASSERT_GE(done, 0);
    if (done == 0)
        _exit(3);
    // This child exits by itself, so its status is read as an exit code and not as a signal.
    const auto status = WaitForExit(done, 20s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 3);
}

} // namespace
