// A value quoted for a message on a terminal: a setting, a path or a name that
// came from outside is shown between single quotes with its control
// characters visible (as \xNN, a backslash as \\, bytes that are no UTF-8
// likewise) and cut after a number of characters with "…", so that a value
// cannot clear the screen or fill it. Paths get more characters than other
// values, since their ends matter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr size_t kShownValueLength = 60;
inline constexpr size_t kShownPathLength = 240;

// 'value', made safe as above, cut after `length` characters.
std::string ShownValue(std::string_view value, size_t length = kShownValueLength);
// A path: ShownValue with kShownPathLength.
inline std::string ShownPath(std::string_view path) { return ShownValue(path, kShownPathLength); }

} // namespace platform
