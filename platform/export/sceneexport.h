// A scene (scene.h) written as PDF or SVG through cairo: the part of the
// export that needs cairo, fontconfig and freetype. The programs reach it
// through a module they load only when they write a vector picture
// (exportmodule.h); tests and tools link it directly (platform_export).
#pragma once

#include "platform/export/exportformat.h"
#include "platform/export/scene.h"

#include <string>
#include <string_view>

namespace platform {

// The file's bytes in `out`; `title` is the document's title (may be empty).
// Returns false, with the reason in `error`, when cairo fails.
bool ExportScene(const Scene& scene, ExportFormat format, std::string_view title, std::string& out, std::string& error);

// Frees what cairo and fontconfig keep after drawing a text screen (the font
// and the fontconfig configuration). For the end of a process, when no export
// is under way and none follows; a leak checker counts them as lost otherwise.
void ReleaseExportCaches();

} // namespace platform
