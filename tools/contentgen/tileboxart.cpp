// The turning-tile box's art: a carved walnut box whose lid holds an inlaid
// night picture (an owl on a branch under the moon) cut into nine square
// tiles; the lid whole, the box opened on a velvet lining with a key and a
// letter, and the hint: the lid with every tile upright.
//
//   tilebox NAME w=W h=H grid=X:Y tile=T look=lid|whole|opened
//   tileboxtile NAME box=BOX-LINE index=N
//   tileboxhint NAME w=W h=H box=BOX-LINE    (the lid's picture, whole)
//
// grid is the top-left corner of the 3 x 3 tiles in the box picture; the
// tiles are T pixels square and turn about their centres, so the picture
// holds a dark well around them for their corners to sweep over.
#include "output.h"
#include "paint.h"
#include "text.h"
#include "widgets.h"

#include <cmath>
#include <sstream>
#include <string>

namespace {

// Where a tilebox line puts things: w and h are the box picture's size, gx and gy the top-left
// corner of the 3 x 3 grid, and tile the side of one tile. geometryOf sets every field, so the
// default tile of 75 only matters for a geometry built some other way.
struct BoxGeometry {
    int w = 0, h = 0;
    double gx = 0, gy = 0;
    int tile = 75;
};

// Reads w, h and tile as integers, then parses grid as a number, one separator character and a
// number. For example, "120:95" gives gx 120 and gy 95. The separator is read but never compared,
// and any text after Y is ignored.
BoxGeometry geometryOf(const Entry& e)
{
    BoxGeometry g;
    g.w = e.integer("w");
    g.h = e.integer("h");
    g.tile = e.integer("tile");
    std::istringstream in(e.str("grid"));
    char sep;
    if (!(in >> g.gx >> sep >> g.gy))
        e.fail("grid must be X:Y");
    return g;
}

// Strokes the current path twice. cairo_stroke_preserve keeps the path so the same outline can
// take the dark stroke afterwards. cairo_restore drops the translation and the light source before
// that second stroke. The final cairo_stroke clears the path, so the caller starts the next shape
// empty.
void carvedStroke(cairo_t* cr, double width)
{
    // A groove: dark inside, a light lip below and right.
    cairo_save(cr);
    cairo_translate(cr, 1, 1);
    cairo_set_source_rgba(cr, 1, 0.85, 0.6, 0.4);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0.05, 0.02, 0.0, 0.85);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A scroll of leaves carved in the margin, mirrored by the caller.
void carveScroll(cairo_t* cr, double x, double y, double size, double dir)
{
    // dir is +1 to grow right or -1 to mirror left. With size 26 the stem ends 41.6 px sideways
    // from x.
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + dir * size * 0.5, y - size * 0.6, x + dir * size, y + size * 0.2, x + dir * size * 1.6,
                   y - size * 0.1);
    carvedStroke(cr, 2.2);
    for (int i = 0; i < 3; ++i) {
        // The three leaves sit at 0.35, 0.8 and 1.25 of size along the stem, and alternately a
        // little higher. For example, with size 26 and i = 1, the leaf is at (x + 20.8 dir, y -
        // 4.42).
        const double lx = x + dir * size * (0.35 + 0.45 * i), ly = y - size * (0.12 + 0.05 * (i % 2));
        // The leaf path is built under the scale so the circle becomes an ellipse half as tall.
        // The restore comes before carvedStroke so the pen itself is not squashed.
        cairo_save(cr);
        cairo_translate(cr, lx, ly);
        // The tilts are -0.7, -0.2 and 0.3 radians, multiplied by dir so a mirrored scroll tilts
        // the other way.
        cairo_rotate(cr, dir * (-0.7 + 0.5 * i));
        cairo_scale(cr, 1.0, 0.45);
        cairo_arc(cr, 0, -size * 0.22, size * 0.2, 0, 2 * M_PI);
        cairo_restore(cr);
        carvedStroke(cr, 1.5);
    }
}

