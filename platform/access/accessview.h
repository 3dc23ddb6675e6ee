// The model of what the screen says, for the hosts that present it to
// assistive technology (the web page mirrors it into its accessibility tree):
// the lines shown, the cursor's line, the description of a figure and what is
// new since the last look. A host looks now and then (a few times a second
// at most); the model itself keeps no time.
#pragma once

#include "platform/access/announcer.h"
#include "platform/graphics/figure.h"
#include "platform/host.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class AccessView {
public:
    // A key the program was given: its echo is not announced.
    void Typed(Key key);

    // Looks at the screen as the picture shows it (its text screen, and in
    // graphics mode its display list and figure). Gives whether the lines,
    // the cursor line or the description changed.
    bool Look(const Picture& picture);

    VideoMode mode() const { return mode_; }
    // Text mode: the 25 rows (blank ones empty). Graphics: the texts drawn.
    const std::vector<std::string>& lines() const { return lines_; }
    // The index in lines() of the cursor's row; -1 in graphics mode.
    int cursor_line() const { return cursor_line_; }
    // The figure's description in graphics mode; empty otherwise.
    const std::string& description() const { return description_; }
    // What is new since the last look (one look's news), empty for nothing.
    const std::string& announcement() const { return announcement_; }

private:
    Announcer announcer_;
    VideoMode mode_ = VideoMode::Text;
    std::vector<std::string> lines_;
    int cursor_line_ = -1;
    std::string description_;
    std::string announcement_;
};

} // namespace platform
