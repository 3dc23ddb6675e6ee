// Reading a key script file without waiting on FIFOs and devices and without
// taking the room of the largest script allowed.
#include "platform/keyscriptfile.h"

#include "platform/console/shownvalue.h"
#include "platform/systemerror.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace platform {
namespace {

std::string TooLarge(const std::string& path) {
    return ShownPath(path) + " ist größer als " + std::to_string(kMaxKeyScriptBytes >> 20) + " MiB";
}

std::string Unreadable(const std::string& path, int error_number) {
    return ShownPath(path) + " kann nicht gelesen werden: " + SystemErrorText(error_number);
}

// Reads `fd` to its end, `guess` bytes at first. Gives false and the errno in
// `error_number` on a read error; stops one byte past the limit.
bool ReadAll(int fd, size_t guess, std::string& content, int& error_number) {
    content.resize(std::min(guess, kMaxKeyScriptBytes) + 1); // one more to see the end
    size_t used = 0;
    for (;;) {
        if (used == content.size()) {
            if (used > kMaxKeyScriptBytes)
                break;
            content.resize(std::min(used * 2, kMaxKeyScriptBytes + 1));
        }
        const ssize_t n = read(fd, content.data() + used, content.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error_number = errno;
            return false;
        }
        if (n == 0)
            break;
        used += static_cast<size_t>(n);
    }
    content.resize(used);
    return true;
}

} // namespace

std::optional<std::string> ReadKeyScriptFile(const std::string& path, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = Unreadable(path, errno);
        return std::nullopt;
    }
    std::string content;
    struct stat info {};
    int error_number = 0;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        error = ShownPath(path) + " ist keine gewöhnliche Datei";
    else if (static_cast<uint64_t>(info.st_size) > kMaxKeyScriptBytes)
        error = TooLarge(path);
    else if (!ReadAll(fd, static_cast<size_t>(info.st_size), content, error_number))
        error = Unreadable(path, error_number);
    else if (content.size() > kMaxKeyScriptBytes)
        error = TooLarge(path);
    close(fd);
    if (!error.empty())
        return std::nullopt;
    return content;
}

} // namespace platform
