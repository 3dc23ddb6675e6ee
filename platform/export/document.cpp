// The pages of a document.
#include "platform/export/document.h"

#include "platform/export/textscene.h"

namespace platform {

namespace {

// A line of text in black on paper, `height` mm high from (left, top).
PagePart TextPart(std::string_view text, double left, double top, double height, PartRole role) {
    Scene scene = TextLineScene(text, PrintInk(0), kPaper);
    const double room = kPageWidthMm - kPageMarginMm - left;
    double width = height * scene.width / scene.height;
    if (width > room) { // a long title is made narrower, not cut off
        height *= room / width;
        width = room;
    }
    return PagePart{std::move(scene), PageBox{left, top, width, height}, role};
}

} // namespace

DocumentPage ScreenPage(Scene picture, const std::optional<std::string>& heading) {
    DocumentPage page;
    if (!heading) {
        page.parts.push_back(PagePart{std::move(picture), PicturePlace(), PartRole::Picture});
        return page;
    }
    constexpr HandoutPlaces places = HandoutLayout();
    page.parts.push_back(TextPart(*heading, places.left, places.heading_top, kHeadingHeightMm, PartRole::Heading));
    page.parts.push_back(TextPart(kNameLine, places.left, places.name_line_top, kNameLineHeightMm, PartRole::NameLine));
    page.parts.push_back(PagePart{std::move(picture), places.picture, PartRole::Picture});
    return page;
}

} // namespace platform
