// The cellar architecture (room_cellar.h): a stone or brick barrel vault
// with no window, its bays and the piece in front chosen by the preset, the
// small choices (sealed niches, an open gate, where the lantern hangs) by
// the seed, so rooms of one kind still differ.
#include "room_cellar.h"

#include "paint.h"
#include "widgets.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The five room kinds. The kind picks the bay pieces in paintCellarRoom, brick or stone courses,
// straw or dust on the floor, a steel or stone ledge, and whether cobwebs are drawn.
enum class Kind { Crypt, Casket, Wine, Vault, Den };

// The exact name "casket" is tested first, then substrings in the order crypt, wine, vault, and
// anything else falls to Den. So "bankvault" gives Vault, and a name containing both "crypt" and
// "wine" gives Crypt. A name that only contains "casket" but is longer falls through to the
// substring tests.
Kind kindOf(const RoomPreset& p)
{
    // The name is copied into a std::string so find can be used; elsewhere the same field is
    // compared with strcmp.
    const std::string name = p.name;
    if (name == "casket")
        return Kind::Casket;
    if (name.find("crypt") != std::string::npos)
        return Kind::Crypt;
    if (name.find("wine") != std::string::npos)
        return Kind::Wine;
    if (name.find("vault") != std::string::npos)
        return Kind::Vault;
    return Kind::Den;
}

// Everything the parts need: the canvas, its geometry, the scale of details
// (1 on the hidden canvas, about half on the wide one) and the colours.
struct Room {
    // The canvas every painter draws on, reached through cr().
    Canvas& c;
    const CellarGeometry& g;
    const RoomPreset& p;
    Kind kind;
    // The scale of every length below: 1 when the layout is taller than 700, otherwise 0.5. Each
    // pixel size is written for the hidden canvas and multiplied by s.
    double s;
    // One generator shared by every painter. Each piece draws from it in call order, so the same
    // seed reproduces the same room only while the order of calls and the number of draws stay the
    // same. An extra draw anywhere shifts every later choice.
    Rng rng;
    // Full-canvas textures used as fill or stroke sources at small offsets. They are moved in by
    // paintCellarRoom.
    Canvas stone, wood;

    cairo_t* cr() const { return c.cr(); }
};

// Fills the caller's current path with black whose alpha runs from top at y0 to bottom at y1. The
// caller builds the path first, and the fill consumes it.
void verticalShade(cairo_t* cr, double y0, double y1, double top, double bottom)
{
    // The gradient runs vertically, so x plays no part.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, top);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, bottom);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cairo_set_source holds its own reference, so destroying the pattern after the fill is
    // allowed.
    cairo_pattern_destroy(p);
}

// A band of steel lit from above.
void steelBand(cairo_t* cr, double x, double y, double w, double h)
{
    // Light grey at the top edge, dark at the bottom, so the band reads as lit from above.
    cairo_rectangle(cr, x, y, w, h);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.78, 0.8, 0.82);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.3, 0.32, 0.34);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The top of a table or chest seen from in front and above: its far edge
// at back, narrower by taper at each end than its near edge at front.
void topPath(cairo_t* cr, double l, double r, double back, double front, double taper)
{
    // For example, l=100, r=500 and taper=50 give a back edge from 150 to 450 and a front edge
    // from 100 to 500.
    cairo_move_to(cr, l + taper, back);
    cairo_line_to(cr, r - taper, back);
    cairo_line_to(cr, r, front);
    cairo_line_to(cr, l, front);
    cairo_close_path(cr);
}

// A round-headed opening: straight sides from the bottom up to where the
// half circle of its head begins.
void archPath(cairo_t* cr, double l, double r, double top, double bottom)
{
    // The half width is the radius of the head. With l=0, r=100 and top=50, the radius is 50 and
    // the centre is at (50,100). The sides rise to y=100, and the arc from angle π to 2π passes
    // over y=50, because y grows downwards.
    const double rad = (r - l) / 2;
    cairo_move_to(cr, l, bottom);
    cairo_line_to(cr, l, top + rad);
    cairo_arc(cr, l + rad, top + rad, rad, M_PI, 2 * M_PI);
    cairo_line_to(cr, r, bottom);
    cairo_close_path(cr);
}

// A dark recess: black at the back, lighter towards its mouth.
void recess(Room& R, double l, double r, double top, double bottom)
{
    cairo_t* cr = R.cr();
    archPath(cr, l, r, top, bottom);
    // The radial gradient is centred at the middle of the opening's foot. Its lighter stop sits
    // there and it darkens out to 0.9 of the width, so the head and corners go nearly black.
    cairo_pattern_t* p = cairo_pattern_create_radial((l + r) / 2, bottom, 0, (l + r) / 2, bottom, (r - l) * 0.9);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.1, 0.08, 0.07);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.03, 0.025, 0.02);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The stones of its head.
    const double rad = (r - l) / 2, cx = l + rad, cy = top + rad;
    // Seven joint lines at 30° steps from the left springing to the right, each running 22·s
    // outward from the opening. They are stroked together with the outer arc.
    for (int k = 0; k <= 6; ++k) {
        const double a = M_PI + k * M_PI / 6;
        cairo_move_to(cr, cx + std::cos(a) * rad, cy + std::sin(a) * rad);
        cairo_line_to(cr, cx + std::cos(a) * (rad + 22 * R.s), cy + std::sin(a) * (rad + 22 * R.s));
    }
    cairo_arc(cr, cx, cy, rad + 22 * R.s, M_PI, 2 * M_PI);
    cairo_set_line_width(cr, 2.5 * R.s);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_stroke(cr);
}

// An arched opening from top down to the floor: its recess drawn, then
// drawing clipped to its arch until the caller's cairo_restore.
void enterOpening(Room& R, double l, double r, double top)
{
    // The recess is painted before the clip is set, so it is not itself clipped. The cairo_save
    // pairs with the caller's cairo_restore; without that restore the clip would cover every later
    // piece of the room.
    cairo_t* cr = R.cr();
    const double bottom = R.g.floorY;
    recess(R, l, r, top, bottom);
    cairo_save(cr);
    archPath(cr, l, r, top, bottom);
    cairo_clip(cr);
}

// A stone or plank sill things stand on, with its shadow on the wall below.
void sill(Room& R, double l, double r, double top, bool woodSill)
{
    cairo_t* cr = R.cr();
    // The slab is 20·s thick. Its highlight and its shadow are laid relative to this.
    const double t = 20 * R.s;
    cairo_rectangle(cr, l, top, r - l, t);
    fillWithTexture(cr, woodSill ? R.wood : R.stone, 0, 0);
    // Drops the slab outline so that only the highlight strip is filled next.
    cairo_new_path(cr);
    cairo_rectangle(cr, l, top, r - l, 4 * R.s);
    // A 4·s warm highlight along the slab's top face, fainter on wood than on stone.
    cairo_set_source_rgba(cr, 1, 0.95, 0.85, woodSill ? 0.18 : 0.25);
    cairo_fill(cr);
    // A 16·s shadow under the slab, fading from 0.55 to nothing.
    cairo_rectangle(cr, l, top + t, r - l, 16 * R.s);
    verticalShade(cr, top + t, top + t + 16 * R.s, 0.55, 0);
}

