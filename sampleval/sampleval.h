// sampleval: the empty worksheet for evaluating a normally distributed sample.
#pragma once

namespace sampleval {

// The program's main routine, run by platform::RunProgram (or a test's in-process run).
void Main();

} // namespace sampleval
