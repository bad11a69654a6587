#include "polygon.h"

#include "geometry.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

#include <algorithm>
#include <cmath>

Polygon::Polygon() : m_bPrepared(false), m_bConvex(false)
{
    TVK_TRACE();
}

Polygon::Polygon(const TVK::List<Point>& lPoints) : m_bPrepared(false), m_bConvex(false)
{
    TVK_TRACE();
    setPoints(lPoints);
}

Polygon::~Polygon()
{
    TVK_TRACE();
}

void Polygon::setPoints(const TVK::List<Point>& lPoints)
{
    TVK_TRACE();
    m_lVertices = lPoints;
    m_bPrepared = false;
    prepare();
}

void Polygon::prepare()
{
    TVK_TRACE();
    if (m_bPrepared)
        return;
    // Throws for a degenerate list before anything is changed.
    if (!isPolygonClockwise(m_lVertices))
        m_lVertices.reverse();
    m_bConvex = isPolygonConvex(m_lVertices);

    const size_t n = static_cast<size_t>(m_lVertices.size());
    std::vector<Point> v;
    v.reserve(n + 1);
    for (const TVK::List<Point>::Node* node = m_lVertices.getHead(); node; node = node->next)
        v.push_back(node->value);
    v.push_back(v[0]);

    m_aEdges.assign(n, Point());
    m_aSquaredLengths.assign(n, 0.0f);
    m_aNormals.assign(n, Point());
    m_aOffsets.assign(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const Point edge = v[i + 1] - v[i];
        m_aEdges[i] = edge;
        m_aSquaredLengths[i] = edge.dot(edge);
        // A repeated vertex gives a zero edge and so a zero normal, not NaNs.
        m_aNormals[i] = Point(-edge.y, edge.x).normalize();
        m_aOffsets[i] = v[i].dot(m_aNormals[i]);
    }
    m_lVertices.append(v[0]);
    // Only now: a query after a failed preparation must not use stale arrays.
    m_bPrepared = true;
}

bool Polygon::isConvex()
{
    TVK_TRACE();
    prepare();
    return m_bConvex;
}

int32_t Polygon::classifyEdge(int32_t i, const Point& p)
{
    TVK_TRACE();
    prepare();
    const int32_t count = static_cast<int32_t>(m_aEdges.size());
    if (i < 0 || i >= count)
        TVK_THROWF(TVK::BadParmException, "Polygon::classifyEdge: edge %d out of 0 .. %d", i, count - 1);
    const Point d = p - m_lVertices.at(i);
    if (m_aNormals[i].dot(d) > 0.0f)
        return 3;
    const float along = m_aEdges[i].dot(d);
    if (along < 0.0f)
        return 0;
    if (along > m_aSquaredLengths[i])
        return 2;
    return 1;
}

int32_t Polygon::featureRegion(const Point& p)
{
    TVK_TRACE();
    prepare();
    const int32_t count = static_cast<int32_t>(m_aEdges.size());
    int32_t prev = 3;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t c = classifyEdge(i, p);
        if (c == 1)
            return 2 * i + 1;
        if ((c != 2 && prev == 2) || (c == 0 && prev == 3 && i > 0))
            return 2 * i;
        prev = c;
    }
    const int32_t c = classifyEdge(0, p);
    if ((c != 2 && prev == 2) || (c == 0 && prev == 3))
        return 0;
    return -1;
}

float Polygon::sweepCircle(const Point& a, const Point& b, float r, Point* normal)
{
    TVK_TRACE();
    prepare();
    // Halving a move toward an infinite or NaN end never gets below the
    // step limit: the recursion would run until the stack overflows.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        TVK_THROWF(TVK::BadParmException, "Polygon::sweepCircle: move (%g, %g) - (%g, %g) is not finite",
                   static_cast<double>(a.x), static_cast<double>(a.y), static_cast<double>(b.x),
                   static_cast<double>(b.y));
    return sweep(a, b, r, normal);
}

float Polygon::sweep(const Point& a, const Point& b, float r, Point* normal)
{
    TVK_TRACE();
    const int32_t ra = featureRegion(a);
    const int32_t rb = featureRegion(b);
    if (ra < 0)
        return 0.0f;
    if (ra == rb && ra % 2 == 0) {
        const Point vertex = m_lVertices.at(ra / 2);
        float t1 = 0.0f;
        float t2 = 0.0f;
        if (!intersectLineCircle(a, b, vertex, r, t1, t2) || t1 < 0.0f || t1 > 1.0f)
            return 1.0f;
        if (normal) {
            *normal = a + (b - a) * t1 - vertex;
            normal->normalize();
        }
        return t1;
    }
    if (ra == rb) {
        const int32_t k = ra / 2;
        const float d1 = m_aOffsets[k] - a.dot(m_aNormals[k]);
        const float d2 = m_aOffsets[k] - b.dot(m_aNormals[k]);
        if (std::max(d1, d2) < r)
            return 0.0f;
        if (std::min(d1, d2) >= r)
            return 1.0f;
        if (normal)
            *normal = m_aNormals[k];
        return (d1 - r) / (d1 - d2);
    }
    // Different features at the two ends: halve the move until each half
    // stays with one feature or is too short to matter.
    if ((b - a).length() < 0.01f)
        return 1.0f;
    // Halves before the sum, so that ends near the float limit stay finite.
    const Point m = a * 0.5f + b * 0.5f;
    float t = sweep(a, m, r, normal);
    if (t < 1.0f)
        return t * 0.5f;
    t = sweep(m, b, r, normal);
    if (t < 1.0f)
        return 0.5f + t * 0.5f;
    return 1.0f;
}
