// Loading mathdemos-export.so with dlopen, and writing through it.
#include "platform/hosts/vectorexport.h"

#include "platform/export/exportmodule.h"
#include "platform/export/scene.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#ifndef MATHDEMOS_MODULE_DIR
#define MATHDEMOS_MODULE_DIR "../libexec/mathdemos"
#endif

namespace platform {
namespace {

std::mutex g_load_mutex;
const ExportModule* g_module = nullptr; // set once, under the mutex, then only read

void ReleaseAtExit() { g_module->release_caches(); }

// Where the module may be: beside the program, then in the program folder
// of an installed package (for the launcher in bin/).
std::vector<std::string> ModuleCandidates(std::string& error) {
    std::error_code failure;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure) {
        error = "cannot find the program's own folder: " + failure.message();
        return {};
    }
    const std::string dir = self.parent_path().string();
    return {dir + "/" + kExportModuleFile, dir + "/" MATHDEMOS_MODULE_DIR "/" + std::string(kExportModuleFile)};
}

const ExportModule* Open(const std::string& path, std::string& error) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : path + ": cannot be loaded";
        return nullptr;
    }
    using Entry = const ExportModule* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, kExportModuleEntry));
    const ExportModule* module = entry != nullptr ? entry() : nullptr;
    if (module == nullptr || module->version != kExportModuleVersion) {
        error = path + ": not the export module of this program";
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
    std::string where_error;
    const std::vector<std::string> candidates = ModuleCandidates(where_error);
    if (candidates.empty()) {
        error = where_error;
        return false;
    }
    for (const std::string& path : candidates) {
        if (access(path.c_str(), F_OK) != 0)
            continue;
        g_module = Open(path, error);
        if (g_module == nullptr)
            return false;
        std::atexit(ReleaseAtExit);
        return true;
    }
    error = std::string(kExportModuleFile) + " is missing (looked for " + candidates.front() + ")";
    return false;
}

bool WriteVectorFile(const std::string& path, const ScreenSource& source, PaletteChoice palette, ExportFormat format,
                     std::string& error) {
    if (!LoadVectorExport(error))
        return false;
    std::string bytes;
    if (!g_module->export_scene(BuildScene(source, palette), format, source.title, bytes, error))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int saved_errno = errno;
    if (std::fclose(file) != 0 || !written) {
        error = std::strerror(written ? errno : saved_errno);
        return false;
    }
    return true;
}

} // namespace platform
