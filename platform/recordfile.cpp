// The recording's file: a temporary file, renamed at the end.
#include "platform/recordfile.h"

#include "platform/console/shownvalue.h"
#include "platform/systemerror.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// The open recording's names for a signal handler, which may not allocate.
constexpr size_t kPathRoom = 4096;
char g_temporary[kPathRoom];
char g_path[kPathRoom];
volatile sig_atomic_t g_open = 0;

std::string Unwritable(const std::string& path, int error_number) {
    return ShownPath(path) + " lässt sich nicht schreiben: " + SystemErrorText(error_number);
}

} // namespace

void CompleteRecordingOnSignal() {
    if (!g_open)
        return;
    g_open = 0;
    rename(g_temporary, g_path);
}

std::unique_ptr<RecordFile> RecordFile::Open(const std::string& path, std::string& error) {
    if (path.empty() || path.size() + 8 > kPathRoom || path.back() == '/') {
        error = Unwritable(path, EINVAL);
        return nullptr;
    }
    std::vector<char> name(path.begin(), path.end());
    for (char c : std::string_view(".XXXXXX"))
        name.push_back(c);
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Unwritable(path, errno);
        return nullptr;
    }
    // The file gets the permissions a new file has, not mkstemp's owner-only ones.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    return std::unique_ptr<RecordFile>(new RecordFile(fd, path, name.data()));
}

RecordFile::RecordFile(int fd, std::string path, std::string temporary)
    : fd_(fd), path_(std::move(path)), temporary_(std::move(temporary)) {
    std::memcpy(g_temporary, temporary_.c_str(), temporary_.size() + 1);
    std::memcpy(g_path, path_.c_str(), path_.size() + 1);
    g_open = 1;
}

RecordFile::~RecordFile() {
    if (completed_)
        return;
    g_open = 0;
    close(fd_);
    unlink(temporary_.c_str());
}

void RecordFile::Flush() {
    size_t written = 0;
    while (written < pending_.size() && write_error_ == 0) {
        const ssize_t n = write(fd_, pending_.data() + written, pending_.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            write_error_ = n < 0 ? errno : EIO;
        else
            written += static_cast<size_t>(n);
    }
    pending_.clear();
}

bool RecordFile::Complete(std::string& error) {
    Flush();
    g_open = 0;
    const int closed = close(fd_);
    if (write_error_ == 0 && closed != 0)
        write_error_ = errno;
    if (write_error_ == 0 && rename(temporary_.c_str(), path_.c_str()) != 0)
        write_error_ = errno;
    if (write_error_ != 0) {
        unlink(temporary_.c_str());
        error = Unwritable(path_, write_error_);
        completed_ = true;
        return false;
    }
    completed_ = true;
    return true;
}

} // namespace platform
