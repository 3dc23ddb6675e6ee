// The window's scaling: the 4:3 rectangle, the opening scale, and each axis
// scaled sharp or nearest. A row of alternating white and black source
// pixels is scaled to a size, and each source pixel's whole screen pixels
// and the soft ones between two of them are counted, against a table.
#include "platform/hosts/sharpscale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace platform;

TEST(SharpScale, FitsTheLargestCentredFourByThreeRectangle) {
    EXPECT_EQ(FitFourByThree(1280, 960), (ScreenRect{0, 0, 1280, 960}));
    // The full width of 1280 needs 1280 * 3 / 4 = 960 rows; the 64 left over are split into 32
    // above and 32 below.
    EXPECT_EQ(FitFourByThree(1280, 1024), (ScreenRect{0, 32, 1280, 960})) << "bars above and below";
    // Here the height is the limit: 1080 * 4 / 3 = 1440 columns, and (1920 - 1440) / 2 = 240 on
    // each side.
    EXPECT_EQ(FitFourByThree(1920, 1080), (ScreenRect{240, 0, 1440, 1080})) << "bars left and right";
    // Three quarters of one pixel would be none in whole numbers; the rectangle keeps at least one
    // pixel each way.
    EXPECT_EQ(FitFourByThree(1, 1), (ScreenRect{0, 0, 1, 1}));
}

