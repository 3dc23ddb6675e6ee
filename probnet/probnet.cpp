// probnet: how normal probability paper follows from the normal distribution
// function. After the title page the paper is drawn step by step; Enter ends
// the program.
#include "probnet/probnet.h"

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
    DrawEndHint(field.cx, field.width, field.height);
    ReadLn(); // one line; what was typed does not matter
    CloseGraph();
}

} // namespace probnet
