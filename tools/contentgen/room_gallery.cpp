// The gallery painter: skylight or arched windows, cornice, pilasters or
// columns, pictures in gilt frames, a display case, plinths, a console, the
// display table and a rope barrier (room_gallery.h).
#include "room_gallery.h"

#include "paint.h"
#include "room_timber.h"

#include <algorithm>
#include <cmath>
#include <string>

// Geometry of the taller hidden-object canvas. Its floorY is the reference that k divides by, so
// every size written as n * k is in this canvas's pixels.
const GalleryGeometry GALLERY_HIDDEN = {
    150, 190, 760, 600,
    {50, 430, 782, 1162}, 60,
    830, 1110, 470, {580, 680},
    {150, 330}, 110, 600,
    490, 722, 590,
    200, 1010, 850, 900,
};

// Geometry of the wide canvas, chosen when the width exceeds twice the height. Its own floorY sets
// k for every scaled size.
const GalleryGeometry GALLERY_WIDE = {
    40, 60, 360, 290,
    {30, 410, 814, 1194}, 44,
    850, 1140, 240, {300, 0},
    {110, 300}, 80, 270,
    480, 744, 280,
    60, 1164, 400, 450,
};

namespace {

// Only adds the rectangle to the current path; the caller fills or strokes it.
void rect(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_rectangle(cr, x, y, w, h);
}

// Fills the current path with a texture made for its extents only, then
// forgets the path.
void fillMade(cairo_t* cr, const std::function<Canvas(int, int)>& make)
{
    // The texture is sized from the fill extents, rounded up plus 2 pixels, and anchored at the
    // floored corner. A path from x 10.4 to 50.2 gets a 42-pixel texture placed at x 10. A path
    // with no area is skipped but still cleared.
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    if (x1 > x0 && y1 > y0)
        fillWithTexture(cr, make(int(std::ceil(x1 - x0)) + 2, int(std::ceil(y1 - y0)) + 2), std::floor(x0),
                        std::floor(y0));
    cairo_new_path(cr);
}

// Veined marble.
void fillMarble(cairo_t* cr, uint64_t seed, const Rgba& colour)
{
    // n is captured by reference. The texture is made while fillMade runs, before n goes out of
    // scope.
    Noise n(seed);
    fillMade(cr, [&](int w, int h) {
        return makeTexture(w, h, [&](double x, double y) {
            // Veins follow diagonal bands of (x + 0.6y)/40 bent by fbm. Where |sin| drops under
            // 0.08, the stone is darkened by a further 0.25.
            const double vein = std::fabs(std::sin((x + y * 0.6) / 40 + n.fbm(x / 60, y / 60, 4) * 6));
            return shade(colour, 0.82 + 0.14 * n.fbm(x / 25, y / 25, 3) - (vein < 0.08 ? 0.25 : 0));
        });
    });
}

// Each room its own hanging and its own side for the display case.
bool caseOnLeft(const std::string& name)
{
    // These two names get the case on the left. paintGalleryRoom does this by mirroring all the
    // fittings, not by moving them.
    return name == "galleryhall" || name == "eastgallery";
}

void paintWall(Canvas& c, const RoomPreset& p, const GalleryGeometry& g, uint64_t seed, double k)
{
    cairo_t* cr = c.cr();
    const int w = c.width();
    const Rgba base = rgb(p.wall), pattern = rgb(p.wallPattern);
    Noise n(seed + 1);
    c.draw(makeTexture(w, g.floorY, [&](double x, double y) {
               return shade(base, 0.86 + 0.22 * n.fbm(x / 80, y / 80, 4));
           }),
           0, 0);
    // Style 0 lays 9k-wide stripes every 28k between the cornice and the dado. Style 2 draws
    // ashlar joints, and any other style keeps the plain mottled wall.
    if (p.wallStyle == 0) {
        // Silk hangings: fine vertical stripes of the pattern colour.
        for (double x = 0; x < w; x += 28 * k) {
            rect(cr, x, g.corniceY, 9 * k, g.dadoY - g.corniceY);
            fillRgba(cr, rgb(p.wallPattern, 0.35));
        }
    } else if (p.wallStyle == 2) {
        // Ashlar: jointed stone blocks.
        for (double y = g.corniceY, row = 0; y < g.dadoY; y += 60 * k, ++row) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, w, y);
            for (double x = (int(row) % 2) * 70 * k; x < w; x += 140 * k) {
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x, std::min<double>(g.dadoY, y + 60 * k));
            }
        }
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
        cairo_stroke(cr);
    }
    // A frieze under the cornice.
    rect(cr, 0, g.corniceY, w, 24 * k);
    fillRgba(cr, shade(pattern, 0.8));
    // Frieze bosses: a dot every 40k along the middle of the 24k band.
    for (double x = 10 * k; x < w; x += 40 * k) {
        cairo_arc(cr, x, g.corniceY + 12 * k, 6 * k, 0, 2 * M_PI);
        fillRgba(cr, shade(pattern, 1.3));
    }
    // Dado: painted panels below a moulded rail.
    const Rgba dado = rgb(p.wainscot);
    rect(cr, 0, g.dadoY, w, g.floorY - g.dadoY);
    fillWood(cr, seed + 2, dado, false);
    // Panels are 140k wide on a 170k pitch. The test stops before a panel whose first 120k would
    // pass the right edge.
    for (double x = 30 * k; x + 120 * k < w; x += 170 * k) {
        rect(cr, x, g.dadoY + 30 * k, 140 * k, g.floorY - g.dadoY - 60 * k);
        cairo_set_line_width(cr, 3 * k);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_stroke(cr);
    }
    // The rail straddles dadoY by 8k on each side, covering the seam between the wall and the
    // dado.
    rect(cr, 0, g.dadoY - 8 * k, w, 16 * k);
    fillRgba(cr, shade(dado, 1.4));
    // Skirting.
    rect(cr, 0, g.floorY - 26 * k, w, 26 * k);
    fillRgba(cr, shade(dado, 0.6));
}

