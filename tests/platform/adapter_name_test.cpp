// The adapter setting names an adapter in any case (MATHDEMO_ADAPTER=EGA, and
// the web page's ?adapter=EGA, which reaches the same lookup); anything else
// is still refused with the list of names.
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::Adapter;

TEST(AdapterName, AnyCaseNamesTheAdapter) {
    struct Case {
        const char* value;
        std::optional<Adapter> adapter; // nothing: refused
        const char* why;
    };
    const Case cases[] = {
        {"ega", Adapter::Ega, "as documented"}, {"EGA", Adapter::Ega, "capitals, as on the page's links"},
        {"Herc", Adapter::Herc, "mixed case"},  {"VGA", Adapter::Vga, "the default named"},
        {"NONE", Adapter::None, "no graphics"}, {"E GA", std::nullopt, "a blank is no letter"},
        {"EGA2", std::nullopt, "another name"}, {"\xC3\x89GA", std::nullopt, "a letter outside ASCII is no E"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto settings = platform::ParseSettings(
            [&](std::string_view name) -> std::optional<std::string> {
                if (name == "MATHDEMO_ADAPTER")
                    return std::string(c.value);
                return std::nullopt;
            },
            error);
        if (c.adapter) {
            ASSERT_TRUE(settings) << c.why << ": " << error;
            EXPECT_EQ(settings->adapter, *c.adapter) << c.why;
        } else {
            EXPECT_FALSE(settings) << c.why;
            EXPECT_NE(error.find("erlaubt: vga, ega, herc, cga, none"), std::string::npos) << c.why << ": " << error;
        }
    }
}

} // namespace