// Lays courses of blocks from the bottom edge b upwards, clipped to the rectangle. The loop runs
// while y > t - rowH, so a partial top course is still drawn. Each course takes one random shift,
// then two draws per block: width and tint.
void stoneCourses(Room& R, double l, double t, double r, double b, double rowH, double blockW, double jitter)
{
    cairo_t* cr = R.cr();
    cairo_save(cr);
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_clip(cr);
    int row = 0;
    for (double y = b; y > t - rowH; y -= rowH, ++row) {
        // Odd courses start half a block further left, plus a random 0 to 0.3 block, so vertical
        // joints do not line up from course to course.
        double x = l - (row % 2) * blockW / 2 - R.rng.range(0, blockW * 0.3);
        while (x < r) {
            // Block widths vary by ±jitter. With blockW 70 and jitter 0.08, widths fall between
            // 64.4 and 75.6.
            const double bw = blockW * R.rng.range(1 - jitter, 1 + jitter);
            cairo_rectangle(cr, x, y - rowH, bw, rowH);
            const double v = R.rng.range(-0.12, 0.12);
            // A positive tint lightens the block with warm white, a negative one darkens it with
            // black; either way the alpha is the tint's magnitude, at most 0.12.
            cairo_set_source_rgba(cr, v > 0 ? 1 : 0, v > 0 ? 0.95 : 0, v > 0 ? 0.85 : 0, std::fabs(v));
            cairo_fill(cr);
            // Mortar: a light joint over a dark one, so the blocks stand out.
            cairo_move_to(cr, x, y - rowH);
            cairo_line_to(cr, x, y);
            cairo_line_to(cr, x + bw, y);
            cairo_set_line_width(cr, 3 * R.s);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
            cairo_stroke(cr);
            cairo_move_to(cr, x + 2 * R.s, y - rowH + 2 * R.s);
            cairo_line_to(cr, x + bw - 2 * R.s, y - rowH + 2 * R.s);
            cairo_set_line_width(cr, 1.5 * R.s);
            cairo_set_source_rgba(cr, 1, 0.95, 0.85, 0.12);
            cairo_stroke(cr);
            x += bw;
        }
    }
    cairo_restore(cr);
}

// Back wall, side walls and the vault over them.
void paintVault(Room& R)
{
    cairo_t* cr = R.cr();
    const CellarGeometry& g = R.g;
    const double w = R.c.width();
    // Wine cellars and dens get small brick courses (26 by 70); the others get large ashlar
    // courses (64 by 150) with wider jitter.
    const bool brick = R.kind == Kind::Wine || R.kind == Kind::Den;
    cairo_rectangle(cr, 0, 0, w, g.floorY);
    // The stone texture covers everything above the floor first. The courses only tint it and add
    // joints.
    fillWithTexture(cr, R.stone, 0, 0);
    cairo_new_path(cr);
    if (brick)
        stoneCourses(R, 0, 0, w, g.floorY, 26 * R.s, 70 * R.s, 0.08);
    else
        stoneCourses(R, 0, 0, w, g.floorY, 64 * R.s, 150 * R.s, 0.3);

    // The vault's soffit outside the arch, in shadow, its courses running
    // towards the viewer.
    const double cx = w / 2, rx = (g.archR - g.archL) / 2.0, ry = g.springY - g.crownY;
    // Adds a half ellipse as a new sub-path, with radii rx and ry times scale, centred on the
    // springing line. cairo transforms the points as they are added, so restoring the matrix
    // afterwards keeps the scaled shape in the path. cairo_new_sub_path stops a line being drawn
    // from any earlier current point.
    const auto archCurve = [&](double scale) {
        cairo_save(cr);
        cairo_translate(cr, cx, g.springY);
        cairo_scale(cr, rx * scale, ry * scale);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
        cairo_restore(cr);
    };
    cairo_save(cr);
    // The rectangle above the springing plus the arch curve, under the even-odd rule, gives a clip
    // of only the spandrels outside the arch. The fill rule is set back to winding straight away
    // so later fills are not affected.
    cairo_rectangle(cr, 0, 0, w, g.springY);
    archCurve(1);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_rectangle(cr, 0, 0, w, g.springY);
    cairo_set_source_rgba(cr, 0.02, 0.015, 0.01, 0.5);
    cairo_fill(cr);
    // Nineteen radial joints from the arch edge out to 2.2 times its radii, kept to the spandrels
    // by the clip.
    for (int k = 0; k <= 18; ++k) {
        const double a = M_PI + k * M_PI / 18;
        cairo_move_to(cr, cx + std::cos(a) * rx, g.springY + std::sin(a) * ry);
        cairo_line_to(cr, cx + std::cos(a) * rx * 2.2, g.springY + std::sin(a) * ry * 2.2);
    }
    cairo_set_line_width(cr, 3 * R.s);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_stroke(cr);
    // Concentric courses at scales 1.12, 1.277, 1.456, 1.659, 1.892 and 2.157; the next, 2.458,
    // stops the loop. That gives six curves.
    for (double f = 1.12; f < 2.2; f *= 1.14) {
        archCurve(f);
        cairo_set_line_width(cr, 2.5 * R.s);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // The arch's rib of wedge stones.
    archCurve(1);
    // The rib is a 30·s stroke along the arch curve. The stone surface is the source at the
    // origin, so its grain lines up with the texture used elsewhere. stroke_preserve lets the same
    // path take the warm highlight next.
    cairo_set_line_width(cr, 30 * R.s);
    cairo_set_source_surface(cr, R.stone.surface(), 0, 0);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 1, 0.95, 0.85, 0.12);
    cairo_stroke(cr);
    // Twenty-five wedge joints, each crossing the full 30·s rib width.
    for (int k = 0; k <= 24; ++k) {
        const double a = M_PI + k * M_PI / 24;
        cairo_move_to(cr, cx + std::cos(a) * (rx - 15 * R.s), g.springY + std::sin(a) * (ry - 15 * R.s));
        cairo_line_to(cr, cx + std::cos(a) * (rx + 15 * R.s), g.springY + std::sin(a) * (ry + 15 * R.s));
    }
    cairo_set_line_width(cr, 2.5 * R.s);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_stroke(cr);
    // The side walls below the springing, turned away from the light.
    for (int side = 0; side < 2; ++side) {
        // Each side wall is a dark quad. It runs from the rib's outer edge at the springing down
        // to the floor, then out to the canvas edge. There it reaches a quarter of the wall height
        // below floorY and 40·s above the springing, so the walls seem to splay towards the
        // viewer.
        const double edge = side == 0 ? g.archL - 15 * R.s : g.archR + 15 * R.s, outer = side == 0 ? 0 : w;
        cairo_move_to(cr, edge, g.springY);
        cairo_line_to(cr, edge, g.floorY);
        cairo_line_to(cr, outer, g.floorY + (g.floorY - g.springY) * 0.25);
        cairo_line_to(cr, outer, g.springY - 40 * R.s);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        cairo_fill(cr);
    }
}

void paintFloor(Room& R, uint64_t seed)
{
    cairo_t* cr = R.cr();
    const CellarGeometry& g = R.g;
    const double w = R.c.width(), h = R.c.height();
    // The seed offsets 53, 57, 59 and 61 in this file keep the stone noise, wood, generator and
    // floor noise from sharing a sequence.
    Noise n(seed + 61);
    const Rgba base = rgb(R.p.floor);
    // The floor texture covers only the strip below floorY and is drawn at that height. Its
    // brightness runs around 0.72 plus 0.4 times the noise.
    R.c.draw(makeTexture(int(w), int(h - g.floorY), [&](double x, double y) {
                 return shade(base, 0.72 + 0.4 * n.fbm(x / 50, y / 30, 4));
             }),
             0, g.floorY);
    // Flags in rows that widen towards the viewer, their joints converging.
    double y = g.floorY;
    for (int row = 0; y < h; ++row) {
        // Rows deepen by 16 units and stones widen by 40 units per row. At s=1 the row heights are
        // 18, 34, 50, 66 and so on until the canvas bottom is passed. Canvases 600 high or less
        // shrink rows by a further 0.9.
        const double rowH = (18 + row * 16) * R.s * (R.c.height() > 600 ? 1 : 0.9);
        const double stoneW = (90 + row * 40) * R.s;
        // Each row starts a random distance left of the canvas so the joints do not stack.
        double x = -R.rng.range(0, stoneW);
        while (x < w) {
            const double sw = stoneW * R.rng.range(0.7, 1.3);
            cairo_rectangle(cr, x, y, sw, rowH);
            const double v = R.rng.range(-0.14, 0.1);
            cairo_set_source_rgba(cr, v > 0 ? 1 : 0, v > 0 ? 0.95 : 0, v > 0 ? 0.85 : 0, std::fabs(v));
            cairo_fill(cr);
            const double lean = (x + sw / 2 - w / 2) * rowH / (g.floorY * 1.2);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + lean, y + rowH);
            x += sw;
        }
        // The joint along the row's front edge, stroked across the full width.
        cairo_move_to(cr, 0, y + rowH);
        cairo_line_to(cr, w, y + rowH);
        cairo_set_line_width(cr, 3 * R.s);
        cairo_set_source_rgba(cr, 0.06, 0.05, 0.04, 0.6);
        cairo_stroke(cr);
        y += rowH;
    }
    // Straw in the wine cellar and the den, dust elsewhere.
    const bool straw = R.kind == Kind::Wine || R.kind == Kind::Den;
    // A fixed 220 strokes scattered over the floor, 10·s or more below the wall. Their angles lie
    // between 0 and π and their vertical extent is squashed to 0.4 so they lie flat. Straw is thin
    // and golden; dust is wide and faint.
    for (int k = 0; k < 220; ++k) {
        const double x = R.rng.range(0, w), yy = R.rng.range(g.floorY + 10 * R.s, h);
        const double a = R.rng.range(0, M_PI), len = R.rng.range(8, 26) * R.s;
        cairo_move_to(cr, x, yy);
        cairo_line_to(cr, x + std::cos(a) * len, yy + std::sin(a) * len * 0.4);
        if (straw)
            cairo_set_source_rgba(cr, 0.8, 0.66, 0.32, 0.45);
        else
            cairo_set_source_rgba(cr, 0.75, 0.72, 0.66, 0.12);
        cairo_set_line_width(cr, (straw ? 2 : 5) * R.s);
        cairo_stroke(cr);
    }
    // The wall's foot in shadow.
    cairo_rectangle(cr, 0, g.floorY - 6 * R.s, w, 30 * R.s);
    verticalShade(cr, g.floorY - 6 * R.s, g.floorY + 24 * R.s, 0.6, 0);
}

