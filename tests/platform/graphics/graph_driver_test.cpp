// The driver layer: detection, InitGraph with Detect and fixed drivers, the
// failures a program must be able to handle (no adapter, wrong mode, injected
// faults), the defaults after InitGraph, switching modes, and operations
// without an open graphics mode.
#include "platform/calls/graphicscalls.h"
#include "platform/calls/textcalls.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "tests/support/forwarding_host.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <memory>

namespace platform {
namespace {

// Gives each test a scripted machine with a chosen adapter and faults. The graphics calls are free
// functions that act on the current machine, so replacing it also replaces the graphics state they
// see.
class GraphDriver : public ::testing::Test {
protected:
    void Use(Adapter adapter, const char* faults = "") {
        // Destroys the old machine before the next is built. Assigning directly would construct
        // the new one while the old one still existed, and Machine::Current() can stand for only
        // one.
        machine_.reset();
        machine_ = std::make_unique<testsupport::ScriptedMachine>(adapter, testsupport::Faults(faults));
        EXPECT_EQ(GraphResult(), grOk) << "a new machine has no pending error";
    }
    void SetUp() override { Use(Adapter::Vga); }
    static VideoMode Shown() { return Machine::Current().video_mode(); }
    // The output belongs to the present machine, so it starts empty after Use, and a reference
    // kept across that call would dangle.
    const std::string& StandardOutputSoFar() { return machine_->host().standard_output; }

