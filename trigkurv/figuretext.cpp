/*
 * Composes German sentences about the figures and passes them to platform::DescribeFigure along
 * with the plot area in pixels. The coefficients go through Number or Degrees into a formula, and
 * the figure functions wrap that in a sentence, with the shared scale text for the curve modules.
 * The area is computed from the screen metrics at the time of the call, so the graphics mode must
 * already be open.
 */
#include "trigkurv/figuretext.h"

#include "mathcore/realtext.h"
#include "platform/calls/describe.h"
#include "trigkurv/curve.h"
#include "trigkurv/graphics.h"

namespace trigkurv {
namespace {

// A coefficient as a German reader says it: decimal comma, no trailing zeros.
std::string Number(mathcore::Real6 x) {
    std::string text = mathcore::FormatReal(x, 4);
    // The check protects whole numbers: without a point, "30" would lose its zero. With one, the
    // loop stops at the point at the latest, so "2.5000" becomes "2.5" and "30.0000" becomes "30".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    for (char& c : text)
        if (c == '.')
            c = ',';
    // A tiny negative value can come out as "-0.0000", which the steps above shorten to "-0".
    if (text == "-0")
        text = "0";
    return text;
}

std::string Degrees(mathcore::Real6 x) { return Number(x) + "°"; }

const char* const kScales = "Die x-Achse reicht von 0 bis 2π (360°), Striche bei 1 bis 6; "
                            "die y-Achse von -2 bis 2, Striche bei ±1 und ±2.";

// The last member is the row of y = 0, the same MaxY / 2 on which the x axis is drawn.
platform::PlotArea HeardArea() {
    const Area area = PlotArea();
    return platform::PlotArea{area.x1, area.y1, area.x2, area.y2, MaxY / 2};
}

} // namespace

// The indices follow the order in which SelectCurve's coefficients are stored, so both must change
// together.
std::string CurveFormula(Curve curve, const Coefficients& k) {
    switch (curve) {
    case Curve::SinX: return "y = sin(x)";
    case Curve::ASinX: return "y = " + Number(k[0]) + " · sin(x)";
    case Curve::SinXPlusC: return "y = sin(x + " + Degrees(k[0]) + ")";
    case Curve::SinXPlusD: return "y = sin(x) + " + Number(k[0]);
    case Curve::SinBX: return "y = sin(" + Number(k[0]) + " · x)";
    case Curve::GeneralSine: return "y = " + Number(k[0]) + " · sin(" + Number(k[1]) + " · x + " + Degrees(k[2]) + ")";
    case Curve::SumOfSines:
        return "y = " + Number(k[0]) + " · sin(" + Number(k[1]) + " · x) + sin(" + Number(k[2]) + " · x)";
    case Curve::ProductOfSines: return "y = " + Number(k[0]) + " · sin(x) · sin(x + " + Degrees(k[1]) + ")";
    }
    return {};
}

void TellCurveFigure(Curve curve, const Coefficients& coefficients) {
    platform::DescribeFigure(
        "Kurve " + CurveFormula(curve, coefficients) +
            ", mit der Leertaste Schritt für Schritt gezeichnet über die Bezugskurve y = sin(x). " + kScales,
        HeardArea());
}

void TellSineFigure(int degrees) {
    platform::DescribeFigure("Die Sinusfunktion y = sin(x), gezeichnet von 0° bis " + std::to_string(degrees) +
                                 "°; die rote Strecke zeigt sin(" + std::to_string(degrees) + "°). " + kScales,
                             HeardArea());
}

void TellLissajousFigure(const Coefficients& k) {
    platform::DescribeFigure("Lissajous-Figur: x = sin(" + Number(k[0]) + " · t), y = sin(" + Number(k[1]) + " · t + " +
                                 Degrees(k[2]) + "), t von 0° bis 360°, im roten Rechteck um den Ursprung.",
                             HeardArea());
}

} // namespace trigkurv
