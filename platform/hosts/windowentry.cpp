// The one symbol the window module exports: its table of entries.
#include "platform/hosts/windowmodule.h"

extern "C" __attribute__((visibility("default"))) const platform::WindowModule* mathdemos_window_module() {
    static const platform::WindowModule module{platform::WindowModuleStamp{}, platform::WindowDisplayReal,
                                               platform::RunWindowHost};
    return &module;
}
