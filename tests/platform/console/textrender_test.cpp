// Rendering the text screen into pixels.
#include "platform/console/textrender.h"
#include "platform/fonts/bitmapfont.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// Writes one character at a chosen cell and compares its 8 by 16 pixels with the font's bits and
// the attribute's two colours.
TEST(TextRender, CellsUseTheFontAndTheAttributeColours) {
    TextScreen screen;
    screen.MoveCursor(3, 2);
    screen.SetAttribute(0x9E); // blink bit, blue background, yellow
    screen.Write('A');
    std::vector<uint8_t> pixels;
    RenderTextScreen(screen, pixels);
    ASSERT_EQ(pixels.size(), 640u * 400u);
    // Column 3, row 2 counts from 1, so the cell starts at pixel (3 - 1) * 8 = 16 across and (2 -
    // 1) * 16 = 16 down.
    const int x0 = 2 * 8, y0 = 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            // The highest bit is the leftmost pixel. Attribute 0x9E gives colour 14 where lit and
            // 1 elsewhere, the blink bit left out.
            const bool lit = fonts::kCp437Font8x16[0x41][y] & (0x80 >> x);
            ASSERT_EQ(pixels[(y0 + y) * 640 + x0 + x], lit ? 14 : 1) << x << "," << y;
        }
    EXPECT_EQ(pixels[0], 0) << "blank cells show the black background";
}

} // namespace
