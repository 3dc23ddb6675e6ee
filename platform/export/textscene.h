// Text in the screen's own 8x16 font as a scene (scene.h): the text screen,
// and single lines of text such as a worksheet's header. The glyphs' pixels
// become rectangles, merged across cells into one path per colour, so that
// box-drawing characters join without seams; the characters become labels.
#pragma once

#include "platform/console/textscreen.h"
#include "platform/export/scenedata.h"
#include "platform/graphics/printpalette.h"

#include <string_view>

namespace platform {

// The text screen (640 x 400) in a palette, with one label a row.
Scene TextScreenScene(const TextScreen& text, PaletteChoice palette);

// One line of text (UTF-8; a character outside CP437 shows as '?') in cells of
// 8 x 16 pixels, `ink` on `paper`, with its label.
Scene TextLineScene(std::string_view utf8, Rgb ink, Rgb paper);

} // namespace platform
