// A scene (scene.h) written as SVG or PDF by hand, without cairo: for the web
// build, whose compiler has no cairo. The geometry is that of the cairo
// writer (sceneexport.h): the SVG is the picture alone, its viewBox in device
// pixels shown at 4:3 at the size it has on paper; the PDF is one A4
// landscape page with the picture placed as pagelayout.h says. XOR drawing is
// a difference blend, as there (SVG mix-blend-mode, PDF /BM /Difference).
//
// Text screens are drawn in the screen's own 8x16 font: each glyph is the
// rectangles of its pixels, defined once and used in every cell that shows it
// (an SVG <path> under <use>, a glyph of a Type 3 font in the PDF, whose text
// can be searched and copied through its ToUnicode map).
#pragma once

#include "platform/export/scene.h"

#include <string>
#include <string_view>

namespace platform {

std::string PlainSvg(const Scene& scene, std::string_view title);
std::string PlainPdf(const Scene& scene, std::string_view title);

} // namespace platform
