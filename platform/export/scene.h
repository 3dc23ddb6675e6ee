// A screen as vector shapes in device pixels, with the colours of a palette:
// filled polygons and, for the text screen, the characters of its cells. The
// picture is `width` x `height` device pixels (a text screen is 640 x 400) and
// is shown at 4:3 whatever its size. Every shape lies inside the picture; a
// pixel belongs to a shape when its centre lies inside.
//
// A graphics screen becomes its display list replayed as shapes: lines,
// outlines, bars, clears, pixels and glyph cells of the bitmap font exactly on
// the pixels they set, oblique lines and strokes as geometric bands one pixel
// (thick lines three) wide; XOR drawing becomes a difference blend.
#pragma once

#include "platform/export/screensource.h"
#include "platform/graphics/printpalette.h"

#include <cstdint>
#include <vector>

namespace platform {

struct ScenePoint {
    double x, y;
};

// Normal paints over what is there; Difference sets each channel to
// |below - colour|, which is how XOR drawing shows (see BuildScene).
enum class Blend : uint8_t { Normal, Difference };

// Polygons filled in one colour, with the nonzero rule; all of them are wound
// the same way, so overlapping ones stay filled.
struct SceneFill {
    Rgb colour{};
    Blend blend = Blend::Normal;
    std::vector<ScenePoint> points;
    std::vector<uint32_t> ends; // polygon k is points[ends[k-1] .. ends[k])
};

// A character of the text screen in its cell, 0-based.
struct SceneGlyph {
    char32_t code_point;
    int column, row;
};

struct SceneGlyphs {
    Rgb colour{};
    std::vector<SceneGlyph> glyphs;
};

struct Scene {
    int width = 0, height = 0;
    Rgb background{};
    std::vector<SceneFill> fills;  // painted in order over the background
    std::vector<SceneGlyphs> text; // painted last, in cells of cell_width x cell_height
    int cell_width = 8, cell_height = 16;
};

// The scene of the shown screen in a palette.
//
// XOR drawing (pixel ^= c) shows as a difference blend with a colour chosen so
// that drawing over the background gives the colour of c and drawing twice
// gives the background again: per channel background + colour where that fits,
// |background - colour| otherwise. This is exact in the cases XOR is used for,
// a colour drawn over background or over itself (with the screen palette on a
// black background, and with the print palette for black ink); XOR over a
// different colour is approximated.
Scene BuildScene(const ScreenSource& source, PaletteChoice palette);

} // namespace platform
