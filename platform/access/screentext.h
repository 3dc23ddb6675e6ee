// The screens as text for assistive technology: the 80x25 text screen as 25
// lines, and the texts drawn on a graphics screen (the display list's texts)
// as lines in reading order. Frames and shading (box drawing and block
// characters) are decoration and read as blanks.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace platform {

class DisplayList;
class TextScreen;

// The rows of the text screen, top first, as UTF-8 without trailing blanks.
std::array<std::string, 25> TextScreenLines(const TextScreen& screen);

// The texts of a graphics screen: those on one text line (horizontal texts
// whose boxes share most of their height) joined from left to right, the
// lines from top to bottom, then the vertical texts from left to right. A text
// that a later bar or clear covers wholly is gone from the screen and left out.
std::vector<std::string> FigureTextLines(const DisplayList& list);

} // namespace platform
