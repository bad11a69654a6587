// The shop (room_shop.h): back shelving with its goods, the counter with its
// grille, till or showcase, the shop window or street door, hanging lamps,
// painted for a window on the left and mirrored when it stands on the right.
#include "room_shop.h"

#include "paint.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// A texture covering only the rectangle it fills, which keeps the painter
// fast: grain over the whole canvas for every surface costs seconds.
struct Texture {
    // The grain canvas, sized by woodIn to cover one rectangle with a small margin.
    Canvas c;
    // Canvas position of the grain's top-left corner, so fills line the grain up with the shape
    // they cover.
    double x, y;
};

// Rounds the origin down and the size up, then adds 2 px, so the grain still reaches the far edges
// after flooring. For example x 10.6 and w 20.3 give an origin of 10 and a width of 23, covering
// 10 to 33 against a shape ending at 30.9. The max with 1 keeps zero or negative sizes from asking
// for an empty canvas.
Texture woodIn(double x, double y, double w, double h, uint64_t seed, const Rgba& colour, bool vertical)
{
    // The 2 px margin lets the floored origin and the rounded-up size still cover both edges of
    // the rectangle.
    return Texture{woodTexture(std::max(1, int(std::ceil(w)) + 2), std::max(1, int(std::ceil(h)) + 2), seed, colour,
                               vertical),
                   std::floor(x), std::floor(y)};
}

// Painting state handed to every painter below. It holds references to the canvas, preset, style
// and surfaces, so those must outlive it. The two textures are built once in paintShopRoom and
// shared by the shelving, counter and grille.
struct Shop {
    Canvas& c;
    cairo_t* cr;
    const RoomPreset& p;
    const ShopStyle& style;
    const ShopSurfaces& s;
    // Canvas size in pixels, from the layout.
    int w, h;
    // Detail sizes: 1 on the hidden canvas, smaller on the wide one.
    double k;
    // Base seed. Each painter adds its own offset to it, so its random choices stay fixed for a
    // given seed.
    uint64_t seed;
    Texture wood, counterWood;
};

// Matches the preset's name against each style's preset string and returns the first hit. The
// fallback below picks a row from a hash of the name, so an unmatched name always gets the same
// style.
const ShopStyle& styleOf(const RoomPreset& p)
{
    // Linear search, so if two rows name the same preset, the first one wins.
    for (const ShopStyle& st : SHOP_STYLES)
        if (std::string(st.preset) == p.name)
            return st;
    // A preset without a row of its own takes one by its name.
    return SHOP_STYLES[Rng::seedOf(p.name) % (sizeof SHOP_STYLES / sizeof SHOP_STYLES[0])];
}

// Paints the current path with the texture at its stored origin, then discards the path so the
// next shape starts from nothing.
void fillTexture(Shop& r, const Texture& tex)
{
    fillWithTexture(r.cr, tex.c, tex.x, tex.y);
    cairo_new_path(r.cr);
}

// Fills the current path with a flat colour. cairo_fill consumes the path.
void fill(Shop& r, const Rgba& colour)
{
    r.c.setSource(colour);
    cairo_fill(r.cr);
}

// A raised moulding: light on its top and left edges, dark below.
void bevel(Shop& r, double x, double y, double w, double h, double width)
{
    cairo_t* cr = r.cr;
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x, y + h);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x + w, y);
    cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.22);
    cairo_stroke(cr);
    cairo_move_to(cr, x + w, y);
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x, y + h);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_stroke(cr);
}

// A vertical gradient from the given opacity at y to fully clear at y + depth, spread across l to
// rgt. The pattern is destroyed once it has been used.
void shadowBelow(Shop& r, double l, double rgt, double y, double depth, double opacity)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + depth);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, opacity);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_rectangle(r.cr, l, y, rgt - l, depth);
    cairo_set_source(r.cr, g);
    cairo_fill(r.cr);
    cairo_pattern_destroy(g);
}

// Paints the back wall in layers: a mottled base, then stripes, panelling or tiles by wallStyle,
// then the ceiling band and its moulding with a shadow under it.
void paintWall(Shop& r)
{
    cairo_t* cr = r.cr;
    const Rgba base = rgb(r.p.wall), pattern = rgb(r.p.wallPattern);
    Noise n(r.seed);
    // The wall's mottling is soft, so it is made at half size.
    r.c.draw(makeTexture((r.w + 1) / 2, (r.h + 1) / 2, [&](double x, double y) {
                 return shade(base, 0.82 + 0.3 * n.fbm(x / 40, y / 40, 4));
             }),
             0, 0, 2.0);
    if (r.p.wallStyle == 0) {
        // Striped paper with a thin line in each stripe.
        const double step = 56 * r.k;
        for (double x = 0; x < r.w; x += step) {
            cairo_rectangle(cr, x, 0, step * 0.42, r.h);
            r.c.setSource(rgb(r.p.wallPattern, 0.45));
            cairo_fill(cr);
            cairo_rectangle(cr, x + step * 0.7, 0, 2, r.h);
            r.c.setSource(shade(pattern, 1.3));
            cairo_fill(cr);
        }
    } else if (r.p.wallStyle == 1) {
        // Wood grain for panelled walls, also made at half size and scaled up, with a dark groove
        // every 84 px (42 on the wide canvas).
        r.c.draw(woodTexture((r.w + 1) / 2, (r.h + 1) / 2, r.seed + 3, base, true), 0, 0, 2.0, 0.75);
        for (double x = 0; x < r.w; x += 84 * r.k) {
            cairo_rectangle(cr, x, 0, 3, r.h);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
            cairo_fill(cr);
        }
    } else {
        // White glazed tiles, a coloured band at dado height.
        const double t = 44 * r.k, dado = r.s.floorTop - 200 * r.k;
        for (double y = r.s.ceiling; y < r.h; y += t)
            for (double x = 0; x < r.w; x += t) {
                // The 1.5 px inset on each side leaves a 3 px grout line between tiles.
                cairo_rectangle(cr, x + 1.5, y + 1.5, t - 3, t - 3);
                const bool band = y >= dado && y < dado + t;
                r.c.setSource(band ? pattern : shade(base, 1.02 + 0.08 * n.at(x, y)));
                cairo_fill(cr);
            }
    }
    // Ceiling and its moulding.
    cairo_rectangle(cr, 0, 0, r.w, r.s.ceiling);
    // Darkens everything above the ceiling line.
    fill(r, shade(base, 0.45));
    // The moulding sits in the last 14k px above the ceiling line, over the darkened band.
    cairo_rectangle(cr, 0, r.s.ceiling - 14 * r.k, r.w, 14 * r.k);
    fill(r, shade(rgb(r.p.wainscot), 1.2));
    shadowBelow(r, 0, r.w, r.s.ceiling, 16 * r.k, 0.45);
}

