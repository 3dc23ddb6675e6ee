// A program run on the scripted host, looked at as assistive technology sees
// it: at each {Snap} and at the end, the access view's lines, description and
// announcement (platform/access/accessview.h), the figure the program told,
// and the curves of its plot area with their sound.
//
//     const auto looks = testsupport::RunAndLook(trigkurv::Main, "x{F1}{Space*90}{Snap}{Esc}{F10}");
//     EXPECT_FALSE(looks[0].trace.empty());
#pragma once

#include "platform/access/curvetrace.h"
#include "platform/graphics/driver.h"
#include "platform/graphics/figure.h"
#include "platform/host.h"
#include "platform/program.h"

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct Look {
    std::string when; // "snap 1", ..., "end"
    platform::VideoMode mode = platform::VideoMode::Text;
    std::vector<std::string> lines;
    int cursor_line = -1;
    std::string description;
    std::string announcement; // what is new since the look before
    platform::Figure figure;
    platform::CurveTrace trace; // empty without a plot area
};

// Typed keys reach the view as the web host hands them on, so that their echo is not announced.
std::vector<Look> RunAndLook(platform::ProgramMain main, std::string_view keys,
                             platform::Adapter adapter = platform::Adapter::Vga);

} // namespace testsupport
