/*
 * Builds piece maps, which are lists of polygons in source pixels that share their edges, and cuts
 * a source canvas into layer pictures along them. tiles, strips, triangles and ringSlices make
 * maps. jitterInner and tearMap reshape them: both find shared edges by counting how many polygons
 * use each edge once corners are rounded to thousandths of a pixel. cutPiece clips the source to
 * one polygon and draws edge effects, variantOf derives further pictures from a cut piece, and
 * cutAll runs both for each polygon and writes the results through PackOutput. Maps must be
 * reshaped before cutting, and cutAll needs one name per polygon.
 */
#include "cutter.h"

#include "paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <utility>

namespace {

// Corners are matched by their coordinates rounded to 1/1000 pixel, so maps
// built with the same arithmetic on both sides of an edge agree.
typedef std::pair<long long, long long> Key;

// Rounds to the nearest thousandth, so 10.0004 and 9.9996 both give 10000, while 10.0006 gives
// 10001.
Key keyOf(const Vec2& v)
{
    return Key(std::llround(v.x * 1000), std::llround(v.y * 1000));
}

typedef std::pair<Key, Key> EdgeKey;

EdgeKey edgeOf(const Vec2& a, const Vec2& b)
{
    Key ka = keyOf(a), kb = keyOf(b);
    // Ordering the two keys makes a→b and b→a the same edge, which is needed because two polygons
    // that share a side usually walk it in opposite directions.
    return ka < kb ? EdgeKey(ka, kb) : EdgeKey(kb, ka);
}

// Counts every edge, including the closing one from the last corner back to the first. A count of
// 1 marks an outline edge and 2 marks a shared one.
std::map<EdgeKey, int> edgeUse(const PieceMap& map)
{
    std::map<EdgeKey, int> use;
    for (const Polygon& p : map)
        for (size_t i = 0; i < p.size(); ++i)
            ++use[edgeOf(p[i], p[(i + 1) % p.size()])];
    return use;
}

// Midpoint displacement between a and b: each level halves the step.
void tearBetween(const Vec2& a, const Vec2& b, double roughness, Rng& rng, int depth, std::vector<Vec2>& out)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    // Only the end point is ever pushed, so the caller adds the start itself. With the depth of 6
    // that tearMap passes, an edge yields at most 64 segments.
    if (depth == 0 || len < 4) {
        out.push_back(b);
        return;
    }
    const double off = rng.range(-roughness, roughness);
    // (-dy/len, dx/len) is the unit normal of a→b, so the midpoint moves sideways by off and never
    // along the edge.
    const Vec2 mid{(a.x + b.x) / 2 - dy / len * off, (a.y + b.y) / 2 + dx / len * off};
    // The left half is recursed first so the points come out in order from a to b. The random
    // draws then happen in a fixed order, so the same seed gives the same line. The roughness
    // falls 6, 3.3, 1.815 and so on.
    tearBetween(a, mid, roughness * 0.55, rng, depth - 1, out);
    tearBetween(mid, b, roughness * 0.55, rng, depth - 1, out);
}

}  // namespace

PieceMap tiles(double x, double y, double w, double h, int cols, int rows)
{
    PieceMap map;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Each border is computed from its index and never accumulated, so column c's right
            // side and column c+1's left side are the very same double, which the edge matching
            // relies on.
            const double l = x + w * c / cols, rr = x + w * (c + 1) / cols;
            const double t = y + h * r / rows, b = y + h * (r + 1) / rows;
            // Corners run tl, tr, br, bl.
            map.push_back({{l, t}, {rr, t}, {rr, b}, {l, b}});
        }
    return map;
}

PieceMap strips(double x, double y, double w, double h, int count, bool vertical)
{
    return vertical ? tiles(x, y, w, h, count, 1) : tiles(x, y, w, h, 1, count);
}

