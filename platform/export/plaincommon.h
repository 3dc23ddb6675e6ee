// What both hand-written writers (plainwriters.h) share: numbers written the
// same in every locale, the cells of a text screen's glyphs as rectangles,
// and the runs of characters a text screen is written in.
#pragma once

#include "platform/export/scene.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::plain {

// `value` with at most three decimals and no trailing zeros ("12", "0.5", "-3.125").
void AppendNumber(std::string& out, double value);

// A rectangle of pixels in a glyph cell, from its top left corner.
struct GlyphRect {
    int x, y, width, height;
};

// The lit pixels of a CP437 glyph of the 8x16 font as few rectangles: runs of
// a row, merged with the same run in the rows below.
std::vector<GlyphRect> GlyphRects(uint8_t code);

// The CP437 code that draws a scene glyph's character ('?' for none).
uint8_t GlyphCode(char32_t code_point);

// Characters of one colour side by side in a row.
struct GlyphRun {
    int column, row;
    std::vector<uint8_t> codes;
};
// The runs of each text group of the scene (in the order of scene.text). The
// blanks between two characters of a group are in the run, as spaces, where
// no character of another group stands: so that the words of a line come out
// of the file as they were on the screen.
std::vector<std::vector<GlyphRun>> GlyphRuns(const Scene& scene);

// Whether polygon k of a fill (points begin..end) is an axis-aligned rectangle;
// then its corners in x1, y1, x2, y2.
bool IsRectangle(const SceneFill& fill, uint32_t begin, uint32_t end, double& x1, double& y1, double& x2, double& y2);

} // namespace platform::plain
