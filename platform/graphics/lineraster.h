// Clipped Bresenham lines in 64-bit coordinates.
//
// A line is rasterised as if the whole of it were drawn, and only the pixels
// inside the clip rectangle are handed on; so clipping never changes which of the
// visible pixels are set, and a line whose end lies millions of pixels off the
// screen costs no more than its visible part. Both end points belong to the line,
// and a line and its reverse set the same pixels.
#pragma once

#include <cstdint>

namespace platform {

// Inclusive pixel rectangle in screen coordinates.
struct ClipRect {
    int64_t x1, y1, x2, y2;
};

namespace detail {

// The quotient and remainder of (2 t db + da) / (2 da), for t, db >= 0 and
// da > 0. Short lines, the usual case, need no 128-bit division.
struct RoundingStep {
    int64_t quotient, remainder;
};

inline RoundingStep MinorStep(int64_t t, int64_t db, int64_t da) {
    // The two ends, which every line asks for, are exact without a division.
    if (t == 0)
        return {0, da};
    if (t == da)
        return {db, da};
    constexpr int64_t kSmall = int64_t{1} << 30;
    if (t < kSmall && db < kSmall && da < kSmall) {
        const int64_t n = 2 * t * db + da;
        return {n / (2 * da), n % (2 * da)};
    }
    const __int128 n = static_cast<__int128>(2) * t * db + da;
    return {static_cast<int64_t>(n / (2 * da)), static_cast<int64_t>(n % (2 * da))};
}

// The pixels of a line along its major axis a, with the minor axis b following
// b(t) = b0 + sb * floor((2 t db + da) / (2 da)) for t = 0..da: the minor
// coordinate is rounded to the nearest pixel, halves away from the start.
// `a_lo..a_hi` and `b_lo..b_hi` bound the pixels handed to emit(a, b, t).
template <class Emit>
void RasterMajor(int64_t a0, int64_t b0, int64_t da, int64_t db, int64_t a_lo, int64_t a_hi, int64_t b_lo, int64_t b_hi,
                 Emit emit) {
    const int64_t sb = db < 0 ? -1 : 1;
    const int64_t adb = db < 0 ? -db : db;
    const int64_t two_da = 2 * da;
    auto minor_at = [&](int64_t t) -> int64_t {
        if (da == 0)
            return b0;
        return b0 + sb * MinorStep(t, adb, da).quotient;
    };

    int64_t lo = a_lo - a0 > 0 ? a_lo - a0 : 0;
    int64_t hi = a_hi - a0 < da ? a_hi - a0 : da;
    if (lo > hi)
        return;

    // The minor coordinate is monotone in t, so the t of the visible pixels form
    // one interval: find its ends by bisection.
    auto entered = [&](int64_t t) { return sb > 0 ? minor_at(t) >= b_lo : minor_at(t) <= b_hi; };
    auto not_left = [&](int64_t t) { return sb > 0 ? minor_at(t) <= b_hi : minor_at(t) >= b_lo; };
    if (!entered(hi))
        return;
    // Most lines lie wholly inside: then neither end needs a search.
    int64_t l = lo, h = entered(lo) ? lo : hi;
    while (l < h) {
        const int64_t m = l + (h - l) / 2;
        if (entered(m))
            h = m;
        else
            l = m + 1;
    }
    const int64_t first = l;
    if (!not_left(first))
        return;
    h = hi;
    if (not_left(hi))
        l = hi;
    while (l < h) {
        const int64_t m = l + (h - l + 1) / 2;
        if (not_left(m))
            l = m;
        else
            h = m - 1;
    }
    const int64_t last = l;

    // Step from `first` with the remainder of the rounding division.
    int64_t b = minor_at(first);
    int64_t rem = da > 0 ? MinorStep(first, adb, da).remainder : 0;
    for (int64_t t = first;; ++t) {
        emit(a0 + t, b, t);
        if (t == last)
            break;
        // Branch-free: the steps of the minor axis follow no predictable pattern.
        rem += 2 * adb;
        const int64_t step = rem >= two_da ? 1 : 0;
        rem -= step * two_da;
        b += step * sb;
    }
}

} // namespace detail

// Calls plot(x, y, k) for every pixel of the line (x0, y0)-(x1, y1) inside `clip`,
// where k counts the pixels along the line from (x0, y0), starting at 0. `plot`
// is taken by value, so that the pixel loop can keep what it captured in
// registers while it writes through byte pointers.
// Callers keep coordinates within +-2^40 so that the arithmetic cannot overflow.
template <class Plot>
void RasterLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const ClipRect& clip, Plot plot) {
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    if (adx >= ady) {
        // Rasterise from the left end so that a line and its reverse agree.
        const bool reversed = dx < 0;
        const int64_t sx = reversed ? x1 : x0, sy = reversed ? y1 : y0;
        detail::RasterMajor(sx, sy, adx, reversed ? -dy : dy, clip.x1, clip.x2, clip.y1, clip.y2,
                            [=](int64_t x, int64_t y, int64_t t) { plot(x, y, reversed ? adx - t : t); });
    } else {
        const bool reversed = dy < 0;
        const int64_t sx = reversed ? x1 : x0, sy = reversed ? y1 : y0;
        detail::RasterMajor(sy, sx, ady, reversed ? -dx : dx, clip.y1, clip.y2, clip.x1, clip.x2,
                            [=](int64_t y, int64_t x, int64_t t) { plot(x, y, reversed ? ady - t : t); });
    }
}

} // namespace platform