    std::unique_ptr<testsupport::ScriptedMachine> machine_;
};

TEST_F(GraphDriver, DetectionAndAutoDetectedModes) {
    struct Case {
        Adapter adapter;
        // max_x and max_y are the highest coordinates, not sizes: 639 and 479 mean 640x480. A
        // max_colour of 1 goes with the monochrome adapters.
        int driver, mode, max_x, max_y, max_colour;
        bool monochrome;
    } cases[] = {
        {Adapter::Vga, VGA, VGAHi, 639, 479, 15, false},
        {Adapter::Ega, EGA, EGAHi, 639, 349, 15, false},
        {Adapter::Herc, HercMono, HercMonoHi, 719, 347, 1, true},
        {Adapter::Cga, CGA, CGAHi, 639, 199, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        Use(c.adapter);
        // Neither value is a result expected here, so a variable that DetectGraph left untouched
        // shows up in the comparison.
        int driver = -99, mode = -99;
        DetectGraph(driver, mode);
        EXPECT_EQ(std::pair(driver, mode), std::pair(c.driver, c.mode));
        // InitGraph reads both variables and writes them back. With Detect the incoming mode does
        // not matter; 0 is replaced by the mode found.
        driver = Detect;
        mode = 0;
        InitGraph(driver, mode, "");
        EXPECT_EQ(GraphResult(), grOk);
        EXPECT_EQ(std::pair(driver, mode), std::pair(c.driver, c.mode));
        EXPECT_EQ(GetMaxX(), c.max_x);
        EXPECT_EQ(GetMaxY(), c.max_y);
        EXPECT_EQ(GetMaxColor(), c.max_colour);
        // The drawing colour starts at the highest one the mode has, so it is 15 on VGA but 1 on
        // Hercules and CGA.
        EXPECT_EQ(GetColor(), c.max_colour);
        EXPECT_EQ(Machine::Current().framebuffer().monochrome(), c.monochrome);
        EXPECT_EQ(Shown(), VideoMode::Graphics);
        CloseGraph();
        EXPECT_EQ(Shown(), VideoMode::Text);
    }
}

TEST_F(GraphDriver, NoAdapterFailsWithNotDetected) {
    Use(Adapter::None);
    // Starts with ordinary numbers so that the error code written into driver is seen to replace
    // something.
    int driver = 5, mode = 7;
    DetectGraph(driver, mode);
    EXPECT_EQ(driver, grNotDetected);
    // This read also clears the error from DetectGraph, so the one read after InitGraph can only
    // come from InitGraph.
    EXPECT_EQ(GraphResult(), grNotDetected);
    driver = Detect;
    InitGraph(driver, mode, "");
    EXPECT_EQ(driver, grNotDetected) << "the driver variable receives the error code";
    EXPECT_EQ(GraphResult(), grNotDetected);
    EXPECT_EQ(GraphResult(), grOk) << "reading the result resets it";
    EXPECT_EQ(GraphErrorMsg(grNotDetected), "Graphics hardware not detected");
    EXPECT_EQ(Shown(), VideoMode::Text);
}

TEST_F(GraphDriver, FixedDriverAndMode) {
    struct Case {
        Adapter adapter;
        int driver, mode;
        int result;
        // Compared only for rows that open; the failing rows carry 0 as a filler.
        int max_y; // when it opens
        const char* why;
    } cases[] = {
        {Adapter::Vga, VGA, VGAHi, grOk, 479, "the one trigkurv asks for"},
        {Adapter::Vga, VGA, VGAMed, grOk, 349, "a lower VGA mode"},
        {Adapter::Ega, EGA, EGALo, grOk, 199, "a lower EGA mode"},
        {Adapter::Ega, VGA, VGAHi, grNotDetected, 0, "VGA asked for on an EGA adapter"},
        {Adapter::Vga, HercMono, HercMonoHi, grNotDetected, 0, "another adapter's driver"},
        {Adapter::Herc, HercMono, 1, grInvalidMode, 0, "a mode the driver does not have"},
        {Adapter::Cga, CGA, 0, grInvalidMode, 0, "the CGA colour modes are not emulated"},
        {Adapter::Vga, VGA, -1, grInvalidMode, 0, "negative mode"},
        {Adapter::Vga, 11, 0, grInvalidDriver, 0, "no such driver"},
        {Adapter::Vga, -3, 0, grInvalidDriver, 0, "negative driver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Use(c.adapter);
        // Copies, because InitGraph overwrites its arguments and the row's values are still needed
        // for the comparison.
        int driver = c.driver, mode = c.mode;
        InitGraph(driver, mode, "");
        EXPECT_EQ(GraphResult(), c.result);
        if (c.result == grOk) {
            EXPECT_EQ(driver, c.driver);
            EXPECT_EQ(GetMaxY(), c.max_y);
            CloseGraph();
        } else {
            // On failure the error code appears twice, in the driver variable and in GraphResult,
            // and the screen stays in text mode.
            EXPECT_EQ(driver, c.result);
            EXPECT_EQ(Shown(), VideoMode::Text);
        }
    }
}

TEST_F(GraphDriver, InjectedFaults) {
    // The fault list is separated by commas and names single drivers, so the others must still
    // register. Success returns the driver's number, failure a negative code.
    Use(Adapter::Vga, "register:Herc, register:pc3270");
    EXPECT_EQ(RegisterGraphDriver(BuiltinDriver::Cga), CGA);
    EXPECT_EQ(RegisterGraphDriver(BuiltinDriver::EgaVga), VGA);
    EXPECT_LT(RegisterGraphDriver(BuiltinDriver::Herc), 0);
    EXPECT_EQ(GraphResult(), grInvalidDriver);
    EXPECT_LT(RegisterGraphDriver(BuiltinDriver::Pc3270), 0) << "blanks and case do not matter";
    EXPECT_GE(RegisterGraphFont(BuiltinFont::Triplex), 0);

    // No result was read after the Pc3270 failure, so the check inside Use also shows that nothing
    // carries over to a new machine.
    Use(Adapter::Vga, "register:SansSerif");
    EXPECT_GE(RegisterGraphDriver(BuiltinDriver::Herc), 0);
    EXPECT_EQ(RegisterGraphFont(BuiltinFont::SansSerif), grInvalidFont);
    EXPECT_EQ(GraphResult(), grInvalidFont);

    // The adapter is found and opening it still fails, so the code differs from the grNotDetected
    // of a missing adapter.
    Use(Adapter::Vga, "initgraph");
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    EXPECT_EQ(driver, grNoLoadMem);
    EXPECT_EQ(GraphResult(), grNoLoadMem);
    EXPECT_EQ(Shown(), VideoMode::Text);
    Use(Adapter::Vga);
    // Detect has to be set again: the failed call left its error code in driver, and passing that
    // on would ask for a driver of that number.
    driver = Detect;
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grOk);
}

TEST_F(GraphDriver, InitGraphRestoresEveryDefaultAndClearsTheScreen) {
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    // Each setting is moved away from its default, so one that survives CloseGraph and InitGraph
    // can show in the checks below.
    SetColor(3);
    SetBkColor(1);
    SetLineStyle(DottedLn, 0, ThickWidth);
    SetFillStyle(EmptyFill, 2);
    SetWriteMode(XORPut);
    SetViewPort(100, 100, 200, 200, ClipOn);
    SetTextStyle(TriplexFont, VertDir, 7);
    SetTextJustify(CenterText, CenterText);
    MoveTo(50, 50);
    Line(0, 0, 100, 0);
    CloseGraph();

    // driver and mode now hold what the first call detected, so this opening goes through the
    // fixed-driver path.
    InitGraph(driver, mode, "");
    EXPECT_EQ(GetColor(), White);
    EXPECT_EQ(GetBkColor(), Black);
    EXPECT_EQ(std::pair(GetX(), GetY()), std::pair(0, 0));
    EXPECT_EQ(GetPixel(150, 100), 0) << "the screen is cleared";
    Line(0, 0, 639, 479); // full-screen viewport, solid, copy
    // Drawn twice on purpose. With XOR still active the second pass would switch the line off
    // again, and with the old viewport it could not reach (639, 479).
    Line(0, 0, 639, 479);
    EXPECT_EQ(GetPixel(639, 479), White);
    EXPECT_EQ(GetPixel(1, 1), White) << "solid, not dotted";
    // The line is shallow and passes through (1, 1), so a thick one would also set the pixel above
    // it, (1, 0).
    EXPECT_EQ(GetPixel(1, 0), 0) << "normal width";
    Bar(10, 300, 12, 302);
    EXPECT_EQ(GetPixel(11, 301), White) << "SolidFill in the maximum colour";
    EXPECT_EQ(TextHeight("X"), 8);
    EXPECT_EQ(TextWidth("X"), 8);
    MoveTo(5, 5);
    OutText("ab");
    // Two characters of 8 pixels move the position from 5 to 21. It advances only for horizontal,
    // left-justified text, so this one number checks both defaults.
    EXPECT_EQ(GetX(), 21) << "DefaultFont, horizontal, LeftText";
    EXPECT_EQ(GetPixel(5 + 1, 5 + 7), 0);
}

TEST_F(GraphDriver, SwitchesBetweenTextAndGraphicsRepeatedly) {
    Write("Hallo");
    for (int round = 0; round < 3; ++round) {
        int driver = Detect, mode = 0;
        InitGraph(driver, mode, "");
        EXPECT_EQ(Shown(), VideoMode::Graphics);
        // The row changes with the round, so a line left over from the previous round would be
        // found one row above. In round 0 that row is -1, off the screen, where GetPixel gives 0.
        Line(0, round, 10, round);
        EXPECT_EQ(GetPixel(0, round), White);
        EXPECT_EQ(GetPixel(0, round - 1), 0) << "each opening starts on a cleared screen";
        CloseGraph();
        EXPECT_EQ(Shown(), VideoMode::Text);
        // Text cells count from 1, so (1, 1) is the first letter written before any graphics mode
        // was opened.
        EXPECT_EQ(Machine::Current().text().At(1, 1).ch, 'H') << "the text screen keeps its content";
    }
    CloseGraph(); // closing twice is harmless
    EXPECT_EQ(Shown(), VideoMode::Text);
}

TEST_F(GraphDriver, BadArgumentsSetAnErrorAndChangeNothing) {
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    struct Case {
        // Lambdas without captures convert to plain function pointers, so the rows can only use
        // the global graphics calls.
        void (*call)();
        int result;
        const char* why;
    } cases[] = {
        {[] { SetLineStyle(5, 0, NormWidth); }, grError, "unknown line style"},
        {[] { SetLineStyle(SolidLn, 0, 2); }, grError, "thickness 2"},
        {[] { SetFillStyle(13, White); }, grError, "unknown fill"},
        {[] { SetWriteMode(2); }, grError, "unknown write mode"},
        {[] { SetViewPort(0, 0, 640, 479, ClipOn); }, grError, "viewport beyond the screen"},
        {[] { SetTextStyle(5, HorizDir, 1); }, grInvalidFontNum, "unknown font"},
        {[] { SetTextStyle(TriplexFont, 2, 1); }, grError, "unknown direction"},
        {[] { SetTextJustify(3, TopText); }, grError, "unknown justification"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        c.call();
        // Reading the result resets it, so each row is judged on its own error and not on one left
        // by the row before.
        EXPECT_EQ(GraphResult(), c.result);
    }
    EXPECT_EQ(TextHeight("X"), 8) << "the text style is unchanged";
    MoveTo(0, 0);
    LineTo(3, 0);
    EXPECT_EQ(GetPixel(1, 0), White) << "the line style is unchanged";
    // A code without a message of its own must still appear as a number in the text.
    EXPECT_NE(GraphErrorMsg(-99).find("-99"), std::string::npos);
}

TEST_F(GraphDriver, DrawingWithoutGraphicsEndsTheProgram) {
    struct Case {
        void (*call)();
        const char* why;
    } cases[] = {
        {[] { GetMaxX(); }, "query after a failed InitGraph"},
        {[] { Line(0, 0, 1, 1); }, "drawing"},
        {[] { OutTextXY(0, 0, "x"); }, "text"},
        {[] { SetColor(1); }, "a setting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A new machine for each row, since the output is compared as a whole and would otherwise
        // hold the messages of earlier rows.
        Use(Adapter::None);
        int driver = Detect, mode = 0;
        // The failed InitGraph only sets an error and returns. The program ends at the first call
        // that needs graphics, and that is the call under test.
        InitGraph(driver, mode, "");
        // The end of the program arrives as an exception, so the test can look at the exit code.
        // Reaching the line after the call means the call returned.
        try {
            c.call();
            ADD_FAILURE() << "the program went on";
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.code, 1);
        }
        EXPECT_EQ(StandardOutputSoFar(), "Graphics error: graphics not initialized (InitGraph missing or failed)\n");
    }
    // And after CloseGraph, through RunOnHost: the exit code of the run is 1.
    testsupport::ScriptedHost host;
    // Here nothing is caught in the test: RunOnHost turns the exit into its return value. The host
    // is only lent, so its output can still be read after the run.
    const int status = RunOnHost(testsupport::Borrow(host), Adapter::Vga, [] {
        int driver = Detect, mode = 0;
        InitGraph(driver, mode, "");
        CloseGraph();
        Rectangle(0, 0, 5, 5);
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(host.standard_output, "Graphics error: graphics not initialized (InitGraph missing or failed)\n");
    Use(Adapter::Vga);
}

} // namespace
} // namespace platform
