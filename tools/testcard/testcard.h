// testcard: every graphics operation on one screen, to look at on each adapter.
#pragma once

namespace testcard {

// The program's main routine, run by platform::RunProgram (or a test's in-process run).
void Main();

} // namespace testcard
