// piunstab: pi from inscribed n-gons with the unstable half-angle recurrence (numdemo/pi.cpp).
#pragma once

namespace piunstab {

// The program's main routine, run by platform::RunProgram (or a test's in-process run).
void Main();

} // namespace piunstab