// Burial niches in two rows, some sealed with a slab.
void paintLoculi(Room& R, double l, double r)
{
    cairo_t* cr = R.cr();
    const CellarGeometry& g = R.g;
    // Three gaps frame two niches: left, middle and right. With l=0, r=400 and s=1, each niche is
    // (400 - 72) / 2 = 164 wide.
    const double gap = 24 * R.s, nw = (r - l - gap * 3) / 2;
    for (int row = 0; row < 2; ++row) {
        // The two rows stand on shelves[0] and shelves[1], with heights of 170·s and 160·s above
        // them.
        const double bottom = g.shelves[row], top = bottom - (row == 0 ? 170 : 160) * R.s;
        for (int k = 0; k < 2; ++k) {
            const double nl = l + gap + k * (nw + gap);
            recess(R, nl, nl + nw, top, bottom);
            // Each niche draws one chance from the generator and is sealed 40% of the time.
            if (R.rng.chance(0.4)) {
                // A sealing slab with a carved cross, set into the niche.
                const double inset = 10 * R.s;
                // The slab is inset 10·s into the niche. It takes a texture offset of (7,3) and a
                // warm tint so it reads apart from the wall.
                archPath(cr, nl + inset, nl + nw - inset, top + inset, bottom);
                fillWithTexture(cr, R.stone, 7, 3);
                cairo_set_source_rgba(cr, 1, 0.95, 0.85, 0.12);
                cairo_fill(cr);
                // The cross is centred 55% of the way down the slab: an 8 by 60 upright and a 36
                // by 8 bar 16 above its centre. Both are filled in one go.
                const double mx = nl + nw / 2, my = top + (bottom - top) * 0.55;
                cairo_rectangle(cr, mx - 4 * R.s, my - 30 * R.s, 8 * R.s, 60 * R.s);
                cairo_rectangle(cr, mx - 18 * R.s, my - 16 * R.s, 36 * R.s, 8 * R.s);
                fillRgba(cr, Rgba{0, 0, 0, 0.45});
            }
        }
        sill(R, l, r, bottom, false);
    }
}

