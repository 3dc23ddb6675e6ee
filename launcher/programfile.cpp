// Finding a program's executable from the launcher's own path.
#include "launcher/programfile.h"

#include "launcher/catalog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef MATHDEMOS_PROGRAM_DIR
#define MATHDEMOS_PROGRAM_DIR "../libexec/mathdemos"
#endif

namespace launcher {

std::string ProgramFolder(const std::string& launcher_dir) {
    const std::string installed = launcher_dir + "/" MATHDEMOS_PROGRAM_DIR;
    struct stat info {};
    if (stat(installed.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return installed;
    return launcher_dir;
}

std::optional<std::string> ProgramFile(std::string_view name, std::string& error) {
    if (!FindProgram(name)) {
        error = "unknown program '" + std::string(name) + "'";
        return std::nullopt;
    }
    std::error_code failure;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure) {
        error = "cannot find the launcher's own folder: " + failure.message();
        return std::nullopt;
    }
    const std::string path = ProgramFolder(self.parent_path().string()) + "/" + std::string(name);
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        error = path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode) || access(path.c_str(), X_OK) != 0) {
        error = path + ": not an executable file";
        return std::nullopt;
    }
    return path;
}

} // namespace launcher
