// One harmless X error the window host must survive.
#pragma once

namespace platform {

// SDL wakes its event loop from the program's thread with a message to the
// window, sent on a second X connection of its own. When that message and
// the window's end cross at the server, the server answers BadWindow on that
// connection, and Xlib's default handler ends the whole process with status
// 1 as SDL closes the connection. This puts a handler before Xlib's that
// drops exactly that error and hands every other one on. Call before SDL
// starts; does nothing where there is no libX11.
void IgnoreLateWakeUpErrors();

} // namespace platform
