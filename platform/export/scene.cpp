// From the display list and the text screen to shapes.
//
// Whatever sets whole pixels in rows and columns (bars, clears, pixels, glyph
// cells, horizontal and vertical lines, rectangle outlines, the folded base) is
// drawn as the rectangles of exactly those pixels, merged into as few as
// possible. Oblique lines and the strokes of the stroked fonts are bands from
// pixel centre to pixel centre, half a pixel longer at each end, cut to the
// clip rectangle; a dashed line is one band for each run of its pattern. So
// every shape is already clipped, and no format needs clip paths (which in SVG
// would also cut XOR drawing off from what it blends with).
#include "platform/export/scene.h"

#include "platform/console/cp437.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace platform {

namespace {

// An inclusive rectangle of pixels.
struct Box {
    int64_t x1, y1, x2, y2;
};

// Merges runs of pixels row by row into rectangles: a run with the same ends
// (and value) as one in the row just above extends that one downwards.
class RectMerger {
public:
    // Runs must come in rows from top to bottom, left to right within a row.
    void Run(int64_t y, int64_t x1, int64_t x2, uint8_t value = 0) {
        if (y != row_)
            NextRow(y);
        const Key key{x1, x2, value};
        auto above = above_.find(key);
        if (above != above_.end()) {
            Box box = above->second;
            box.y2 = y;
            above_.erase(above);
            here_.emplace(key, box);
        } else {
            here_.emplace(key, Box{x1, y, x2, y});
        }
    }
    // The rectangles, each with its value.
    std::vector<std::pair<Box, uint8_t>> Finish() {
        Close(above_);
        Close(here_);
        return std::move(done_);
    }

private:
    using Key = std::tuple<int64_t, int64_t, uint8_t>;
    void Close(std::map<Key, Box>& open) {
        for (const auto& [key, box] : open)
            done_.emplace_back(box, std::get<2>(key));
        open.clear();
    }
    void NextRow(int64_t y) {
        Close(above_); // not continued in the row that was just finished
        above_ = std::move(here_);
        here_.clear();
        if (y != row_ + 1)
            Close(above_);
        row_ = y;
    }
    int64_t row_ = INT64_MIN / 2;
    std::map<Key, Box> above_, here_;
    std::vector<std::pair<Box, uint8_t>> done_;
};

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

class SceneBuilder {
public:
    SceneBuilder(Scene& scene, const std::array<Rgb, 16>& colours) : scene_(scene), colours_(colours) {}

