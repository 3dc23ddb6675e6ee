// linode: the direction field and particular solutions of y' - y = g(x).
#pragma once

namespace linode {

// The program's main routine, run by platform::RunProgram (or a test's in-process run).
void Main();

} // namespace linode