// Small arched niches, each with an urn.
void paintColumbarium(Room& R, double l, double r)
{
    cairo_t* cr = R.cr();
    const CellarGeometry& g = R.g;
    const int cols = 3;
    // Three niches per row with four 16·s gaps. With a 400 wide bay at s=1, each niche is (400 -
    // 64) / 3 = 112 wide.
    const double gap = 16 * R.s, nw = (r - l - gap * (cols + 1)) / cols;
    for (int row = 0; row < 2; ++row) {
        const double bottom = g.shelves[row], top = bottom - 150 * R.s;
        for (int k = 0; k < cols; ++k) {
            const double nl = l + gap + k * (nw + gap), cx = nl + nw / 2;
            recess(R, nl, nl + nw, top, bottom);
            // The urn: foot, round body, neck and lid, in dull bronze or marble.
            const double uh = 80 * R.s * R.rng.range(0.85, 1.1), uw = nw * 0.5;
            const bool marble = R.rng.chance(0.4);
            // The outline is symmetric about cx: a foot on the sill, a bulging body, a neck and a
            // domed lid. The right side is traced up and the left side down.
            cairo_move_to(cr, cx - uw * 0.3, bottom);
            cairo_line_to(cr, cx + uw * 0.3, bottom);
            cairo_line_to(cr, cx + uw * 0.18, bottom - uh * 0.12);
            cairo_curve_to(cr, cx + uw * 0.7, bottom - uh * 0.3, cx + uw * 0.6, bottom - uh * 0.75, cx + uw * 0.22,
                           bottom - uh * 0.82);
            cairo_line_to(cr, cx + uw * 0.28, bottom - uh * 0.92);
            cairo_curve_to(cr, cx + uw * 0.15, bottom - uh * 1.02, cx - uw * 0.15, bottom - uh * 1.02,
                           cx - uw * 0.28, bottom - uh * 0.92);
            cairo_line_to(cr, cx - uw * 0.22, bottom - uh * 0.82);
            cairo_curve_to(cr, cx - uw * 0.6, bottom - uh * 0.75, cx - uw * 0.7, bottom - uh * 0.3, cx - uw * 0.18,
                           bottom - uh * 0.12);
            cairo_close_path(cr);
            // The horizontal gradient is brightest 35% across, left of centre, and its right edge
            // is darkened to 0.6 of the dark colour, so the urn reads as lit from the left.
            cairo_pattern_t* p = cairo_pattern_create_linear(cx - uw * 0.6, 0, cx + uw * 0.6, 0);
            const Rgba a = marble ? rgb(0xb8b0a0) : rgb(0x6a4a24), b = marble ? rgb(0x6a6458) : rgb(0x2a1a0a);
            cairo_pattern_add_color_stop_rgb(p, 0, b.r, b.g, b.b);
            cairo_pattern_add_color_stop_rgb(p, 0.35, a.r, a.g, a.b);
            cairo_pattern_add_color_stop_rgb(p, 1, b.r * 0.6, b.g * 0.6, b.b * 0.6);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        sill(R, l, r, bottom, false);
    }
}

// A wooden rack of bottles lying in diamond cells.
void paintWineRack(Room& R, double l, double r)
{
    cairo_t* cr = R.cr();
    const CellarGeometry& g = R.g;
    const double post = 22 * R.s;
    for (int sec = 0; sec < 2; ++sec) {
        // The upper section runs from 20·s below shelves[0] to shelves[1]; the lower from 20·s
        // below shelves[1] to the floor. The 20·s is the sill's thickness.
        const double top = g.shelves[sec] + 20 * R.s, bottom = sec == 0 ? g.shelves[1] : g.floorY;
        cairo_rectangle(cr, l, top, r - l, bottom - top);
        fillRgba(cr, rgb(0x120c08));
        cairo_save(cr);
        // The clip keeps bottles and lattice between the two posts.
        cairo_rectangle(cr, l + post, top, r - l - 2 * post, bottom - top);
        cairo_clip(cr);
        const double cell = 46 * R.s;
        // Bottle ends at the cells' centres, then the lattice over them.
        for (double y = top - cell; y < bottom + cell; y += cell / 2)
            for (double x = l - cell; x < r + cell; x += cell) {
                // Rows are half a cell apart, and the row index from lround decides whether the
                // row shifts by half a cell, giving the diamond packing. Rows begin a cell above
                // top and the columns a cell left of l, so the clipped edges stay filled.
                const double bx = x + (int(std::lround((y - top) / (cell / 2))) % 2) * cell / 2;
                // 12% of cells stay empty, and an empty cell skips its other two draws. Each
                // filled cell draws two more chances: glass colour and foil colour.
                if (R.rng.chance(0.12))
                    continue;
                cairo_arc(cr, bx, y, 11 * R.s, 0, 2 * M_PI);
                fillRgba(cr, R.rng.chance(0.7) ? rgb(0x1a2a14) : rgb(0x2a1410));
                cairo_arc(cr, bx, y, 5 * R.s, 0, 2 * M_PI);
                fillRgba(cr, R.rng.chance(0.5) ? rgb(0x8a2a22) : rgb(0xa08440));
                cairo_arc(cr, bx - 4 * R.s, y - 4 * R.s, 3 * R.s, 0, 2 * M_PI);
                fillRgba(cr, Rgba{1, 1, 0.9, 0.35});
            }
        // The lattice bars run at 45°, since each spans the section's height both across and down.
        // They are spaced one cell apart in both directions and stroked with the wood texture as
        // the source.
        for (double x = l - (bottom - top); x < r + (bottom - top); x += cell) {
            cairo_move_to(cr, x, top);
            cairo_line_to(cr, x + (bottom - top), bottom);
            cairo_move_to(cr, x, bottom);
            cairo_line_to(cr, x + (bottom - top), top);
        }
        cairo_set_line_width(cr, 7 * R.s);
        cairo_set_source_surface(cr, R.wood.surface(), 0, 0);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // The posts run from shelves[0] to 6·s below the floor line, and the sills overhang them by
    // 8·s on each side.
    for (double x : {l, r - post}) {
        cairo_rectangle(cr, x, g.shelves[0], post, g.floorY - g.shelves[0] + 6 * R.s);
        fillWithTexture(cr, R.wood, 0, 0);
        cairo_new_path(cr);
    }
    sill(R, l - 8 * R.s, r + 8 * R.s, g.shelves[0], true);
    sill(R, l - 8 * R.s, r + 8 * R.s, g.shelves[1], true);
}

// A cask's end: staves, hoops, and sometimes a tap.
void caskEnd(Room& R, double cx, double cy, double rad)
{
    cairo_t* cr = R.cr();
    cairo_arc(cr, cx, cy, rad, 0, 2 * M_PI);
    // A random texture offset of 0 to 40 gives neighbouring casks different grain.
    fillWithTexture(cr, R.wood, R.rng.range(0, 40), 0);
    cairo_save(cr);
    // The clip is the cask's circle, so staves and shading stay inside the end.
    cairo_clip(cr);
    for (double x = cx - rad; x < cx + rad; x += 16 * R.s) {
        cairo_move_to(cr, x, cy - rad);
        cairo_line_to(cr, x, cy + rad);
    }
    cairo_set_line_width(cr, 2 * R.s);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_stroke(cr);
    // A radial shade offset up and left: a faint warm highlight there, darkening to 0.45 at the
    // rim.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - rad * 0.3, cy - rad * 0.3, 0, cx, cy, rad);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.9, 0.7, 0.15);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.45);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    // Two hoops, at the rim and at 0.9 of the radius, each pulled in 3·s so the 6·s line stays
    // inside the circle.
    for (double f : {1.0, 0.9}) {
        cairo_arc(cr, cx, cy, rad * f - 3 * R.s, 0, 2 * M_PI);
        cairo_set_line_width(cr, 6 * R.s);
        cairo_set_source_rgba(cr, 0.12, 0.1, 0.09, 0.9);
        cairo_stroke(cr);
    }
    // Half the casks get a brass tap below centre. Each cask draws one range and one chance, in
    // that order.
    if (R.rng.chance(0.5)) {
        cairo_rectangle(cr, cx - 5 * R.s, cy + rad * 0.35, 10 * R.s, 26 * R.s);
        fillBrass(cr, cy + rad * 0.35, cy + rad * 0.35 + 26 * R.s, 0.8);
        cairo_new_path(cr);
    }
    // A chalk mark of the cellarman's.
    cairo_move_to(cr, cx - rad * 0.3, cy - rad * 0.45);
    cairo_line_to(cr, cx + rad * 0.25, cy - rad * 0.5);
    cairo_move_to(cr, cx - rad * 0.1, cy - rad * 0.62);
    cairo_line_to(cr, cx - rad * 0.05, cy - rad * 0.3);
    cairo_set_line_width(cr, 3 * R.s);
    cairo_set_source_rgba(cr, 0.95, 0.95, 0.9, 0.55);
    cairo_stroke(cr);
}

// Casks lying on their sides in a two-tier rack, boards over each tier.
void paintCaskRack(Room& R, double l, double r)
{
    cairo_t* cr = R.cr();
    const CellarGeometry& g = R.g;
    for (int tier = 0; tier < 2; ++tier) {
        const double top = g.shelves[tier] + 20 * R.s, bottom = tier == 0 ? g.shelves[1] : g.floorY;
        // The radius is the smaller of a quarter of the bay width and half the tier height, minus
        // 4·s each. So two casks fit side by side and within the tier. With a 400 wide, 300 high
        // tier at s=1, that gives min(96, 146) = 96.
        const double rad = std::min((r - l) / 4 - 4 * R.s, (bottom - top) / 2 - 4 * R.s);
        cairo_rectangle(cr, l, top, r - l, bottom - top);
        fillRgba(cr, rgb(0x100a06, 0.85));
        for (int k = 0; k < 2; ++k)
            caskEnd(R, l + (r - l) * (0.25 + 0.5 * k), bottom - rad - 4 * R.s, rad);
        // The cradle beam under them.
        cairo_rectangle(cr, l, bottom - 12 * R.s, r - l, 12 * R.s);
        fillWithTexture(cr, R.wood, 0, 0);
        cairo_new_path(cr);
    }
    // The uprights are 20·s wide and overhang the bay by 6·s on each side.
    for (double x : {l - 6 * R.s, r - 14 * R.s}) {
        cairo_rectangle(cr, x, g.shelves[0], 20 * R.s, g.floorY - g.shelves[0]);
        fillWithTexture(cr, R.wood, 0, 0);
        cairo_new_path(cr);
    }
    sill(R, l - 10 * R.s, r + 10 * R.s, g.shelves[0], true);
    sill(R, l - 10 * R.s, r + 10 * R.s, g.shelves[1], true);
}

// A steel wall of safe-deposit boxes, a steel shelf across it.
void paintDepositBoxes(Room& R, double l, double r)
{
    cairo_t* cr = R.cr();
    const CellarGeometry& g = R.g;
    const double top = g.shelves[0];
    cairo_rectangle(cr, l, top, r - l, g.floorY - top);
    fillRgba(cr, rgb(0x2a2c2e));
    const int cols = 4;
    // Four columns with five pads of 6·s. A 400 wide bay at s=1 gives boxes (400 - 30) / 4 = 92.5
    // wide and 54 high.
    const double pad = 6 * R.s, bw = (r - l - pad * (cols + 1)) / cols, bh = 54 * R.s;
    // Rows start 24·s below the top cap and keep going while a box would end more than 10·s above
    // the floor.
    for (double y = top + 24 * R.s; y + bh < g.floorY - 10 * R.s; y += bh + pad) {
        // A row that would overlap the middle shelf band is skipped, from 4·s above shelves[1] to
        // 24·s below it. The for-loop still advances y, so the rows below keep their spacing.
        if (y < g.shelves[1] + 24 * R.s && y + bh > g.shelves[1] - 4 * R.s)
            continue;
        for (int k = 0; k < cols; ++k) {
            const double x = l + pad + k * (bw + pad);
            roundedRect(cr, x, y, bw, bh, 3 * R.s);
            cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + bw, y + bh);
            // A per-box brightness from 0.9 to 1.1 keeps the steel from looking uniform.
            const double v = R.rng.range(0.9, 1.1);
            cairo_pattern_add_color_stop_rgb(p, 0, 0.62 * v, 0.64 * v, 0.66 * v);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.34 * v, 0.36 * v, 0.38 * v);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            // Two keyholes and a brass number plate.
            for (double kx : {x + bw * 0.3, x + bw * 0.7}) {
                cairo_arc(cr, kx, y + bh * 0.62, 4 * R.s, 0, 2 * M_PI);
                fillRgba(cr, rgb(0x101010));
            }
            cairo_rectangle(cr, x + bw * 0.35, y + bh * 0.18, bw * 0.3, bh * 0.2);
            fillBrass(cr, y + bh * 0.18, y + bh * 0.38, 0.9);
            cairo_new_path(cr);
        }
    }
    // The steel cap on top and the shelf across the middle.
    for (int k = 0; k < 2; ++k) {
        // One steel band at each shelf height, overhanging the bay by 8·s and casting a 14·s
        // shadow.
        const double y = g.shelves[k];
        steelBand(cr, l - 8 * R.s, y, r - l + 16 * R.s, 16 * R.s);
        cairo_rectangle(cr, l - 8 * R.s, y + 16 * R.s, r - l + 16 * R.s, 14 * R.s);
        verticalShade(cr, y + 16 * R.s, y + 30 * R.s, 0.6, 0);
    }
}

