// Owned copies of pictures, following the changed rows.
#include "platform/hosts/ownedpicture.h"

#include <algorithm>
#include <cstddef>

namespace platform {

// Keeps its own copy of the latest picture and copies only changed rows where the held pixels
// allow it. The size test reads the previous picture's fields, so Update must call TakeFields
// last. Changed rows add up over several Updates, while Assign starts them afresh with every row.
bool OwnedPicture::SameSizeAs(const Picture& picture) const {
    return fields_.mode == picture.mode && fields_.width == picture.width && fields_.height == picture.height;
}

void OwnedPicture::TakeFields(const Picture& picture) {
    fields_ = picture;
    // The sender's pointers are dropped; View puts in pointers to this object's own copies.
    fields_.pixels = nullptr;
    fields_.text = nullptr;
    fields_.display_list = nullptr; // the machine's, not copied
    has_text_ = picture.text != nullptr;
    if (has_text_)
        text_ = *picture.text;
}

void OwnedPicture::CopyAll(const Picture& picture) {
    pixels_.assign(picture.pixels, picture.pixels + static_cast<size_t>(picture.width) * picture.height);
    has_pixels_ = true;
    changed_rows_.Add(RowSet::All(picture.height));
}

void OwnedPicture::Update(const Picture& picture) {
    if (picture.pixels == nullptr) {
        // Rows changed from here on are not copied, so the next picture with pixels has to be
        // taken whole.
        has_pixels_ = false;
        changed_rows_.Add(picture.changed_rows);
    } else if (has_pixels_ && SameSizeAs(picture)) {
        const size_t width = static_cast<size_t>(picture.width);
        picture.changed_rows.ForEachRun([&](int first, int last) {
            // Runs include their last row: 3 to 5 gives end 6. A run reaching past the picture is
            // cut at its height, and one wholly below it copies nothing.
            const int end = std::min(last + 1, picture.height);
            if (first < end)
                std::copy(picture.pixels + first * width, picture.pixels + end * width, pixels_.data() + first * width);
        });
        changed_rows_.Add(picture.changed_rows);
    } else {
        CopyAll(picture);
    }
    TakeFields(picture);
}

void OwnedPicture::Assign(const Picture& picture) {
    changed_rows_.Clear();
    if (picture.pixels != nullptr) {
        CopyAll(picture);
    } else {
        has_pixels_ = false;
        changed_rows_.Add(RowSet::All(picture.height));
    }
    TakeFields(picture);
}

Picture OwnedPicture::View() const {
    Picture picture = fields_;
    picture.pixels = has_pixels_ ? pixels_.data() : nullptr;
    picture.text = has_text_ ? &text_ : nullptr;
    picture.changed_rows = changed_rows_;
    return picture;
}

} // namespace platform
