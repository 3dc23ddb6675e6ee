// What a vector picture of a screen is made from (platform/export), taken from
// the pictures a host receives: the source of the picture at hand, or a copy
// that outlives it. Only the display list is extra: the text cells and the
// pixels travel in every picture anyway.
#pragma once

#include "platform/console/textscreen.h"
#include "platform/export/screensource.h"
#include "platform/graphics/displaylist.h"
#include "platform/host.h"

#include <optional>
#include <string_view>

namespace platform {

// The source of what `picture` shows, with `list` as its display list (the
// picture's own or a copy of it) and the picture's pixels; valid as long as
// those are. Nothing when the picture is of graphics but `list` is null, or
// when it has no text cells.
std::optional<ScreenSource> VectorSourceOf(const Picture& picture, const DisplayList* list, std::string_view title);

// A display list whose base is the picture's pixels, for graphics that was not
// drawn through the surface (a picture without a display list). The picture
// must carry its pixels.
DisplayList RasterDisplayList(const Picture& picture);

// A copy of a picture's screen for a vector picture later: its text cells and,
// in graphics mode, its display list, palette and whether it is monochrome
// (pixels are not kept; a vector picture needs none).
class KeptScreen {
public:
    // Empty unless the picture has its text cells, and in graphics mode its
    // display list or its pixels (which then become the list, RasterDisplayList).
    void Take(const Picture& picture);
    bool empty() const { return !kept_; }
    std::optional<ScreenSource> Source(std::string_view title) const;

private:
    bool kept_ = false;
    ShownScreen shown_ = ShownScreen::Text;
    TextScreen text_;
    DisplayList list_;
    bool monochrome_ = false;
    std::array<uint8_t, 16> palette_map_{};
};

} // namespace platform
