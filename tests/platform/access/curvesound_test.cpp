// The curves of a plot area and their sound, on screens drawn for the case:
// what counts as a curve (polylines, not axes, ticks, frames, single marks
// or right-angled paths, nor what a clear erased), and the sound's pitch,
// timbre and stereo position.
#include "platform/access/curvesound.h"
#include "platform/access/curvetrace.h"

#include "platform/calls/graphicscalls.h"
#include "platform/machine.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace platform;

class Plot : public ::testing::Test {
protected:
    static constexpr PlotArea kArea{100, 100, 499, 299, 200};
    void SetUp() override {
        int driver = Detect, mode = 0;
        InitGraph(driver, mode, "");
        ASSERT_EQ(GraphResult(), grOk);
        SetColor(White);
    }
    CurveTrace Trace() { return TraceCurves(machine_.machine().graphics().surface().display_list(), kArea); }
    // A polyline of `segments` straight pieces from (x1, y1) to (x2, y2).
    static void Polyline(int x1, int y1, int x2, int y2, int segments) {
        MoveTo(x1, y1);
        for (int i = 1; i <= segments; ++i)
            LineTo(x1 + (x2 - x1) * i / segments, y1 + (y2 - y1) * i / segments);
    }
    // The rows of the curves at screen column x.
    std::vector<int> At(const CurveTrace& trace, int x) { return trace.columns.at(x - kArea.x1); }
    testsupport::ScriptedMachine machine_;
};

TEST_F(Plot, ScaffoldingIsNoCurve) {
    Rectangle(kArea.x1, kArea.y1, kArea.x2, kArea.y2); // frame
    Line(kArea.x1, 200, kArea.x2, 200);                // axes
    Line(110, kArea.y1, 110, kArea.y2);
    for (int x = 150; x < 500; x += 50)
        Line(x, 197, x, 203); // ticks
    for (int x = 120; x < 480; x += 20)
        Line(x, 150, x + 8, 142); // the marks of a direction field
    MoveTo(kArea.x1, 150);        // a reading aid: across, down, across
    LineTo(300, 150);
    LineTo(300, 250);
    LineTo(kArea.x2, 250);
    Polyline(200, 180, 220, 160, 4); // a short polyline: an arrow head
    MoveTo(kArea.x1, 260);           // an axis with its ticks and arrow head drawn in one go
    for (int x = 150; x <= 450; x += 50) {
        LineTo(x, 260);
        LineTo(x, 263);
        LineTo(x, 260);
    }
    LineTo(460, 257);
    LineTo(470, 260);
    LineTo(460, 263);
    EXPECT_TRUE(Trace().empty());
}

TEST_F(Plot, APolylineIsACurveFollowedColumnByColumn) {
    Polyline(100, 290, 499, 110, 40);
    const CurveTrace trace = Trace();
    ASSERT_EQ(trace.columns.size(), 400u);
    EXPECT_EQ(At(trace, 100), (std::vector<int>{290}));
    EXPECT_EQ(At(trace, 499), (std::vector<int>{110}));
    EXPECT_NEAR(At(trace, 300).at(0), 200, 1);
}

TEST_F(Plot, TwoCurvesAreTwoVoicesAndAClearedOneIsGone) {
    Polyline(100, 120, 499, 120 + 20, 10);
    Polyline(100, 280, 499, 280 - 20, 10);
    EXPECT_EQ(At(Trace(), 300).size(), 2u);
    SetViewPort(100, 210, 499, 299, ClipOn);
    ClearViewPort();
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
    EXPECT_EQ(At(Trace(), 300), (std::vector<int>{130}));
}

TEST_F(Plot, ALineLeavingThePlotIsSilentOutside) {
    Polyline(100, 200, 499, 0, 20);
    const CurveTrace trace = Trace();
    EXPECT_FALSE(At(trace, 150).empty());
    EXPECT_TRUE(At(trace, 450).empty());
}

// Zero crossings of one channel in a window of frames, as a pitch.
double Pitch(const std::vector<int16_t>& samples, size_t from, size_t frames, int channel, int rate) {
    int crossings = 0;
    for (size_t f = from + 1; f < from + frames; ++f)
        if ((samples[2 * (f - 1) + channel] < 0) != (samples[2 * f + channel] < 0))
            ++crossings;
    return crossings / 2.0 * rate / double(frames);
}

double Energy(const std::vector<int16_t>& samples, size_t from, size_t frames, int channel) {
    double sum = 0;
    for (size_t f = from; f < from + frames; ++f)
        sum += double(samples[2 * f + channel]) * samples[2 * f + channel];
    return sum / double(frames);
}

// The share of the third harmonic in a window: a pure tone has none.
double ThirdHarmonic(const std::vector<int16_t>& samples, size_t from, size_t frames, double hz, int rate) {
    auto power = [&](double f) {
        double re = 0, im = 0;
        for (size_t k = 0; k < frames; ++k) {
            const double s = samples[2 * (from + k)] + samples[2 * (from + k) + 1];
            re += s * std::cos(2 * M_PI * f * double(k) / rate);
            im += s * std::sin(2 * M_PI * f * double(k) / rate);
        }
        return re * re + im * im;
    };
    return power(3 * hz) / power(hz);
}

TEST(CurveSound, PitchFollowsHeightTimbreMarksBelowAxisAndPanFollowsX) {
    // A ramp from the bottom (below the axis) to the top, over the whole width.
    CurveTrace trace;
    trace.area = PlotArea{0, 0, 399, 199, 100};
    for (int x = 0; x < 400; ++x)
        trace.columns.push_back({199 - x / 2});
    const CurveSoundShape shape;
    const std::vector<int16_t> sound = CurveSound(trace, shape);
    const size_t frames = sound.size() / 2;
    ASSERT_EQ(frames, size_t(shape.seconds * shape.sample_rate));
    const size_t window = frames / 20;
    const size_t early = frames / 10, late = frames * 8 / 10;

    const double low = Pitch(sound, early, window, 0, shape.sample_rate);
    const double high = Pitch(sound, late, window, 1, shape.sample_rate);
    EXPECT_NEAR(low, CurvePitch(trace.area, 199 - 0.125 * 400 / 2, shape), 40);
    EXPECT_NEAR(high, CurvePitch(trace.area, 199 - 0.825 * 400 / 2, shape), 80);
    EXPECT_GT(high, 2 * low);

    EXPECT_GT(Energy(sound, early, window, 0), 4 * Energy(sound, early, window, 1)) << "at the left: left channel";
    EXPECT_GT(Energy(sound, late, window, 1), 4 * Energy(sound, late, window, 0)) << "at the right: right channel";

    EXPECT_GT(ThirdHarmonic(sound, early, window, low, shape.sample_rate), 0.02) << "below the axis: reedy";
    EXPECT_LT(ThirdHarmonic(sound, late, window, high, shape.sample_rate), 0.001) << "above the axis: pure";
}

TEST(CurveSound, NoCurveNoSound) {
    CurveTrace trace;
    trace.area = PlotArea{0, 0, 99, 99, std::nullopt};
    trace.columns.assign(100, {});
    EXPECT_TRUE(CurveSound(trace).empty());
}

} // namespace
