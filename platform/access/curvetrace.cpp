/*
 * Replays the display list in drawing order to collect line segments and group them into chains,
 * then turns the chains that look like curves into pixel rows for each column of the plot. The
 * first pass has to finish before a chain can be judged, because its length and slope are known
 * only after its last segment. An area with its edges reversed gives a trace without columns.
 */
#include "platform/access/curvetrace.h"

#include "platform/graphics/displaylist.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

struct Segment {
    int64_t x1, y1, x2, y2;
    PixelRect bounds;
    // Index into the chains, which are never removed, so it stays valid when segments are erased.
    size_t chain;
};

struct Chain {
    int segments = 0;
    int64_t oblique_span = 0; // the widths of its oblique segments, added up
    int64_t min_x = 0, max_x = 0;
};

} // namespace

bool CurveTrace::empty() const {
    return std::all_of(columns.begin(), columns.end(), [](const std::vector<int>& c) { return c.empty(); });
}

CurveTrace TraceCurves(const DisplayList& list, const PlotArea& area) {
    CurveTrace trace;
    trace.area = area;
    if (area.x2 < area.x1 || area.y2 < area.y1)
        return trace;

    std::vector<Segment> segments;
    std::vector<Chain> chains;
    bool joined = false; // the item before was a line that the next one may continue
    for (const DrawItem& item : list.items()) {
        if (item.kind == DrawKind::Bar || item.kind == DrawKind::Clear) {
            // Only segments drawn before the bar or clear can go. Their chain keeps its counts, so
            // the rest of a partly covered curve is still judged by its full extent.
            std::erase_if(segments,
                          [&](const Segment& s) { return !s.bounds.empty() && item.bounds.Contains(s.bounds); });
            joined = false;
            continue;
        }
        if (item.kind == DrawKind::Line && item.colour == 0 && item.mode == WriteMode::Copy) {
            joined = false; // drawn in the background colour: an erasure, no curve
            continue;
        }
        if (item.kind != DrawKind::Line) {
            joined = item.kind == DrawKind::Text && joined; // a label between two segments keeps the line going
            continue;
        }
        // While joined is true, the last segment is the line drawn just before and belongs to the
        // last chain.
        const bool continues =
            joined && !segments.empty() && segments.back().x2 == item.x1 && segments.back().y2 == item.y1;
        if (!continues)
            chains.push_back(Chain{0, 0, std::min(item.x1, item.x2), std::max(item.x1, item.x2)});
        Chain& chain = chains.back();
        ++chain.segments;
        if (item.x1 != item.x2 && item.y1 != item.y2)
            chain.oblique_span += std::abs(item.x2 - item.x1);
        chain.min_x = std::min({chain.min_x, item.x1, item.x2});
        chain.max_x = std::max({chain.max_x, item.x1, item.x2});
        segments.push_back(Segment{item.x1, item.y1, item.x2, item.y2, item.bounds, chains.size() - 1});
        joined = true;
    }

    const int width = area.x2 - area.x1 + 1;
    trace.columns.assign(width, {});
    for (const Segment& s : segments) {
        const Chain& chain = chains[s.chain];
        const int64_t span = chain.max_x - chain.min_x;
        // In a plot 400 columns wide a chain must span at least 50 pixels (50 * 8 = 400), and for
        // a span of 50 at least 13 of them must be oblique (13 * 4 = 52). The quarter is taken of
        // the chain's own span.
        if (chain.segments < CurveTrace::kMinSegments || span * 8 < width || chain.oblique_span * 4 < span)
            continue;
        if (s.x1 == s.x2)
            continue; // a vertical step: the columns beside it hold the curve
        const int64_t from = std::max<int64_t>(std::min(s.x1, s.x2), area.x1);
        const int64_t to = std::min<int64_t>(std::max(s.x1, s.x2), area.x2);
        for (int64_t x = from; x <= to; ++x) {
            // The row on the straight line at x: from (10, 100) to (14, 110), x = 11 gives 100 +
            // round(2.5) = 103. The vertical segments skipped above would divide by zero here.
            const int64_t y = s.y1 + std::llround(double(s.y2 - s.y1) * double(x - s.x1) / double(s.x2 - s.x1));
            if (y < area.y1 || y > area.y2)
                continue;
            trace.columns[x - area.x1].push_back(static_cast<int>(y));
        }
    }
    for (std::vector<int>& column : trace.columns) {
        std::sort(column.begin(), column.end());
        // One row where curves meet or a curve's segments join.
        std::vector<int> kept;
        // The distance is measured from the last row kept: 50, 52, 53 become 50 and 53.
        for (const int y : column)
            if (kept.empty() || y - kept.back() > 2)
                kept.push_back(y);
        // Rows are sorted, so the topmost curves stay.
        if (kept.size() > CurveTrace::kMaxVoices)
            kept.resize(CurveTrace::kMaxVoices);
        column = std::move(kept);
    }
    return trace;
}

} // namespace platform
