// pistab: pi from inscribed n-gons with the stable half-angle recurrence (numdemo/pi.cpp).
#pragma once

namespace pistab {

// The program's main routine, run by platform::RunProgram (or a test's in-process run).
void Main();

} // namespace pistab
