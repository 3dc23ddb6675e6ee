// The graphics mode of the modules: the VGA start with its error box, the
// screen metrics every position is computed from, and the two drawing helpers
// that all screen areas and texts go through.
#pragma once

#include <cstdint>
#include <string_view>

namespace trigkurv {

// Set by OpenVgaGraphics at every module start.
extern int16_t MaxX;
extern int16_t MaxY;
extern int16_t CharWidth;  // TextWidth("X")
extern int16_t CharHeight; // TextHeight("X")

// Returns with the 640x480 16-colour mode open and the metrics set. Without a
// VGA adapter in that mode, or when the mode cannot be opened, shows the error
// box, waits for a key and ends the program with exit code 1.
void OpenVgaGraphics();

// Fills the rectangle with the background colour; the viewport is the whole
// screen with clipping on afterwards.
void ClearArea(int x1, int y1, int x2, int y2);

// OutTextXY of the UTF-8 text at (x, y) in the current colour.
void WriteAt(int x, int y, std::string_view text);

} // namespace trigkurv
