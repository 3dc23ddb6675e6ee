// The stroked fonts of the graphics surface: glyphs as polylines in font units,
// generated from the Hershey fonts by tools/fontgen/gen_stroke_fonts.py.
//
// A glyph's points are relative to its origin on the baseline: x to the right
// from the left side bearing, y downwards (capitals have negative y). kPenUp
// separates the strokes of one glyph.
#pragma once

#include <cstdint>

namespace platform::fonts {

struct StrokePoint {
    int8_t x;
    int8_t y;
};

inline constexpr StrokePoint kPenUp{-128, -128};
inline bool IsPenUp(StrokePoint p) { return p.x == kPenUp.x && p.y == kPenUp.y; }

struct StrokeGlyph {
    uint16_t first;  // index of the first point in the font's point list
    uint16_t count;  // number of points, pen-up marks included; 0: no strokes
    uint8_t advance; // distance to the next glyph's origin
};

struct StrokeFont {
    const char* name;
    int8_t cap_height; // height of the capitals above the baseline
    int8_t descent;    // depth of the descenders below it
    // Pixels per font unit at text size s are kStrokeSizeScale[s] * unit / 256
    // vertically and kStrokeSizeScale[s] * x_unit / 256 along the text: a font
    // with a smaller unit is smaller at every size, x_unit condenses it.
    int8_t unit;
    int8_t x_unit;
    const StrokeGlyph* glyphs; // 256 entries, indexed by the CP437 code
    const StrokePoint* points;
};

extern const StrokeFont kTriplexFont;
extern const StrokeFont kSmallFont;
extern const StrokeFont kSansSerifFont;
extern const StrokeFont kGothicFont;

// Scale of text sizes 1..10 in 1/16 pixel per font unit (for a font of unit 16).
// Size 4 is the natural size, 1.5 pixels per unit: Triplex capitals are then
// 33 pixels high including the baseline row, 40 at size 5. Smaller sizes shrink
// more slowly than linearly so that size 1 stays legible.
inline constexpr int kStrokeSizeScale[11] = {0, 10, 13, 17, 24, 30, 36, 48, 60, 72, 96};

} // namespace platform::fonts
