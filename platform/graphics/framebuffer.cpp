// Indexed pixel memory of the graphics surface.
#include "platform/graphics/framebuffer.h"

namespace platform {

void Framebuffer::Reset(int width, int height, bool monochrome) {
    width_ = width;
    height_ = height;
    monochrome_ = monochrome;
    pixels_.assign(static_cast<size_t>(width) * height, 0);
    for (int i = 0; i < 16; ++i)
        palette_[i] = static_cast<uint8_t>(i);
}

} // namespace platform
