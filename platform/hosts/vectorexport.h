// Vector pictures of screens for the native hosts: the scene is built here
// (platform_scene), the PDF or SVG is written by cairo in the module
// mathdemos-export.so (platform/export/exportmodule.h). The module, and with
// it cairo, fontconfig and freetype, is loaded the first time a picture is
// asked for, so that a program that writes none starts without them. It is
// taken from the folder of the running program, or for the launcher in bin/
// from ../libexec/mathdemos, where the package installs it; never from a
// path that the environment names. Once loaded it stays, and the caches of
// cairo and fontconfig are freed when the process exits.
#pragma once

#include "platform/export/exportformat.h"
#include "platform/export/screensource.h"
#include "platform/graphics/printpalette.h"

#include <string>

namespace platform {

// Loads the module unless it is loaded; false, with the reason in `error`,
// when it is not there or does not fit this program. Safe from any thread.
bool LoadVectorExport(std::string& error);

// Writes the screen to `path`; false, with the reason in `error`, when the
// module cannot be loaded, cairo fails or the file cannot be written.
bool WriteVectorFile(const std::string& path, const ScreenSource& source, PaletteChoice palette, ExportFormat format,
                     std::string& error);

} // namespace platform
