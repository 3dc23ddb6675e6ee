// Runs a program in process on the scripted host (tests/support) and keeps its
// screens: at every {Snap} of the key script (when the program next waits for
// a key, as the headless host takes them), optionally at the start of every
// Delay (title pages wait with Delay), and at the end. Each screen keeps what a vector
// picture is made from: the text screen, or the display list with the pixels,
// the palette map and whether the mode is monochrome.
//
// CheckSnapshot writes a screen as PDF and SVG in both palettes, by both
// writers (cairo's, and the hand-written one of the web build), rasterizes
// them again and holds them against the screen's pixels in the same palette
// by the one-pixel rule (per cell for text screens), and for graphics also by
// its stricter form with colours.
#pragma once

#include "platform/export/screenexport.h"
#include "platform/graphics/driver.h"
#include "platform/program.h"
#include "tests/platform/export/fidelity.h"

#include <string>
#include <string_view>
#include <vector>

namespace exporttest {

struct Snapshot {
    std::string label; // "snap 2", "delay 7", "end"
    platform::ShownScreen shown = platform::ShownScreen::Text;
    platform::TextScreen text;
    platform::DisplayList list;
    std::vector<uint8_t> pixels;
    bool monochrome = false;
    std::array<uint8_t, 16> palette_map{};
    platform::ScreenSource Source() const;
};

enum class DelaySnapshots { Off, On };

struct SnapshotRun {
    int exit_code = -1;
    std::vector<Snapshot> snapshots;
};

// A screen equal to the one before it is not kept again.
SnapshotRun RunAndSnap(platform::ProgramMain main, platform::Adapter adapter, std::string_view keys,
                       DelaySnapshots at_delays);

// Who writes the file: cairo (platform_export, the native programs) or the
// hand-written writer of the web build (plainwriters.h).
enum class Writer { Cairo, Plain };

struct ExportCheck {
    Writer writer;
    platform::PaletteChoice palette;
    platform::ExportFormat format;
    size_t bytes = 0;
    FidelityReport report; // the one-pixel rule (per cell for text)
    // Graphics only: the stricter form, where the ink nearby must also be of
    // the same colour. Where two lines of different colours cross, a line one
    // pixel off (a rounding tie of the line, decided the other way by the
    // reader's 1/256-pixel coordinates) can leave a pixel of it beside the
    // other colour; this counts such pixels.
    FidelityReport colour_report;
    std::string error; // set when writing or reading failed
};

// When `png_dir` is not empty, the files are kept there (NAME-print.pdf, ...;
// NAME-print-plain.pdf by the web's writer) with their rasterized pictures
// (NAME-print-pdf.png, ...) and the screen's own pixels (NAME-print-png.png).
std::vector<ExportCheck> CheckSnapshot(const Snapshot& snapshot, const std::string& png_dir = {},
                                       const std::string& name = {});

const char* PaletteName(platform::PaletteChoice palette);
const char* FormatName(platform::ExportFormat format);
const char* WriterName(Writer writer);

} // namespace exporttest
