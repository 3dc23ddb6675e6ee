// Parsing of the machine settings.
#include "platform/settings.h"

namespace platform {

std::optional<HostKind> ParseHostKind(std::string_view name) {
    if (name == "window")
        return HostKind::Window;
    if (name == "terminal")
        return HostKind::Terminal;
    if (name == "headless")
        return HostKind::Headless;
    return std::nullopt;
}

std::optional<Adapter> ParseAdapter(std::string_view name) {
    if (name == "vga")
        return Adapter::Vga;
    if (name == "ega")
        return Adapter::Ega;
    if (name == "herc")
        return Adapter::Herc;
    if (name == "cga")
        return Adapter::Cga;
    if (name == "none")
        return Adapter::None;
    return std::nullopt;
}

} // namespace platform