void paintCeiling(Canvas& c, const RoomPreset& p, const GalleryGeometry& g, uint64_t seed, double k, bool skylight)
{
    cairo_t* cr = c.cr();
    const int w = c.width();
    const Rgba plaster = rgb(0xd8ccb0);
    rect(cr, 0, 0, w, g.ceilingY);
    fillRgba(cr, shade(plaster, 0.7));
    // The lantern is a trapezoid whose top is 90k narrower on each side than its bottom. Its glass
    // is lighter at the bottom, with the lower stop clamped at 1.
    if (skylight) {
        // A glazed lantern: the sky through iron glazing bars, in perspective.
        const double inset = 140 * k, top = 14 * k, bottom = g.ceilingY - 16 * k;
        const Rgba sky = rgb(p.sky);
        cairo_move_to(cr, inset + 90 * k, top);
        cairo_line_to(cr, w - inset - 90 * k, top);
        cairo_line_to(cr, w - inset, bottom);
        cairo_line_to(cr, inset, bottom);
        cairo_close_path(cr);
        cairo_pattern_t* glass = cairo_pattern_create_linear(0, top, 0, bottom);
        cairo_pattern_add_color_stop_rgb(glass, 0, sky.r * 1.2, sky.g * 1.2, sky.b * 1.15);
        cairo_pattern_add_color_stop_rgb(glass, 1, std::min(1.0, sky.r * 1.6), std::min(1.0, sky.g * 1.5),
                                         std::min(1.0, sky.b * 1.35));
        cairo_set_source(cr, glass);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(glass);
        cairo_set_line_width(cr, 8 * k);
        cairo_set_source_rgb(cr, 0.18, 0.18, 0.2);
        cairo_stroke(cr);
        // Eleven bars join points at the same fraction along the top and bottom edges, so they fan
        // out with the slant. The two cross bars narrow their inset linearly from 90k at the top.
        for (int n = 1; n < 12; ++n) {
            const double t = n / 12.0;
            cairo_move_to(cr, inset + 90 * k + (w - 2 * inset - 180 * k) * t, top);
            cairo_line_to(cr, inset + (w - 2 * inset) * t, bottom);
        }
        for (int n = 1; n < 3; ++n) {
            const double y = top + (bottom - top) * n / 3.0, slant = 90 * k * (1 - n / 3.0);
            cairo_move_to(cr, inset + slant, y);
            cairo_line_to(cr, w - inset - slant, y);
        }
        cairo_set_line_width(cr, 3 * k);
        cairo_stroke(cr);
    } else {
        // Coffers.
        for (double x = 10 * k; x < w; x += 90 * k) {
            rect(cr, x, 6 * k, 76 * k, g.ceilingY - 12 * k);
            fillRgba(cr, shade(plaster, 0.55));
            rect(cr, x + 8 * k, 12 * k, 60 * k, g.ceilingY - 24 * k);
            fillRgba(cr, shade(plaster, 0.8));
        }
    }
    // The cornice: stepped mouldings with dentils.
    const double t = g.ceilingY, b = g.corniceY;
    // Four stepped bands darken from 1.05 to 0.75 down the cornice, and dentils fill its third
    // quarter every 18k.
    for (int n = 0; n < 4; ++n) {
        rect(cr, 0, t + (b - t) * n / 4.0, w, (b - t) / 4.0);
        fillRgba(cr, shade(plaster, 1.05 - 0.1 * n));
    }
    for (double x = 0; x < w; x += 18 * k) {
        rect(cr, x, t + (b - t) * 0.5, 10 * k, (b - t) * 0.25);
        fillRgba(cr, shade(plaster, 0.6));
    }
    shadeUnder(cr, 0, w, b, 24 * k, 0.45);
    // The daylight trapezoid widens from the cornice to 200k below floorY and fades from alpha
    // 0.16 to 0. It lights only the wall and floor, because the fittings are painted afterwards.
    if (skylight) {
        // Daylight falling from the lantern.
        cairo_move_to(cr, 140 * k, g.corniceY);
        cairo_line_to(cr, w - 140 * k, g.corniceY);
        cairo_line_to(cr, w - 40 * k, g.floorY + 200 * k);
        cairo_line_to(cr, 40 * k, g.floorY + 200 * k);
        cairo_close_path(cr);
        cairo_pattern_t* light = cairo_pattern_create_linear(0, g.corniceY, 0, g.floorY + 200 * k);
        cairo_pattern_add_color_stop_rgba(light, 0, 1, 0.97, 0.88, 0.16);
        cairo_pattern_add_color_stop_rgba(light, 1, 1, 0.97, 0.88, 0);
        cairo_set_source(cr, light);
        cairo_fill(cr);
        cairo_pattern_destroy(light);
    }
    (void)seed;
}

