// Finding the modules and programs that come with the running executable.
#include "platform/companionfile.h"

#include "platform/console/shownvalue.h"
#include "platform/systemerror.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace platform {

// Locates a file that belongs to an executable and checks that it can be used. FindCompanionFile
// resolves the running executable's path and hands it to FindCompanionFileOf, which gets the
// folder from CompanionFolder and then tests presence, file type and, for a program, execute
// permission, in that order. The first test that fails fills error and ends the search; on success
// error is left as it was.
std::string CompanionFolder(const std::string& executable) {
    const std::string own = std::filesystem::path(executable).parent_path().string();
    const std::string installed = own + "/" + std::string(kInstalledCompanionFolder);
    struct stat info {};
    if (stat(installed.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return installed;
    return own;
}

std::optional<std::string> FindCompanionFileOf(const std::string& executable, std::string_view name, CompanionUse use,
                                               std::string& error) {
    const std::string folder = CompanionFolder(executable);
    const std::string path = folder + "/" + std::string(name);
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        // Saved at once, because building the message makes further calls that may change errno.
        const int error_number = errno;
        if (error_number == ENOENT)
            error = ShownPath(path) + " fehlt";
        else
            error = ShownPath(path) + " ist nicht lesbar: " + SystemErrorText(error_number);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = ShownPath(path) + " ist keine gewöhnliche Datei";
        return std::nullopt;
    }
    // Only a program is tested for execute permission; a module passes once it is a regular file.
    if (use == CompanionUse::Program && access(path.c_str(), X_OK) != 0) {
        error = ShownPath(path) + " ist nicht ausführbar";
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> FindCompanionFile(std::string_view name, CompanionUse use, std::string& error) {
    std::error_code failure;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure) {
        error = "der Ordner des Programms ist unbekannt: " + SystemErrorText(failure.value());
        return std::nullopt;
    }
    return FindCompanionFileOf(self.string(), name, use, error);
}

} // namespace platform