// Paints boards or a chequer from floorTop down, then a skirting that overlaps the foot of the
// wall.
void paintFloor(Shop& r)
{
    cairo_t* cr = r.cr;
    const double top = r.s.floorTop;
    if (r.p.floorStyle == 0) {
        // Needs floorTop above the canvas bottom, or the texture height would be zero or negative.
        r.c.draw(woodTexture(r.w, r.h - int(top), r.seed + 11, rgb(r.p.floor), false), 0, top);
        // Board joints get farther apart towards the viewer: with k = 1 they fall at top, +14,
        // +30.5, +50.0, each gap 1.18 times the last. All of them are stroked together after the
        // loop.
        for (double y = top, step = 14 * r.k; y < r.h; y += step, step *= 1.18) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, r.w, y);
        }
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_stroke(cr);
    } else {
        // Dark and light squares, rows deepening towards the viewer.
        const double t = 64 * r.k;
        int row = 0;
        // Row heights start at 0.45 of a square and grow by 1.12 per row. The parity of row + col
        // alternates the dark and light squares.
        for (double y = top, th = t * 0.45; y < r.h; y += th, th *= 1.12, ++row)
            for (int col = 0; col * t < r.w; ++col) {
                cairo_rectangle(cr, col * t, y, t, th);
                r.c.setSource((row + col) % 2 ? shade(rgb(r.p.floor), 0.6) : shade(rgb(r.p.floor), 1.45));
                cairo_fill(cr);
            }
    }
    // Skirting.
    cairo_rectangle(cr, 0, top - 22 * r.k, r.w, 22 * r.k);
    fill(r, shade(rgb(r.p.wainscot), 0.8));
}

