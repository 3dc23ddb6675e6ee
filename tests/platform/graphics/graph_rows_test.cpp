// Which framebuffer rows count as written after which drawing operations. The
// machine reports them to a host, which converts and uploads only those rows:
// a row left out would leave a stale stripe on the screen, a row too many only
// costs time. The rule: a row counts when a pixel of it was written, so on a
// blank screen the written rows are exactly the rows whose pixels changed.
#include "tests/platform/graphics/graph_test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace platform::testing {
namespace {

// The version must come from this same framebuffer and be read before the drawing in question.
// Asking per row and collecting into a set lets a test compare the result with a literal list of
// rows.
std::set<int> RowsWrittenSince(const Framebuffer& framebuffer, uint64_t version) {
    std::set<int> rows;
    for (int y = 0; y < framebuffer.height(); ++y)
        if (framebuffer.RowChangedSince(y, version))
            rows.insert(y);
    return rows;
}

// Works from pixel values alone, independently of the framebuffer's own row tracking, so the two
// can be checked against each other. `before` must be a snapshot of the same screen at the same
// size, because pixel (x, y) is looked up at y * w + x in both.
std::set<int> RowsThatDiffer(const SmallScreen& s, const std::vector<uint8_t>& before) {
    std::set<int> rows;
    const std::vector<uint8_t> after = s.Snapshot();
    const int w = s.framebuffer.width();
    for (int y = 0; y < s.framebuffer.height(); ++y)
        for (int x = 0; x < w; ++x)
            if (after[static_cast<size_t>(y * w + x)] != before[static_cast<size_t>(y * w + x)]) {
                // One differing pixel settles the row, so the rest of it is skipped.
                rows.insert(y);
                break;
            }
    return rows;
}

// Written and changed rows agree here because each screen starts blank and the drawings use
// nonzero colours. A case that wrote colour 0 would mark rows without changing them and belongs in
// the next test.
TEST(GraphRows, DrawingOnABlankScreenMarksExactlyTheRowsItChanged) {
    struct Case {
        const char* what;
        std::function<void(GraphicsSurface&)> draw;
    };
    const Case cases[] = {
        {"a horizontal line", [](GraphicsSurface& g) { g.Line(2, 5, 60, 5); }},
        {"a steep line", [](GraphicsSurface& g) { g.Line(3, 2, 9, 40); }},
        {"a dotted vertical line leaves rows out",
         [](GraphicsSurface& g) {
             // The gaps between the dots fall on rows of their own, so marking the whole span from
             // 0 to 47 would report too many.
             g.SetLineStyle(LineStyle::Dotted, 0, LineWidth::Normal);
             g.Line(10, 0, 10, 47);
         }},
        {"a thick line",
         [](GraphicsSurface& g) {
             g.SetLineStyle(LineStyle::Solid, 0, LineWidth::Thick);
             g.Line(0, 20, 63, 30);
         }},
        {"a line clipped by the viewport",
         [](GraphicsSurface& g) {
             // In screen coordinates the line runs from (-90, 5) to (110, 35), rising 0.15 rows
             // per column. Between columns 10 and 30 it passes only about rows 20 to 23, far fewer
             // than its end points or the viewport suggest.
             g.SetViewPort(10, 10, 30, 30, Clipping::On);
             g.Line(-100, -5, 100, 25);
         }},
        {"a rectangle", [](GraphicsSurface& g) { g.Rectangle(4, 6, 40, 33); }},
        {"a pixel", [](GraphicsSurface& g) { g.PutPixel(7, 44, 3); }},
        {"horizontal text", [](GraphicsSurface& g) { g.OutTextXY(1, 3, "Ag"); }},
        {"large text",
         [](GraphicsSurface& g) {
             g.SetTextStyle(TextFont::Default, TextDirection::Horizontal, 2);
             g.OutTextXY(0, 10, "y:");
         }},
        {"vertical text",
         [](GraphicsSurface& g) {
             g.SetTextStyle(TextFont::Default, TextDirection::Vertical, 1);
             g.OutTextXY(20, 2, "Lx");
         }},
        {"text clipped at the side of the viewport: rows of only clipped glyph pixels stay out",
         [](GraphicsSurface& g) {
             // Text starting at x = 11 leaves columns 11 and 12 visible. At size 3 a glyph pixel
             // is three columns wide, so just part of the glyph's first column shows, and rows
             // where that column is clear must not be marked.
             g.SetViewPort(0, 0, 12, 47, Clipping::On);
             g.SetTextStyle(TextFont::Default, TextDirection::Horizontal, 3);
             g.OutTextXY(11, 0, "7");
         }},
        {"stroked text",
         [](GraphicsSurface& g) {
             g.SetTextStyle(TextFont::Triplex, TextDirection::Horizontal, 1);
             g.OutTextXY(0, 5, "Wq");
         }},
        {"stroked vertical text, clipped",
         [](GraphicsSurface& g) {
             // The viewport starts at row 8, so y = -10 puts the text origin at screen row -2,
             // above both the viewport and the screen.
             g.SetViewPort(0, 8, 63, 30, Clipping::On);
             g.SetTextStyle(TextFont::SansSerif, TextDirection::Vertical, 2);
             g.OutTextXY(10, -10, "ab");
         }},
        {"a line wholly outside the screen", [](GraphicsSurface& g) { g.Line(-50, -3, 200, -40); }},
        {"a bar outside the clipped viewport",
         [](GraphicsSurface& g) {
             // The bar's coordinates are relative: it covers 25 to 40 on the screen, beyond the
             // viewport's last column and row, 20.
             g.SetViewPort(10, 10, 20, 20, Clipping::On);
             g.Bar(15, 15, 30, 30);
         }},
        {"a pixel outside the viewport",
         [](GraphicsSurface& g) {
             g.SetViewPort(10, 10, 20, 20, Clipping::On);
             // This is screen pixel (9, 13), which exists but lies one column left of the
             // viewport, so it is the viewport and not the screen edge that rejects it.
             g.PutPixel(-1, 3, 15);
         }},
    };
    for (const Case& c : cases) {
        // A new screen per case keeps the viewport, styles and pixels of one case out of the next.
        SmallScreen s;
        const std::vector<uint8_t> before = s.Snapshot();
        // Read after construction, since the Reset in the constructor marks rows too, and before
        // the drawing.
        const uint64_t version = s.framebuffer.version();
        c.draw(s.surface);
        const std::set<int> changed = RowsThatDiffer(s, before);
        EXPECT_EQ(RowsWrittenSince(s.framebuffer, version), changed) << c.what;
        // The version moves exactly when some row changed. Setting a viewport or a style must
        // therefore leave it alone, as must a drawing that is clipped away entirely.
        EXPECT_EQ(s.framebuffer.version() != version, !changed.empty()) << c.what << ": the version";
    }
}

// The expected rows are listed by hand because comparing snapshots would miss these writes: the
// XOR and clearing cases end with the pixels they began with.
TEST(GraphRows, RowsWrittenWithWhatTheyHadStillCount) {
    struct Case {
        const char* what;
        std::function<void(GraphicsSurface&)> draw;
        std::set<int> rows;
    };
    const Case cases[] = {
        {"a bar writes the background rows of its pattern too",
         [](GraphicsSurface& g) {
             g.SetFillStyle(FillStyle::Line, 15); // two lit rows in eight
             // The bar covers ten rows. Those where the pattern is clear write 0 over 0 and still
             // count.
             g.Bar(0, 3, 10, 12);
         },
         {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"an XOR line drawn twice is gone but written",
         [](GraphicsSurface& g) {
             g.SetWriteMode(WriteMode::Xor);
             g.Line(0, 7, 0, 9);
             // The second line switches the three pixels dark again, so the screen ends as it
             // began while rows 7 to 9 stay marked.
             g.Line(0, 7, 0, 9);
         },
         {7, 8, 9}},
        {"clearing a viewport of a blank screen",
         [](GraphicsSurface& g) {
             g.SetViewPort(0, 40, 63, 42, Clipping::On);
             g.ClearViewPort();
         },
         {40, 41, 42}},
    };
    for (const Case& c : cases) {
        SmallScreen s;
        const uint64_t version = s.framebuffer.version();
        c.draw(s.surface);
        EXPECT_EQ(RowsWrittenSince(s.framebuffer, version), c.rows) << c.what;
    }
}

// A version works as a bookmark held by the reader. Asking clears nothing, so a query from an
// older version does not disturb a later query from a newer one.
TEST(GraphRows, EveryReaderCountsFromItsOwnVersion) {
    SmallScreen s;
    const uint64_t first = s.framebuffer.version();
    s.surface.PutPixel(0, 2, 15);
    const uint64_t second = s.framebuffer.version();
    s.surface.PutPixel(0, 9, 15);
    // Written directly to the framebuffer, past the surface, and tracked just the same.
    s.framebuffer.Set(1, 11, 4);
    EXPECT_EQ(RowsWrittenSince(s.framebuffer, first), (std::set<int>{2, 9, 11}));
    EXPECT_EQ(RowsWrittenSince(s.framebuffer, second), (std::set<int>{9, 11}));
    EXPECT_EQ(RowsWrittenSince(s.framebuffer, s.framebuffer.version()), (std::set<int>{}));
}

TEST(GraphRows, ResetMarksEveryRowAndThePaletteOnlyTheVersion) {
    SmallScreen s(16, 12);
    uint64_t version = s.framebuffer.version();
    // The pixels keep their values and only the palette differs, so no row is marked. A reader
    // that looked at rows alone would miss the new colour; the version tells it.
    s.surface.SetBkColor(1);
    EXPECT_GT(s.framebuffer.version(), version) << "a new background colour is a change";
    EXPECT_EQ(RowsWrittenSince(s.framebuffer, version), (std::set<int>{})) << "of no pixel";
    version = s.framebuffer.version();
    s.surface.SetBkColor(1);
    EXPECT_EQ(s.framebuffer.version(), version) << "the same colour again changes nothing";
    // The new screen is two rows shorter, and all ten of its rows count as written against a
    // version taken before the Reset. The version therefore must not start over in a Reset.
    s.framebuffer.Reset(16, 10, false);
    EXPECT_EQ(RowsWrittenSince(s.framebuffer, version).size(), 10u);
}

// Bitmap glyphs are filled as runs of blocks; clipping must cut them exactly
// where the per-pixel clip would.
TEST(GraphRows, ClippedBitmapTextIsTheUnclippedTextInsideTheViewport) {
    for (TextDirection direction : {TextDirection::Horizontal, TextDirection::Vertical})
        for (int size : {1, 2, 3}) {
            SCOPED_TRACE(::testing::Message()
                         << "size " << size << (direction == TextDirection::Vertical ? " vertical" : ""));
            // The longest text is 3 glyphs x 8 pixels x size 3 = 72 pixels, ending at 76 across or
            // 78 down, so the screen edge cuts nothing and the viewport is the only clip in play.
            SmallScreen whole(96, 96), clipped(96, 96);
            for (SmallScreen* s : {&whole, &clipped})
                s->surface.SetTextStyle(TextFont::Default, direction, size);
            whole.surface.OutTextXY(5, 7, "M#g");
            clipped.surface.SetViewPort(9, 12, 40, 33, Clipping::On);
            // Subtracting the viewport's origin puts the text at screen position (5, 7), the same
            // as in `whole`. At size 3 the horizontal text has blocks covering columns 8 to 10, so
            // the left edge at 9 cuts through a block and not between two.
            clipped.surface.OutTextXY(5 - 9, 7 - 12, "M#g");
            Pixels inside;
            for (auto [x, y] : whole.Lit())
                if (x >= 9 && x <= 40 && y >= 12 && y <= 33)
                    inside.insert({x, y});
            // Guards against a pass in which both sets are empty.
            EXPECT_FALSE(inside.empty());
            EXPECT_EQ(clipped.Lit(), inside);
        }
}

} // namespace
} // namespace platform::testing
