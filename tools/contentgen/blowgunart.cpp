// The blowgun's art: a walnut case lined with velvet in which a carved cane
// blowgun lies in five turning sections, the lighting laid over them, and
// the hint, the case with every section at its first stop.
//
//   blowgunboard NAME            the case (600 x 400)
//   blowgunlighting NAME         the light over the sections, same canvas
//   blowgunpieces PREFIX         PREFIX1 .. PREFIX15, layer pictures
//   blowgunhint NAME w=W h=H
//
// Section p (1 to 5) shows stop value v = p + 5 k at its k-th stop. All
// three faces of a section are cut by the same rectangle from an opaque
// cane, so they have the same height. Only the first faces join into one
// serpent and one inlaid line; every other face shifts both.
#include "cutter.h"
#include "output.h"
#include "paint.h"
#include "widgets.h"

#include <cmath>

namespace {

const int BOARD_W = 600;
const int BOARD_H = 400;
// The five sections lie side by side between these edges.
const double CANE_LEFT = 90;
const double SECTION_W = 84;
const double CANE_TOP = 168;
const double CANE_BOTTOM = 232;
const int SECTIONS = 5;
const double WAVE = 168;  // the serpent's wavelength, two sections

Box sectionBox(int section)
{
    const double l = CANE_LEFT + SECTION_W * section;
    return {l, CANE_TOP, l + SECTION_W, CANE_BOTTOM};
}

// How far a face is turned from the true one: the serpent's phase (in
// turns) and the inlaid line's offset. The first face is true; the others
// differ from section to section, so no other set of stops lines up.
void faceShift(int section, int stop, double* phase, double* drift)
{
    if (stop == 0) {
        *phase = 0;
        *drift = 0;
        return;
    }
    *phase = std::fmod(0.27 + 0.23 * section + 0.31 * stop, 1.0);
    if (std::fabs(*phase) < 0.12 || std::fabs(*phase - 1.0) < 0.12)
        *phase += 0.35;
    *drift = ((section + stop) % 2 ? 1.0 : -1.0) * (9.0 + 4.0 * stop);
}

// The cane across the whole case, turned as the face says; cut into a
// section afterwards.
Canvas drawCane(double phase, double drift, uint64_t seed)
{
    Canvas c(BOARD_W, BOARD_H);
    cairo_t* cr = c.cr();
    const double l = CANE_LEFT, r = CANE_LEFT + SECTION_W * SECTIONS;
    const double t = CANE_TOP, b = CANE_BOTTOM, h = b - t, mid = (t + b) / 2;

    // Polished cane, lengthwise grain, round in the light.
    cairo_rectangle(cr, l, t, r - l, h);
    fillWithTexture(cr, woodTexture(BOARD_W, BOARD_H, seed, rgb(0xc89a58), false), 0, 0);
    cairo_new_path(cr);
    cairo_pattern_t* round = cairo_pattern_create_linear(0, t, 0, b);
    cairo_pattern_add_color_stop_rgba(round, 0.0, 0.1, 0.04, 0.0, 0.65);
    cairo_pattern_add_color_stop_rgba(round, 0.22, 0.2, 0.1, 0.0, 0.1);
    cairo_pattern_add_color_stop_rgba(round, 0.34, 1.0, 0.92, 0.7, 0.35);
    cairo_pattern_add_color_stop_rgba(round, 0.5, 0.2, 0.1, 0.0, 0.0);
    cairo_pattern_add_color_stop_rgba(round, 0.85, 0.1, 0.04, 0.0, 0.35);
    cairo_pattern_add_color_stop_rgba(round, 1.0, 0.05, 0.02, 0.0, 0.7);
    cairo_rectangle(cr, l, t, r - l, h);
    cairo_set_source(cr, round);
    cairo_fill(cr);
    cairo_pattern_destroy(round);

    // The serpent carved round the cane: a band of scales along a wave.
    const double amp = h * 0.24;
    auto wave = [&](double x) { return mid + amp * std::sin(2 * M_PI * ((x - l) / WAVE + phase)); };
    for (int pass = 0; pass < 3; ++pass) {
        cairo_move_to(cr, l, wave(l));
        for (double x = l; x <= r; x += 2)
            cairo_line_to(cr, x, wave(x));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        if (pass == 0) {
            cairo_set_source_rgba(cr, 0.16, 0.07, 0.02, 0.95);  // the cut
            cairo_set_line_width(cr, 15);
        } else if (pass == 1) {
            cairo_set_source_rgba(cr, 0.2, 0.3, 0.12, 1.0);  // the body, green lacquer
            cairo_set_line_width(cr, 11);
        } else {
            cairo_set_source_rgba(cr, 0.75, 0.9, 0.5, 0.4);  // its lit back
            cairo_set_line_width(cr, 2);
            cairo_translate(cr, 0, -3);
        }
        cairo_stroke(cr);
        cairo_identity_matrix(cr);
    }
    // Scales: small gold chevrons along the body.
    for (double x = l + 6; x < r - 4; x += 9) {
        const double y = wave(x), slope = (wave(x + 1) - wave(x - 1)) / 2;
        const double a = std::atan(slope);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        cairo_move_to(cr, -3, -3);
        cairo_line_to(cr, 1, 0);
        cairo_line_to(cr, -3, 3);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.93, 0.74, 0.36, 0.8);
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
    }
    // The head at the muzzle end, with its eye, and the tail at the mouth.
    {
        const double hx = r - 20, hy = wave(hx);
        cairo_save(cr);
        cairo_translate(cr, hx, hy);
        cairo_rotate(cr, std::atan((wave(hx + 1) - wave(hx - 1)) / 2));
        cairo_scale(cr, 1.5, 1.0);
        cairo_arc(cr, 0, 0, 7, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.2, 0.3, 0.12, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.12, 0.05, 0.0, 1);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_arc(cr, hx + 4, hy - 2, 2, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.9, 0.2, 0.12, 1);
        cairo_fill(cr);
    }

