// A program started with its standard input, output or error closed would
// give that descriptor number to the first file it opens (the dump log, a
// picture), and its messages would land in that file. Opening /dev/null in
// the gaps first keeps descriptors 0 to 2 what they are meant to be.
#pragma once

namespace platform {

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed. Called
// first thing by RunProgram and the launcher.
void ReopenClosedStandardDescriptors();

} // namespace platform
