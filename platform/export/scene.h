// A screen as vector shapes in device pixels, with the colours of a palette:
// filled polygons of plain ink (no transparency, no blend), and the texts that
// were drawn, as labels for a text layer that can be searched and copied. The
// picture is `width` x `height` device pixels (a text screen is 640 x 400) and
// is shown at 4:3 whatever its size. Every shape lies inside the picture; a
// pixel belongs to a shape when its centre lies inside.
//
// A graphics screen becomes its display list replayed as shapes: lines,
// outlines, bars, clears, pixels and glyph cells of the bitmap font exactly on
// the pixels they set, oblique lines and strokes as geometric bands one pixel
// (thick lines three) wide. Whatever XOR drawing left is written as the
// pixels' final colours (the list is replayed pixel by pixel), and of every
// rectangle only the pixels that nothing opaque covered later are kept, so
// that no covered edge shows through where a reader smooths edges. A text
// screen becomes the pixels of its 8x16 glyphs as rectangles of one path per
// colour, which join across cells without seams, and one label a row.
#pragma once

#include "platform/export/screensource.h"
#include "platform/graphics/printpalette.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct ScenePoint {
    double x, y;
};

// Polygons filled in one colour, with the nonzero rule; all of them are wound
// the same way, so overlapping ones stay filled.
struct SceneFill {
    Rgb colour{};
    std::vector<ScenePoint> points;
    std::vector<uint32_t> ends; // polygon k is points[ends[k-1] .. ends[k])
};

enum class LabelDirection : uint8_t { Right, Up };

// A text as it stands in the picture, for the text layer: its characters
// (UTF-8) along the box from (x, y), the top left corner of the first
// character, `length` along the text and `height` across it. Upward text
// starts at its box's bottom left corner and reads towards the top.
struct SceneLabel {
    std::string text;
    double x = 0, y = 0, length = 0, height = 0;
    LabelDirection direction = LabelDirection::Right;
};

struct Scene {
    int width = 0, height = 0;
    Rgb background{};
    std::vector<SceneFill> fills;   // painted in order over the background
    std::vector<SceneLabel> labels; // invisible, in reading order
};

// The scene of the shown screen in a palette.
Scene BuildScene(const ScreenSource& source, PaletteChoice palette);

// The labels' texts, one a line: what the picture says.
std::string SceneText(const Scene& scene);

} // namespace platform