    // The inlaid brass line with its studs.
    const double line = t + h * 0.2 + drift * 0.5;
    cairo_rectangle(cr, l, line - 1.5, r - l, 3);
    fillBrass(cr, line - 1.5, line + 1.5);
    cairo_new_path(cr);
    for (double x = l + SECTION_W / 4; x < r; x += SECTION_W / 2) {
        const double y = t + h * 0.82 - drift * 0.4;
        cairo_arc(cr, x, y, 3.2, 0, 2 * M_PI);
        fillBrass(cr, y - 3, y + 3);
        cairo_new_path(cr);
    }
    addGrain(c, seed ^ 17, 0.02);
    return c;
}

// Brass ferrules at both ends of a section: joints that meet whatever stop.
void drawFerrules(Canvas& c, const Box& s)
{
    cairo_t* cr = c.cr();
    for (double x : {s.l, s.r - 7}) {
        cairo_rectangle(cr, x, s.t, 7, s.b - s.t);
        fillBrass(cr, s.t, s.b);
        cairo_new_path(cr);
        cairo_pattern_t* round = cairo_pattern_create_linear(0, s.t, 0, s.b);
        cairo_pattern_add_color_stop_rgba(round, 0.0, 0, 0, 0, 0.6);
        cairo_pattern_add_color_stop_rgba(round, 0.35, 1, 1, 0.9, 0.25);
        cairo_pattern_add_color_stop_rgba(round, 1.0, 0, 0, 0, 0.7);
        cairo_rectangle(cr, x, s.t, 7, s.b - s.t);
        cairo_set_source(cr, round);
        cairo_fill(cr);
        cairo_pattern_destroy(round);
    }
}

Canvas drawFace(int section, int stop)
{
    double phase, drift;
    faceShift(section, stop, &phase, &drift);
    Canvas cane = drawCane(phase, drift, Rng::seedOf("blowgun cane") + stop * 7 + section);
    drawFerrules(cane, sectionBox(section));
    const Box s = sectionBox(section);
    CutLook look;
    look.bevel = 1.2;
    return cutPiece(cane, {{s.l, s.t}, {s.r, s.t}, {s.r, s.b}, {s.l, s.b}}, look);
}

