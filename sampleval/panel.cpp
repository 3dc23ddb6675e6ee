// DrawProbabilityPanel and its tables of probabilities and labels. A quantile z
// is drawn at (Hp + 20) - [(z + 3.3) * Hp / 6.6], so that z = -3.3 lies on the
// bottom line of the panel and z = 3.3 on the top line.
#include "sampleval/panel.h"

#include "mathcore/nearest.h"
#include "mathcore/real6.h"
#include "mathcore/realfunc.h"
#include "platform/calls/graphicscalls.h"
#include "probnet/normal.h"

#include <array>
#include <cstdint>
#include <string>

namespace sampleval {

using mathcore::FromLongInt;
using mathcore::NearestReal6;
using mathcore::Real6;
using mathcore::Round;
using namespace platform;

namespace {

// Five-character labels, except " 0,5": the label of row i on the right is
// that of row 20 - i.
constexpr std::array<const char*, 19> kPanelMarkTexts = {
    "0.0005", "0.001", "0.005", "0.01", "0.05", "0.1",  "0.2",   "0.3",   "0.4",    "0.5",
    "0.6",    "0.7",   "0.8",   "0.9",  "0.95", "0.99", "0.995", "0.999", "0.9995",
};
// Entry i is entry i of kPanelMarkTexts as a percentage with a decimal comma: "0.005" goes with "
// 0,5". Both tables must keep the same length and order, and the marks must stay symmetric about
// 0.5, because the right-hand side reads this table backwards.
constexpr std::array<const char*, 19> kPanelLabels = {
    " 0,05", " 0,1 ", " 0,5",  " 1   ", " 5   ", "10   ", "20   ", "30   ", "40   ", "50   ",
    "60   ", "70   ", "80   ", "90   ", "95   ", "99   ", "99,5 ", "99,9 ", "99,95",
};
constexpr std::array<const char*, 12> kPanelMinorMarkTexts = {
    "0.002", "0.003", "0.004", "0.02", "0.03", "0.04", "0.96", "0.97", "0.98", "0.996", "0.997", "0.998",
};

template <std::size_t N>
std::array<Real6, N> Reals(const std::array<const char*, N>& texts) {
    std::array<Real6, N> values{};
    for (std::size_t i = 0; i < N; ++i)
        values[i] = NearestReal6(texts[i]);
    return values;
}

// The marks are converted on the first call and kept in a function-local static, so the returned
// reference stays valid and later calls convert nothing.
const std::array<Real6, 19>& PanelMarks() {
    static const std::array<Real6, 19> marks = Reals(kPanelMarkTexts);
    return marks;
}

const std::array<Real6, 12>& PanelMinorMarks() {
    static const std::array<Real6, 12> marks = Reals(kPanelMinorMarkTexts);
    return marks;
}

// The row of quantile z on a panel of height hp.
int16_t RowOf(Real6 z, int16_t hp) {
    static const Real6 kLow = NearestReal6("3.3");
    static const Real6 kRange = NearestReal6("6.6");
    // With hp = 330 one unit of z is 50 rows: z = 0 gives 350 - 165 = 185, z = 3.3 gives 20. A z
    // beyond 3.3 either way would leave the panel; the outermost marks, 0.0005 and 0.9995, lie at
    // about -3.29 and 3.29, just inside.
    return int16_t((hp + 20) - Round((z + kLow) * FromLongInt(hp) / kRange));
}

// -k as text in a field of width 2.
std::string TickLabel(int k) {
    // The sign is turned because k grows down the screen while u grows upwards: k = -3 gives " 3"
    // at the top, k = 3 gives "-3" at the bottom.
    std::string s = std::to_string(-k);
    return s.size() < 2 ? " " + s : s;
}

} // namespace

void DrawProbabilityPanel() {
    // The panel runs from row 20 to row hp + 20, which leaves 10 rows below it.
    const int16_t hp = int16_t(GetMaxY() - 30);
    // The width of one column follows from the panel height: hp = 330 gives 330 / 22.63, rounded
    // to 15.
    const int16_t b = int16_t(Round(FromLongInt(hp) / (FromLongInt(16) * mathcore::Sqrt(FromLongInt(2)))));
    const int16_t cx = int16_t(GetMaxX() / 2);
    const int16_t xl = int16_t(cx + b);
    const int16_t xr = int16_t(xl + 12 * b);
    const int16_t xa = int16_t(xl - 50);

    for (int i = 1; i <= 13; ++i) {
        // cx lies one column left of the panel, so i = 1 falls on xl and i = 13 on xr, the ends of
        // the horizontal lines.
        const int x = cx + i * b;
        Line(x, 20, x, hp + 20);
    }

    for (std::size_t i = 0; i < PanelMarks().size(); ++i) {
        const int16_t y = RowOf(probnet::NormalQuantile(PanelMarks()[i]), hp);
        MoveTo(xl - 40, y - 5);
        OutText(kPanelLabels[i]);
        Line(xl, y, xr, y);
        MoveTo(xr + 7, y - 5);
        // The right side shows the complement: beside " 0,05" at i = 0 stands entry 18, "99,95".
        OutText(kPanelLabels[kPanelLabels.size() - 1 - i]);
    }

    for (const Real6 mark : PanelMinorMarks()) {
        const int16_t y = RowOf(probnet::NormalQuantile(mark), hp);
        SetLineStyle(DottedLn, 1, NormWidth);
        Line(xl, y, xr, y);
    }
    SetLineStyle(SolidLn, 1, NormWidth);

    MoveTo(xl - 70, 5);
    OutText("100%*G(u)   x ->");
    MoveTo(xr - 2 * b - 5, 5);
    OutText("100%*(1-G(u))");

    MoveTo(xa, 20);
    LineTo(xa, hp + 20);
    MoveTo(xa - 5, hp / 2 + 20);
    LineRel(5, 0);

    static const Real6 kRange = NearestReal6("6.6");
    static const Real6 kHalf = NearestReal6("0.5");
    const int16_t xt = int16_t(xl - 55);
    for (int k = -3; k <= 3; ++k) {
        // This is RowOf's scale for z = -k, apart from rounding: with hp = 330, k = -3 gives row
        // 35, as RowOf does for z = 3.
        const int16_t y = int16_t(Round((FromLongInt(k) / kRange + kHalf) * FromLongInt(hp) + FromLongInt(20)));
        MoveTo(xt, y);
        LineRel(5, 0);
        MoveTo(xt - 20, y - 5);
        OutText(TickLabel(k));
        // u = 0 is the height of the solid line for 0.5, so it gets no dashed line.
        if (k != 0) {
            SetWriteMode(XORPut);
            SetLineStyle(DashedLn, 1, NormWidth);
            MoveTo(xt + 8, y);
            LineTo(xr, y);
        }
    }
    // DrawEvaluationTable is called next and expects solid lines and copy mode.
    SetLineStyle(SolidLn, 1, NormWidth);
    SetWriteMode(CopyPut);

    MoveTo(xt - 20, 25);
    OutText(" u=");
}

} // namespace sampleval
