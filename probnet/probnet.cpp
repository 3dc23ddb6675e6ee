// probnet: how normal probability paper follows from the normal distribution
// function. After the title page the paper is drawn step by step; Enter ends
// the program.
#include "probnet/probnet.h"

#include "platform/calls/describe.h"
#include "platform/calls/graphicscalls.h"
#include "platform/calls/textcalls.h"
#include "probnet/paper.h"
#include "probnet/startup.h"

namespace probnet {

void Main() {
    using namespace platform;
    GraphicsStartup();
    SetBkColor(Black);
    SetColor(White);
    TitleScreen(TitleVariant::ProbabilityPaper);
    ClearViewPort();
    const PaperField field = DrawProbabilityPaper();
    // The S-curve runs from u = -3 at the paper's left edge to u = 3 at its right.
    DescribeFigure("Wahrscheinlichkeitsnetz: die S-Kurve der Normalverteilung G(u) (dick) für u von −3 bis 3, "
                   "waagerecht u, senkrecht G(u) von 0 unten bis 1 oben, dazu die Diagonale. Für p = 0,1 bis 0,9 "
                   "und p = 0,02 bis 0,08 und 0,92 bis 0,98 führt je ein Weg von der Höhe p nach rechts zur Kurve, "
                   "senkrecht zur Diagonale und weiter zum rechten Rand: dort steht p auf der Teilung des "
                   "Wahrscheinlichkeitsnetzes, die nach der Normalverteilung gestreckt ist.",
                   PlotArea{field.cx - field.width / 2, 0, field.cx + field.width / 2, field.height, std::nullopt});
    DrawEndHint(field.cx, field.width, field.height);
    ReadLn(); // one line; what was typed does not matter
    CloseGraph();
}

} // namespace probnet