// A tall arched window in a bay, night or day sky behind small panes.
void archedWindow(Canvas& c, const RoomPreset& p, double l, double r, double t, double b, double k)
{
    cairo_t* cr = c.cr();
    const double cx = (l + r) / 2, rad = (r - l) / 2;
    // path(in) outlines the window shrunk by in: straight jambs up to the springing at t + rad,
    // then a half circle of radius rad - in whose crown is at t + in.
    auto path = [&](double in) {
        cairo_move_to(cr, l + in, b - in);
        cairo_line_to(cr, l + in, t + rad);
        cairo_arc(cr, cx, t + rad, rad - in, M_PI, 2 * M_PI);
        cairo_line_to(cr, r - in, b - in);
        cairo_close_path(cr);
    };
    path(0);
    fillRgba(cr, rgb(0xe0d8c4));
    // The frame shows as the 12k ring left between the outer outline and the inset outline.
    path(12 * k);
    const Rgba sky = rgb(p.sky);
    cairo_pattern_t* glass = cairo_pattern_create_linear(0, t, 0, b);
    cairo_pattern_add_color_stop_rgb(glass, 0, sky.r, sky.g, sky.b);
    cairo_pattern_add_color_stop_rgb(glass, 1, std::min(1.0, sky.r * 1.5), std::min(1.0, sky.g * 1.4),
                                     std::min(1.0, sky.b * 1.2));
    cairo_set_source(cr, glass);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(glass);
    // Clipping to the glass keeps the glazing bars inside the arch; the restore drops the clip.
    cairo_save(cr);
    cairo_clip(cr);
    // Bars are a quarter of the width apart both ways, so the panes are square. The horizontal
    // bars begin at the springing line.
    for (double x = l; x < r; x += (r - l) / 4) {
        cairo_move_to(cr, x, t);
        cairo_line_to(cr, x, b);
    }
    for (double y = t + rad; y < b; y += (r - l) / 4) {
        cairo_move_to(cr, l, y);
        cairo_line_to(cr, r, y);
    }
    cairo_set_line_width(cr, 4 * k);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.22);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The sill sits under b, 10k wider than the opening on each side.
    rect(cr, l - 10 * k, b, r - l + 20 * k, 10 * k);
    fillRgba(cr, rgb(0xc8c0ac));
}

void paintPilaster(Canvas& c, double cx, double w, const GalleryGeometry& g, bool round, uint64_t seed, double k)
{
    cairo_t* cr = c.cr();
    const double l = cx - w / 2, top = g.corniceY + 24 * k, bottom = g.floorY;
    const Rgba stone = rgb(0xd8d0bc);
    rect(cr, l, top, w, bottom - top);
    if (round) {
        cairo_pattern_t* p = cairo_pattern_create_linear(l, 0, l + w, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.42, 0.36);
        cairo_pattern_add_color_stop_rgb(p, 0.35, 0.92, 0.89, 0.82);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.4, 0.37, 0.32);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    } else {
        fillMarble(cr, seed, stone);
        // Flutes.
        for (double x = l + w * 0.2; x < l + w * 0.85; x += w * 0.15) {
            rect(cr, x, top + 30 * k, w * 0.06, bottom - top - 80 * k);
            fillRgba(cr, rgb(0x000000, 0.22));
        }
    }
    // Capital and base.
    for (double y : {top, bottom - 34 * k}) {
        rect(cr, l - 10 * k, y, w + 20 * k, 16 * k);
        fillRgba(cr, shade(stone, 1.05));
        rect(cr, l - 5 * k, y + 16 * k, w + 10 * k, 18 * k);
        fillRgba(cr, shade(stone, 0.8));
    }
    // Volutes on the capital.
    for (double x : {l - 4 * k, l + w + 4 * k}) {
        cairo_arc(cr, x, top + 24 * k, 9 * k, 0, 2 * M_PI);
        fillRgba(cr, shade(stone, 0.95));
        cairo_arc(cr, x, top + 24 * k, 4 * k, 0, 2 * M_PI);
        fillRgba(cr, shade(stone, 0.6));
    }
}

