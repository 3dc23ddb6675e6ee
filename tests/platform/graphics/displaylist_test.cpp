// The display list of the graphics surface on small screens: what each
// primitive records, that replaying the list gives the surface's own pixels,
// and how the list stays bounded.
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/surface.h"
#include "tests/platform/graphics/graph_test_util.h"
#include "tests/platform/graphics/replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <vector>

namespace exporttest {
namespace {

using namespace platform;

// A small screen with its display list at hand.
struct Screen : platform::testing::SmallScreen {
    using SmallScreen::SmallScreen;
    // Refers to the surface's live list. An item reference taken from it should not be held across
    // further drawing, because the vector may reallocate or drop covered items.
    const std::vector<DrawItem>& Items() const { return surface.display_list().items(); }
};

// Each row draws on its own fresh screen and checks the recorded items field by field. The loop at
// the end then replays the same list, so a row fails both when a field is wrong and when the
// fields do not reproduce the pixels.
TEST(DisplayList, EachPrimitiveRecordsItsGeometryStateAndClip) {
    struct Case {
        const char* what;
        std::function<void(GraphicsSurface&)> draw;
        std::function<void(const DisplayList&)> expect;
    };
    // Both corners are inclusive, so a 64x48 screen ends at (63, 47). Lambdas that use it capture
    // by reference, which works because they run before this test returns.
    const PixelRect whole{0, 0, 63, 47};
    const Case cases[] = {
        {"a line in the current colour",
         [](GraphicsSurface& s) {
             s.SetColor(4);
             s.Line(1, 2, 30, 20);
         },
         [&](const DisplayList& l) {
             // at() throws on an empty list, so a primitive that recorded nothing fails the test
             // instead of reading past the end.
             const DrawItem& i = l.items().at(0);
             EXPECT_EQ(i.kind, DrawKind::Line);
             EXPECT_EQ(i.colour, 4);
             EXPECT_EQ(i.mode, WriteMode::Copy);
             EXPECT_EQ(i.pattern, kSolidPattern);
             // Comparing the four coordinates as one vector prints them all together when any one
             // is wrong.
             EXPECT_EQ(std::vector<int64_t>({i.x1, i.y1, i.x2, i.y2}), std::vector<int64_t>({1, 2, 30, 20}));
             EXPECT_EQ(i.clip, whole);
             EXPECT_EQ(i.bounds, (PixelRect{1, 2, 30, 20}));
         }},
        {"a dashed thick XOR line in a clipping viewport, in screen coordinates",
         [](GraphicsSurface& s) {
             // The origin (10, 5) is added to the line's ends on recording: (-5, 3) becomes (5, 8)
             // and (50, 3) becomes (60, 8).
             s.SetViewPort(10, 5, 40, 30, Clipping::On);
             s.SetLineStyle(LineStyle::Dashed, 0, LineWidth::Thick);
             s.SetWriteMode(WriteMode::Xor);
             s.Line(-5, 3, 50, 3);
         },
         [](const DisplayList& l) {
             const DrawItem& i = l.items().at(0);
             EXPECT_EQ(i.mode, WriteMode::Xor);
             EXPECT_EQ(i.width, LineWidth::Thick);
             EXPECT_EQ(i.pattern, kDashedPattern);
             // The ends are kept unclipped although x = 5 and x = 60 lie outside the clip. A dash
             // pattern runs from the start point, so an end cut back to x = 10 would shift the
             // dashes on replay.
             EXPECT_EQ(std::vector<int64_t>({i.x1, i.y1, i.x2, i.y2}), std::vector<int64_t>({5, 8, 60, 8}));
             EXPECT_EQ(i.clip, (PixelRect{10, 5, 40, 30}));
             // Unlike the ends, the bounds are clipped. Thickness adds the rows above and below
             // row 8, giving 7 to 9, and the clip cuts columns 5 to 60 down to 10 to 40.
             EXPECT_EQ(i.bounds, (PixelRect{10, 7, 40, 9}));
         }},
        {"LineTo and LineRel are lines from the current position",
         [](GraphicsSurface& s) {
             // MoveTo leaves no item, so the list holds two. The current position is resolved
             // while recording: LineRel(0, 10) starts where LineTo ended, at (20, 3), and is
             // stored with the absolute end (20, 13).
             s.MoveTo(3, 3);
             s.LineTo(20, 3);
             s.LineRel(0, 10);
         },
         [](const DisplayList& l) {
             ASSERT_EQ(l.items().size(), 2u);
             EXPECT_EQ(std::vector<int64_t>({l.items()[1].x1, l.items()[1].y1, l.items()[1].x2, l.items()[1].y2}),
                       std::vector<int64_t>({20, 3, 20, 13}));
         }},
        {"an XOR rectangle is one item",
         [](GraphicsSurface& s) {
             s.SetWriteMode(WriteMode::Xor);
             // The corners are given in reverse, and the bounds must still come out ordered. Two
             // sides share each corner pixel, which matters under XOR, where switching a pixel
             // twice puts it back.
             s.Rectangle(30, 20, 5, 6);
         },
         [](const DisplayList& l) {
             ASSERT_EQ(l.items().size(), 1u);
             EXPECT_EQ(l.items()[0].kind, DrawKind::Rectangle);
             EXPECT_EQ(l.items()[0].mode, WriteMode::Xor);
             EXPECT_EQ(l.items()[0].bounds, (PixelRect{5, 6, 30, 20}));
         }},
        {"a bar keeps its pattern and fill colour, corners ordered, and is copied",
         [](GraphicsSurface& s) {
             // XOR is set only to show that a bar ignores it: the item must say Copy, and its
             // colour must be the fill colour 2, not the current drawing colour.
             s.SetWriteMode(WriteMode::Xor);
             s.SetFillStyle(FillStyle::Hatch, 2);
             s.Bar(40, 30, 10, 5);
         },
         [](const DisplayList& l) {
             const DrawItem& i = l.items().at(0);
             EXPECT_EQ(i.kind, DrawKind::Bar);
             EXPECT_EQ(i.colour, 2);
             EXPECT_EQ(i.mode, WriteMode::Copy);
             EXPECT_EQ(i.fill, (FillPattern{0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}));
             EXPECT_EQ(i.bounds, (PixelRect{10, 5, 40, 30}));
         }},
        {"ClearViewPort is a clear of the viewport, whatever the clipping",
         [](GraphicsSurface& s) {
             s.Bar(0, 0, 5, 5); // outside the viewport: stays
             // The clear covers only (8, 8) to (63, 20), so the bar drawn before it, ending at (5,
             // 5), is not covered and remains as item 0.
             s.SetViewPort(8, 8, 63, 20, Clipping::Off);
             s.ClearViewPort();
         },
         [&](const DisplayList& l) {
             ASSERT_EQ(l.items().size(), 2u);
             const DrawItem& clear = l.items()[1];
             EXPECT_EQ(clear.kind, DrawKind::Clear);
             // With clipping off the clip is the whole screen, so the cleared area has to travel
             // in the item's own coordinates. A replay that relied on the clip would clear
             // everything.
             EXPECT_EQ(clear.clip, whole);
             EXPECT_EQ(std::vector<int64_t>({clear.x1, clear.y1, clear.x2, clear.y2}),
                       std::vector<int64_t>({8, 8, 63, 20}));
         }},
        {"a pixel in its colour; one outside the clip is not kept",
         [](GraphicsSurface& s) {
             s.PutPixel(7, 9, 13);
             // Column 70 is past the last column, 63. The size check below fails if this pixel is
             // stored anyway.
             s.PutPixel(70, 9, 13);
         },
         [](const DisplayList& l) {
             ASSERT_EQ(l.items().size(), 1u);
             EXPECT_EQ(l.items()[0].kind, DrawKind::Pixel);
             EXPECT_EQ(l.items()[0].colour, 13);
             EXPECT_EQ(l.items()[0].bounds, (PixelRect{7, 9, 7, 9}));
         }},
        {"bitmap text keeps its characters, box and style",
         [](GraphicsSurface& s) {
             s.SetTextStyle(TextFont::Default, TextDirection::Vertical, 2);
             s.SetTextJustify(HorizJustify::Center, VertJustify::Center);
             s.OutTextXY(30, 24, "Ab");
         },
         [](const DisplayList& l) {
             const DrawItem& i = l.items().at(0);
             EXPECT_EQ(i.kind, DrawKind::Text);
             // The characters are looked up through the list, not in the item alone, so TextOf
             // needs the same list that recorded the item.
             EXPECT_EQ(l.TextOf(i), "Ab");
             EXPECT_EQ(i.direction, TextDirection::Vertical);
             EXPECT_EQ(i.text_size, 2);
             const PlacedText p = l.PlacedTextOf(i);
             // Width and height are measured along the text, before it is turned. Two 8-pixel
             // characters at size 2 are 32 long and 16 high. Turned upright and centred on (30,
             // 24), they start at 30 - 16/2 = 22 and 24 - 32/2 = 8.
             EXPECT_EQ(std::vector<int64_t>({p.left, p.top, p.width, p.height}), std::vector<int64_t>({22, 8, 32, 16}));
         }},
        {"stroked text is bounded by its strokes, descenders included",
         [](GraphicsSurface& s) {
             s.SetTextStyle(TextFont::Triplex, TextDirection::Horizontal, 1);
             s.OutTextXY(2, 2, "gy");
         },
         [](const DisplayList& l) {
             const DrawItem& i = l.items().at(0);
             EXPECT_EQ(i.font, TextFont::Triplex);
             const PlacedText p = l.PlacedTextOf(i);
             // The last row of the text box is top + height - 1. Bounds taken from the box alone
             // would miss the strokes below it, and anything that relies on the bounds could then
             // treat the text as covered while part of it still shows.
             EXPECT_GT(i.bounds.y2, p.top + p.height - 1) << "the descenders hang below the box";
         }},
        {"a line wholly outside the clip rectangle is not kept",
         [](GraphicsSurface& s) {
             s.SetViewPort(0, 0, 20, 20, Clipping::On);
             // The line spans columns 30 to 40 and the clip ends at column 20, so no pixel can be
             // set.
             s.Line(30, 0, 40, 10);
         },
         [](const DisplayList& l) { EXPECT_TRUE(l.items().empty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen s;
        c.draw(s.surface);
        c.expect(s.surface.display_list());
        // Snapshot is the surface's own result, drawn directly. This comparison also covers
        // settings that a row does not check by name.
        EXPECT_EQ(ReplayPixels(s.surface.display_list()), s.Snapshot());
    }
}

// Every primitive in random styles, colours, modes and viewports: replaying
// the list must give the framebuffer, which fails whenever a setting that
// changes pixels is not recorded.
TEST(DisplayList, ReplayOfRandomDrawingGivesTheFramebuffer) {
    for (bool monochrome : {false, true}) {
        SCOPED_TRACE(monochrome ? "monochrome" : "16 colours");
        Screen s(96, 64, monochrome);
        // The generator is created anew for each palette with the same seed, so both runs make the
        // same drawing. The standard leaves the distribution's algorithm and the evaluation order
        // of arguments open, so a failing step number may not carry over to another toolchain.
        std::mt19937 rng(7);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        for (int step = 0; step < 600; ++step) {
            GraphicsSurface& g = s.surface;
            // The bounds are inclusive, giving 13 cases and about 46 calls of each over 600 steps.
            // A new primitive needs its own case and a higher upper bound here.
            switch (pick(0, 12)) {
            case 0: g.SetColor(pick(0, 15)); break;
            case 1:
                g.SetLineStyle(static_cast<LineStyle>(pick(0, 4)), static_cast<uint16_t>(pick(0, 0xFFFF)),
                               pick(0, 1) ? LineWidth::Thick : LineWidth::Normal);
                break;
            case 2: g.SetWriteMode(pick(0, 1) ? WriteMode::Xor : WriteMode::Copy); break;
            case 3: {
                // The first corner is drawn in its own statement because the second is picked from
                // x1 to 95 and y1 to 63. That keeps the viewport ordered and on the 96x64 screen.
                const int x1 = pick(0, 95), y1 = pick(0, 63);
                g.SetViewPort(x1, y1, pick(x1, 95), pick(y1, 63), pick(0, 1) ? Clipping::On : Clipping::Off);
                break;
            }
            // The ranges reach well past the screen on all sides, so lines are recorded whole,
            // partly clipped and not at all.
            case 4: g.Line(pick(-50, 150), pick(-50, 120), pick(-50, 150), pick(-50, 120)); break;
            case 5: g.Rectangle(pick(-20, 110), pick(-20, 80), pick(-20, 110), pick(-20, 80)); break;
            case 6:
                // Half of the bars use a predefined style and half a pattern of their own, since
                // both must end up in the recorded item.
                if (pick(0, 1))
                    g.SetFillStyle(static_cast<FillStyle>(pick(0, 11)), pick(0, 15));
                else
                    g.SetFillPattern(FillPattern{static_cast<uint8_t>(pick(0, 255)), 0x18, 0x24, 0x42, 0x81, 0,
                                                 static_cast<uint8_t>(pick(0, 255)), 0x55},
                                     pick(0, 15));
                g.Bar(pick(-20, 110), pick(-20, 80), pick(-20, 110), pick(-20, 80));
                break;
            case 7: g.PutPixel(pick(-5, 100), pick(-5, 70), pick(0, 15)); break;
            case 8:
                g.SetTextStyle(static_cast<TextFont>(pick(0, 4)),
                               pick(0, 1) ? TextDirection::Vertical : TextDirection::Horizontal, pick(1, 4));
                g.SetTextJustify(static_cast<HorizJustify>(pick(0, 2)), static_cast<VertJustify>(pick(0, 2)));
                g.OutTextXY(pick(-20, 90), pick(-20, 60), pick(0, 1) ? "Wg\x84" : "x=1,5");
                break;
            // The start is wherever earlier steps left the current position, so this fails if the
            // list stores anything but resolved coordinates. OutText below depends on the position
            // in the same way.
            case 9: g.LineTo(pick(-30, 120), pick(-30, 90)); break;
            case 10:
                // Clears are kept rare, one in ten here and one in 31 for ClearDevice, because
                // each can drop much of the list and leave little for the replay to prove.
                if (pick(0, 9) == 0)
                    g.ClearViewPort();
                break;
            case 11:
                if (pick(0, 30) == 0)
                    g.ClearDevice();
                break;
            case 12: g.OutText("ab"); break;
            }
            // Checked after each step and fatal, so the message names the first step that broke
            // the match, before later drawing can cover the difference.
            ASSERT_EQ(ReplayPixels(g.display_list()), s.Snapshot()) << "after step " << step;
        }
    }
}

// The bounds of stroked text come from the glyphs' extents, not from walking
// its strokes: they must be exactly the extent of the strokes.
TEST(DisplayList, StrokedTextReachIsTheExtentOfItsStrokes) {
    // Only the stroked fonts take part; the default font is a bitmap and has no strokes to walk.
    for (TextFont font : {TextFont::Triplex, TextFont::Small, TextFont::SansSerif, TextFont::Gothic}) {
        for (TextDirection direction : {TextDirection::Horizontal, TextDirection::Vertical}) {
            for (int size : {1, 4, 10}) {
                const TextStyle style{font, direction, size};
                // The \x84 escape ends at the parenthesis. A hex digit directly after it would be
                // read as part of the escape and change the character.
                const std::string_view text = "Wg(\x84)|_ ";
                // The box starts at a negative column, so the extents are also checked left of the
                // screen. Nothing is clipped here, since both functions work on the placement
                // alone.
                const PlacedText placed{-7, 13, TextWidth64(style, text), TextHeight64(style), style, text};
                // Starts inverted, with the minimum at the top of the range and the maximum at the
                // bottom, so the first segment replaces all four values.
                ClipRect extent{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
                ForEachStrokeSegment(placed, [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
                    extent = ClipRect{std::min({extent.x1, x1, x2}), std::min({extent.y1, y1, y2}),
                                      std::max({extent.x2, x1, x2}), std::max({extent.y2, y1, y2})};
                });
                const ClipRect reach = StrokeTextReach(placed);
                EXPECT_EQ(std::vector<int64_t>({reach.x1, reach.y1, reach.x2, reach.y2}),
                          std::vector<int64_t>({extent.x1, extent.y1, extent.x2, extent.y2}))
                    << "font " << static_cast<int>(font) << ", direction " << static_cast<int>(direction) << ", size "
                    << size;
            }
        }
    }
    // Blanks have a width but no strokes, so the reach comes back inverted, with x1 greater than
    // x2. Code that uses a reach must test for this before treating it as a rectangle.
    const PlacedText blank{0, 0, 10, 10, TextStyle{TextFont::Triplex, TextDirection::Horizontal, 1}, "   "};
    EXPECT_GT(StrokeTextReach(blank).x1, StrokeTextReach(blank).x2) << "no strokes, no reach";
}

TEST(DisplayList, ClearingTheWholeScreenEmptiesIt) {
    struct Case {
        const char* what;
        std::function<void(GraphicsSurface&)> clear;
        // Clears to background need no item, because replay starts from an empty screen. A bar in
        // colour 3 must remain, as nothing else would reproduce its colour.
        size_t items_left;
    } cases[] = {
        {"ClearDevice", [](GraphicsSurface& s) { s.ClearDevice(); }, 0},
        {"ClearViewPort of the whole screen", [](GraphicsSurface& s) { s.ClearViewPort(); }, 0},
        {"a solid bar over the whole screen is all that is left",
         [](GraphicsSurface& s) {
             s.SetFillStyle(FillStyle::Solid, 3);
             // The bar reaches past all four edges and is clipped to the screen, so coverage has
             // to be judged on the clipped area, not on matching coordinates.
             s.Bar(-10, -10, 100, 100);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen s;
        s.surface.Line(0, 0, 63, 47);
        s.surface.OutTextXY(5, 5, "Hallo");
        s.surface.SetFillStyle(FillStyle::Solid, 5);
        s.surface.SetViewPort(0, 0, 63, 47, Clipping::On);
        c.clear(s.surface);
        EXPECT_EQ(s.Items().size(), c.items_left);
        // Nothing was folded here, and clearing must not take the screen's pixels into the base
        // either.
        EXPECT_TRUE(s.surface.display_list().base().empty());
        EXPECT_EQ(ReplayPixels(s.surface.display_list()), s.Snapshot());
    }
}

TEST(DisplayList, AnErasedFieldDropsWhatItCoversOnly) {
    Screen s;
    s.surface.Line(0, 40, 63, 40); // below the field: stays
    // At 8 pixels a character, "12" covers columns 10 to 25 and "3" covers 26 to 33, both on rows
    // 10 to 17. The bar over (8, 8) to (40, 20) contains them completely, while the line on row 40
    // lies outside it.
    s.surface.OutTextXY(10, 10, "12");
    s.surface.OutTextXY(26, 10, "3"); // the field is typed in twice
    s.surface.SetFillStyle(FillStyle::Empty, 0);
    s.surface.Bar(8, 8, 40, 20); // erased
    ASSERT_EQ(s.Items().size(), 2u);
    EXPECT_EQ(s.Items()[0].kind, DrawKind::Line);
    EXPECT_EQ(s.Items()[1].kind, DrawKind::Bar);
    s.surface.OutTextXY(10, 10, "4");
    // Dropping texts frees their characters, and the next text may take that space. Reading back
    // "4" shows that the new item points at its own characters.
    EXPECT_EQ(s.surface.display_list().TextOf(s.Items()[2]), "4") << "the text store gave back the covered texts";
    EXPECT_EQ(ReplayPixels(s.surface.display_list()), s.Snapshot());
}

TEST(DisplayList, DrawingWithoutEverClearingFoldsIntoTheBase) {
    Screen s(200, 100);
    std::mt19937 rng(3);
    // Both ends stay on the screen so that each line is recorded. Lines lost to clipping would
    // upset the exact counts below.
    std::uniform_int_distribution<int> x(0, 199), y(0, 99), colour(1, 15);
    // Two full lists and 100 more: each time the limit is reached the items are folded into the
    // base pixels, so two folds leave the last 100 lines.
    const size_t lines = DisplayList::kItemLimit * 2 + 100;
    for (size_t i = 0; i < lines; ++i) {
        s.surface.SetColor(colour(rng));
        // An XOR line depends on the pixels beneath it, so the replay matches only if a fold keeps
        // them exactly and in drawing order.
        s.surface.SetWriteMode(i % 3 == 0 ? WriteMode::Xor : WriteMode::Copy);
        s.surface.Line(x(rng), y(rng), x(rng), y(rng));
    }
    const DisplayList& list = s.surface.display_list();
    EXPECT_EQ(list.folds(), 2u);
    EXPECT_EQ(list.items().size(), 100u);
    EXPECT_FALSE(list.base().empty());
    EXPECT_EQ(ReplayPixels(list), s.Snapshot());
}

TEST(DisplayList, ALongTextFillsTheTextStoreAndFoldsToo) {
    Screen s(200, 100);
    // Four such texts fill the store and a fifth does not fit, so six texts cause one fold,
    // although six items are few.
    const std::string text(DisplayList::kTextLimit / 4, 'x');
    for (int i = 0; i < 6; ++i)
        s.surface.OutTextXY(-3 * i, 10 + i, text);
    EXPECT_EQ(s.surface.display_list().folds(), 1u);
    EXPECT_EQ(ReplayPixels(s.surface.display_list()), s.Snapshot());
}

TEST(DisplayList, StartsFromPixelsThatAreAlreadyThere) {
    Screen s;
    s.surface.Line(0, 0, 63, 47);
    s.surface.SetRecording(Recording::Off);
    EXPECT_TRUE(s.Items().empty());
    s.surface.Line(0, 47, 63, 0); // not recorded
    s.surface.SetRecording(Recording::On);
    // Switching recording on takes the current pixels as the base, including the line drawn while
    // it was off. Without that, a replay would lack both lines.
    EXPECT_EQ(s.surface.display_list().base(), s.Snapshot());
    s.surface.Rectangle(3, 3, 9, 9);
    EXPECT_EQ(ReplayPixels(s.surface.display_list()), s.Snapshot());
    // Reset drops the rectangle's item but not its pixels, so the base must be taken again from
    // the screen.
    s.surface.Reset(); // a new mode on the same pixels, as after SetGraphMode without clearing
    EXPECT_TRUE(s.Items().empty());
    EXPECT_EQ(s.surface.display_list().base(), s.Snapshot());
}

} // namespace
} // namespace exporttest
