// Drawing on the 640x480 framebuffer: 10,000 random lines and 1,000 text strings
// per iteration, beside the floor of filling the whole framebuffer with memset,
// each with the display list recording and without it (the last argument), so
// that the cost of recording is the ratio of the two. Then writing such a
// screen as PDF and SVG.
#include "platform/export/screenexport.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/surface.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace platform;

struct Screen {
    Screen() {
        framebuffer.Reset(640, 480, false);
        surface.Reset();
    }
    Framebuffer framebuffer;
    GraphicsSurface surface{framebuffer};
};

// The floor: filling memory of the framebuffer's size.
void BM_MemsetFramebuffer(benchmark::State& state) {
    std::vector<uint8_t> pixels(640 * 480);
    uint8_t colour = 0;
    for (auto _ : state) {
        std::memset(pixels.data(), ++colour & 15, pixels.size());
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetFramebuffer);

// Lines with both ends anywhere on the screen (`range(0)` 0) or up to a screen
// width beyond it, so that most of them are clipped (1).
void BM_RandomLines(benchmark::State& state) {
    Screen s;
    s.surface.SetRecording(state.range(1) ? Recording::On : Recording::Off);
    std::mt19937 rng(1);
    const bool clipped = state.range(0) != 0;
    std::uniform_int_distribution<int> x(clipped ? -640 : 0, clipped ? 1279 : 639),
        y(clipped ? -480 : 0, clipped ? 959 : 479), colour(1, 15);
    std::vector<std::array<int, 5>> lines(10'000);
    for (auto& l : lines)
        l = {x(rng), y(rng), x(rng), y(rng), colour(rng)};
    for (auto _ : state) {
        for (const auto& [x1, y1, x2, y2, c] : lines) {
            s.surface.SetColor(c);
            s.surface.Line(x1, y1, x2, y2);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_RandomLines)->ArgsProduct({{0, 1}, {0, 1}});

// 1,000 strings of 22 characters: `range(0)` is the font (0 DefaultFont, 1 Triplex).
void BM_TextStrings(benchmark::State& state) {
    Screen s;
    s.surface.SetRecording(state.range(1) ? Recording::On : Recording::Off);
    std::mt19937 rng(2);
    std::uniform_int_distribution<int> x(0, 460), y(0, 460);
    std::vector<std::pair<int, int>> at(1'000);
    for (auto& p : at)
        p = {x(rng), y(rng)};
    s.surface.SetTextStyle(state.range(0) ? TextFont::Triplex : TextFont::Default, TextDirection::Horizontal, 1);
    for (auto _ : state) {
        for (auto [px, py] : at)
            s.surface.OutTextXY(px, py, "Auswertung (ann\x84hernd)");
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(at.size()));
}
BENCHMARK(BM_TextStrings)->ArgsProduct({{0, 1}, {0, 1}});

// A screen of 2,000 lines and 200 strings written as PDF (`range(0)` 0) or
// SVG (1), in the print palette.
void BM_ExportScreen(benchmark::State& state) {
    Screen s;
    std::mt19937 rng(4);
    std::uniform_int_distribution<int> x(0, 639), y(0, 479);
    for (int i = 0; i < 2'000; ++i)
        s.surface.Line(x(rng), y(rng), x(rng), y(rng));
    for (int i = 0; i < 200; ++i)
        s.surface.OutTextXY(x(rng), y(rng), "Auswertung (ann\x84hernd)");
    ScreenSource source;
    source.shown = ShownScreen::Graphics;
    source.graphics = &s.surface.display_list();
    const ExportFormat format = state.range(0) ? ExportFormat::Svg : ExportFormat::Pdf;
    std::string bytes, error;
    for (auto _ : state) {
        if (!ExportScreen(source, PaletteChoice::Print, format, bytes, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ExportScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
