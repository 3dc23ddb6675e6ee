// The snapshots of a run on the scripted host, and the check of one screen's
// vector pictures.
#include "tests/platform/export/snapshot_run.h"

#include "platform/export/plainwriters.h"
#include "platform/export/scene.h"
#include "platform/export/screenraster.h"
#include "platform/machine.h"
#include "tests/platform/export/vector_raster.h"
#include "tests/support/pngfile.h"
#include "tests/support/scripted_host.h"

#include <cstdio>
#include <memory>

namespace exporttest {

using namespace platform;

namespace {

// Plays a program on a scripted host, copies its screens while it runs, and later exports each
// copy and compares the result with the copy's own pixels. During the run the host's callback
// takes a Snapshot of the current Machine, and Keep drops it when it equals the one before.
// CheckSnapshot needs no machine any more: it views the snapshot as a ScreenSource, renders the
// reference from it, and sends it through both writers and the matching rasterizer. Failures on
// that way are returned in the checks, so that the caller decides what they mean.
Snapshot Take(const std::string& label) {
    Machine& machine = Machine::Current();
    Snapshot s;
    s.label = label;
    s.text = machine.text();
    // Both conditions are needed for a graphics snapshot; otherwise shown keeps its default, Text,
    // and the graphics fields stay empty.
    if (machine.video_mode() == VideoMode::Graphics && machine.graphics().is_open()) {
        const Framebuffer& fb = machine.framebuffer();
        s.shown = ShownScreen::Graphics;
        s.list = machine.graphics().surface().display_list();
        // One byte per pixel is copied, so the snapshot keeps its picture when the program draws
        // on.
        s.pixels.assign(fb.data(), fb.data() + static_cast<size_t>(fb.width()) * fb.height());
        s.monochrome = fb.monochrome();
        s.palette_map = fb.palette();
    }
    return s;
}

bool SameScreen(const Snapshot& a, const Snapshot& b) {
    if (a.shown != b.shown)
        return false;
    if (a.shown == ShownScreen::Text)
        return a.text.cells() == b.text.cells();
    // The palette map counts too, because the same pixel values under another map show other
    // colours. The display list is not compared: two lists that give equal pixels count as the
    // same screen.
    return a.pixels == b.pixels && a.palette_map == b.palette_map;
}

// A screen equal to the one kept before it is not kept again.
void Keep(std::vector<Snapshot>& snapshots, Snapshot s) {
    // Only the last kept screen is compared, so a sequence A, B, A keeps all three.
    if (snapshots.empty() || !SameScreen(snapshots.back(), s))
        snapshots.push_back(std::move(s));
}

} // namespace

// The result points into this snapshot, which must outlive it and stay unchanged meanwhile.
ScreenSource Snapshot::Source() const {
    ScreenSource source;
    source.shown = shown;
    source.text = &text;
    if (shown == ShownScreen::Graphics) {
        source.graphics = &list;
        source.pixels = pixels.data();
        source.monochrome = monochrome;
        source.palette_map = palette_map;
    }
    return source;
}

SnapshotRun RunAndSnap(ProgramMain main, Adapter adapter, std::string_view keys, DelaySnapshots at_delays) {
    SnapshotRun run;
    auto host = std::make_unique<testsupport::ScriptedHost>();
    host->Script(keys);
    host->wants_pixels = false;
    host->when_no_key_is_left = testsupport::WhenNoKeyIsLeft::EndTheRun;
    host->recording = testsupport::Recording::Nothing;
    host->take_screens = testsupport::kAtSnaps | testsupport::kAtEnd;
    if (at_delays == DelaySnapshots::On)
        host->take_screens |= testsupport::kAtDelays;
    // The callback writes into the local run by reference, which holds because it is used during
    // RunOnHost below. It has to be set before the host is moved away.
    host->take_screen = [&run](const std::string& when) { Keep(run.snapshots, Take(when)); };
    run.exit_code = RunOnHost(std::move(host), adapter, main);
    return run;
}

const char* PaletteName(PaletteChoice palette) { return palette == PaletteChoice::Screen ? "screen" : "print"; }
const char* FormatName(ExportFormat format) { return format == ExportFormat::Pdf ? "pdf" : "svg"; }
const char* WriterName(Writer writer) { return writer == Writer::Cairo ? "cairo" : "plain"; }

namespace {

// Only the cairo path can return false and fill in error; the plain writer's path ends in true.
bool Write(Writer writer, const ScreenSource& source, PaletteChoice palette, ExportFormat format, std::string& bytes,
           std::string& error) {
    if (writer == Writer::Cairo)
        return ExportScreen(source, palette, format, bytes, error);
    const Scene scene = BuildScene(source, palette);
    bytes = format == ExportFormat::Pdf ? PlainPdf(scene, source.title) : PlainSvg(scene, source.title);
    return true;
}

} // namespace

// Gives eight checks in a fixed order, two palettes times four pairs of writer and format, and a
// failed one still takes its place in the list.
std::vector<ExportCheck> CheckSnapshot(const Snapshot& snapshot, const std::string& png_dir, const std::string& name) {
    std::vector<ExportCheck> checks;
    const ScreenSource source = snapshot.Source();
    for (PaletteChoice palette : {PaletteChoice::Screen, PaletteChoice::Print}) {
        // One reference serves all four files of a palette, and its size is the resolution at
        // which they are rasterized.
        const RgbPicture reference = RenderScreenRgb(source, palette);
        if (!png_dir.empty())
            testsupport::SavePng(reference, png_dir + "/" + name + "-" + PaletteName(palette) + "-png.png");
        for (const auto& [writer, format] :
             {std::pair{Writer::Cairo, ExportFormat::Pdf}, std::pair{Writer::Cairo, ExportFormat::Svg},
              std::pair{Writer::Plain, ExportFormat::Pdf}, std::pair{Writer::Plain, ExportFormat::Svg}}) {
            ExportCheck check{writer, palette, format, 0, {}, {}, {}};
            std::string bytes;
            RgbPicture vector;
            // The file is read back only if writing succeeded. Either step leaves its message in
            // check.error, and the check is then kept with zero bytes and untouched reports.
            if (!Write(writer, source, palette, format, bytes, check.error) ||
                !(format == ExportFormat::Pdf
                      ? RasterizePdf(bytes, reference.width, reference.height, vector, check.error)
                      : RasterizeSvg(bytes, reference.width, reference.height, vector, check.error))) {
                checks.push_back(check);
                continue;
            }
            check.bytes = bytes.size();
            if (snapshot.shown == ShownScreen::Text) {
                check.report = CompareTextCells(reference, vector, snapshot.text, palette);
            } else {
                // The background is the colour of pixel value 0, looked up anew for each palette
                // because the same value can have another colour in print.
                const Rgb background = PixelColours(palette, snapshot.monochrome, snapshot.palette_map)[0];
                check.report = CompareWithinOnePixel(reference, vector, background, InkMatch::AnyInk);
                check.colour_report = CompareWithinOnePixel(reference, vector, background, InkMatch::SameColour);
            }
            if (!png_dir.empty()) {
                const std::string base =
                    png_dir + "/" + name + "-" + PaletteName(palette) + (writer == Writer::Plain ? "-plain" : "");
                testsupport::SavePng(vector, base + "-" + FormatName(format) + ".png");
                // Binary mode keeps the bytes as they are; translated line ends would shift the
                // byte offsets that a PDF's cross-reference table relies on.
                if (std::FILE* file = std::fopen((base + "." + FormatName(format)).c_str(), "wb")) {
                    std::fwrite(bytes.data(), 1, bytes.size(), file);
                    std::fclose(file);
                }
            }
            checks.push_back(std::move(check));
        }
    }
    return checks;
}

} // namespace exporttest
