// Every program's screens on vga, ega and herc, run in process: each screen's
// PDF and SVG (by cairo and by the web build's writer), rasterized again without anti-aliasing, against its pixels by
// the one-pixel rule, in the screen and the print palette. The program comes
// from the build (FIDELITY_PROGRAM, its main routine FIDELITY_MAIN); the key
// scripts take the screens that the golden runs take, and title pages where
// a program waits with Delay. With MATHDEMOS_EXPORT_TEST_PNG set to a folder,
// the PDF and SVG files and their rasterized pictures are kept there.
#include FIDELITY_HEADER
#include "tests/platform/export/snapshot_run.h"
#include "tests/support/testsettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace exporttest {
namespace {

using platform::Adapter;

// Runs the one program this test binary is built for through its key scripts and holds every kept
// screen to the one-pixel rule. The table lists the scripts of all programs; RunsOfThisProgram
// picks the rows of FIDELITY_PROGRAM, and each becomes one parameterized test. A test plays its
// script with RunAndSnap, then passes each snapshot to CheckSnapshot and judges the checks that
// come back. Alongside the verdict it prints figures that are for reading only, such as the counts
// of the stricter colour comparison.
struct ProgramRun {
    const char* program;
    const char* adapter;
    const char* keys;
    DelaySnapshots at_delays;
};

constexpr DelaySnapshots kKeysOnly = DelaySnapshots::Off, kDelaysToo = DelaySnapshots::On;

// The position of a row among those of its program becomes part of the test's name and of the kept
// files' names, so a row inserted in between renames the ones after it.
const ProgramRun kRuns[] = {
    {"countloop", "vga", "0{Enter}1{Enter}0.1{Enter}{Snap}{Space}{Snap}{Esc}", kKeysOnly},
    {"countloop", "ega", "5{Enter}6{Enter}0{Enter}{Space}{Snap}{Esc}", kKeysOnly},
    {"countloop", "herc", "2E38{Enter}abc 1{Enter}9{Bksp}2{Enter}1{Enter}{Snap}{Enter}", kKeysOnly},
    {"pistab", "vga", "{Snap}{Esc}", kKeysOnly},
    {"pistab", "ega", "{Snap}{Esc}", kKeysOnly},
    {"pistab", "herc", "{Snap}{Esc}", kKeysOnly},
    {"piunstab", "vga", "{Snap}{Esc}", kKeysOnly},
    {"piunstab", "ega", "{Snap}{Esc}", kKeysOnly},
    {"piunstab", "herc", "{Snap}{Esc}", kKeysOnly},
    {"trigkurv", "vga", "{Snap}x{Snap}{F1}{Snap}{Space*30}{Snap}{Space*61}{Snap}n{Snap}{Space}{Esc}{F10}", kKeysOnly},
    {"trigkurv", "vga", "x{F5}0{Enter}{Snap}0.5{Enter}{Space*180}{Snap}n99999{Space*2}{Snap}{Esc}{F10}", kKeysOnly},
    {"trigkurv", "vga",
     "x{F7}1{Enter}1{Enter}1{Enter}{Space*180}{Snap}n5{Enter}3{Enter}7{Enter}{Space*180}{Snap}{Esc}{F10}", kKeysOnly},
    {"trigkurv", "vga", "x{F8}{Enter}{Snap}1{Enter}90{Enter}{Space*90}{Snap}{Esc}{F10}", kKeysOnly},
    {"trigkurv", "vga", "x{F9}{Snap}2.5{Enter}{Snap}1{Enter}1{Enter}90{Enter}{Space*361}{Snap}{Esc}{F10}", kKeysOnly},
    {"trigkurv", "ega", "x{F1}{Snap}{Space}", kKeysOnly},
    {"trigkurv", "herc", "x{F1}{Snap}{Space}", kKeysOnly},
    {"linode", "vga",
     "{Snap}x{Snap}5{Snap}0{Enter}{Snap}1{Enter}{Snap}-1{Enter}1x{Snap}{Esc}{Snap}1{Enter}0{Enter}{Snap}999{Enter}{"
     "Snap}{Esc}",
     kKeysOnly},
    {"linode", "vga", "x2{Enter}0{Enter}-1{Enter}{Snap}{Esc}4{Enter}0{Enter}2.5{Enter}{Snap}{Esc}{Esc}", kKeysOnly},
    {"linode", "ega", "x1{Enter}0{Enter}1{Enter}{Snap}{Esc}4{Enter}0{Enter}{Snap}{Esc}{Esc}", kKeysOnly},
    {"linode", "herc", "x1{Enter}0{Enter}1{Enter}{Snap}{Esc}4{Enter}0{Enter}{Snap}{Esc}{Esc}", kKeysOnly},
    {"probnet", "vga", "{Snap}{Enter}", kDelaysToo},
    {"probnet", "ega", "{Snap}{Enter}", kDelaysToo},
    {"probnet", "herc", "{Snap}{Enter}", kDelaysToo},
    {"sampleval", "vga", "{Snap}{Enter}", kDelaysToo},
    {"sampleval", "ega", "{Snap}{Enter}", kDelaysToo},
    {"sampleval", "herc", "{Snap}{Enter}", kDelaysToo},
};

// Any name other than ega and herc gives Vga, a misspelt one included.
Adapter AdapterOf(std::string_view name) {
    return name == "ega" ? Adapter::Ega : name == "herc" ? Adapter::Herc : Adapter::Vga;
}

std::vector<ProgramRun> RunsOfThisProgram() {
    std::vector<ProgramRun> runs;
    // The string_view makes this a comparison of characters; two plain char pointers would be
    // compared by address. A program without rows in the table yields an empty list and so no
    // tests.
    for (const ProgramRun& run : kRuns)
        if (std::string_view(run.program) == FIDELITY_PROGRAM)
            runs.push_back(run);
    return runs;
}

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter of a
// failing test in readable form.
void PrintTo(const ProgramRun& run, std::ostream* out) {
    *out << run.program << " on " << run.adapter << ": " << run.keys;
}

class ProgramFidelity : public ::testing::TestWithParam<ProgramRun> {};

TEST_P(ProgramFidelity, EveryScreenMeetsTheOnePixelRuleInPdfAndSvg) {
    const ProgramRun& run = GetParam();
    const SnapshotRun result = RunAndSnap(FIDELITY_NAMESPACE::Main, AdapterOf(run.adapter), run.keys, run.at_delays);
    // Without a snapshot the loop below would check nothing and the test would pass.
    ASSERT_FALSE(result.snapshots.empty());
    const auto png_setting = testsupport::TestSetting("MATHDEMOS_EXPORT_TEST_PNG");
    // This borrows the characters held by png_setting, which therefore has to live until the loop
    // is done.
    const char* png_dir = png_setting ? png_setting->c_str() : nullptr;
    const std::string run_name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    int graphics = 0;
    for (size_t i = 0; i < result.snapshots.size(); ++i) {
        const Snapshot& snapshot = result.snapshots[i];
        SCOPED_TRACE(snapshot.label);
        graphics += snapshot.shown == platform::ShownScreen::Graphics;
        // The part after the slash tells apart several runs of one program on the same adapter.
        // The second trigkurv row has the test name ending in /vga_1, so its first screen is
        // called trigkurv-vga_1-1.
        const std::string name =
            std::string(run.program) + "-" + run_name.substr(run_name.find('/') + 1) + "-" + std::to_string(i + 1);
        // An empty folder name means that nothing is kept. The null pointer has to be replaced
        // first, as a std::string must not be built from one.
        for (const ExportCheck& check : CheckSnapshot(snapshot, png_dir ? png_dir : "", name)) {
            SCOPED_TRACE(std::string(FormatName(check.format)) + " by " + WriterName(check.writer) + ", " +
                         PaletteName(check.palette) + " palette");
            // This comes before the report: a check that failed to write or read still has its
            // initial report of zeros, whose ok() is true. The assertion also ends the whole test,
            // so later screens are not checked.
            ASSERT_TRUE(check.error.empty()) << check.error;
            EXPECT_TRUE(check.report.ok()) << check.report.Summary();
            // Only printed, never asserted; for text screens it stays at zero.
            const FidelityReport& colour = check.colour_report;
            // The casts match %lld, since int64_t is plain long on some platforms.
            std::printf(
                "%-10s %-5s %-9s %-8s %s %-5s %-6s %8zu bytes  %s, ink %lld; same colour: %lld missing, %lld extra\n",
                run.program, run.adapter, snapshot.label.c_str(),
                snapshot.shown == platform::ShownScreen::Text ? "text" : "graphics", FormatName(check.format),
                WriterName(check.writer), PaletteName(check.palette), check.bytes, check.report.ok() ? "ok" : "FAILS",
                static_cast<long long>(check.report.reference_ink), static_cast<long long>(colour.missing_in_vector),
                static_cast<long long>(colour.extra_in_vector));
        }
    }
    std::printf("%s %s: %zu screens, %d of them graphics\n", run.program, run.adapter, result.snapshots.size(),
                graphics);
}

INSTANTIATE_TEST_SUITE_P(Runs, ProgramFidelity, ::testing::ValuesIn(RunsOfThisProgram()),
                         [](const ::testing::TestParamInfo<ProgramRun>& info) {
                             // GoogleTest wants unique names of letters, digits and underscores.
                             // The adapter alone would repeat, as trigkurv has five rows on vga,
                             // so the index is added.
                             return std::string(info.param.adapter) + "_" + std::to_string(info.index);
                         });

} // namespace
} // namespace exporttest
