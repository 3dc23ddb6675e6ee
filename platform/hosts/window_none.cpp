// Stands in for the window host in a build without SDL2.
#include "platform/hosts/hosts.h"

namespace platform {

bool WindowHostBuilt() { return false; }
bool WindowDisplayAvailable() { return false; }

int RunInWindow(const std::function<int(std::unique_ptr<Host>)>&, std::string& error) {
    error = "this build has no window host";
    return -1;
}

} // namespace platform
