// DrawEvaluationTable. The headings are laid out by the advancing current
// position of OutText: column dividers and lowered indices are placed relative
// to where the previous text ended, so the columns follow the text widths.
#include "sampleval/worksheet.h"

#include "platform/calls/graphicscalls.h"
#include "platform/console/cp437.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace sampleval {

using namespace platform;

namespace {

// The literals are UTF-8, while OutText is given code page 437, where letters such as "ä" and "Σ"
// take one byte each.
void Text(std::string_view utf8) { OutText(Cp437(utf8)); }

// Moves by (dx, dy) from the current position, then writes.
void TextAt(int dx, int dy, std::string_view utf8) {
    MoveTo(GetX() + dx, GetY() + dy);
    Text(utf8);
}

} // namespace

void DrawEvaluationTable() {
    const int16_t xe = int16_t(GetMaxX() / 2 - 80);
    // The rows below yb hold the sample size and the estimates, whose dividers reach down to yb +
    // 70.
    const int16_t yb = int16_t(GetMaxY() - 80);

    MoveTo(5, 5);
    Text("Auswertung (annähernd)");
    MoveTo(5, 15);
    Text("normalvert. Stichprobenwerte:");

    MoveTo(5, 25);
    Text("Klassengr. x");
    // The index is written 5 rows lower, and the next call goes up by the same 5; unequal steps
    // would shift the rest of the heading.
    TextAt(3, 5, "j");
    TextAt(0, -5, "=");

    MoveTo(5, 35);
    Text("unten");
    // The divider stands where "unten" ended. The next text relies on Line leaving the current
    // position unchanged.
    Line(GetX(), 35, GetX(), yb);
    Text(" oben");
    Line(GetX() + 3, 25, GetX() + 3, yb);
    Text(" Mitte ");
    // The estimates block moves the current position away, so the end of "Mitte" is kept here for
    // the heading to resume from.
    const int sx = GetX();
    const int sy = GetY();

    MoveTo(sx - 60, yb + 10);
    Text("n(>50)=");
    MoveTo(5, yb + 20);
    Text("Schätzungen");
    MoveTo(5, yb + 30);
    Text(" für:  ");
    Line(GetX(), yb + 30, GetX(), yb + 70);
    Text("  numerisch:");
    Line(GetX(), yb + 30, GetX(), yb + 70);
    Text(" graphisch:");
    MoveTo(5, yb + 40);
    Text("µ");
    Line(5, yb + 55, xe, yb + 55);
    MoveTo(5, yb + 60);
    Text("σ");

    MoveTo(sx, sy);
    Line(sx - 3, 25, sx - 3, yb);
    Text("n");
    TextAt(0, 5, "j");
    Line(GetX(), 25, GetX(), yb);

    // Both lines of this two-line heading start at a.
    int a = GetX() + 3;
    MoveTo(a, 25);
    Text("h");
    TextAt(0, 3, "j");
    TextAt(0, -3, "=");
    MoveTo(a, 35);
    Text("n");
    TextAt(0, 3, "j");
    TextAt(0, -3, "/n");
    Line(GetX() + 2, 25, GetX() + 2, yb);

    a = GetX() + 10;
    MoveTo(a + 5, 25);
    Text("G");
    TextAt(0, 3, "j");
    TextAt(0, -3, "=");
    MoveTo(a, 35);
    Text("Σh");
    TextAt(0, 3, "j");

    // The division drops the remainder, so the last row line can lie up to 14 pixels above yb: yb
    // = 399 gives dy = 23 and a last line at 395.
    const int16_t dy = int16_t((yb - 50) / 15);
    for (int i = 1; i <= 15; ++i) {
        MoveTo(5, 50 + i * dy);
        LineTo(xe, 50 + i * dy);
    }
    Line(5, 50, xe, 50);
    Line(5, 50, 5, yb);
    Line(xe, 50, xe, yb);

    MoveTo(xe + 15, 10);
    SetTextStyle(DefaultFont, VertDir, 1);
    const std::string instruction = Cp437("über den oberen Klassengrenzen eintragen");
    OutText(instruction);
    // The vertical text starts at row 10, so w is the row where it ends, and the lines below
    // continue from there.
    const int w = TextWidth(instruction) + 10;
    MoveTo(xe + 20, w + 5);
    Text("j");
    MoveTo(xe + 15, w + 12);
    Text("W.-Netz: 100%*G");
    SetTextStyle(DefaultFont, HorizDir, 1);
}

} // namespace sampleval
