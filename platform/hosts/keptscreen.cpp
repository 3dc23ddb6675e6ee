// Sources of vector pictures from host pictures.
#include "platform/hosts/keptscreen.h"

namespace platform {

// Hands vector export a source that points to text cells and a display list, taken from the
// picture at hand or from a kept copy. Graphics need a display list, so Take turns a picture that
// has only pixels into one. Source gives nothing until Take has accepted a picture.
std::optional<ScreenSource> VectorSourceOf(const Picture& picture, const DisplayList* list, std::string_view title) {
    const bool graphics = picture.mode == VideoMode::Graphics;
    if (picture.text == nullptr || (graphics && list == nullptr))
        return std::nullopt;
    ScreenSource source;
    source.shown = graphics ? ShownScreen::Graphics : ShownScreen::Text;
    source.text = picture.text;
    if (graphics) {
        source.graphics = list;
        source.pixels = picture.pixels;
        source.monochrome = picture.monochrome;
        source.palette_map = picture.palette;
    }
    source.title = title;
    return source;
}

DisplayList RasterDisplayList(const Picture& picture) {
    Framebuffer framebuffer;
    framebuffer.Reset(picture.width, picture.height, picture.monochrome);
    // Pixels lie row after row: with width 320, point (5, 2) is read from index 645.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            framebuffer.Set(x, y, picture.pixels[static_cast<size_t>(y) * picture.width + x]);
    DisplayList list;
    list.Restart(framebuffer);
    return list;
}

void KeptScreen::Take(const Picture& picture) {
    const bool graphics = picture.mode == VideoMode::Graphics;
    // A picture that cannot be kept also retires the earlier one: its data stays in the members,
    // but Source gives nothing.
    kept_ = picture.text != nullptr && (!graphics || picture.display_list != nullptr || picture.pixels != nullptr);
    if (!kept_)
        return;
    shown_ = graphics ? ShownScreen::Graphics : ShownScreen::Text;
    text_ = *picture.text;
    if (graphics)
        list_ = picture.display_list != nullptr ? *picture.display_list : RasterDisplayList(picture);
    monochrome_ = picture.monochrome;
    palette_map_ = picture.palette;
}

std::optional<ScreenSource> KeptScreen::Source(std::string_view title) const {
    if (!kept_)
        return std::nullopt;
    ScreenSource source;
    source.shown = shown_;
    // Points into this object, so the next Take changes what the source refers to.
    source.text = &text_;
    // Taking a text screen leaves an older graphics list in place, so the list is handed out only
    // for graphics.
    if (shown_ == ShownScreen::Graphics) {
        source.graphics = &list_;
        source.monochrome = monochrome_;
        source.palette_map = palette_map_;
    }
    source.title = title;
    return source;
}

} // namespace platform