// The inlaid picture, side x side.
Canvas drawPicture(Job& job, int side, uint64_t seed)
{
    // Every random choice comes from seed, so one seed gives one picture. The whole lid and each
    // cut tile rely on this to match.
    Canvas c(side, side);
    cairo_t* cr = c.cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, side);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.05, 0.07, 0.2);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.15, 0.25, 0.42);
    cairo_pattern_add_color_stop_rgb(sky, 0.85, 0.55, 0.42, 0.35);
    cairo_rectangle(cr, 0, 0, side, side);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    Rng rng(seed);
    for (int i = 0; i < 40; ++i) {
        // The 40 stars fall only in the top half, where the sky is darkest.
        const double x = rng.range(0, side), y = rng.range(0, side * 0.5), r = rng.range(0.5, 1.6);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.95, 0.8, rng.range(0.5, 0.95));
        cairo_fill(cr);
    }
    // The moon, up right, with its halo.
    const double mx = side * 0.8, my = side * 0.17, mr = side * 0.09;
    cairo_pattern_t* halo = cairo_pattern_create_radial(mx, my, mr, mx, my, mr * 3);
    cairo_pattern_add_color_stop_rgba(halo, 0, 1, 0.95, 0.75, 0.45);
    cairo_pattern_add_color_stop_rgba(halo, 1, 1, 0.95, 0.75, 0);
    cairo_arc(cr, mx, my, mr * 3, 0, 2 * M_PI);
    cairo_set_source(cr, halo);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    // job.art may be null or lack a "moon" drawing. In that case a plain pale disc stands in.
    if (job.art && job.art->has("moon")) {
        Canvas moon = job.art->render("moon", mr * 2, mr * 2);
        c.draw(moon, mx - moon.width() / 2.0, my - moon.height() / 2.0);
    } else {
        cairo_arc(cr, mx, my, mr, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.98, 0.93, 0.75);
        cairo_fill(cr);
    }
    // Hills, far and near, and a church spire on the far one.
    Noise noise(seed ^ 5);
    for (int layer = 0; layer < 2; ++layer) {
        // The far hill's base is at 0.7 side and the near one's at 0.82. For example, with side
        // 225 the bases are at 157.5 and 184.5.
        const double base = side * (layer == 0 ? 0.7 : 0.82);
        cairo_move_to(cr, 0, side);
        // The outline is sampled every 3 px. The far hill also rises by a sine hump that peaks
        // mid-picture at 0.05 side, which is 11.25 px when side is 225.
        for (int x = 0; x <= side; x += 3)
            cairo_line_to(cr, x, base - side * 0.08 * noise.fbm(x / 40.0 + layer * 7, layer * 3.0, 3) -
                                     (layer == 0 ? side * 0.05 * std::sin(x / (double)side * M_PI) : 0));
        cairo_line_to(cr, side, side);
        cairo_close_path(cr);
        if (layer == 0)
            cairo_set_source_rgb(cr, 0.17, 0.24, 0.28);
        else
            cairo_set_source_rgb(cr, 0.14, 0.2, 0.1);
        cairo_fill(cr);
    }
    // Pines along the near hill, darker than it.
    for (int i = 0; i < 7; ++i) {
        // The pines keep drawing from the rng the stars used. Changing the star loop therefore
        // moves the pines too.
        const double tx = side * (0.05 + 0.14 * i + rng.range(-0.03, 0.03));
        const double ty = side * 0.84 + rng.range(-2.0, 6.0), th = side * rng.range(0.07, 0.11);
        cairo_move_to(cr, tx, ty - th);
        cairo_line_to(cr, tx + th * 0.32, ty);
        cairo_line_to(cr, tx - th * 0.32, ty);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.05, 0.09, 0.05);
        cairo_fill(cr);
    }
    // A lit window in a cottage low on the left.
    cairo_rectangle(cr, side * 0.08, side * 0.88, 16, 11);
    cairo_set_source_rgb(cr, 0.12, 0.1, 0.08);
    cairo_fill(cr);
    // The roof triangle is filled with the wall colour still set as the source.
    cairo_move_to(cr, side * 0.08 - 3, side * 0.88);
    cairo_line_to(cr, side * 0.08 + 8, side * 0.88 - 8);
    cairo_line_to(cr, side * 0.08 + 19, side * 0.88);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, side * 0.08 + 5, side * 0.88 + 3, 5, 4);
    cairo_set_source_rgba(cr, 1, 0.8, 0.35, 0.95);
    cairo_fill(cr);
    // The spire stands at 0.66 side, just above the far hill's base at 0.7. Its shape is a
    // pentagon from sy + 8 up to an apex at sy - 26, with a lit slit drawn next.
    const double sx = side * 0.2, sy = side * 0.66;
    cairo_move_to(cr, sx - 6, sy + 8);
    cairo_line_to(cr, sx - 6, sy - 8);
    cairo_line_to(cr, sx, sy - 26);
    cairo_line_to(cr, sx + 6, sy - 8);
    cairo_line_to(cr, sx + 6, sy + 8);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.12, 0.16, 0.18);
    cairo_fill(cr);
    cairo_rectangle(cr, sx - 2, sy - 4, 4, 5);
    cairo_set_source_rgba(cr, 1, 0.8, 0.4, 0.9);
    cairo_fill(cr);
    // The owl on its branch in the middle.
    if (job.art && job.art->has("owl")) {
        Canvas owl = job.art->render("owl", side * 0.66, side * 0.66);
        colourGrade(owl, 0.85, rgb(0xc08040), 0.12, 1.0);
        c.draw(withShadow(owl, 4, 0.5, 2, 3, 6), side * 0.5 - owl.width() / 2.0 - 6, side * 0.5 - owl.height() / 2.0 - 2);
    }
    // The warm varnish of an inlay.
    colourGrade(c, 0.9, rgb(0xd09050), 0.12, 1.0);
    addGrain(c, seed ^ 9, 0.04);
    return c;
}

