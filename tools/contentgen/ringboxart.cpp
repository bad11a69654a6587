// The ring box's art: a velvet tray in a walnut frame, the carved box upon
// it with three concentric rings set into its lid, the box opened, and the
// hint, the lid with every ring at 0.
//
//   ringboxground NAME           the tray (600 x 570)
//   ringboxlid NAME              the closed box, same canvas, clear around it
//   ringboxopen NAME             the opened box, same canvas
//   ringboxrings PREFIX          PREFIX<ring>_<angle>, ring 1 outermost,
//                                angles 0, 45, ..., 315 turned clockwise
//   ringboxhint NAME w=W h=H
//
// The rings are drawn square round their own centre, which the puzzle puts
// on the box's centre. An inlaid arrow runs across all three and points at
// the brass pointer on the lid only when each ring stands at 0. The light
// on the rings stays put while they turn.
#include "output.h"
#include "paint.h"
#include "widgets.h"

#include <cmath>

namespace {

const int BOARD_W = 600;
const int BOARD_H = 570;
const double CX = BOARD_W / 2;
const double CY = BOARD_H / 2;
const double BOX_HALF = 215;
// Each ring's band: inner and outer radius (ring 3 is a disc).
const double RING_INNER[3] = {147, 99, 0};
const double RING_OUTER[3] = {190, 142, 94};

Canvas drawGround()
{
    Canvas c(BOARD_W, BOARD_H);
    cairo_t* cr = c.cr();
    const uint64_t seed = Rng::seedOf("ring box tray");
    drawWoodFrame(c, seed, rgb(0x5a3216), WALNUT_OUTLINE, 14, 7, 11);
    const double il = 26, it = 26, ir = BOARD_W - 26, ib = BOARD_H - 26;
    cairo_rectangle(cr, il - 4, it - 4, ir - il + 8, ib - it + 8);
    cairo_set_source_rgb(cr, 0.12, 0.05, 0.02);
    cairo_fill(cr);
    Noise noise(seed ^ 3);
    Canvas velvet = makeTexture(BOARD_W, BOARD_H, [&](double x, double y) {
        const double n = noise.fbm(x / 50, y / 50, 3);
        // A quilted diamond pattern pressed into the velvet.
        const double q = std::fabs(std::sin((x + y) * M_PI / 60)) * std::fabs(std::sin((x - y) * M_PI / 60));
        return shade(rgb(0x24304f), 0.7 + 0.35 * n + 0.12 * q);
    });
    addGrain(velvet, seed ^ 7, 0.05);
    cairo_rectangle(cr, il, it, ir - il, ib - it);
    fillWithTexture(cr, velvet, 0, 0);
    cairo_new_path(cr);
    drawInsetShadow(c, il, it, ir - il, ib - it, 0, {6, 8, 4, 4}, 0.6, 8);
    for (double x : {16.0, BOARD_W - 16.0})
        for (double y : {16.0, BOARD_H - 16.0})
            drawRivet(cr, x, y, 4.5);
    // The box's shadow on the velvet: it stands in every picture below it.
    Canvas shadow(BOARD_W, BOARD_H);
    roundedRect(shadow.cr(), CX - BOX_HALF + 6, CY - BOX_HALF + 12, 2 * BOX_HALF, 2 * BOX_HALF, 12);
    cairo_set_source_rgba(shadow.cr(), 0, 0, 0, 0.7);
    cairo_fill(shadow.cr());
    blur(shadow, 12);
    c.draw(shadow, 0, 0);
    addGrain(c, seed, 0.02);
    return c;
}

// The walnut body under the lid or round the opened box, with brass corners.
void drawBody(cairo_t* cr, uint64_t seed)
{
    roundedRect(cr, CX - BOX_HALF, CY - BOX_HALF, 2 * BOX_HALF, 2 * BOX_HALF, 12);
    fillWithTexture(cr, woodTexture(BOARD_W, BOARD_H, seed, rgb(0x6b3a1a), false), 0, 0);
    cairo_set_source_rgba(cr, 0.1, 0.04, 0.01, 1);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            const double x = CX + sx * BOX_HALF, y = CY + sy * BOX_HALF;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x - sx * 54, y);
            cairo_line_to(cr, x, y - sy * 54);
            cairo_close_path(cr);
            fillBrass(cr, std::min(y, y - sy * 54), std::max(y, y - sy * 54));
            cairo_set_source_rgba(cr, 0.25, 0.14, 0.03, 1);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            drawRivet(cr, x - sx * 14, y - sy * 14, 3.5);
        }
}

