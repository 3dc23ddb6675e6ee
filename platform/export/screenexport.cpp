// A screen as PDF or SVG: its scene (scene.h) through the writers (sceneexport.h).
#include "platform/export/screenexport.h"

#include "platform/export/scene.h"
#include "platform/export/sceneexport.h"
#include "platform/files/wholefile.h"

namespace platform {

bool ExportScreen(const ScreenSource& source, PaletteChoice palette, ExportFormat format, std::string& out,
                  std::string& error) {
    // Just the pointer for the shown kind is tested, so a text screen may leave `graphics` null
    // and a graphics screen `text`. The test precedes BuildScene, which returns a bare scene and
    // no error.
    if ((source.shown == ShownScreen::Text && !source.text) ||
        (source.shown == ShownScreen::Graphics && !source.graphics)) {
        error = "kein Bildschirm";
        return false;
    }
    return ExportScene(BuildScene(source, palette), format, source.title, out, error);
}

bool WriteScreenFile(const std::string& path, const ScreenSource& source, PaletteChoice palette, ExportFormat format,
                     std::string& error) {
    std::string bytes;
    // The bytes are complete in memory before the path is touched, so a failed export leaves an
    // existing file alone and passes on ExportScreen's reason.
    if (!ExportScreen(source, palette, format, bytes, error))
        return false;
    FileFailure failure;
    if (!WriteWholeFile(path, bytes, failure)) {
        error = path + " lässt sich nicht schreiben (Fehler " + std::to_string(failure.code) + ")";
        return false;
    }
    return true;
}

} // namespace platform
