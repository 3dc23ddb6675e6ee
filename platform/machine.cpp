// The current Machine and how it turns its state into pictures for the host.
#include "platform/machine.h"

#include "platform/console/textrender.h"

#include <cassert>

namespace platform {
namespace {
// Tracks which machine is current and decides when the host gets a new picture and which rows of
// it count as changed. Present compares the version counters of text, framebuffer and figure with
// those stored in delivered_, and builds and sends a picture only if something differs. Waiting
// for a key or polling for one presents first, and drawing operations reach Present through
// ScreenChanged at a limited rate. MachineScope sets the current machine and restores the one
// before, so nested scopes must end in reverse order.
Machine* g_current = nullptr;
} // namespace

Machine& Machine::Current() {
    assert(g_current != nullptr && "no Machine is current");
    return *g_current;
}

bool Machine::HasCurrent() { return g_current != nullptr; }

MachineScope::MachineScope(Machine& machine) : previous_(g_current) { g_current = &machine; }
MachineScope::~MachineScope() { g_current = previous_; }

Machine::Machine(std::unique_ptr<Host> host, Adapter adapter, GraphicsFaults faults, KeyOptions keys)
    : host_(std::move(host)),
      keys_(std::move(keys)),
      console_(text_, *this),
      graphics_(framebuffer_, host_->HasGraphics() ? adapter : Adapter::None, std::move(faults)) {
    // The key path is told the adapter in effect, which is None on a host without graphics, so
    // this has to wait until graphics_ is built.
    keys_.Begin(*host_, graphics_.adapter());
}

Machine::Layout Machine::CurrentLayout() const {
    if (mode_ == VideoMode::Graphics)
        return Layout{VideoMode::Graphics, framebuffer_.width(), framebuffer_.height(), framebuffer_.monochrome(),
                      framebuffer_.palette()};
    return Layout{VideoMode::Text, kTextPixelWidth, kTextPixelHeight, false, Picture{}.palette};
}

bool Machine::NothingNewFor(bool with_pixels) const {
    const Delivered& d = delivered_;
    // A picture sent earlier without pixels does not satisfy a host that wants them now, even if
    // nothing else has changed.
    if (!d.any || (with_pixels && !d.pixels) || d.layout != CurrentLayout())
        return false;
    if (d.cursor_column != text_.cursor_column() || d.cursor_row != text_.cursor_row() ||
        d.cursor_visible != CursorVisible())
        return false;
    // The text cells count in graphics mode too: they are part of every picture.
    if (d.text_version != text_.version() || d.figure_version != figure_version_)
        return false;
    // Framebuffer changes made while text is shown do not count here; switching to graphics
    // changes the layout, which forces a new picture with every row.
    return mode_ == VideoMode::Text || !framebuffer_.AnyRowChangedSince(d.framebuffer_version);
}

// Gives the rows whose pixels differ from the last delivered picture. A change of the cursor or
// figure alone adds no rows, though Present still sends the picture.
RowSet Machine::ChangedRows(const Layout& layout) const {
    const Delivered& d = delivered_;
    if (!d.any || d.layout != layout)
        return RowSet::All(layout.height);
    RowSet rows;
    if (layout.mode == VideoMode::Graphics) {
        framebuffer_.ForEachRunChangedSince(d.framebuffer_version,
                                            [&](int first, int last) { rows.AddRange(first, last); });
    } else if (text_.version() != d.text_version) {
        // Adjacent changed text rows go in as one range of pixel rows.
        int first = 0;
        // The loop runs one step past the last text row so that a run reaching the bottom is
        // closed too. If rows 3 and 4 changed, first is 3 and row 5 ends the run, adding pixel
        // rows 2 * kCellHeight to 4 * kCellHeight - 1.
        for (int row = 1; row <= kTextRows + 1; ++row) {
            const bool changed = row <= kTextRows && text_.RowChangedSince(row, d.text_version);
            if (changed && first == 0) {
                first = row;
            } else if (!changed && first != 0) {
                rows.AddRange((first - 1) * kCellHeight, (row - 1) * kCellHeight - 1);
                first = 0;
            }
        }
    }
    return rows;
}

// Renders the rows that changed since the last rendering.
void Machine::RenderText() {
    // The first rendering must draw the whole screen, since text_pixels_ holds nothing yet that
    // could be updated row by row.
    if (!rendered_) {
        RenderTextScreen(text_, text_pixels_);
        rendered_ = true;
    } else if (rendered_version_ != text_.version()) {
        for (int row = 1; row <= kTextRows; ++row)
            if (text_.RowChangedSince(row, rendered_version_))
                RenderTextRow(text_, row, text_pixels_);
    }
    rendered_version_ = text_.version();
}

Picture Machine::BuildPicture(bool with_pixels) {
    const Layout layout = CurrentLayout();
    Picture picture;
    picture.mode = layout.mode;
    picture.width = layout.width;
    picture.height = layout.height;
    picture.monochrome = layout.monochrome;
    picture.palette = layout.palette;
    // The picture points into this machine's own members and copies neither text nor pixels, so it
    // must not outlive the machine and later drawing shows through it.
    picture.text = &text_;
    if (mode_ == VideoMode::Graphics && graphics_.is_open())
        picture.display_list = &graphics_.surface().display_list();
    if (mode_ == VideoMode::Graphics && figure_ != Figure{})
        picture.figure = &figure_;
    picture.cursor_column = text_.cursor_column();
    picture.cursor_row = text_.cursor_row();
    picture.cursor_visible = CursorVisible();
    picture.changed_rows = ChangedRows(layout);
    if (with_pixels) {
        if (mode_ == VideoMode::Graphics) {
            picture.pixels = framebuffer_.data();
        } else {
            RenderText();
            picture.pixels = text_pixels_.data();
        }
    }
    return picture;
}

void Machine::Present() {
    // The time is taken even when nothing new is sent, so the 20 ms in ScreenChanged count from
    // the last check.
    last_present_ = std::chrono::steady_clock::now();
    // A snapshot of the replayed script is taken from the last picture.
    const bool with_pixels = host_->WantsPixels() || (host_->TakesSnapshots() && keys_.SnapshotAhead());
    if (NothingNewFor(with_pixels))
        return;
    const Picture picture = BuildPicture(with_pixels);
    // This must follow BuildPicture, which finds the changed rows by comparing with the old
    // delivered_.
    delivered_ = Delivered{true,
                           with_pixels,
                           CurrentLayout(),
                           picture.cursor_column,
                           picture.cursor_row,
                           picture.cursor_visible,
                           text_.version(),
                           framebuffer_.version(),
                           figure_version_};
    host_->Present(picture);
}

void Machine::ScreenChanged() {
    // The clock is read only at every 256th change, which keeps the cost of single drawing
    // operations low.
    if (++changes_ % 256 != 0)
        return;
    if (std::chrono::steady_clock::now() - last_present_ >= std::chrono::milliseconds(20))
        Present();
}

void Machine::SetFigure(Figure figure) {
    // An equal figure keeps its version, so describing the same figure again causes no new
    // picture.
    if (figure == figure_)
        return;
    figure_ = std::move(figure);
    ++figure_version_;
}

// Neither this nor LastPicture updates delivered_, so the next Present still reports the same
// changes to the host.
Picture Machine::CurrentPicture() { return BuildPicture(true); }

Picture Machine::LastPicture() { return BuildPicture(host_->WantsLastPixels()); }

Key Machine::WaitKey() {
    Present();
    return keys_.WaitKey(*host_);
}

bool Machine::KeyAvailable() {
    Present();
    return keys_.KeyAvailable(*host_);
}

} // namespace platform
