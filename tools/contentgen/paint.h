// Materials and effects the painters share: noise, parchment, wood,
// leather, brass, shadows, glows and grain. Everything takes its randomness
// from a seed, so a picture is the same on every run.
#ifndef CONTENTGEN_PAINT_H
#define CONTENTGEN_PAINT_H

#include "canvas.h"

#include <functional>

// Smooth value noise on a lattice of random values.
class Noise {
public:
    explicit Noise(uint64_t seed);
    double at(double x, double y) const;                    // 0..1
    double fbm(double x, double y, int octaves) const;      // 0..1, octaves halve in weight

private:
    double lattice(int x, int y) const;
    uint32_t m_perm[512];
};

// A canvas whose pixels come from a function of the pixel centre.
Canvas makeTexture(int w, int h, const std::function<Rgba(double x, double y)>& colourAt);
Canvas parchmentTexture(int w, int h, uint64_t seed, const Rgba& base);
Canvas woodTexture(int w, int h, uint64_t seed, const Rgba& base, bool vertical);
Canvas leatherTexture(int w, int h, uint64_t seed, const Rgba& base);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Adds an ellipse centred on (x, y) to the path, joined by a line to the
// path's current point if it has one.
void ellipse(cairo_t* cr, double x, double y, double rx, double ry);
// Fills the current path with one colour and forgets the path.
void fillRgba(cairo_t* cr, const Rgba& colour);
// Fills the current path with the texture placed at (x, y); keeps the path.
void fillWithTexture(cairo_t* cr, const Canvas& texture, double x, double y);
// Fills the current path with polished brass lit from the top left, between
// y0 and y1; keeps the path.
void fillBrass(cairo_t* cr, double y0, double y1, double brightness = 1.0);
// Fills with gold that reads on dark grounds.
void fillGold(cairo_t* cr, double y0, double y1);

// The dark outlines of the boards' wooden rims.
const Rgba WALNUT_OUTLINE{0.1, 0.05, 0.02, 1};
const Rgba MAHOGANY_OUTLINE{0.08, 0.03, 0.01, 1};
// A board's wooden rim filling the canvas: rounded planks with a dark
// outline; with a highlight inset (> 0), a thin light line inside it.
void drawWoodFrame(Canvas& c, uint64_t seed, const Rgba& wood, const Rgba& outline, double radius,
                   double highlightInset = 0, double highlightRadius = 0);
// The shade a raised rim casts into a sunk panel (x, y, w, h with corners
// of RADIUS; 0 for a plain rectangle): the panel stays lit only inside its
// edges inset by HOLE (left, top, right, bottom).
void drawInsetShadow(Canvas& c, double x, double y, double w, double h, double radius, const double (&hole)[4],
                     double opacity, int blurRadius);

// Blurs all four channels with three box passes of the radius.
void blur(Canvas& canvas, int radius);
// A soft shadow of the canvas's shape: same size plus margin on each side.
Canvas shadowOf(const Canvas& source, int radius, double opacity, int margin);
// A canvas of the same size as source plus margin, holding source's shadow
// offset by (dx, dy) and source itself on top.
Canvas withShadow(const Canvas& source, int radius, double opacity, int dx, int dy, int margin);
// Adds a soft coloured glow around the shape (for highlight states).
Canvas withGlow(const Canvas& source, const Rgba& colour, int radius, double strength, int margin);

// The part L..R x T..B of a picture, scaled to fit a w x h picture and
// centred in it (hint pictures show a puzzle's solved board this way).
Canvas fitInto(const Canvas& full, double l, double t, double r, double b, int w, int h);

void addGrain(Canvas& canvas, uint64_t seed, double amount);
void vignette(Canvas& canvas, double strength, double inner = 0.55);
// Per-pixel colour filters for button states.
void adjust(Canvas& canvas, double brightness, double saturation, double alpha);
// Warm grade that unifies clip art of different styles.
void colourGrade(Canvas& canvas, double saturation, const Rgba& tint, double tintAmount, double brightness);

#endif
