// The headless host's SVG and PDF dumps, end to end: every program runs as a
// process with MATHDEMO_DUMP_FORMATS=png,svg,pdf in the screen and the print
// palette, and each snapshot's SVG and PDF, rasterized again without
// anti-aliasing, must ink the pixels of its PNG within one pixel (per cell
// for text screens, whose characters are drawn in another font); every PDF
// is one A4 landscape page. Title pages are taken with MATHDEMO_SNAP_DELAYS=1.
// With MATHDEMOS_EXPORT_TEST_PNG set to a folder, the dumps are kept there.
#include "tests/platform/export/fidelity.h"
#include "tests/platform/export/vector_raster.h"
#include "tests/support/headless_run.h"
#include "tests/support/pngfile.h"
#include "tests/support/tempfolder.h"
#include "tests/support/testsettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <tuple>

namespace exporttest {
namespace {

namespace fs = std::filesystem;
using platform::Rgb;
using platform::RgbPicture;

struct ProgramRun {
    const char* program;
    const char* adapter;
    const char* keys;
    const char* snap_delays; // MATHDEMO_SNAP_DELAYS
};

const ProgramRun kRuns[] = {
    {"countloop", "vga", "0{Enter}1{Enter}0.1{Enter}{Snap}{Space}{Snap}{Esc}", "0"},
    {"pistab", "vga", "{Snap}{Esc}", "0"},
    {"piunstab", "ega", "{Snap}{Esc}", "0"},
    {"trigkurv", "vga", "{Snap}x{Snap}{F1}{Snap}{Space*30}{Snap}{Space*61}{Snap}{Esc}{F10}", "0"},
    {"linode", "vga", "x2{Enter}0{Enter}-1{Enter}{Snap}{Esc}4{Enter}0{Enter}2.5{Enter}{Snap}{Esc}{Esc}", "0"},
    {"probnet", "vga", "{Snap}{Enter}", "1"},
    {"probnet", "herc", "{Snap}{Enter}", "1"},
    {"sampleval", "vga", "{Snap}{Enter}", "1"},
    {"sampleval", "ega", "{Snap}{Enter}", "1"},
};

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The colour most pixels have: the background of these screens.
Rgb MostFrequent(const RgbPicture& p) {
    std::map<std::tuple<int, int, int>, int64_t> count;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3)
        ++count[{p.rgb[i], p.rgb[i + 1], p.rgb[i + 2]}];
    auto best = count.begin();
    for (auto it = count.begin(); it != count.end(); ++it)
        if (it->second > best->second)
            best = it;
    return Rgb{static_cast<uint8_t>(std::get<0>(best->first)), static_cast<uint8_t>(std::get<1>(best->first)),
               static_cast<uint8_t>(std::get<2>(best->first))};
}

// A folder for one run's dumps: kept in MATHDEMOS_EXPORT_TEST_PNG when set.
struct DumpFolder {
    explicit DumpFolder(const std::string& name) {
        if (const auto keep = testsupport::TestSetting("MATHDEMOS_EXPORT_TEST_PNG")) {
            path = fs::path(*keep) / name;
            fs::remove_all(path);
            fs::create_directories(path);
        } else {
            temp_.emplace("headless-export-" + name);
            path = temp_->path();
        }
    }
    fs::path path;

private:
    std::optional<testsupport::TempFolder> temp_;
};

struct Dumps {
    testsupport::HeadlessResult run;
    int count = 0; // snapshots with a PNG
};

Dumps RunWithVectorDumps(const std::string& program, const std::string& keys, const fs::path& prefix,
                         std::vector<std::pair<std::string, std::string>> env) {
    testsupport::RunOptions options;
    options.env = std::move(env);
    options.env.push_back({"MATHDEMO_DUMP", prefix.string()});
    options.env.push_back({"MATHDEMO_DUMP_FORMATS", "png,svg,pdf"});
    Dumps dumps;
    dumps.run = testsupport::RunHeadless(program, keys, options);
    while (fs::exists(prefix.string() + "-" + std::to_string(dumps.count + 1) + ".png"))
        ++dumps.count;
    return dumps;
}

// Snapshot k's SVG and PDF against its PNG; `background` is the PNG's.
void CheckSnapshot(const fs::path& prefix, int k, Rgb& background) {
    const std::string base = prefix.string() + "-" + std::to_string(k);
    SCOPED_TRACE(base);
    RgbPicture png;
    EXPECT_TRUE(testsupport::LoadPng(base + ".png", png));
    const bool text = png.width == 640 && png.height == 400; // no graphics mode has this size
    background = MostFrequent(png);
    for (const char* format : {"svg", "pdf"}) {
        SCOPED_TRACE(format);
        const std::string bytes = ReadFile(base + "." + format);
        RgbPicture raster;
        std::string error;
        if (std::string_view(format) == "svg") {
            EXPECT_TRUE(std::regex_search(bytes, std::regex(R"(<svg[^>]* width="297mm" height="210mm")")))
                << "an A4 landscape page";
            ASSERT_TRUE(RasterizeSvg(bytes, png.width, png.height, raster, error)) << error;
        } else {
            PageSize page;
            ASSERT_TRUE(RasterizePdf(bytes, png.width, png.height, raster, error, &page)) << error;
            EXPECT_EQ(PdfPageCount(bytes), 1);
            EXPECT_NEAR(page.width_pt, 841.89, 0.1) << "A4 landscape";
            EXPECT_NEAR(page.height_pt, 595.28, 0.1);
        }
        const FidelityReport report =
            text ? CompareCellColours(png, raster) : CompareWithinOnePixel(png, raster, background, InkMatch::AnyInk);
        EXPECT_TRUE(report.ok()) << report.Summary();
        if (testsupport::TestSetting("MATHDEMOS_EXPORT_TEST_PNG"))
            testsupport::SavePng(raster, base + "-" + format + ".png");
    }
}

void PrintTo(const ProgramRun& run, std::ostream* out) {
    *out << run.program << " on " << run.adapter << ": " << run.keys;
}

class HeadlessExport : public ::testing::TestWithParam<ProgramRun> {};

TEST_P(HeadlessExport, SvgAndPdfOfEverySnapshotInkThePixelsOfItsPng) {
    const ProgramRun& run = GetParam();
    for (const char* palette : {"screen", "print"}) {
        SCOPED_TRACE(std::string(palette) + " palette");
        const std::string name = std::string(run.program) + "-" + run.adapter + "-" + palette;
        DumpFolder folder(name);
        const fs::path prefix = folder.path / "run";
        const Dumps dumps = RunWithVectorDumps(run.program, run.keys, prefix,
                                               {{"MATHDEMO_ADAPTER", run.adapter},
                                                {"MATHDEMO_PALETTE", palette},
                                                {"MATHDEMO_SNAP_DELAYS", run.snap_delays}});
        ASSERT_EQ(dumps.run.exit_code, 0) << dumps.run.standard_error;
        ASSERT_GE(dumps.count, 2) << "a snapshot and the end";
        for (int k = 1; k <= dumps.count; ++k) {
            const std::string base = prefix.string() + "-" + std::to_string(k);
            if (k == dumps.count && !fs::exists(base + ".pdf")) {
                RgbPicture png;
                ASSERT_TRUE(testsupport::LoadPng(base + ".png", png));
                EXPECT_EQ(std::count(png.rgb.begin(), png.rgb.end(), png.rgb[0]), std::ssize(png.rgb))
                    << "only a blank screen at the end is left out of the vector formats";
                EXPECT_FALSE(fs::exists(base + ".svg"));
                continue;
            }
            Rgb background;
            CheckSnapshot(prefix, k, background);
            if (std::string_view(palette) == "print" && k < dumps.count) { // the last is the screen left behind
                EXPECT_EQ(background, (Rgb{0xFF, 0xFF, 0xFF})) << "snapshot " << k << ": white paper";
            }
        }
        std::printf("%s on %s, %s palette: %d snapshots\n", run.program, run.adapter, palette, dumps.count);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, HeadlessExport, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<ProgramRun>& info) {
                             return std::string(info.param.program) + "_" + info.param.adapter;
                         });

// Graphics that was not drawn through the surface (the probe sets pixels of
// the framebuffer itself) has no display list: its pictures are its pixels.
TEST(HeadlessExportOfPixels, GraphicsWithoutADisplayListIsWrittenAsItsPixels) {
    DumpFolder folder("probe-graphics");
    const fs::path prefix = folder.path / "run";
    const Dumps dumps =
        RunWithVectorDumps("platform_probe", "", prefix, {{"PROBE", "graphics"}, {"MATHDEMO_PALETTE", "screen"}});
    ASSERT_EQ(dumps.run.exit_code, 124) << "the probe waits for a key: " << dumps.run.standard_error;
    ASSERT_EQ(dumps.count, 1);
    Rgb background;
    CheckSnapshot(prefix, 1, background);
}

} // namespace
} // namespace exporttest
