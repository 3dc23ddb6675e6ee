// Reading trigkurv's graphics screens back from the picture dumps: colours,
// texts in the 8x8 font at pixel positions, and comparisons of areas.
#pragma once

#include "platform/console/cp437.h"
#include "platform/fonts/bitmapfont.h"
#include "tests/support/headless_run.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace trigkurvtest {

using testsupport::Rgb;
using testsupport::RgbImage;

constexpr Rgb kBlack{0x00, 0x00, 0x00};
constexpr Rgb kBlue{0x00, 0x00, 0xAA};
constexpr Rgb kRed{0xAA, 0x00, 0x00};
constexpr Rgb kLightGrey{0xAA, 0xAA, 0xAA};
constexpr Rgb kYellow{0xFF, 0xFF, 0x55};
constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};

// The positions of the 640x480 screen.
constexpr int kInputRow = 461;
constexpr int kHintRow = 471;

inline std::string Describe(Rgb c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

// Whether every non-blank character of `utf8` stands in its 8x8 cell from
// (x, y) on exactly: glyph pixels in `colour`, the rest of the cell black.
// Blank characters are not looked at, so that texts of two colours on one row
// can be checked one after the other.
inline ::testing::AssertionResult ShowsText(const RgbImage& image, int x, int y, std::string_view utf8,
                                            Rgb colour) {
    if (image.width == 0)
        return ::testing::AssertionFailure() << "no picture";
    const std::string text = platform::Cp437(utf8);
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t code = static_cast<uint8_t>(text[i]);
        if (code == ' ')
            continue;
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col) {
                const bool lit = (platform::fonts::kCp437Font8x8[code][row] >> (7 - col) & 1) != 0;
                const int px = x + static_cast<int>(i) * 8 + col;
                const Rgb seen = image.At(px, y + row);
                if (seen != (lit ? colour : kBlack))
                    return ::testing::AssertionFailure() << "\"" << utf8 << "\" character " << i << ": pixel ("
                                                         << px << "," << y + row << ") is " << Describe(seen);
            }
    }
    return ::testing::AssertionSuccess();
}

// Whether the rectangle (inclusive) is black.
inline ::testing::AssertionResult IsBlank(const RgbImage& image, int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (image.At(x, y) != kBlack)
                return ::testing::AssertionFailure() << "(" << x << "," << y << ") is " << Describe(image.At(x, y));
    return ::testing::AssertionSuccess();
}

// Whether two pictures agree in the rectangle (inclusive).
inline ::testing::AssertionResult SameArea(const RgbImage& a, const RgbImage& b, int x1, int y1, int x2, int y2) {
    if (a.width != b.width || a.height != b.height)
        return ::testing::AssertionFailure() << "pictures of different sizes";
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (a.At(x, y) != b.At(x, y))
                return ::testing::AssertionFailure() << "(" << x << "," << y << ") is " << Describe(a.At(x, y))
                                                     << " and " << Describe(b.At(x, y));
    return ::testing::AssertionSuccess();
}

} // namespace trigkurvtest