// Paints the view through the shop window, clipped to the glass rectangle. The save and restore
// keep the clip from leaking into later drawing.
void paintStreet(Shop& r, double x, double y, double w, double h)
{
    cairo_t* cr = r.cr;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    const Rgba sky = rgb(r.p.sky);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    // Lighter at the top of the glass and darker at the bottom.
    cairo_pattern_add_color_stop_rgb(g, 0, sky.r * 1.2, sky.g * 1.2, sky.b * 1.2);
    cairo_pattern_add_color_stop_rgb(g, 1, sky.r * 0.7, sky.g * 0.7, sky.b * 0.75);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The houses across the street: brick fronts with lit and dark windows.
    Rng rng(r.seed + 51);
    // House spacing and house width are drawn separately, so neighbouring fronts may overlap or
    // leave gaps. Starting 10 px left of the glass keeps the first front past its edge.
    for (double hx = x - 10; hx < x + w; hx += rng.range(70, 110) * r.k) {
        const double hw = rng.range(70, 110) * r.k, top = y + h * rng.range(0.12, 0.3);
        // Each front runs h px down from its top, and the clip trims whatever lies below the
        // glass.
        cairo_rectangle(cr, hx, top, hw, h);
        r.c.setSource(shade(rgb(0x5a4a44), rng.range(0.6, 1.0)));
        cairo_fill(cr);
        for (double wy = top + 20 * r.k; wy < y + h - 30 * r.k; wy += 60 * r.k)
            for (double wx = hx + 12 * r.k; wx < hx + hw - 20 * r.k; wx += 32 * r.k) {
                cairo_rectangle(cr, wx, wy, 14 * r.k, 26 * r.k);
                // About three windows in ten are lit.
                if (rng.chance(0.3))
                    cairo_set_source_rgba(cr, 1, 0.82, 0.45, 0.8);
                else
                    cairo_set_source_rgba(cr, 0.1, 0.1, 0.14, 0.9);
                cairo_fill(cr);
            }
    }
    // The pavement's edge and reflections on the glass.
    cairo_rectangle(cr, x, y + h * 0.86, w, h * 0.14);
    cairo_set_source_rgba(cr, 0.25, 0.24, 0.24, 1);
    cairo_fill(cr);
    // Three faint slanted gleams at 15%, 45% and 75% across the glass, each leaning left as it
    // goes down.
    for (int i = 0; i < 3; ++i) {
        const double sx = x + w * (0.15 + 0.3 * i);
        cairo_move_to(cr, sx, y);
        cairo_line_to(cr, sx + 40 * r.k, y);
        cairo_line_to(cr, sx - 80 * r.k, y + h);
        cairo_line_to(cr, sx - 120 * r.k, y + h);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The tall shop window: small panes above a transom, two large panes
// below, a deep display board in front; or the street door.
void paintWindow(Shop& r)
{
    cairo_t* cr = r.cr;
    const double l = r.s.windowL, rt = r.s.windowR, top = r.s.windowTop, bed = r.s.windowBed, k = r.k;
    const Rgba frameColour = shade(rgb(r.p.shelf), 1.2);
    // Frame grain, sized to reach from above the window down past the floor line.
    const Texture frame = woodIn(l - 50 * k, top - 50 * k, rt - l + 100 * k, r.s.floorTop - top + 80 * k, r.seed + 17,
                                 frameColour, true);
    // Shops without a window get the street door, and the early return skips everything after it.
    if (!r.style.window) {
        // The street door: panelled below, frosted glass above, a bell.
        const double dl = l + 20 * k, dr = rt - 20 * k, bottom = r.s.floorTop + 10 * k;
        // The door's frame extends 18k px beyond each side of the door and 30k px above it.
        cairo_rectangle(cr, dl - 18 * k, top - 30 * k, dr - dl + 36 * k, bottom - top + 30 * k);
        fillTexture(r, frame);
        cairo_rectangle(cr, dl, top, dr - dl, bottom - top);
        fillTexture(r, woodIn(dl, top, dr - dl, bottom - top, r.seed + 19, rgb(r.p.wainscot), true));
        // The frosted glass fills the upper half of the door, inset 16k px.
        const double glassBottom = top + (bottom - top) * 0.5;
        cairo_rectangle(cr, dl + 16 * k, top + 16 * k, dr - dl - 32 * k, glassBottom - top - 16 * k);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, glassBottom);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.86, 0.88, 0.84, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.66, 0.7, 0.66, 0.95);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        for (int row = 0; row < 2; ++row) {
            // Two panels share the lower half. If that half is 300 px tall with k = 1, each panel
            // is 120 px, placed at +20 and +155, with 15 px between them and 25 px below.
            const double py = glassBottom + 20 * k + row * (bottom - glassBottom - 30 * k) / 2;
            const double ph = (bottom - glassBottom - 60 * k) / 2;
            cairo_rectangle(cr, dl + 20 * k, py, dr - dl - 40 * k, ph);
            bevel(r, dl + 20 * k, py, dr - dl - 40 * k, ph, 3 * k);
        }
        // The door knob. Its brass gradient spans exactly the knob's height, from +32 to +48.
        cairo_arc(cr, dr - 26 * k, glassBottom + 40 * k, 8 * k, 0, 2 * M_PI);
        fillBrass(cr, glassBottom + 32 * k, glassBottom + 48 * k);
        cairo_new_path(cr);
        // The shop bell on its spring over the door.
        const double bx = (dl + dr) / 2, by = top - 30 * k;
        cairo_move_to(cr, bx, by);
        cairo_curve_to(cr, bx + 30 * k, by - 10 * k, bx + 30 * k, by + 30 * k, bx, by + 24 * k);
        cairo_set_line_width(cr, 3 * k);
        cairo_set_source_rgb(cr, 0.2, 0.18, 0.15);
        cairo_stroke(cr);
        cairo_move_to(cr, bx - 14 * k, by + 50 * k);
        cairo_curve_to(cr, bx - 12 * k, by + 24 * k, bx + 12 * k, by + 24 * k, bx + 14 * k, by + 50 * k);
        cairo_close_path(cr);
        fillBrass(cr, by + 24 * k, by + 50 * k);
        cairo_new_path(cr);
        return;
    }
    // The glass stops 20k px above the display board. The transom sits at 30% of the glass height.
    const double glassBottom = bed - 20 * k, transom = top + (glassBottom - top) * 0.3;
    // The frame extends 24k px beyond the glass on three sides. The street is painted over its
    // middle afterwards.
    cairo_rectangle(cr, l - 24 * k, top - 24 * k, rt - l + 48 * k, glassBottom - top + 24 * k);
    fillTexture(r, frame);
    paintStreet(r, l, top, rt - l, glassBottom - top);
    // Glazing bars: six small panes over the transom, two tall ones below.
    const double bar = 8 * k;
    // A double-width bar along the transom, a full-height centre bar, two half-width bars at the
    // thirds and a half-width rail across the upper lights. Together they make 3 by 2 small panes
    // above the transom, and all of them are filled with the frame grain in one go.
    cairo_rectangle(cr, l, transom - bar, rt - l, bar * 2);
    cairo_rectangle(cr, (l + rt) / 2 - bar / 2, top, bar, glassBottom - top);
    for (int i = 1; i < 3; ++i)
        cairo_rectangle(cr, l + (rt - l) * i / 3 - bar / 4, top, bar / 2, transom - top);
    cairo_rectangle(cr, l, (top + transom) / 2 - bar / 4, rt - l, bar / 2);
    fillTexture(r, frame);
    // The display board and its panelled front.
    const double bl = l - 40 * k, br = rt + 40 * k;
    cairo_rectangle(cr, bl, bed, br - bl, 18 * k);
    fillTexture(r, woodIn(bl, bed, br - bl, 18 * k, r.seed + 21, shade(frameColour, 1.1), false));
    cairo_rectangle(cr, bl + 10 * k, bed + 18 * k, br - bl - 20 * k, r.s.floorTop - bed - 18 * k);
    // The panelled front runs from the board down to the floor line.
    fillTexture(r, woodIn(bl, bed, br - bl, r.s.floorTop - bed, r.seed + 23, rgb(r.p.wainscot), false));
    shadowBelow(r, bl + 10 * k, br - 10 * k, bed + 18 * k, 14 * k, 0.5);
    // Two panels with a 16k gap. Because pw takes 60k out of the width, both outer margins come to
    // 22k.
    const double pw = (br - bl - 60 * k) / 2;
    for (int i = 0; i < 2; ++i)
        bevel(r, bl + 22 * k + i * (pw + 16 * k), bed + 40 * k, pw, r.s.floorTop - bed - 80 * k, 3 * k);
    // A pawnbroker's three gilt balls hang in his window.
    if (r.style.goods != ShopGoods::Jars) {
        // A bracket from the window's right edge, with its end 80k px in.
        const double ax = rt - 30 * k, ay = top + 20 * k;
        cairo_move_to(cr, rt, ay);
        cairo_line_to(cr, ax - 50 * k, ay);
        cairo_set_line_width(cr, 5 * k);
        cairo_set_source_rgb(cr, 0.15, 0.12, 0.1);
        cairo_stroke(cr);
        const double bx = ax - 40 * k, rad = 16 * k;
        // Two balls side by side 70k px below the bracket and a third centred 100k px below, each
        // hung on a cord from one point.
        const double balls[3][2] = {{bx - rad * 1.1, ay + 70 * k}, {bx + rad * 1.1, ay + 70 * k}, {bx, ay + 100 * k}};
        for (const auto& b : balls) {
            cairo_move_to(cr, bx, ay);
            cairo_line_to(cr, b[0], b[1] - rad);
            cairo_set_line_width(cr, 1.5 * k);
            cairo_set_source_rgb(cr, 0.2, 0.17, 0.12);
            cairo_stroke(cr);
        }
        for (const auto& b : balls) {
            cairo_arc(cr, b[0], b[1], rad, 0, 2 * M_PI);
            fillGold(cr, b[1] - rad, b[1] + rad);
            cairo_new_path(cr);
        }
    } else {
        // The chemist's show carboys stand in his window.
        const Rgba liquids[2] = {rgb(0x2a8a4a), rgb(0xa8283a)};
        for (int i = 0; i < 2; ++i) {
            // The carboys stand on the board at 28% and 72% of the window's width.
            const double cx = l + (rt - l) * (0.28 + 0.44 * i), base = bed, rad = 42 * k;
            cairo_move_to(cr, cx - 8 * k, base - 2 * rad - 60 * k);
            cairo_line_to(cr, cx + 8 * k, base - 2 * rad - 60 * k);
            cairo_line_to(cr, cx + 8 * k, base - 2 * rad + 6 * k);
            // Starting 0.2 rad clockwise of straight up, the arc sweeps round the bottom and stops
            // 0.2 rad short of it on the other side. This leaves a gap of about 8k px each side of
            // centre, where the neck joins the bulb.
            cairo_arc(cr, cx, base - rad, rad, -M_PI / 2 + 0.2, 3 * M_PI / 2 - 0.2);
            cairo_close_path(cr);
            const Rgba li = liquids[i];
            // The highlight's centre is set up and to the left of the bulb's centre.
            cairo_pattern_t* g = cairo_pattern_create_radial(cx - rad * 0.3, base - rad * 1.3, 2, cx, base - rad, rad);
            // The inner stop doubles each channel and caps it at 1.
            cairo_pattern_add_color_stop_rgba(g, 0, std::min(1.0, li.r * 2), std::min(1.0, li.g * 2),
                                              std::min(1.0, li.b * 2), 0.95);
            cairo_pattern_add_color_stop_rgba(g, 1, li.r * 0.6, li.g * 0.6, li.b * 0.6, 0.95);
            cairo_set_source(cr, g);
            // fill_preserve keeps the outline path for the white stroke that follows.
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(g);
            cairo_set_line_width(cr, 2 * k);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
            cairo_stroke(cr);
            // The stopper, 6k px above the top of the neck.
            cairo_arc(cr, cx, base - 2 * rad - 66 * k, 12 * k, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.85, 0.85, 0.9, 0.9);
            cairo_fill(cr);
        }
    }
}