// A painting: a landscape, a seascape or a portrait, shapes only, in a gilt
// frame on cords from the picture rail.
void painting(Canvas& c, double l, double t, double r, double b, int kind, uint64_t seed, double k, double railY)
{
    cairo_t* cr = c.cr();
    Rng rng(seed);
    const double cx = (l + r) / 2;
    // Two cords run from the rail above the centre to points a fifth of the way in from each top
    // corner.
    cairo_move_to(cr, cx, railY);
    cairo_line_to(cr, l + (r - l) * 0.2, t);
    cairo_move_to(cr, cx, railY);
    cairo_line_to(cr, r - (r - l) * 0.2, t);
    cairo_set_line_width(cr, 2 * k);
    cairo_set_source_rgba(cr, 0.3, 0.25, 0.15, 0.8);
    cairo_stroke(cr);
    // Frame's shadow, frame, then the canvas.
    rect(cr, l + 8 * k, t + 10 * k, r - l, b - t);
    fillRgba(cr, rgb(0x000000, 0.35));
    rect(cr, l, t, r - l, b - t);
    fillGold(cr, t, b);
    cairo_new_path(cr);
    const double f = 22 * k;
    rect(cr, l + f * 0.4, t + f * 0.4, r - l - f * 0.8, b - t - f * 0.8);
    cairo_set_line_width(cr, 2 * k);
    cairo_set_source_rgba(cr, 0.3, 0.2, 0.05, 0.7);
    cairo_stroke(cr);
    const double il = l + f, it = t + f, ir = r - f, ib = b - f;
    // Everything up to the varnish is clipped to the picture area; the cairo_restore at the end
    // releases the clip.
    cairo_save(cr);
    rect(cr, il, it, ir - il, ib - it);
    cairo_clip(cr);
    const double iw = ir - il, ih = ib - it;
    if (kind == 2) {
        // Portrait: dark ground, a lit face and shoulders.
        rect(cr, il, it, iw, ih);
        fillRgba(cr, mixColour(rgb(0x1a140e), rgb(0x3a2a1a), rng.uniform()));
        cairo_save(cr);
        // The unit circle is scaled into an ellipse 0.36 by 0.32 of the picture. Restoring before
        // the fill drops the scale but keeps the path.
        cairo_translate(cr, il + iw / 2, it + ih * 0.38);
        cairo_scale(cr, iw * 0.18, ih * 0.16);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        fillRgba(cr, rgb(0xc89a74));
        cairo_move_to(cr, il + iw * 0.08, ib);
        cairo_curve_to(cr, il + iw * 0.15, it + ih * 0.6, il + iw * 0.85, it + ih * 0.6, il + iw * 0.92, ib);
        cairo_close_path(cr);
        fillRgba(cr, rng.chance(0.5) ? rgb(0x1a1a22) : rgb(0x4a1a1a));
        // A pale collar triangle sits below the face.
        cairo_move_to(cr, il + iw * 0.42, it + ih * 0.62);
        cairo_line_to(cr, il + iw * 0.5, it + ih * 0.78);
        cairo_line_to(cr, il + iw * 0.58, it + ih * 0.62);
        cairo_close_path(cr);
        fillRgba(cr, rgb(0xe8e0d0));
        // Hair.
        cairo_save(cr);
        cairo_translate(cr, il + iw / 2, it + ih * 0.3);
        cairo_scale(cr, iw * 0.2, ih * 0.1);
        cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
        cairo_restore(cr);
        fillRgba(cr, rng.chance(0.5) ? rgb(0x3a2412) : rgb(0x8a8478));
    } else {
        // Sky, far hills, and a near ground or the sea.
        const Rgba sky = mixColour(rgb(0x8aa8c8), rgb(0xe8c890), rng.uniform() * 0.7);
        cairo_pattern_t* s = cairo_pattern_create_linear(0, it, 0, it + ih * 0.6);
        cairo_pattern_add_color_stop_rgb(s, 0, sky.r * 0.8, sky.g * 0.85, sky.b);
        cairo_pattern_add_color_stop_rgb(s, 1, std::min(1.0, sky.r * 1.2), std::min(1.0, sky.g * 1.15), sky.b);
        rect(cr, il, it, iw, ih);
        cairo_set_source(cr, s);
        cairo_fill(cr);
        cairo_pattern_destroy(s);
        // The horizon lies 50 to 62% of the way down. Three ridge layers each step 10% further
        // down and lighten by 0.25.
        const double horizon = it + ih * rng.range(0.5, 0.62);
        for (int layer = 0; layer < 3; ++layer) {
            const double base = horizon + layer * ih * 0.1;
            cairo_move_to(cr, il, ib);
            cairo_line_to(cr, il, base);
            // The 20-pixel allowance keeps the point at ir despite rounding in the repeated
            // additions; the clip trims any overshoot.
            for (double x = il; x <= ir + 20; x += iw / 6)
                cairo_line_to(cr, x, base - rng.range(0, ih * (kind == 1 && layer > 0 ? 0.02 : 0.14)));
            cairo_line_to(cr, ir, ib);
            cairo_close_path(cr);
            const Rgba land = kind == 1 && layer > 0 ? rgb(0x2a4a5a) : rgb(0x4a5a2a);
            fillRgba(cr, shade(land, 0.7 + 0.25 * layer));
        }
        if (kind == 1) {
            // A sail on the sea.
            const double x = il + iw * rng.range(0.3, 0.7), y = horizon + ih * 0.12;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y - ih * 0.2);
            cairo_line_to(cr, x + iw * 0.08, y);
            cairo_close_path(cr);
            fillRgba(cr, rgb(0xe8e0c8));
        } else {
            // A tree against the sky.
            const double x = il + iw * rng.range(0.2, 0.8), y = horizon + ih * 0.15;
            rect(cr, x - iw * 0.01, y - ih * 0.2, iw * 0.02, ih * 0.2);
            fillRgba(cr, rgb(0x2a1a0e));
            cairo_arc(cr, x, y - ih * 0.26, ih * 0.12, 0, 2 * M_PI);
            fillRgba(cr, rgb(0x2a3a1a));
        }
    }
    // Old varnish.
    rect(cr, il, it, iw, ih);
    fillRgba(cr, rgb(0x6a4a10, 0.18));
    cairo_restore(cr);
}

