// The window host of the programs: the module mathdemos-window.so, opened the
// first time a window is wanted, found as a companion of the running
// executable (platform/companionfile.h).
#include "platform/hosts/windowmodule.h"

#include "platform/companionfile.h"
#include "platform/console/shownvalue.h"

#include <dlfcn.h>

#include <string>

namespace platform {
namespace {

// The module once loaded, or the reason why it is not there.
struct Loaded {
    const WindowModule* module = nullptr;
    std::string error;
};

Loaded LoadModule() {
    Loaded loaded;
    const std::optional<std::string> found = FindCompanionFile(kWindowModuleFile, CompanionUse::Module, loaded.error);
    if (!found)
        return loaded;
    const std::string& path = *found;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        loaded.error =
            ShownPath(path) + " lässt sich nicht laden" + (why != nullptr ? std::string(" (") + why + ")" : "");
        return loaded;
    }
    // The module stays loaded to the end: the host it makes lives in it.
    const auto entry = reinterpret_cast<WindowModuleEntry>(dlsym(handle, kWindowModuleEntry));
    const WindowModule* module = entry != nullptr ? entry() : nullptr;
    if (module == nullptr || !(module->stamp == WindowModuleStamp{})) {
        loaded.error = ShownPath(path) + " gehört zu einem anderen Build";
        return loaded;
    }
    loaded.module = module;
    return loaded;
}

const Loaded& Module() {
    static const Loaded loaded = LoadModule();
    return loaded;
}

} // namespace

bool WindowHostBuilt() { return true; }

bool WindowDisplayAvailable(const Settings& settings) {
    if (!settings.display_named)
        return false;
    const Loaded& loaded = Module();
    return loaded.module != nullptr && loaded.module->display_available(settings);
}

int RunInWindow(const Settings& settings, const RunWithHost& run, std::string& error) {
    const Loaded& loaded = Module();
    if (loaded.module == nullptr) {
        error = "Kein Fenster: das Fenstermodul fehlt (" + loaded.error +
                "); MATHDEMO_HOST=terminal zeigt das Programm im Terminal";
        return kHostCannotStart;
    }
    return loaded.module->run(settings, run, error);
}

} // namespace platform
