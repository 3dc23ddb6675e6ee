// The titles a program's papers carry: the worksheet's heading is the
// catalogue's title (Settings::program_title), or the program's name where
// it has none; a document's title names both.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// `title`, or `name` when it is empty.
std::string ProgramHeading(std::string_view name, std::string_view title);

// A document's title: "TITLE (name)" (the name alone without a title), and
// for one screen of a run ", Bild K".
std::string DocumentTitle(std::string_view name, std::string_view title, int screen = 0);

} // namespace platform