// Draws a brass rim, a cream face at 82% of the radius and twelve ticks between 62% and 74%. The
// hands are stroked together last.
void paintClock(Shop& r, double x, double y, double rad, double hour, double minute)
{
    cairo_t* cr = r.cr;
    cairo_arc(r.cr, x, y, rad, 0, 2 * M_PI);
    fillBrass(cr, y - rad, y + rad, 0.9);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, rad * 0.82, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.92, 0.88, 0.78);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.12, 0.1, 0.08);
    // The tick colour is set once, and all twelve ticks are stroked by the single stroke after the
    // loop.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, x + std::cos(a) * rad * 0.62, y + std::sin(a) * rad * 0.62);
        cairo_line_to(cr, x + std::cos(a) * rad * 0.74, y + std::sin(a) * rad * 0.74);
    }
    // The max keeps ticks at least 1 px wide on small clocks.
    cairo_set_line_width(cr, std::max(1.0, rad * 0.06));
    cairo_stroke(cr);
    // Subtracting π/2 makes 12 and 0 point up. Hour 3 gives 0 rad, pointing right. The hour hand
    // ignores the minutes.
    const double ha = hour * M_PI / 6 - M_PI / 2, ma = minute * M_PI / 30 - M_PI / 2;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + std::cos(ha) * rad * 0.42, y + std::sin(ha) * rad * 0.42);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + std::cos(ma) * rad * 0.62, y + std::sin(ma) * rad * 0.62);
    cairo_set_line_width(cr, std::max(1.5, rad * 0.08));
    cairo_stroke(cr);
}

// A stoppered jar with a blank paper label.
void paintJar(Shop& r, double x, double base, double jw, double jh, const Rgba& contents)
{
    cairo_t* cr = r.cr;
    // The body, whose corner radius is 20% of the jar's width.
    roundedRect(cr, x - jw / 2, base - jh, jw, jh, jw * 0.2);
    r.c.setSource(shade(contents, 0.9));
    cairo_fill(cr);
    // The dark stopper rises above the body's top.
    cairo_rectangle(cr, x - jw * 0.3, base - jh - jw * 0.18, jw * 0.6, jw * 0.2);
    r.c.setSource(rgb(0x2a2a2a));
    cairo_fill(cr);
    cairo_rectangle(cr, x - jw * 0.36, base - jh * 0.62, jw * 0.72, jh * 0.3);
    r.c.setSource(rgb(0xe8dcc0));
    cairo_fill(cr);
    // The label rectangle is rebuilt because the fill consumed the path.
    cairo_rectangle(cr, x - jw * 0.36, base - jh * 0.62, jw * 0.72, jh * 0.3);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0.3, 0.2, 0.1, 0.8);
    cairo_stroke(cr);
    // A pale vertical strip down the left side reads as a highlight on the glass.
    cairo_rectangle(cr, x - jw * 0.4, base - jh * 0.95, jw * 0.12, jh * 0.8);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill(cr);
}

// A pledge: a brown-paper bundle tied with string, its ticket hanging.
void paintBundle(Shop& r, double x, double base, double bw, double bh, Rng& rng)
{
    cairo_t* cr = r.cr;
    // The paper's tone is drawn from the caller's generator, so every bundle shifts what the later
    // draws give.
    roundedRect(cr, x - bw / 2, base - bh, bw, bh, 6 * r.k);
    r.c.setSource(shade(rgb(0x9a7a52), rng.range(0.75, 1.1)));
    cairo_fill(cr);
    // The string runs once across at half height and once down at a tenth of the width right of
    // centre. The ticket hangs where the two cross.
    cairo_move_to(cr, x - bw / 2, base - bh * 0.5);
    cairo_line_to(cr, x + bw / 2, base - bh * 0.5);
    cairo_move_to(cr, x + bw * 0.1, base - bh);
    cairo_line_to(cr, x + bw * 0.1, base);
    cairo_set_line_width(cr, 2 * r.k);
    cairo_set_source_rgb(cr, 0.85, 0.8, 0.68);
    cairo_stroke(cr);
    cairo_rectangle(cr, x + bw * 0.1, base - bh * 0.45, 16 * r.k, 22 * r.k);
    cairo_set_source_rgb(cr, 0.94, 0.9, 0.8);
    cairo_fill(cr);
}

// What stands on top of the shelving and hangs above it.
void paintGoods(Shop& r)
{
    cairo_t* cr = r.cr;
    const double k = r.k, top = r.s.unitTop, l = r.s.shelfL + 30 * k, rt = r.s.shelfR - 30 * k;
    Rng rng(r.seed + 61);
    switch (r.style.goods) {
    case ShopGoods::Clocks: {
        // Clocks taken in pledge, hung where they can be heard.
        for (double x = l + 30 * k; x < rt - 30 * k; x += rng.range(110, 150) * k) {
            // Clocks hang about midway between the ceiling and the unit's top, lowered by up to
            // 10k and then by 30% of their radius.
            const double rad = rng.range(22, 34) * k, y = (r.s.ceiling + top) / 2 + rng.range(0, 10) * k;
            paintClock(r, x, y + rad * 0.3, rad, rng.between(1, 12), rng.between(0, 59));
        }
        break;
    }
    case ShopGoods::Jars:
        for (double x = l + 24 * k; x < rt - 20 * k;) {
            // The height cap keeps a jar and its stopper below the ceiling line. The stopper rises
            // at most 0.18 × 48k, about 8.6k, less than the 14k margin.
            const double jw = rng.range(34, 48) * k, jh = std::min(top - r.s.ceiling - 14 * k, rng.range(50, 70) * k);
            static const int colours[] = {0xe0e0d8, 0x3a6a8a, 0x8a3a2a, 0x4a7a3a, 0xd8c890};
            paintJar(r, x, top, jw, jh, rgb(colours[rng.between(0, 4)]));
            // The next jar's position moves on by this jar's width plus 10k, so the jars stand
            // edge to edge with small gaps.
            x += jw + 10 * k;
        }
        break;
    case ShopGoods::Pledges:
        for (double x = l + 40 * k; x < rt - 40 * k;) {
            // The bundles' height is capped at the full gap between the ceiling and the unit's
            // top.
            const double bw = rng.range(60, 100) * k, bh = std::min(top - r.s.ceiling, rng.range(34, 60) * k);
            // The bundle is centred half its width past x, so x marks its left edge.
            paintBundle(r, x + bw / 2, top, bw, bh, rng);
            x += bw + rng.range(2, 14) * k;
        }
        break;
    case ShopGoods::Jewellery:
    case ShopGoods::Curios:
    case ShopGoods::Lamps:
        // Hat boxes and cases stored out of reach.
        for (double x = l; x < rt - 60 * k; x += rng.range(110, 170) * k) {
            const double bw = rng.range(70, 100) * k, bh = std::min(top - r.s.ceiling, rng.range(30, 50) * k);
            cairo_rectangle(cr, x, top - bh, bw, bh);
            r.c.setSource(shade(rgb(rng.chance(0.5) ? 0x5a3a28 : 0x3a3a4a), rng.range(0.8, 1.2)));
            cairo_fill(cr);
            bevel(r, x, top - bh, bw, bh, 2 * k);
        }
        break;
    }
}