Canvas drawCase()
{
    Canvas c(BOARD_W, BOARD_H);
    cairo_t* cr = c.cr();
    const uint64_t seed = Rng::seedOf("blowgun case");
    drawWoodFrame(c, seed, rgb(0x5a3216), WALNUT_OUTLINE, 14, 7, 11);

    // The velvet lining, pressed into a groove where the cane lies.
    const double il = 28, it = 28, ir = BOARD_W - 28, ib = BOARD_H - 28;
    cairo_rectangle(cr, il - 4, it - 4, ir - il + 8, ib - it + 8);
    cairo_set_source_rgb(cr, 0.12, 0.05, 0.02);
    cairo_fill(cr);
    Noise noise(seed ^ 5);
    Canvas velvet = makeTexture(BOARD_W, BOARD_H, [&](double x, double y) {
        const double n = noise.fbm(x / 40, y / 40, 3);
        const double groove = std::exp(-std::pow((y - 200) / 52, 2));
        return shade(rgb(0x6a1420), 0.75 + 0.35 * n - 0.35 * groove);
    });
    addGrain(velvet, seed ^ 9, 0.05);
    cairo_rectangle(cr, il, it, ir - il, ib - it);
    fillWithTexture(cr, velvet, 0, 0);
    cairo_new_path(cr);
    drawInsetShadow(c, il, it, ir - il, ib - it, 0, {6, 8, 4, 4}, 0.6, 8);

    // The cane's shadow in the groove, the mouthpiece and the muzzle.
    const double r = CANE_LEFT + SECTION_W * SECTIONS;
    Canvas shade(BOARD_W, BOARD_H);
    roundedRect(shade.cr(), CANE_LEFT - 44, CANE_TOP + 6, r - CANE_LEFT + 92, CANE_BOTTOM - CANE_TOP, 20);
    cairo_set_source_rgba(shade.cr(), 0, 0, 0, 0.6);
    cairo_fill(shade.cr());
    blur(shade, 8);
    c.draw(shade, 0, 0);
    // Mouthpiece: a flared brass cup.
    cairo_move_to(cr, CANE_LEFT, CANE_TOP + 6);
    cairo_line_to(cr, CANE_LEFT - 34, CANE_TOP - 6);
    cairo_curve_to(cr, CANE_LEFT - 46, CANE_TOP - 6, CANE_LEFT - 46, CANE_BOTTOM + 6, CANE_LEFT - 34,
                   CANE_BOTTOM + 6);
    cairo_line_to(cr, CANE_LEFT, CANE_BOTTOM - 6);
    cairo_close_path(cr);
    fillBrass(cr, CANE_TOP - 6, CANE_BOTTOM + 6);
    cairo_set_source_rgba(cr, 0.25, 0.15, 0.03, 1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, CANE_LEFT - 40, (CANE_TOP + CANE_BOTTOM) / 2);
    cairo_scale(cr, 0.35, 1);
    cairo_arc(cr, 0, 0, 34, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0.08, 0.04, 0.01, 0.9);
    cairo_fill(cr);
    // Muzzle: a banded brass tip.
    cairo_rectangle(cr, r, CANE_TOP + 8, 38, CANE_BOTTOM - CANE_TOP - 16);
    fillBrass(cr, CANE_TOP + 8, CANE_BOTTOM - 8);
    cairo_set_source_rgba(cr, 0.25, 0.15, 0.03, 1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (double x : {r + 10.0, r + 24.0}) {
        cairo_move_to(cr, x, CANE_TOP + 8);
        cairo_line_to(cr, x, CANE_BOTTOM - 8);
        cairo_set_source_rgba(cr, 0.3, 0.18, 0.04, 0.8);
        cairo_stroke(cr);
    }

    // Three darts in their own grooves below, feathered with tufts.
    for (int i = 0; i < 3; ++i) {
        const double y = 286 + i * 24, x0 = 120 + i * 18, x1 = 430 + i * 10;
        Canvas dart(BOARD_W, BOARD_H);
        cairo_t* d = dart.cr();
        cairo_move_to(d, x0, y);
        cairo_line_to(d, x1, y);
        cairo_set_source_rgba(d, 0.78, 0.66, 0.44, 1);
        cairo_set_line_width(d, 3);
        cairo_stroke(d);
        cairo_move_to(d, x1, y - 2);
        cairo_line_to(d, x1 + 16, y);
        cairo_line_to(d, x1, y + 2);
        cairo_close_path(d);
        cairo_set_source_rgba(d, 0.3, 0.3, 0.32, 1);
        cairo_fill(d);
        cairo_save(d);
        cairo_translate(d, x0 + 6, y);
        cairo_scale(d, 2.2, 1);
        cairo_arc(d, 0, 0, 7, 0, 2 * M_PI);
        cairo_restore(d);
        cairo_set_source_rgba(d, 0.92, 0.88, 0.76, 1);
        cairo_fill(d);
        c.draw(withShadow(dart, 3, 0.6, 2, 3, 0), 0, 0);
    }
    // A brass plate above the groove.
    roundedRect(cr, 230, 64, 140, 40, 6);
    fillBrass(cr, 64, 104);
    cairo_set_source_rgba(cr, 0.25, 0.15, 0.03, 1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (double x : {240.0, 360.0})
        drawRivet(cr, x, 84, 3);
    // The engraving: a small serpent.
    cairo_move_to(cr, 256, 84);
    for (double x = 256; x <= 344; x += 2)
        cairo_line_to(cr, x, 84 + 7 * std::sin((x - 256) / 88 * 2 * M_PI));
    cairo_set_source_rgba(cr, 0.3, 0.17, 0.04, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);

    for (double x : {18.0, BOARD_W - 18.0})
        for (double y : {18.0, BOARD_H - 18.0})
            drawRivet(cr, x, y, 4.5);
    addGrain(c, seed, 0.02);
    return c;
}

Canvas drawLighting()
{
    Canvas c(BOARD_W, BOARD_H);
    cairo_t* cr = c.cr();
    // A window's light from the upper left and the sheen along the cane.
    cairo_pattern_t* pool = cairo_pattern_create_radial(140, 60, 20, 140, 60, 520);
    cairo_pattern_add_color_stop_rgba(pool, 0, 1, 0.9, 0.7, 0.14);
    cairo_pattern_add_color_stop_rgba(pool, 0.6, 1, 0.9, 0.7, 0.0);
    cairo_pattern_add_color_stop_rgba(pool, 1, 0, 0, 0, 0.28);
    cairo_rectangle(cr, 0, 0, BOARD_W, BOARD_H);
    cairo_set_source(cr, pool);
    cairo_fill(cr);
    cairo_pattern_destroy(pool);
    const double y = CANE_TOP + (CANE_BOTTOM - CANE_TOP) * 0.3;
    cairo_pattern_t* sheen = cairo_pattern_create_linear(CANE_LEFT, 0, CANE_LEFT + SECTION_W * SECTIONS, 0);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 0.95, 0.0);
    cairo_pattern_add_color_stop_rgba(sheen, 0.3, 1, 1, 0.95, 0.3);
    cairo_pattern_add_color_stop_rgba(sheen, 0.7, 1, 1, 0.95, 0.12);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 0.95, 0.0);
    roundedRect(cr, CANE_LEFT, y - 3, SECTION_W * SECTIONS, 6, 3);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
    blur(c, 2);
    return c;
}

void paintBoard(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, drawCase());
}

void paintLighting(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, drawLighting());
}

void paintPieces(Job& job, const Entry& e)
{
    for (int stop = 0; stop < 3; ++stop)
        for (int section = 0; section < SECTIONS; ++section)
            job.out->writeTrimmed(e.name + std::to_string(section + 1 + SECTIONS * stop), drawFace(section, stop));
}

void paintHint(Job& job, const Entry& e)
{
    Canvas full = drawCase();
    for (int section = 0; section < SECTIONS; ++section)
        full.draw(drawFace(section, 0), 0, 0);
    full.draw(drawLighting(), 0, 0);
    job.out->writePicture(e.name, fitInto(full, 0, 0, BOARD_W, BOARD_H, e.integer("w"), e.integer("h")));
}

}  // namespace

void addBlowgunPainters(PainterTable& table)
{
    table["blowgunboard"] = paintBoard;
    table["blowgunlighting"] = paintLighting;
    table["blowgunpieces"] = paintPieces;
    table["blowgunhint"] = paintHint;
}
