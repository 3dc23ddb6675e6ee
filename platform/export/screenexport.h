// Writing a screen as a vector picture, alone on its A4 landscape page
// (pagelayout.h): PDF or SVG, from its scene (scene.h) in a palette, by the
// writers of plainwriters.h. For tests and tools; the hosts write documents
// through platform/hosts/paperfile.h.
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
