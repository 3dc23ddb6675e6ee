// The names a program's papers carry: its German title from the catalogue
// (catalog/programs.json), and the titles of its documents.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The catalogue's title of the program `name` ("Zählschleife" for countloop),
// or the name itself for one the catalogue does not have.
std::string ProgramTitle(std::string_view name);

// A document's title: "TITLE (name)", and for one screen of a run ", Bild K".
std::string DocumentTitle(std::string_view name, int screen = 0);

} // namespace platform
