// The shared parts of the hand-written writers.
#include "platform/export/plaincommon.h"

#include "platform/console/cp437.h"
#include "platform/fonts/bitmapfont.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace platform::plain {

namespace {
constexpr int kGlyphHeight = 16; // rows of the 8x16 font
} // namespace

void AppendNumber(std::string& out, double value) {
    long long thousandths = std::llround(value * 1000);
    if (thousandths < 0) {
        out += '-';
        thousandths = -thousandths;
    }
    out += std::to_string(thousandths / 1000);
    int fraction = static_cast<int>(thousandths % 1000);
    if (fraction == 0)
        return;
    out += '.';
    for (int digit = 100; fraction != 0; digit /= 10) {
        out += static_cast<char>('0' + fraction / digit);
        fraction %= digit;
    }
}

std::vector<GlyphRect> GlyphRects(uint8_t code) {
    std::vector<GlyphRect> done, open;
    for (int y = 0; y <= kGlyphHeight; ++y) {
        std::vector<GlyphRect> row;
        if (y < kGlyphHeight) {
            const unsigned bits = fonts::kCp437Font8x16[code][y];
            for (int x = 0; x < 8;) {
                if (!(bits & (0x80u >> x))) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end + 1 < 8 && (bits & (0x80u >> (end + 1))))
                    ++end;
                row.push_back(GlyphRect{x, y, end - x + 1, 1});
                x = end + 1;
            }
        }
        // A run under an open rectangle of the same columns extends it.
        std::vector<GlyphRect> next;
        for (GlyphRect run : row) {
            auto above = std::find_if(open.begin(), open.end(),
                                      [&](const GlyphRect& r) { return r.x == run.x && r.width == run.width; });
            if (above != open.end()) {
                run.y = above->y;
                run.height = above->height + 1;
                open.erase(above);
            }
            next.push_back(run);
        }
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(next);
    }
    return done;
}

uint8_t GlyphCode(char32_t code_point) { return CodePointToCp437(code_point).value_or('?'); }

std::vector<std::vector<GlyphRun>> GlyphRuns(const Scene& scene) {
    std::set<std::pair<int, int>> occupied; // (row, column) of every character
    for (const SceneGlyphs& group : scene.text)
        for (const SceneGlyph& g : group.glyphs)
            occupied.insert({g.row, g.column});
    std::vector<std::vector<GlyphRun>> all;
    for (const SceneGlyphs& group : scene.text) {
        std::vector<SceneGlyph> glyphs = group.glyphs;
        std::sort(glyphs.begin(), glyphs.end(), [](const SceneGlyph& a, const SceneGlyph& b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        std::vector<GlyphRun> runs;
        for (const SceneGlyph& g : glyphs) {
            if (!runs.empty() && runs.back().row == g.row) {
                GlyphRun& run = runs.back();
                const int next = run.column + static_cast<int>(run.codes.size());
                bool blank_between = next <= g.column;
                for (int column = next; column < g.column && blank_between; ++column)
                    blank_between = occupied.count({g.row, column}) == 0;
                if (blank_between) {
                    run.codes.insert(run.codes.end(), static_cast<size_t>(g.column - next), uint8_t{' '});
                    run.codes.push_back(GlyphCode(g.code_point));
                    continue;
                }
            }
            runs.push_back(GlyphRun{g.column, g.row, {GlyphCode(g.code_point)}});
        }
        all.push_back(std::move(runs));
    }
    return all;
}

bool IsRectangle(const SceneFill& fill, uint32_t begin, uint32_t end, double& x1, double& y1, double& x2, double& y2) {
    if (end - begin != 4)
        return false;
    const ScenePoint* p = fill.points.data() + begin;
    x1 = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
    x2 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    y1 = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
    y2 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    for (int i = 0; i < 4; ++i) {
        if ((p[i].x != x1 && p[i].x != x2) || (p[i].y != y1 && p[i].y != y2))
            return false;
        const ScenePoint& q = p[(i + 1) % 4];
        if (p[i].x != q.x && p[i].y != q.y)
            return false; // a diagonal edge
    }
    return true;
}

} // namespace platform::plain
