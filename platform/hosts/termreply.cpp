// Finding the terminal's answer among typed bytes.
#include "platform/hosts/termreply.h"

namespace platform {

// Runs from each ESC [ ? over digits and semicolons and erases through a closing c. A sequence
// ending otherwise is passed over; an unfinished answer stays in `input` and gives false.
bool TakeDeviceAttributesAnswer(std::string& input) {
    for (size_t start = input.find("\x1b[?"); start != std::string::npos; start = input.find("\x1b[?", start + 1)) {
        size_t end = start + 3;
        while (end < input.size() && ((input[end] >= '0' && input[end] <= '9') || input[end] == ';'))
            ++end;
        if (end < input.size() && input[end] == 'c') {
            input.erase(start, end + 1 - start);
            return true;
        }
    }
    return false;
}

} // namespace platform
