// The screens as text: the text screen's rows with frames read as blanks,
// and the texts of a graphics screen in reading order, a text erased by a
// bar left out.
#include "platform/access/screentext.h"

#include "platform/calls/graphicscalls.h"
#include "platform/calls/textcalls.h"
#include "platform/console/cp437.h"
#include "platform/graphics/displaylist.h"
#include "platform/machine.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(TextScreenLines, RowsAsUtf8WithFramesAsBlanks) {
    testsupport::ScriptedMachine machine;
    GotoXY(3, 2);
    Write(Cp437("╔══ Menü ══╗"));
    GotoXY(1, 25);
    Write(Cp437("π ≈ 3,14   "));
    const auto lines = TextScreenLines(machine.screen());
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "      Menü");
    EXPECT_EQ(lines[24], "π ≈ 3,14");
}

class FigureText : public ::testing::Test {
protected:
    void SetUp() override {
        int driver = Detect, mode = 0;
        InitGraph(driver, mode, "");
        ASSERT_EQ(GraphResult(), grOk);
    }
    std::vector<std::string> Lines() { return FigureTextLines(machine_.machine().graphics().surface().display_list()); }
    testsupport::ScriptedMachine machine_;
};

TEST_F(FigureText, LinesFromTopToBottomAndLeftToRight) {
    OutTextXY(300, 100, "rechts");
    OutTextXY(10, 100, "links");
    OutTextXY(10, 20, "Titel");
    OutTextXY(10, 200, Cp437("a=")); // a number typed key by key after its prompt
    OutTextXY(26, 200, "2");
    OutTextXY(34, 200, ",5");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Titel", "links rechts", "a=2,5"}));
}

TEST_F(FigureText, VerticalTextsFollowAndErasedTextsAreGone) {
    SetTextStyle(DefaultFont, VertDir, 1);
    OutTextXY(600, 200, "Skala");
    SetTextStyle(DefaultFont, HorizDir, 1);
    OutTextXY(10, 300, "alt");
    Bar(0, 290, 100, 320);
    OutTextXY(10, 300, "neu");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"neu", "Skala"}));
}

} // namespace
