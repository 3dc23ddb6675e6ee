// trigkurv: the general sine function explored piece by piece, and Lissajous figures.
#pragma once

namespace trigkurv {

// The program's main routine, run by platform::RunProgram (or a test's in-process run).
void Main();

} // namespace trigkurv
