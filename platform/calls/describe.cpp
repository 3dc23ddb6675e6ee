/*
 * Hands the figure to the current machine, with its own copy of the text.
 */
#include "platform/calls/describe.h"

#include "platform/machine.h"

namespace platform {

void DescribeFigure(std::string_view german_utf8, std::optional<PlotArea> plot) {
    Machine::Current().SetFigure(Figure{std::string(german_utf8), plot});
}

} // namespace platform
