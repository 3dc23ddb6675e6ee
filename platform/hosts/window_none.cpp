// Stands in for the window host in a build without SDL2.
#include "platform/hosts/hosts.h"

namespace platform {

bool WindowHostBuilt() { return false; }
bool WindowDisplayAvailable(const Settings&) { return false; }

int RunInWindow(const Settings&, const RunWithHost&, std::string& error) {
    error = "Dieses Programm ist ohne Fenster gebaut (MATHDEMO_HOST=terminal zeigt es im Terminal)";
    return kHostCannotStart;
}

} // namespace platform
