// Titles from the catalogue.
#include "platform/hosts/programtitle.h"

#include "catalog/programs.h"

namespace platform {

std::string ProgramTitle(std::string_view name) {
    for (const catalog::Entry& entry : catalog::kPrograms)
        if (entry.name == name)
            return std::string(entry.title);
    for (const catalog::Entry& entry : catalog::kTools)
        if (entry.name == name)
            return std::string(entry.title);
    return std::string(name);
}

std::string DocumentTitle(std::string_view name, int screen) {
    const std::string title = ProgramTitle(name);
    std::string text = title == name ? title : title + " (" + std::string(name) + ")";
    if (screen > 0)
        text += ", Bild " + std::to_string(screen);
    return text;
}

} // namespace platform
