// Temporary file, write, close, rename.
#include "platform/files/wholefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace platform {

bool WritableTarget(const std::string& path, FileFailure& failure) {
    struct stat st; // of what a symbolic link points at, which is written through it
    if (stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return true;
        failure.code = errno;
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        failure.code = FileFailure::kNotRegularFile;
        return false;
    }
    return true;
}

WholeFile::~WholeFile() { Discard(); }

void WholeFile::Discard() {
    if (stream_ != nullptr)
        std::fclose(stream_);
    stream_ = nullptr;
    if (!temporary_.empty())
        unlink(temporary_.c_str());
    temporary_.clear();
}

bool WholeFile::Open(const std::string& path, FileFailure& failure) {
    Discard();
    if (!WritableTarget(path, failure))
        return false;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    static thread_local std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = folder + "." + name + "." + std::to_string(random() % 1000000) + ".part";
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            failure.code = errno;
            return false;
        }
        stream_ = fdopen(fd, "wb");
        if (stream_ == nullptr) {
            failure.code = errno;
            close(fd);
            unlink(candidate.c_str());
            return false;
        }
        path_ = path;
        temporary_ = candidate;
        return true;
    }
    failure.code = EEXIST;
    return false;
}

bool WholeFile::Commit(FileFailure& failure) {
    failure.code = 0;
    if (stream_ == nullptr) {
        failure.code = EBADF;
        return false;
    }
    const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_);
    const int flush_errno = errno;
    const bool closed = std::fclose(stream_) == 0;
    const int close_errno = errno;
    stream_ = nullptr;
    if (!flushed || !closed) {
        failure.code = !flushed ? flush_errno : close_errno;
        Discard();
        return false;
    }
    // The target may have become something else in the meantime; rename
    // replaces only a file, so check again.
    // The old file goes first: renamed over it, ext4 would write the new one
    // out at once (auto_da_alloc), several milliseconds a file. Between the
    // two calls there is no file of that name, never a partial one.
    if (!WritableTarget(path_, failure) || (unlink(path_.c_str()) != 0 && errno != ENOENT) ||
        rename(temporary_.c_str(), path_.c_str()) != 0) {
        if (failure.code == 0)
            failure.code = errno;
        Discard();
        return false;
    }
    temporary_.clear();
    return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, FileFailure& failure) {
    WholeFile file;
    if (!file.Open(path, failure))
        return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) != bytes.size()) {
        failure.code = errno != 0 ? errno : EIO;
        return false;
    }
    return file.Commit(failure);
}

} // namespace platform
