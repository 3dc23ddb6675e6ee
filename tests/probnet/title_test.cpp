// The title pages in process: the scripted host takes the screen at each
// pause, so that the pages can be checked while they stand.
#include "platform/calls/graphicscalls.h"
#include "platform/program.h"
#include "probnet/startup.h"
#include "tests/support/forwarding_host.h"
#include "tests/support/pixels.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::Adapter;
using testsupport::ColumnDark;
using testsupport::RowDark;
using testsupport::TakenScreen;

// RunOnHost is given ShowTitle, which takes no arguments, so the variant reaches it through this
// variable. TitlePages sets it before each run.
probnet::TitleVariant g_variant;

void ShowTitle() {
    probnet::GraphicsStartup();
    platform::SetBkColor(platform::Black);
    platform::SetColor(platform::White);
    probnet::TitleScreen(g_variant);
}

// Gives one screen per pause, in order, each with the length of its pause. The host is told to
// take screens before the run starts. The exit code is checked with EXPECT because ASSERT cannot
// be used in a function that returns a value.
std::vector<TakenScreen> TitlePages(probnet::TitleVariant variant, Adapter adapter) {
    testsupport::ScriptedHost host;
    host.take_screens = testsupport::kAtDelays;
    g_variant = variant;
    EXPECT_EQ(platform::RunOnHost(testsupport::Borrow(host), adapter, ShowTitle), 0);
    return host.screens;
}

TEST(TitleScreen, FitsA640x480ScreenCentred) {
    const std::vector<TakenScreen> pages = TitlePages(probnet::TitleVariant::ProbabilityPaper, Adapter::Vga);
    ASSERT_EQ(pages.size(), 1u);
    const testsupport::RgbImage& page = pages[0].image;
    EXPECT_EQ(pages[0].delay_ms, 5500);
    const testsupport::Extent lit = testsupport::LitExtent(page, 0, 0, page.width - 1, page.height - 1);
    ASSERT_FALSE(lit.empty());
    EXPECT_GT(lit.left, 0) << "no line is cut at the left edge";
    EXPECT_LT(lit.right, page.width - 1) << "nor at the right edge";
    // On 480 rows the lowest lit pixel has to lie above row 460.
    EXPECT_LT(lit.bottom, page.height - 20) << "the closing line stands well above the bottom";
    // Columns 0 to 639 have their middle at 319; the 3 pixels allow for glyphs that do not fill
    // their cells evenly.
    EXPECT_NEAR((lit.left + lit.right) / 2, 319, 3);
}

TEST(TitleScreen, SampleEvaluationAddsAPageOnHowToEnd) {
    const std::vector<TakenScreen> pages = TitlePages(probnet::TitleVariant::EvaluationWorksheet, Adapter::Herc);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].delay_ms, 5500);
    EXPECT_EQ(pages[1].delay_ms, 3500);
    const testsupport::RgbImage& first = pages[0].image;
    const testsupport::RgbImage& second = pages[1].image;
    const int right = second.width - 1;
    // The lines stand 60 rows apart, and row centre + 36 falls between two of them: for the line
    // on 20 that is row 56, with the next line centred on 80.
    for (int centre : {20, 80, 140, 200, 260}) {
        EXPECT_FALSE(RowDark(second, centre, 0, right)) << "a line centred on y " << centre;
        EXPECT_TRUE(RowDark(second, centre + 36, 0, right))
            << "a gap below the line on y " << centre << ", descenders included";
    }
    // Row 320 has to be lit on the first page, or finding it dark on the second would not prove
    // that the page was cleared.
    EXPECT_FALSE(RowDark(first, 320, 0, first.width - 1)) << "the first notice line of the title page";
    EXPECT_TRUE(RowDark(second, 320, 0, right)) << "the title page is cleared";
    EXPECT_TRUE(ColumnDark(second, 0, 0, second.height - 1));
    EXPECT_TRUE(ColumnDark(second, right, 0, second.height - 1));
}

} // namespace
