// The two vector formats a screen is written in.
#pragma once

#include <cstdint>

namespace platform {

enum class ExportFormat : uint8_t { Pdf, Svg };

} // namespace platform
