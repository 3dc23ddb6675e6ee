// countloop: the counting loop with a real step that misses its end value.
#pragma once

namespace countloop {

// The program's main routine, run by platform::RunProgram (or a test's in-process run).
void Main();

} // namespace countloop
