// Finding a program's executable from the launcher's own path.
#include "launcher/programfile.h"

#include "launcher/catalog.h"
#include "platform/companionfile.h"
#include "platform/console/shownvalue.h"

namespace launcher {

std::optional<std::string> ProgramFile(std::string_view name, std::string& error) {
    if (!FindProgram(name)) {
        error = "das Programm " + platform::ShownValue(name) + " gibt es nicht";
        return std::nullopt;
    }
    return platform::FindCompanionFile(name, platform::CompanionUse::Program, error);
}

} // namespace launcher
