// The cutter: one source picture cut by a list of shapes into layer
// pictures. Each piece keeps the source's canvas (so a sprite of it drawn at
// the board origin lands where it was cut) and is written trimmed, with its
// ".spec" placement, through PackOutput::writeTrimmed.
//
// Typical use:
//
//   Canvas board = paintMyBoard();                       // the whole picture
//   PieceMap map = tearMap(tiles(40, 40, 400, 300, 4, 3), seed, 6);
//   CutLook look;  look.bevel = 1.5;  look.paperEdge = true;
//   std::vector<std::string> names = numberedNames("c15_letter_%d", 12, 1);
//   cutAll(*job.out, board, map, names, look,
//          {{"_glow", CutVariant::Glow, rgb(0xffe9a0), 6}});
//
// A shape is a closed polygon in source pixels. Shape helpers return a
// PieceMap: polygons that share their edges exactly, so the pieces fit
// together without gaps; tearMap roughens every shared edge the same way on
// both of its sides.
#ifndef CONTENTGEN_CUTTER_H
#define CONTENTGEN_CUTTER_H

#include "canvas.h"
#include "output.h"

#include <string>
#include <vector>

struct Vec2 {
    double x, y;
};
typedef std::vector<Vec2> Polygon;
typedef std::vector<Polygon> PieceMap;

// Shapes ------------------------------------------------------------------

// cols x rows rectangles over the box, row by row (left to right).
PieceMap tiles(double x, double y, double w, double h, int cols, int rows);
// count strips over the box, left to right (vertical) or top to bottom.
PieceMap strips(double x, double y, double w, double h, int count, bool vertical);
// Each of the cols x rows cells split along a diagonal into two triangles
// (alternating diagonals, so the pattern reads as a lattice); per cell the
// upper triangle first.
PieceMap triangles(double x, double y, double w, double h, int cols, int rows);
// A regular polygon of n corners, first corner at angle (radians).
Polygon regular(double cx, double cy, double radius, int n, double angle = 0);
// An ellipse as a polygon of n corners.
Polygon ellipse(double cx, double cy, double rx, double ry, int n = 48);
// Pie slices of a ring between rInner (0 for a full disc) and rOuter, count
// equal slices from angle start (radians), each arc of steps corners.
PieceMap ringSlices(double cx, double cy, double rInner, double rOuter, int count, double start, int steps = 12);
// Moves every corner that is not on the map's outline by up to amount in x
// and y (the same corner the same way in every polygon that shares it), so a
// grid loses its ruled look.
PieceMap jitterInner(const PieceMap& map, uint64_t seed, double amount);
// Every edge two polygons share becomes a torn line (midpoint displacement,
// roughness = the largest sideways step in pixels), the same line on both
// sides; edges on the outline stay as they were. Corners match exactly as
// long as shared corners have identical coordinates.
PieceMap tearMap(const PieceMap& map, uint64_t seed, double roughness);
// "c15_letter_%d" with first .. first + count - 1.
std::vector<std::string> numberedNames(const std::string& format, int count, int first = 0);

// Cutting -----------------------------------------------------------------

// How a piece looks apart from its source pixels.
struct CutLook {
    // An inner bevel this wide: light on top-left edges, dark on
    // bottom-right ones (tiles, stone, glass); 0 for none.
    double bevel = 0;
    // A pale fibrous rim along the cut, as torn paper shows.
    bool paperEdge = false;
    // A thin dark line along the cut (keeps pieces apart on busy pictures).
    double edgeLine = 0;
    // Extra pixels kept round the shape (anti-aliased outline); 0 cuts
    // exactly on the polygon.
    double grow = 0;
};

// A further picture of the same piece, written as name + suffix.
struct CutVariant {
    enum Kind {
        Outline,   // the piece with a line of size pixels round it, in colour
        Glow,      // the piece with a soft halo of radius size, in colour
        Pressed,   // darker by size (0..1) and one pixel down-right
        Tinted     // the piece multiplied by colour (locked, greyed states)
    };
    std::string suffix;
    Kind kind;
    Rgba colour;
    double size;
};

// The piece of source inside shape, on a canvas of source's size.
Canvas cutPiece(const Canvas& source, const Polygon& shape, const CutLook& look = CutLook());
// A variant of a cut piece (see CutVariant), same canvas size.
Canvas variantOf(const Canvas& piece, const Polygon& shape, const CutVariant& variant);
// Cuts every shape of map into names[i] (trimmed + ".spec"), and each
// variant into names[i] + suffix. names must match map in length.
void cutAll(PackOutput& out, const Canvas& source, const PieceMap& map, const std::vector<std::string>& names,
            const CutLook& look = CutLook(), const std::vector<CutVariant>& variants = {});

// Adds the polygon as a path to cr (for clipping or drawing outlines).
void polygonPath(cairo_t* cr, const Polygon& shape);
// The polygon's bounding box.
Box boundsOf(const Polygon& shape);

#endif
