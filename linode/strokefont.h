// The plot unit's own vector font and PlotText, which letters the plot with it
// through the transformations and the clipping of the plot unit.
#pragma once

#include "linode/extended.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace linode {

inline constexpr int kFirstGlyph = 25;
inline constexpr int kGlyphCount = 102; // codes 25 to 126
inline constexpr char kPenByte = '?';

// x step of direction q is entry q, y step entry q + 2.
inline constexpr std::array<int16_t, 10> kSteps = {0, -1, -1, -1, 0, 1, 1, 1, 0, -1};

// Scale from a character's size to its 6-unit glyph grid.
inline const Ext kSixth = 0.16666667L;

struct Glyph {
    char bytes[24];
    int16_t count;
};

// The glyph of code 25..126.
const Glyph& GlyphOf(int code);

// The glyph code of a CP437 character: itself for 32..126, 31 down to 25 for
// ß ü ö ä Ü Ö Ä, the blank (32) for every other one.
int GlyphCode(uint8_t ch);

// Draws `text` (CP437) from the current world point along `angle` degrees, with
// character pitch `width` and glyph cell height `height` in world units, glyphs
// leaning by `slant` degrees. Leaves the current world point at the end of the
// text, n * width along the baseline, so that the next text continues the line.
void PlotText(std::string_view text, Stored angle, Stored width, Stored height, Stored slant);

} // namespace linode
