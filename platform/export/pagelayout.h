// Where the picture goes on paper: an A4 page in landscape, 10 mm margins, and
// the picture at the 4:3 of the monitor as large as fits, centred. A PDF is
// that page; an SVG is the picture alone at the same size.
#pragma once

namespace platform {

inline constexpr double kPageWidthMm = 297.0;
inline constexpr double kPageHeightMm = 210.0;
inline constexpr double kPageMarginMm = 10.0;
inline constexpr double kPointsPerMm = 72.0 / 25.4;

// A rectangle on the page in millimetres, from the top left corner.
struct PageBox {
    double x, y, width, height;
};

constexpr PageBox PicturePlace() {
    const double room_w = kPageWidthMm - 2 * kPageMarginMm, room_h = kPageHeightMm - 2 * kPageMarginMm;
    const double w = room_w * 3 < room_h * 4 ? room_w : room_h * 4 / 3;
    const double h = w * 3 / 4;
    return PageBox{(kPageWidthMm - w) / 2, (kPageHeightMm - h) / 2, w, h};
}

} // namespace platform
