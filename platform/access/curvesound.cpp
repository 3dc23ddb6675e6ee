#include "platform/access/curvesound.h"

#include "platform/host.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// How fast a voice's loudness and pitch follow the curve: about 5 ms, so that
// no step clicks.
constexpr double kFollowSeconds = 0.005;

// One curve's tone: its phase, and its loudness and pitch as they glide to
// what the column asks.
struct Voice {
    double phase = 0;
    double hz = 0;
    double gain = 0;
    double below = 0; // 0 above the axis, 1 below: the mix of the two timbres
};

// The reedy timbre: odd harmonics, as a softened square wave.
double Reed(double phase) { return std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5; }

} // namespace

std::vector<int16_t> CurveSoundOf(const Picture& picture, const CurveSoundShape& shape) {
    if (picture.mode != VideoMode::Graphics || picture.display_list == nullptr || picture.figure == nullptr ||
        !picture.figure->plot)
        return {};
    return CurveSound(TraceCurves(*picture.display_list, *picture.figure->plot), shape);
}

double CurvePitch(const PlotArea& area, double row, const CurveSoundShape& shape) {
    const double span = std::max(1, area.y2 - area.y1);
    const double height = std::clamp((area.y2 - row) / span, 0.0, 1.0);
    return shape.low_hz * std::pow(shape.high_hz / shape.low_hz, height);
}

std::vector<int16_t> CurveSound(const CurveTrace& trace, const CurveSoundShape& shape) {
    std::vector<int16_t> samples;
    if (trace.columns.empty() || trace.empty())
        return samples;
    const size_t frames = static_cast<size_t>(shape.seconds * shape.sample_rate);
    samples.resize(frames * 2);
    const double follow = 1 - std::exp(-1.0 / (kFollowSeconds * shape.sample_rate));
    std::array<Voice, CurveTrace::kMaxVoices> voices{};
    const size_t columns = trace.columns.size();
    for (size_t f = 0; f < frames; ++f) {
        const double at = double(f) / double(frames) * double(columns);
        const size_t column = std::min(columns - 1, static_cast<size_t>(at));
        const std::vector<int>& rows = trace.columns[column];
        double mix = 0;
        for (size_t v = 0; v < voices.size(); ++v) {
            Voice& voice = voices[v];
            const bool sounding = v < rows.size();
            if (sounding) {
                const double hz = CurvePitch(trace.area, rows[v], shape);
                const double below = trace.area.axis_row && rows[v] > *trace.area.axis_row ? 1 : 0;
                if (voice.gain < 1e-4) { // a curve starts: at its pitch at once
                    voice.hz = hz;
                    voice.below = below;
                }
                voice.hz += (hz - voice.hz) * follow;
                voice.below += (below - voice.below) * follow;
            }
            voice.gain += ((sounding ? 1.0 : 0.0) - voice.gain) * follow;
            if (voice.gain < 1e-4)
                continue;
            voice.phase = std::fmod(voice.phase + kTwoPi * voice.hz / shape.sample_rate, kTwoPi);
            const double tone = (1 - voice.below) * std::sin(voice.phase) + voice.below * 0.75 * Reed(voice.phase);
            mix += voice.gain * tone;
        }
        mix *= shape.volume / double(CurveTrace::kMaxVoices) * 2;
        // Equal-power panning from the left (the plot's left edge) to the right.
        const double pan = columns > 1 ? double(column) / double(columns - 1) : 0.5;
        const double left = mix * std::cos(pan * std::numbers::pi / 2);
        const double right = mix * std::sin(pan * std::numbers::pi / 2);
        samples[2 * f] = static_cast<int16_t>(std::lround(std::clamp(left, -1.0, 1.0) * 32767));
        samples[2 * f + 1] = static_cast<int16_t>(std::lround(std::clamp(right, -1.0, 1.0) * 32767));
    }
    return samples;
}

} // namespace platform
