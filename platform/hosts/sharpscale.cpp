// The window's scaling: the 4:3 rectangle, the taps of each axis, the blitter.
#include "platform/hosts/sharpscale.h"

#include <algorithm>
#include <cstring>

namespace platform {

ScreenRect FitFourByThree(int width, int height) {
    ScreenRect rect{0, 0, width, std::max(width * 3 / 4, 1)};
    if (rect.h > height) {
        rect.h = height;
        rect.w = std::max(height * 4 / 3, 1);
    }
    rect.x = (width - rect.w) / 2;
    rect.y = (height - rect.h) / 2;
    return rect;
}

int WindowScaleFor(int width, int height) {
    int scale = 1;
    while (640 * (scale + 1) <= width && 480 * (scale + 1) <= height)
        ++scale;
    return scale;
}

int PrescaleFactor(int source, int dest) {
    if (source <= 0 || dest <= source)
        return 1;
    return (dest + source - 1) / source;
}

namespace {

// A weight of 0 or 256 is one pixel alone.
AxisTap Tap(int first, int second, int64_t weight) {
    if (weight <= 0)
        return AxisTap{first, first, 0};
    if (weight >= 256)
        return AxisTap{second, second, 0};
    return AxisTap{first, second, static_cast<int>(weight)};
}

} // namespace

std::vector<AxisTap> ScaleAxis(int source, int dest, Scaling scaling) {
    std::vector<AxisTap> taps(static_cast<size_t>(std::max(dest, 0)));
    if (source <= 0 || dest <= 0)
        return taps;
    const int64_t s = source;
    const int64_t d = dest;
    for (int64_t x = 0; x < d; ++x) {
        AxisTap& tap = taps[static_cast<size_t>(x)];
        if (scaling == Scaling::Nearest) {
            const int i = static_cast<int>(((2 * x + 1) * s) / (2 * d));
            tap = AxisTap{i, i, 0};
        } else if (d >= s) {
            // The screen pixel covers [x, x+1) screen units, that is
            // [x*s, (x+1)*s) in units of 1/d source pixels: one source
            // pixel, or the end of one and the start of the next.
            const int64_t begin = x * s;
            const int64_t end = begin + s;
            const int64_t i = begin / d;
            const int64_t boundary = (i + 1) * d;
            if (end <= boundary || i + 1 >= s)
                tap = AxisTap{static_cast<int>(i), static_cast<int>(i), 0};
            else
                tap = Tap(static_cast<int>(i), static_cast<int>(i + 1), ((end - boundary) * 256 + s / 2) / s);
        } else {
            // Smaller than the source: the two pixels nearest the centre.
            const int64_t centre = (2 * x + 1) * s - d; // (x + 1/2) * s/d - 1/2, in units of 1/(2d)
            const int64_t i = std::max<int64_t>(centre, 0) / (2 * d);
            const int64_t fraction = std::max<int64_t>(centre, 0) - i * 2 * d;
            const int64_t next = std::min<int64_t>(i + 1, s - 1);
            tap = Tap(static_cast<int>(i), static_cast<int>(next), (fraction * 256 + d) / (2 * d));
        }
    }
    return taps;
}

void ScaleRow(const uint32_t* source, const std::vector<AxisTap>& taps, int begin, int end, uint32_t* out) {
    for (int i = begin; i < end; ++i) {
        const AxisTap& tap = taps[static_cast<size_t>(i)];
        const uint32_t a = source[tap.first];
        out[i] = tap.weight == 0 ? a : Blend(a, source[tap.second], tap.weight);
    }
}

std::vector<TapReach> ReachOf(const std::vector<AxisTap>& taps, int source) {
    std::vector<TapReach> reach(static_cast<size_t>(std::max(source, 0)), TapReach{static_cast<int>(taps.size()), 0});
    for (int i = 0; i < static_cast<int>(taps.size()); ++i) {
        for (const int s : {taps[static_cast<size_t>(i)].first, taps[static_cast<size_t>(i)].second}) {
            if (s < 0 || s >= source)
                continue;
            TapReach& r = reach[static_cast<size_t>(s)];
            r.begin = std::min(r.begin, i);
            r.end = std::max(r.end, i + 1);
        }
    }
    // A source pixel no screen pixel shows (a window smaller than the
    // picture) reaches the place where it would be.
    for (int s = 0; s < source; ++s) {
        TapReach& r = reach[static_cast<size_t>(s)];
        if (r.begin >= r.end)
            r.end = r.begin = s > 0 ? reach[static_cast<size_t>(s) - 1].end : 0;
    }
    return reach;
}

void BlendRows(const uint32_t* a, const uint32_t* b, int weight, int count, uint32_t* out) {
    if (weight == 0) {
        std::memcpy(out, a, static_cast<size_t>(count) * sizeof(uint32_t));
        return;
    }
    for (int i = 0; i < count; ++i)
        out[i] = Blend(a[i], b[i], weight);
}

} // namespace platform
