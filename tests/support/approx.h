#ifndef TESTSUPPORT_APPROX_H
#define TESTSUPPORT_APPROX_H

#include "color.h"
#include "point.h"
#include "rect.h"

#include "tvk2/list.h"

#include <initializer_list>
#include <ostream>

// Float comparison for tables of geometric results, for use as
// EXPECT_PRED2(nearFloat, actual, expected): the tolerance is 1e-4 relative
// to the larger magnitude, and absolute below 1, so that results such as
// cos 90 degrees (about -4e-8) match 0.
bool nearFloat(float actual, float expected);
bool nearPoint(const Point& actual, const Point& expected);

// A vertex list written inline in a table.
TVK::List<Point> pointList(std::initializer_list<Point> points);

// Printers, so that failed expectations show values rather than bytes.
std::ostream& operator<<(std::ostream& os, const Point& p);
std::ostream& operator<<(std::ostream& os, const Rect& r);
std::ostream& operator<<(std::ostream& os, const Color& c);

#endif
