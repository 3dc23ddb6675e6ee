// Key scripts written as text: what the launcher hands to a program it
// starts and what a recording writes. The text parses back into the same
// items (platform/console/keyscript.h).
#pragma once

#include "platform/console/keyscript.h"

#include <string>
#include <string_view>

namespace platform {

// One item as script text: a named key in braces ({Enter}, {F6}, {Alt+X},
// with *N for a repeat), a character as itself ({{ for a brace), {Snap},
// {Wait N}. Empty for a key no script can name (none that a host delivers).
std::string ScriptItemText(const ScriptItem& item);

// {Adapter NAME}, the first item of a recording.
std::string AdapterItemText(std::string_view adapter);

// The items of `items` one after the other, after {Adapter NAME} when
// `adapter` is not empty.
std::string KeyScriptText(const KeyScript& items, std::string_view adapter = {});

} // namespace platform
