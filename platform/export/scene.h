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

#include "platform/export/scenedata.h"
#include "platform/export/screensource.h"
#include "platform/graphics/printpalette.h"

#include <string>

namespace platform {

// The scene of the shown screen in a palette.
Scene BuildScene(const ScreenSource& source, PaletteChoice palette);

// The labels' texts, one a line: what the picture says.
std::string SceneText(const Scene& scene);

} // namespace platform
