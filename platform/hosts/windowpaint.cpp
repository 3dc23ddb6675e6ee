// The window's painters: the renderer's and the software blitter's.
#include "platform/hosts/windowpaint.h"

#include "platform/console/textrender.h"
#include "platform/hosts/colourtable.h"
#include "platform/hosts/sharpscale.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace platform {

// --- the picture in colour ------------------------------------------------------

namespace {

// The first and one past the last byte where rows `a` and `b` differ; an
// empty span when they are the same. Compares eight bytes at a time.
ColourFrame::Span DifferingBytes(const uint8_t* a, const uint8_t* b, int count) {
    // Copying through memcpy allows a load at an address that is not a multiple of eight.
    auto word = [](const uint8_t* p) {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    int left = 0;
    while (left + 8 <= count && word(a + left) == word(b + left))
        left += 8;
    while (left < count && a[left] == b[left])
        ++left;
    // An empty span is one whose left is not below its right; the callers test for that, not for
    // particular values.
    if (left == count)
        return ColourFrame::Span{count, 0};
    // The byte at left differs, so the scan from the right stops above it. With 20 bytes that
    // differ at 9 and 12, left jumps to 8 and steps to 9, right steps from 20 to 13, and the span
    // is 9 to 13.
    int right = count;
    while (right - 8 >= left && word(a + right - 8) == word(b + right - 8))
        right -= 8;
    while (right > left && a[right - 1] == b[right - 1])
        --right;
    return ColourFrame::Span{left, right};
}

// Empty spans are set aside first: the {0, 0} that CursorSpan gives would otherwise pull the left
// edge to column 0.
ColourFrame::Span Union(const ColourFrame::Span& a, const ColourFrame::Span& b) {
    if (a.left >= a.right)
        return b;
    if (b.left >= b.right)
        return a;
    return ColourFrame::Span{std::min(a.left, b.left), std::max(a.right, b.right)};
}

} // namespace

// The cursor is a bar in the last two pixel rows of its text cell, and cell rows count from 1.
// With cells 16 high, row 1 would give pixel rows 14 and 15. CursorSpan computes the same top, and
// the two must agree, or a cursor row is drawn without being visited.
void ColourFrame::AddCursorRows(const CursorMark& cursor, int height, RowSet& rows) {
    if (!cursor.shown)
        return;
    const int top = (cursor.row - 1) * kCellHeight + kCellHeight - 2;
    rows.AddRange(top, std::min(top + 1, height - 1));
}

ColourFrame::Span ColourFrame::CursorSpan(const CursorMark& cursor, int y) const {
    const int top = (cursor.row - 1) * kCellHeight + kCellHeight - 2;
    if (!cursor.shown || (y != top && y != top + 1))
        return Span{0, 0};
    // Columns count from 1 as well: column 3 covers the pixels from 2 to 3 cell widths. The clamp
    // turns a cursor beyond the right edge into an empty span.
    return Span{std::clamp((cursor.column - 1) * kCellWidth, 0, width_),
                std::clamp(cursor.column * kCellWidth, 0, width_)};
}

// Reads the kept indices, not the picture, so a row's new indices must be stored before this runs.
// The cursor is not in the indices, which is what lets this restore the picture beneath it.
void ColourFrame::Convert(int y, const Span& span, const uint32_t* colours) {
    const uint8_t* source = indices_.data() + static_cast<size_t>(y) * width_;
    uint32_t* out = pixels_.data() + static_cast<size_t>(y) * width_;
    for (int x = span.left; x < span.right; ++x)
        out[x] = colours[source[x]];
}

// Brings the kept indices and pixels up to the picture and returns the rows whose pixels were
// redone. A row's span is valid just for the rows returned; for others it is left from an earlier
// call. Unless everything is redone, rows outside `rows` and the cursor's rows are not compared.
RowSet ColourFrame::Update(const Picture& picture, const RowSet& rows, const CursorMark& cursor, bool whole,
                           PixelOf pixel_of, const void* format) {
    RowSet changed;
    if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0)
        return changed;
    // Rows past what a RowSet can hold are cut off. The fresh buffers are zeros and match no
    // picture, so everything has to be converted.
    if (picture.width != width_ || std::min(picture.height, RowSet::kMaxRows) != height_) {
        width_ = picture.width;
        height_ = std::min(picture.height, RowSet::kMaxRows);
        pixels_.assign(static_cast<size_t>(width_) * height_, 0);
        indices_.assign(static_cast<size_t>(width_) * height_, 0);
        whole = true;
    }
    // The table is built at each call and compared as finished pixel values, so a new palette is
    // noticed without the caller announcing it.
    const ColourTable table = MakeColourTable(picture);
    std::array<uint32_t, 256> colours;
    for (int v = 0; v < 256; ++v)
        colours[v] = pixel_of(table[v], format);
    if (colours != colours_) { // another palette, or another pixel format
        colours_ = colours;
        whole = true;
    }
    RowSet todo = whole ? RowSet::All(height_) : rows;
    const CursorMark before = cursor_;
    // A moved cursor touches two places: the old one has to show the picture again and the new one
    // the cursor. `before` keeps the old mark for the loop after cursor_ has been replaced.
    if (cursor != cursor_ || whole) {
        AddCursorRows(before, height_, todo);
        AddCursorRows(cursor, height_, todo);
        cursor_ = cursor;
    }
    const uint32_t cursor_pixel = pixel_of(cursor_.colour, format);
    todo.ForEachRun([&](int first, int last) {
        // `rows` may name rows below the picture's end, hence the second bound.
        for (int y = first; y <= last && y < height_; ++y) {
            const uint8_t* source = picture.pixels + static_cast<size_t>(y) * width_;
            uint8_t* kept = indices_.data() + static_cast<size_t>(y) * width_;
            // When everything is redone, equal indices prove nothing, as their colours may have
            // changed. Otherwise a row that is listed but unchanged gives an empty span and costs
            // just the comparison.
            Span span = whole ? Span{0, width_} : DifferingBytes(source, kept, width_);
            if (span.left < span.right) {
                std::memcpy(kept + span.left, source + span.left, static_cast<size_t>(span.right - span.left));
                Convert(y, span, colours.data());
            }
            // Where the cursor was, the picture again; where it is, the cursor.
            const Span was = CursorSpan(before, y);
            if (was.left < was.right && !(before == cursor_)) {
                Convert(y, was, colours.data());
                span = Union(span, was);
            }
            // The cursor is painted last because the conversions above may have drawn over it. If
            // neither it nor the row changed, the fill writes the same pixels again and the row is
            // not reported.
            const Span is = CursorSpan(cursor_, y);
            if (is.left < is.right) {
                std::fill(pixels_.begin() + static_cast<ptrdiff_t>(y) * width_ + is.left,
                          pixels_.begin() + static_cast<ptrdiff_t>(y) * width_ + is.right, cursor_pixel);
                if (!(before == cursor_) || span.left < span.right)
                    span = Union(span, is);
            }
            if (span.left < span.right) {
                spans_[static_cast<size_t>(y)] = span;
                changed.Add(y);
            }
        }
    });
    return changed;
}