// Rough plank shelves on iron brackets against the bricks.
void paintPlankShelves(Room& R, double l, double r)
{
    cairo_t* cr = R.cr();
    for (int k = 0; k < 2; ++k) {
        const double y = R.g.shelves[k];
        sill(R, l, r, y, true);
        // The brackets are 10·s wide triangles hanging 60·s under each plank. They sit 30·s in
        // from the left and end 30·s in from the right.
        for (double x : {l + 30 * R.s, r - 40 * R.s}) {
            cairo_move_to(cr, x, y + 20 * R.s);
            cairo_line_to(cr, x + 10 * R.s, y + 20 * R.s);
            cairo_line_to(cr, x + 10 * R.s, y + 80 * R.s);
            cairo_close_path(cr);
            fillRgba(cr, rgb(0x1a1816));
        }
    }
}

// An iron gate of bars in an arched doorway, steps going down behind it.
void paintGate(Room& R, double l, double r, double top, bool steel)
{
    cairo_t* cr = R.cr();
    const double bottom = R.g.floorY;
    enterOpening(R, l, r, top);
    // Seven faint bands seen through the opening, as steps going down. Each is spaced 8% closer
    // and fainter than the last. At s=1 the first is 34 above the floor and the seventh 7·34·0.52
    // ≈ 124.
    for (int k = 0; k < 7; ++k) {
        const double y = bottom - (k + 1) * 34 * R.s * (1 - k * 0.08);
        cairo_rectangle(cr, l, y, r - l, 8 * R.s);
        cairo_set_source_rgba(cr, 0.5, 0.45, 0.4, 0.3 * (1 - k / 7.0));
        cairo_fill(cr);
    }
    // An open gate, 40% of the time, has its left edge moved 35% across the opening. Its bars and
    // rails cover only the rest, leaving the left part clear.
    const bool open = R.rng.chance(0.4);
    const double gl = open ? l + (r - l) * 0.35 : l;
    // Bars every 30·s run the full height and are trimmed to the arch by the clip from
    // enterOpening. Bars and rails are filled in one go.
    for (double x = gl + 14 * R.s; x < r; x += 30 * R.s) {
        cairo_rectangle(cr, x, top, 6 * R.s, bottom - top);
    }
    cairo_rectangle(cr, gl, top + (bottom - top) * 0.3, r - gl, 8 * R.s);
    cairo_rectangle(cr, gl, bottom - 40 * R.s, r - gl, 8 * R.s);
    fillRgba(cr, steel ? rgb(0x5a6068) : rgb(0x1c1a18));
    // Ends the clip that enterOpening set.
    cairo_restore(cr);
    // Lock plate.
    cairo_rectangle(cr, gl + (r - gl) * 0.45, top + (bottom - top) * 0.5, 24 * R.s, 34 * R.s);
    fillRgba(cr, steel ? rgb(0x8a9098) : rgb(0x2e2a26));
    cairo_arc(cr, gl + (r - gl) * 0.45 + 12 * R.s, top + (bottom - top) * 0.5 + 14 * R.s, 4 * R.s, 0, 2 * M_PI);
    fillRgba(cr, rgb(0x000000));
}

// The strong room's round steel door with its bolts and wheel.
void paintVaultDoor(Room& R, double cx, double cy, double rad)
{
    cairo_t* cr = R.cr();
    // A dark frame ring 18·s wider than the door.
    cairo_arc(cr, cx, cy, rad + 18 * R.s, 0, 2 * M_PI);
    fillRgba(cr, rgb(0x1e2022));
    cairo_arc(cr, cx, cy, rad, 0, 2 * M_PI);
    // A diagonal gradient, light at upper left and dark at lower right.
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - rad, cy - rad, cx + rad, cy + rad);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.78, 0.8, 0.82);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.5, 0.52, 0.55);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.28, 0.3, 0.32);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (double f : {0.82, 0.5}) {
        cairo_arc(cr, cx, cy, rad * f, 0, 2 * M_PI);
        cairo_set_line_width(cr, 5 * R.s);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
        cairo_stroke(cr);
    }
    // Sixteen rivets at 22.5° steps, placed at 0.91 of the radius, between the rim and the outer
    // groove.
    for (int k = 0; k < 16; ++k) {
        const double a = k * M_PI / 8;
        drawRivet(cr, cx + std::cos(a) * rad * 0.91, cy + std::sin(a) * rad * 0.91, 7 * R.s);
    }
    // The wheel: spokes and a hub.
    for (int k = 0; k < 3; ++k) {
        const double a = k * M_PI / 3 + 0.3;
        cairo_move_to(cr, cx - std::cos(a) * rad * 0.42, cy - std::sin(a) * rad * 0.42);
        cairo_line_to(cr, cx + std::cos(a) * rad * 0.42, cy + std::sin(a) * rad * 0.42);
    }
    cairo_set_line_width(cr, 10 * R.s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.72, 0.56, 0.24);
    cairo_stroke(cr);
    // Sets the cap back to butt so later strokes are not rounded.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_arc(cr, cx, cy, rad * 0.13, 0, 2 * M_PI);
    fillBrass(cr, cy - rad * 0.13, cy + rad * 0.13);
    cairo_new_path(cr);
    // The hinge block on the left.
    cairo_rectangle(cr, cx - rad - 30 * R.s, cy - rad * 0.4, 34 * R.s, rad * 0.8);
    fillRgba(cr, rgb(0x3a3c40));
}

// An arched doorway with a studded plank door and strap hinges.
void paintStuddedDoor(Room& R, double l, double r, double top)
{
    cairo_t* cr = R.cr();
    const double bottom = R.g.floorY;
    // A stone surround 16·s wider on every side, drawn before the door so that only its rim shows.
    archPath(cr, l - 16 * R.s, r + 16 * R.s, top - 16 * R.s, bottom);
    fillWithTexture(cr, R.stone, 5, 5);
    cairo_set_source_rgba(cr, 1, 0.95, 0.85, 0.1);
    cairo_fill(cr);
    archPath(cr, l, r, top, bottom);
    fillWithTexture(cr, R.wood, 0, 0);
    cairo_new_path(cr);
    for (double x = l + 40 * R.s; x < r; x += 40 * R.s) {
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x, bottom);
    }
    cairo_set_line_width(cr, 3 * R.s);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_stroke(cr);
    // Two strap hinges, 35% down and 70·s above the floor, each three quarters of the door wide
    // with rivets every 40·s.
    for (double y : {top + (bottom - top) * 0.35, bottom - 70 * R.s}) {
        cairo_rectangle(cr, l, y, (r - l) * 0.75, 14 * R.s);
        fillRgba(cr, rgb(0x1a1816));
        for (double x = l + 14 * R.s; x < l + (r - l) * 0.72; x += 40 * R.s)
            drawRivet(cr, x, y + 7 * R.s, 4 * R.s);
    }
    // A small barred grille and the ring handle.
    const double gx = (l + r) / 2, gy = top + (r - l) * 0.35;
    cairo_rectangle(cr, gx - 40 * R.s, gy - 26 * R.s, 80 * R.s, 52 * R.s);
    fillRgba(cr, rgb(0x080604));
    for (double x = gx - 28 * R.s; x < gx + 40 * R.s; x += 20 * R.s)
        cairo_rectangle(cr, x, gy - 26 * R.s, 5 * R.s, 52 * R.s);
    fillRgba(cr, rgb(0x2a2624));
    cairo_arc(cr, r - 50 * R.s, top + (bottom - top) * 0.58, 16 * R.s, 0, 2 * M_PI);
    cairo_set_line_width(cr, 5 * R.s);
    cairo_set_source_rgb(cr, 0.15, 0.13, 0.12);
    cairo_stroke(cr);
}

