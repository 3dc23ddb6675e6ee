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
// Smoothing On renders with anti-aliasing, as on-screen viewers do.
enum class Smoothing { Off, On };
bool RasterizePdf(std::string_view pdf, int width, int height, platform::RgbPicture& out, std::string& error,
                  PageSize* page = nullptr, Smoothing smoothing = Smoothing::Off);
// The PDF's title and the text of all its pages as poppler extracts it
// (empty when the file cannot be read).
std::string PdfTitle(std::string_view pdf);
std::string PdfText(std::string_view pdf);

bool RasterizeSvg(std::string_view svg, int width, int height, platform::RgbPicture& out, std::string& error);

// How many pages the PDF has (-1 when it cannot be read).
int PdfPageCount(std::string_view pdf);

} // namespace exporttest