namespace {

uint32_t MapToFormat(Rgb colour, const void* format) {
    return SDL_MapRGB(static_cast<const SDL_PixelFormat*>(format), colour.r, colour.g, colour.b);
}

// Fully opaque, in the layout of the renderer's ARGB8888 texture: red 255, green 128, blue 0 gives
// 0xFFFF8000.
uint32_t ToArgb(Rgb colour, const void*) {
    return 0xFF000000u | (uint32_t(colour.r) << 16) | (uint32_t(colour.g) << 8) | colour.b;
}

// --- software: the integer blitter -------------------------------------------------

// Scales into the window surface itself. Each source row that changed is
// scaled across once into a row cache; each screen row is a copy of one
// cached row, or at a soft edge a blend of two, and only the screen rows
// that changed go to the display.
class SurfacePainter final : public WindowPainter {
public:
    SurfacePainter(SDL_Window* window, Scaling scaling) : window_(window), scaling_(scaling) {}
    // Frees the 32-bit copy alone; the window surface belongs to SDL and goes with the window.
    ~SurfacePainter() override {
        if (shadow_ != nullptr)
            SDL_FreeSurface(shadow_);
    }

    const char* name() const override { return "software"; }

    // Works in stages: convert the changed picture rows, scale them across into the cache, build
    // the screen rows from the cache, then show the changed rectangles. Each stage passes on just
    // the columns the change reaches, unless `whole` is set.
    void Paint(const Picture& picture, const RowSet& rows, const CursorMark& cursor, bool whole) override {
        // Asked for at each paint because SDL replaces the surface when the window is resized.
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr || picture.pixels == nullptr)
            return;
        // Must come before the comparison below: a new 32-bit copy clears surface_, which makes
        // that comparison fail and forces a full repaint.
        SDL_Surface* target = Target(surface);
        if (target == nullptr)
            return;
        if (surface != surface_ || surface->w != surface_w_ || surface->h != surface_h_ || picture.width != source_w_ ||
            picture.height != source_h_) {
            surface_ = surface;
            surface_w_ = surface->w;
            surface_h_ = surface->h;
            source_w_ = picture.width;
            source_h_ = std::min(picture.height, RowSet::kMaxRows);
            dest_ = FitFourByThree(surface_w_, surface_h_);
            // A tap names the one or two source lines a screen line is made of and the weight
            // between them. They depend on the sizes alone, so they are kept until a size changes.
            columns_ = ScaleAxis(source_w_, dest_.w, scaling_);
            lines_ = ScaleAxis(source_h_, dest_.h, scaling_);
            reach_ = ReachOf(columns_, source_w_);
            // The cache is indexed by source row, so its layout depends on dest_.w; the zeros are
            // filled in by the full repaint that follows.
            cache_.assign(static_cast<size_t>(source_h_) * std::max(dest_.w, 0), 0);
            whole = true;
        }
        // Converting straight to the target's pixel format means the scaled pixels need no
        // conversion later.
        const RowSet changed = frame_.Update(picture, rows, cursor, whole, MapToFormat, target->format);
        if (changed.Empty() && !whole)
            return;
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)
            return;
        // This also blackens the margins around dest_, which the row loop does not write.
        if (whole)
            std::memset(target->pixels, 0, static_cast<size_t>(target->pitch) * target->h);
        changed.ForEachRun([&](int first, int last) {
            for (int y = first; y <= last && y < source_h_; ++y) {
                // The rest of the cached row is still right from earlier paints, so just the
                // columns reached by the span are scaled again.
                const TapReach reach = Reach(frame_.span(y));
                ScaleRow(frame_.row(y), columns_, reach.begin, reach.end, CacheRow(y));
            }
        });
        std::vector<SDL_Rect> rects;
        // Goes by screen row, not source row, because a screen row can mix two source rows and
        // must be redrawn when either changed. `reach` starts as an empty stretch, {dest_.w, 0},
        // and widens to hold both changes.
        for (int y = 0; y < dest_.h; ++y) {
            const AxisTap& tap = lines_[static_cast<size_t>(y)];
            TapReach reach{dest_.w, 0};
            auto take = [&](int row) {
                if (changed.Has(row)) {
                    const TapReach r = Reach(frame_.span(row));
                    reach.begin = std::min(reach.begin, r.begin);
                    reach.end = std::max(reach.end, r.end);
                }
            };
            take(tap.first);
            // At weight 0 the second row adds nothing, so a change in it is no reason to redraw.
            if (tap.weight != 0)
                take(tap.second);
            if (whole)
                reach = TapReach{0, dest_.w};
            if (reach.begin >= reach.end)
                continue;
            // The pitch counts bytes and can exceed the visible width, so the row is found in
            // bytes before the cast to pixels.
            auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                                    static_cast<ptrdiff_t>(dest_.y + y) * target->pitch) +
                        dest_.x;
            BlendRows(CacheRow(tap.first) + reach.begin, CacheRow(tap.second) + reach.begin, tap.weight,
                      reach.end - reach.begin, out + reach.begin);
            AddRow(rects, SDL_Rect{dest_.x + reach.begin, dest_.y + y, reach.end - reach.begin, 1});
        }
        if (SDL_MUSTLOCK(target))
            SDL_UnlockSurface(target);
        // One rectangle for the full surface, so that the cleared margins reach the display as
        // well.
        if (whole)
            rects.assign(1, SDL_Rect{0, 0, surface_w_, surface_h_});
        // The copy has the surface's size, so one rectangle serves as source and destination. It
        // is taken by value because SDL writes the clipped result back into the destination
        // rectangle.
        if (target != surface)
            for (SDL_Rect rect : rects)
                SDL_BlitSurface(shadow_, &rect, surface, &rect);
        if (whole)
            SDL_UpdateWindowSurface(window_);
        else if (!rects.empty())
            SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    }