// A memorial: a carved shield under an arched frame.
void paintMemorial(Room& R, double l, double r, double top)
{
    cairo_t* cr = R.cr();
    // The tablet stops 40·s above the floor, but the recess behind it reaches the floor.
    const double bottom = R.g.floorY - 40 * R.s;
    recess(R, l, r, top, R.g.floorY);
    archPath(cr, l + 30 * R.s, r - 30 * R.s, top + 30 * R.s, bottom);
    fillWithTexture(cr, R.stone, 11, 3);
    cairo_set_source_rgba(cr, 1, 0.97, 0.9, 0.25);
    cairo_fill(cr);
    // The shield is half the opening wide. Its straight top is 2·sw across, and its sides curve to
    // a point 1.4·sw below its centre. A chevron follows.
    const double cx = (l + r) / 2, cy = top + (bottom - top) * 0.5, sw = (r - l) * 0.25;
    cairo_move_to(cr, cx - sw, cy - sw);
    cairo_line_to(cr, cx + sw, cy - sw);
    cairo_curve_to(cr, cx + sw, cy + sw * 0.6, cx + sw * 0.4, cy + sw * 1.1, cx, cy + sw * 1.4);
    cairo_curve_to(cr, cx - sw * 0.4, cy + sw * 1.1, cx - sw, cy + sw * 0.6, cx - sw, cy - sw);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 5 * R.s);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - sw, cy + sw * 0.3);
    cairo_line_to(cr, cx, cy - sw * 0.4);
    cairo_line_to(cr, cx + sw, cy + sw * 0.3);
    cairo_set_line_width(cr, 9 * R.s);
    cairo_stroke(cr);
    // Two iron candle brackets either side.
    for (double x : {l + 14 * R.s, r - 14 * R.s}) {
        cairo_rectangle(cr, x - 3 * R.s, cy, 6 * R.s, 40 * R.s);
        fillRgba(cr, rgb(0x1a1816));
    }
}

// A passage into the further cellars, casks fading into the dark.
void paintPassage(Room& R, double l, double r, double top)
{
    cairo_t* cr = R.cr();
    const double bottom = R.g.floorY;
    enterOpening(R, l, r, top);
    // Three rows of cask ends receding into the dark. Their radii are 34, 26 and 18 times s, their
    // alphas 0.55, 0.40 and 0.25, and each row sits 30·s higher. Circles are spaced 2.1 radii
    // apart.
    for (int row = 0; row < 3; ++row) {
        const double rad = (34 - row * 8) * R.s, y = bottom - 30 * R.s - row * 30 * R.s;
        for (double x = l + rad; x < r - rad; x += rad * 2.1) {
            cairo_arc(cr, x, y - rad, rad, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.35, 0.22, 0.12, 0.55 - row * 0.15);
            cairo_fill(cr);
        }
    }
    // Ends the clip set by enterOpening.
    cairo_restore(cr);
}

// Worn steps rising into the dark through an arched opening.
void paintStairs(Room& R, double l, double r, double top)
{
    cairo_t* cr = R.cr();
    const double bottom = R.g.floorY;
    enterOpening(R, l, r, top);
    const double stepH = 36 * R.s;
    // Nine steps, each 36·s high. Each is 10·s narrower on both sides than the one below and
    // darker by 0.08, up to 0.89 at the top. The nosing highlight fades to nothing.
    for (int k = 0; k < 9; ++k) {
        const double y = bottom - (k + 1) * stepH, inset = k * 10 * R.s;
        cairo_rectangle(cr, l + inset, y, r - l - 2 * inset, stepH);
        fillWithTexture(cr, R.stone, 0, 0);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25 + k * 0.08);
        cairo_fill(cr);
        cairo_rectangle(cr, l + inset, y, r - l - 2 * inset, 4 * R.s);
        cairo_set_source_rgba(cr, 1, 0.95, 0.85, 0.25 * (1 - k / 9.0));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The ledge over the centre bay, on corbels.
void paintLedge(Room& R)
{
    cairo_t* cr = R.cr();
    const CellarGeometry& g = R.g;
    const bool steel = R.kind == Kind::Vault;
    // Three corbels, each 30·s wide at the top: 30·s in from the left, centred, and ending 30·s in
    // from the right. They taper to 14·s and run from 20·s below ledgeY, under the 20·s sill, down
    // to ledgeY + 60·s. That is the doorTop height used by paintCellarRoom.
    for (double x : {g.centreL + 30 * R.s, (g.centreL + g.centreR) / 2.0 - 15 * R.s, g.centreR - 60 * R.s}) {
        cairo_move_to(cr, x, g.ledgeY + 20 * R.s);
        cairo_line_to(cr, x + 30 * R.s, g.ledgeY + 20 * R.s);
        cairo_line_to(cr, x + 22 * R.s, g.ledgeY + 60 * R.s);
        cairo_line_to(cr, x + 8 * R.s, g.ledgeY + 60 * R.s);
        cairo_close_path(cr);
        if (steel)
            fillRgba(cr, rgb(0x3a3c40));
        else {
            fillWithTexture(cr, R.stone, 3, 3);
            cairo_new_path(cr);
        }
    }
    if (steel) {
        steelBand(cr, g.centreL, g.ledgeY, g.centreR - g.centreL, 18 * R.s);
    } else {
        sill(R, g.centreL, g.centreR, g.ledgeY, false);
    }
}

// Draws the stone chest in front: carved front, lid seen from above and the lid's front edge. An
// open chest shows a velvet-lined mouth and drops the carved ring.
void paintSarcophagus(Room& R, bool open)
{
    cairo_t* cr = R.cr();
    const CellarGeometry& g = R.g;
    const double l = g.tableL, r = g.tableR, back = g.tableBack, front = g.tableFront;
    const double lid = 26 * R.s, bottom = R.c.height();
    // The chest's front with carved panels, then the lid seen from above.
    cairo_rectangle(cr, l + 20 * R.s, front + lid, r - l - 40 * R.s, bottom - front - lid);
    fillWithTexture(cr, R.stone, 9, 0);
    cairo_new_path(cr);
    const int panels = 3;
    const double pw = (r - l - 40 * R.s) / panels;
    for (int k = 0; k < panels; ++k) {
        const double x = l + 20 * R.s + k * pw + 18 * R.s;
        cairo_rectangle(cr, x, front + lid + 20 * R.s, pw - 36 * R.s, 110 * R.s);
        cairo_set_line_width(cr, 5 * R.s);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
        cairo_stroke(cr);
        if (k == 1 && !open) {
            const double cx = x + (pw - 36 * R.s) / 2, cy = front + lid + 75 * R.s;
            cairo_arc(cr, cx, cy, 34 * R.s, 0, 2 * M_PI);
            cairo_set_line_width(cr, 8 * R.s);
            cairo_stroke(cr);
        }
    }
    topPath(cr, l, r, back, front, 50 * R.s);
    fillWithTexture(cr, R.stone, 13, 7);
    cairo_set_source_rgba(cr, 1, 0.96, 0.88, 0.22);
    cairo_fill(cr);
    if (open) {
        // The casket's mouth, lined with crimson velvet.
        const double in = 26 * R.s;
        cairo_move_to(cr, l + 50 * R.s + in, back + 8 * R.s);
        cairo_line_to(cr, r - 50 * R.s - in, back + 8 * R.s);
        cairo_line_to(cr, r - in, front - 6 * R.s);
        cairo_line_to(cr, l + in, front - 6 * R.s);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, back, 0, front);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.22, 0.02, 0.04);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.5, 0.08, 0.1);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // The lid's front edge is drawn last, over the top's front line, with a 6·s shadow under it.
    cairo_rectangle(cr, l, front, r - l, lid);
    fillWithTexture(cr, R.stone, 2, 9);
    cairo_new_path(cr);
    cairo_rectangle(cr, l, front + lid - 6 * R.s, r - l, 6 * R.s);
    fillRgba(cr, Rgba{0, 0, 0, 0.45});
}

