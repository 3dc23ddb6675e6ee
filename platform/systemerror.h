// The reason of a failed system call in German, for messages a user or
// teacher reads (the C library's own texts are English unless a locale with
// its translations is installed and chosen).
#pragma once

#include <string>

namespace platform {

// The common reasons by name ("die Datei gibt es nicht"), any other as
// "Systemfehler N".
std::string SystemErrorText(int error_number);

} // namespace platform