private:
    uint32_t* CacheRow(int y) { return cache_.data() + static_cast<size_t>(y) * dest_.w; }

    // Adds a screen row's changed stretch to the rectangles that go to the
    // display: to the one above it where they line up, else as a new one.
    static void AddRow(std::vector<SDL_Rect>& rects, const SDL_Rect& row) {
        // Rows arrive from top to bottom, at most one stretch each, so a rectangle ending just
        // above this row is the latest one. After a gap the loop stops at once and a new rectangle
        // begins.
        for (auto it = rects.rbegin(); it != rects.rend() && it->y + it->h >= row.y; ++it) {
            if (it->y + it->h != row.y)
                continue;
            const int left = std::min(it->x, row.x);
            const int right = std::max(it->x + it->w, row.x + row.w);
            // Merging may add up to 32 columns that did not change. A rectangle at 100, 50 wide,
            // takes a stretch at 110, 60 wide: 70 is within 50 + 60 + 32. A stretch at 400, 20
            // wide, would need 320 against 102 and stays separate.
            if (right - left <= it->w + row.w + 32) { // little more than the two stretches
                it->x = left;
                it->w = right - left;
                ++it->h;
                return;
            }
        }
        rects.push_back(row);
    }

    // The screen columns that the source columns of `span` reach.
    TapReach Reach(const ColourFrame::Span& span) const {
        // An empty span must leave here, as right - 1 could be -1 and index outside the table.
        if (span.left >= span.right || reach_.empty())
            return TapReach{0, 0};
        // Screen positions grow with source columns, so the first column's begin and the last
        // column's end bound the stretch.
        return TapReach{reach_[static_cast<size_t>(span.left)].begin, reach_[static_cast<size_t>(span.right - 1)].end};
    }

    // The window surface when it has 32-bit pixels, else a 32-bit copy of it
    // that is blitted over in the rows that changed.
    SDL_Surface* Target(SDL_Surface* surface) {
        if (surface->format->BytesPerPixel == 4)
            return surface;
        // A copy of another size is replaced, not resized. If creating it fails, the null result
        // makes Paint give up for this time.
        if (shadow_ == nullptr || shadow_->w != surface->w || shadow_->h != surface->h) {
            if (shadow_ != nullptr)
                SDL_FreeSurface(shadow_);
            shadow_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
            surface_ = nullptr; // everything anew
        }
        return shadow_;
    }

    SDL_Window* window_;
    Scaling scaling_;
    ColourFrame frame_;
    // Kept just to be compared with the current surface; pixels are not reached through it.
    SDL_Surface* surface_ = nullptr;
    SDL_Surface* shadow_ = nullptr;
    int surface_w_ = -1;
    int surface_h_ = -1;
    int source_w_ = 0;
    int source_h_ = 0;
    ScreenRect dest_;
    // One tap for each screen column of dest_; lines_ has one for each of its screen rows.
    std::vector<AxisTap> columns_;
    std::vector<AxisTap> lines_;
    std::vector<TapReach> reach_; // of each source column
    std::vector<uint32_t> cache_; // each source row scaled across, source_h_ x dest_.w
};