    // The fill that the next shapes of a pixel value in a write mode go into.
    // Copied shapes of one colour in a row share a fill; every XOR item has its
    // own, so that two of them over each other switch back.
    SceneFill& Into(uint8_t value, WriteMode mode) {
        const Rgb colour = mode == WriteMode::Xor ? XorColour(value) : colours_[value & 15];
        const Blend blend = mode == WriteMode::Xor ? Blend::Difference : Blend::Normal;
        if (mode == WriteMode::Copy && !scene_.fills.empty()) {
            const SceneFill& last = scene_.fills.back();
            if (last.blend == Blend::Normal && last.colour.r == colour.r && last.colour.g == colour.g &&
                last.colour.b == colour.b)
                return scene_.fills.back();
        }
        scene_.fills.push_back(SceneFill{colour, blend, {}, {}});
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

    // An inclusive pixel rectangle, cut to the clip rectangle.
    void Rect(SceneFill& fill, Box b, const PixelRect& clip) {
        b.x1 = std::max<int64_t>(b.x1, clip.x1);
        b.y1 = std::max<int64_t>(b.y1, clip.y1);
        b.x2 = std::min<int64_t>(b.x2, clip.x2);
        b.y2 = std::min<int64_t>(b.y2, clip.y2);
        if (b.x1 > b.x2 || b.y1 > b.y2)
            return;
        if (fill.blend == Blend::Normal)
            DropCoveredRects(b);
        const double x1 = static_cast<double>(b.x1), y1 = static_cast<double>(b.y1);
        const double x2 = static_cast<double>(b.x2 + 1), y2 = static_cast<double>(b.y2 + 1);
        Polygon(fill, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
        recent_.push_back(RecentRect{static_cast<size_t>(&fill - scene_.fills.data()), fill.ends.size() - 1, b});
        if (recent_.size() > kRecentRects)
            recent_.erase(recent_.begin());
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

    void Base(const std::vector<uint8_t>& base, int width, int height) {
        RectMerger merger;
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = base.data() + static_cast<size_t>(y) * width;
            for (int x = 0; x < width;) {
                const uint8_t v = row[x] & 15;
                int end = x;
                while (end + 1 < width && (row[end + 1] & 15) == v)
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
            Rect(Into(value, WriteMode::Copy), box, screen);
    }

    void Item(const DisplayList& list, const DrawItem& item) {
        switch (item.kind) {
        case DrawKind::Line: Line(item, list.width()); break;
        case DrawKind::Rectangle: Outline(item, list.width()); break;
        case DrawKind::Bar: Bar(item); break;
        case DrawKind::Clear: Rect(Into(0, WriteMode::Copy), Box{item.x1, item.y1, item.x2, item.y2}, item.clip); break;
        case DrawKind::Pixel:
            Rect(Into(item.colour, WriteMode::Copy), Box{item.x1, item.y1, item.x1, item.y1}, item.clip);
            break;
        case DrawKind::Text: Text(list.PlacedTextOf(item), item); break;
        }
    }

private:
    Rgb XorColour(uint8_t value) const {
        const Rgb bg = colours_[0], c = colours_[value & 15];
        auto channel = [](int b, int v) { return static_cast<uint8_t>(b + v <= 255 ? b + v : std::abs(b - v)); };
        return Rgb{channel(bg.r, c.r), channel(bg.g, c.g), channel(bg.b, c.b)};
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

    void Line(const DrawItem& item, int64_t stride) {
        if (item.pattern == 0)
            return;
        SceneFill& fill = Into(item.colour, item.mode);
        if (item.x1 == item.x2 || item.y1 == item.y2) {
            for (const Box& box : PixelsToBoxes(StyledPixels(item, stride, false), stride))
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

    void Outline(const DrawItem& item, int64_t stride) {
        SceneFill& fill = Into(item.colour, item.mode);
        for (const Box& box : PixelsToBoxes(StyledPixels(item, stride, true), stride))
            Rect(fill, box, item.clip);
    }

    void Bar(const DrawItem& item) {
        const Box whole{item.x1, item.y1, item.x2, item.y2};
        const bool solid = std::all_of(item.fill.begin(), item.fill.end(), [](uint8_t r) { return r == 0xFF; });
        const bool empty = std::all_of(item.fill.begin(), item.fill.end(), [](uint8_t r) { return r == 0; });
        if (!solid)
            Rect(Into(0, WriteMode::Copy), whole, item.clip);
        if (empty)
            return;
        SceneFill& fill = Into(item.colour, WriteMode::Copy);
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
        SceneFill& fill = Into(item.colour, WriteMode::Copy);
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

    // A rectangle painted over wholly by an opaque one later is never seen, and
    // it is left out: drawn and then covered, its edges would show through
    // where a reader smooths edges (a text cursor erased by drawing it again in
    // the background colour leaves a hairline). Only the last few rectangles
    // are looked at, which is where such covering happens; whole areas that
    // are cleared already empty the display list.
    struct RecentRect {
        size_t fill, polygon;
        Box box;
    };
    static constexpr size_t kRecentRects = 64;

    void DropCoveredRects(const Box& cover) {
        std::erase_if(recent_, [&](const RecentRect& r) {
            if (r.box.x1 < cover.x1 || r.box.y1 < cover.y1 || r.box.x2 > cover.x2 || r.box.y2 > cover.y2)
                return false;
            SceneFill& fill = scene_.fills[r.fill];
            const uint32_t begin = r.polygon == 0 ? 0 : fill.ends[r.polygon - 1];
            for (uint32_t i = begin; i < fill.ends[r.polygon]; ++i)
                fill.points[i] = fill.points[begin]; // nothing left of it; Compact removes it
            return true;
        });
    }

    Scene& scene_;
    const std::array<Rgb, 16>& colours_;
    std::vector<RecentRect> recent_;
};

// Leaves out the polygons that were dropped (all their points at one place).
void Compact(SceneFill& fill) {
    std::vector<ScenePoint> points;
    std::vector<uint32_t> ends;
    uint32_t begin = 0;
    for (uint32_t end : fill.ends) {
        bool empty = true;
        for (uint32_t i = begin + 1; i < end && empty; ++i)
            empty = fill.points[i].x == fill.points[begin].x && fill.points[i].y == fill.points[begin].y;
        if (!empty) {
            points.insert(points.end(), fill.points.begin() + begin, fill.points.begin() + end);
            ends.push_back(static_cast<uint32_t>(points.size()));
        }
        begin = end;
    }
    fill.points = std::move(points);
    fill.ends = std::move(ends);
}

bool SameColour(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

void TextScene(Scene& scene, const TextScreen& text, PaletteChoice palette) {
    scene.width = kTextColumns * scene.cell_width;
    scene.height = kTextRows * scene.cell_height;
    scene.background = TextCellColours(palette, kStartupAttribute).background;
    // Backgrounds other than the screen's, one rectangle a run of cells.
    for (int row = 1; row <= kTextRows; ++row) {
        for (int column = 1; column <= kTextColumns;) {
            const Rgb bg = TextCellColours(palette, text.At(column, row).attr).background;
            int end = column;
            while (end < kTextColumns &&
                   SameColour(TextCellColours(palette, text.At(end + 1, row).attr).background, bg))
                ++end;
            if (!SameColour(bg, scene.background)) {
                if (scene.fills.empty() || !SameColour(scene.fills.back().colour, bg))
                    scene.fills.push_back(SceneFill{bg, Blend::Normal, {}, {}});
                SceneFill& fill = scene.fills.back();
                const double x1 = (column - 1) * scene.cell_width, x2 = end * scene.cell_width;
                const double y1 = (row - 1) * scene.cell_height, y2 = row * scene.cell_height;
                fill.points.insert(fill.points.end(), {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
                fill.ends.push_back(static_cast<uint32_t>(fill.points.size()));
            }
            column = end + 1;
        }
    }
    for (int row = 1; row <= kTextRows; ++row) {
        for (int column = 1; column <= kTextColumns; ++column) {
            const Cell cell = text.At(column, row);
            const char32_t cp = Cp437ToCodePoint(cell.ch);
            const CellColours colours = TextCellColours(palette, cell.attr);
            if (cp == U' ' || cp == U'\u00A0' || SameColour(colours.foreground, colours.background))
                continue;
            auto group = std::find_if(scene.text.begin(), scene.text.end(),
                                      [&](const SceneGlyphs& g) { return SameColour(g.colour, colours.foreground); });
            if (group == scene.text.end()) {
                scene.text.push_back(SceneGlyphs{colours.foreground, {}});
                group = scene.text.end() - 1;
            }
            group->glyphs.push_back(SceneGlyph{cp, column - 1, row - 1});
        }
    }
}

} // namespace

Scene BuildScene(const ScreenSource& source, PaletteChoice palette) {
    Scene scene;
    if (source.shown == ShownScreen::Text) {
        TextScene(scene, *source.text, palette);
        return scene;
    }
    const DisplayList& list = *source.graphics;
    const std::array<Rgb, 16> colours = PixelColours(palette, source.monochrome, source.palette_map);
    scene.width = list.width();
    scene.height = list.height();
    scene.background = colours[0];
    SceneBuilder builder(scene, colours);
    if (!list.base().empty())
        builder.Base(list.base(), list.width(), list.height());
    for (const DrawItem& item : list.items())
        builder.Item(list, item);
    // Fills that came to nothing (everything clipped away or covered) are left out.
    for (SceneFill& fill : scene.fills)
        Compact(fill);
    std::erase_if(scene.fills, [](const SceneFill& fill) { return fill.ends.empty(); });
    return scene;
}

} // namespace platform