// Paints the shelving unit from back to front: carcass, lit back boards, grooves and shadows,
// cornice, uprights, shelf boards, then drawers or cupboards below. It assumes boardCount is at
// least 1 and that the boards are listed top to bottom.
void paintShelving(Shop& r)
{
    cairo_t* cr = r.cr;
    const double k = r.k, l = r.s.shelfL, rt = r.s.shelfR, top = r.s.unitTop;
    // Running 4 px past the counter's back edge leaves no gap where the counter top, painted
    // later, overlaps.
    const double bottom = r.s.counterBack + 4;
    const Rgba wood = rgb(r.p.shelf);
    // Carcass, dark back and cornice.
    cairo_rectangle(cr, l - 22 * k, top, rt - l + 44 * k, bottom - top);
    fillTexture(r, r.wood);
    // The back boards, lit enough that what stands before them reads.
    cairo_rectangle(cr, l, top + 22 * k, rt - l, bottom - top);
    // Its grain starts at the unit's top, so it lines up under the cornice.
    fillTexture(r, woodIn(l, top, rt - l, bottom - top + 22 * k, r.seed + 25, shade(wood, 1.15), true));
    // Tongue-and-groove boarding.
    for (double x = l + 36 * k; x < rt; x += 36 * k) {
        cairo_rectangle(cr, x, top + 22 * k, 2 * k, bottom - top);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
        cairo_fill(cr);
    }
    // Shadows on the back boards. The first falls under the cornice, and each later one under the
    // board above it.
    for (int i = 0; i < r.s.boardCount; ++i)
        shadowBelow(r, l, rt, i == 0 ? top + 22 * k : r.s.boards[i - 1] + 16 * k, 60 * k, 0.35);
    cairo_rectangle(cr, l - 30 * k, top, rt - l + 60 * k, 22 * k);
    fillTexture(r, woodIn(l - 30 * k, top, rt - l + 60 * k, 22 * k, r.seed + 27, shade(wood, 1.25), false));
    bevel(r, l - 30 * k, top, rt - l + 60 * k, 22 * k, 2 * k);
    // Uprights between the bays.
    // Pledges are kept in narrow pigeon-holes, goods on wide bays.
    const double bayWidth = (r.style.goods == ShopGoods::Pledges ? 150 : 260) * k;
    // At least two bays. A 600 px unit at k = 1 gives 2 wide bays, or 4 pigeon-holes for pledges.
    const int bays = std::max(2, int((rt - l) / bayWidth));
    for (int i = 1; i < bays; ++i) {
        const double x = l + (rt - l) * i / bays;
        cairo_rectangle(cr, x - 8 * k, top + 22 * k, 16 * k, bottom - top);
        fillTexture(r, r.wood);
    }
    // The boards, each with its lip and the shadow it casts.
    const Texture boardWood = woodIn(l, r.s.boards[0], rt - l, r.s.boards[r.s.boardCount - 1] - r.s.boards[0] + 16 * k,
                                     r.seed + 31, shade(wood, 1.1), false);
    for (int i = 0; i < r.s.boardCount; ++i) {
        const double y = r.s.boards[i];
        cairo_rectangle(cr, l, y, rt - l, 16 * k);
        fillTexture(r, boardWood);
        // A bright 3k px lip along the front edge of each board.
        cairo_rectangle(cr, l, y, rt - l, 3 * k);
        fill(r, shade(wood, 1.6));
        shadowBelow(r, l, rt, y + 16 * k, 12 * k, 0.55);
    }
    // Under the lowest board: small drawers with brass knobs, or cupboards.
    const double y0 = r.s.boards[r.s.boardCount - 1] + 28 * k, y1 = bottom;
    const int rows = r.style.drawers ? 3 : 1;
    // Drawers come in three rows of columns about 70k wide: a 700 px unit at k = 1 gives 10
    // columns 70 px wide. Cupboards come in one row, two to each bay.
    const int cols = r.style.drawers ? int((rt - l) / (70 * k)) : bays * 2;
    const double dh = (y1 - y0) / rows, dw = (rt - l) / cols;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            const double x = l + col * dw + 3 * k, y = y0 + row * dh + 3 * k;
            cairo_rectangle(cr, x, y, dw - 6 * k, dh - 6 * k);
            fillTexture(r, r.wood);
            bevel(r, x, y, dw - 6 * k, dh - 6 * k, 2 * k);
            // A drawer's knob sits in the middle of its front, below a pale label plate. A
            // cupboard's knob sits 24k px below its top.
            const double kx = x + (dw - 6 * k) / 2, ky = y + (r.style.drawers ? (dh - 6 * k) / 2 : 24 * k);
            if (r.style.drawers) {
                cairo_rectangle(cr, kx - 10 * k, ky - 12 * k, 20 * k, 9 * k);
                cairo_set_source_rgb(cr, 0.9, 0.86, 0.74);
                cairo_fill(cr);
            }
            cairo_arc(cr, kx, ky + (r.style.drawers ? 4 * k : 0), 4 * k, 0, 2 * M_PI);
            // The brass gradient spans ky - 4k to ky + 8k, which covers both knob positions.
            fillBrass(cr, ky - 4 * k, ky + 8 * k);
            cairo_new_path(cr);
        }
}

