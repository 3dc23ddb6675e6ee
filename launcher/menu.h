// The launcher's menu: a full 80x25 text screen in the programs' own style (a
// double-line frame, the seven programs one a line, the marked one in inverse
// video). Up/Down, Home/End and the number keys mark a program, Enter starts
// it, Esc ends the menu. It runs on the current machine through the same
// console operations as the programs, so it works on every host.
#pragma once

#include <optional>
#include <string>

namespace launcher {

struct MenuState {
    size_t marked = 0;            // index into kPrograms
    std::string notice;           // a line under the menu (UTF-8), e.g. why a program did not start
    std::optional<size_t> chosen; // set when Enter started the marked program
};

// Shows the menu and reads keys until Enter or Esc.
void RunMenu(MenuState& state);

} // namespace launcher
