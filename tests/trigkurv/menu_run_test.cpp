// trigkurv's text screens under the headless host: the introduction, the menu
// and its keys, the end with F10, and the VGA error box on other adapters; in
// process, and the first of them also as a run of the binary.
#include "tests/support/headless_run.h"
#include "tests/support/inprocess_run.h"
#include "tests/support/pixels.h"
#include "trigkurv/trigkurv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::HeadlessResult;
using testsupport::kLightGrey;
using testsupport::kWhite;
using testsupport::RgbImage;
using testsupport::RunOptions;
using testsupport::Screen;

// Compares whole text screens, written out row by row, with what trigkurv shows for a given string
// of keys. The constants hold the introduction, the menu, the error box and the empty screen. A
// script marks with {Snap} where a screen is dumped, and the end of the run adds one more, so a
// test expects one text more than it has snaps. Nearly all runs call trigkurv::Main inside the
// test process through RunTrigkurv; the first test starts the program by name.
const char* const kTop = " ╔════════════════════════════════════════════════════════════════════════════╗";
const char* const kSeparator = " ╠════════════════════════════════════════════════════════════════════════════╣";
const char* const kBottom = " ╚════════════════════════════════════════════════════════════════════════════╝";
const char* const kEmpty = " ║                                                                            ║";
const char* const kTitle = " ║         D I E   A L L G E M E I N E   S I N U S - F U N K T I O N          ║";

// The rows are compared exactly, blanks included: the frame begins in the second column, and a
// text moved by one column makes the test fail.
const std::string kIntroduction = Screen({
    kTop,
    kEmpty,
    kTitle,
    kEmpty,
    kSeparator,
    kEmpty,
    " ║                       Version 1.0 - September 1992                         ║",
    kEmpty,
    " ║     Freie Software für den Mathematikunterricht - Weitergabe erwünscht     ║",
    kEmpty,
    " ║           Fragen, Hinweise und Anregungen richten Sie bitte an:            ║",
    kEmpty,
    " ║                           Fachschaft Mathematik                            ║",
    " ║                          Gymnasium am Lindenhang                           ║",
    " ║                              Am Lindenhang 7                               ║",
    " ║                           D-99999 Beispielstadt                            ║",
    " ║                          Telefon (00000) 12 34 56                          ║",
    kEmpty,
    " ║                    H A F T U N G S A U S S C H L U S S                     ║",
    " ║      Die Benutzung erfolgt auf eigene Gefahr. Für Schäden, die durch       ║",
    " ║       den Gebrauch dieses Programms entstehen, wird nicht gehaftet.        ║",
    kEmpty,
    kEmpty,
    " ║         MIT EINEM TASTENDRUCK KOMMEN SIE ZUR PROGRAMMAUSWAHL ...           ║",
    kBottom,
});

const std::string kMenu = Screen({
    kTop,
    kEmpty,
    kTitle,
    kEmpty,
    kSeparator,
    kEmpty,
    kEmpty,
    " ║                  Einführung sin(x)  .............   <F1>                   ║",
    " ║                  a * sin(x)                         <F2>                   ║",
    " ║                  sin(x + c)  ....................   <F3>                   ║",
    " ║                  sin(x) + d                         <F4>                   ║",
    " ║                  sin(b*x)  ......................   <F5>                   ║",
    " ║                  a * sin(b*x + c)                   <F6>                   ║",
    " ║                  a1*sin(b1*x) + sin(b2*x)  ......   <F7>                   ║",
    " ║                  a * sin(x) * sin(x+c2)             <F8>                   ║",
    " ║                  LISSAJOUS-Figuren  .............   <F9>                   ║",
    kEmpty,
    kEmpty,
    " ║                  Programmende  ..................  <F10>                   ║",
    kEmpty,
    kEmpty,
    " ║                               BITTE WÄHLEN SIE AUS ...                     ║",
    kEmpty,
    kEmpty,
    kBottom,
});

// The six empty rows at the top put the box on the seventh row of the screen.
const std::string kVgaErrorBox = Screen({
    "",
    "",
    "",
    "",
    "",
    "",
    "               ╔═══════════════════════════════════════════════╗",
    "               ║                                               ║",
    "               ║    ##########   A C H T U N G   ##########    ║",
    "               ║                                               ║",
    "               ║     FEHLER BEIM INITIALISIEREN DER GRAFIK     ║",
    "               ║                                               ║",
    "               ║     Dieses Programm ist nur in Verbindung     ║",
    "               ║                   mit einem                   ║",
    "               ║    VGA-GRAFIKADAPTER  (640x480 Bildpunkte)    ║",
    "               ║                  ablauffähig.                 ║",
    "               ║                                               ║",
    "               ╚═══════════════════════════════════════════════╝",
});

// No rows at all: the screen as it is left after F10 or after the error box.
const std::string kBlank = Screen({});

// Unlike RunHeadless, which the first test uses, this takes the program's Main function instead of
// a name. The options stay empty unless a test wants another adapter or a fault.
HeadlessResult RunTrigkurv(const std::string& keys, const RunOptions& options = {}) {
    return testsupport::RunInProcess(trigkurv::Main, keys, options);
}

