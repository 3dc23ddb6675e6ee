// One direction field (625 marks through the plot unit: slope, narrowing,
// transformation, clipping, relative steps) beside 625 bare Line calls of the
// graphics library with the same end points, on the 640x480 VGA screen.
#include "linode/field.h"
#include "linode/plot.h"
#include "platform/calls/graphicscalls.h"
#include "platform/hosts/headless.h"
#include "platform/machine.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace linode;

// The stage up to its direction field, on a machine of its own.
struct Stage {
    Stage() {
        PlotStart();
        PlotScale(4, 4);
        PlotTranslate(21, 12.5L);
        PlotClipWindow(-3, -3, 3, 3);
        PlotPen(1, platform::LightGreen);
    }
    std::string unused_error; // no dump prefix, nothing to fail
    platform::ScopedMachine machine{platform::MakeHeadlessHost({}, unused_error), platform::Adapter::Vga};
};

void BM_DirectionField(benchmark::State& state) {
    Stage stage;
    CaseNo = static_cast<uint8_t>(state.range(0));
    for (auto _ : state)
        DrawDirectionField();
    state.SetItemsProcessed(state.iterations() * 625);
}
BENCHMARK(BM_DirectionField)->DenseRange(0, 4);

// The screen end points of the 625 marks of case 0, unclipped.
std::vector<std::array<int, 4>> MarkLines() {
    std::vector<std::array<int, 4>> lines;
    for (int i = 0; i < 25; ++i)
        for (int j = 0; j < 25; ++j) {
            const double x = -3 + 0.25 * i, y = -3 + 0.25 * j;
            const double r = std::sqrt(y * y + 1), dx = 0.125 / r, dy = y * 0.125 / r;
            auto sx = [](double wx) { return static_cast<int>((21 + 4 * wx) * 15.975 + 0.5); };
            auto sy = [](double wy) { return 479 - static_cast<int>((12.5 + 4 * wy) * 479 / 28 + 0.5); };
            lines.push_back({sx(x - dx), sy(y - dy), sx(x + dx), sy(y + dy)});
        }
    return lines;
}

void BM_BareLines(benchmark::State& state) {
    Stage stage;
    const auto lines = MarkLines();
    for (auto _ : state)
        for (const auto& [x1, y1, x2, y2] : lines)
            platform::Line(x1, y1, x2, y2);
    state.SetItemsProcessed(state.iterations() * 625);
}
BENCHMARK(BM_BareLines);

} // namespace
