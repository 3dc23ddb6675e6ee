// Exit unwinds to the run that started the program.
#include "platform/calls/exit.h"

#include "platform/program.h"

namespace platform {

void Exit(int code) { throw ProgramExit{code}; }

} // namespace platform