// Draws the plank table over the floor. Its planks rest either on two casks standing on end or on
// two crossed trestles.
void paintTrestleTable(Room& R, bool onCasks)
{
    cairo_t* cr = R.cr();
    const CellarGeometry& g = R.g;
    const double l = g.tableL, r = g.tableR, back = g.tableBack, front = g.tableFront;
    const double edge = 22 * R.s, bottom = R.c.height();
    if (onCasks) {
        // Two casks standing on end hold the planks up.
        for (double cx : {l + (r - l) * 0.2, l + (r - l) * 0.8}) {
            const double bw = 110 * R.s;
            cairo_move_to(cr, cx - bw * 0.45, front + edge);
            cairo_curve_to(cr, cx - bw * 0.6, front + edge + 80 * R.s, cx - bw * 0.6, bottom - 60 * R.s,
                           cx - bw * 0.45, bottom);
            cairo_line_to(cr, cx + bw * 0.45, bottom);
            cairo_curve_to(cr, cx + bw * 0.6, bottom - 60 * R.s, cx + bw * 0.6, front + edge + 80 * R.s,
                           cx + bw * 0.45, front + edge);
            cairo_close_path(cr);
            fillWithTexture(cr, R.wood, 0, 0);
            cairo_new_path(cr);
            for (double y : {front + edge + 30 * R.s, front + edge + 120 * R.s}) {
                cairo_rectangle(cr, cx - bw * 0.56, y, bw * 1.12, 10 * R.s);
                fillRgba(cr, rgb(0x1a1816));
            }
        }
    } else {
        // The crossed legs sit 90·s in from each end and span 140·s. They are stroked 20·s wide
        // with the wood texture as the source.
        for (double cx : {l + 90 * R.s, r - 90 * R.s}) {
            cairo_move_to(cr, cx - 70 * R.s, bottom);
            cairo_line_to(cr, cx + 70 * R.s, front + edge);
            cairo_move_to(cr, cx + 70 * R.s, bottom);
            cairo_line_to(cr, cx - 70 * R.s, front + edge);
            cairo_set_line_width(cr, 20 * R.s);
            cairo_set_source_surface(cr, R.wood.surface(), 0, 0);
            cairo_stroke(cr);
        }
    }
    topPath(cr, l, r, back, front, 40 * R.s);
    fillWithTexture(cr, R.wood, 0, 0);
    cairo_new_path(cr);
    // Plank joints across the top.
    for (int k = 1; k < 4; ++k) {
        const double t = k / 4.0;
        cairo_move_to(cr, l + 40 * R.s * (1 - t), back + (front - back) * t);
        cairo_line_to(cr, r - 40 * R.s * (1 - t), back + (front - back) * t);
    }
    cairo_set_line_width(cr, 2 * R.s);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_stroke(cr);
    cairo_rectangle(cr, l, front, r - l, edge);
    fillWithTexture(cr, R.wood, 0, 0);
    cairo_new_path(cr);
    cairo_rectangle(cr, l, front + edge - 5 * R.s, r - l, 5 * R.s);
    fillRgba(cr, Rgba{0, 0, 0, 0.4});
}

// Draws the desk: two legs, a deep apron, a tapered top, a green inlay and brass plates on the
// apron's corners.
void paintCountingTable(Room& R)
{
    cairo_t* cr = R.cr();
    const CellarGeometry& g = R.g;
    const double l = g.tableL, r = g.tableR, back = g.tableBack, front = g.tableFront;
    const double apron = 60 * R.s, bottom = R.c.height();
    // The legs are 40·s wide and set 30·s in from each end.
    for (double x : {l + 30 * R.s, r - 70 * R.s}) {
        cairo_rectangle(cr, x, front + apron, 40 * R.s, bottom - front - apron);
        fillWithTexture(cr, R.wood, 0, 0);
        cairo_new_path(cr);
    }
    cairo_rectangle(cr, l, front, r - l, apron);
    fillWithTexture(cr, R.wood, 0, 0);
    cairo_new_path(cr);
    cairo_rectangle(cr, l, front + apron - 8 * R.s, r - l, 8 * R.s);
    fillRgba(cr, Rgba{0, 0, 0, 0.4});
    topPath(cr, l, r, back, front, 50 * R.s);
    fillWithTexture(cr, R.wood, 0, 0);
    cairo_new_path(cr);
    // A green leather inlay and brass corner plates.
    const double in = 30 * R.s;
    // The inlay follows the top's 50·s taper and is inset a further 30·s, stopping 6·s short of
    // the back and front edges.
    cairo_move_to(cr, l + 50 * R.s + in, back + 6 * R.s);
    cairo_line_to(cr, r - 50 * R.s - in, back + 6 * R.s);
    cairo_line_to(cr, r - in, front - 6 * R.s);
    cairo_line_to(cr, l + in, front - 6 * R.s);
    cairo_close_path(cr);
    fillRgba(cr, rgb(0x1e3a26, 0.92));
    for (double x : {l + 6 * R.s, r - 46 * R.s}) {
        cairo_rectangle(cr, x, front + 6 * R.s, 40 * R.s, 30 * R.s);
        fillBrass(cr, front + 6 * R.s, front + 36 * R.s, 0.8);
        cairo_new_path(cr);
    }
}

// Cobwebs in a top corner of the bay.
void cobweb(Room& R, double x, double y, double size, int dir)
{
    cairo_t* cr = R.cr();
    // Six spokes at 18° steps from level to straight down, opening right for dir 1 and left for
    // dir -1.
    for (int k = 0; k <= 5; ++k) {
        const double a = k * M_PI / 10;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + dir * std::cos(a) * size, y + std::sin(a) * size);
    }
    // Rings at 0.3, 0.53, 0.76 and 0.99 of the size. Each is a polyline through the spokes,
    // starting a new sub-path at k=0. Spokes and rings are stroked at once.
    for (double f = 0.3; f <= 1.0; f += 0.23) {
        for (int k = 0; k <= 5; ++k) {
            const double a = k * M_PI / 10;
            const double px = x + dir * std::cos(a) * size * f, py = y + std::sin(a) * size * f;
            if (k == 0)
                cairo_move_to(cr, px, py);
            else
                cairo_line_to(cr, px, py);
        }
    }
    cairo_set_line_width(cr, 1.5 * R.s);
    cairo_set_source_rgba(cr, 0.9, 0.9, 0.88, 0.35);
    cairo_stroke(cr);
}

// The light: a lantern on a chain from the vault, or a barred grating
// in the vault letting a shaft of daylight down.
void paintLight(Room& R, bool grating, double x)
{
    cairo_t* cr = R.cr();
    const CellarGeometry& g = R.g;
    const double h = R.c.height();
    if (grating) {
        // The grating sits 35% of the way from the crown down to the springing.
        const double gy = g.crownY + (g.springY - g.crownY) * 0.35, gw = 110 * R.s, gh = 50 * R.s;
        // The shaft widens as it falls and slants right. It is gw wide at the grating and spans
        // from x - 0.2·gw to x + 2.2·gw at the canvas bottom.
        cairo_move_to(cr, x - gw * 0.5, gy);
        cairo_line_to(cr, x + gw * 0.5, gy);
        cairo_line_to(cr, x + gw * 2.2, h);
        cairo_line_to(cr, x - gw * 0.2, h);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, gy, 0, h);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.85, 0.9, 1, 0.28);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.85, 0.9, 1, 0.03);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_rectangle(cr, x - gw / 2, gy - gh, gw, gh);
        fillRgba(cr, rgb(0xc8d4e0));
        // Bars every fifth of the grating width are filled dark over the pale opening.
        for (double bx = x - gw / 2; bx <= x + gw / 2; bx += gw / 5)
            cairo_rectangle(cr, bx - 3 * R.s, gy - gh, 6 * R.s, gh);
        fillRgba(cr, rgb(0x141210));
        // A grated crypt has no lantern.
        return;
    }
    // The lantern hangs 55% of the way from the crown to the springing. Its chain runs from the
    // canvas top to the lantern's top.
    const double ly = g.crownY + (g.springY - g.crownY) * 0.55, lw = 36 * R.s, lh = 60 * R.s;
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, ly - lh / 2);
    cairo_set_line_width(cr, 3 * R.s);
    cairo_set_source_rgb(cr, 0.1, 0.09, 0.08);
    cairo_stroke(cr);
    // A warm glow of radius 320·s, fading to nothing. It is drawn before the lantern so the body
    // sits over it.
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, ly, 0, x, ly, 320 * R.s);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.8, 0.4, 0.4);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.8, 0.4, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, x, ly, 320 * R.s, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_rectangle(cr, x - lw / 2, ly - lh / 2, lw, lh);
    fillRgba(cr, rgb(0xffd890));
    for (double bx : {x - lw / 2, x - 2 * R.s, x + lw / 2 - 4 * R.s})
        cairo_rectangle(cr, bx, ly - lh / 2, 4 * R.s, lh);
    cairo_rectangle(cr, x - lw / 2 - 4 * R.s, ly - lh / 2 - 10 * R.s, lw + 8 * R.s, 10 * R.s);
    cairo_rectangle(cr, x - lw / 2 - 4 * R.s, ly + lh / 2, lw + 8 * R.s, 8 * R.s);
    fillRgba(cr, rgb(0x1a1612));
}