PieceMap triangles(double x, double y, double w, double h, int cols, int rows)
{
    PieceMap map;
    for (const Polygon& cell : tiles(x, y, w, h, cols, rows)) {
        // Each earlier cell added two triangles, so half the map's size is this cell's row-major
        // index.
        const size_t index = map.size() / 2;
        const int c = static_cast<int>(index % cols), r = static_cast<int>(index / cols);
        const Vec2 tl = cell[0], tr = cell[1], br = cell[2], bl = cell[3];
        // Even cells split along tl–br and odd cells along tr–bl. For example, with cols 2, cell
        // index 2 gives c=0 and r=1, so it is odd and uses the tr–bl diagonal.
        if ((c + r) % 2 == 0) {
            map.push_back({tl, tr, br});
            map.push_back({tl, br, bl});
        } else {
            map.push_back({tl, tr, bl});
            map.push_back({tr, br, bl});
        }
    }
    return map;
}

Polygon regular(double cx, double cy, double radius, int n, double angle)
{
    Polygon p;
    for (int i = 0; i < n; ++i) {
        const double a = angle + 2 * M_PI * i / n;
        p.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    return p;
}

Polygon ellipse(double cx, double cy, double rx, double ry, int n)
{
    Polygon p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        p.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return p;
}

PieceMap ringSlices(double cx, double cy, double rInner, double rOuter, int count, double start, int steps)
{
    PieceMap map;
    // Corners computed once per angle so neighbouring slices share them.
    auto at = [&](double r, int slice, int step) {
        const double a = start + 2 * M_PI * (slice + double(step) / steps) / count;
        return Vec2{cx + r * std::cos(a), cy + r * std::sin(a)};
    };
    for (int s = 0; s < count; ++s) {
        Polygon p;
        for (int k = 0; k <= steps; ++k)
            p.push_back(k == steps ? at(rOuter, (s + 1) % count, 0) : at(rOuter, s, k));
        // With no inner radius the slice closes at the centre as a pie wedge; otherwise the inner
        // arc is walked backwards so the polygon does not cross itself.
        if (rInner <= 0)
            p.push_back({cx, cy});
        else
            for (int k = steps; k >= 0; --k)
                p.push_back(k == steps ? at(rInner, (s + 1) % count, 0) : at(rInner, s, k));
        map.push_back(p);
    }
    return map;
}

PieceMap jitterInner(const PieceMap& map, uint64_t seed, double amount)
{
    const std::map<EdgeKey, int> use = edgeUse(map);
    // A corner is on the outline when any edge through it is used once.
    std::map<Key, bool> outline;
    for (const Polygon& p : map)
        for (size_t i = 0; i < p.size(); ++i) {
            const Vec2& a = p[i];
            const Vec2& b = p[(i + 1) % p.size()];
            const bool edgeOut = use.at(edgeOf(a, b)) < 2;
            // operator[] starts an unseen corner at false; it turns true once any of its edges is
            // used only once.
            outline[keyOf(a)] = outline[keyOf(a)] || edgeOut;
            outline[keyOf(b)] = outline[keyOf(b)] || edgeOut;
        }
    std::map<Key, Vec2> moved;
    Rng rng(seed);
    // A single Rng draws dx then dy for each inner corner in key order, so the result depends only
    // on the seed and the corners, not on the order of the polygons.
    for (const auto& corner : outline) {
        if (corner.second)
            continue;
        const double dx = rng.range(-amount, amount), dy = rng.range(-amount, amount);
        // The new position is built from the key, so every copy of the corner lands on the
        // identical Vec2.
        moved[corner.first] = Vec2{corner.first.first / 1000.0 + dx, corner.first.second / 1000.0 + dy};
    }
    PieceMap out = map;
    for (Polygon& p : out)
        for (Vec2& v : p) {
            auto it = moved.find(keyOf(v));
            if (it != moved.end())
                v = it->second;
        }
    return out;
}

PieceMap tearMap(const PieceMap& map, uint64_t seed, double roughness)
{
    const std::map<EdgeKey, int> use = edgeUse(map);
    // Each shared edge torn once, from its lower key to its higher one.
    std::map<EdgeKey, std::vector<Vec2>> torn;
    PieceMap out;
    for (const Polygon& p : map) {
        Polygon q;
        for (size_t i = 0; i < p.size(); ++i) {
            const Vec2& a = p[i];
            const Vec2& b = p[(i + 1) % p.size()];
            q.push_back(a);
            const EdgeKey e = edgeOf(a, b);
            // Outline edges keep only their start corner and stay straight.
            if (use.at(e) < 2)
                continue;
            auto it = torn.find(e);
            if (it == torn.end()) {
                const bool forward = keyOf(a) < keyOf(b);
                const Vec2 from = forward ? a : b, to = forward ? b : a;
                // The edge's own keys are mixed into the seed, so a torn line depends only on the
                // seed and its end points.
                Rng rng(seed ^ (static_cast<uint64_t>(e.first.first) * 73856093ULL) ^
                        (static_cast<uint64_t>(e.first.second) * 19349663ULL) ^
                        (static_cast<uint64_t>(e.second.first) * 83492791ULL) ^
                        (static_cast<uint64_t>(e.second.second) * 2654435761ULL));
                std::vector<Vec2> line;
                tearBetween(from, to, roughness, rng, 6, line);
                // When the edge is shorter than 4 px, the line holds only the far corner and ends
                // up empty, so that edge stays straight.
                line.pop_back();  // the far corner is the next polygon corner
                it = torn.emplace(e, line).first;
            }
            std::vector<Vec2> line = it->second;
            // When this polygon walks the edge from its higher key to its lower one, the stored
            // points are reversed so both neighbours trace the same line.
            if (!(keyOf(a) < keyOf(b)))
                std::reverse(line.begin(), line.end());
            q.insert(q.end(), line.begin(), line.end());
        }
        out.push_back(q);
    }
    return out;
}

std::vector<std::string> numberedNames(const std::string& format, int count, int first)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        char buffer[256];
        // The format takes one int. Names longer than 255 characters are cut short. For example,
        // "tile_%02d" with count 2 and first 0 gives tile_00 and tile_01.
        std::snprintf(buffer, sizeof buffer, format.c_str(), first + i);
        names.push_back(buffer);
    }
    return names;
}

