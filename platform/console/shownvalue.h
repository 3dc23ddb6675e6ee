// A value quoted for a message on a terminal: a setting, a path or a name that
// came from outside is shown between single quotes with its control
// characters visible (as \xNN, a backslash as \\, bytes that are no UTF-8
// likewise) and cut after kShownValueLength characters with "…", so that a
// value cannot clear the screen or fill it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr size_t kShownValueLength = 60;

// 'value', made safe as above.
std::string ShownValue(std::string_view value);

} // namespace platform
