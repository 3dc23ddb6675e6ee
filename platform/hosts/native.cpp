// The hosts of a native build: headless, terminal and window, with the
// settings of the process environment.
#include "platform/hosts/hosts.h"

#include "platform/settingparse.h"

namespace platform {

std::optional<Settings> ReadBuildSettings(std::string& error) { return SettingsFromEnvironment(error); }

HostKind DefaultHost(const Settings& settings) {
    return WindowHostBuilt() && WindowDisplayAvailable(settings) ? HostKind::Window : HostKind::Terminal;
}

HostEntry FindHost(HostKind kind) {
    switch (kind) {
    case HostKind::Headless: return RunHeadless;
    case HostKind::Terminal: return RunOnTerminal;
    case HostKind::Window: return WindowHostBuilt() ? RunInWindow : nullptr;
    case HostKind::Web: return nullptr;
    }
    return nullptr;
}

} // namespace platform
