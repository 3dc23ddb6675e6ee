// sampleval: an empty worksheet for the approximate evaluation of a normally
// distributed sample: the class table on the left, a panel of probability paper
// on the right. After the two title pages the sheet stays until Enter.
#include "sampleval/sampleval.h"

#include "platform/calls/describe.h"
#include "platform/calls/graphicscalls.h"
#include "platform/calls/textcalls.h"
#include "probnet/startup.h"
#include "sampleval/panel.h"
#include "sampleval/worksheet.h"

namespace sampleval {

void Main() {
    using namespace platform;
    probnet::GraphicsStartup();
    probnet::TitleScreen(probnet::TitleVariant::EvaluationWorksheet);
    // A fresh mode brings every graphics setting back to its default.
    CloseGraph();
    probnet::OpenGraphics();
    SetColor(White);
    DrawProbabilityPanel();
    DrawEvaluationTable();
    DescribeFigure("Leeres Arbeitsblatt zur Auswertung einer normalverteilten Stichprobe. Links die Tabelle der "
                   "Klassen zum Ausfüllen. Rechts ein Streifen Wahrscheinlichkeitspapier: senkrecht 100 % · G(u) "
                   "von 0,05 % unten bis 99,95 % oben (rechts 100 % · (1 − G(u)) umgekehrt), nach der "
                   "Normalverteilung geteilt, links davon die u-Skala von −3 bis 3; waagerecht 12 Spalten für die "
                   "Klassen x. Noch ist nichts eingetragen.");
    ReadLn(); // one line; what was typed does not matter
    CloseGraph();
}

} // namespace sampleval
