// Reading the machine settings into their record: ParseSettings walks the
// table of settings (platform/settingtable.h) over a lookup of their values.
#pragma once

#include "platform/settings.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A setting's value by its name, or nothing when it is not set.
using SettingLookup = std::function<std::optional<std::string>(std::string_view name)>;

// Parses the settings that `lookup` gives. Null, with one line naming the
// setting and what is wrong with its value in `error` (German, the value
// shown safely: platform/console/shownvalue.h), when one is bad.
std::optional<Settings> ParseSettings(const SettingLookup& lookup, std::string& error);

// The settings of the process environment.
std::optional<Settings> SettingsFromEnvironment(std::string& error);

// Parses one setting's value into `settings`, as ParseSettings does (for
// tests that set up a machine from a setting's text). False, with the message
// in `error`, when the value is refused or `variable` is no setting.
bool ParseSetting(std::string_view variable, std::string_view value, Settings& settings, std::string& error);

} // namespace platform
