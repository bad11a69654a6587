#ifndef ROVODIZ_POINT_H
#define ROVODIZ_POINT_H

// A float position or vector in screen pixels: x grows to the right, y
// downwards. A plain value type, copied everywhere; nothing persists it.
class Point {
public:
    Point() : x(0.0f), y(0.0f) {}
    Point(float px, float py) : x(px), y(py) {}

    Point& operator+=(const Point& p) { x += p.x; y += p.y; return *this; }
    Point& operator-=(const Point& p) { x -= p.x; y -= p.y; return *this; }
    Point& operator*=(float f) { x *= f; y *= f; return *this; }
    Point& operator/=(float f) { x /= f; y /= f; return *this; }
    Point operator-() const { return Point(-x, -y); }

    // Exact float comparison.
    bool operator==(const Point& p) const { return x == p.x && y == p.y; }
    bool operator!=(const Point& p) const { return !(*this == p); }

    // Single precision throughout.
    float length() const;
    float lengthSquared() const { return x * x + y * y; }
    float dot(const Point& p) const { return x * p.x + y * p.y; }
    // Degrees in [0, 360), clockwise on the screen from the +x axis.
    float angle() const;
    // Scales to unit length in place; the zero vector stays zero rather than
    // turning into NaNs.
    Point& normalize();

    float x;
    float y;
};

inline Point operator+(const Point& p, const Point& q) { return Point(p.x + q.x, p.y + q.y); }
inline Point operator-(const Point& p, const Point& q) { return Point(p.x - q.x, p.y - q.y); }
inline Point operator*(const Point& p, float f) { return Point(p.x * f, p.y * f); }
inline Point operator*(float f, const Point& p) { return Point(p.x * f, p.y * f); }
inline Point operator/(const Point& p, float f) { return Point(p.x / f, p.y / f); }

#endif