void paintCase(Canvas& c, const RoomPreset& p, const GalleryGeometry& g, uint64_t seed, double k)
{
    cairo_t* cr = c.cr();
    const Rgba wood = rgb(p.shelf);
    // The case stands 20k below floorY. Its wooden base is the 70k above that, and the legs reach
    // a further 30k down.
    const double l = g.caseL, r = g.caseR, t = g.caseTop, foot = g.floorY + 20 * k;
    // Legs and the wooden base.
    const double baseTop = foot - 70 * k;
    for (double x : {l + 10 * k, r - 34 * k}) {
        rect(cr, x, baseTop, 24 * k, foot - baseTop + 30 * k);
        fillWood(cr, seed + 20, shade(wood, 0.8), true);
    }
    rect(cr, l, baseTop, r - l, 40 * k);
    fillWood(cr, seed + 21, wood, false);
    // The glass body: a dark velvet back seen through glass.
    rect(cr, l, t, r - l, baseTop - t);
    fillRgba(cr, shade(rgb(p.wallPattern), 0.45));
    cairo_pattern_t* sheen = cairo_pattern_create_linear(l, t, r, baseTop);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, 0.18);
    cairo_pattern_add_color_stop_rgba(sheen, 0.4, 1, 1, 1, 0.02);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 1, 0.1);
    rect(cr, l, t, r - l, baseTop - t);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
    // Glass shelves: a pale edge each.
    for (int s : g.caseShelves) {
        if (s <= 0)
            continue;
        rect(cr, l + 10 * k, s, r - l - 20 * k, 6 * k);
        fillRgba(cr, rgb(0xcfe0e0, 0.7));
        shadeUnder(cr, l + 10 * k, r - 10 * k, s + 6 * k, 10 * k, 0.45);
    }
    // Frame: corner posts, top rail, and a lock plate.
    for (double x : {l, r - 10 * k}) {
        rect(cr, x, t, 10 * k, baseTop - t);
        fillWood(cr, seed + 22, shade(wood, 1.1), true);
    }
    rect(cr, l - 6 * k, t - 8 * k, r - l + 12 * k, 12 * k);
    fillWood(cr, seed + 23, shade(wood, 1.1), false);
    // The brass lock plate straddles the joint between the glass and the base.
    rect(cr, (l + r) / 2 - 8 * k, baseTop - 4 * k, 16 * k, 20 * k);
    fillBrass(cr, baseTop - 4 * k, baseTop + 16 * k);
    cairo_new_path(cr);
    // A reflection streak across the glass.
    cairo_move_to(cr, l + 40 * k, t);
    cairo_line_to(cr, l + 70 * k, t);
    cairo_line_to(cr, l + 10 * k, baseTop);
    cairo_line_to(cr, l + 10 * k, baseTop - 60 * k);
    cairo_close_path(cr);
    fillRgba(cr, rgb(0xffffff, 0.08));
}

