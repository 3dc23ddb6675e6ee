// What the hosts put on paper: the screen of a picture they received as a
// page of a document (in a palette, as a worksheet with a header or not),
// and documents written whole as PDF or SVG (platform/files/wholefile.h).
#pragma once

#include "platform/export/document.h"
#include "platform/export/exportformat.h"
#include "platform/files/wholefile.h"
#include "platform/graphics/displaylist.h"
#include "platform/graphics/printpalette.h"
#include "platform/host.h"
#include "platform/settings.h" // Handout

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// How a host puts screens on paper, and whose they are: the program's name
// and its title from the catalogue (may be empty), for the header and the
// documents' titles (programtitle.h).
struct PaperChoice {
    PaletteChoice palette = PaletteChoice::Print;
    Handout handout = Handout::Off;
    std::string program, title;
};

// The page of what `picture` shows, `list` being its display list (null for
// graphics not drawn through the surface: then its pixels are the picture).
// Nothing when the picture has no screen to show.
std::optional<DocumentPage> PictureOnPaper(const Picture& picture, const DisplayList* list, const PaperChoice& choice);

// Whether a page shows nothing but the paper (a run's empty last screen).
bool BlankPage(const DocumentPage& page);

// The document as PDF (every page) or SVG (its first page) at `path`.
bool WriteDocumentFile(const std::string& path, const Document& document, ExportFormat format, FileFailure& failure);

} // namespace platform
