// testcard: one 640x480 screen with every operation of the graphics library, to
// be checked by eye on each adapter: line styles and widths, a star of lines in
// all directions, XOR over lines and bars, the fill styles, viewports with
// clipping on and off (with lines whose ends lie millions of pixels away), the
// nine justifications, the colours, and every font in both directions with the
// German letters. Waits for a key, then ends.
#include "tools/testcard/testcard.h"

#include "platform/calls/exit.h"
#include "platform/calls/graphicscalls.h"
#include "platform/calls/textcalls.h"
#include "platform/console/cp437.h"

#include <cmath>
#include <string>

namespace testcard {

using namespace platform;

namespace {

void Label(int x, int y, const std::string& utf8) {
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetTextJustify(LeftText, TopText);
    OutTextXY(x, y, Cp437(utf8));
}

void LineStyles() {
    const char* names[] = {"Solid", "Dotted", "Center", "Dashed", "User"};
    for (int i = 0; i < 5; ++i)
        for (int w = 0; w < 2; ++w) {
            const int y = 40 + (2 * i + w) * 11;
            Label(10, y - 3, std::string(names[i]) + (w ? " 3" : " 1"));
            SetLineStyle(i, 0xF0A0, w ? ThickWidth : NormWidth);
            Line(90, y, 200, y);
        }
    SetLineStyle(SolidLn, 0, NormWidth);
}

void Star() {
    const int cx = 285, cy = 95, r = 55;
    for (int i = 0; i < 32; ++i) {
        const double a = i * 3.14159265358979 / 16;
        SetColor(1 + i % 15);
        Line(cx, cy, cx + static_cast<int>(std::lround(r * std::cos(a))),
             cy - static_cast<int>(std::lround(r * std::sin(a))));
    }
    SetColor(White);
    Rectangle(cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2);
}

void Xor() {
    Label(365, 30, "XOR");
    SetColor(White);
    for (int x = 370; x <= 510; x += 10)
        Line(x, 42, x, 150);
    SetFillStyle(SolidFill, Red);
    Bar(450, 110, 505, 145);
    SetWriteMode(XORPut);
    SetLineStyle(DashedLn, 0, NormWidth);
    for (int y = 50; y <= 100; y += 10)
        Line(365, y, 515, y);
    SetLineStyle(SolidLn, 0, NormWidth);
    SetColor(Yellow);
    Rectangle(440, 100, 515, 140);
    Rectangle(370, 120, 400, 145); // drawn twice: gone again
    Rectangle(370, 120, 400, 145);
    SetWriteMode(CopyPut);
    SetColor(White);
}

void Fills() {
    Label(530, 30, "Fill 0-11");
    for (int i = 0; i < 12; ++i) {
        const int x = 530 + (i % 3) * 35, y = 42 + (i / 3) * 27;
        SetFillStyle(SolidFill, DarkGray);
        Bar(x, y, x + 29, y + 22);
        SetFillStyle(i, 1 + i);
        Bar(x + 2, y + 2, x + 27, y + 20);
    }
}

// The same drawing in a viewport: lines, a thick line, a bar and a text that
// overhang the viewport. With clipping on, the two lines reach millions of
// pixels beyond it; with clipping off they overhang by 12 pixels.
void ViewPortDemo(int x1, int y1, int clip, const char* title) {
    const int far = clip == ClipOn ? 10'000'000 : 12;
    const int x2 = x1 + 170, y2 = y1 + 80;
    if (y2 > GetMaxY())
        return; // the screen is too low for this viewport
    Label(x1, y1 - 12, title);
    SetColor(DarkGray);
    Rectangle(x1 - 1, y1 - 1, x2 + 1, y2 + 1);
    SetViewPort(x1, y1, x2, y2, clip);
    SetColor(LightGreen);
    Line(-2 * far, 20 - far, 170 + 2 * far, 105 + far); // slope 1/2 through (0, 20)
    SetColor(LightCyan);
    const int up = clip == ClipOn ? 1'000'000'000 : 12, down = clip == ClipOn ? 1'000'000'000 : 92;
    Line(80 + up, -up, 80 - down, down); // the anti-diagonal through (80, 0)
    SetColor(Yellow);
    SetLineStyle(SolidLn, 0, ThickWidth);
    Line(120, 60, 190, 90);
    SetLineStyle(SolidLn, 0, NormWidth);
    SetFillStyle(HatchFill, LightRed);
    Bar(140, -10, 185, 30);
    SetColor(White);
    SetTextStyle(TriplexFont, HorizDir, 2);
    OutTextXY(-8, 50, Cp437("Größe"));
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
}

void Justification() {
    Label(430, 165, "Justify h x v");
    const int hs[] = {LeftText, CenterText, RightText}, vs[] = {TopText, CenterText, BottomText};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int x = 455 + i * 75, y = 195 + j * 30;
            SetColor(LightRed);
            Line(x - 3, y, x + 3, y);
            Line(x, y - 3, x, y + 3);
            SetColor(White);
            SetTextStyle(SansSerifFont, HorizDir, 1);
            SetTextJustify(hs[i], vs[j]);
            OutTextXY(x, y, "Ag");
        }
    SetTextJustify(LeftText, TopText);
}

void Colours() {
    for (int c = 0; c < 16; ++c) {
        const int x = 430 + (c % 8) * 26, y = 270 + (c / 8) * 26;
        SetFillStyle(SolidFill, c);
        Bar(x, y, x + 22, y + 22);
        SetColor(c == White ? Black : White);
        Label(x + 4, y + 8, std::to_string(c));
    }
    SetColor(White);
    Rectangle(429, 269, 429 + 8 * 26 - 3, 269 + 2 * 26 - 3);
}

void Fonts() {
    const std::string german = "Größe: äöü ÄÖÜ ß µσ";
    SetColor(White);
    Label(10, 272, "DefaultFont 1  " + german);
    SetTextStyle(DefaultFont, HorizDir, 2);
    OutTextXY(10, 284, Cp437("Größe 2"));
    SetTextStyle(DefaultFont, HorizDir, 3);
    OutTextXY(140, 282, Cp437("3 äß"));
    struct {
        int font, size;
        const char* name;
    } fonts[] = {{TriplexFont, 3, "Triplex 3"},
                 {SansSerifFont, 3, "SansSerif 3"},
                 {SmallFont, 5, "Small 5"},
                 {GothicFont, 3, "Gothic 3"}};
    for (int i = 0; i < 4; ++i) {
        SetColor(i == 0 ? Yellow : i == 1 ? LightCyan : i == 2 ? LightGreen : LightMagenta);
        SetTextStyle(fonts[i].font, HorizDir, fonts[i].size);
        MoveTo(10, 308 + i * 24);
        OutText(Cp437(std::string(fonts[i].name) + "  "));
        OutText(Cp437(german)); // continues where the name ended
    }
    // Sizes 1..10 of Small on one baseline.
    SetColor(White);
    SetTextJustify(LeftText, BottomText);
    MoveTo(10, 472);
    for (int size = 1; size <= 10; ++size) {
        SetTextStyle(SmallFont, HorizDir, size);
        OutText("A");
    }
    SetColor(LightGray);
    SetTextStyle(TriplexFont, HorizDir, 4);
    OutText(Cp437(" Ä4"));
    SetTextJustify(LeftText, TopText);
}

void Vertical() {
    SetColor(White);
    SetTextStyle(DefaultFont, VertDir, 1);
    OutTextXY(620, 330, Cp437("Vertikal äöü"));
    SetColor(Yellow);
    SetTextStyle(TriplexFont, VertDir, 2);
    OutTextXY(590, 330, Cp437("Größe"));
    SetColor(LightCyan);
    SetTextStyle(SansSerifFont, VertDir, 1);
    SetTextJustify(CenterText, CenterText);
    OutTextXY(560, 400, "Mitte");
    SetColor(LightRed);
    Line(555, 400, 565, 400);
    Line(560, 395, 560, 405);
    SetTextJustify(LeftText, TopText);
    SetColor(White);
}

} // namespace

void Main() {
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    if (GraphResult() != grOk) {
        StandardOutput("testcard: " + GraphErrorMsg(driver) + "\r\n");
        Exit(1);
    }
    SetColor(White);
    Rectangle(0, 0, GetMaxX(), GetMaxY());
    SetTextStyle(TriplexFont, HorizDir, 1);
    SetTextJustify(CenterText, CenterText);
    OutTextXY(GetMaxX() / 2, 12, Cp437("Testbild der Grafikoberfläche"));
    SetTextJustify(LeftText, TopText);
    LineStyles();
    Star();
    Xor();
    Fills();
    ViewPortDemo(20, 180, ClipOn, "ClipOn");
    ViewPortDemo(225, 180, ClipOff, "ClipOff");
    Justification();
    Colours();
    Fonts();
    Vertical();
    ReadKey();
    CloseGraph();
}

} // namespace testcard
