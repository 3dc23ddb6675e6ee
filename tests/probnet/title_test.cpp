// The title pages in process: a host that keeps the picture shown at each
// pause, so that the pages can be checked while they stand.
#include "platform/graph.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "probnet/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Adapter;
using platform::Picture;

struct Page {
    int ms = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    bool Lit(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)] != 0; }
    bool RowLit(int y) const {
        for (int x = 0; x < width; ++x)
            if (Lit(x, y))
                return true;
        return false;
    }
};

class PageHost final : public platform::Host {
public:
    explicit PageHost(std::vector<Page>& pages) : pages_(pages) {}
    bool HasGraphics() const override { return true; }
    void Present(const Picture&) override {}
    platform::Key WaitKey() override { throw platform::RunAborted{124, "no keys"}; }
    bool KeyAvailable() override { return false; }
    void Delay(int ms) override {
        const Picture picture = platform::Machine::Current().CurrentPicture();
        Page page;
        page.ms = ms;
        page.width = picture.width;
        page.height = picture.height;
        page.pixels.assign(picture.pixels, picture.pixels + size_t(picture.width) * size_t(picture.height));
        pages_.push_back(std::move(page));
    }
    void Sound(int) override {}
    void NoSound() override {}
    void Bell() override {}
    void StandardOutput(std::string_view) override {}
    int Finish(const Picture&, const platform::RunEnd& end) override { return end.exit_code; }

private:
    std::vector<Page>& pages_;
};

probnet::TitleVariant g_variant;

void ShowTitle() {
    probnet::GraphicsStartup();
    platform::SetBkColor(platform::Black);
    platform::SetColor(platform::White);
    probnet::TitleScreen(g_variant);
}

std::vector<Page> TitlePages(probnet::TitleVariant variant, Adapter adapter) {
    std::vector<Page> pages;
    g_variant = variant;
    EXPECT_EQ(platform::RunOnHost(std::make_unique<PageHost>(pages), adapter, ShowTitle), 0);
    return pages;
}

TEST(TitleScreen, FitsA640x480ScreenCentred) {
    const std::vector<Page> pages = TitlePages(probnet::TitleVariant::ProbabilityPaper, Adapter::Vga);
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = pages[0];
    EXPECT_EQ(page.ms, 5500);
    int left = page.width, right = -1, bottom = -1;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.Lit(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    EXPECT_GT(left, 0) << "no line is cut at the left edge";
    EXPECT_LT(right, page.width - 1) << "nor at the right edge";
    EXPECT_LT(bottom, page.height - 20) << "the closing line stands well above the bottom";
    EXPECT_NEAR((left + right) / 2, 319, 3);
}

TEST(TitleScreen, SampleEvaluationAddsAPageOnHowToEnd) {
    const std::vector<Page> pages = TitlePages(probnet::TitleVariant::EvaluationWorksheet, Adapter::Herc);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].ms, 5500);
    EXPECT_EQ(pages[1].ms, 3500);
    const Page& second = pages[1];
    for (int centre : {20, 80, 140, 200, 260}) {
        EXPECT_TRUE(second.RowLit(centre)) << "a line centred on y " << centre;
        EXPECT_FALSE(second.RowLit(centre + 36)) << "a gap below the line on y " << centre << ", descenders included";
    }
    EXPECT_TRUE(pages[0].RowLit(320)) << "the first notice line of the title page";
    EXPECT_FALSE(second.RowLit(320)) << "the title page is cleared";
    for (int y = 0; y < second.height; ++y)
        EXPECT_FALSE(second.Lit(0, y) || second.Lit(second.width - 1, y)) << "row " << y;
}

} // namespace