void paintPlinth(Canvas& c, double cx, const GalleryGeometry& g, uint64_t seed, double k)
{
    cairo_t* cr = c.cr();
    const double w = g.plinthW, t = g.plinthTop, b = g.floorY + 30 * k;
    const Rgba marble = rgb(0xe0dad0);
    // The body is inset 8k on both sides and runs from under the 16k cap to the 24k base. A light
    // shade on its left and a darker one on its right model it as lit from the left.
    rect(cr, cx - w / 2 + 8 * k, t + 16 * k, w - 16 * k, b - t - 40 * k);
    fillMarble(cr, seed, shade(marble, 0.9));
    rect(cr, cx - w / 2 + 8 * k, t + 16 * k, 12 * k, b - t - 40 * k);
    fillRgba(cr, rgb(0x000000, 0.15));
    rect(cr, cx + w / 2 - 24 * k, t + 16 * k, 16 * k, b - t - 40 * k);
    fillRgba(cr, rgb(0x000000, 0.25));
    rect(cr, cx - w / 2, t, w, 16 * k);
    fillMarble(cr, seed + 1, marble);
    rect(cr, cx - w / 2, t, w, 3 * k);
    fillRgba(cr, rgb(0xffffff, 0.5));
    rect(cr, cx - w / 2 - 4 * k, b - 24 * k, w + 8 * k, 24 * k);
    fillMarble(cr, seed + 2, shade(marble, 0.85));
}

void paintConsole(Canvas& c, const GalleryGeometry& g, uint64_t seed, double k)
{
    cairo_t* cr = c.cr();
    const double l = g.consoleL, r = g.consoleR, t = g.consoleY;
    // Gilt cabriole legs and an apron.
    for (double x : {l + 20 * k, r - 20 * k}) {
        // Each leg is one closed shape: an S curve down the left side to floorY and a mirrored
        // curve back up, filled with gold over the full height.
        cairo_move_to(cr, x - 8 * k, t + 20 * k);
        cairo_curve_to(cr, x - 20 * k, t + 80 * k, x + 14 * k, g.floorY - 60 * k, x - 4 * k, g.floorY);
        cairo_line_to(cr, x + 8 * k, g.floorY);
        cairo_curve_to(cr, x + 24 * k, g.floorY - 60 * k, x, t + 80 * k, x + 8 * k, t + 20 * k);
        cairo_close_path(cr);
        fillGold(cr, t, g.floorY);
        cairo_new_path(cr);
    }
    rect(cr, l + 6 * k, t + 16 * k, r - l - 12 * k, 30 * k);
    fillGold(cr, t + 16 * k, t + 46 * k);
    cairo_new_path(cr);
    // The marble top overhangs the legs by 8k and has a 3k lit edge. The shade falls below the
    // apron, 46k under the top.
    rect(cr, l - 8 * k, t, r - l + 16 * k, 18 * k);
    fillMarble(cr, seed, rgb(0x6a6660));
    rect(cr, l - 8 * k, t, r - l + 16 * k, 3 * k);
    fillRgba(cr, rgb(0xffffff, 0.4));
    shadeUnder(cr, l, r, t + 46 * k, 14 * k, 0.45);
}

