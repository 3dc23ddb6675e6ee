// The double-line frames of trigkurv's text screens (introduction, menu, VGA
// error box): each line is some blanks, a frame bar, the inner columns and a
// frame bar, written at the cursor with HighVideo already in force.
#pragma once

#include <span>
#include <string_view>

namespace trigkurv {

enum class FrameRow { Top, Separator, Bottom, Text };

// One line of a frame. For FrameRow::Text, `text` (UTF-8) starts at screen
// column `column`; an empty text gives an empty framed line.
struct FrameLine {
    FrameRow row;
    int column = 0;
    std::string_view text = {};
};

// The geometry of a frame: `indent` blanks before the left bar and `inner`
// columns between the bars.
struct FrameShape {
    int indent;
    int inner;
};

enum class LastLineEnd { Written, Omitted };

// Writes the lines from the cursor on, each followed by a line end except the
// last one with LastLineEnd::Omitted (so that row 25 does not scroll the
// screen). The caller guarantees that every text lies within the inner columns.
void WriteFrame(FrameShape shape, std::span<const FrameLine> lines, LastLineEnd last);

} // namespace trigkurv
