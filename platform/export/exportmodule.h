// The module mathdemos-export.so: the writer of sceneexport.h (the same
// hand-written PDF and SVG as the hosts write, plainwriters.h) behind one C
// entry point, for the loader of platform/hosts/vectorexport.h. The hosts now
// link the writers themselves and need no module. It is built with the
// programs, by the same compiler, and is only ever loaded by them, so the
// table may pass C++ types.
#pragma once

#include "platform/export/exportformat.h"
#include "platform/export/scene.h"

#include <string>
#include <string_view>

namespace platform {

// Raised whenever the table or the types it passes change.
inline constexpr int kExportModuleVersion = 2; // 2: scenes of plain ink with labels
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
