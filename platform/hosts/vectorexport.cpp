// Loading mathdemos-export.so with dlopen, and writing through it.
#include "platform/hosts/vectorexport.h"

#include "platform/companionfile.h"
#include "platform/console/shownvalue.h"
#include "platform/systemerror.h"

#include "platform/export/exportmodule.h"
#include "platform/export/scene.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform {
namespace {

// Loads the export module on first use and writes pictures through it. WriteVectorFile calls
// LoadVectorExport, which sets g_module under this mutex, then has the module fill a buffer and
// writes that to the file. A failed load leaves g_module null, so the next call tries again.
std::mutex g_load_mutex;
const ExportModule* g_module = nullptr; // set once, under the mutex, then only read

void ReleaseAtExit() { g_module->release_caches(); }

// RTLD_NOW resolves the functions at once, so a missing one is reported here and not in the middle
// of an export.
const ExportModule* Open(const std::string& path, std::string& error) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error =
            ShownPath(path) + " lässt sich nicht laden" + (reason != nullptr ? std::string(" (") + reason + ")" : "");
        return nullptr;
    }
    using Entry = const ExportModule* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, kExportModuleEntry));
    const ExportModule* module = entry != nullptr ? entry() : nullptr;
    // A missing entry function, a null module and a different version all end here, before
    // anything else in the module is used.
    if (module == nullptr || module->version != kExportModuleVersion) {
        error = ShownPath(path) + " gehört zu einem anderen Build";
        dlclose(handle);
        return nullptr;
    }
    return module; // stays loaded for the rest of the process
}

} // namespace

bool LoadVectorExport(std::string& error) {
    std::lock_guard lock(g_load_mutex);
    if (g_module != nullptr)
        return true;
    const std::optional<std::string> path = FindCompanionFile(kExportModuleFile, CompanionUse::Module, error);
    if (!path)
        return false;
    g_module = Open(*path, error);
    if (g_module == nullptr)
        return false;
    // Reached once, after g_module is set, which ReleaseAtExit relies on.
    std::atexit(ReleaseAtExit);
    return true;
}

bool WriteVectorFile(const std::string& path, const ScreenSource& source, PaletteChoice palette, ExportFormat format,
                     std::string& error) {
    if (!LoadVectorExport(error))
        return false;
    std::string bytes;
    // The picture is complete before fopen, which empties an existing file, so a failed export
    // leaves that file as it was.
    if (!g_module->export_scene(BuildScene(source, palette), format, source.title, bytes, error))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = SystemErrorText(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Kept because fclose may change errno. fclose is checked too, since buffered bytes may reach
    // the disk only then.
    const int saved_errno = errno;
    if (std::fclose(file) != 0 || !written) {
        error = SystemErrorText(written ? errno : saved_errno);
        return false;
    }
    return true;
}

} // namespace platform