Canvas drawLid()
{
    Canvas c(BOARD_W, BOARD_H);
    cairo_t* cr = c.cr();
    const uint64_t seed = Rng::seedOf("ring box lid");
    drawBody(cr, seed);
    // A carved border inside the lid's edge.
    roundedRect(cr, CX - BOX_HALF + 26, CY - BOX_HALF + 26, 2 * BOX_HALF - 52, 2 * BOX_HALF - 52, 8);
    cairo_set_source_rgba(cr, 0.12, 0.05, 0.01, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundedRect(cr, CX - BOX_HALF + 28, CY - BOX_HALF + 28, 2 * BOX_HALF - 56, 2 * BOX_HALF - 56, 7);
    cairo_set_source_rgba(cr, 1, 0.85, 0.6, 0.25);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The round recess the rings turn in, dark in its grooves.
    cairo_arc(cr, CX, CY, RING_OUTER[0] + 8, 0, 2 * M_PI);
    fillBrass(cr, CY - RING_OUTER[0] - 8, CY + RING_OUTER[0] + 8, 0.9);
    cairo_new_path(cr);
    cairo_arc(cr, CX, CY, RING_OUTER[0] + 3, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.06, 0.03, 0.01);
    cairo_fill(cr);
    // Eight studs round the recess, the one at the top a pointer.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4 - M_PI / 2, rr = RING_OUTER[0] + 22;
        if (i == 0) {
            cairo_move_to(cr, CX, CY - RING_OUTER[0] - 6);
            cairo_line_to(cr, CX - 11, CY - RING_OUTER[0] - 26);
            cairo_line_to(cr, CX + 11, CY - RING_OUTER[0] - 26);
            cairo_close_path(cr);
            fillGold(cr, CY - RING_OUTER[0] - 26, CY - RING_OUTER[0] - 6);
            cairo_set_source_rgba(cr, 0.25, 0.14, 0.03, 1);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        } else {
            drawRivet(cr, CX + rr * std::cos(a), CY + rr * std::sin(a), 3.2);
        }
    }
    addGrain(c, seed ^ 1, 0.015);
    return c;
}

