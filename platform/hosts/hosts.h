// The hosts and how RunProgram starts them. Every host starts through the same
// entry shape: from the settings it builds itself and hands itself to `run`,
// which runs the program on it and gives the exit status. A host that cannot
// start (no terminal, no display, an unwritable dump prefix) gives
// kHostCannotStart and the reason in `error`; the program then does not start.
#pragma once

#include "platform/host.h"
#include "platform/settings.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

using RunWithHost = std::function<int(std::unique_ptr<Host>)>;
using HostEntry = int (*)(const Settings& settings, const RunWithHost& run, std::string& error);
inline constexpr int kHostCannotStart = -1;

// What a build has: native builds the headless, terminal and (where built)
// window hosts with the settings of the environment; the web build its page,
// with the settings of the page's address.
std::optional<Settings> ReadBuildSettings(std::string& error);
// The host a run gets without MATHDEMO_HOST.
HostKind DefaultHost(const Settings& settings);
// The entry of a host, or null when this build does not have it.
HostEntry FindHost(HostKind kind);

// Headless: keys from the settings' script, a virtual clock, and dumps to
// PREFIX-K.png / PREFIX-K.txt / PREFIX.log when the dump prefix is not empty.
int RunHeadless(const Settings& settings, const RunWithHost& run, std::string& error);

// Terminal: the text screen on the ANSI terminal of stdin/stdout, which must be
// one of at least 80x25.
int RunOnTerminal(const Settings& settings, const RunWithHost& run, std::string& error);

// Window (SDL2): whether it was built, and whether a real display is there.
bool WindowHostBuilt();
bool WindowDisplayAvailable(const Settings& settings);
// Opens the window on this thread and runs the program on a thread of its own.
int RunInWindow(const Settings& settings, const RunWithHost& run, std::string& error);

// Web (WebAssembly build only): the program on its page.
int RunOnWebPage(const Settings& settings, const RunWithHost& run, std::string& error);

} // namespace platform
