// A scene through the hand-written writers.
#include "platform/export/sceneexport.h"

#include "platform/export/plainwriters.h"

namespace platform {

// A scene with a zero or negative side is refused before either writer runs, leaving `out` as it
// was. Any format other than Pdf becomes SVG.
bool ExportScene(const Scene& scene, ExportFormat format, std::string_view title, std::string& out,
                 std::string& error) {
    if (scene.width <= 0 || scene.height <= 0) {
        error = "leeres Bild";
        return false;
    }
    out = format == ExportFormat::Pdf ? PlainPdf(scene, title) : PlainSvg(scene, title);
    return true;
}

void ReleaseExportCaches() {}

} // namespace platform
