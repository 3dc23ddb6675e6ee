// Texts of file failures.
#include "platform/filefailure.h"

#include "platform/systemerror.h"

namespace platform {

// kNotRegularFile is -1 and no errno, so it must be caught before the system's texts are asked.
std::string FailureText(FileFailure failure) {
    if (failure.code == FileFailure::kNotRegularFile)
        return "dort steht keine gewöhnliche Datei";
    return SystemErrorText(failure.code);
}

} // namespace platform