// One tile cut from the picture: a dark joint all round and a soft rim the
// same on every side, so the rim does not tell which way is up.
Canvas cutTile(const Canvas& picture, int index, int tile)
{
    // Tiles are numbered row by row. For example, index 5 is column 2, row 1, cropped from (2T,
    // T). The picture must be at least 3T square.
    Canvas t = picture.crop((index % 3) * tile, (index / 3) * tile, tile, tile);
    cairo_t* cr = t.cr();
    // The half-pixel offset lands the 1 px dark joint exactly on the edge pixels.
    cairo_rectangle(cr, 0.5, 0.5, tile - 1, tile - 1);
    cairo_set_source_rgba(cr, 0.06, 0.03, 0.01, 0.95);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, 2, 2, tile - 4, tile - 4);
    cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.25);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Filling the outer square and the square 4 px inside it with the even-odd rule leaves a 4 px
    // frame. Blurring by 3 softens it into an inner shadow.
    Canvas rim(tile, tile);
    cairo_rectangle(rim.cr(), 0, 0, tile, tile);
    cairo_rectangle(rim.cr(), 4, 4, tile - 8, tile - 8);
    cairo_set_fill_rule(rim.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(rim.cr(), 0, 0, 0, 0.35);
    cairo_fill(rim.cr());
    blur(rim, 3);
    t.draw(rim, 0, 0);
    return t;
}

