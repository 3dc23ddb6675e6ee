// A picture that owns what it shows, for hosts that keep one beyond the
// Present call: the window's next frame, the web page's canvas, the headless
// host's snapshot. It follows the pictures a host receives by copying only
// their changed rows, and gathers those rows until its user has shown them.
#pragma once

#include "platform/console/textscreen.h"
#include "platform/host.h"
#include "platform/rowset.h"

#include <cstdint>
#include <vector>

namespace platform {

class OwnedPicture {
public:
    // Takes the next picture the host received. It must be handed every
    // picture the host receives (or another OwnedPicture's View, whose rows
    // gather all of them): when it holds the pixels of the one before and mode
    // and size stay, it copies only the rows in `picture.changed_rows`. A
    // picture without pixels leaves it without pixels.
    void Update(const Picture& picture);
    // Takes `picture` whole; every row counts as changed.
    void Assign(const Picture& picture);

    // The rows changed by the pictures taken since the last ClearChangedRows:
    // what a host that shows this picture now and then has to convert again.
    const RowSet& changed_rows() const { return changed_rows_; }
    void ClearChangedRows() { changed_rows_.Clear(); }

    bool has_pixels() const { return has_pixels_; }
    // This picture as a Picture that points into it (valid until it changes);
    // its changed rows are changed_rows(). Pixels are null without pixels.
    Picture View() const;

private:
    bool SameSizeAs(const Picture& picture) const;
    void CopyAll(const Picture& picture);
    void TakeFields(const Picture& picture);

    Picture fields_; // everything but the pointers
    std::vector<uint8_t> pixels_;
    bool has_pixels_ = false;
    TextScreen text_;
    bool has_text_ = false;
    RowSet changed_rows_;
};

} // namespace platform
