// Looking a program up by its name.
#include "launcher/catalog.h"

namespace launcher {

std::optional<size_t> FindProgram(std::string_view name) {
    for (size_t i = 0; i < kPrograms.size(); ++i)
        if (kPrograms[i].name == name)
            return i;
    return std::nullopt;
}

} // namespace launcher
