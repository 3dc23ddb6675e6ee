// The X error handler that drops a late wake-up message's BadWindow.
#include "platform/hosts/windowxerrors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <dlfcn.h>

namespace platform {
namespace {

using SetErrorHandler = XErrorHandler (*)(XErrorHandler);

XErrorHandler previous_handler = nullptr;

int DropLateWakeUp(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent)
        return 0;
    return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

} // namespace

void IgnoreLateWakeUpErrors() {
    if (previous_handler != nullptr)
        return;
    // Before SDL starts: SDL keeps the handler it finds and puts it back as
    // it closes its connections, which is when a late error is read. The
    // window module does not link libX11, so that it loads where there is
    // none; the library stays loaded for the handler.
    void* library = dlopen("libX11.so.6", RTLD_NOW);
    if (library == nullptr)
        return;
    if (const auto set_handler = reinterpret_cast<SetErrorHandler>(dlsym(library, "XSetErrorHandler")))
        previous_handler = set_handler(DropLateWakeUp);
}

} // namespace platform