void polygonPath(cairo_t* cr, const Polygon& shape)
{
    cairo_new_path(cr);
    for (size_t i = 0; i < shape.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, shape[i].x, shape[i].y);
        else
            cairo_line_to(cr, shape[i].x, shape[i].y);
    }
    cairo_close_path(cr);
}

Box boundsOf(const Polygon& shape)
{
    // The box starts inverted so the first corner sets every side; an empty polygon returns it
    // still inverted, with l greater than r.
    Box b{1e9, 1e9, -1e9, -1e9};
    for (const Vec2& v : shape) {
        b.l = std::min(b.l, v.x);
        b.t = std::min(b.t, v.y);
        b.r = std::max(b.r, v.x);
        b.b = std::max(b.b, v.y);
    }
    return b;
}

Canvas cutPiece(const Canvas& source, const Polygon& shape, const CutLook& look)
{
    if (shape.size() < 3)
        throw std::runtime_error("cutter: a shape needs at least three corners");
    // The piece is as large as the source, so every pixel keeps its place.
    Canvas piece(source.width(), source.height());
    cairo_t* cr = piece.cr();
    polygonPath(cr, shape);
    // A stroke of width 2·grow centred on the outline, painted with the source, keeps grow pixels
    // outside the shape. It is drawn before the clip, and stroke_preserve leaves the path in place
    // for that clip.
    if (look.grow > 0) {
        cairo_save(cr);
        cairo_set_line_width(cr, 2 * look.grow);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_surface(cr, source.surface(), 0, 0);
        cairo_stroke_preserve(cr);
        cairo_restore(cr);
    }
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_source_surface(cr, source.surface(), 0, 0);
    cairo_paint(cr);
    // Inner edge effects: each drawn along the outline, clipped to the shape.
    if (look.paperEdge) {
        polygonPath(cr, shape);
        cairo_set_line_width(cr, 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr, 1, 0.98, 0.92, 0.7);
        cairo_stroke(cr);
        polygonPath(cr, shape);
        cairo_set_line_width(cr, 1.2);
        cairo_set_source_rgba(cr, 0.55, 0.5, 0.42, 0.55);
        cairo_stroke(cr);
    }
    if (look.bevel > 0) {
        const double b = look.bevel;
        for (int side = 0; side < 2; ++side) {
            Polygon moved = shape;
            // The outline is shifted by +b (down-right) and stroked 2b wide; clipped to the shape,
            // only its top and left sides stay visible, just inside. The -b shift does the same
            // along the bottom and right sides.
            const double d = side == 0 ? b : -b;
            for (Vec2& v : moved) {
                v.x += d;
                v.y += d;
            }
            polygonPath(cr, moved);
            cairo_set_line_width(cr, 2 * b);
            if (side == 0)
                cairo_set_source_rgba(cr, 1, 1, 0.95, 0.45);
            else
                cairo_set_source_rgba(cr, 0.05, 0.03, 0.02, 0.5);
            cairo_stroke(cr);
        }
    }
    if (look.edgeLine > 0) {
        polygonPath(cr, shape);
        cairo_set_line_width(cr, 2 * look.edgeLine);
        cairo_set_source_rgba(cr, 0.08, 0.05, 0.03, 0.7);
        cairo_stroke(cr);
    }
    // Removes the clip and restores the drawing state.
    cairo_restore(cr);
    return piece;
}

