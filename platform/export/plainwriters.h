// A document (document.h) written as PDF or SVG, by hand: the same on every
// route, the window, the headless host and the web build (whose compiler has
// no cairo). Everything is plain filled ink, with no transparency and no blend,
// so that every reader and printer path shows it alike and keeps it as
// vectors. The texts of the screens are a text layer of invisible text
// (PDF text render mode 3, SVG text without fill) over the pixels that show
// them, so that they can be searched and copied.
//
// The PDF has a page per document page, the document's title, the language
// (German) and its creator, and a structure of tagged parts (a figure per
// picture, the heading and the name line of a worksheet). The SVG is one page
// of the same size in millimetres, A4 landscape.
#pragma once

#include "platform/export/document.h"
#include "platform/export/scene.h"

#include <string>
#include <string_view>

namespace platform {

std::string DocumentPdf(const Document& document);
std::string DocumentSvg(const Document& document); // its first page

// One screen alone on its page.
std::string PlainSvg(const Scene& scene, std::string_view title);
std::string PlainPdf(const Scene& scene, std::string_view title);

} // namespace platform
