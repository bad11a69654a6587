/*
 * Tolerant comparisons and readable printers for test expectations. Example of the tolerance: 0
 * against -4e-8 gets scale 1 and passes within 1e-4, while 2000 against 2000.3 gets scale 2000.3,
 * so it allows about 0.2 and fails.
 */
#include "approx.h"

#include <cmath>

bool nearFloat(float actual, float expected)
{
    const float scale = std::fmax(1.0f, std::fmax(std::fabs(actual), std::fabs(expected)));
    return std::fabs(actual - expected) <= 1e-4f * scale;
}

bool nearPoint(const Point& actual, const Point& expected)
{
    return nearFloat(actual.x, expected.x) && nearFloat(actual.y, expected.y);
}

TVK::List<Point> pointList(std::initializer_list<Point> points)
{
    TVK::List<Point> list;
    for (const Point& p : points)
        list.append(p);
    return list;
}

std::ostream& operator<<(std::ostream& os, const Point& p)
{
    return os << "(" << p.x << ", " << p.y << ")";
}

std::ostream& operator<<(std::ostream& os, const Rect& r)
{
    // A Rect prints through its own toString.
    return os << r.toString().c_str();
}

std::ostream& operator<<(std::ostream& os, const Color& c)
{
    // The int casts make each channel print as a number even if it is stored as a character type.
    return os << "Color(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ", " << int(c.alpha)
              << ")";
}