TEST(SharpScale, OpensAtTheLargestWholeMultipleOf640x480) {
    struct Case {
        int width, height, scale;
    };
    // The smaller of the two whole quotients decides: 2560x1440 holds 640 four times across but
    // 480 only three times down, so 3. One row less than 960 drops the scale from 2 to 1, and a
    // screen smaller than 640x480 still gets 1.
    const Case cases[] = {{1280, 1024, 2}, {1280, 994, 2},  {1280, 959, 1}, {1920, 1080, 2},
                          {2560, 1440, 3}, {3840, 2160, 4}, {1024, 768, 1}, {320, 200, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(WindowScaleFor(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

TEST(SharpScale, PrescalesBySmallestWholeFactorThatReaches) {
    // The factor is dest / source rounded up: 960 / 400 = 2.4 gives 3, while an exact 2 stays 2.
    // It does not fall below 1.
    EXPECT_EQ(PrescaleFactor(640, 1280), 2);
    EXPECT_EQ(PrescaleFactor(400, 960), 3) << "then 1200 filtered down to 960";
    EXPECT_EQ(PrescaleFactor(350, 960), 3);
    EXPECT_EQ(PrescaleFactor(640, 640), 1);
    EXPECT_EQ(PrescaleFactor(640, 300), 1) << "smaller than the picture";
}

// What Measure finds over all source pixels of a row. A pure screen pixel shows one source pixel
// alone (weight 0), a soft one blends two.
struct Widths {
    // Starts above any possible count, so that the first source pixel measured replaces it.
    int pure_min = 1 << 30;
    int pure_max = 0;
    int soft_max = 0;      // soft screen pixels at one edge
    double size_error = 0; // largest difference of a pixel's size from dest / source
};

// Scales a row of alternating white and black pixels and measures each pixel.
Widths Measure(int source, int dest, Scaling scaling) {
    // Neighbours alternate between white and black, so every blend of two neighbours lies between
    // the extremes.
    std::vector<uint32_t> row(static_cast<size_t>(source));
    for (int i = 0; i < source; ++i)
        row[static_cast<size_t>(i)] = i % 2 == 0 ? 0xFFFFFFu : 0u;
    const std::vector<AxisTap> taps = ScaleAxis(source, dest, scaling);
    std::vector<uint32_t> out(static_cast<size_t>(dest));
    ScaleRow(row.data(), taps, 0, dest, out.data());
    std::vector<int> pure(static_cast<size_t>(source));
    std::vector<double> size(static_cast<size_t>(source));
    std::vector<int> soft(static_cast<size_t>(source));
    for (int x = 0; x < dest; ++x) {
        const AxisTap& t = taps[static_cast<size_t>(x)];
        // Ties ScaleRow to the taps: each screen pixel must be its first source pixel or the blend
        // the tap describes. After this check the taps alone can be counted and the colours need
        // not be measured.
        EXPECT_EQ(out[static_cast<size_t>(x)], t.weight == 0 ? row[static_cast<size_t>(t.first)]
                                                             : Blend(row[static_cast<size_t>(t.first)],
                                                                     row[static_cast<size_t>(t.second)], t.weight));
        if (t.weight == 0) {
            ++pure[static_cast<size_t>(t.first)];
            size[static_cast<size_t>(t.first)] += 1;
        } else {
            EXPECT_EQ(t.second, t.first + 1) << "a soft pixel blends neighbours, at " << x;
            // A soft pixel is counted once, at the edge after its first source pixel, so soft
            // holds the width of one edge and not of both sides.
            ++soft[static_cast<size_t>(t.first)];
            // The weight is the second pixel's share in 256ths. With weight 64 the first source
            // pixel gains 192 / 256 = 0.75 of a screen pixel and the second 0.25, together one
            // whole.
            size[static_cast<size_t>(t.first)] += (256 - t.weight) / 256.0;
            size[static_cast<size_t>(t.second)] += t.weight / 256.0;
        }
    }
    Widths w;
    for (int i = 0; i < source; ++i) {
        w.pure_min = std::min(w.pure_min, pure[static_cast<size_t>(i)]);
        w.pure_max = std::max(w.pure_max, pure[static_cast<size_t>(i)]);
        w.soft_max = std::max(w.soft_max, soft[static_cast<size_t>(i)]);
        // The exact size is a fraction, 960 / 400 = 2.4 for instance, so the division is done in
        // double.
        w.size_error = std::max(w.size_error, std::abs(size[static_cast<size_t>(i)] - double(dest) / source));
    }
    return w;
}

TEST(SharpScale, EverySourcePixelKeepsItsSizeWithinOneScreenPixel) {
    struct Case {
        int source, dest;
        Scaling scaling;
        int pure_min, pure_max, soft_max;
        const char* why;
    };
    // A source pixel's size is its pure screen pixels plus its shares of the soft ones at its
    // edges. From 200 to 960 that is 4.8: four pure ones, and 0.8 gathered from soft ones. Where
    // dest is a whole multiple of source, all edges fall between screen pixels and nothing is
    // soft.
    const Case cases[] = {
        {640, 1280, Scaling::Sharp, 2, 2, 0, "VGA across in 1280x960: twice, nothing soft"},
        {480, 960, Scaling::Sharp, 2, 2, 0, "VGA down"},
        {400, 960, Scaling::Sharp, 1, 2, 1, "text mode down in 1280x960: 2.4 screen pixels a row"},
        {350, 960, Scaling::Sharp, 1, 2, 1, "EGA down: 2.74"},
        {200, 960, Scaling::Sharp, 4, 4, 1, "CGA down: 4.8, four whole and a soft one each"},
        {348, 960, Scaling::Sharp, 1, 2, 1, "Hercules down"},
        {720, 1280, Scaling::Sharp, 0, 1, 1, "Hercules across: 1.78, a pixel may be only soft"},
        {640, 1440, Scaling::Sharp, 1, 2, 1, "VGA across on 1920x1080: 2.25"},
        {400, 1080, Scaling::Sharp, 1, 2, 1, "text mode down on 1920x1080: 2.7"},
        {640, 640, Scaling::Sharp, 1, 1, 0, "the picture's own size"},
        {400, 960, Scaling::Nearest, 2, 3, 0, "nearest: every fifth row three screen pixels high"},
        {350, 960, Scaling::Nearest, 2, 3, 0, ""},
        {640, 1280, Scaling::Nearest, 2, 2, 0, ""},
    };
    for (const Case& c : cases) {
        const Widths w = Measure(c.source, c.dest, c.scaling);
        SCOPED_TRACE(testing::Message() << c.source << " to " << c.dest << ": " << c.why);
        EXPECT_EQ(w.pure_min, c.pure_min);
        EXPECT_EQ(w.pure_max, c.pure_max);
        EXPECT_EQ(w.soft_max, c.soft_max);
        // Nearest is left out because it has only whole screen pixels: a row of 2 or 3 where 2.4
        // is exact is off by up to 0.6. The 0.02 leaves room for weights that come in steps of
        // 1/256.
        if (c.scaling == Scaling::Sharp) {
            EXPECT_LT(w.size_error, 0.02) << "each pixel as large as any other";
        }
    }
}

TEST(SharpScale, SmallerThanThePictureStaysInside) {
    // Strong reductions, down to a single screen pixel, and a source of one pixel, which has no
    // neighbour to blend with.
    for (const auto& [source, dest] : {std::pair{640, 1}, {640, 300}, {480, 7}, {1, 5}}) {
        for (const Scaling scaling : {Scaling::Sharp, Scaling::Nearest}) {
            const std::vector<AxisTap> taps = ScaleAxis(source, dest, scaling);
            ASSERT_EQ(taps.size(), static_cast<size_t>(dest));
            for (const AxisTap& t : taps) {
                EXPECT_GE(t.first, 0);
                // The second index must lie inside the row even where its weight is 0, so code
                // that reads both pixels without looking at the weight stays within the source.
                EXPECT_LT(t.second, source);
                EXPECT_GE(t.weight, 0);
                // A weight of 256 would be the second pixel alone. Such a screen pixel has to be
                // given as weight 0 instead, the only form Measure counts as pure.
                EXPECT_LT(t.weight, 256);
            }
            const std::vector<TapReach> reach = ReachOf(taps, source);
            for (const TapReach& r : reach) {
                // Equal ends are allowed: when 640 pixels shrink to one, most source pixels appear
                // nowhere and have an empty reach.
                EXPECT_LE(r.begin, r.end);
                EXPECT_LE(r.end, dest);
            }
        }
    }
}

TEST(SharpScale, ReachOfASourcePixelIsTheScreenPixelsThatShowIt) {
    const std::vector<AxisTap> taps = ScaleAxis(400, 960, Scaling::Sharp);
    const std::vector<TapReach> reach = ReachOf(taps, 400);
    for (int x = 0; x < 960; ++x) {
        const AxisTap& t = taps[static_cast<size_t>(x)];
        // Both indices of a tap count, the second one also when its weight is 0, so a reach may be
        // wider than what is visible but never too narrow for a repaint.
        for (const int s : {t.first, t.second}) {
            EXPECT_LE(reach[static_cast<size_t>(s)].begin, x);
            // The end is one past the last screen pixel, hence greater than x and not just equal
            // to it.
            EXPECT_GT(reach[static_cast<size_t>(s)].end, x);
        }
    }
    // The outermost source pixels reach the outermost screen pixels, so repainting all source
    // pixels leaves no strip uncovered.
    EXPECT_EQ(reach[0].begin, 0);
    EXPECT_EQ(reach[399].end, 960);
}

TEST(SharpScale, BlendsChannelByChannel) {
    EXPECT_EQ(Blend(0x00000000u, 0xFFFFFFFFu, 0), 0x00000000u);
    EXPECT_EQ(Blend(0x00000000u, 0xFFFFFFFFu, 256), 0xFFFFFFFFu);
    // Halves are cut off: 255 * 128 / 256 = 127.5 becomes 127, 0x7F.
    EXPECT_EQ(Blend(0x00000000u, 0xFFFFFFFFu, 128), 0x7F7F7F7Fu);
    // A quarter of the way: 255 falls to 191.25, cut to 0xBF, and 0 rises to 63.75, cut to 0x3F.
    // The two lower channels are equal in both colours and must come out exactly as they were.
    EXPECT_EQ(Blend(0xFF0000FFu, 0x00FF00FFu, 64), 0xBF3F00FFu) << "no channel spills into the next";
}

} // namespace