// --- the graphics card's renderer ---------------------------------------------------

// The changed rows go into a streaming texture at the picture's resolution;
// the card scales it by whole factors into a target texture (nearest) and
// that, filtered linearly, onto the window.
class RendererPainter final : public WindowPainter {
public:
    // Takes over the renderer, which the destructor destroys.
    RendererPainter(SDL_Renderer* renderer, Scaling scaling) : renderer_(renderer), scaling_(scaling) {}
    ~RendererPainter() override {
        // The textures go first: destroying the renderer frees its textures, and the pointers kept
        // here would then be dangling.
        DestroyTextures();
        SDL_DestroyRenderer(renderer_);
    }

    const char* name() const override { return "renderer"; }

    void Paint(const Picture& picture, const RowSet& rows, const CursorMark& cursor, bool whole) override {
        if (picture.pixels == nullptr)
            return;
        // The size is that of the output in pixels, which can differ from the window's size on
        // high-density displays. Without an area there is nothing to draw.
        int out_w = 0, out_h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0 || out_w <= 0 || out_h <= 0)
            return;
        // Cut to the same limit as in ColourFrame, so the texture has as many rows as the frame
        // can supply.
        const int height = std::min(picture.height, RowSet::kMaxRows);
        // A new texture has no defined content, so the whole picture must be uploaded.
        if (source_ == nullptr || picture.width != source_w_ || height != source_h_) {
            DestroyTextures();
            source_w_ = picture.width;
            source_h_ = height;
            source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, source_w_,
                                        source_h_);
            if (source_ == nullptr)
                return;
            SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
            whole = true;
        }
        const ScreenRect dest = FitFourByThree(out_w, out_h);
        const int kx = PrescaleFactor(source_w_, dest.w);
        const int ky = PrescaleFactor(source_h_, dest.h);
        // The step between is taken for sharp scaling when at least one factor is above 1; at 1 by
        // 1 it would enlarge nothing. A picture of 640 x 350 with factors 2 and 3 gets a target of
        // 1280 x 1050.
        const bool prescale = scaling_ == Scaling::Sharp && SDL_RenderTargetSupported(renderer_) && (kx > 1 || ky > 1);
        if (prescale && (scaled_ == nullptr || kx != kx_ || ky != ky_)) {
            if (scaled_ != nullptr)
                SDL_DestroyTexture(scaled_);
            kx_ = kx;
            ky_ = ky;
            scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, source_w_ * kx,
                                        source_h_ * ky);
            // Linear filtering of the enlarged picture softens just the edges between its blocks.
            // Should the texture be null, source_ is drawn directly further down.
            if (scaled_ != nullptr)
                SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
            whole = true;
        }
        const RowSet changed = frame_.Update(picture, rows, cursor, whole, ToArgb, nullptr);
        changed.ForEachRun([&](int first, int last) {
            const int end = std::min(last + 1, source_h_);
            if (first >= end)
                return;
            // A run of rows goes up as one rectangle that encloses its spans: 10 to 20 and 15 to
            // 40 give left 10 and width 30. The unchanged pixels in it are current in the frame,
            // so sending them does no harm.
            int left = source_w_, right = 0;
            for (int y = first; y < end; ++y) {
                left = std::min(left, frame_.span(y).left);
                right = std::max(right, frame_.span(y).right);
            }
            const SDL_Rect rect{left, first, right - left, end - first};
            // The pitch is that of the full frame row at 4 bytes a pixel, not of the rectangle,
            // since the data is read out of the frame in place.
            SDL_UpdateTexture(source_, &rect, frame_.row(first) + left, source_w_ * 4);
        });
        if (!whole && changed.Empty())
            return;
        SDL_Texture* shown = source_;
        // The target must be set back to the window before the clear below, or the clear would
        // wipe scaled_.
        if (prescale && scaled_ != nullptr) {
            SDL_SetRenderTarget(renderer_, scaled_);
            SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            shown = scaled_;
        }
        // The back buffer's content is undefined after a present, so each paint draws the window
        // anew, black margins included, even when a single row changed.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const SDL_Rect rect{dest.x, dest.y, dest.w, dest.h};
        SDL_RenderCopy(renderer_, shown, nullptr, &rect);
        SDL_RenderPresent(renderer_);
    }

