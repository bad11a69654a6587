#include "point.h"

#include "tvk2/error.h"

#include <cmath>

float Point::length() const
{
    TVK_TRACE();
    return sqrtf(x * x + y * y);
}

float Point::angle() const
{
    TVK_TRACE();
    float a = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)) * 180.0 /
                                 3.141592653589793);
    // atan2 stays within +-180, so each loop runs at most once (NaN skips both).
    while (a < 0.0f)
        a += 360.0f;
    while (a >= 360.0f)
        a -= 360.0f;
    return a;
}

Point& Point::normalize()
{
    TVK_TRACE();
    const float len = length();
    if (len != 0.0f) {
        x /= len;
        y /= len;
    }
    return *this;
}
