/*
 * Builds the German description of a stage's figure and passes it to the platform with the screen
 * rectangle of the plot. The equation depends on CaseNo, the constants come from the caller, and
 * the rectangle is read from Plot, so the clip window must be set before TellStageFigure is
 * called.
 */
#include "linode/figuretext.h"

#include "linode/field.h"
#include "linode/plot.h"
#include "platform/calls/describe.h"

namespace linode {

std::string StageEquation() {
    switch (CaseNo) {
    case 0: return "y′ − y = 0, allgemeine Lösung y = C · eˣ";
    case 1: return "y′ − y = x, allgemeine Lösung y = C · eˣ − x − 1";
    case 2: return "y′ − y = x², allgemeine Lösung y = C · eˣ − x² − 2x − 2";
    case 3: return "y′ − y = eˣ, allgemeine Lösung y = (C + x) · eˣ";
    default: return "y′ − y = sin x, allgemeine Lösung y = C · eˣ − (sin x + cos x) / 2";
    }
}

void TellStageFigure(const std::vector<std::string>& constants) {
    std::string text = "Gewöhnliche lineare Differentialgleichung 1. Ordnung: " + StageEquation() +
                       ". Achsen von −3 bis 3 mit Strichen im Abstand 1, das Richtungsfeld (hellgrün) "
                       "in Schritten von 0,25";
    if (constants.empty()) {
        text += "; noch keine spezielle Lösung.";
    } else {
        text += "; spezielle Lösungen (hellrot) für C = ";
        for (size_t i = 0; i < constants.size(); ++i)
            text += (i == 0 ? "" : "; ") + constants[i];
        text += ".";
    }
    // The clip window of the field in screen pixels: device y grows upwards.
    const int x1 = RoundDevice(Plot.vx1), x2 = RoundDevice(Plot.vx2);
    // The subtraction swaps the ends: the upper border vy2 gives the smaller row y1.
    const int y1 = Plot.max_y - RoundDevice(Plot.vy2), y2 = Plot.max_y - RoundDevice(Plot.vy1);
    // The middle row stands for y = 0, because the stage's window runs from -3 to 3.
    platform::DescribeFigure(text, platform::PlotArea{x1, y1, x2, y2, (y1 + y2) / 2});
}

} // namespace linode
