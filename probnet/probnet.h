// probnet: how normal probability paper arises from the normal distribution.
#pragma once

namespace probnet {

// The program's main routine, run by platform::RunProgram (or a test's in-process run).
void Main();

} // namespace probnet
