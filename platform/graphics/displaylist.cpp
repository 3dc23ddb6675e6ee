// Recording into the display list, and how it stays bounded.
#include "platform/graphics/displaylist.h"

#include "platform/graphics/sparememory.h"

#include <algorithm>

namespace platform {
namespace {
struct ItemMemory;
using SpareItems = SpareMemory<std::vector<DrawItem>, ItemMemory>;
} // namespace

DisplayList::~DisplayList() { SpareItems::Leave(items_); }

void DisplayList::Restart(const Framebuffer& framebuffer) {
    width_ = framebuffer.width();
    height_ = framebuffer.height();
    items_.clear();
    SpareItems::Take(items_, 1); // a new list has none of its own
    text_.clear();
    folds_ = 0;
    const size_t count = static_cast<size_t>(width_) * height_;
    const uint8_t* pixels = framebuffer.data();
    // A framebuffer nothing was written to since its Reset is all 0.
    if (!framebuffer.Untouched() && std::any_of(pixels, pixels + count, [](uint8_t p) { return p != 0; }))
        base_.assign(pixels, pixels + count);
    else
        base_.clear();
}

void DisplayList::Clear() {
    items_.clear();
    text_.clear();
    base_.clear();
}

void DisplayList::Fold(const Framebuffer& framebuffer) {
    const size_t count = static_cast<size_t>(width_) * height_;
    base_.assign(framebuffer.data(), framebuffer.data() + count);
    items_.clear();
    text_.clear();
    ++folds_;
}

void DisplayList::Add(const DrawItem& item, std::string_view text) {
    if (item.bounds.empty())
        return;
    if (item.kind == DrawKind::Bar || item.kind == DrawKind::Clear) {
        // Every pixel of the bounds is written: what lies wholly under it is gone.
        const PixelRect screen{0, 0, static_cast<int16_t>(width_ - 1), static_cast<int16_t>(height_ - 1)};
        if (item.bounds == screen) {
            Clear();
            if (item.kind == DrawKind::Clear)
                return;
        }
        while (!items_.empty() && item.bounds.Contains(items_.back().bounds)) {
            const DrawItem& covered = items_.back();
            if (covered.kind == DrawKind::Text && covered.text_offset + covered.text_length == text_.size())
                text_.resize(covered.text_offset);
            items_.pop_back();
        }
    }
    items_.push_back(item);
    if (item.kind == DrawKind::Text) {
        items_.back().text_offset = static_cast<uint32_t>(text_.size());
        items_.back().text_length = static_cast<uint32_t>(text.size());
        text_.append(text);
    }
}

} // namespace platform
