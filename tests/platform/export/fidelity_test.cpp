// The checker of the one-pixel rule: a shift by one pixel passes, by two it
// does not; missing, extra and differently coloured ink are found; the text
// form judges whole cells.
#include "platform/console/textscreen.h"
#include "tests/platform/export/fidelity.h"

#include <gtest/gtest.h>

namespace exporttest {
namespace {

using platform::Rgb;
using platform::RgbPicture;

// Checks the comparison functions with tiny pictures built by hand, where the right counts are
// known in advance. Blank gives a canvas of one colour and Put overwrites single pixels, so every
// ink pixel in a comparison is one the test placed itself. The first test drives
// CompareWithinOnePixel through a table of offsets and colours, the second CompareTextCells with
// one character on the screen.
constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{0xAA, 0, 0};

RgbPicture Blank(int w, int h, Rgb c) {
    RgbPicture p;
    p.width = w;
    p.height = h;
    for (int i = 0; i < w * h; ++i)
        p.rgb.insert(p.rgb.end(), {c.r, c.g, c.b});
    return p;
}

// The caller keeps x and y inside the picture. Pixels lie row by row at three bytes each: in a
// picture 10 wide, pixel 4,4 starts at byte 3 * (4 * 10 + 4) = 132.
void Put(RgbPicture& p, int x, int y, Rgb c) {
    uint8_t* at = p.rgb.data() + 3 * (y * p.width + x);
    at[0] = c.r, at[1] = c.g, at[2] = c.b;
}

TEST(OnePixelRule, JudgesInkByItsNeighbourhoodBothWays) {
    struct Case {
        const char* what;
        int dx, dy; // where the vector's pixel lies from the reference's
        Rgb vector_ink;
        InkMatch match;
        bool ok;
        int64_t missing, extra;
    } cases[] = {
        {"the same pixel", 0, 0, kWhite, InkMatch::SameColour, true, 0, 0},
        {"one pixel off diagonally", 1, -1, kWhite, InkMatch::SameColour, true, 0, 0},
        {"two pixels off", 2, 0, kWhite, InkMatch::SameColour, false, 1, 1},
        {"another colour", 0, 1, kRed, InkMatch::SameColour, false, 1, 1},
        {"another colour, any ink will do", 0, 1, kRed, InkMatch::AnyInk, true, 0, 0},
        {"within the channel tolerance", 0, 0, Rgb{253, 255, 254}, InkMatch::SameColour, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RgbPicture reference = Blank(10, 8, kBlack), vector = Blank(10, 8, kBlack);
        Put(reference, 4, 4, kWhite);
        // With dx = 2 the vector's pixel is at 6,4, while the neighbourhood of 4,4 covers x from 3
        // to 5. Neither pixel finds the other, hence one missing and one extra.
        Put(vector, 4 + c.dx, 4 + c.dy, c.vector_ink);
        const FidelityReport r = CompareWithinOnePixel(reference, vector, kBlack, c.match);
        EXPECT_EQ(r.ok(), c.ok) << r.Summary();
        EXPECT_EQ(r.missing_in_vector, c.missing);
        EXPECT_EQ(r.extra_in_vector, c.extra);
        EXPECT_EQ(r.reference_ink, 1);
    }
    // Ink depends on the background passed in: on white paper the black pixel is the ink.
    RgbPicture reference = Blank(10, 8, kWhite), vector = Blank(10, 8, kWhite);
    Put(vector, 0, 0, kBlack);
    EXPECT_EQ(CompareWithinOnePixel(reference, vector, kWhite, InkMatch::AnyInk).extra_in_vector, 1)
        << "ink on paper where the screen has none";
    // Neither picture has ink here, so only the differing widths, 10 and 9, can make the report
    // fail.
    EXPECT_FALSE(CompareWithinOnePixel(reference, Blank(9, 8, kWhite), kWhite, InkMatch::AnyInk).ok());
}

TEST(OnePixelRule, TextCellsNeedInkInBothOrNeitherAndOnlyTheirColours) {
    platform::TextScreen text;
    text.Set(1, 1, platform::Cell{'A', 0x07});
    const RgbPicture blank = Blank(640, 400, kBlack);
    RgbPicture reference = blank;
    Put(reference, 3, 5, Rgb{0xAA, 0xAA, 0xAA}); // the A's ink in cell 1/1

    RgbPicture vector = blank;
    Put(vector, 6, 10, Rgb{0xAA, 0xAA, 0xAA}); // elsewhere in the cell: its own font
    EXPECT_TRUE(CompareTextCells(reference, vector, text, platform::PaletteChoice::Screen).ok());

    EXPECT_EQ(CompareTextCells(reference, blank, text, platform::PaletteChoice::Screen).missing_in_vector, 1);

    // The A's ink from above stays in the vector, so cell 2/1 is the only fault.
    Put(vector, 12, 3, Rgb{0xAA, 0xAA, 0xAA}); // cell 2/1 is blank on the screen
    EXPECT_EQ(CompareTextCells(reference, vector, text, platform::PaletteChoice::Screen).extra_in_vector, 1);

    RgbPicture wrong = blank;
    Put(wrong, 3, 5, kRed);
    EXPECT_EQ(CompareTextCells(reference, wrong, text, platform::PaletteChoice::Screen).wrong_colour, 1);
}

} // namespace
} // namespace exporttest
