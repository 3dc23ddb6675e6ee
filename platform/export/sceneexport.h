// A scene (scene.h) written as PDF or SVG, alone on its page, by the writers
// of plainwriters.h, for the tests and tools that link platform_export.
#pragma once

#include "platform/export/exportformat.h"
#include "platform/export/scene.h"

#include <string>
#include <string_view>

namespace platform {

// The file's bytes in `out`; `title` is the document's title (may be empty).
// Returns false, with the reason in `error`, when there is nothing to write.
bool ExportScene(const Scene& scene, ExportFormat format, std::string_view title, std::string& out, std::string& error);

// Kept for the module's table: the writers keep no caches.
void ReleaseExportCaches();

} // namespace platform