// Hangs lamps on cords from the canvas top, then, for curio shops, utensils from ceiling hooks.
// The generator at seed + 71 serves both parts.
void paintLamps(Shop& r)
{
    cairo_t* cr = r.cr;
    const double k = r.k;
    std::vector<double> xs;
    // Lamp shops get a row of lamps every 150k px along the shelving. Every other style gets two:
    // one past the gap between window and counter, and one at 55% across the shelving.
    if (r.style.goods == ShopGoods::Lamps) {
        for (double x = r.s.shelfL + 60 * k; x < r.s.shelfR; x += 150 * k)
            xs.push_back(x);
    } else {
        xs = {(r.s.windowR + r.s.counterL) / 2.0 + 40 * k, r.s.shelfL + (r.s.shelfR - r.s.shelfL) * 0.55};
    }
    Rng rng(r.seed + 71);
    for (size_t i = 0; i < xs.size(); ++i) {
        const double x = xs[i];
        // The conditional operator evaluates only the chosen branch, so the generator advances
        // here only for lamp shops.
        const double bottom = r.s.lampBottom - (r.style.goods == ShopGoods::Lamps ? rng.range(0, 40) * k : 0);
        // The cord stops 60k px above lampBottom, and the fitting hangs below that.
        const double len = bottom - 60 * k;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, len);
        cairo_set_line_width(cr, 2.5 * k);
        cairo_set_source_rgb(cr, 0.18, 0.15, 0.1);
        cairo_stroke(cr);
        // In lamp shops every second lamp, at indices 1, 3 and so on, is a lantern. The continue
        // skips the gas lamp drawing.
        if (r.style.goods == ShopGoods::Lamps && i % 2 == 1) {
            // A ship's lantern: a cage round a lit glass.
            roundedRect(cr, x - 16 * k, len + 8 * k, 32 * k, 44 * k, 6 * k);
            cairo_set_source_rgba(cr, 1, 0.78, 0.4, 0.9);
            cairo_fill(cr);
            // Three cage bars and a cross band are stroked together over the lit glass.
            for (int b = -1; b <= 1; ++b) {
                cairo_move_to(cr, x + b * 15 * k, len + 6 * k);
                cairo_line_to(cr, x + b * 15 * k, len + 54 * k);
            }
            cairo_move_to(cr, x - 18 * k, len + 30 * k);
            cairo_line_to(cr, x + 18 * k, len + 30 * k);
            cairo_set_line_width(cr, 3 * k);
            cairo_set_source_rgb(cr, 0.15, 0.15, 0.12);
            cairo_stroke(cr);
            // The brass cap is a triangle rising 14k px over the cage, and a brass base plate runs
            // under it.
            cairo_move_to(cr, x - 18 * k, len + 8 * k);
            cairo_line_to(cr, x, len - 6 * k);
            cairo_line_to(cr, x + 18 * k, len + 8 * k);
            cairo_close_path(cr);
            fillBrass(cr, len - 6 * k, len + 8 * k, 0.7);
            cairo_new_path(cr);
            cairo_rectangle(cr, x - 18 * k, len + 54 * k, 36 * k, 6 * k);
            fillBrass(cr, len + 54 * k, len + 60 * k, 0.7);
            cairo_new_path(cr);
            continue;
        }
        // A gas lamp: brass gallery and an opal globe.
        cairo_move_to(cr, x - 22 * k, len + 12 * k);
        cairo_line_to(cr, x + 22 * k, len + 12 * k);
        cairo_line_to(cr, x + 10 * k, len);
        cairo_line_to(cr, x - 10 * k, len);
        cairo_close_path(cr);
        fillBrass(cr, len, len + 12 * k);
        cairo_new_path(cr);
        // The globe's radial glow is centred 2k px above the circle's centre.
        cairo_pattern_t* g = cairo_pattern_create_radial(x, len + 34 * k, 2, x, len + 34 * k, 30 * k);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.96, 0.82, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.92, 0.78, 0.52, 0.95);
        cairo_arc(cr, x, len + 36 * k, 24 * k, 0, 2 * M_PI);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // Curios hang from hooks in the ceiling: pans, kettles, a coffee pot.
    if (r.style.goods == ShopGoods::Curios) {
        // Hooks sit at random steps of 70k to 110k px. Each item hangs 10k to 30k px below the
        // ceiling, on a cord that starts 6k above it.
        for (double x = r.s.shelfL + 20 * k; x < r.s.shelfR - 40 * k; x += rng.range(70, 110) * k) {
            const double y = r.s.ceiling + rng.range(10, 30) * k, sz = rng.range(26, 40) * k;
            cairo_move_to(cr, x, r.s.ceiling - 6 * k);
            cairo_line_to(cr, x, y);
            cairo_set_line_width(cr, 2 * k);
            cairo_set_source_rgb(cr, 0.15, 0.12, 0.1);
            cairo_stroke(cr);
            switch (rng.between(0, 2)) {
            case 0:  // a frying pan, handle up
                cairo_rectangle(cr, x - 3 * k, y, 6 * k, sz);
                // The pan's centre lies 1.6 sz below the hook, so the top of the disc meets the
                // end of the handle.
                cairo_arc(cr, x, y + sz + sz * 0.6, sz * 0.6, 0, 2 * M_PI);
                r.c.setSource(rgb(0x2a2624));
                cairo_fill(cr);
                break;
            case 1:  // a copper kettle
                // The kettle's handle is stroked as an upper half circle, before the body.
                cairo_arc(cr, x, y + sz * 0.2, sz * 0.35, M_PI, 2 * M_PI);
                cairo_set_line_width(cr, 3 * k);
                cairo_set_source_rgb(cr, 0.5, 0.3, 0.15);
                cairo_stroke(cr);
                cairo_move_to(cr, x - sz * 0.5, y + sz);
                cairo_curve_to(cr, x - sz * 0.6, y + sz * 0.2, x + sz * 0.6, y + sz * 0.2, x + sz * 0.5, y + sz);
                cairo_close_path(cr);
                // The spout is left open, and the fill closes it. It is filled together with the
                // body in the kettle colour.
                cairo_move_to(cr, x + sz * 0.4, y + sz * 0.6);
                cairo_line_to(cr, x + sz * 0.9, y + sz * 0.35);
                cairo_line_to(cr, x + sz * 0.5, y + sz * 0.8);
                r.c.setSource(rgb(0xb06a38));
                cairo_fill(cr);
                break;
            default:  // a tin jug
                cairo_move_to(cr, x - sz * 0.3, y + sz * 0.1);
                cairo_line_to(cr, x + sz * 0.3, y + sz * 0.1);
                cairo_line_to(cr, x + sz * 0.4, y + sz * 1.1);
                cairo_line_to(cr, x - sz * 0.4, y + sz * 1.1);
                cairo_close_path(cr);
                r.c.setSource(rgb(0x8a8a88));
                cairo_fill(cr);
                break;
            }
        }
    }
}

