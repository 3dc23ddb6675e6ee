// The window host of the programs: the module mathdemos-window.so, opened the
// first time a window is wanted. Where it is comes from the running
// executable's own path, never from the environment: beside the executable
// (a build, or the programs in libexec/mathdemos), or in ../libexec/mathdemos
// beside it (the launcher in bin/).
#include "platform/hosts/windowmodule.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string>

namespace platform {
namespace {

std::string ExecutableFolder() {
    std::array<char, 4096> path{};
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0)
        return "";
    std::string self(path.data(), static_cast<size_t>(n));
    const size_t slash = self.rfind('/');
    return slash == std::string::npos ? "" : self.substr(0, slash);
}

bool IsFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The module once loaded, or the reason why it is not there.
struct Loaded {
    const WindowModule* module = nullptr;
    std::string error;
};

Loaded LoadModule() {
    Loaded loaded;
    const std::string folder = ExecutableFolder();
    if (folder.empty()) {
        loaded.error = "der Ordner des Programms ist unbekannt";
        return loaded;
    }
    std::string path = folder + "/" + kWindowModuleFile;
    if (!IsFile(path)) {
        const std::string installed = folder + "/../libexec/mathdemos/" + kWindowModuleFile;
        if (IsFile(installed))
            path = installed;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        loaded.error = why != nullptr ? why : path;
        return loaded;
    }
    // The module stays loaded to the end: the host it makes lives in it.
    const auto entry = reinterpret_cast<WindowModuleEntry>(dlsym(handle, kWindowModuleEntry));
    const WindowModule* module = entry != nullptr ? entry() : nullptr;
    if (module == nullptr || !(module->stamp == WindowModuleStamp{})) {
        loaded.error = path + " gehört zu einem anderen Build";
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
