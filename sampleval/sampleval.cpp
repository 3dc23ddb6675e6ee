// sampleval: an empty worksheet for the approximate evaluation of a normally
// distributed sample: the class table on the left, a panel of probability paper
// on the right. After the two title pages the sheet stays until Enter.
#include "sampleval/sampleval.h"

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
    ReadLn(); // one line; what was typed does not matter
    CloseGraph();
}

} // namespace sampleval
