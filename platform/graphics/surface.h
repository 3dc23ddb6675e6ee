// The drawing core of the graphics surface: all the state the drawing operations
// act on (current position, colours, line and fill style, write mode, viewport,
// text style and justification) in one value, drawing into a Framebuffer.
//
// Coordinates are relative to the viewport's top left corner and may be any int:
// everything is clipped exactly in 64-bit arithmetic, to the viewport when
// clipping is on and to the screen always. Every raster operation ends in one
// pixel sink (Plot) that applies the write mode.
//
// Beside the pixels the surface keeps a display list of what it drew (see
// displaylist.h), from which vector pictures of the screen are made.
#pragma once

#include "platform/graphics/displaylist.h"
#include "platform/graphics/drawstyle.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/lineraster.h"
#include "platform/graphics/textgeometry.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

struct ViewPort {
    int x1, y1, x2, y2; // screen coordinates, inclusive
    Clipping clipping;
};

enum class Recording : uint8_t { Off, On };

class GraphicsSurface {
public:
    explicit GraphicsSurface(Framebuffer& framebuffer);

    // Every setting to its default for the framebuffer's current mode: the whole
    // screen as viewport with clipping on, colour and fill colour the mode's
    // maximum colour, background 0, position (0, 0), DefaultFont horizontal at
    // size 1, LeftText/TopText, solid normal-width lines, SolidFill, CopyPut.
    // The pixels are not touched; the display list starts again from them.
    void Reset();

    // What was drawn since the screen was last cleared. Recording is on from
    // the start; switched off, the list is emptied and no longer follows the
    // pixels, switched on again it starts from the pixels as they are.
    const DisplayList& display_list() const { return list_; }
    void SetRecording(Recording recording);
    Recording recording() const { return recording_; }

    int GetMaxX() const { return framebuffer_.width() - 1; }
    int GetMaxY() const { return framebuffer_.height() - 1; }
    int GetMaxColor() const { return framebuffer_.monochrome() ? 1 : 15; }

    // The current position. Positions saturate at the int range instead of wrapping.
    void MoveTo(int x, int y);
    void MoveRel(int dx, int dy);
    int GetX() const { return cp_x_; }
    int GetY() const { return cp_y_; }

    // Lines in the current colour, line style, width and write mode. LineTo and
    // LineRel move the current position to the end point; Line does not.
    void Line(int x1, int y1, int x2, int y2);
    void LineTo(int x, int y);
    void LineRel(int dx, int dy);
    // The outline of a rectangle, each pixel switched once in XOR mode.
    void Rectangle(int x1, int y1, int x2, int y2);
    // A filled rectangle in the fill style, without outline; always copied.
    void Bar(int x1, int y1, int x2, int y2);
    void PutPixel(int x, int y, int colour);
    int GetPixel(int x, int y) const; // 0 outside the screen

    // Fill the viewport (whatever the clipping) or the screen with pixel value 0
    // and move the current position to (0, 0).
    void ClearViewPort();
    void ClearDevice();

    // Colours are taken modulo 16; in a monochrome mode every nonzero colour is 1.
    void SetColor(int colour);
    int GetColor() const { return colour_; }
    // Pixel value 0 shows this standard colour (palette entry 0).
    void SetBkColor(int colour);
    int GetBkColor() const { return framebuffer_.palette()[0]; }

    void SetLineStyle(LineStyle style, uint16_t user_pattern, LineWidth width);
    LineStyle line_style() const { return line_style_; }
    void SetFillStyle(FillStyle style, int colour);
    void SetFillPattern(const FillPattern& pattern, int colour); // FillStyle::User
    void SetWriteMode(WriteMode mode) { write_mode_ = mode; }
    WriteMode write_mode() const { return write_mode_; }

    // Sets the viewport and moves the current position to its corner. Returns
    // false and changes nothing unless 0 <= x1 <= x2 <= GetMaxX() and
    // 0 <= y1 <= y2 <= GetMaxY().
    bool SetViewPort(int x1, int y1, int x2, int y2, Clipping clipping);
    ViewPort GetViewSettings() const { return viewport_; }

