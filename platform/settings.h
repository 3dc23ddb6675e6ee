// The settings of the emulated machine, read from the environment before a
// program starts: MATHDEMO_HOST (window | terminal | headless) and
// MATHDEMO_ADAPTER (vga | ega | herc | cga | none). A program itself takes no
// command line; these belong to the machine it runs on.
#pragma once

#include "platform/machine.h"

#include <optional>
#include <string_view>

namespace platform {

enum class HostKind { Window, Terminal, Headless };

inline constexpr std::string_view kHostNames = "window, terminal, headless";
inline constexpr std::string_view kAdapterNames = "vga, ega, herc, cga, none";

std::optional<HostKind> ParseHostKind(std::string_view name);
std::optional<Adapter> ParseAdapter(std::string_view name);

} // namespace platform
