// Rasterizes written pictures back to pixels at the mode's resolution without
// anti-aliasing, so that they can be held against the screen's own pixels:
// PDF with poppler's cairo renderer, the picture's place on the page stretched
// to width x height; SVG with librsvg, its viewBox stretched likewise, every
// shape drawn with crisp edges.
#pragma once

#include "platform/export/screenraster.h"

#include <string>
#include <string_view>

namespace exporttest {

struct PageSize {
    double width_pt = 0, height_pt = 0;
};

// False, with the reason in `error`, when the file cannot be read. `page`
// receives the size of the PDF's first page.
bool RasterizePdf(std::string_view pdf, int width, int height, platform::RgbPicture& out, std::string& error,
                  PageSize* page = nullptr);
bool RasterizeSvg(std::string_view svg, int width, int height, platform::RgbPicture& out, std::string& error);

// How many pages the PDF has (-1 when it cannot be read).
int PdfPageCount(std::string_view pdf);

} // namespace exporttest
