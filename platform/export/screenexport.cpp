// A screen as PDF or SVG: its scene (scene.h) written by cairo (sceneexport.h).
#include "platform/export/screenexport.h"

#include "platform/export/scene.h"
#include "platform/export/sceneexport.h"

#include <cstdio>

namespace platform {

bool ExportScreen(const ScreenSource& source, PaletteChoice palette, ExportFormat format, std::string& out,
                  std::string& error) {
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
    if (!ExportScreen(source, palette, format, bytes, error))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path + " lässt sich nicht schreiben";
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        error = path + " lässt sich nicht schreiben";
        return false;
    }
    return true;
}

} // namespace platform
