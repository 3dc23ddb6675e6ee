// Pictures onto pages, documents into files.
#include "platform/hosts/paperfile.h"

#include "platform/export/plainwriters.h"
#include "platform/hosts/keptscreen.h"
#include "platform/hosts/programtitle.h"

namespace platform {

// Turns a picture into a page by way of a source and a scene, and writes finished documents as PDF
// or SVG.
std::optional<DocumentPage> PictureOnPaper(const Picture& picture, const DisplayList* list, const PaperChoice& choice) {
    // Declared at function level because `list` and the source may point to it until BuildScene
    // has read them.
    DisplayList raster;
    if (picture.mode == VideoMode::Graphics && list == nullptr) {
        if (picture.pixels == nullptr)
            return std::nullopt;
        raster = RasterDisplayList(picture);
        list = &raster;
    }
    const auto source = VectorSourceOf(picture, list, choice.program);
    // Reached without a source when the picture has no text cells, even if it is graphics with a
    // usable list.
    if (!source)
        return std::nullopt;
    std::optional<std::string> heading;
    if (choice.handout == Handout::On)
        heading = ProgramHeading(choice.program, choice.title);
    return ScreenPage(BuildScene(*source, choice.palette), heading);
}

bool BlankPage(const DocumentPage& page) {
    // Only picture parts count, so a worksheet's heading over an empty screen still leaves the
    // page blank; a single fill or label does not.
    for (const PagePart& part : page.parts)
        if (part.role == PartRole::Picture && (!part.scene.fills.empty() || !part.scene.labels.empty()))
            return false;
    return true;
}

bool WriteDocumentFile(const std::string& path, const Document& document, ExportFormat format, FileFailure& failure) {
    return WriteWholeFile(path, format == ExportFormat::Pdf ? DocumentPdf(document) : DocumentSvg(document), failure);
}

} // namespace platform