// Darker towards the edges, as a room lit from one point is.
void gloom(Room& R, double x, double y)
{
    cairo_t* cr = R.cr();
    const double w = R.c.width(), h = R.c.height();
    // The radial gradient is clear within 0.2 of the height and reaches 0.35 black at 0.8 of the
    // larger side. cairo pads gradients by default, so the corners beyond stay at 0.35 and
    // cairo_paint covers the whole canvas.
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, h * 0.2, x, y, std::max(w, h) * 0.8);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.35);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

const CellarGeometry& cellarGeometry(const RoomLayout& layout)
{
    // Uses the same 700 threshold as the scale s in paintCellarRoom, so geometry and detail scale
    // always come as a pair. Change both together.
    return layout.h > 700 ? CELLAR_HIDDEN : CELLAR_WIDE;
}

Canvas paintCellarRoom(const RoomPreset& preset, uint64_t seed, const RoomLayout& layout)
{
    Canvas c(layout.w, layout.h);
    const CellarGeometry& g = cellarGeometry(layout);
    // Must agree with cellarGeometry's threshold; see there.
    const double s = layout.h > 700 ? 1.0 : 0.5;
    Noise n(seed + 53);
    const Rgba wall = rgb(preset.wall), mortar = rgb(preset.wallPattern);
    Canvas stone = makeTexture(layout.w, layout.h, [&](double x, double y) {
        // Low-frequency noise sets the stone's broad shading from 0.75. High-frequency speckle
        // mixes in the mortar colour at 0.12 times its value.
        const double v = n.fbm(x / (70 * s), y / (70 * s), 4), speck = n.at(x / (4 * s), y / (4 * s));
        return mixColour(shade(wall, 0.75 + 0.45 * v), mortar, 0.12 * speck);
    });
    Canvas wood = woodTexture(layout.w, layout.h, seed + 57, rgb(preset.shelf), false);
    // The aggregate's values follow the field order of Room. The two textures are moved in and
    // live as long as R.
    Room R{c, g, preset, kindOf(preset), s, Rng(seed + 59), std::move(stone), std::move(wood)};

    // The order sets both layering and the generator's sequence. Vault and floor go first as
    // background, then the light, then the bay pieces and table, then the ledge, cobwebs and
    // finally the gloom over everything.
    paintVault(R);
    paintFloor(R, seed);
    // Where the light comes from: left or right of the centre bay.
    const bool lightLeft = R.rng.chance(0.5);
    const double lightX = lightLeft ? (g.leftR + g.centreL) / 2.0 : (g.centreR + g.rightL) / 2.0;
    paintLight(R, R.kind == Kind::Crypt, R.kind == Kind::Crypt ? (lightLeft ? g.leftL + 120 * s : g.rightR - 160 * s)
                                                               : lightX);
    // The centre bay's opening starts 60·s below the ledge, where the corbels end.
    const double doorTop = g.ledgeY + 60 * s;
    switch (R.kind) {
    case Kind::Crypt: {
        // The family's crypt has its niches on the right, the old one left.
        const bool swap = std::strcmp(preset.name, "crypt") != 0;
        const double nicheL = swap ? g.rightL : g.leftL, nicheR = swap ? g.rightR : g.leftR;
        const double tombL = swap ? g.leftL : g.rightL, tombR = swap ? g.leftR : g.rightR;
        paintLoculi(R, nicheL, nicheR);
        // The tomb's arched recess runs from 170·s above shelves[0] down to shelves[1]. Its chest
        // is painted after the sarcophagus, from shelves[1] to the floor.
        recess(R, tombL, tombR, g.shelves[0] - 170 * s, g.shelves[1]);
        sill(R, tombL, tombR, g.shelves[0], false);
        paintGate(R, g.centreL + 30 * s, g.centreR - 30 * s, doorTop, false);
        paintSarcophagus(R, false);
        // The arched tomb's chest, its lid the lower sill.
        cairo_rectangle(c.cr(), tombL, g.shelves[1], tombR - tombL, g.floorY - g.shelves[1]);
        fillWithTexture(c.cr(), R.stone, 4, 4);
        cairo_new_path(c.cr());
        sill(R, tombL - 10 * s, tombR + 10 * s, g.shelves[1], false);
        break;
    }
    case Kind::Casket:
        paintColumbarium(R, g.leftL, g.leftR);
        paintColumbarium(R, g.rightL, g.rightR);
        paintMemorial(R, g.centreL + 30 * s, g.centreR - 30 * s, doorTop);
        paintSarcophagus(R, true);
        break;
    case Kind::Wine:
        paintWineRack(R, g.leftL, g.leftR);
        paintCaskRack(R, g.rightL, g.rightR);
        paintPassage(R, g.centreL + 30 * s, g.centreR - 30 * s, doorTop);
        paintTrestleTable(R, false);
        break;
    case Kind::Vault: {
        paintDepositBoxes(R, g.leftL, g.leftR);
        paintDepositBoxes(R, g.rightL, g.rightR);
        // The door is centred between doorTop and the floor with 10·s to spare. Its radius also
        // keeps 40·s clear of each side of the centre bay.
        const double cy = (doorTop + g.floorY) / 2.0, rad = std::min((g.floorY - doorTop) / 2.0 - 10 * s,
                                                                     (g.centreR - g.centreL) / 2.0 - 40 * s);
        if (std::strcmp(preset.name, "bankvault") == 0)
            paintVaultDoor(R, (g.centreL + g.centreR) / 2.0 + 14 * s, cy, rad);
        else
            paintGate(R, g.centreL + 30 * s, g.centreR - 30 * s, doorTop, true);
        paintCountingTable(R);
        break;
    }
    case Kind::Den:
        if (std::strcmp(preset.name, "hideaway") == 0) {
            // A nook reached by steps from above: casks left, shelves right.
            paintCaskRack(R, g.leftL, g.leftR);
            paintPlankShelves(R, g.rightL, g.rightR);
            paintStairs(R, g.centreL + 40 * s, g.centreR - 40 * s, doorTop);
            paintTrestleTable(R, false);
        } else {
            paintPlankShelves(R, g.leftL, g.leftR);
            paintCaskRack(R, g.rightL, g.rightR);
            paintStuddedDoor(R, g.centreL + 40 * s, g.centreR - 40 * s, doorTop);
            paintTrestleTable(R, true);
        }
        break;
    }
    // Painted after the centre pieces so the ledge overlaps the opening's head.
    paintLedge(R);
    // Strong rooms get no cobwebs. Elsewhere the left one is always drawn and the right one 60% of
    // the time, its chance the last draw from the generator.
    if (R.kind != Kind::Vault) {
        cobweb(R, g.archL + 20 * s, g.springY - 60 * s, 120 * s, 1);
        if (R.rng.chance(0.6))
            cobweb(R, g.archR - 20 * s, g.springY - 60 * s, 100 * s, -1);
    }
    // The darkness is centred on the light's side, at 70% of the wall height.
    gloom(R, lightX, g.floorY * 0.7);
    return c;
}