TEST(TrigkurvMenu, IntroductionThenMenuThenF10) {
    // The x is the key that passes the introduction, so the two snaps show the screens before and
    // after it, and the third text is the screen left by F10.
    const auto run = testsupport::RunHeadless("trigkurv", "{Snap}x{Snap}{F10}");
    EXPECT_EQ(run.exit_code, 0);
    // Has to stop the test on a wrong count, since the lines below index the texts directly.
    ASSERT_EQ(run.texts.size(), 3u);
    EXPECT_EQ(run.texts[0], kIntroduction);
    EXPECT_EQ(run.texts[1], kMenu);
    EXPECT_EQ(run.texts[2], kBlank) << "F10 clears the screen";
    EXPECT_EQ(run.standard_output, "");

    // HighVideo: the frame of row 1 is bright white, not the start-up grey.
    const RgbImage& intro = run.images[0];
    // Two checks are needed: a cell without any grey could also be all black, so at least one
    // pixel must be bright white as well. The loops cover one cell of 8x16 pixels, the third
    // column of the top row, which holds a piece of the horizontal frame line.
    bool bright = false;
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 24; ++x) {
            EXPECT_NE(intro.At(x, y), kLightGrey) << "(" << x << "," << y << ")";
            bright = bright || intro.At(x, y) == kWhite;
        }
    EXPECT_TRUE(bright);
}

TEST(TrigkurvMenu, KeysThatAreNoModuleLeaveTheMenu) {
    struct Case {
        const char* keys;
        const char* why;
    };
    // Function and cursor keys arrive as two characters, a 0 and then the scan code. The last case
    // depends on this: the introduction takes only the 0 of F1, and the menu then gets 59, a plain
    // semicolon, which must not open the F1 module.
    const Case cases[] = {
        {"xa7{Enter}{Esc} n", "letters, digits, Enter, Esc, Space and n do nothing"},
        {"x{Up}", "a cursor key clears the screen and draws the menu again"},
        {"x{F11}{Alt+Q}", "F11 and an Alt combination are no menu keys"},
        {"{F1}", "typed at the introduction: its 0 passes it, its scan code is an ignored ';' at the menu"},
    };
    for (const Case& c : cases) {
        // The {F10} behind the snap also proves that the menu still reads keys after the ignored
        // ones: the run must end with 0 and an empty screen.
        const auto run = RunTrigkurv(std::string(c.keys) + "{Snap}{F10}");
        EXPECT_EQ(run.exit_code, 0) << c.why;
        ASSERT_EQ(run.texts.size(), 2u) << c.why;
        EXPECT_EQ(run.texts[0], kMenu) << c.why;
        EXPECT_EQ(run.texts[1], kBlank) << c.why;
    }
}

TEST(TrigkurvMenu, VgaErrorBoxOnEveryOtherDisplay) {
    struct Case {
        const char* setting;
        const char* value;
        const char* why;
    };
    // The MATHDEMO_ADAPTER cases select another display. The last case goes a different way to the
    // same box: the adapter is found, but opening the mode fails.
    const Case cases[] = {
        {"MATHDEMO_ADAPTER", "ega", "EGA: driver 3, not 9"},
        {"MATHDEMO_ADAPTER", "herc", "Hercules"},
        {"MATHDEMO_ADAPTER", "cga", "CGA"},
        {"MATHDEMO_ADAPTER", "none", "no graphics at all"},
        {"MATHDEMO_FAULT", "initgraph", "VGA detected, but the mode cannot be opened"},
    };
    for (const Case& c : cases)
        for (const char* module : {"{F1}", "{F9}"}) {
            // The snap catches the box while it waits for a key, and the {Space} behind it
            // dismisses it. The program then ends with 1 by itself, without returning to the menu,
            // so no {F10} is needed.
            const auto run =
                RunTrigkurv(std::string("x") + module + "{Snap}{Space}", RunOptions{{{c.setting, c.value}}});
            EXPECT_EQ(run.exit_code, 1) << c.why << " " << module;
            ASSERT_EQ(run.texts.size(), 2u) << c.why << " " << module;
            EXPECT_EQ(run.texts[0], kVgaErrorBox) << c.why << " " << module;
            EXPECT_EQ(run.texts[1], kBlank) << c.why << " " << module << ": any key clears the screen";
            EXPECT_EQ(run.standard_output, "") << c.why;
        }
}

TEST(TrigkurvMenu, IntroductionAndMenuWorkWithoutVga) {
    // The same keys as in the first test, but with the EGA setting that leads to the error box
    // elsewhere. No module is opened here, so the run must end with 0.
    const auto run = RunTrigkurv("{Snap}x{Snap}{F10}", RunOptions{{{"MATHDEMO_ADAPTER", "ega"}}});
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.texts.size(), 3u);
    EXPECT_EQ(run.texts[0], kIntroduction);
    EXPECT_EQ(run.texts[1], kMenu);
}

TEST(TrigkurvMenu, EscInEveryModuleLeadsBackToTheMenu) {
    // The entries have to be valid for their module. After a rejected value the form would start
    // again, and an Esc typed into a field is ignored, so the menu would not come back. The three
    // steps make sure that Esc is pressed with a curve already begun.
    const char* const modules[] = {
        "{F1}{Space*3}",
        "{F2}2{Enter}{Space*3}",
        "{F3}45{Enter}{Space*3}",
        "{F4}1{Enter}{Space*3}",
        "{F5}2{Enter}{Space*3}",
        "{F6}1{Enter}2{Enter}3{Enter}{Space*3}",
        "{F7}1{Enter}2{Enter}3{Enter}{Space*3}",
        "{F8}1{Enter}90{Enter}{Space*3}",
        "{F9}1{Enter}2{Enter}0{Enter}{Space*3}",
    };
    for (const char* module : modules) {
        // After Esc the menu is dumped, and F10 must still end the program normally.
        const auto run = RunTrigkurv(std::string("x") + module + "{Esc}{Snap}{F10}");
        EXPECT_EQ(run.exit_code, 0) << module;
        ASSERT_EQ(run.texts.size(), 2u) << module;
        EXPECT_EQ(run.texts[0], kMenu) << module;
        // The text alone does not show the video mode: a text screen is 400 pixels high, the
        // graphics screen 480.
        EXPECT_EQ(run.images[0].height, 400) << module << ": the menu is a text screen again";
    }
}

} // namespace
