// Every run gets a machine of its own: what one run leaves behind (a pending
// graphics error, an open graphics mode, text on the screen, a pending I/O
// code, a half-read extended key) is not there at the start of the next run
// in the same process.
#include "mathcore/realtext.h"
#include "platform/calls/graphicscalls.h"
#include "platform/calls/textcalls.h"
#include "platform/keys/keycodes.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform;

// What the second run found at its start.
struct StartState {
    int graph_result = 99;
    bool graphics_open = true;
    VideoMode mode = VideoMode::Graphics;
    int cursor_column = 0, cursor_row = 0;
    Cell first_cell{};
    int io_result = 99;
};
StartState g_seen;

// Leaves as much behind as a run can: graphics open and drawn on, an error
// for GraphResult, text written, a malformed number read, and the scan code
// of an extended key not yet read.
void MessyMain() {
    Write("left over");
    (void)mathcore::ReadReal(Keyboard()); // "x" is malformed: I/O code 106 pending
    ReadKey();                            // the 0 of F1; its scan code stays
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    Line(0, 0, 100, 100);
    SetLineStyle(99, 0, NormWidth); // grError pending
}

void LookingMain() {
    StartState& s = g_seen;
    s.graph_result = GraphResult();
    s.graphics_open = Machine::Current().graphics().is_open();
    s.mode = Machine::Current().video_mode();
    s.cursor_column = WhereX();
    s.cursor_row = WhereY();
    s.first_cell = Machine::Current().text().At(1, 1);
    s.io_result = mathcore::IoResult(Keyboard());
}

std::unique_ptr<testsupport::ScriptedHost> HostTyping(std::string_view text) {
    auto host = std::make_unique<testsupport::ScriptedHost>();
    host->Type(text);
    host->keys.push_back(FunctionKey(1));
    return host;
}

TEST(Machine, TwoRunsInOneProcessStartAlike) {
    for (const Adapter adapter : {Adapter::Vga, Adapter::Herc}) {
        EXPECT_EQ(RunOnHost(HostTyping("x\r"), adapter, MessyMain), 0);
        g_seen = StartState{};
        EXPECT_EQ(RunOnHost(HostTyping(""), adapter, LookingMain), 0);
        EXPECT_EQ(g_seen.graph_result, grOk) << "no graphics error carried over";
        EXPECT_FALSE(g_seen.graphics_open);
        EXPECT_EQ(g_seen.mode, VideoMode::Text);
        EXPECT_EQ(g_seen.cursor_column, 1);
        EXPECT_EQ(g_seen.cursor_row, 1);
        EXPECT_EQ(g_seen.first_cell, Cell{}) << "a blank text screen";
        EXPECT_EQ(g_seen.io_result, 0) << "no pending I/O code";
        EXPECT_FALSE(Machine::HasCurrent()) << "no machine is current between runs";
    }
}

} // namespace