Canvas variantOf(const Canvas& piece, const Polygon& shape, const CutVariant& variant)
{
    const int w = piece.width(), h = piece.height();
    switch (variant.kind) {
    case CutVariant::Outline: {
        Canvas out(w, h);
        out.draw(piece, 0, 0);
        polygonPath(out.cr(), shape);
        // This stroke is not clipped, so half of its size lies outside the piece.
        cairo_set_line_width(out.cr(), variant.size);
        cairo_set_line_join(out.cr(), CAIRO_LINE_JOIN_ROUND);
        out.setSource(variant.colour);
        cairo_stroke(out.cr());
        return out;
    }
    case CutVariant::Glow: {
        const int margin = static_cast<int>(std::ceil(variant.size * 2));
        Canvas glowing = withGlow(piece, variant.colour, static_cast<int>(variant.size), 1.0, margin);
        // Cropping from (margin, margin) at w×h gives back a canvas of the piece's size.
        return glowing.crop(margin, margin, w, h);
    }
    case CutVariant::Pressed: {
        Canvas out(w, h);
        out.draw(piece, 1, 1);
        // A size of 0.2 passes 0.8 as the first factor.
        adjust(out, 1.0 - variant.size, 1.0, 1.0);
        return out;
    }
    case CutVariant::Tinted: {
        Canvas out(w, h);
        out.draw(piece, 0, 0);
        // Multiply the colours, keep the shape's alpha.
        cairo_t* cr = out.cr();
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
        cairo_set_source_rgba(cr, variant.colour.r, variant.colour.g, variant.colour.b, 1.0);
        // The opaque colour is masked by the piece's own alpha, so only pixels the piece covers
        // are multiplied and transparent areas stay empty. A grey of 0.5 halves every channel.
        cairo_mask_surface(cr, piece.surface(), 0, 0);
        cairo_restore(cr);
        return out;
    }
    }
    throw std::runtime_error("cutter: unknown variant kind");
}

void cutAll(PackOutput& out, const Canvas& source, const PieceMap& map, const std::vector<std::string>& names,
            const CutLook& look, const std::vector<CutVariant>& variants)
{
    if (names.size() != map.size())
        throw std::runtime_error("cutter: " + std::to_string(map.size()) + " shapes but " +
                                 std::to_string(names.size()) + " names");
    for (size_t i = 0; i < map.size(); ++i) {
        // Each piece is cut once and then reused by all its variants, which get the same polygon.
        const Canvas piece = cutPiece(source, map[i], look);
        out.writeTrimmed(names[i], piece);
        for (const CutVariant& v : variants)
            out.writeTrimmed(names[i] + v.suffix, variantOf(piece, map[i], v));
    }
}