    // Text in the current colour, always copied, drawing only the glyph pixels.
    // Sizes below 1 count as 1, above 10 as 10.
    void SetTextStyle(TextFont font, TextDirection direction, int size);
    TextStyle text_style() const { return text_style_; }
    void SetTextJustify(HorizJustify horiz, VertJustify vert);
    // Draws at the current position; with horizontal, left-justified text the
    // current x then advances by TextWidth(text).
    void OutText(std::string_view text);
    void OutTextXY(int x, int y, std::string_view text);
    // The size of the text's box along and across its direction, in pixels.
    int TextWidth(std::string_view text) const;
    int TextHeight(std::string_view text) const;

private:
    // The pixel sink that every raster operation ends in: writes one pixel at a
    // screen position inside the clip rectangle, applying the write mode, and
    // marks its row as written. It is a small value, and the mode a template
    // argument, so that pixel loops keep it in registers and test nothing per pixel.
    template <WriteMode Mode>
    struct PixelSink {
        Framebuffer::Writer writer;
        uint8_t colour;
        void operator()(int64_t x, int64_t y) const {
            writer.MarkRow(y);
            uint8_t& pixel = writer.pixels[y * writer.stride + x];
            pixel = Mode == WriteMode::Xor ? static_cast<uint8_t>(pixel ^ colour) : colour;
        }
    };
    template <WriteMode Mode = WriteMode::Copy>
    PixelSink<Mode> Sink(uint8_t colour) {
        return PixelSink<Mode>{framebuffer_.BeginWrite(), colour};
    }
    // Calls draw(sink) with the sink of the current write mode.
    template <class Draw>
    void WithSink(uint8_t colour, WriteMode mode, Draw&& draw) {
        if (mode == WriteMode::Xor)
            draw(Sink<WriteMode::Xor>(colour));
        else
            draw(Sink<WriteMode::Copy>(colour));
    }
    ClipRect Clip() const;
    ClipRect Screen() const;
    uint16_t LinePattern() const;
    uint8_t Colour(int colour) const;
    void FillRect(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const ClipRect& clip, const FillPattern& pattern,
                  uint8_t colour);
    // Screen coordinates of a viewport-relative point.
    int64_t AbsX(int64_t x) const { return viewport_.x1 + x; }
    int64_t AbsY(int64_t y) const { return viewport_.y1 + y; }
    void DrawText(int x, int y, std::string_view text);
    void DrawBitmapText(const PlacedText& placed, const ClipRect& clip);
    void DrawSmallText(const PlacedText& placed, const ClipRect& clip);
    // Gives the bounding box of the stroke ends drawn.
    ClipRect DrawStrokeText(const PlacedText& placed, const ClipRect& clip);

    // Recording: BeginItem() says whether items are recorded and folds a full
    // list before the item is drawn; Record keeps the item after it was drawn,
    // with the pixels it can have changed (`reach`, in screen coordinates, cut
    // to the clip rectangle).
    bool BeginItem() {
        if (recording_ == Recording::Off)
            return false;
        list_.MakeRoom(framebuffer_);
        return true;
    }
    DrawItem Item(DrawKind kind, uint8_t colour, const ClipRect& clip) const;
    void Record(DrawItem& item, const ClipRect& reach, std::string_view text = {});
    // A line or rectangle outline in the current colour, write mode and width.
    void RecordStroke(DrawKind kind, int64_t x1, int64_t y1, int64_t x2, int64_t y2, const ClipRect& clip,
                      uint16_t pattern);
    void RecordFill(DrawKind kind, int64_t x1, int64_t y1, int64_t x2, int64_t y2, const ClipRect& clip,
                    const FillPattern& pattern, uint8_t colour);

    Framebuffer& framebuffer_;
    int cp_x_ = 0, cp_y_ = 0;
    uint8_t colour_ = 15;
    LineStyle line_style_ = LineStyle::Solid;
    uint16_t user_pattern_ = 0xFFFF;
    LineWidth line_width_ = LineWidth::Normal;
    FillStyle fill_style_ = FillStyle::Solid;
    FillPattern user_fill_{};
    uint8_t fill_colour_ = 15;
    WriteMode write_mode_ = WriteMode::Copy;
    ViewPort viewport_{0, 0, 0, 0, Clipping::On};
    TextStyle text_style_{TextFont::Default, TextDirection::Horizontal, 1};
    HorizJustify horiz_ = HorizJustify::Left;
    VertJustify vert_ = VertJustify::Top;
    DisplayList list_;
    Recording recording_ = Recording::On;
};

} // namespace platform