void paintTable(Canvas& c, const RoomPreset& p, const GalleryGeometry& g, uint64_t seed, double k)
{
    cairo_t* cr = c.cr();
    const Rgba wood = shade(rgb(p.shelf), 1.2);
    const double depth = 70 * k;
    // The legs run from the front edge to the canvas bottom, 20k in from the left and 50k in from
    // the right.
    for (double x : {g.tableL + 20 * k, g.tableR - 50 * k}) {
        rect(cr, x, g.tableFront, 30 * k, c.height() - g.tableFront);
        fillWood(cr, seed + 30, shade(wood, 0.7), true);
    }
    rect(cr, g.tableL, g.tableFront, g.tableR - g.tableL, depth);
    fillWood(cr, seed + 31, wood, false);
    // The apron's outlined panels are 150k wide on a 180k pitch.
    for (double x = g.tableL + 30 * k; x + 120 * k < g.tableR; x += 180 * k) {
        rect(cr, x, g.tableFront + 14 * k, 150 * k, depth - 28 * k);
        cairo_set_line_width(cr, 3 * k);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_stroke(cr);
    }
    // The top: velvet under glass, a wooden rim.
    cairo_move_to(cr, g.tableL + 40 * k, g.tableBack);
    cairo_line_to(cr, g.tableR - 40 * k, g.tableBack);
    cairo_line_to(cr, g.tableR, g.tableFront);
    cairo_line_to(cr, g.tableL, g.tableFront);
    cairo_close_path(cr);
    fillWood(cr, seed + 32, shade(wood, 1.1), false);
    cairo_move_to(cr, g.tableL + 52 * k, g.tableBack + 6 * k);
    cairo_line_to(cr, g.tableR - 52 * k, g.tableBack + 6 * k);
    cairo_line_to(cr, g.tableR - 14 * k, g.tableFront - 6 * k);
    cairo_line_to(cr, g.tableL + 14 * k, g.tableFront - 6 * k);
    cairo_close_path(cr);
    fillRgba(cr, shade(rgb(p.wallPattern), 0.6));
    cairo_move_to(cr, g.tableL + 200 * k, g.tableBack + 6 * k);
    cairo_line_to(cr, g.tableL + 240 * k, g.tableBack + 6 * k);
    cairo_line_to(cr, g.tableL + 200 * k, g.tableFront - 6 * k);
    cairo_line_to(cr, g.tableL + 160 * k, g.tableFront - 6 * k);
    cairo_close_path(cr);
    fillRgba(cr, rgb(0xffffff, 0.12));
    shadeUnder(cr, g.tableL, g.tableR, g.tableFront + depth, 18 * k, 0.45);
}

// Brass posts with a sagging red rope.
void paintBarrier(Canvas& c, double l, double r, double base, double k)
{
    cairo_t* cr = c.cr();
    const double h = 130 * k;
    // The rope hangs from 10k under each post top, and both control points are 50k lower, so it
    // sags. A thin light stroke over the dark one gives its sheen.
    cairo_move_to(cr, l, base - h + 10 * k);
    cairo_curve_to(cr, l + (r - l) * 0.3, base - h + 60 * k, l + (r - l) * 0.7, base - h + 60 * k, r,
                   base - h + 10 * k);
    cairo_set_line_width(cr, 9 * k);
    cairo_set_source_rgb(cr, 0.55, 0.08, 0.08);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 3 * k);
    cairo_set_source_rgba(cr, 1, 0.6, 0.5, 0.4);
    cairo_stroke(cr);
    for (double x : {l, r}) {
        // The foot is a circle squashed to 35% of its height about base. Restoring before the fill
        // drops the squash but keeps the path.
        cairo_save(cr);
        cairo_translate(cr, x, base);
        cairo_scale(cr, 1, 0.35);
        cairo_arc(cr, 0, 0, 24 * k, 0, 2 * M_PI);
        cairo_restore(cr);
        fillBrass(cr, base - 8 * k, base + 8 * k);
        cairo_new_path(cr);
        rect(cr, x - 5 * k, base - h, 10 * k, h);
        fillBrass(cr, base - h, base);
        cairo_new_path(cr);
        cairo_arc(cr, x, base - h, 10 * k, 0, 2 * M_PI);
        fillBrass(cr, base - h - 10 * k, base - h + 10 * k);
        cairo_new_path(cr);
    }
}

void paintFloor(Canvas& c, const RoomPreset& p, const GalleryGeometry& g, uint64_t seed, double k)
{
    cairo_t* cr = c.cr();
    const int w = c.width(), h = c.height() - g.floorY;
    // Style 0 is herringbone: zigzag lines in 36k steps over a wood texture. Any other style is a
    // marble chequer.
    if (p.floorStyle == 0) {
        // Parquet: short boards in a herringbone.
        c.draw(woodTexture(w, h, seed + 40, rgb(p.floor), false), 0, g.floorY);
        const double s = 36 * k;
        for (double y = g.floorY; y < c.height(); y += s)
            for (double x = -s; x < w; x += s * 2) {
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x + s, y + s);
                cairo_line_to(cr, x + 2 * s, y);
            }
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_stroke(cr);
    } else {
        // Marble squares, light and dark, in perspective.
        Noise n(seed + 41);
        const Rgba light = rgb(p.floor), dark = shade(rgb(p.floor), 0.62);
        c.draw(makeTexture(w, h, [&](double x, double y) {
                   // Tile width scales with spread, from 0.55 at the horizon to 1.0 at the bottom,
                   // so a tile is 66k wide at the top and 120k at the front. v = py^0.7 * 7 gives
                   // seven rows, thinnest nearest the horizon.
                   const double py = y / h, spread = 0.55 + 0.45 * py;
                   const double u = (x - w / 2.0) / (120 * k * spread), v = std::pow(py, 0.7) * 7;
                   // The test is != 0 because left of the centre the sum is negative, and % gives
                   // -1 for odd cells there.
                   const bool odd = (int(std::floor(u)) + int(std::floor(v))) % 2 != 0;
                   return shade(odd ? dark : light, 0.85 + 0.25 * n.fbm(x / 30, y / 30, 3));
               }),
               0, g.floorY);
    }
    // A soft shadow across the floor, just below the skirting.
    shadeUnder(cr, 0, w, g.floorY, 16 * k, 0.45);
}

}  // namespace

