// What a terminal sends back on its own: the answer to the request for its
// primary device attributes (CSI c), "CSI ? params c". Every terminal answers
// it, and only after it has handled what was sent before, so that the answer
// tells that an earlier request (to grow) has been dealt with. Pure, so that it
// can be tested without a terminal.
#pragma once

#include <string>

namespace platform {

// The request, and whether `input` holds a whole answer to it: the first one is
// taken out of `input`, and the bytes around it (keys typed meanwhile) stay.
inline constexpr char kDeviceAttributesRequest[] = "\x1b[c";
bool TakeDeviceAttributesAnswer(std::string& input);

} // namespace platform
