// DrawProbabilityPaper, DrawPaperCaption and DrawEndHint. Screen values are
// 16-bit integers; where they meet a Real6 the integer is converted first and
// the expression is computed in Real6, then rounded (halves away from zero).
#include "probnet/paper.h"

#include "mathcore/real6.h"
#include "mathcore/realfunc.h"
#include "mathcore/realtext.h"
#include "platform/calls/graphicscalls.h"
#include "platform/calls/textcalls.h"
#include "probnet/normal.h"

#include <string>

namespace probnet {

using mathcore::FromLongInt;
using mathcore::Real6;
using mathcore::Round;
using namespace platform;

namespace {

constexpr int kMarkPauseMs = 800;

// The screen field and the current drawing position.
struct Paper {
    int16_t h, w, cx, x_left, quarter;
    int16_t x, y;
};

// From the left edge at height y: across to the curve at the quantile of p,
// vertically to the diagonal, across to the right edge. Leaves x, y at the end.
void DrawPath(Paper& paper, Real6 p) {
    MoveTo(paper.x, paper.y);
    paper.x = int16_t(paper.cx + Round(FromLongInt(paper.w) * NormalQuantile(p) / FromLongInt(6)));
    LineTo(paper.x, paper.y);
    const Real6 from_left = FromLongInt(paper.x - paper.cx) + FromLongInt(paper.w) / FromLongInt(2);
    paper.y = int16_t(paper.h - Round(FromLongInt(paper.h) * from_left / FromLongInt(paper.w)));
    LineTo(paper.x, paper.y);
    paper.x = int16_t(paper.w / 2 + paper.cx);
    LineTo(paper.x, paper.y);
}

std::string Label(Real6 p) { return mathcore::StrReal(p, 5, 2, 5); }

// A path that starts at height y on the left edge and is labelled only on the right.
void DrawRightLabelledMark(Paper& paper, int16_t y, Real6 p) {
    paper.x = paper.x_left;
    paper.y = y;
    MoveTo(paper.x, paper.y);
    DrawPath(paper, p);
    MoveTo(paper.x + 10, paper.y - 5);
    OutText(Label(p));
    Delay(kMarkPauseMs);
}

} // namespace

void DrawPaperCaption(int16_t cx, int16_t w, int16_t h) {
    SetTextStyle(SansSerifFont, VertDir, 4);
    SetTextJustify(CenterText, CenterText);
    OutTextXY(cx - w / 2 - 90, h / 2, "\"Wahrscheinlichkeitsnetz\"");
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetTextJustify(LeftText, TopText);
}

void DrawEndHint(int16_t cx, int16_t w, int16_t h) {
    SetTextStyle(SansSerifFont, VertDir, 4);
    SetTextJustify(CenterText, CenterText);
    OutTextXY(cx + w / 2 + 90, h / 2, "Ende=Eingabetaste");
}

PaperField DrawProbabilityPaper() {
    const Real6 one = FromLongInt(1);
    Paper paper{};
    paper.h = int16_t(GetMaxY());
    paper.w = int16_t(Round(FromLongInt(paper.h) / mathcore::Sqrt(FromLongInt(2))));
    Real6 u = FromLongInt(-3);
    Real6 g = NormalCdf(u);
    paper.cx = int16_t(GetMaxX() / 2);
    paper.x_left = int16_t(paper.cx - paper.w / 2);
    paper.quarter = int16_t(paper.w / 4);
    paper.x = paper.x_left;
    paper.y = int16_t(Round((one - g) * FromLongInt(paper.h)));

    const int16_t h = paper.h;
    const int16_t xl = paper.x_left;
    const int16_t xr = int16_t(2 * paper.cx - xl);
    Line(xl, 0, xl, h);
    Line(paper.cx, 0, paper.cx, h);
    Line(xr, 0, xr, h);
    Line(xl, h, xr, 0);
    Line(xl, 0, xr, 0);
    Line(xl, h, xr, h);

    DrawPaperCaption(paper.cx, paper.w, paper.h);

    MoveTo(paper.x, paper.y);
    SetLineStyle(SolidLn, 0, ThickWidth);
    for (int i = 1; i <= 2 * paper.quarter; ++i) {
        u = FromLongInt(3 * i) / FromLongInt(paper.quarter) + FromLongInt(-3);
        g = NormalCdf(u);
        paper.x = int16_t(paper.x + 2);
        paper.y = int16_t(Round((one - g) * FromLongInt(paper.h)));
        LineTo(paper.x, paper.y);
    }
    SetLineStyle(SolidLn, 0, NormWidth);

    for (int i = 1; i <= 9; ++i) {
        const Real6 p = FromLongInt(i) / FromLongInt(10);
        paper.x = paper.x_left;
        paper.y = int16_t(h - Round(FromLongInt(h * i) / FromLongInt(10)));
        MoveTo(paper.x - 50, paper.y - 5);
        const std::string label = Label(p);
        OutText(label);
        DrawPath(paper, p);
        MoveTo(paper.x + 10, paper.y - 5);
        OutText(label);
        Delay(kMarkPauseMs);
    }

    SetColor(White);
    const Real6 hundred = FromLongInt(100);
    // The upper marks take h / 100 first; the order of the operations is part
    // of where a mark lands.
    for (int j = 2; j <= 8; j += 2) {
        const int16_t y = int16_t(h - Round(FromLongInt(h * j) / hundred));
        DrawRightLabelledMark(paper, y, FromLongInt(j) / hundred);
    }
    for (int j = 92; j <= 98; j += 2) {
        const int16_t y = int16_t(h - Round(FromLongInt(j) * (FromLongInt(h) / hundred)));
        DrawRightLabelledMark(paper, y, FromLongInt(j) / hundred);
    }

    return PaperField{paper.cx, paper.w, paper.h};
}

} // namespace probnet
