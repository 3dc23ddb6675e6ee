// GraphicsStartup, OpenGraphics, ReportGraphicsError and TitleScreen.
#include "probnet/startup.h"

#include "platform/calls/exit.h"
#include "platform/calls/graphicscalls.h"
#include "platform/calls/textcalls.h"
#include "platform/console/cp437.h"

#include <string>

namespace probnet {

using namespace platform;

// Brings the program into graphics mode and shows its title page. GraphicsStartup registers
// drivers and fonts and then calls OpenGraphics; a failure on the way prints one line and exits
// with code 1. GraphDriver and GraphMode are shared state that InitGraph updates. TitleScreen must
// come afterwards, since it measures the screen and the font.
int GraphDriver = Detect;
int GraphMode = 0;

namespace {

struct DriverItem {
    BuiltinDriver driver;
    const char* name;
};

struct FontItem {
    BuiltinFont font;
    const char* name;
};

// Registration order; the names appear only in the error line.
constexpr DriverItem kDrivers[] = {
    {BuiltinDriver::Cga, "CGA"},  {BuiltinDriver::EgaVga, "EGA/VGA"}, {BuiltinDriver::Herc, "Herc"},
    {BuiltinDriver::Att, "AT&T"}, {BuiltinDriver::Pc3270, "PC 3270"},
};
constexpr FontItem kFonts[] = {
    {BuiltinFont::Gothic, "Gothic"},
    {BuiltinFont::SansSerif, "SansSerif"},
    {BuiltinFont::Small, "Small"},
    {BuiltinFont::Triplex, "Triplex"},
};

// The attribution block: four heading lines, five notice lines, a closing line.
constexpr const char* kHeading[] = {"FACHGRUPPE", "MATHEMATIK", "SCHULE AM", "ZAHLENWEG"};
constexpr const char* kNotice[] = {
    "Diese Programme entstanden für den Mathematikunterricht der Oberstufe",
    "und begleiten die Arbeitsblätter der Fachgruppe zur Stochastik.",
    "Sie dürfen für den Unterricht frei kopiert und weitergegeben werden,",
    "solange sie unverändert bleiben und dieser Hinweis erhalten bleibt.",
    "Für die Richtigkeit der Darstellungen wird keine Gewähr übernommen.",
};
constexpr const char* kClosing = "Fachgruppe Mathematik - Schule am Zahlenweg";

constexpr const char* kEndPage[] = {"Die Darstellung", "des folgenden", "Arbeitsblattes", "wird durch die",
                                    "Eingabetaste beendet !"};

constexpr int kTitleMs = 5500;
constexpr int kEndPageMs = 3500;

// Converts the UTF-8 literals to code page 437 for output. The text is centred on cx only while
// CenterText justification is set, so callers set that first.
void Centred(int cx, int y, const char* utf8) { OutTextXY(cx, y, Cp437(utf8)); }

} // namespace

void ReportGraphicsError(std::string_view name) {
    StandardOutput(std::string(name) + ": " + GraphErrorMsg(GraphResult()) + "\r\n");
    Exit(1);
}

void OpenGraphics() {
    // Set again on each call, because InitGraph replaces the request with its outcome.
    GraphDriver = Detect;
    InitGraph(GraphDriver, GraphMode, "");
    if (GraphResult() != grOk) {
        // The text comes from GraphDriver because reading GraphResult in the BGI resets it, and
        // the test above has already read it.
        StandardOutput("Graphics init error: " + GraphErrorMsg(GraphDriver) + "\r\n");
        Exit(1);
    }
}

void GraphicsStartup() {
    // Registration has to precede InitGraph, which picks from the registered drivers. A negative
    // return means failure, and the first one ends the program.
    for (const DriverItem& item : kDrivers)
        if (RegisterGraphDriver(item.driver) < 0)
            ReportGraphicsError(item.name);
    for (const FontItem& item : kFonts)
        if (RegisterGraphFont(item.font) < 0)
            ReportGraphicsError(item.name);
    OpenGraphics();
}

void TitleScreen(TitleVariant variant) {
    if (variant == TitleVariant::ProbabilityPaper)
        ClearViewPort();
    int cx = GetMaxX() / 2;

    SetTextStyle(TriplexFont, HorizDir, 5);
    SetTextJustify(CenterText, CenterText);
    // The line step of the whole page is the height of the large heading font.
    const int h = TextHeight("A");
    // With h = 40 the headings are centred at y = 20, 65, 110 and 155; the blocks below start from
    // 4 * h, so they move with the font height.
    for (int line = 0; line < 4; ++line)
        Centred(cx, line * (h + 5) + 20, kHeading[line]);

    SetTextStyle(TriplexFont, HorizDir, 3);
    Centred(cx, 4 * h + 50, "Software - Ergänzung zum Beitrag");
    Centred(cx, 4 * h + 80, "\"Auswertung von Meßergebnissen aus Stichproben\"");

    SetTextStyle(TriplexFont, HorizDir, 1);
    // The notices are 20 rows apart, from 4 * h + 160 to 4 * h + 240, which leaves 30 rows before
    // the closing line.
    for (int line = 0; line < 5; ++line)
        Centred(cx, 4 * h + 160 + 20 * line, kNotice[line]);
    Centred(cx, 4 * h + 270, kClosing);
    Delay(kTitleMs);

    if (variant != TitleVariant::EvaluationWorksheet)
        return;
    ClearViewPort();
    // The notices left the font at size 1, so the large size is selected again.
    SetTextStyle(TriplexFont, HorizDir, 5);
    SetTextJustify(CenterText, CenterText);
    cx = GetMaxX() / 2;
    // Uses a fixed step instead of the font height: y = 20, 80, 140, 200 and 260.
    for (int line = 0; line < 5; ++line)
        Centred(cx, 20 + 60 * line, kEndPage[line]);
    Delay(kEndPageMs);
}

} // namespace probnet
