// End-to-end runs of a probe program under the headless host: how runs end,
// the settings that keep a program from starting, snapshots, the event log and
// the picture dumps.
#include "tests/support/headless_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using testsupport::RunHeadless;
using testsupport::RunOptions;
using testsupport::Screen;

RunOptions Probe(const char* action, std::vector<std::pair<std::string, std::string>> more = {}) {
    RunOptions options;
    options.env = {{"PROBE", action}};
    for (auto& m : more)
        options.env.push_back(std::move(m));
    return options;
}

TEST(RunProgram, EndsOfARunBecomeTheExitStatus) {
    struct Case {
        const char* action;
        const char* keys;
        int status;
        const char* standard_output;
        const char* standard_error;
        const char* row1;
        const char* why;
    };
    const Case cases[] = {
        {"", "", 0, "", "", "", "normal return"},
        {"exit", "", 3, "", "", "bye", "Exit(3)"},
        {"fatal", "", 205, "Runtime error 205 at 0001:0000.\n", "", "x = Runtime error 205 at 0001:0000.",
         "runtime error: message at the cursor and on standard output"},
        {"snap", "a", 124, "", "key script exhausted\n", "one two", "script ran out at a key wait"},
        {"poll", "z", 124, "", "key script exhausted\n", "z", "script ran out while polling KeyPressed"},
    };
    for (const Case& c : cases) {
        const auto run = RunHeadless("platform_probe", c.keys, Probe(c.action));
        EXPECT_EQ(run.exit_code, c.status) << c.why;
        EXPECT_EQ(run.standard_output, c.standard_output) << c.why;
        EXPECT_EQ(run.standard_error, c.standard_error) << c.why;
        ASSERT_EQ(run.texts.size(), 1u) << c.why << ": the end of the run is dumped";
        EXPECT_EQ(testsupport::Row(run.final_text(), 1), testsupport::Padded(c.row1)) << c.why;
    }
}

TEST(RunProgram, BadSettingsKeepTheProgramFromStarting) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> env;
        const char* keys;
        const char* message_part;
        const char* why;
    };
    const Case cases[] = {
        {{{"MATHDEMO_HOST", "x11"}}, "", "window, terminal, headless", "unknown host"},
        {{{"MATHDEMO_ADAPTER", "vga2"}}, "", "vga, ega, herc, cga, none", "unknown adapter"},
        {{}, "ab{Entr}", "position 4", "malformed key script"},
        {{{"MATHDEMO_KEYS_FILE", "/nonexistent/keys"}}, "", "cannot read", "missing key script file"},
    };
    for (const Case& c : cases) {
        const auto run = RunHeadless("platform_probe", c.keys, Probe("exit", c.env));
        EXPECT_EQ(run.exit_code, 2) << c.why;
        EXPECT_NE(run.standard_error.find(c.message_part), std::string::npos) << c.why << ": " << run.standard_error;
        EXPECT_TRUE(run.texts.empty()) << c.why << ": the program did not start";
        EXPECT_EQ(run.standard_output, "") << c.why;
    }
}

TEST(RunProgram, SpeakerBellAndDelaysAreLoggedOnTheVirtualClock) {
    const auto run = RunHeadless("platform_probe", "", Probe("speaker"));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.log, "0 sound 880\n0 delay 500\n500 nosound\n500 bell\n500 delay 1200\n1700 bell\n");
}

TEST(RunProgram, SnapshotsAreTakenAtTheNextKeyWait) {
    const auto run = RunHeadless("platform_probe", "{Snap}a{Snap}b", Probe("snap"));
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.texts.size(), 3u);
    EXPECT_EQ(run.texts[0], Screen({"one"}));
    EXPECT_EQ(run.texts[1], Screen({"one two"}));
    EXPECT_EQ(run.texts[2], Screen({"one two three"}));
    ASSERT_EQ(run.images.size(), 3u);
    EXPECT_EQ(run.images[0].width, 640);
    EXPECT_EQ(run.images[0].height, 400);
}

TEST(RunProgram, GraphicsPicturesAreDumpedAtTheModeResolution) {
    const auto colour = RunHeadless("platform_probe", "", Probe("graphics"));
    ASSERT_EQ(colour.images.size(), 1u);
    const auto& image = colour.images[0];
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 350);
    EXPECT_EQ(image.At(0, 0), (testsupport::Rgb{0xFF, 0xFF, 0x55})) << "yellow";
    EXPECT_EQ(image.At(1, 0), (testsupport::Rgb{0x00, 0x00, 0xAA})) << "blue";
    EXPECT_EQ(image.At(2, 0), (testsupport::Rgb{0, 0, 0}));
    EXPECT_EQ(colour.final_text(), Screen({"text below"})) << "the text dump is still the text screen";

    const auto mono = RunHeadless("platform_probe", "", Probe("graphics", {{"PROBE_MONO", "1"}}));
    ASSERT_EQ(mono.images.size(), 1u);
    EXPECT_EQ(mono.images[0].width, 720);
    EXPECT_EQ(mono.images[0].height, 348);
    EXPECT_EQ(mono.images[0].At(0, 0), (testsupport::Rgb{0xFF, 0xFF, 0xFF})) << "lit pixels are white";
    EXPECT_EQ(mono.images[0].At(1, 0), (testsupport::Rgb{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(mono.images[0].At(2, 0), (testsupport::Rgb{0, 0, 0}));
}

TEST(RunProgram, KeyScriptFromAFile) {
    const std::string path = std::filesystem::temp_directory_path() / "platform-probe-keys.txt";
    std::ofstream(path) << "hä\n{Enter}\n";
    const auto run = RunHeadless("platform_probe", "", Probe("echo", {{"MATHDEMO_KEYS_FILE", path}}));
    std::remove(path.c_str());
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.final_text(), Screen({"? hä", "hä"})) << "line breaks of the file are ignored";
}

} // namespace
