// Stands in for the window host in a build without SDL2.
#include "platform/hosts/hosts.h"

namespace platform {

bool WindowHostBuilt() { return false; }
bool WindowDisplayAvailable(const Settings&) { return false; }

int RunInWindow(const Settings&, const RunWithHost&, std::string& error) {
    error = "this build has no window host";
    return kHostCannotStart;
}

} // namespace platform
