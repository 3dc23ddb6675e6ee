// The module mathdemos-export.so: the cairo writer of sceneexport.h behind one
// C entry point, so that a program loads cairo, fontconfig and freetype only
// when it is asked for a PDF or SVG (platform/hosts/vectorexport.h loads it).
// The module is built with the programs, by the same compiler, and is only
// ever loaded by them, so the table may pass C++ types.
#pragma once

#include "platform/export/exportformat.h"
#include "platform/export/scene.h"

#include <string>
#include <string_view>

namespace platform {

// Raised whenever the table or the types it passes change.
inline constexpr int kExportModuleVersion = 1;
inline constexpr const char* kExportModuleFile = "mathdemos-export.so";
inline constexpr const char* kExportModuleEntry = "mathdemos_export_module";

struct ExportModule {
    int version;
    bool (*export_scene)(const Scene& scene, ExportFormat format, std::string_view title, std::string& out,
                         std::string& error);
    void (*release_caches)();
};

} // namespace platform

// The module's entry point: its table.
extern "C" const platform::ExportModule* mathdemos_export_module();
