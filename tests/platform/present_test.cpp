// What the machine hands its host: a picture only when it shows something new
// (mode, size, palette, pixels, text cells or cursor), and with it the pixel
// rows that changed since the picture the host received before. A host that
// did not want pixels gets the unchanged picture again once it wants them.
#include "platform/calls/graphicscalls.h"
#include "platform/calls/textcalls.h"
#include "platform/machine.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;
using testsupport::ScriptedMachine;

class PresentTest : public ::testing::Test, public ScriptedMachine {
protected:
    static void Present() { Machine::Current().Present(); }
    // The rows of the last picture presented, and that one was presented now.
    RowSet PresentedRows() {
        const int before = host().presents;
        Present();
        EXPECT_EQ(host().presents, before + 1) << "a picture was presented";
        return host().pictures.empty() ? RowSet{} : host().pictures.back().changed_rows;
    }
    static RowSet Rows(int first, int last) {
        RowSet rows;
        rows.AddRange(first, last);
        return rows;
    }
    void OpenVgaHi() {
        int driver = VGA, mode = VGAHi;
        InitGraph(driver, mode, "");
        ASSERT_EQ(GraphResult(), grOk);
    }
};

TEST_F(PresentTest, AnUnchangedScreenIsPresentedOnce) {
    Write("hello");
    host().Type("abc");
    ReadKey();
    ReadKey();
    ReadKey();
    Present();
    EXPECT_EQ(host().presents, 1);
}

TEST_F(PresentTest, TextRowsBecomeTheirPixelRows) {
    EXPECT_EQ(PresentedRows(), RowSet::All(400)) << "the first picture: every row";
    GotoXY(5, 3);
    Write("x");
    EXPECT_EQ(PresentedRows(), Rows(32, 47));
    GotoXY(79, 3);
    Write("abc"); // wraps into row 4
    EXPECT_EQ(PresentedRows(), Rows(32, 63));
    GotoXY(1, 10);
    EXPECT_TRUE(PresentedRows().Empty()) << "a moved cursor is new, but no pixel is";
    EXPECT_EQ(host().pictures.back().cursor_row, 10);
    ClrScr();
    EXPECT_EQ(PresentedRows(), RowSet::All(400));
}

TEST_F(PresentTest, GraphicsRowsFollowTheFramebuffer) {
    Present();
    OpenVgaHi(); // InitGraph presents the new mode
    ASSERT_EQ(host().pictures.back().mode, VideoMode::Graphics);
    EXPECT_EQ(host().pictures.back().height, 480);
    EXPECT_EQ(host().pictures.back().changed_rows, RowSet::All(480)) << "a new mode: every row";
    PutPixel(3, 10, 14);
    Line(0, 100, 639, 102);
    EXPECT_EQ(PresentedRows(), [] {
        RowSet rows = Rows(100, 102);
        rows.Add(10);
        return rows;
    }());
    const int before = host().presents;
    Line(-10, -10, -1, -100); // off the screen
    Present();
    EXPECT_EQ(host().presents, before) << "nothing drawn, nothing new";
    SetBkColor(1);
    EXPECT_EQ(PresentedRows(), RowSet::All(480)) << "a new palette recolours every row";
    Write("behind"); // the text screen, not shown now
    EXPECT_TRUE(PresentedRows().Empty()) << "the text cells changed, no pixel";
    CloseGraph();
    EXPECT_EQ(host().pictures.back().mode, VideoMode::Text);
    EXPECT_EQ(host().pictures.back().changed_rows, RowSet::All(400));
}

TEST_F(PresentTest, AHostThatNowWantsPixelsGetsTheUnchangedPictureAgain) {
    host().wants_pixels = false;
    Write("a");
    Present();
    Present();
    ASSERT_EQ(host().presents, 1);
    EXPECT_FALSE(host().pictures.back().with_pixels);
    host().wants_pixels = true;
    EXPECT_TRUE(PresentedRows().Empty()) << "nothing changed since that picture";
    EXPECT_TRUE(host().pictures.back().with_pixels);
    Present();
    EXPECT_EQ(host().presents, 2);
    host().wants_pixels = false;
    Present();
    EXPECT_EQ(host().presents, 2) << "wanting no pixels is no reason for a picture";
}

TEST_F(PresentTest, TheCurrentPictureCountsFromTheLastPresentedOne) {
    Present();
    GotoXY(1, 5);
    Write("y");
    const Picture current = Machine::Current().CurrentPicture();
    ASSERT_NE(current.pixels, nullptr);
    EXPECT_EQ(current.changed_rows, Rows(64, 79));
    EXPECT_EQ(PresentedRows(), Rows(64, 79)) << "CurrentPicture is no picture the host received";
}

} // namespace