// Paints the counter as its end face, top, lip and front, with panels or glazed cases along the
// front and a plinth. A shadow then falls on the floor across the whole width.
void paintCounter(Shop& r)
{
    cairo_t* cr = r.cr;
    // The counter's right end extends 20 px (unscaled) past counterR.
    const double k = r.k, l = r.s.counterL, rt = r.s.counterR + 20, back = r.s.counterBack,
                 front = r.s.counterFront, bottom = r.s.counterBottom;
    // Its end, seen a little from the side, then the top and the front.
    const auto endPath = [&] {
        cairo_move_to(cr, l, front);
        cairo_line_to(cr, l + 30 * k, back);
        cairo_line_to(cr, l + 30 * k, bottom - 30 * k);
        cairo_line_to(cr, l, bottom);
        cairo_close_path(cr);
    };
    endPath();
    fillTexture(r, r.counterWood);
    // The path is rebuilt because fillTexture discarded it. The second fill darkens the end to 35%
    // shade.
    endPath();
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    // The top is a trapezoid from the end face's back corner to the counter's right end.
    cairo_move_to(cr, l + 30 * k, back);
    cairo_line_to(cr, rt, back);
    cairo_line_to(cr, rt, front);
    cairo_line_to(cr, l, front);
    cairo_close_path(cr);
    fillTexture(r, woodIn(l, back, rt - l, front - back, r.seed + 43, shade(rgb(r.p.shelf), 1.35), false));
    cairo_rectangle(cr, l, front, rt - l, 14 * k);
    fill(r, shade(rgb(r.p.shelf), 1.6));
    cairo_rectangle(cr, l, front + 14 * k, rt - l, bottom - front - 14 * k);
    fillTexture(r, r.counterWood);
    shadowBelow(r, l, rt, front + 14 * k, 18 * k, 0.5);
    // Raised panels along the front, or glass over unredeemed pledges, and
    // a plinth.
    const int panels = std::max(2, int((rt - l) / (180 * k)));
    const double pw = (rt - l - 20 * k) / panels;
    // The generator is consumed only by glazed fronts, for the goods laid out behind the glass.
    Rng rng(r.seed + 91);
    for (int i = 0; i < panels; ++i) {
        // The panels start 30k px below the lip. They stop 46k px above the counter's bottom, 22k
        // clear of the plinth.
        const double px = l + 20 * k + i * pw, py = front + 44 * k, ph = bottom - front - 90 * k;
        if (r.style.glazedFront) {
            cairo_rectangle(cr, px, py, pw - 20 * k, ph);
            cairo_set_source_rgb(cr, 0.16, 0.08, 0.07);
            cairo_fill(cr);
            // Watches, medals and snuff boxes laid on the baize.
            for (double gx = px + 24 * k; gx < px + pw - 40 * k; gx += rng.range(34, 50) * k) {
                const double gy = py + ph * rng.range(0.35, 0.75), gr = rng.range(9, 15) * k;
                // Six in ten goods are round gold watches with pale faces. The rest are brass
                // boxes.
                if (rng.chance(0.6)) {
                    cairo_arc(cr, gx, gy, gr, 0, 2 * M_PI);
                    fillGold(cr, gy - gr, gy + gr);
                    cairo_new_path(cr);
                    cairo_arc(cr, gx, gy, gr * 0.7, 0, 2 * M_PI);
                    cairo_set_source_rgb(cr, 0.9, 0.86, 0.76);
                    cairo_fill(cr);
                } else {
                    cairo_rectangle(cr, gx - gr, gy - gr * 0.6, gr * 2, gr * 1.2);
                    fillBrass(cr, gy - gr, gy + gr, 0.8);
                    cairo_new_path(cr);
                }
            }
            // A faint slanted gleam across each glazed panel.
            cairo_move_to(cr, px + pw * 0.15, py);
            cairo_line_to(cr, px + pw * 0.3, py);
            cairo_line_to(cr, px + pw * 0.1, py + ph);
            cairo_line_to(cr, px - pw * 0.05 + 20 * k, py + ph);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.1);
            cairo_fill(cr);
        }
        // Every panel is bevelled, glazed or not.
        bevel(r, px, py, pw - 20 * k, ph, 4 * k);
    }
    cairo_rectangle(cr, l, bottom - 24 * k, rt - l, 24 * k);
    fill(r, shade(rgb(r.p.wainscot), 0.6));
    // The shadow on the floor spans the whole canvas, not only the counter.
    shadowBelow(r, 0, r.w, bottom, 20 * k, 0.45);
}

// Paints a wooden screen over the counter. It has an upper barred opening with brass rods and a
// rail, and an arched serving opening that reaches down to the counter top.
void paintGrille(Shop& r)
{
    cairo_t* cr = r.cr;
    const double k = r.k, l = r.s.grilleL, rt = r.s.grilleR, top = r.s.grilleTop, base = r.s.counterBack + 6 * k;
    // A mahogany frame with an arched opening over the counter and brass
    // rods above it.
    const double open = base - (base - top) * 0.32;
    cairo_rectangle(cr, l, top, rt - l, base - top);
    cairo_rectangle(cr, l + 14 * k, top + 14 * k, rt - l - 28 * k, open - top - 24 * k);
    // The arch is 36% of the screen's width, centred.
    const double ow = (rt - l) * 0.36;
    cairo_move_to(cr, (l + rt) / 2 - ow / 2, base);
    cairo_line_to(cr, (l + rt) / 2 - ow / 2, open + ow * 0.2);
    cairo_arc(cr, (l + rt) / 2, open + ow * 0.2, ow / 2, M_PI, 2 * M_PI);
    cairo_line_to(cr, (l + rt) / 2 + ow / 2, base);
    cairo_close_path(cr);
    // Under the even-odd rule, regions enclosed twice, such as the openings inside the frame, stay
    // unfilled. The default winding rule is restored right after for later fills.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillTexture(r, r.counterWood);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Rods every 20k px across the upper opening, with brass graded over the whole opening's
    // height.
    for (double x = l + 28 * k; x < rt - 20 * k; x += 20 * k) {
        cairo_rectangle(cr, x - 2.5 * k, top + 14 * k, 5 * k, open - top - 24 * k);
        fillBrass(cr, top, open);
        cairo_new_path(cr);
    }
    cairo_rectangle(cr, l + 14 * k, (top + open) / 2 - 3 * k, rt - l - 28 * k, 6 * k);
    fillBrass(cr, top, open);
    cairo_new_path(cr);
    bevel(r, l, top, rt - l, base - top, 3 * k);
}

