// The introduction screen and the selection menu, both full 25-line framed
// screens written with HighVideo.
#include "trigkurv/menu.h"

#include "platform/calls/textcalls.h"
#include "platform/console/cp437.h"
#include "platform/keys/keycodes.h"
#include "trigkurv/sinetable.h"
#include "trigkurv/textframe.h"

#include <array>

namespace trigkurv {

using platform::GotoXY;
using platform::ReadKey;

namespace {

// One blank, a bar, 76 columns and a bar make 79 characters, one short of an 80-column row. The
// bars stand in columns 2 and 79, so a text may occupy columns 3 to 78.
constexpr FrameShape kFullScreen{1, 76};
constexpr std::string_view kTitle = "D I E   A L L G E M E I N E   S I N U S - F U N K T I O N";

constexpr FrameLine Empty{FrameRow::Text};
constexpr FrameLine Top{FrameRow::Top};
constexpr FrameLine Separator{FrameRow::Separator};
constexpr FrameLine Bottom{FrameRow::Bottom};

// The column is that of the screen, counted from 1, not an offset behind the bar: AppendFrameLine
// turns the title's 12 into 12 - 1 - 2 = 9, nine blanks after the bar.
constexpr FrameLine Text(int column, std::string_view text) { return FrameLine{FrameRow::Text, column, text}; }

// Attribution: a made-up school; each line centred between the bars.
constexpr std::array<FrameLine, 25> kIntroduction = {
    Top,
    Empty,
    Text(12, kTitle),
    Empty,
    Separator,
    Empty,
    Text(26, "Version 1.0 - September 1992"),
    Empty,
    Text(8, "Freie Software für den Mathematikunterricht - Weitergabe erwünscht"),
    Empty,
    Text(14, "Fragen, Hinweise und Anregungen richten Sie bitte an:"),
    Empty,
    Text(30, "Fachschaft Mathematik"),
    Text(29, "Gymnasium am Lindenhang"),
    Text(33, "Am Lindenhang 7"),
    Text(30, "D-99999 Beispielstadt"),
    Text(29, "Telefon (00000) 12 34 56"),
    Empty,
    Text(23, "H A F T U N G S A U S S C H L U S S"),
    Text(9, "Die Benutzung erfolgt auf eigene Gefahr. Für Schäden, die durch"),
    Text(10, "den Gebrauch dieses Programms entstehen, wird nicht gehaftet."),
    Empty,
    Empty,
    Empty,
    Bottom,
};

// Entry i stands in screen row i + 1. SelectModule puts the cursor at column 59 of row 22, one
// blank behind the prompt, so the prompt must stay the 22nd entry.
constexpr std::array<FrameLine, 25> kMenu = {
    Top,
    Empty,
    Text(12, kTitle),
    Empty,
    Separator,
    Empty,
    Empty,
    Text(21, "Einführung sin(x)  .............   <F1>"),
    Text(21, "a * sin(x)                         <F2>"),
    Text(21, "sin(x + c)  ....................   <F3>"),
    Text(21, "sin(x) + d                         <F4>"),
    Text(21, "sin(b*x)  ......................   <F5>"),
    Text(21, "a * sin(b*x + c)                   <F6>"),
    Text(21, "a1*sin(b1*x) + sin(b2*x)  ......   <F7>"),
    Text(21, "a * sin(x) * sin(x+c2)             <F8>"),
    Text(21, "LISSAJOUS-Figuren  .............   <F9>"),
    Empty,
    Empty,
    Text(21, "Programmende  ..................  <F10>"),
    Empty,
    Empty,
    Text(34, "BITTE WÄHLEN SIE AUS ..."),
    Empty,
    Empty,
    Bottom,
};

} // namespace

void ShowIntroduction() {
    platform::ClrScr();
    platform::HighVideo();
    WriteFrame(kFullScreen, kIntroduction, LastLineEnd::Omitted);
    GotoXY(12, 24);
    platform::Write("MIT EINEM TASTENDRUCK KOMMEN SIE ZUR PROGRAMMAUSWAHL ... ");
    // An extended key arrives as a prefix and a scan code. Only the prefix is read here; the loop
    // in SelectModule skips the leftover code.
    ReadKey();
    FillSineTable();
    platform::ClrScr();
    platform::NormVideo();
}

int16_t SelectModule() {
    platform::ClrScr();
    platform::HighVideo();
    WriteFrame(kFullScreen, kMenu, LastLineEnd::Omitted);
    GotoXY(59, 22);
    // Leaves the loop with the prefix consumed, so the ReadKey in the return statement gets the
    // scan code, 59 for F1. Extended keys that are not on the menu, such as an arrow, are returned
    // too; Main then shows the menu again.
    while (ReadKey() != platform::kExtendedPrefix) {
    }
    platform::ClrScr();
    GotoXY(1, 1);
    return ReadKey();
}

} // namespace trigkurv
