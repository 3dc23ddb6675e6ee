// Pixel assertions on the picture dumps of the headless host: which pixels of a
// row, a column or a box are lit (any colour but black).
#pragma once

#include "tests/support/headless_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace pixeltest {

inline bool Lit(const testsupport::RgbImage& image, int x, int y) {
    return !(image.At(x, y) == testsupport::Rgb{0, 0, 0});
}

// Every pixel of row y from x1 to x2 (either order) is lit, or every one dark.
inline ::testing::AssertionResult RowIs(bool lit, const testsupport::RgbImage& image, int y, int x1, int x2) {
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
        if (Lit(image, x, y) != lit)
            return ::testing::AssertionFailure() << "row " << y << " from " << x1 << " to " << x2 << ": (" << x << ", "
                                                 << y << ") is " << (lit ? "dark" : "lit");
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult ColumnIs(bool lit, const testsupport::RgbImage& image, int x, int y1, int y2) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
        if (Lit(image, x, y) != lit)
            return ::testing::AssertionFailure() << "column " << x << " from " << y1 << " to " << y2 << ": (" << x
                                                 << ", " << y << ") is " << (lit ? "dark" : "lit");
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult RowLit(const testsupport::RgbImage& image, int y, int x1, int x2) {
    return RowIs(true, image, y, x1, x2);
}
inline ::testing::AssertionResult RowDark(const testsupport::RgbImage& image, int y, int x1, int x2) {
    return RowIs(false, image, y, x1, x2);
}
inline ::testing::AssertionResult ColumnLit(const testsupport::RgbImage& image, int x, int y1, int y2) {
    return ColumnIs(true, image, x, y1, y2);
}
inline ::testing::AssertionResult ColumnDark(const testsupport::RgbImage& image, int x, int y1, int y2) {
    return ColumnIs(false, image, x, y1, y2);
}

// The lit pixels of the box [x, x + w) x [y, y + h), row by row, as '#' and '.'.
inline std::string Box(const testsupport::RgbImage& image, int x, int y, int w, int h) {
    std::string out;
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col)
            out += Lit(image, col, row) ? '#' : '.';
        out += '\n';
    }
    return out;
}

// The smallest box around the lit pixels inside [x1, x2] x [y1, y2].
struct Extent {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};
inline Extent LitExtent(const testsupport::RgbImage& image, int x1, int y1, int x2, int y2) {
    Extent e;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (Lit(image, x, y)) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
            }
    return e;
}

} // namespace pixeltest