void drawWalnut(cairo_t* cr, int w, int h, uint64_t seed)
{
    // The outline is inset 3 px with corner radius 18. The wood fill and the dark edge follow it.
    roundedRect(cr, 3, 3, w - 6, h - 6, 18);
    fillWithTexture(cr, woodTexture(w, h, seed, rgb(0x4a2a14), false), 0, 0);
    cairo_set_source_rgba(cr, 0.06, 0.03, 0.01, 1);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

Canvas drawBox(Job& job, const BoxGeometry& g, const std::string& look, uint64_t seed)
{
    Canvas c(g.w, g.h);
    cairo_t* cr = c.cr();
    // side is the picture's full width: three tiles. For example, 225 px for tiles of 75.
    const double side = 3.0 * g.tile;
    drawWalnut(cr, g.w, g.h, seed);

    // The opened look returns at the end of this branch and never draws the lid's carving or well.
    if (look == "opened") {
        // Looking down into the box: the walls, then the lining.
        const double wall = 30;
        roundedRect(cr, wall, wall, g.w - 2 * wall, g.h - 2 * wall, 8);
        cairo_set_source_rgb(cr, 0.18, 0.09, 0.04);
        cairo_fill(cr);
        const double in = wall + 10;
        Noise noise(seed ^ 13);
        // The velvet's brightness varies with noise sampled every 14 px, shading the red between
        // 0.8 and about 1.15.
        Canvas velvet = makeTexture(g.w, g.h, [&](double x, double y) {
            const double n = noise.fbm(x / 14.0, y / 14.0, 3);
            return shade(rgb(0x7a1424), 0.8 + 0.35 * n);
        });
        roundedRect(cr, in, in, g.w - 2 * in, g.h - 2 * in, 6);
        fillWithTexture(cr, velvet, 0, 0);
        cairo_new_path(cr);
        // The shadow band is 10 px on the left, 12 px on the top and 6 px on the right and bottom,
        // so it lies deepest under the top-left walls. The clip keeps its blur off the walls.
        Canvas inner(g.w, g.h);
        cairo_rectangle(inner.cr(), 0, 0, g.w, g.h);
        roundedRect(inner.cr(), in + 10, in + 12, g.w - 2 * in - 16, g.h - 2 * in - 18, 6);
        cairo_set_fill_rule(inner.cr(), CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source_rgba(inner.cr(), 0, 0, 0, 0.75);
        cairo_fill(inner.cr());
        blur(inner, 9);
        cairo_save(cr);
        roundedRect(cr, in, in, g.w - 2 * in, g.h - 2 * in, 6);
        cairo_clip(cr);
        c.draw(inner, 0, 0);
        cairo_restore(cr);
        // What the box kept: a sealed letter and a brass key.
        if (job.art && job.art->has("envelope")) {
            Canvas letter = job.art->render("envelope", g.w * 0.45, g.h * 0.4);
            colourGrade(letter, 0.6, rgb(0xe8d2a0), 0.35, 0.92);
            cairo_t* lc = letter.cr();
            const double sx = letter.width() * 0.5, sy = letter.height() * 0.55;
            cairo_arc(lc, sx, sy, letter.height() * 0.12, 0, 2 * M_PI);
            cairo_set_source_rgb(lc, 0.55, 0.06, 0.06);
            cairo_fill_preserve(lc);
            cairo_set_source_rgba(lc, 0.25, 0.02, 0.02, 0.9);
            cairo_set_line_width(lc, 1.5);
            cairo_stroke(lc);
            cairo_arc(lc, sx, sy, letter.height() * 0.07, 0, 2 * M_PI);
            cairo_set_source_rgba(lc, 1, 0.6, 0.5, 0.35);
            cairo_set_line_width(lc, 1.2);
            cairo_stroke(lc);
            c.draw(withShadow(letter, 5, 0.6, 3, 5, 8), g.w * 0.14, g.h * 0.2);
        }
        {
            // The bow is a ring of radius 24 with a hole of radius 12. The hole comes from the
            // even-odd rule, not from the reversed arc. The shaft runs from x 52 to 182, and the
            // bits hang below or rise above it.
            Canvas key(200, 80);
            cairo_t* kc = key.cr();
            cairo_arc(kc, 30, 40, 24, 0, 2 * M_PI);
            cairo_arc_negative(kc, 30, 40, 12, 2 * M_PI, 0);
            cairo_rectangle(kc, 52, 34, 130, 12);
            cairo_rectangle(kc, 150, 46, 10, 22);
            cairo_rectangle(kc, 166, 46, 12, 16);
            cairo_rectangle(kc, 182, 30, 8, 20);
            cairo_set_fill_rule(kc, CAIRO_FILL_RULE_EVEN_ODD);
            fillBrass(kc, 16, 68);
            cairo_set_source_rgba(kc, 0.25, 0.15, 0.03, 0.9);
            cairo_set_line_width(kc, 1.5);
            cairo_stroke(kc);
            // Turning by -0.35 rad about (20, 100) raises the key to the right. For example, its
            // tip at (190, 40) lands near (212, 72), and the bow's centre (30, 40) lands near (62,
            // 127).
            Canvas turned(240, 160);
            cairo_translate(turned.cr(), 20, 100);
            cairo_rotate(turned.cr(), -0.35);
            cairo_set_source_surface(turned.cr(), key.surface(), 0, 0);
            cairo_paint(turned.cr());
            c.draw(withShadow(turned, 4, 0.65, 3, 5, 8), g.w * 0.4, g.h * 0.42);
        }
        // The lid's edge, folded back against the hinges.
        cairo_rectangle(cr, wall - 6, 4, g.w - 2 * wall + 12, wall - 10);
        fillWithTexture(cr, woodTexture(g.w, g.h, seed ^ 21, rgb(0x5a341a), false), 0, 0);
        cairo_set_source_rgba(cr, 0.06, 0.03, 0.01, 0.9);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        for (double x : {g.w * 0.3, g.w * 0.7}) {
            cairo_rectangle(cr, x - 16, 8, 32, 14);
            fillBrass(cr, 8, 22);
            cairo_new_path(cr);
        }
        addGrain(c, seed, 0.02);
        return c;
    }

    // The carved border, and a band of pale inlay with its stringing.
    roundedRect(cr, 16, 16, g.w - 32, g.h - 32, 12);
    carvedStroke(cr, 2.5);
    // The pale band lies between insets 36 and 48. The even-odd rule fills only the 12 px ring
    // between the two rectangles.
    const double band = 36, bandW = 12;
    cairo_rectangle(cr, band, band, g.w - 2 * band, g.h - 2 * band);
    cairo_rectangle(cr, band + bandW, band + bandW, g.w - 2 * (band + bandW), g.h - 2 * (band + bandW));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillWithTexture(cr, woodTexture(g.w, g.h, seed ^ 31, rgb(0xc89a5c), false), 0, 0);
    cairo_new_path(cr);
    // The fill rule is persistent state on cr. Without setting it back to winding, every later
    // fill on this canvas would be even-odd.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (double inset : {band, band + bandW}) {
        cairo_rectangle(cr, inset, inset, g.w - 2 * inset, g.h - 2 * inset);
        cairo_set_source_rgba(cr, 0.1, 0.05, 0.02, 0.9);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // The fine stringing runs 4 px inside each edge of the band, at insets 40 and 44.
    for (double inset : {band + 4.0, band + bandW - 4.0}) {
        cairo_rectangle(cr, inset, inset, g.w - 2 * inset, g.h - 2 * inset);
        cairo_set_source_rgba(cr, 0.2, 0.1, 0.04, 0.6);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    // Diamonds of the dark wood in the band's corners.
    for (double x : {band + bandW / 2, g.w - band - bandW / 2})
        for (double y : {band + bandW / 2, g.h - band - bandW / 2}) {
            cairo_move_to(cr, x, y - 9);
            cairo_line_to(cr, x + 9, y);
            cairo_line_to(cr, x, y + 9);
            cairo_line_to(cr, x - 9, y);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 0.2, 0.09, 0.04);
            cairo_fill(cr);
        }
    const double gx = g.gx, gy = g.gy;
    // The pairs of scrolls sit 40 px above the grid, level with its middle, and 40 px below it, 70
    // px in from each side.
    for (double y : {gy - 40, gy + side / 2, gy + side + 40}) {
        carveScroll(cr, 70, y, 26, 1);
        carveScroll(cr, g.w - 70, y, 26, -1);
    }
    // Brass corners.
    for (double x : {8.0, g.w - 40.0})
        for (double y : {8.0, g.h - 40.0}) {
            cairo_move_to(cr, x + (x < 20 ? 0 : 32), y + (y < 20 ? 0 : 32));
            cairo_line_to(cr, x + (x < 20 ? 32 : 0), y + (y < 20 ? 0 : 32));
            cairo_line_to(cr, x + (x < 20 ? 0 : 32), y + (y < 20 ? 32 : 0));
            cairo_close_path(cr);
            fillBrass(cr, y, y + 32);
            cairo_new_path(cr);
            drawRivet(cr, x + (x < 20 ? 8 : 24), y + (y < 20 ? 8 : 24), 3);
        }
    // The keyhole plate under the picture.
    const double kx = gx + side / 2, ky = (gy + side + g.h) / 2 + 4;
    roundedRect(cr, kx - 16, ky - 22, 32, 44, 10);
    fillBrass(cr, ky - 22, ky + 22);
    cairo_new_path(cr);
    // The round hole and the tapered slot are built as one path and filled once under the winding
    // rule, which merges them.
    cairo_arc(cr, kx, ky - 5, 5, 0, 2 * M_PI);
    cairo_move_to(cr, kx - 3, ky - 2);
    cairo_line_to(cr, kx + 3, ky - 2);
    cairo_line_to(cr, kx + 4, ky + 12);
    cairo_line_to(cr, kx - 4, ky + 12);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.05, 0.03, 0.01);
    cairo_fill(cr);

    // The well the tiles sit in: deep enough that a turning tile's corners
    // sweep over darkness; a carved moulding around it.
    const double reach = g.tile * 0.21 + 4;
    roundedRect(cr, gx - reach - 18, gy - reach - 18, side + 2 * reach + 36, side + 2 * reach + 36, 16);
    cairo_set_source_rgba(cr, 0.85, 0.65, 0.35, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundedRect(cr, gx - reach - 26, gy - reach - 26, side + 2 * reach + 52, side + 2 * reach + 52, 20);
    carvedStroke(cr, 1.0);
    roundedRect(cr, gx - reach, gy - reach, side + 2 * reach, side + 2 * reach, 10);
    cairo_set_source_rgb(cr, 0.07, 0.035, 0.015);
    // fill_preserve keeps the well's outline for the pale lip stroked next.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 0.85, 0.6, 0.25);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Canvas well(g.w, g.h);
    cairo_rectangle(well.cr(), 0, 0, g.w, g.h);
    // The shadow is 6 and 7 px deep on the left and top but only 4 and 5 px on the right and
    // bottom, then blurred and clipped to the well.
    roundedRect(well.cr(), gx - reach + 6, gy - reach + 7, side + 2 * reach - 10, side + 2 * reach - 12, 8);
    cairo_set_fill_rule(well.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(well.cr(), 0, 0, 0, 0.8);
    cairo_fill(well.cr());
    blur(well, 6);
    cairo_save(cr);
    roundedRect(cr, gx - reach, gy - reach, side + 2 * reach, side + 2 * reach, 10);
    cairo_clip(cr);
    c.draw(well, 0, 0);
    cairo_restore(cr);

    // The lid look skips this block and leaves the well dark and empty.
    if (look == "whole") {
        // This uses the same seed as paintTile, so the whole lid shows exactly the picture the
        // tiles are cut from.
        Canvas picture = drawPicture(job, static_cast<int>(side), Rng::seedOf("tileboxpicture"));
        // Upright, the joints close: the picture shows whole but for faint
        // seams.
        c.draw(picture, gx, gy);
        // Two vertical and two horizontal seams are drawn at the tile boundaries. They are built
        // as one path and stroked once.
        for (int i = 1; i < 3; ++i) {
            cairo_move_to(cr, gx + i * g.tile, gy);
            cairo_line_to(cr, gx + i * g.tile, gy + side);
            cairo_move_to(cr, gx, gy + i * g.tile);
            cairo_line_to(cr, gx + side, gy + i * g.tile);
        }
        cairo_set_source_rgba(cr, 0.05, 0.02, 0.01, 0.35);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_rectangle(cr, gx - 1, gy - 1, side + 2, side + 2);
        cairo_set_source_rgba(cr, 0.95, 0.75, 0.35, 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // The grain is applied after the picture, so the inlay and the wood share it.
    addGrain(c, seed, 0.015);
    return c;
}

// The first line whose name matches wins. The pointer points into lines, so it is valid only while
// that vector lives, as it does in both callers.
const Entry* findLine(const Entry& e, const std::vector<Entry>& lines, const std::string& key)
{
    for (const Entry& line : lines)
        if (line.name == e.str(key))
            return &line;
    e.fail("no line \"" + e.str(key) + "\"");
    return nullptr;
}

// The seed is fixed rather than taken from the line's name. Every box line with the same geometry
// and look therefore gets identical wood.
void paintBox(Job& job, const Entry& e)
{
    const std::string look = e.str("look");
    if (look != "lid" && look != "whole" && look != "opened")
        e.fail("look must be lid, whole or opened");
    job.out->writePicture(e.name, drawBox(job, geometryOf(e), look, Rng::seedOf("tilebox")));
}

// The manifest holding this line is read again to find the box line, whose tile size sets the
// picture at three tiles square.
void paintTile(Job& job, const Entry& e)
{
    const std::vector<Entry> lines = readManifest(e.file);
    const BoxGeometry g = geometryOf(*findLine(e, lines, "box"));
    const int index = e.integer("index");
    // 0 to 8 are the nine tiles, counted row by row from the top left.
    if (index < 0 || index > 8)
        e.fail("index must be 0 to 8");
    Canvas picture = drawPicture(job, 3 * g.tile, Rng::seedOf("tileboxpicture"));
    job.out->writePicture(e.name, cutTile(picture, index, g.tile));
}

// The whole box is redrawn with paintBox's seed so the hint matches the lid.
void paintHint(Job& job, const Entry& e)
{
    const std::vector<Entry> lines = readManifest(e.file);
    const BoxGeometry g = geometryOf(*findLine(e, lines, "box"));
    Canvas full = drawBox(job, g, "whole", Rng::seedOf("tilebox"));
    // The picture and its moulding, large enough to read each tile.
    const double m = 40, side = 3.0 * g.tile;
    job.out->writePicture(e.name, fitInto(full, g.gx - m, g.gy - m, g.gx + side + m, g.gy + side + m,
                                          e.integer("w"), e.integer("h")));
}

}  // namespace

void addTileBoxPainters(PainterTable& table)
{
    // Each manifest keyword is mapped to its painter. The keywords match the line forms described
    // above.
    table["tilebox"] = paintBox;
    table["tileboxtile"] = paintTile;
    table["tileboxhint"] = paintHint;
}
