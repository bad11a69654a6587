#ifndef ROVODIZ_POLYGON_H
#define ROVODIZ_POLYGON_H

#include "point.h"

#include "tvk2/list.h"

#include <cstdint>
#include <vector>

// A vertex outline prepared for classifying points against its features and
// for sweeping a moving circle against it. Preparation turns the vertex
// order clockwise on the screen (so that the edge normals point inwards) and
// closes the outline with a copy of the first vertex; every query prepares
// first, so a list of fewer than three vertices, or one whose vertices all
// lie on one line, makes every query throw (see isPolygonClockwise).
class Polygon {
public:
    Polygon();
    explicit Polygon(const TVK::List<Point>& lPoints);
    virtual ~Polygon();

    // Copies the open vertex list (last vertex not repeated) and prepares it.
    void setPoints(const TVK::List<Point>& lPoints);
    // Does nothing once prepared. A failure leaves the polygon unprepared and
    // its vertices untouched, so the next query fails the same way.
    void prepare();

    // The closed outline once prepared, else the list as given.
    const TVK::List<Point>& getPoints() const { return m_lVertices; }
    bool isConvex();
    // Where p lies relative to edge i: 3 on its inner side; otherwise 0
    // before its start, 2 beyond its end, 1 alongside it.
    int32_t classifyEdge(int32_t i, const Point& p);
    // The feature nearest to p: 2i for vertex i, 2i + 1 for edge i; -1 inside
    // a convex outline.
    int32_t featureRegion(const Point& p);
    // The fraction of the move from a to b at which a circle of radius r first
    // touches the outline: 0 when it starts inside or already within r of the
    // edge it approaches, 1 when it never touches. normal, when given, gets
    // the contact normal: from the vertex toward the circle at a vertex, the
    // inward edge normal at an edge. A move with a non-finite end throws
    // BadParmException.
    float sweepCircle(const Point& a, const Point& b, float r, Point* normal = nullptr);

private:
    float sweep(const Point& a, const Point& b, float r, Point* normal);

    TVK::List<Point> m_lVertices;
    bool m_bPrepared;
    std::vector<Point> m_aEdges;
    std::vector<float> m_aSquaredLengths;
    std::vector<Point> m_aNormals;
    std::vector<float> m_aOffsets;
    bool m_bConvex;
};

#endif
