// The shared parts of the hand-written writers.
#include "platform/export/plaincommon.h"

#include <algorithm>
#include <cmath>

namespace platform::plain {

// Works in whole thousandths, so no locale's decimal sign gets in, and a tiny negative such as
// -0.0004 rounds to 0 before the sign is tested and prints "0". For 0.05 the fraction is 50: digit
// 100 gives '0', digit 10 gives '5', and the zero remainder ends the loop.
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

bool IsRectangle(const SceneFill& fill, uint32_t begin, uint32_t end, double& x1, double& y1, double& x2, double& y2) {
    if (end - begin != 4)
        return false;
    const ScenePoint* p = fill.points.data() + begin;
    x1 = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
    x2 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    y1 = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
    y2 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    // Every corner must lie on the bounding box exactly, without tolerance, and every edge, the
    // closing one included, must keep x or y.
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
