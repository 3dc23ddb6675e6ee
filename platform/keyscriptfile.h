// Reading the headless host's key script from a file (MATHDEMO_KEYS_FILE).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// Key scripts longer than this are refused: a script is typed by hand or made
// by a test, and a path to something endless must not fill memory.
inline constexpr size_t kMaxKeyScriptBytes = size_t{16} << 20;

// The content of the file at `path`: a regular file of at most
// kMaxKeyScriptBytes. A FIFO or device is refused before anything is read
// from it (it is opened without waiting, then looked at). The file's size is
// the first guess of the room needed; more is taken only as data arrives
// (a file that grows meanwhile), so that memory stays the size of the file.
// Null, with the reason in German in `error` (the path quoted), otherwise.
std::optional<std::string> ReadKeyScriptFile(const std::string& path, std::string& error);

} // namespace platform
