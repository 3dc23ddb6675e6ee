// The settings of the tests themselves (how long a storm runs, where a test
// keeps pictures for a person to look at, what the probe program does): the
// one place the tests read the environment, as platform/settings.cpp is for
// the programs.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace testsupport {

// The value of the test setting `name`, or nothing when it is not set.
inline std::optional<std::string> TestSetting(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

} // namespace testsupport
