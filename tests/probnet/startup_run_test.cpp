// The start-up that probnet and sampleval share: the failure lines of a
// registration or of opening the graphics mode, each on the standard output
// with exit code 1 and nothing drawn (runs of the binaries), and the title
// pages' pauses (in process).
#include "probnet/probnet.h"
#include "sampleval/sampleval.h"
#include "tests/support/headless_run.h"
#include "tests/support/inprocess_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::HeadlessResult;
using testsupport::RunHeadless;
using testsupport::RunOptions;

// The fault must not be null; an empty string leaves MATHDEMO_FAULT out of the options.
HeadlessResult RunOn(const char* program, const char* adapter, const char* fault, const char* keys = "{Enter}") {
    RunOptions options;
    options.env = {{"MATHDEMO_ADAPTER", adapter}};
    if (*fault != '\0')
        options.env.push_back({"MATHDEMO_FAULT", fault});
    return RunHeadless(program, keys, options);
}

TEST(GraphicsStartup, FailuresWriteOneLineAndExitWithOne) {
    struct Case {
        const char* adapter;
        const char* fault;
        const char* line;
        const char* why;
    };
    // The cases also pin the order of the start-up. Adapter "none" with a font fault reports the
    // font and not the missing hardware, so that font is registered before detection. The last
    // case sets two faults and gets one line, for EGA/VGA, so that driver comes before Triplex and
    // its failure stops the rest.
    const Case cases[] = {
        {"none", "", "Graphics init error: Graphics hardware not detected", "no adapter: the code left in the driver"},
        {"vga", "initgraph", "Graphics init error: Not enough memory for the driver", "an adapter that fails to open"},
        {"vga", "register:CGA", "CGA: Driver not usable", "the first registration"},
        {"vga", "register:Herc", "Herc: Driver not usable", "a driver in the middle"},
        {"vga", "register:PC 3270", "PC 3270: Driver not usable", "the last driver"},
        {"vga", "register:Gothic", "Gothic: Font not usable", "the first font"},
        {"vga", "register:Triplex", "Triplex: Font not usable", "the last font"},
        {"none", "register:Small", "Small: Font not usable", "registration fails before detection is tried"},
        {"vga", "register:EGA/VGA,register:Triplex", "EGA/VGA: Driver not usable", "the first failure ends it"},
    };
    for (const char* program : {"probnet", "sampleval"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program) + " " + c.adapter + " " + c.fault + ": " + c.why);
            const HeadlessResult run = RunOn(program, c.adapter, c.fault);
            EXPECT_EQ(run.exit_code, 1);
            EXPECT_EQ(run.standard_output, std::string(c.line) + "\n");
            // The title's pause would be the first log entry, so an empty log shows that the
            // start-up ended before it.
            EXPECT_EQ(run.log, "") << "no title page";
            // The keys hold no {Snap}, so the one picture is the screen at the end of the run. Its
            // 400 rows tell text mode from VGA graphics, which has the same width but 480 rows.
            ASSERT_EQ(run.images.size(), 1u);
            EXPECT_EQ(run.images[0].width, 640) << "still in text mode";
            EXPECT_EQ(run.images[0].height, 400);
        }
    }
}

TEST(TitleScreen, StaysItsFullTimeAndReadsNoKey) {
    std::string probnet_log = "0 delay 5500\n";
    for (int path = 0; path < 17; ++path)
        probnet_log += std::to_string(5500 + 800 * path) + " delay 800\n";
    struct Case {
        const char* program;
        platform::ProgramMain main;
        const char* adapter;
        std::string log;
    };
    const Case cases[] = {
        {"probnet", probnet::Main, "herc", probnet_log},
        {"sampleval", sampleval::Main, "vga", "0 delay 5500\n5500 delay 3500\n"},
        {"sampleval", sampleval::Main, "ega", "0 delay 5500\n5500 delay 3500\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " on " + c.adapter);
        // Enter is available from the start. If a title page read it, the final wait would find no
        // key and the run would not end with 0; if it cut a pause short, the times in the log
        // would change.
        const HeadlessResult run = testsupport::RunInProcess(c.main, "{Enter}", testsupport::OnAdapter(c.adapter));
        EXPECT_EQ(run.exit_code, 0) << "the Enter typed at once ends the program after the drawing";
        EXPECT_EQ(run.log, c.log);
    }
}

} // namespace
