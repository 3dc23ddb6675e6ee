// The X error handler that drops a late wake-up message's BadWindow.
#include "platform/hosts/windowxerrors.h"

#include <SDL.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstring>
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
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0)
        return;
    // SDL has loaded libX11 already; the window module does not link it, so
    // that it loads where there is none.
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr)
        return;
    const auto set_handler = reinterpret_cast<SetErrorHandler>(dlsym(library, "XSetErrorHandler"));
    if (set_handler != nullptr && previous_handler == nullptr)
        previous_handler = set_handler(DropLateWakeUp);
    dlclose(library);
}

} // namespace platform
