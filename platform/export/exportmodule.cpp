// The entry point of mathdemos-export.so. The only symbol the module exports.
#include "platform/export/exportmodule.h"

#include "platform/export/sceneexport.h"

extern "C" __attribute__((visibility("default"))) const platform::ExportModule* mathdemos_export_module() {
    static const platform::ExportModule module{platform::kExportModuleVersion, platform::ExportScene,
                                               platform::ReleaseExportCaches};
    return &module;
}
