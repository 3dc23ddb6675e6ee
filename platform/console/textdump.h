// The text screen as UTF-8 text: 25 rows of 80 characters, each ending in a
// line feed. Used for dumps and for comparing screens in tests.
#pragma once

#include "platform/console/textscreen.h"

#include <string>

namespace platform {

std::string TextScreenToUtf8(const TextScreen& screen);

} // namespace platform
