// The reason a file could not be written, in German, for a message after the
// file's name: the system's reason (systemerror.h), or that no regular file
// stands where the file was to go.
#pragma once

#include "platform/files/wholefile.h"

#include <string>

namespace platform {

std::string FailureText(FileFailure failure);

} // namespace platform
