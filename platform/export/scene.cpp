// From the display list and the text screen to shapes.
//
// Whatever sets whole pixels in rows and columns (bars, clears, pixels, glyph
// cells, horizontal and vertical lines, rectangle outlines, the folded base) is
// drawn as the rectangles of exactly those pixels, merged into as few as
// possible. Oblique lines and the strokes of the stroked fonts are bands from
// pixel centre to pixel centre, half a pixel longer at each end, cut to the
// clip rectangle; a dashed line is one band for each run of its pattern. So
// every shape is already clipped, and no format needs clip paths.
//
// Beside the shapes the list is replayed pixel by pixel (itempixels.h): each
// pixel knows its value and which rectangle set it last. A rectangle is then
// written as the pixels it still owns, and the pixels XOR drawing set last as
// rectangles in their final colours.
#include "platform/export/scene.h"

#include "platform/console/cp437.h"
#include "platform/export/itempixels.h"
#include "platform/export/rectmerger.h"
#include "platform/export/textscene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace platform {

namespace {

// Sorted, unique pixel positions (y * stride + x) as merged rectangles.
std::vector<Box> PixelsToBoxes(std::vector<int64_t> pixels, int64_t stride) {
    std::sort(pixels.begin(), pixels.end());
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    RectMerger merger;
    for (size_t i = 0; i < pixels.size();) {
        size_t j = i;
        while (j + 1 < pixels.size() && pixels[j + 1] == pixels[j] + 1 && pixels[j + 1] % stride != 0)
            ++j;
        merger.Run(pixels[i] / stride, pixels[i] % stride, pixels[j] % stride);
        i = j + 1;
    }
    std::vector<Box> boxes;
    for (const auto& [box, value] : merger.Finish())
        boxes.push_back(box);
    return boxes;
}

double SignedArea(const std::vector<ScenePoint>& p) {
    double area = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const ScenePoint& a = p[i];
        const ScenePoint& b = p[(i + 1) % p.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

// Cuts a convex polygon to the pixel edges of an inclusive clip rectangle.
std::vector<ScenePoint> ClipPolygon(std::vector<ScenePoint> polygon, const PixelRect& clip) {
    const double lo_x = clip.x1, hi_x = clip.x2 + 1.0, lo_y = clip.y1, hi_y = clip.y2 + 1.0;
    auto cut = [&](auto inside, auto cross) {
        std::vector<ScenePoint> out;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const ScenePoint a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            const bool ia = inside(a), ib = inside(b);
            if (ia)
                out.push_back(a);
            if (ia != ib)
                out.push_back(cross(a, b));
        }
        polygon = std::move(out);
    };
    auto at_x = [](ScenePoint a, ScenePoint b, double x) {
        return ScenePoint{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
    };
    auto at_y = [](ScenePoint a, ScenePoint b, double y) {
        return ScenePoint{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
    };
    cut([&](ScenePoint p) { return p.x >= lo_x; }, [&](ScenePoint a, ScenePoint b) { return at_x(a, b, lo_x); });
    cut([&](ScenePoint p) { return p.x <= hi_x; }, [&](ScenePoint a, ScenePoint b) { return at_x(a, b, hi_x); });
    cut([&](ScenePoint p) { return p.y >= lo_y; }, [&](ScenePoint a, ScenePoint b) { return at_y(a, b, lo_y); });
    cut([&](ScenePoint p) { return p.y <= hi_y; }, [&](ScenePoint a, ScenePoint b) { return at_y(a, b, hi_y); });
    return polygon;
}

// The part t0..t1 (0 <= t0 <= t1 <= 1) of the segment a-b that can reach the
// rectangle grown by `margin`; false when none does.
bool ClipSegment(ScenePoint a, ScenePoint b, const PixelRect& r, double margin, double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    const double d[2] = {b.x - a.x, b.y - a.y};
    const double lo[2] = {r.x1 - margin, r.y1 - margin}, hi[2] = {r.x2 + 1 + margin, r.y2 + 1 + margin};
    const double p[2] = {a.x, a.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (p[axis] < lo[axis] || p[axis] > hi[axis])
                return false;
            continue;
        }
        double ta = (lo[axis] - p[axis]) / d[axis], tb = (hi[axis] - p[axis]) / d[axis];
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
    }
    return t0 <= t1;
}

// The shapes of the items in drawing order, and the pixel replay beside them.
class SceneBuilder {
public:
    // Bars are painted in `area_colours`, everything else in `colours`.
    // `final_pixels`, when given, are the screen's pixel values after every
    // item (the framebuffer): then only what XOR drawing, bands and texts set
    // is replayed, for where they are; the values are the framebuffer's.
    SceneBuilder(Scene& scene, const std::array<Rgb, 16>& colours, const std::array<Rgb, 16>& area_colours,
                 const uint8_t* final_pixels)
        : scene_(scene),
          colours_(colours),
          area_colours_(area_colours),
          final_(final_pixels),
          stride_(scene.width),
          values_(static_cast<size_t>(scene.width) * scene.height, 0),
          owner_(values_.size(), kNoOwner),
          banded_(values_.size(), 0) {}

    void Base(const std::vector<uint8_t>& base) {
        const int width = scene_.width, height = scene_.height;
        for (size_t i = 0; i < values_.size() && i < base.size(); ++i)
            values_[i] = base[i] & 15;
        RectMerger merger;
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = values_.data() + static_cast<size_t>(y) * width;
            for (int x = 0; x < width;) {
                const uint8_t v = row[x];
                int end = x;
                while (end + 1 < width && row[end + 1] == v)
                    ++end;
                if (v != 0)
                    merger.Run(y, x, end, v);
                x = end + 1;
            }
        }
        auto boxes = merger.Finish();
        std::stable_sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        const PixelRect screen{0, 0, static_cast<int16_t>(width - 1), static_cast<int16_t>(height - 1)};
        for (const auto& [box, value] : boxes)
            Rect(Into(value), box, screen);
    }

    void Item(const DisplayList& list, const DrawItem& item) {
        const bool xor_drawn =
            item.mode == WriteMode::Xor && (item.kind == DrawKind::Line || item.kind == DrawKind::Rectangle);
        const bool banded = item.kind == DrawKind::Text
                                ? StrokeFontOf(item.font) != nullptr
                                : item.kind == DrawKind::Line && item.x1 != item.x2 && item.y1 != item.y2;
        std::vector<int64_t> ink;
        const bool replayed = final_ == nullptr || xor_drawn || banded || item.kind == DrawKind::Text;
        if (replayed)
            ForEachItemPixel(list, item, [&](int64_t x, int64_t y, uint8_t colour, WriteMode mode) {
                const size_t at = static_cast<size_t>(y * stride_ + x);
                values_[at] = mode == WriteMode::Xor ? static_cast<uint8_t>((values_[at] ^ colour) & 15) : colour & 15;
                if (xor_drawn) {
                    owner_[at] = kXorOwner;
                } else if (banded) {
                    banded_[at] = 1;
                    if (owner_[at] == kXorOwner)
                        owner_[at] = kNoOwner; // the band is drawn over it
                }
                if (item.kind == DrawKind::Text)
                    ink.push_back(static_cast<int64_t>(at));
            });
        if (xor_drawn) {
            xor_at_ = scene_.fills.size();
            fresh_fill_ = true; // what follows is drawn after what XOR left
            return;
        }
        switch (item.kind) {
        case DrawKind::Line: Line(item); break;
        case DrawKind::Rectangle: Outline(item); break;
        case DrawKind::Bar: Bar(item); break;
        case DrawKind::Clear: Rect(Into(0), Box{item.x1, item.y1, item.x2, item.y2}, item.clip); break;
        case DrawKind::Pixel: Rect(Into(item.colour), Box{item.x1, item.y1, item.x1, item.y1}, item.clip); break;
        case DrawKind::Text:
            Text(list.PlacedTextOf(item), item);
            Label(list.PlacedTextOf(item), item.colour, std::move(ink));
            break;
        }
    }

    // Writes each rectangle as the pixels it still owns, what XOR drawing
    // left, and the texts that can still be seen.
    void Finish() {
        if (final_ != nullptr)
            for (size_t i = 0; i < values_.size(); ++i)
                values_[i] = final_[i] & 15;
        for (size_t id = 0; id < pieces_.size(); ++id)
            EmitOwned(static_cast<int32_t>(id));
        EmitXorPixels();
        for (PendingLabel& label : labels_)
            if (StillSeen(label))
                scene_.labels.push_back(std::move(label.label));
    }

private:
    static constexpr int32_t kNoOwner = -1, kXorOwner = -2;

    struct Piece {
        size_t fill;
        Box box;
    };
    struct PendingLabel {
        SceneLabel label;
        uint8_t colour;
        std::vector<int64_t> samples; // some of its ink pixels
    };

    // The fill that the next shapes of a pixel value go into: shapes of one
    // colour in a row share one.
    enum class Use : uint8_t { Line, Area };
    SceneFill& Into(uint8_t value, Use use = Use::Line) {
        const Rgb colour = (use == Use::Area ? area_colours_ : colours_)[value & 15];
        if (!fresh_fill_ && !scene_.fills.empty() && scene_.fills.back().colour == colour)
            return scene_.fills.back();
        fresh_fill_ = false;
        scene_.fills.push_back(SceneFill{colour, {}, {}});
        return scene_.fills.back();
    }

    void Polygon(SceneFill& fill, std::vector<ScenePoint> polygon) {
        if (polygon.size() < 3)
            return;
        if (SignedArea(polygon) < 0)
            std::reverse(polygon.begin(), polygon.end());
        fill.points.insert(fill.points.end(), polygon.begin(), polygon.end());
        fill.ends.push_back(static_cast<uint32_t>(fill.points.size()));
    }

    void AddBox(SceneFill& fill, const Box& b) {
        const double x1 = static_cast<double>(b.x1), y1 = static_cast<double>(b.y1);
        const double x2 = static_cast<double>(b.x2 + 1), y2 = static_cast<double>(b.y2 + 1);
        Polygon(fill, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
    }

    // An inclusive pixel rectangle, cut to the clip rectangle: it owns its
    // pixels until something later sets them.
    void Rect(SceneFill& fill, Box b, const PixelRect& clip) {
        b.x1 = std::max<int64_t>({b.x1, clip.x1, 0});
        b.y1 = std::max<int64_t>({b.y1, clip.y1, 0});
        b.x2 = std::min<int64_t>({b.x2, clip.x2, scene_.width - 1});
        b.y2 = std::min<int64_t>({b.y2, clip.y2, scene_.height - 1});
        if (b.x1 > b.x2 || b.y1 > b.y2)
            return;
        const int32_t id = static_cast<int32_t>(pieces_.size());
        pieces_.push_back(Piece{static_cast<size_t>(&fill - scene_.fills.data()), b});
        for (int64_t y = b.y1; y <= b.y2; ++y)
            std::fill_n(owner_.begin() + y * stride_ + b.x1, b.x2 - b.x1 + 1, id);
    }

    void EmitOwned(int32_t id) {
        const Piece& piece = pieces_[static_cast<size_t>(id)];
        SceneFill& fill = scene_.fills[piece.fill];
        const Box& b = piece.box;
        bool whole = true, none = true;
        for (int64_t y = b.y1; y <= b.y2; ++y) {
            const int32_t* row = owner_.data() + y * stride_;
            for (int64_t x = b.x1; x <= b.x2; ++x) {
                const bool owned = row[x] == id;
                whole = whole && owned;
                none = none && !owned;
            }
        }
        if (none)
            return;
        if (whole) {
            AddBox(fill, b);
            return;
        }
        RectMerger merger;
        for (int64_t y = b.y1; y <= b.y2; ++y) {
            const int32_t* row = owner_.data() + y * stride_;
            for (int64_t x = b.x1; x <= b.x2;) {
                if (row[x] != id) {
                    ++x;
                    continue;
                }
                int64_t end = x;
                while (end + 1 <= b.x2 && row[end + 1] == id)
                    ++end;
                merger.Run(y, x, end);
                x = end + 1;
            }
        }
        for (const auto& [box, value] : merger.Finish())
            AddBox(fill, box);
    }

    // The pixels XOR drawing set last, in their final colours, placed after
    // the last XOR item. A pixel that came back to the background needs
    // nothing, unless a band lies under it.
    void EmitXorPixels() {
        RectMerger merger;
        bool any = false;
        for (int64_t y = 0; y < scene_.height; ++y) {
            for (int64_t x = 0; x < scene_.width;) {
                const size_t at = static_cast<size_t>(y * stride_ + x);
                if (owner_[at] != kXorOwner || (values_[at] == 0 && !banded_[at])) {
                    ++x;
                    continue;
                }
                int64_t end = x;
                while (end + 1 < scene_.width && owner_[at + (end + 1 - x)] == kXorOwner &&
                       values_[at + (end + 1 - x)] == values_[at])
                    ++end;
                merger.Run(y, x, end, values_[at]);
                any = true;
                x = end + 1;
            }
        }
        if (!any)
            return;
        auto boxes = merger.Finish();
        std::stable_sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        std::vector<SceneFill> fills;
        for (const auto& [box, value] : boxes) {
            if (fills.empty() || !(fills.back().colour == colours_[value]))
                fills.push_back(SceneFill{colours_[value], {}, {}});
            AddBox(fills.back(), box);
        }
        scene_.fills.insert(scene_.fills.begin() + static_cast<ptrdiff_t>(xor_at_), fills.begin(), fills.end());
    }

    // The pixels of a solid line along a row (a single point counts as one)
    // or a column: the surface's thick line is the lines one pixel to either
    // side across it too (styledline.h).
    static Box SolidBox(int64_t x1, int64_t y1, int64_t x2, int64_t y2, LineWidth width) {
        const int64_t across = width == LineWidth::Thick ? 1 : 0;
        if (y1 == y2)
            return Box{std::min(x1, x2), y1 - across, std::max(x1, x2), y1 + across};
        return Box{x1 - across, std::min(y1, y2), x1 + across, std::max(y1, y2)};
    }

    // The pixels of a styled line or outline, as the surface sets them.
    static std::vector<int64_t> StyledPixels(const DrawItem& item, int64_t stride, bool outline) {
        std::vector<int64_t> pixels;
        const ClipRect clip{item.clip.x1, item.clip.y1, item.clip.x2, item.clip.y2};
        auto collect = [&pixels, stride](int64_t x, int64_t y) { pixels.push_back(y * stride + x); };
        const int64_t x1 = item.x1, y1 = item.y1, x2 = item.x2, y2 = item.y2;
        if (!outline) {
            StyledLine(x1, y1, x2, y2, clip, item.pattern, item.width, collect);
            return pixels;
        }
        StyledLine(x1, y1, x2, y1, clip, item.pattern, item.width, collect);
        StyledLine(x2, y1, x2, y2, clip, item.pattern, item.width, collect);
        StyledLine(x2, y2, x1, y2, clip, item.pattern, item.width, collect);
        StyledLine(x1, y2, x1, y1, clip, item.pattern, item.width, collect);
        return pixels;
    }

    // The pixels from a to b of the line from `from` to `to` (a and b lie on
    // it, a pixel's position is its top left corner) as a band that is sheared
    // along the line's major axis: `half` to either side of the line across
    // that axis (one pixel in all for a normal line, three for a thick one),
    // and ending at the edges of the first and last pixel along it. A pixel
    // centre then falls into it in the same rows or columns as the surface's
    // rasterised line; the band is moved a very little towards the side the
    // surface rounds halves to (away from where it starts rasterising).
    void Band(SceneFill& fill, ScenePoint from, ScenePoint to, ScenePoint a, ScenePoint b, double half,
              const PixelRect& clip) {
        constexpr double kTieBreak = 1.0 / 1024;
        const bool x_major = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
        auto major = [x_major](ScenePoint p) { return x_major ? p.x : p.y; };
        auto minor = [x_major](ScenePoint p) { return x_major ? p.y : p.x; };
        auto point = [x_major](double u, double v) { return x_major ? ScenePoint{u, v} : ScenePoint{v, u}; };
        const double run = major(to) - major(from);
        const double slope = run != 0 ? (minor(to) - minor(from)) / run : 0;
        const double tie = slope > 0 ? kTieBreak : slope < 0 ? -kTieBreak : 0; // the surface starts at the lower end
        const double u1 = std::min(major(a), major(b)), u2 = std::max(major(a), major(b)) + 1;
        auto centre = [&](double u) { return minor(from) + 0.5 + slope * (u - major(from) - 0.5) + tie; };
        Polygon(fill, ClipPolygon({point(u1, centre(u1) - half), point(u2, centre(u2) - half),
                                   point(u2, centre(u2) + half), point(u1, centre(u1) + half)},
                                  clip));
    }

    void Line(const DrawItem& item) {
        if (item.pattern == 0)
            return;
        SceneFill& fill = Into(item.colour);
        if (item.x1 == item.x2 || item.y1 == item.y2) {
            if (item.pattern == kSolidPattern) {
                Rect(fill, SolidBox(item.x1, item.y1, item.x2, item.y2, item.width), item.clip);
                return;
            }
            for (const Box& box : PixelsToBoxes(StyledPixels(item, stride_, false), stride_))
                Rect(fill, box, item.clip);
            return;
        }
        // Pixel k of the line lies at k / steps of the way; the pattern runs over k.
        const ScenePoint a{static_cast<double>(item.x1), static_cast<double>(item.y1)};
        const ScenePoint b{static_cast<double>(item.x2), static_cast<double>(item.y2)};
        const int64_t steps = std::max(std::llabs(item.x2 - item.x1), std::llabs(item.y2 - item.y1));
        const double half = item.width == LineWidth::Thick ? 1.5 : 0.5;
        double t0, t1;
        if (!ClipSegment({a.x + 0.5, a.y + 0.5}, {b.x + 0.5, b.y + 0.5}, item.clip, 3, t0, t1))
            return;
        auto at = [&](int64_t k) {
            const double t = static_cast<double>(k) / static_cast<double>(steps);
            return ScenePoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        };
        const double s = static_cast<double>(steps);
        const int64_t k_lo = std::max<int64_t>(0, static_cast<int64_t>(std::floor(t0 * s)) - 1);
        const int64_t k_hi = std::min<int64_t>(steps, static_cast<int64_t>(std::ceil(t1 * s)) + 1);
        if (item.pattern == kSolidPattern) {
            Band(fill, a, b, at(k_lo), at(k_hi), half, item.clip);
            return;
        }
        for (int64_t k = k_lo; k <= k_hi;) {
            if (!PatternBit(item.pattern, k)) {
                ++k;
                continue;
            }
            int64_t end = k;
            while (end + 1 <= k_hi && PatternBit(item.pattern, end + 1))
                ++end;
            Band(fill, a, b, at(k), at(end), half, item.clip);
            k = end + 1;
        }
    }

    void Outline(const DrawItem& item) {
        SceneFill& fill = Into(item.colour);
        if (item.pattern == kSolidPattern) {
            const int64_t x1 = item.x1, y1 = item.y1, x2 = item.x2, y2 = item.y2;
            for (const Box& box : {SolidBox(x1, y1, x2, y1, item.width), SolidBox(x2, y1, x2, y2, item.width),
                                   SolidBox(x2, y2, x1, y2, item.width), SolidBox(x1, y2, x1, y1, item.width)})
                Rect(fill, box, item.clip);
            return;
        }
        for (const Box& box : PixelsToBoxes(StyledPixels(item, stride_, true), stride_))
            Rect(fill, box, item.clip);
    }

    void Bar(const DrawItem& item) {
        const Box whole{item.x1, item.y1, item.x2, item.y2};
        const bool solid = std::all_of(item.fill.begin(), item.fill.end(), [](uint8_t r) { return r == 0xFF; });
        const bool empty = std::all_of(item.fill.begin(), item.fill.end(), [](uint8_t r) { return r == 0; });
        if (!solid)
            Rect(Into(0), whole, item.clip);
        if (empty)
            return;
        SceneFill& fill = Into(item.colour, Use::Area);
        if (solid) {
            Rect(fill, whole, item.clip);
            return;
        }
        const int64_t xa = std::max<int64_t>(item.x1, item.clip.x1), xb = std::min<int64_t>(item.x2, item.clip.x2);
        const int64_t ya = std::max<int64_t>(item.y1, item.clip.y1), yb = std::min<int64_t>(item.y2, item.clip.y2);
        RectMerger merger;
        for (int64_t y = ya; y <= yb; ++y) {
            const unsigned bits = item.fill[y & 7];
            for (int64_t x = xa; x <= xb;) {
                auto lit = [bits](int64_t px) { return ((bits << (px & 7)) & 0x80) != 0; };
                if (!lit(x)) {
                    ++x;
                    continue;
                }
                int64_t end = x;
                while (end + 1 <= xb && lit(end + 1))
                    ++end;
                merger.Run(y, x, end);
                x = end + 1;
            }
        }
        for (const auto& [box, value] : merger.Finish())
            Rect(fill, box, item.clip);
    }

    void Text(const PlacedText& placed, const DrawItem& item) {
        SceneFill& fill = Into(item.colour);
        if (!StrokeFontOf(placed.style.font)) {
            ForEachGlyphRect(placed, [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
                Rect(fill, Box{x1, y1, x2, y2}, item.clip);
            });
            return;
        }
        ForEachStrokeSegment(placed, [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
            if (x1 == x2 && y1 == y2)
                Rect(fill, Box{x1, y1, x1, y1}, item.clip);
            else {
                const ScenePoint a{static_cast<double>(x1), static_cast<double>(y1)};
                const ScenePoint b{static_cast<double>(x2), static_cast<double>(y2)};
                Band(fill, a, b, a, b, 0.5, item.clip);
            }
        });
    }

    // The text for the text layer, with some of its ink pixels to tell later
    // whether it can still be seen.
    void Label(const PlacedText& placed, uint8_t colour, std::vector<int64_t> ink) {
        SceneLabel label;
        for (unsigned char c : placed.text)
            AppendUtf8(label.text, Cp437ToCodePoint(c));
        if (ink.empty() || label.text.find_first_not_of(' ') == std::string::npos)
            return;
        const bool up = placed.style.direction == TextDirection::Vertical;
        label.direction = up ? LabelDirection::Up : LabelDirection::Right;
        label.x = static_cast<double>(placed.left);
        label.y = static_cast<double>(up ? placed.top + placed.width : placed.top);
        label.length = static_cast<double>(placed.width);
        label.height = static_cast<double>(placed.height);
        constexpr size_t kSamples = 32;
        std::vector<int64_t> samples;
        for (size_t k = 0; k < kSamples && k < ink.size(); ++k)
            samples.push_back(ink[k * ink.size() / std::min(kSamples, ink.size())]);
        labels_.push_back(PendingLabel{std::move(label), static_cast<uint8_t>(colour & 15), std::move(samples)});
    }

    // Whether at least half of a text's sampled pixels still show its colour:
    // a text erased, or written over by another, leaves the text layer.
    bool StillSeen(const PendingLabel& label) const {
        size_t seen = 0;
        for (int64_t at : label.samples)
            seen += values_[static_cast<size_t>(at)] == label.colour;
        return 2 * seen >= label.samples.size() && seen > 0;
    }

    Scene& scene_;
    const std::array<Rgb, 16>& colours_;
    const std::array<Rgb, 16>& area_colours_;
    const uint8_t* final_;
    int64_t stride_;
    std::vector<uint8_t> values_; // the pixel values, replayed (or the framebuffer's, at the end)
    std::vector<int32_t> owner_;  // the piece that set each pixel last, or kXorOwner, kNoOwner
    std::vector<uint8_t> banded_; // a band was drawn over the pixel
    std::vector<Piece> pieces_;
    std::vector<PendingLabel> labels_;
    size_t xor_at_ = 0;
    bool fresh_fill_ = false;
};

} // namespace

Scene BuildScene(const ScreenSource& source, PaletteChoice palette) {
    if (source.shown == ShownScreen::Text)
        return TextScreenScene(*source.text, palette);
    Scene scene;
    const DisplayList& list = *source.graphics;
    const std::array<Rgb, 16> colours = PixelLineColours(palette, source.monochrome, source.palette_map);
    const std::array<Rgb, 16> area_colours = PixelColours(palette, source.monochrome, source.palette_map);
    scene.width = list.width();
    scene.height = list.height();
    scene.background = colours[0];
    SceneBuilder builder(scene, colours, area_colours, source.pixels);
    if (!list.base().empty())
        builder.Base(list.base());
    for (const DrawItem& item : list.items())
        builder.Item(list, item);
    builder.Finish();
    std::erase_if(scene.fills, [](const SceneFill& fill) { return fill.ends.empty(); });
    return scene;
}

std::string SceneText(const Scene& scene) {
    std::string text;
    for (const SceneLabel& label : scene.labels)
        text += label.text + "\n";
    return text;
}

} // namespace platform
