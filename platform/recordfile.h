// The file of MATHDEMO_RECORD, written safely: the recording goes to a
// temporary file beside it (its name and a random end), written out whenever
// the program waits for someone to type, and gets the file's name when the
// run ends, so that a file of that name is always a whole recording. A run
// that a signal ends (Ctrl+C on the terminal) gets it too, as it stands.
#pragma once

#include "platform/keyrecorder.h"

#include <memory>
#include <string>

namespace platform {

class RecordFile final : public RecordSink {
public:
    // Creates the temporary file for `path`. Null, with the reason in German
    // (the path quoted) in `error`, where it cannot be written.
    static std::unique_ptr<RecordFile> Open(const std::string& path, std::string& error);
    // Removes the temporary file unless it was completed.
    ~RecordFile() override;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    void Write(std::string_view text) override { pending_ += text; }
    void Flush() override;
    // Writes the rest and renames the file. False, with the reason, when
    // that fails (the temporary file is removed then).
    bool Complete(std::string& error);

private:
    RecordFile(int fd, std::string path, std::string temporary);

    int fd_;
    std::string path_;
    std::string temporary_;
    std::string pending_;
    int write_error_ = 0; // errno of the first failed write
    bool completed_ = false;
};

// Renames the open recording's temporary file to its name, as written so far;
// for the handlers of the signals that end a run (async-signal-safe).
void CompleteRecordingOnSignal();

} // namespace platform
