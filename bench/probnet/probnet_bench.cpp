// What the distribution functions cost inside the worksheets: NormalCdf on the
// 169 curve points of probnet's paper on 640x480, NormalQuantile on the 17
// probabilities of probnet and the 31 of sampleval, and each whole drawing
// in process (pauses take no time here), so that their share can be read off.
#include "mathcore/nearest.h"
#include "platform/calls/graphicscalls.h"
#include "platform/host.h"
#include "platform/hosts/headless.h"
#include "platform/machine.h"
#include "probnet/normal.h"
#include "probnet/paper.h"
#include "sampleval/panel.h"
#include "sampleval/worksheet.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using mathcore::FromLongInt;
using mathcore::Real6;

// A machine with 640x480 graphics open, for the length of one benchmark.
struct OpenScreen {
    OpenScreen() {
        int driver = platform::Detect, mode = 0;
        platform::InitGraph(driver, mode, "");
    }
    ~OpenScreen() { platform::CloseGraph(); }

    std::string unused_error; // no dump prefix, nothing to fail
    platform::ScopedMachine machine{platform::MakeHeadlessHost({}, unused_error), platform::Adapter::Vga};
};

std::vector<Real6> CurveArguments() {
    const int quarter = 84; // W div 4 on 640x480
    std::vector<Real6> u{FromLongInt(-3)};
    for (int i = 1; i <= 2 * quarter; ++i)
        u.push_back(FromLongInt(3 * i) / FromLongInt(quarter) + FromLongInt(-3));
    return u;
}

std::vector<Real6> ProbnetProbabilities() {
    std::vector<Real6> p;
    for (int i = 1; i <= 9; ++i)
        p.push_back(FromLongInt(i) / FromLongInt(10));
    for (int j : {2, 4, 6, 8, 92, 94, 96, 98})
        p.push_back(FromLongInt(j) / FromLongInt(100));
    return p;
}

std::vector<Real6> SamplevalProbabilities() {
    std::vector<Real6> p;
    for (const char* text :
         {"0.0005", "0.001", "0.005", "0.01", "0.05", "0.1",   "0.2",   "0.3",    "0.4",   "0.5",   "0.6",
          "0.7",    "0.8",   "0.9",   "0.95", "0.99", "0.995", "0.999", "0.9995", "0.002", "0.003", "0.004",
          "0.02",   "0.03",  "0.04",  "0.96", "0.97", "0.98",  "0.996", "0.997",  "0.998"})
        p.push_back(mathcore::NearestReal6(text));
    return p;
}

template <Real6 (*F)(Real6)>
void RunOver(benchmark::State& state, const std::vector<Real6>& args) {
    for (auto _ : state)
        for (const Real6 x : args)
            benchmark::DoNotOptimize(F(x));
    state.SetItemsProcessed(state.iterations() * int64_t(args.size()));
}

void BM_NormalCdfCurve(benchmark::State& state) { RunOver<probnet::NormalCdf>(state, CurveArguments()); }
BENCHMARK(BM_NormalCdfCurve);

void BM_NormalQuantileProbnet(benchmark::State& state) {
    RunOver<probnet::NormalQuantile>(state, ProbnetProbabilities());
}
BENCHMARK(BM_NormalQuantileProbnet);

void BM_NormalQuantileSampleval(benchmark::State& state) {
    RunOver<probnet::NormalQuantile>(state, SamplevalProbabilities());
}
BENCHMARK(BM_NormalQuantileSampleval);

void BM_ProbnetPaper(benchmark::State& state) {
    OpenScreen screen;
    for (auto _ : state) {
        platform::ClearViewPort();
        const probnet::PaperField field = probnet::DrawProbabilityPaper();
        probnet::DrawEndHint(field.cx, field.width, field.height);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ProbnetPaper)->Unit(benchmark::kMicrosecond);

void BM_SamplevalSheet(benchmark::State& state) {
    OpenScreen screen;
    for (auto _ : state) {
        platform::ClearViewPort();
        sampleval::DrawProbabilityPanel();
        sampleval::DrawEvaluationTable();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SamplevalSheet)->Unit(benchmark::kMicrosecond);

} // namespace
