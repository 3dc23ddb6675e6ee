// The window host as a module loaded at run time (mathdemos-window.so), so
// that a run without a window never loads SDL and its chain of libraries: the
// programs link only the loader (windowload.cpp), which opens the module the
// first time a window is wanted. The module gives one table of entries; it
// comes from the same build as the program, which the table's stamp checks.
#pragma once

#include "platform/hosts/hosts.h"

#include <cstddef>

namespace platform {

// The module's file, looked for beside the running executable and, for the
// launcher in bin/, in ../libexec/mathdemos beside it.
inline constexpr const char* kWindowModuleFile = "mathdemos-window.so";
inline constexpr const char* kWindowModuleEntry = "mathdemos_window_module";

// What the module and its loader must agree on: a change of these types
// between two builds makes a module of the other build unusable.
struct WindowModuleStamp {
    int version = 1;
    size_t settings_size = sizeof(Settings);
    size_t picture_size = sizeof(Picture);
    size_t string_size = sizeof(std::string);
    size_t run_size = sizeof(RunWithHost);
    bool operator==(const WindowModuleStamp&) const = default;
};

struct WindowModule {
    WindowModuleStamp stamp;
    // Whether a real display is there (not SDL's offscreen or dummy driver).
    bool (*display_available)(const Settings& settings);
    // Opens the window on this thread and runs the program on a thread of its own.
    int (*run)(const Settings& settings, const RunWithHost& run, std::string& error);
};

using WindowModuleEntry = const WindowModule* (*)();

// Defined in the module (window.cpp).
bool WindowDisplayReal(const Settings& settings);
int RunWindowHost(const Settings& settings, const RunWithHost& run, std::string& error);

} // namespace platform

// The module's entry (windowentry.cpp), found by its name kWindowModuleEntry.
extern "C" const platform::WindowModule* mathdemos_window_module();
