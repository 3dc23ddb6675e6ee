// Writing a screen as a vector picture: PDF (one A4 landscape page, see
// pagelayout.h) or SVG (the picture alone, its viewBox in device pixels shown
// at 4:3), both drawn by cairo from the same scene (scene.h), in the screen or
// the print palette.
//
// XOR drawing shows as a difference blend: in PDF as the blend mode
// /Difference; in SVG as the CSS property mix-blend-mode: difference, which
// browsers and librsvg follow (cairo writes it as SVG 1.2's comp-op, which
// nothing reads, so the export renames it). A reader without blend modes shows
// XOR drawing as if it had been copied.
//
// Text screens are text: the characters of the cells in DejaVu Sans Mono (as
// fontconfig finds it), each at its cell and scaled to fill it, so that the
// box-drawing characters join up.
#pragma once

#include "platform/export/exportformat.h"
#include "platform/export/sceneexport.h" // ReleaseExportCaches
#include "platform/export/screensource.h"
#include "platform/graphics/printpalette.h"

#include <string>

namespace platform {

// The file's bytes in `out`. Returns false, with the reason in `error`, when
// cairo fails.
bool ExportScreen(const ScreenSource& source, PaletteChoice palette, ExportFormat format, std::string& out,
                  std::string& error);

// The same, written to `path`. Returns false, with the reason in `error`, when
// the file cannot be written.
bool WriteScreenFile(const std::string& path, const ScreenSource& source, PaletteChoice palette, ExportFormat format,
                     std::string& error);

} // namespace platform
