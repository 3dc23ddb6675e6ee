// The three hosts and how RunProgram creates them.
#pragma once

#include "platform/host.h"
#include "platform/keyscript.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Headless: keys from a parsed script, a virtual clock, and dumps to files
// PREFIX-K.png / PREFIX-K.txt / PREFIX.log when `dump_prefix` is not empty.
struct HeadlessOptions {
    std::vector<ScriptItem> script;
    std::string dump_prefix;
};
// Gives null and the reason in `error` when the dump prefix is not writable.
std::unique_ptr<Host> MakeHeadlessHost(HeadlessOptions options, std::string& error);

// Terminal: the text screen on the ANSI terminal of stdin/stdout. Gives null and
// the reason in `error` when there is no terminal or it is smaller than 80x25.
std::unique_ptr<Host> MakeTerminalHost(std::string& error);

// Window (SDL2): whether it was built, and whether a real display is there.
bool WindowHostBuilt();
bool WindowDisplayAvailable();
// Opens the window on this thread, runs `program` on a thread of its own with
// the window's host, and returns the status `program` returned. Gives -1 and the
// reason in `error` when no window can be opened.
int RunInWindow(const std::function<int(std::unique_ptr<Host>)>& program, std::string& error);

// Web (WebAssembly build only): runs `main` on its page with the adapter the
// page address names (?adapter=ega, default vga) and gives the exit status.
int RunOnWebPage(void (*main)());

} // namespace platform
