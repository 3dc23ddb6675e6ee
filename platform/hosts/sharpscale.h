// Scaling the picture to the window's size: the largest 4:3 rectangle that
// fits, and for each axis which source pixels make each screen pixel.
// Sharp scaling keeps every source pixel the same size on the screen within
// one screen pixel: a screen pixel shows the source pixels it covers, in the
// share it covers them, so a pixel's edge is at most one screen pixel soft
// (the same as scaling by a whole factor first and filtering the rest
// linearly, at a factor so high that the filter reaches one screen pixel).
// Nearest scaling gives hard pixels, some a screen pixel wider than others.
// The blitter works on 32-bit pixels of 8-bit channels, in any channel order.
#pragma once

#include "platform/settings.h"

#include <cstdint>
#include <vector>

namespace platform {

struct ScreenRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const ScreenRect&) const = default;
};

// The largest 4:3 rectangle centred in an area of `width` x `height`.
ScreenRect FitFourByThree(int width, int height);

// The largest whole number k with 640k x 480k inside `width` x `height`, at least 1.
int WindowScaleFor(int width, int height);

// One screen pixel along an axis: source pixel `first`, blended with
// `second` by `weight` / 256 (0: `first` alone).
struct AxisTap {
    int first = 0;
    int second = 0;
    int weight = 0;
    bool operator==(const AxisTap&) const = default;
};

// The taps of `dest` screen pixels showing `source` pixels (both at least 1).
std::vector<AxisTap> ScaleAxis(int source, int dest, Scaling scaling);

// The whole factor a renderer scales a `source` axis by before its linear
// filter brings it to `dest`: the smallest one that reaches `dest`, so that
// the filter only shrinks, by less than half, and blends one screen pixel at
// an edge. 1 where `dest` is smaller than `source`.
int PrescaleFactor(int source, int dest);

// `a` and `b` mixed channel by channel, `weight` / 256 of `b`.
inline uint32_t Blend(uint32_t a, uint32_t b, int weight) {
    const uint32_t w = static_cast<uint32_t>(weight);
    const uint32_t v = 256 - w;
    const uint32_t odd = (((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const uint32_t even = (((a >> 8) & 0x00FF00FFu) * v + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return odd | even;
}

// One source row scaled across, screen pixels `begin` .. `end` - 1 of it:
// out[i] from `taps[i]`.
void ScaleRow(const uint32_t* source, const std::vector<AxisTap>& taps, int begin, int end, uint32_t* out);

// For each source pixel, the first and one past the last screen pixel whose
// taps take it: the screen pixels a change of it reaches.
struct TapReach {
    int begin = 0;
    int end = 0;
};
std::vector<TapReach> ReachOf(const std::vector<AxisTap>& taps, int source);

// Two scaled rows mixed into `out`, `weight` / 256 of `b`.
void BlendRows(const uint32_t* a, const uint32_t* b, int weight, int count, uint32_t* out);

} // namespace platform