// Paints a till standing on the counter, centred on tillX: a brass drawer box, a dark sloping key
// bank with keys, and a raised flag box with a dark window.
void paintTill(Shop& r)
{
    cairo_t* cr = r.cr;
    // The till's foot sits 20k px below the counter's back edge, on the counter top.
    const double k = r.k, w = r.s.tillW, h = r.s.tillH, x = r.s.tillX - w / 2, base = r.s.counterBack + 20 * k;
    // A brass till: drawer box, sloping key bank and the raised flag box.
    cairo_rectangle(cr, x, base - h * 0.4, w, h * 0.4);
    fillBrass(cr, base - h * 0.4, base, 0.85);
    cairo_new_path(cr);
    cairo_move_to(cr, x + w * 0.05, base - h * 0.4);
    cairo_line_to(cr, x + w * 0.2, base - h * 0.75);
    cairo_line_to(cr, x + w * 0.8, base - h * 0.75);
    cairo_line_to(cr, x + w * 0.95, base - h * 0.4);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.2, 0.14, 0.08);
    cairo_fill(cr);
    // Two rows of six keys, the second row shifted 5% of the width right and 13% of the height
    // higher.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 6; ++i) {
            cairo_arc(cr, x + w * (0.22 + 0.11 * i + 0.05 * row), base - h * (0.5 + 0.13 * row), 3.5 * k, 0,
                      2 * M_PI);
            cairo_set_source_rgb(cr, 0.92, 0.9, 0.84);
            cairo_fill(cr);
        }
    // The flag box fills the top quarter of the till's height.
    roundedRect(cr, x + w * 0.22, base - h, w * 0.56, h * 0.25, 6 * k);
    fillBrass(cr, base - h, base - h * 0.75);
    cairo_new_path(cr);
    cairo_rectangle(cr, x + w * 0.32, base - h * 0.95, w * 0.36, h * 0.15);
    cairo_set_source_rgb(cr, 0.12, 0.1, 0.08);
    cairo_fill(cr);
}

// The jeweller's showcase on the counter: glass over velvet trays of rings.
void paintShowcase(Shop& r)
{
    cairo_t* cr = r.cr;
    // The case's foot sits 30k px below the counter's back edge, in front of the till line.
    const double k = r.k, l = r.s.showL, rt = r.s.showR, h = r.s.showH, base = r.s.counterBack + 30 * k;
    cairo_rectangle(cr, l, base - h, rt - l, h);
    cairo_set_source_rgba(cr, 0.75, 0.85, 0.88, 0.25);
    cairo_fill(cr);
    // Trays inside, slanted towards the customer.
    Rng rng(r.seed + 81);
    // Three trays share the width less 20k px. The middle tray is blue velvet and the outer two
    // are red.
    const double tw = (rt - l - 20 * k) / 3;
    for (int t = 0; t < 3; ++t) {
        const double tx = l + 10 * k + t * tw, ty = base - h * 0.55;
        cairo_rectangle(cr, tx + 3 * k, ty, tw - 6 * k, h * 0.5);
        r.c.setSource(t == 1 ? rgb(0x1e2a5a) : rgb(0x5a1a24));
        cairo_fill(cr);
        for (int row = 0; row < 2; ++row)
            for (double rx = tx + 14 * k; rx < tx + tw - 10 * k; rx += 16 * k) {
                cairo_arc(cr, rx, ty + h * (0.14 + 0.2 * row), 4.5 * k, 0, 2 * M_PI);
                cairo_set_line_width(cr, 2 * k);
                cairo_set_source_rgb(cr, 0.95, 0.8, 0.35);
                cairo_stroke(cr);
                if (rng.chance(0.4)) {
                    cairo_arc(cr, rx, ty + h * (0.14 + 0.2 * row) - 4.5 * k, 2.2 * k, 0, 2 * M_PI);
                    cairo_set_source_rgb(cr, rng.chance(0.5) ? 0.9 : 0.5, 0.95, 1);
                    cairo_fill(cr);
                }
            }
    }
    // Brass frame and the glass's gleam.
    cairo_rectangle(cr, l, base - h, rt - l, h);
    cairo_set_line_width(cr, 4 * k);
    cairo_set_source_rgb(cr, 0.7, 0.55, 0.25);
    cairo_stroke(cr);
    cairo_move_to(cr, l + (rt - l) * 0.2, base - h);
    cairo_line_to(cr, l + (rt - l) * 0.32, base - h);
    cairo_line_to(cr, l + (rt - l) * 0.16, base);
    cairo_line_to(cr, l + (rt - l) * 0.04, base);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.15);
    cairo_fill(cr);
}

}  // namespace

// Builds the room for a preset and layout. It picks the surfaces and detail scale by canvas
// height, finds the style, and prepares the two shared textures. The painters run back to front,
// then the picture is mirrored when the style puts the window on the right.
Canvas paintShopRoom(const RoomPreset& preset, uint64_t seed, const RoomLayout& layout)
{
    // Canvases under 800 px tall use the wide surfaces and half-size details.
    const bool wide = layout.h < 800;
    const ShopSurfaces& s = wide ? SHOP_WIDE : SHOP_HIDDEN;
    Canvas c(layout.w, layout.h);
    const ShopStyle& style = styleOf(preset);
    // The first texture covers the shelving with 40 px margins. The second spans the full width
    // from the higher of the grille top and the counter's back down to the counter's bottom.
    Shop r{c,
           c.cr(),
           preset,
           style,
           s,
           layout.w,
           layout.h,
           wide ? 0.5 : 1.0,
           seed,
           woodIn(s.shelfL - 40, s.unitTop, s.shelfR - s.shelfL + 80, s.counterBack - s.unitTop + 10, seed + 23,
                  rgb(preset.shelf), true),
           woodIn(0, std::min(s.grilleTop, s.counterBack), layout.w, s.counterBottom - std::min(s.grilleTop, s.counterBack),
                  seed + 41, shade(rgb(preset.wainscot), 1.2), false)};
    // The order is the stacking order: each painter covers parts of the earlier ones, as the
    // counter covers the foot of the shelving.
    paintWall(r);
    paintFloor(r);
    paintWindow(r);
    paintShelving(r);
    paintGoods(r);
    paintLamps(r);
    paintCounter(r);
    // The grille, till and showcase are drawn after the counter, so they stand on it.
    if (style.grille)
        paintGrille(r);
    if (style.till)
        paintTill(r);
    if (style.goods == ShopGoods::Jewellery)
        paintShowcase(r);
    if (!style.windowRight)
        return c;
    // Flipped inside a saved state, so that the clutter drawn on the room
    // afterwards is not flipped too.
    Canvas flipped(layout.w, layout.h);
    cairo_t* cr = flipped.cr();
    cairo_save(cr);
    // Translating by the width and scaling x by -1 mirrors the room, so a pixel at x 100 lands at
    // w - 100.
    cairo_translate(cr, layout.w, 0);
    cairo_scale(cr, -1, 1);
    cairo_set_source_surface(cr, c.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // The mirrored copy is returned, not the canvas the painters drew on.
    return flipped;
}