Canvas paintGalleryRoom(const RoomPreset& preset, uint64_t seed, const RoomLayout& layout)
{
    // Wide means the width is over twice the height, e.g. 1224 x 526 (1224 > 1052). A wide room
    // gets the wide geometry, a coffered ceiling with no skylight, arched windows at the sides and
    // round columns.
    const bool wide = layout.w > 2 * layout.h;
    const GalleryGeometry& g = wide ? GALLERY_WIDE : GALLERY_HIDDEN;
    // k is 1 for the hidden-object geometry; for the wide one it is the ratio of the two floor
    // lines. Every size written as n * k scales with it.
    const double k = g.floorY / double(GALLERY_HIDDEN.floorY);
    Canvas c(layout.w, layout.h);
    cairo_t* cr = c.cr();
    // Wall, floor and ceiling come first, so the cornice shadow and the daylight lie over the wall
    // and floor. Everything after is painted over them.
    paintWall(c, preset, g, seed, k);
    paintFloor(c, preset, g, seed, k);
    paintCeiling(c, preset, g, seed, k, !wide);
    // The save covers the mirroring, and the restore before the return undoes it.
    cairo_save(cr);
    if (caseOnLeft(preset.name)) {
        // Mirroring maps x to width - x, so the case drawn from caseL to caseR lands on the left
        // and the plinths on the right.
        cairo_translate(cr, c.width(), 0);
        cairo_scale(cr, -1, 1);
    }
    // The bays between the pilasters: left plinths, middle console, right
    // case; pictures over them (windows over the sides in the wide hall).
    const int* pl = g.pilasters;
    const double half = g.pilasterW / 2.0, rail = g.corniceY + 30 * k;
    const double top = g.corniceY + 50 * k;
    Rng rng(seed + 50);
    // first picks the landscape or seascape for the left bay, and the right bay gets the other
    // kind. The centre picture is always a portrait.
    const int first = rng.between(0, 1);
    if (wide) {
        // In the wide hall, the side windows run from under the cornice to 30k above the plinths
        // and 20k above the case. The pilaster halves plus 60k keep them clear of the pilasters.
        archedWindow(c, preset, pl[0] + half + 60 * k, pl[1] - half - 60 * k, top, g.plinthTop - 30 * k, k);
        archedWindow(c, preset, pl[2] + half + 60 * k, pl[3] - half - 60 * k, top, g.caseTop - 20 * k, k);
    } else {
        painting(c, pl[0] + half + 40 * k, top + 20 * k, pl[1] - half - 40 * k, g.plinthTop - 170 * k, first,
                 seed + 51, k, rail);
        painting(c, pl[2] + half + 30 * k, top + 30 * k, pl[3] - half - 30 * k, g.caseTop - 40 * k, 1 - first,
                 seed + 52, k, rail);
    }
    painting(c, (g.consoleL + g.consoleR) / 2 - 80 * k, top + 20 * k, (g.consoleL + g.consoleR) / 2 + 80 * k,
             g.consoleY - 110 * k, 2, seed + 53, k, rail);
    // Pilasters are painted over the pictures' cords and frames. Each takes a seed from its x, so
    // their marble differs.
    for (int x : g.pilasters)
        paintPilaster(c, x, g.pilasterW, g, wide, seed + 54 + x, k);
    paintConsole(c, g, seed + 60, k);
    paintCase(c, preset, g, seed, k);
    for (int x : g.plinths)
        paintPlinth(c, x, g, seed + 61 + x, k);
    // The rope's posts stand 0.8 plinth widths outside the two plinths, 60k below floorY, in front
    // of them.
    paintBarrier(c, g.plinths[0] - g.plinthW * 0.8, g.plinths[1] + g.plinthW * 0.8, g.floorY + 60 * k, k);
    // The table is painted last, as the piece nearest the viewer.
    paintTable(c, preset, g, seed, k);
    cairo_restore(cr);
    return c;
}
