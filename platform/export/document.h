// What is put on paper: a document of A4 landscape pages (pagelayout.h), each
// the picture of one screen and, on a worksheet to hand out, a header above
// it. Every part of a page is a scene placed in a box; the writers
// (plainwriters.h) turn the document into PDF (every page) or SVG (its first
// page).
#pragma once

#include "platform/export/pagelayout.h"
#include "platform/export/scene.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What a part of the page is, for the document's structure.
enum class PartRole : uint8_t { Picture, Heading, NameLine };

struct PagePart {
    Scene scene;
    PageBox box; // the scene's picture stretched to this box
    PartRole role = PartRole::Picture;
};

struct DocumentPage {
    std::vector<PagePart> parts;
};

struct Document {
    std::string title; // UTF-8; may be empty
    std::vector<DocumentPage> pages;
};

// The line of a worksheet's header where the pupil writes.
inline constexpr std::string_view kNameLine = "Name: ____________________  Klasse: ________  Datum: ____________";

// A page with the picture of a screen. With a heading (the program's title)
// the page is a worksheet: the heading and the name line above the picture.
DocumentPage ScreenPage(Scene picture, const std::optional<std::string>& heading);

} // namespace platform
