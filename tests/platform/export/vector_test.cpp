// The PDF and SVG of small screens: each primitive rasterized back from both
// formats in both palettes against the screen's own pixels by the one-pixel
// rule (exactly, for what sets whole rows and columns of pixels), XOR drawing,
// the page and picture geometry, and the text screen.
#include "platform/console/textscreen.h"
#include "platform/export/pagelayout.h"
#include "platform/export/scene.h"
#include "platform/export/screenexport.h"
#include "platform/export/screenraster.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/surface.h"
#include "tests/platform/export/fidelity.h"
#include "tests/platform/export/vector_raster.h"
#include "tests/platform/graphics/graph_test_util.h"
#include "tests/support/pngfile.h"
#include "tests/support/testsettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace exporttest {
namespace {

using namespace platform;

// A small screen, and its graphics as the exporter takes them.
struct Screen : platform::testing::SmallScreen {
    using SmallScreen::SmallScreen;
    // The source holds the address of this Screen's display list, so the Screen must outlive it.
    // The title stays at its default; a test that wants one sets it on the returned source.
    ScreenSource Source() const {
        ScreenSource source;
        source.shown = ShownScreen::Graphics;
        source.graphics = &surface.display_list();
        source.pixels = framebuffer.data();
        source.monochrome = framebuffer.monochrome();
        source.palette_map = framebuffer.palette();
        return source;
    }
};

// Together with kFormats this makes four comparisons for a drawing in ExpectFaithful. A value
// added to either enum is not tested until it is listed here, and Name needs a branch for it.
constexpr PaletteChoice kPalettes[] = {PaletteChoice::Screen, PaletteChoice::Print};
constexpr ExportFormat kFormats[] = {ExportFormat::Pdf, ExportFormat::Svg};
const char* Name(PaletteChoice p) { return p == PaletteChoice::Screen ? "screen" : "print"; }
const char* Name(ExportFormat f) { return f == ExportFormat::Pdf ? "pdf" : "svg"; }

// The picture written in the format and rasterized again at the mode's size.
RgbPicture RoundTrip(const ScreenSource& source, PaletteChoice palette, ExportFormat format, int width, int height) {
    std::string bytes, error;
    RgbPicture raster;
    // EXPECT and not ASSERT, because a fatal assertion cannot return from a function with a
    // result. After a failed export the rasterizer still runs on whatever `bytes` holds, so one
    // fault can be reported twice.
    EXPECT_TRUE(ExportScreen(source, palette, format, bytes, error)) << error;
    const bool read = format == ExportFormat::Pdf ? RasterizePdf(bytes, width, height, raster, error)
                                                  : RasterizeSvg(bytes, width, height, raster, error);
    EXPECT_TRUE(read) << error;
    return raster;
}

// Exact: the same pixels in the same colours. WithinOnePixel: the one-pixel
// rule, ink of the same colour nearby. AnyInkWithinOnePixel: the rule itself,
// for drawings so dense that a line one pixel off lies on another colour.
enum class Exactness { Exact, WithinOnePixel, AnyInkWithinOnePixel };

// Both formats in both palettes against the screen's pixels.
void ExpectFaithful(const Screen& s, Exactness exactness) {
    const ScreenSource source = s.Source();
    for (PaletteChoice palette : kPalettes) {
        // The reference depends on the palette but not on the format, so it is rendered once and
        // held against both files. Its size also sets the raster size of the round trip.
        const RgbPicture reference = RenderScreenRgb(source, palette);
        // Entry 0 is the background after the palette choice, which tells the comparison what
        // counts as paper and what as ink.
        const Rgb background = PixelColours(palette, source.monochrome, source.palette_map)[0];
        for (ExportFormat format : kFormats) {
            SCOPED_TRACE(std::string(Name(format)) + ", " + Name(palette) + " palette");
            const RgbPicture vector = RoundTrip(source, palette, format, reference.width, reference.height);
            // Exact cases pass through the one-pixel rule too, with matching colours, so its
            // summary is printed beside the count of differing channels.
            const FidelityReport report = CompareWithinOnePixel(
                reference, vector, background,
                exactness == Exactness::AnyInkWithinOnePixel ? InkMatch::AnyInk : InkMatch::SameColour);
            EXPECT_TRUE(report.ok()) << report.Summary();
            if (exactness == Exactness::Exact) {
                // The loop indexes both arrays by the same i, so the sizes must agree first. A
                // mismatch leaves the function and skips the remaining formats and palettes.
                ASSERT_EQ(vector.rgb.size(), reference.rgb.size());
                size_t differing = 0;
                // The bytes are promoted to int, so the difference may be negative and needs abs.
                // A channel off by 2 passes, one off by 3 is counted.
                for (size_t i = 0; i < vector.rgb.size(); ++i)
                    differing += std::abs(vector.rgb[i] - reference.rgb[i]) > 2;
                EXPECT_EQ(differing, 0u) << "channels differing from the screen's pixels";
            }
        }
    }
}

TEST(VectorExport, EveryPrimitiveInksThePixelsOfTheScreen) {
    struct Case {
        const char* what;
        Exactness exactness;
        std::function<void(GraphicsSurface&)> draw;
    } cases[] = {
        {"horizontal and vertical lines in every style and width", Exactness::Exact,
         [](GraphicsSurface& s) {
             // Ten passes, five styles by two widths, take y from 2 to 38 in steps of 4. The
             // horizontals lie on those rows and the verticals on columns 31, 33 and so on to 49.
             int y = 2;
             for (LineStyle style :
                  {LineStyle::Solid, LineStyle::Dotted, LineStyle::Center, LineStyle::Dashed, LineStyle::UserBit}) {
                 for (LineWidth width : {LineWidth::Normal, LineWidth::Thick}) {
                     s.SetLineStyle(style, 0x9A5F, width);
                     // Stays within 1 to 14, so no line is drawn in background colour 0: y = 2
                     // gives 3, y = 14 gives 1.
                     s.SetColor(1 + y % 14);
                     s.Line(1, y, 60, y);
                     s.Line(y / 2 + 30, 20, y / 2 + 30, 46);
                     y += 4;
                 }
             }
         }},
        {"oblique lines, thin and thick, solid and dashed, partly clipped", Exactness::WithinOnePixel,
         [](GraphicsSurface& s) {
             // Which pixels an oblique line covers depends on how a renderer rounds, so this case
             // is held to the one-pixel rule.
             s.SetColor(14);
             s.Line(0, 0, 63, 47);
             s.Line(5, 47, 20, 0);
             s.SetLineStyle(LineStyle::Dashed, 0, LineWidth::Normal);
             s.SetColor(10);
             // Both ends lie beyond the 64 columns, so the dashes must be in step where the line
             // enters the screen, not start afresh there.
             s.Line(-30, 10, 90, 30);
             s.SetLineStyle(LineStyle::Solid, 0, LineWidth::Thick);
             s.SetColor(12);
             s.Line(40, 2, 60, 45);
             s.SetViewPort(10, 10, 40, 30, Clipping::On);
             s.SetLineStyle(LineStyle::Center, 0, LineWidth::Thick);
             // Both ends lie outside the viewport set above, so the clip cuts this thick line on
             // two sides.
             s.Line(-5, 25, 50, -3);
         }},
        {"a line whose ends lie far off the screen", Exactness::WithinOnePixel,
         [](GraphicsSurface& s) {
             // Each coordinate fits a 32-bit int but the span of 4000000000 does not, so clipping
             // must calculate in a wider type. The slope is 3/4 through 0,0, which puts the line
             // on the screen's diagonal.
             s.Line(-2000000000, -1500000000, 2000000000, 1500000000);
             s.SetLineStyle(LineStyle::Dotted, 0, LineWidth::Normal);
             s.Line(-1000000000, 10, 1000000000, 30);
         }},
        {"rectangles, dashed and thick, and bars in every fill style", Exactness::Exact,
         [](GraphicsSurface& s) {
             // Twelve styles in two rows of six: style 7 lands in column 1, row 1, from 12,14 to
             // 20,24. One pixel column and one row stay free between neighbours, so a bar that is
             // too large shows up.
             for (int style = 0; style <= 11; ++style) {
                 s.SetFillStyle(static_cast<FillStyle>(style), 1 + style);
                 s.Bar(2 + (style % 6) * 10, 2 + (style / 6) * 12, 10 + (style % 6) * 10, 12 + (style / 6) * 12);
             }
             s.SetFillPattern(FillPattern{0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, 9);
             s.Bar(2, 30, 30, 46);
             s.SetLineStyle(LineStyle::Dashed, 0, LineWidth::Thick);
             s.SetColor(15);
             s.Rectangle(34, 30, 60, 45);
             s.SetLineStyle(LineStyle::Solid, 0, LineWidth::Normal);
             s.Rectangle(36, 32, 58, 43);
         }},
        {"pixels, clears and the viewport's clip", Exactness::Exact,
         [](GraphicsSurface& s) {
             s.SetFillStyle(FillStyle::Solid, 6);
             s.Bar(0, 0, 63, 47);
             s.SetViewPort(10, 10, 50, 40, Clipping::On);
             // The bar before it filled the whole screen with colour 6, so clearing the viewport
             // must leave a coloured border around it. A clear that spills over or falls short
             // changes that border.
             s.ClearViewPort();
             // x runs from -5 to 53, so the row of points starts left of the viewport and ends
             // right of it. Colour i % 16 is 0 at i = 0 and 16, which writes background.
             for (int i = 0; i < 30; ++i)
                 s.PutPixel(i * 2 - 5, i, i % 16);
             s.SetFillStyle(FillStyle::Solid, 2);
             s.Bar(30, 20, 80, 80);
         }},
        {"bitmap text at sizes 1 and 3, horizontal and vertical, clipped", Exactness::Exact,
         [](GraphicsSurface& s) {
             // The escapes are CP437 codes beyond ASCII: a letter with an umlaut, and the full
             // block, which inks its whole cell and so shows gaps or overlaps between cells.
             s.OutTextXY(1, 1, "Ab\x84\xDB");
             s.SetTextStyle(TextFont::Default, TextDirection::Vertical, 3);
             s.SetColor(11);
             s.OutTextXY(40, 0, "Wq");
             s.SetViewPort(0, 20, 30, 47, Clipping::On);
             s.SetTextStyle(TextFont::Default, TextDirection::Horizontal, 2);
             // Starting at x = -5 makes the clip cut through the first letter instead of dropping
             // or keeping it whole.
             s.OutTextXY(-5, 5, "xyz");
         }},
        {"stroked fonts, both directions", Exactness::WithinOnePixel,
         [](GraphicsSurface& s) {
             s.SetTextStyle(TextFont::Triplex, TextDirection::Horizontal, 2);
             s.OutTextXY(1, 1, "Gauss");
             s.SetTextStyle(TextFont::SansSerif, TextDirection::Vertical, 1);
             s.SetColor(13);
             s.OutTextXY(50, 2, "u=1,5");
             s.SetTextStyle(TextFont::Gothic, TextDirection::Horizontal, 1);
             s.OutTextXY(0, 28, "Netz");
             s.SetTextStyle(TextFont::Small, TextDirection::Horizontal, 4);
             s.OutTextXY(30, 30, "0,5");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh screen for each case, so that line styles, viewports and text settings do not
        // carry over into the next.
        Screen s;
        c.draw(s.surface);
        ExpectFaithful(s, c.exactness);
    }
}

TEST(VectorExport, MonochromeAndABackgroundColourShowAsOnTheScreen) {
    // The third argument makes the screen monochrome. The odd size of 72x40 also runs the round
    // trip at something other than the default 64x48, with the line going corner to corner.
    Screen mono(72, 40, true);
    mono.surface.Line(0, 0, 71, 39);
    mono.surface.OutTextXY(2, 20, "Herc");
    ExpectFaithful(mono, Exactness::WithinOnePixel);

    Screen blue;
    blue.surface.SetBkColor(1);
    blue.surface.SetColor(1); // invisible on the screen, and so on paper
    blue.surface.Line(0, 5, 63, 5);
    // A line that does show. Without it an export that lost its drawing would match the screen
    // just as well.
    blue.surface.SetColor(14);
    blue.surface.Line(0, 9, 63, 9);
    ExpectFaithful(blue, Exactness::Exact);
}

// sampleval's crossings: dashed XOR lines over solid ones stay open where they
// cross, in both palettes; an XOR rectangle over itself vanishes.
TEST(VectorExport, XorDrawingShowsAsOnTheScreen) {
    Screen s;
    // Seven solid verticals, at x = 8 to 56, for the XOR lines to cross.
    for (int x = 8; x < 64; x += 8)
        s.surface.Line(x, 0, x, 47);
    s.surface.SetWriteMode(WriteMode::Xor);
    s.surface.SetLineStyle(LineStyle::Dashed, 0, LineWidth::Normal);
    s.surface.Line(0, 20, 63, 20);
    s.surface.Line(0, 5, 63, 30); // oblique
    s.surface.SetLineStyle(LineStyle::Solid, 0, LineWidth::Normal);
    s.surface.Rectangle(2, 35, 30, 45);
    // The second pass undoes the first, since a ^ b ^ b is a. The verticals at 8, 16 and 24 that
    // cross this rectangle must come back unbroken.
    s.surface.Rectangle(2, 35, 30, 45);
    // Drawn once, so it stays. Its left side lies on the vertical at x = 40 and has the same
    // colour, so between the corners the two cancel and the column opens.
    s.surface.Rectangle(40, 35, 60, 45);
    // Checks the premise first: x = 16 is on a vertical and row 20 has a lit dash there. If the
    // screen had no open crossing, a faithful export would prove nothing about XOR.
    ASSERT_EQ(s.framebuffer.At(16, 20), 0) << "the crossing is open on the screen";
    ExpectFaithful(s, Exactness::WithinOnePixel);
    for (PaletteChoice palette : kPalettes) {
        for (ExportFormat format : kFormats) {
            SCOPED_TRACE(std::string(Name(format)) + ", " + Name(palette) + " palette");
            const RgbPicture vector = RoundTrip(s.Source(), palette, format, 64, 48);
            const RgbPicture reference = RenderScreenRgb(s.Source(), palette);
            // Stricter than ExpectFaithful above: whole rasters are compared with no tolerance,
            // the oblique line included.
            EXPECT_EQ(vector.rgb, reference.rgb) << "XOR lines along rows and columns are exact";
        }
    }
    std::string svg, pdf, error;
    ASSERT_TRUE(ExportScreen(s.Source(), PaletteChoice::Print, ExportFormat::Svg, svg, error)) << error;
    ASSERT_TRUE(ExportScreen(s.Source(), PaletteChoice::Print, ExportFormat::Pdf, pdf, error)) << error;
    // The open crossings have to come from the shapes themselves. Blending would leave the result
    // to the viewer, so none of these words may occur in the file.
    for (const char* blend : {"mix-blend", "comp-op", "opacity", "isolation"})
        EXPECT_EQ(svg.find(blend), std::string::npos) << "plain ink, no " << blend;
    // The PDF keys for blend mode, soft mask, stroke and fill opacity, and transparency group.
    for (const char* transparency : {"/BM", "/SMask", "/CA", "/ca", "/Group"})
        EXPECT_EQ(pdf.find(transparency), std::string::npos) << "plain ink, no " << transparency;
}

// A text cursor drawn and erased by drawing it again in the background
// colour (trigkurv's input fields) leaves nothing in the scene: a reader that
// smooths edges would show the covered rectangle's edges as a hairline.
TEST(VectorExport, WhatIsCoveredWhollyIsLeftOut) {
    Screen s;
    s.surface.SetColor(14);
    s.surface.OutTextXY(8, 8, "_");
    s.surface.SetColor(0);
    s.surface.OutTextXY(8, 8, "_");
    s.surface.SetColor(14);
    // The 5 stands in the next 8-pixel cell, from x = 16, so one test on x tells it from the
    // erased cursor in columns 8 to 15.
    s.surface.OutTextXY(16, 8, "5");
    for (PaletteChoice palette : kPalettes) {
        SCOPED_TRACE(Name(palette));
        // Looked up for each palette, since colour 14 need not be the same RGB value on paper as
        // on the screen.
        const Rgb yellow = PixelLineColours(palette, false, s.framebuffer.palette())[14];
        int in_cursor_cell = 0, elsewhere = 0; // yellow polygons
        for (const SceneFill& fill : BuildScene(s.Source(), palette).fills) {
            if (fill.colour.r != yellow.r || fill.colour.g != yellow.g || fill.colour.b != yellow.b)
                continue;
            // `ends` holds, for each polygon, the index just past its last point. With ends 4 and
            // 8 the polygons are points 0 to 3 and 4 to 7. The first point alone decides which
            // cell a polygon is counted for.
            uint32_t begin = 0;
            for (uint32_t end : fill.ends) {
                (fill.points[begin].x < 16 ? in_cursor_cell : elsewhere) += 1;
                begin = end;
            }
        }
        EXPECT_EQ(in_cursor_cell, 0) << "the erased cursor is left out";
        // Guards against a pass by emptiness: if the colour lookup matched nothing, the zero above
        // would mean nothing.
        EXPECT_GT(elsewhere, 0) << "the 5 stays";
    }
    ExpectFaithful(s, Exactness::Exact);
}

TEST(VectorExport, APdfIsOneA4LandscapePageWithThePictureAt4To3) {
    // Three screen sizes on one paper shape. The last two have pixels that are not square, and 720
    // wide is the monochrome one.
    for (auto [width, height] : {std::pair{640, 480}, std::pair{640, 350}, std::pair{720, 348}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Screen s(width, height, width == 720);
        // A frame on the outermost pixels, so that a picture placed or scaled slightly wrong loses
        // an edge or moves it.
        s.surface.Rectangle(0, 0, width - 1, height - 1);
        std::string pdf, error;
        ASSERT_TRUE(ExportScreen(s.Source(), PaletteChoice::Print, ExportFormat::Pdf, pdf, error)) << error;
        EXPECT_EQ(PdfPageCount(pdf), 1);
        PageSize page;
        RgbPicture raster;
        ASSERT_TRUE(RasterizePdf(pdf, width, height, raster, error, &page)) << error;
        // Millimetres to points at 72 to the inch: A4 landscape is about 841.89 x 595.28 points.
        EXPECT_NEAR(page.width_pt, 297 / 25.4 * 72, 0.01);
        EXPECT_NEAR(page.height_pt, 210 / 25.4 * 72, 0.01);
        // The picture: 190 mm high at 4:3, centred.
        constexpr PageBox place = PicturePlace();
        EXPECT_NEAR(place.height, 190, 1e-9);
        EXPECT_NEAR(place.width, 190 * 4.0 / 3, 1e-9);
        // (297 - 253.333) / 2 is 21.833, the same x that the SVG check below looks for as text.
        EXPECT_NEAR(place.x, (297 - place.width) / 2, 1e-9);
        EXPECT_NEAR(place.y, 10, 1e-9);
        // The frame sits on the edges of the picture's place.
        const RgbPicture reference = RenderScreenRgb(s.Source(), PaletteChoice::Print);
        EXPECT_EQ(raster.rgb, reference.rgb);
        EXPECT_EQ(pdf.find("/Image"), std::string::npos) << "vector only";

        std::string svg;
        ASSERT_TRUE(ExportScreen(s.Source(), PaletteChoice::Print, ExportFormat::Svg, svg, error)) << error;
        // The second <svg is the picture nested in the page; the search starts one character on so
        // as not to find the root again. Each tag is then cut at its first '>', so a match cannot
        // come from elsewhere in the file.
        const size_t root_at = svg.find("<svg"), picture_at = svg.find("<svg", root_at + 1);
        const std::string root = svg.substr(root_at, svg.find('>', root_at) - root_at);
        const std::string picture = svg.substr(picture_at, svg.find('>', picture_at) - picture_at);
        EXPECT_NE(root.find("width=\"297mm\" height=\"210mm\" viewBox=\"0 0 297 210\""), std::string::npos)
            << "an A4 landscape page in millimetres: " << root;
        EXPECT_NE(svg.find("@page { size: A4 landscape"), std::string::npos) << "printed on one landscape page";
        // The place is in millimetres to three decimals and the viewBox in screen pixels, so
        // shapes can keep screen coordinates while the nested element scales them onto the page.
        EXPECT_NE(picture.find("x=\"21.833\" y=\"10\" width=\"253.333\" height=\"190\" viewBox=\"0 0 " +
                               std::to_string(width) + " " + std::to_string(height) + "\""),
                  std::string::npos)
            << picture;
        // Needed for screens such as 640x350: by default SVG keeps the viewBox's proportions and
        // would leave empty bands within the 4:3 place.
        EXPECT_NE(picture.find("preserveAspectRatio=\"none\""), std::string::npos) << picture;
        EXPECT_EQ(svg.find("<image"), std::string::npos) << "vector only";
    }
}

TEST(VectorExport, TheTitleIsKeptAndEscaped) {
    Screen s;
    ScreenSource source = s.Source();
    // Contains <, > and &, which XML reserves. The SVG must escape them, while the title read back
    // from the PDF must show them plain.
    source.title = "probnet <Netz> & mehr";
    std::string svg, pdf, error;
    ASSERT_TRUE(ExportScreen(source, PaletteChoice::Screen, ExportFormat::Svg, svg, error)) << error;
    EXPECT_NE(svg.find("<title>probnet &lt;Netz&gt; &amp; mehr</title>"), std::string::npos);
    RgbPicture raster;
    // Also shows that the file parses as XML, since a bare & or < in the title would make librsvg
    // refuse it.
    EXPECT_TRUE(RasterizeSvg(svg, 64, 48, raster, error)) << error;
    ASSERT_TRUE(ExportScreen(source, PaletteChoice::Screen, ExportFormat::Pdf, pdf, error)) << error;
    EXPECT_EQ(PdfTitle(pdf), "probnet <Netz> & mehr");
}

TEST(VectorExport, AFoldedListIsDrawnFromItsBase) {
    Screen s(160, 100);
    // The fixed seed repeats the picture from run to run. Another compiler or library may draw
    // other lines, as the order of the four arguments and the distribution's algorithm are left
    // open; the checks do not depend on particular lines.
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> x(0, 159), y(0, 99), colour(1, 15);
    // Fifty lines past the limit, enough to fold the list and leave newer lines on top of the
    // folded base. Colours start at 1, so none is drawn as background.
    for (size_t i = 0; i < DisplayList::kItemLimit + 50; ++i) {
        s.surface.SetColor(colour(rng));
        s.surface.Line(x(rng), y(rng), x(rng), y(rng));
    }
    // Makes sure the case is really reached: exactly one fold must have happened, or the
    // comparison would test an ordinary list.
    ASSERT_EQ(s.surface.display_list().folds(), 1u);
    ExpectFaithful(s, Exactness::AnyInkWithinOnePixel);
}

TEST(VectorExport, WritingToAFileThatCannotBeMadeFails) {
    Screen s;
    std::string error;
    EXPECT_FALSE(
        WriteScreenFile("/nonexistent/folder/x.pdf", s.Source(), PaletteChoice::Print, ExportFormat::Pdf, error));
    // The message must name the path, so that a user can tell which file could not be written.
    EXPECT_NE(error.find("/nonexistent/folder/x.pdf"), std::string::npos);
    // Claims to show graphics but is given no display list or pixels; the export must report
    // failure and not write an empty picture.
    ScreenSource nothing;
    nothing.shown = ShownScreen::Graphics;
    std::string out;
    EXPECT_FALSE(ExportScreen(nothing, PaletteChoice::Print, ExportFormat::Svg, out, error));
}

// The text screen: every CP437 character, colours, and frames of box-drawing
// characters whose lines run on from cell to cell.
TEST(VectorExport, TheTextScreenIsTextInItsCellsAndFramesJoinUp) {
    TextScreen text;
    // Columns and rows count from 1, with 64 characters to a row: code 65 goes to column 2, row 2.
    // The attributes run from 0x07 to 0x0F, so the foreground varies and the background stays 0.
    for (int code = 0; code < 256; ++code)
        text.Set(1 + code % 64, 1 + code / 64, Cell{static_cast<uint8_t>(code), static_cast<uint8_t>(0x07 + code % 9)});
    text.Set(70, 1, Cell{'X', 0x1E}); // yellow on blue
    text.Set(71, 1, Cell{'Y', 0x77}); // grey on grey: unseen
    // A double frame from column 10 to 40, rows 8 to 12, and a single line.
    text.Set(10, 8, Cell{0xC9, 0x07});
    text.Set(40, 8, Cell{0xBB, 0x07});
    text.Set(10, 12, Cell{0xC8, 0x0F});
    text.Set(40, 12, Cell{0xBC, 0x0F});
    // Fills the edges between the corners in CP437: 0xCD is the double horizontal, 0xC4 the single
    // one, and 0xBA below the double vertical. The bottom edge takes the brighter attribute 0x0F.
    for (int c = 11; c < 40; ++c) {
        text.Set(c, 8, Cell{0xCD, 0x07});
        text.Set(c, 12, Cell{0xCD, 0x0F});
        text.Set(c, 15, Cell{0xC4, 0x07});
    }
    for (int r = 9; r < 12; ++r) {
        text.Set(10, r, Cell{0xBA, 0x07});
        text.Set(40, r, Cell{0xBA, 0x07});
    }
    ScreenSource source;
    // Held by address, so `text` must outlive the source.
    source.text = &text;
    for (PaletteChoice palette : kPalettes) {
        const RgbPicture reference = RenderScreenRgb(source, palette);
        // The frames use attributes 0x07 and 0x0F, which share background 0, so one paper colour
        // serves for the gap checks.
        const Rgb paper = TextCellColours(palette, 0x07).background;
        for (ExportFormat format : kFormats) {
            SCOPED_TRACE(std::string(Name(format)) + ", " + Name(palette) + " palette");
            // 80 columns of 8 pixels by 25 rows of 16. The lambdas below repeat the width of 640
            // and must change with it.
            const RgbPicture vector = RoundTrip(source, palette, format, 640, 400);
            // With the setting present the raster is saved for viewing, as text-pdf-screen.png for
            // instance. It is written before the comparison, so a failing picture is there to look
            // at.
            if (const auto dir = testsupport::TestSetting("MATHDEMOS_EXPORT_TEST_PNG"))
                testsupport::SavePng(vector, *dir + "/text-" + Name(format) + "-" + Name(palette) + ".png");
            const FidelityReport report = CompareTextCells(reference, vector, text, palette);
            EXPECT_TRUE(report.ok()) << report.Summary();
            // Every column from the left frame to the right one has ink on the
            // rows of the top frame, of the single line, and down the sides.
            auto inked = [&](int x, int y) {
                const uint8_t* p = vector.rgb.data() + 3 * (static_cast<size_t>(y) * 640 + x);
                return p[0] != paper.r || p[1] != paper.g || p[2] != paper.b;
            };
            auto column_inked = [&](int x, int y1, int y2) {
                // y2 is included, so callers pass the last pixel row of a cell, such as 8 * 16 -
                // 1.
                for (int y = y1; y <= y2; ++y)
                    if (inked(x, y))
                        return true;
                return false;
            };
            auto row_inked = [&](int y, int x1, int x2) {
                for (int x = x1; x <= x2; ++x)
                    if (inked(x, y))
                        return true;
                return false;
            };
            // Text column 10 covers pixels 72 to 79, and its corner's line starts in the middle,
            // hence x from 76 up to but not including 316, the middle of column 40. The rows 112
            // to 127 are text row 8.
            for (int x = 9 * 8 + 4; x < 39 * 8 + 4; ++x)
                EXPECT_TRUE(column_inked(x, 7 * 16, 8 * 16 - 1)) << "gap in the top frame at x " << x;
            // The single line has no corners, so its cells count in full: columns 11 to 39 are
            // pixels 80 to 311, and text row 15 is pixel rows 224 to 239.
            for (int x = 10 * 8; x < 39 * 8; ++x)
                EXPECT_TRUE(column_inked(x, 14 * 16, 15 * 16 - 1)) << "gap in the line at x " << x;
            // From the middle of the top corner, y = 120, to the middle of the bottom one, y =
            // 184, within the eight pixels of column 10.
            for (int y = 7 * 16 + 8; y < 11 * 16 + 8; ++y)
                EXPECT_TRUE(row_inked(y, 9 * 8, 10 * 8 - 1)) << "gap in the left frame at y " << y;
        }
    }
}

// Clean edges in a viewer that smooths them, at a zoom where pixels fall
// between the screen's: a text field erased by two bars that meet inside a
// glyph and written anew below leaves paper only where the old text was
// (nothing covered is drawn, so no covered edge shows through); and a line of
// box-drawing characters across cells is one shape, even in tone, without
// seams where the cells meet.
TEST(VectorExport, CoveredItemsLeaveNoSliversAndCellsNoSeams) {
    Screen s;
    s.surface.SetColor(14);
    s.surface.OutTextXY(8, 8, "____"); // a line in the cells' bottom row, 8 to 39
    s.surface.SetFillStyle(FillStyle::Solid, 0);
    // Covers x = 8 to 27 and the second bar 28 to 39, while the third cell spans 24 to 31. Neither
    // bar hides that glyph alone, so the cover must be worked out from both.
    s.surface.Bar(8, 8, 27, 15); // the two bars meet inside the third cell
    // Drawn between the two bars, so they are not neighbours in the order of drawing.
    s.surface.PutPixel(60, 40, 14);
    s.surface.Bar(28, 8, 39, 15);
    s.surface.OutTextXY(8, 24, "a=4.00");
    // Whole-number arithmetic, multiplying first: 236 x 177, which is 3.6875 output pixels a
    // screen pixel in both directions. Most edges then fall within an output pixel, where
    // smoothing would show them.
    constexpr int kWidth = 64 * 37 / 10, kHeight = 48 * 37 / 10; // 3.7 output pixels a screen pixel
    std::string pdf, error;
    for (PaletteChoice palette : kPalettes) {
        SCOPED_TRACE(Name(palette));
        ASSERT_TRUE(ExportScreen(s.Source(), palette, ExportFormat::Pdf, pdf, error)) << error;
        RgbPicture smooth;
        ASSERT_TRUE(RasterizePdf(pdf, kWidth, kHeight, smooth, error, nullptr, Smoothing::On)) << error;
        const Rgb paper = PixelColours(palette, false, s.framebuffer.palette())[0];
        int off = 0;
        // Output rows 30 to 57 and columns 30 to 146. The limits are drawn in by a pixel at the
        // border of the erased field; the new text starts near row 88, well below.
        for (int y = 8 * 37 / 10 + 1; y < 16 * 37 / 10 - 1; ++y)
            for (int x = 8 * 37 / 10 + 1; x < 40 * 37 / 10 - 1; ++x) {
                const uint8_t* p = smooth.rgb.data() + 3 * (static_cast<size_t>(y) * kWidth + x);
                // No tolerance here: a faint blend in a single channel counts the pixel as off.
                off += p[0] != paper.r || p[1] != paper.g || p[2] != paper.b;
            }
        EXPECT_EQ(off, 0) << "pixels other than paper where the erased text was";
    }

    TextScreen text;
    for (int c = 5; c < 60; ++c)
        text.Set(c, 3, Cell{0xC4, 0x07}); // a single horizontal line
    ScreenSource source;
    source.text = &text;
    for (PaletteChoice palette : kPalettes) {
        SCOPED_TRACE(Name(palette));
        ASSERT_TRUE(ExportScreen(source, palette, ExportFormat::Pdf, pdf, error)) << error;
        RgbPicture smooth;
        // 832 x 520, or 1.3 output pixels a screen pixel. A cell is 10.4 pixels wide, so most cell
        // borders fall inside a pixel, where separately smoothed shapes would leave a seam.
        constexpr int kScreenWidth = 640 * 13 / 10, kScreenHeight = 400 * 13 / 10;
        ASSERT_TRUE(RasterizePdf(pdf, kScreenWidth, kScreenHeight, smooth, error, nullptr, Smoothing::On)) << error;
        // The darkest row of the line, from the second cell to the last but one.
        const int x1 = 5 * 8 * 13 / 10, x2 = 58 * 8 * 13 / 10;
        // The three channels added up, 0 to 765, so one number tells light from dark.
        auto tone = [&](int x, int y) {
            const uint8_t* p = smooth.rgb.data() + 3 * (static_cast<size_t>(y) * kScreenWidth + x);
            return p[0] + p[1] + p[2];
        };
        int row = 2 * 16 * 13 / 10;
        // Searches text row 3, output rows 41 to 61, for the row that differs most from the empty
        // top of the page. The absolute difference makes it work for light ink on dark as for dark
        // on light; among equals the first is kept.
        for (int y = 2 * 16 * 13 / 10; y < 3 * 16 * 13 / 10; ++y)
            if (std::abs(tone(x1 + 5, y) - tone(x1 + 5, 0)) > std::abs(tone(x1 + 5, row) - tone(x1 + 5, 0)))
                row = y;
        int lightest = tone(x1, row), darkest = tone(x1, row);
        // Runs from x = 52 to 603, columns 6 to 58. The line itself spans columns 5 to 59, so its
        // blended ends stay out of the measurement.
        for (int x = x1; x <= x2; ++x) {
            lightest = std::max(lightest, tone(x, row));
            darkest = std::min(darkest, tone(x, row));
        }
        // A spread of 3 in the sum of three channels allows about one step of rounding in each.
        EXPECT_LE(lightest - darkest, 3) << "the line's tone varies along it: seams between its cells";
    }
}

} // namespace
} // namespace exporttest
