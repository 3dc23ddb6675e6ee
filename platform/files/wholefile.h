// Files written whole or not at all. The bytes go to a temporary file in the
// target's folder, which is renamed onto the target once everything is
// written and closed; on any error it is removed, so that a full disk leaves
// no half-written picture behind. A target that is there and is no regular
// file (a FIFO, a device, a folder, a socket) is refused before anything is
// opened: opening a FIFO for writing would wait for a reader without end.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

// Why a file could not be written: the errno of the failing call, or
// kNotRegularFile for a target that is no regular file (its text for a
// message: platform/filefailure.h).
struct FileFailure {
    static constexpr int kNotRegularFile = -1;
    int code = 0;
};

// Whether `path` may be written: nothing is there or a regular file is.
bool WritableTarget(const std::string& path, FileFailure& failure);

class WholeFile {
public:
    WholeFile() = default;
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    ~WholeFile(); // removes the temporary file unless it was committed

    // Checks the target and creates the temporary file beside it.
    bool Open(const std::string& path, FileFailure& failure);
    // The temporary file's stream, while open.
    std::FILE* stream() const { return stream_; }
    // Closes the temporary file and renames it onto the target; on failure
    // the temporary file is gone and the target is as it was.
    bool Commit(FileFailure& failure);

private:
    void Discard();

    std::string path_, temporary_;
    std::FILE* stream_ = nullptr;
};

// `bytes` as the whole of the file at `path`.
bool WriteWholeFile(const std::string& path, std::string_view bytes, FileFailure& failure);

} // namespace platform
