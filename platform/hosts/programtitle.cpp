// Titles of papers.
#include "platform/hosts/programtitle.h"

namespace platform {

// Both functions fall back to the program's name when the title is empty.
std::string ProgramHeading(std::string_view name, std::string_view title) {
    return std::string(title.empty() ? name : title);
}

std::string DocumentTitle(std::string_view name, std::string_view title, int screen) {
    std::string text = title.empty() ? std::string(name) : std::string(title) + " (" + std::string(name) + ")";
    // Screen 0, the default, adds nothing; 2 turns "T (n)" into "T (n), Bild 2".
    if (screen > 0)
        text += ", Bild " + std::to_string(screen);
    return text;
}

} // namespace platform
