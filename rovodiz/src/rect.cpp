/*
 * Implements integer rectangle arithmetic over the left/top/right/bottom edges. Building from
 * float points saturates out-of-range values instead of casting them, and the centre uses 64-bit
 * sums. intersection and unite build normalised results, while include and clampInto change the
 * edges in place without reordering them. clampTo accepts limits in either order, so unnormalised
 * rectangles pass through unchanged rules.
 */
#include "rect.h"

#include "tvk2/error.h"

#include <algorithm>
#include <cmath>

namespace {

// A plain cast of an out-of-range float is undefined; sprites far off screen
// must not make it so.
int32_t truncToInt(float f)
{
    TVK_TRACE();
    // NaN gives 0. The float literal 2147483647.0f is 2^31, so any value at or above it saturates.
    // For example, 3e9 gives INT32_MAX, while -7.9 truncates to -7.
    if (std::isnan(f))
        return 0;
    if (f >= 2147483647.0f)
        return INT32_MAX;
    if (f <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(f);
}

// Not std::clamp: r may be unnormalised, and then lo > hi.
int32_t clampTo(int32_t v, int32_t lo, int32_t hi)
{
    TVK_TRACE();
    // With lo > hi the first test wins: v = 5, lo = 10, hi = 0 gives 10.
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

Rect::Rect(int32_t l, int32_t t, int32_t r, int32_t b, bool normalise)
{
    TVK_TRACE();
    if (normalise) {
        // For example, (10, 0, 2, 5) becomes left 2, right 10, top 0, bottom 5.
        left = std::min(l, r);
        right = std::max(l, r);
        top = std::min(t, b);
        bottom = std::max(t, b);
    } else {
        left = l;
        right = r;
        top = t;
        bottom = b;
    }
}

void Rect::setFromPoints(const Point& p1, const Point& p2, bool normalise)
{
    TVK_TRACE();
    *this = Rect(truncToInt(p1.x), truncToInt(p1.y), truncToInt(p2.x), truncToInt(p2.y), normalise);
}

Point Rect::getCenter() const
{
    TVK_TRACE();
    // 64-bit sums: edges near the int32_t limits must not overflow. Division
    // truncates toward zero as the 32-bit one would.
    const int64_t cx = (static_cast<int64_t>(left) + right) / 2;
    const int64_t cy = (static_cast<int64_t>(top) + bottom) / 2;
    return Point(static_cast<float>(cx), static_cast<float>(cy));
}

bool Rect::intersects(const Rect& r) const
{
    TVK_TRACE();
    return r.left < right && left < r.right && r.top < bottom && top < r.bottom;
}

Rect Rect::intersection(const Rect& r) const
{
    TVK_TRACE();
    if (!intersects(r))
        return Rect(0, 0, 0, 0);
    return Rect(std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
                std::min(bottom, r.bottom), true);
}

Rect Rect::unite(const Rect& r) const
{
    TVK_TRACE();
    if (isEmpty())
        return r;
    if (r.isEmpty())
        return *this;
    return Rect(std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
                std::max(bottom, r.bottom), true);
}

void Rect::include(const Rect& r)
{
    TVK_TRACE();
    // Empty rectangles are not skipped. Including Rect() in (5, 5, 10, 10) gives (0, 0, 10, 10).
    left = std::min(left, r.left);
    top = std::min(top, r.top);
    right = std::max(right, r.right);
    bottom = std::max(bottom, r.bottom);
}

void Rect::clampInto(const Rect& r)
{
    TVK_TRACE();
    // For example, (-5, 0, 20, 8) clamped into (0, 0, 10, 10) becomes (0, 0, 10, 8). (20, 20, 30,
    // 30) clamped into the same rectangle becomes (10, 10, 10, 10).
    top = clampTo(top, r.top, r.bottom);
    bottom = clampTo(bottom, r.top, r.bottom);
    left = clampTo(left, r.left, r.right);
    right = clampTo(right, r.left, r.right);
}

TVK::String Rect::toString() const
{
    TVK_TRACE();
    return TVK::String::format("(%d, %d - %d, %d)", left, top, right, bottom);
}