private:
    void DestroyTextures() {
        if (scaled_ != nullptr)
            SDL_DestroyTexture(scaled_);
        if (source_ != nullptr)
            SDL_DestroyTexture(source_);
        // The null pointers and zero factors make the next Paint create both textures again.
        scaled_ = source_ = nullptr;
        kx_ = ky_ = 0;
    }

    SDL_Renderer* renderer_;
    Scaling scaling_;
    ColourFrame frame_;
    SDL_Texture* source_ = nullptr;
    SDL_Texture* scaled_ = nullptr;
    int source_w_ = 0;
    int source_h_ = 0;
    int kx_ = 0;
    int ky_ = 0;
};

// Whether the renderer draws with the processor after all: OpenGL on a
// software rasterizer costs more than the blitter.
bool SoftwareRasterizer(SDL_Renderer* renderer) {
    // A renderer that cannot be queried counts as software, which leads to the blitter.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_ACCELERATED) == 0)
        return true;
    const std::string_view name = info.name != nullptr ? info.name : "";
    // A test for the prefix, so it covers "opengl" and "opengles2" alike. Other drivers have no GL
    // text to ask for and are judged by their name.
    if (name.rfind("opengl", 0) != 0)
        return name == "software";
    using GetString = const unsigned char* (*)(unsigned);
    // Fetched through SDL, so no OpenGL library has to be linked. From here on, a missing answer
    // counts as hardware.
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (get_string == nullptr)
        return false;
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* text = get_string(kGlRenderer);
    if (text == nullptr)
        return false;
    const std::string_view gl(reinterpret_cast<const char*>(text));
    // Searched for as parts of the text, because drivers add versions and other details around the
    // name.
    for (const std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (gl.find(soft) != std::string_view::npos)
            return true;
    return false;
}

// A machine without a graphics card has no DRM devices; trying the renderer
// there would only load a software rasterizer to find it is one.
bool GraphicsCardPresent() {
    struct stat info {};
    return stat("/dev/dri", &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

// An explicit Renderer setting skips both the device check and the rasterizer check; Auto needs
// both to pass. If no renderer can be created, even the explicit setting ends with the blitter.
std::unique_ptr<WindowPainter> MakeWindowPainter(SDL_Window* window, const Settings& settings) {
    if (settings.window_draw == WindowDraw::Renderer ||
        (settings.window_draw == WindowDraw::Auto && GraphicsCardPresent())) {
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
            if (settings.window_draw == WindowDraw::Renderer || !SoftwareRasterizer(renderer))
                return std::make_unique<RendererPainter>(renderer, settings.scaling);
            // Must happen before the blitter takes over: SDL does not allow a window's surface to
            // be used together with a renderer on the same window.
            SDL_DestroyRenderer(renderer);
        }
    }
    return std::make_unique<SurfacePainter>(window, settings.scaling);
}

} // namespace platform
