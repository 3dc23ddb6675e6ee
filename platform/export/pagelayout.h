// Where things go on paper: an A4 page in landscape with 10 mm margins, and
// the picture at the 4:3 of the monitor as large as fits, centred. A
// worksheet to hand out has a header above the picture on the same page: the
// program's title and a line for the pupil's name, class and date; the
// picture then is smaller. PDF and SVG alike are that page.
#pragma once

namespace platform {

inline constexpr double kPageWidthMm = 297.0;
inline constexpr double kPageHeightMm = 210.0;
inline constexpr double kPageMarginMm = 10.0;
inline constexpr double kPointsPerMm = 72.0 / 25.4;

// The header of a worksheet: the title's and the name line's height (the
// 8x16 cells are half as wide), the gap below each.
inline constexpr double kHeadingHeightMm = 9.0;
inline constexpr double kNameLineHeightMm = 6.0;
inline constexpr double kHeaderGapMm = 4.0;

// A rectangle on the page in millimetres, from the top left corner.
struct PageBox {
    double x, y, width, height;
};

// The picture at 4:3, as large as fits below `top` and above the bottom
// margin, centred across the page.
constexpr PageBox PictureBelow(double top) {
    const double room_w = kPageWidthMm - 2 * kPageMarginMm, room_h = kPageHeightMm - kPageMarginMm - top;
    const double w = room_w * 3 < room_h * 4 ? room_w : room_h * 4 / 3;
    const double h = w * 3 / 4;
    return PageBox{(kPageWidthMm - w) / 2, top + (room_h - h) / 2, w, h};
}

// The picture alone on the page.
constexpr PageBox PicturePlace() { return PictureBelow(kPageMarginMm); }

// The page of a worksheet: the title at the top margin, the name line below
// it, both starting at the picture's left edge, and the picture below them.
struct HandoutPlaces {
    double left, heading_top, name_line_top;
    PageBox picture;
};
constexpr HandoutPlaces HandoutLayout() {
    const double heading_top = kPageMarginMm;
    const double name_line_top = heading_top + kHeadingHeightMm + kHeaderGapMm;
    const PageBox picture = PictureBelow(name_line_top + kNameLineHeightMm + kHeaderGapMm);
    return HandoutPlaces{picture.x, heading_top, name_line_top, picture};
}

} // namespace platform
