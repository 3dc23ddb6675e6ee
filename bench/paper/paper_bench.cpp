// What a snapshot costs on paper: a 640x480 screen written as PNG (the
// headless host's dump, a palette image: a worksheet, and a busy screen of
// random items), and a display list full to its limit (65,536 items: lines,
// bars and texts) written as PDF and SVG.
#include "platform/export/screenexport.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/surface.h"
#include "platform/hosts/pngwrite.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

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

// A worksheet-like screen: a grid, oblique lines and labels in a few colours.
void DrawSheet(Screen& s, size_t items) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> x(0, 639), y(0, 479), colour(1, 15), kind(0, 9);
    for (size_t i = 0; s.surface.display_list().items().size() < items && i < 4 * items; ++i) {
        s.surface.SetColor(colour(rng));
        switch (kind(rng)) {
        case 0: s.surface.OutTextXY(x(rng), y(rng), "0.50"); break;
        case 1: s.surface.Bar(x(rng) / 8, y(rng) / 8, x(rng) / 8 + 4, y(rng) / 8 + 4); break;
        case 2:
        case 3: s.surface.Line(x(rng), y(rng), x(rng), y(rng)); break;
        default: {
            const int at = y(rng);
            s.surface.Line(0, at, 639, at);
        }
        }
    }
}

// A worksheet: a grid of lines across the screen and labels beside it.
void DrawGrid(Screen& s) {
    for (int x = 40; x < 640; x += 24)
        s.surface.Line(x, 20, x, 460);
    for (int y = 20; y < 470; y += 18) {
        s.surface.Line(40, y, 616, y);
        s.surface.OutTextXY(2, y - 4, "0.50");
    }
    s.surface.OutTextXY(40, 4, "Auswertung einer Stichprobe");
}

// `range(0)`: 0 a worksheet (DrawGrid), 1 a screen of 2,000 random items.
void BM_WritePng(benchmark::State& state) {
    Screen s;
    if (state.range(0) == 0)
        DrawGrid(s);
    else
        DrawSheet(s, 2'000);
    Picture picture;
    picture.mode = VideoMode::Graphics;
    picture.width = 640;
    picture.height = 480;
    picture.pixels = s.framebuffer.data();
    picture.palette = s.framebuffer.palette();
    const std::string path = (std::filesystem::temp_directory_path() / "paper_bench.png").string();
    for (auto _ : state) {
        FileFailure failure;
        if (!WritePicturePng(path, picture, PaletteChoice::Screen, failure))
            state.SkipWithError("cannot write the PNG");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_WritePng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// `range(0)`: 0 PDF, 1 SVG.
void BM_ExportFullList(benchmark::State& state) {
    Screen s;
    DrawSheet(s, DisplayList::kItemLimit);
    ScreenSource source;
    source.shown = ShownScreen::Graphics;
    source.graphics = &s.surface.display_list();
    source.pixels = s.framebuffer.data();
    const ExportFormat format = state.range(0) ? ExportFormat::Svg : ExportFormat::Pdf;
    std::string bytes, error;
    for (auto _ : state) {
        if (!ExportScreen(source, PaletteChoice::Print, format, bytes, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["items"] = static_cast<double>(s.surface.display_list().items().size());
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ExportFullList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