Canvas drawOpened()
{
    Canvas c(BOARD_W, BOARD_H);
    cairo_t* cr = c.cr();
    const uint64_t seed = Rng::seedOf("ring box open");
    drawBody(cr, seed);
    // The inside: velvet, shadowed under the walls.
    const double wall = 24, l = CX - BOX_HALF + wall, t = CY - BOX_HALF + wall, s = 2 * (BOX_HALF - wall);
    Noise noise(seed ^ 2);
    Canvas velvet = makeTexture(BOARD_W, BOARD_H, [&](double x, double y) {
        return shade(rgb(0x7a1424), 0.7 + 0.4 * noise.fbm(x / 30, y / 30, 3));
    });
    roundedRect(cr, l, t, s, s, 6);
    fillWithTexture(cr, velvet, 0, 0);
    cairo_new_path(cr);
    Canvas walls(BOARD_W, BOARD_H);
    cairo_rectangle(walls.cr(), 0, 0, BOARD_W, BOARD_H);
    cairo_rectangle(walls.cr(), l + 10, t + 14, s - 16, s - 20);
    cairo_set_fill_rule(walls.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(walls.cr(), 0, 0, 0, 0.75);
    cairo_fill(walls.cr());
    blur(walls, 10);
    cairo_save(cr);
    roundedRect(cr, l, t, s, s, 6);
    cairo_clip(cr);
    c.draw(walls, 0, 0);
    cairo_restore(cr);

    // A folded letter sealed with red wax, and a gold signet ring on a
    // cushion.
    Canvas letter(BOARD_W, BOARD_H);
    cairo_t* lc = letter.cr();
    cairo_save(lc);
    cairo_translate(lc, CX - 40, CY + 40);
    cairo_rotate(lc, -0.18);
    cairo_rectangle(lc, -110, -70, 220, 140);
    fillWithTexture(lc, parchmentTexture(240, 160, seed ^ 4, rgb(0xe6d3a8)), -120, -80);
    cairo_set_source_rgba(lc, 0.4, 0.3, 0.15, 0.8);
    cairo_set_line_width(lc, 1.2);
    cairo_stroke(lc);
    cairo_move_to(lc, -110, -70);
    cairo_line_to(lc, 0, 5);
    cairo_line_to(lc, 110, -70);
    cairo_set_source_rgba(lc, 0.45, 0.35, 0.2, 0.7);
    cairo_stroke(lc);
    cairo_arc(lc, 0, 8, 17, 0, 2 * M_PI);
    cairo_set_source_rgb(lc, 0.62, 0.08, 0.06);
    cairo_fill_preserve(lc);
    cairo_set_source_rgba(lc, 0.3, 0.02, 0.02, 1);
    cairo_set_line_width(lc, 2);
    cairo_stroke(lc);
    cairo_arc(lc, -4, 3, 6, 0, 2 * M_PI);
    cairo_set_source_rgba(lc, 1, 0.6, 0.5, 0.35);
    cairo_fill(lc);
    cairo_restore(lc);
    c.draw(withShadow(letter, 5, 0.6, 3, 5, 0), 0, 0);

    Canvas ring(BOARD_W, BOARD_H);
    cairo_t* rc = ring.cr();
    const double rx = CX + 90, ry = CY - 80;
    cairo_arc(rc, rx, ry, 34, 0, 2 * M_PI);
    cairo_arc_negative(rc, rx, ry, 24, 2 * M_PI, 0);
    fillGold(rc, ry - 34, ry + 34);
    cairo_new_path(rc);
    cairo_save(rc);
    cairo_translate(rc, rx, ry - 30);
    cairo_scale(rc, 1.3, 1);
    cairo_arc(rc, 0, 0, 12, 0, 2 * M_PI);
    cairo_restore(rc);
    fillGold(rc, ry - 42, ry - 18);
    cairo_new_path(rc);
    cairo_arc(rc, rx, ry - 30, 8, 0, 2 * M_PI);
    cairo_set_source_rgb(rc, 0.55, 0.04, 0.1);
    cairo_fill(rc);
    cairo_arc(rc, rx - 3, ry - 33, 3, 0, 2 * M_PI);
    cairo_set_source_rgba(rc, 1, 0.8, 0.8, 0.7);
    cairo_fill(rc);
    c.draw(withShadow(ring, 4, 0.7, 3, 4, 0), 0, 0);
    addGrain(c, seed ^ 1, 0.015);
    return c;
}

// One ring at an angle: its material and inlay turned, its light fixed.
Canvas drawRing(int ring, int angle)
{
    const double outer = RING_OUTER[ring], inner = RING_INNER[ring];
    const int size = static_cast<int>(2 * outer) + 4;
    const double c0 = size / 2.0;
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    auto band = [&](cairo_t* g) {
        cairo_new_path(g);
        cairo_arc(g, c0, c0, outer, 0, 2 * M_PI);
        if (inner > 0) {
            cairo_new_sub_path(g);
            cairo_arc_negative(g, c0, c0, inner, 2 * M_PI, 0);
        }
    };
    const uint64_t seed = Rng::seedOf("ring box ring") + ring;

    cairo_save(cr);
    band(cr);
    cairo_clip(cr);
    cairo_translate(cr, c0, c0);
    cairo_rotate(cr, angle * M_PI / 180);
    cairo_translate(cr, -c0, -c0);
    // Rings 1 and 3 are ebony-dark walnut, ring 2 brass.
    if (ring == 1) {
        cairo_rectangle(cr, 0, 0, size, size);
        fillBrass(cr, c0 - outer, c0 + outer, 0.85);
        cairo_new_path(cr);
        // Engraved ticks round the brass.
        for (int i = 0; i < 48; ++i) {
            const double a = i * 2 * M_PI / 48;
            cairo_move_to(cr, c0 + (inner + 4) * std::cos(a), c0 + (inner + 4) * std::sin(a));
            cairo_line_to(cr, c0 + (outer - 4) * std::cos(a), c0 + (outer - 4) * std::sin(a));
        }
        cairo_set_source_rgba(cr, 0.35, 0.22, 0.05, 0.35);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    } else {
        cairo_rectangle(cr, 0, 0, size, size);
        fillWithTexture(cr, woodTexture(size, size, seed, rgb(ring == 0 ? 0x4a2611 : 0x3a1d0c), false), 0, 0);
        cairo_new_path(cr);
        // Mother-of-pearl dots between the quarter marks.
        const double mid = inner > 0 ? (inner + outer) / 2 : outer * 0.72;
        for (int i = 0; i < 8; ++i) {
            const double a = (i + 0.5) * M_PI / 4;
            cairo_arc(cr, c0 + mid * std::cos(a), c0 + mid * std::sin(a), ring == 0 ? 5 : 4, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.92, 0.9, 0.84, 0.85);
            cairo_fill(cr);
        }
    }
    // The inlaid arrow's part on this ring, pointing up at angle 0: the
    // shaft on the disc and the middle ring, the head on the outer ring.
    const double top = c0 - outer + (ring == 0 ? 6 : 4), bottom = inner > 0 ? c0 - inner - 4 : c0 + 30;
    if (ring == 0) {
        cairo_move_to(cr, c0, top);
        cairo_line_to(cr, c0 - 16, bottom);
        cairo_line_to(cr, c0 - 5, bottom - 4);
        cairo_line_to(cr, c0 + 5, bottom - 4);
        cairo_line_to(cr, c0 + 16, bottom);
        cairo_close_path(cr);
    } else {
        cairo_rectangle(cr, c0 - 5, top, 10, bottom - top);
    }
    fillGold(cr, top, bottom);
    cairo_set_source_rgba(cr, 0.2, 0.1, 0.02, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    if (ring == 2) {
        // The feathers at the shaft's foot, and the sun in the middle.
        for (double y : {c0 + 12.0, c0 + 22.0}) {
            cairo_move_to(cr, c0 - 12, y + 8);
            cairo_line_to(cr, c0, y);
            cairo_line_to(cr, c0 + 12, y + 8);
        }
        cairo_set_source_rgba(cr, 0.95, 0.78, 0.35, 1);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_arc(cr, c0, c0 - 8, 14, 0, 2 * M_PI);
        fillGold(cr, c0 - 22, c0 + 6);
        cairo_set_source_rgba(cr, 0.3, 0.15, 0.02, 1);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);

    // Fixed light: bright rim at the upper left, shade at the lower right,
    // a dark edge to part the rings.
    cairo_save(cr);
    band(cr);
    cairo_clip(cr);
    cairo_pattern_t* light = cairo_pattern_create_linear(c0 - outer, c0 - outer, c0 + outer, c0 + outer);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 0.95, 0.8, 0.3);
    cairo_pattern_add_color_stop_rgba(light, 0.5, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(light, 1, 0, 0, 0, 0.4);
    cairo_rectangle(cr, 0, 0, size, size);
    cairo_set_source(cr, light);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
    cairo_restore(cr);
    band(cr);
    cairo_set_source_rgba(cr, 0.08, 0.04, 0.01, 1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_arc(cr, c0, c0, outer - 2.5, M_PI, 1.5 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.45);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    return c;
}

void paintGround(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, drawGround());
}

void paintLid(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, drawLid());
}

void paintOpened(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, drawOpened());
}

void paintRings(Job& job, const Entry& e)
{
    for (int ring = 0; ring < 3; ++ring)
        for (int angle = 0; angle < 360; angle += 45)
            job.out->writePicture(e.name + std::to_string(ring + 1) + "_" + std::to_string(angle),
                                  drawRing(ring, angle));
}

void paintHint(Job& job, const Entry& e)
{
    Canvas full = drawGround();
    full.draw(drawLid(), 0, 0);
    for (int ring = 0; ring < 3; ++ring) {
        const Canvas r = drawRing(ring, 0);
        full.draw(r, CX - r.width() / 2, CY - r.height() / 2);
    }
    const double m = BOX_HALF + 20;
    job.out->writePicture(e.name, fitInto(full, CX - m, CY - m, CX + m, CY + m, e.integer("w"), e.integer("h")));
}

}  // namespace

void addRingBoxPainters(PainterTable& table)
{
    table["ringboxground"] = paintGround;
    table["ringboxlid"] = paintLid;
    table["ringboxopen"] = paintOpened;
    table["ringboxrings"] = paintRings;
    table["ringboxhint"] = paintHint;
}
