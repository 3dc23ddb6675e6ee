// The colour table: how pixel values become colours through the palette map,
// and how monochrome modes ignore it.
#include "platform/console/textscreen.h"
#include "platform/hosts/colourtable.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using namespace platform;

constexpr std::array<uint8_t, 16> kIdentity{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr Rgb kBlack{0, 0, 0}, kBlue{0, 0, 0xAA}, kYellow{0xFF, 0xFF, 0x55}, kWhite{0xFF, 0xFF, 0xFF};

TEST(ColourTable, PaletteEntriesNameStandardColours) {
    // Each variant starts as the identity, so that only the entries written below differ from the
    // standard colours.
    std::array<uint8_t, 16> blue_background = kIdentity;
    blue_background[0] = 1; // SetBkColor(Blue)
    std::array<uint8_t, 16> swapped = kIdentity;
    // The two entries tell the direction of the lookup: value 14 shows colour 0 and value 3 shows
    // colour 14. Searching for the entry that holds 14 would give the colour of index 3 for value
    // 14.
    swapped[14] = 0;
    swapped[3] = 14;
    struct Case {
        // A reference, so the arrays above must outlive the table of cases.
        const std::array<uint8_t, 16>& palette;
        int value;
        Rgb colour;
        const char* why;
    };
    const Case cases[] = {
        {kIdentity, 0, kBlack, "the standard palette as it stands"},
        {kIdentity, 1, kBlue, ""},
        {kIdentity, 14, kYellow, ""},
        {kIdentity, 15, kWhite, ""},
        {kIdentity, 16 + 14, kYellow, "values above 15 count modulo 16"},
        {kIdentity, 255, kWhite, ""},
        {blue_background, 0, kBlue, "pixel value 0 shows the background colour"},
        {blue_background, 1, kBlue, "the other entries stay"},
        {swapped, 14, kBlack, "an entry names the colour, not the value"},
        {swapped, 3, kYellow, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeColourTable(c.palette, false)[c.value], c.colour) << c.value << " " << c.why;
    const ColourTable identity = MakeColourTable(kIdentity, false);
    // With the identity map the first 16 values are the standard palette itself.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(identity[i], kStandardPalette[i]) << i;
}

TEST(ColourTable, MonochromeShowsZeroBlackAndAnythingElseLit) {
    // If the palette applied in monochrome, value 0 would be red and value 1 black, the reverse of
    // what is expected.
    std::array<uint8_t, 16> odd = kIdentity;
    odd[0] = 4;
    odd[1] = 0;
    for (const auto& palette : {kIdentity, odd}) {
        const ColourTable table = MakeColourTable(palette, true);
        EXPECT_EQ(table[0], kBlack) << "the palette does not apply";
        // Value 16 matters here: modulo 16 it would be 0 and come out black, but in monochrome the
        // whole value is tested against zero.
        for (int value : {1, 7, 15, 16, 255})
            EXPECT_EQ(table[value], kMonochromeLit) << value;
    }
}

TEST(ColourTable, PictureToRgbAppliesThePicturesTable) {
    // Two rows of three pixels, which come out as three bytes each in the order red, green, blue,
    // row after row without padding.
    const std::vector<uint8_t> pixels{0, 1, 14, 15, 2, 0};
    Picture picture;
    picture.width = 3;
    picture.height = 2;
    picture.pixels = pixels.data();
    // Only this entry is set; the expected blue for 1 and green for 2 rest on the palette a new
    // Picture starts with. Both pixels of value 0 turn yellow.
    picture.palette[0] = 14;
    EXPECT_EQ(PictureToRgb(picture), (std::vector<uint8_t>{0xFF, 0xFF, 0x55, 0, 0, 0xAA, 0xFF, 0xFF, 0x55, //
                                                           0xFF, 0xFF, 0xFF, 0, 0xAA, 0, 0xFF, 0xFF, 0x55}));
    // The palette stays set, yet value 0 must be black now.
    picture.monochrome = true;
    EXPECT_EQ(PictureToRgb(picture), (std::vector<uint8_t>{0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, //
                                                           0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0}));
}

TEST(ColourTable, TheCursorHasTheForegroundOfItsCell) {
    TextScreen screen;
    screen.MoveCursor(7, 4);
    // The low four bits are the foreground, 0xE = 14, and the high ones the background, 1.
    screen.SetAttribute(0x1E); // yellow on blue
    screen.Write('x');
    // Back to the cell just written, the same one the picture names as its cursor cell below.
    screen.MoveCursor(7, 4);
    Picture picture;
    picture.text = &screen;
    picture.cursor_column = 7;
    picture.cursor_row = 4;
    picture.palette[14] = 0; // the graphics palette does not colour the text cursor
    EXPECT_EQ(CursorColour(picture), kYellow);
    // Without a text screen there is no attribute to read, and the colour is black.
    picture.text = nullptr;
    EXPECT_EQ(CursorColour(picture), kBlack);
}

} // namespace
