// The fixed pieces of the play scenes and puzzles: the carved frame around a
// hidden-object room, the list's ink stroke and fade palette, the skip
// gauge and the lens ring.
#include "output.h"
#include "paint.h"
#include "widgets.h"

#include <cmath>

namespace {

// sceneframe NAME w=W h=H border=B: a carved wooden frame of the room's
// canvas (twice the screen), cut into NAME1..NAME4 (top, right, bottom,
// left), each trimmed and placed by its ".spec" so the four are drawn at one
// origin.
void paintSceneFrame(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h"), b = e.integer("border");
    const Canvas wood = woodTexture(w, h, Rng::seedOf(e.name), rgb(0x4a2c16), false);
    const Canvas woodV = woodTexture(w, h, Rng::seedOf(e.name) + 1, rgb(0x4a2c16), true);
    // Top and bottom run the whole width; the sides sit between them.
    const double bands[4][4] = {{0, 0, double(w), double(b)},
                                {double(w - b), double(b), double(b), double(h - 2 * b)},
                                {0, double(h - b), double(w), double(b)},
                                {0, double(b), double(b), double(h - 2 * b)}};
    for (int side = 0; side < 4; ++side) {
        Canvas c(w, h);
        cairo_t* cr = c.cr();
        // The frame's full outline clipped to this band, so corners meet.
        cairo_rectangle(cr, bands[side][0], bands[side][1], bands[side][2], bands[side][3]);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_rectangle(cr, b, b, w - 2 * b, h - 2 * b);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        fillWithTexture(cr, side % 2 ? woodV : wood, 0, 0);
        cairo_new_path(cr);
        // A gilt bead on the inner edge and a dark groove on the outer one.
        roundedRect(cr, b - 5, b - 5, w - 2 * b + 10, h - 2 * b + 10, 4);
        cairo_set_line_width(cr, 6);
        cairo_set_source_rgba(cr, 0.86, 0.68, 0.3, 0.95);
        cairo_stroke(cr);
        cairo_rectangle(cr, b * 0.35, b * 0.35, w - b * 0.7, h - b * 0.7);
        cairo_set_line_width(cr, 3);
        cairo_set_source_rgba(cr, 0.1, 0.05, 0.02, 0.7);
        cairo_stroke(cr);
        cairo_rectangle(cr, 2, 2, w - 4, h - 4);
        cairo_set_line_width(cr, 4);
        cairo_set_source_rgba(cr, 0.95, 0.8, 0.5, 0.35);
        cairo_stroke(cr);
        job.out->writeTrimmed(e.name + std::to_string(side + 1), c);
    }
}

// strike NAME w=W h=H: the ink stroke through a found entry of the list.
void paintStrike(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    Rng rng(Rng::seedOf(e.name));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 2, h * 0.6);
    for (int x = 12; x < w - 2; x += 12)
        cairo_line_to(cr, x, h * 0.5 + rng.range(-0.6, 0.6));
    cairo_line_to(cr, w - 2, h * 0.4);
    cairo_set_line_width(cr, h * 0.55);
    cairo_set_source_rgba(cr, 0.45, 0.06, 0.04, 0.92);
    cairo_stroke(cr);
    job.out->writePicture(e.name, c);
}

// fadepalette NAME w=W: a one-row strip sampled left to right while a list
// entry fades: warm ink, a flash of gold, then faded ink.
void paintFadePalette(Job& job, const Entry& e)
{
    const int w = e.integer("w");
    Canvas c(w, 1);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.3, 1, 0.85, 0.4, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 0.9, 0.6, 0.3, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.55, 0.5, 0.45, 0.55);
    cairo_set_source(c.cr(), p);
    cairo_paint(c.cr());
    cairo_pattern_destroy(p);
    job.out->writePicture(e.name, c);
}

// gauge NAME w=W h=H steps=N: NAME1..NAMEN, the skip button's gauge; step k
// lights the k-th segment of a brass tube along the button's lower edge.
void paintGauge(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h"), steps = e.integer("steps");
    const double x0 = w * 0.12, x1 = w * 0.88, y = h - 9, seg = (x1 - x0) / steps;
    for (int k = 1; k <= steps; ++k) {
        Canvas c(w, h);
        cairo_t* cr = c.cr();
        roundedRect(cr, x0 + seg * (k - 1) + 1, y, seg - 2, 6, 2);
        const double t = double(k) / steps;
        cairo_set_source_rgb(cr, 0.55 + 0.4 * t, 0.75 - 0.35 * t, 0.2);
        cairo_fill(cr);
        job.out->writePicture(e.name + std::to_string(k), c);
    }
}

// lensring NAME size=N: the big lens's brass rim and handle, the glass
// centred on the picture (the scene sets the hot spot to the centre).
void paintLensRing(Job& job, const Entry& e)
{
    const int n = e.integer("size");
    Canvas c(n, n);
    cairo_t* cr = c.cr();
    const double r = n * 0.4;
    cairo_move_to(cr, n / 2.0 + r * 0.7, n / 2.0 + r * 0.7);
    cairo_line_to(cr, n - 3, n - 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, n * 0.08);
    cairo_set_source_rgb(cr, 0.3, 0.14, 0.05);
    cairo_stroke(cr);
    cairo_arc(cr, n / 2.0, n / 2.0, r + n * 0.045, 0, 2 * M_PI);
    cairo_arc_negative(cr, n / 2.0, n / 2.0, r - n * 0.015, 2 * M_PI, 0);
    fillBrass(cr, n * 0.05, n * 0.95);
    cairo_new_path(cr);
    cairo_arc(cr, n / 2.0, n / 2.0, r + n * 0.045, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgb(cr, 0.2, 0.1, 0.03);
    cairo_stroke(cr);
    // A glint on the glass.
    cairo_arc(cr, n / 2.0 - r * 0.4, n / 2.0 - r * 0.4, r * 0.18, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill(cr);
    job.out->writePicture(e.name, c);
}

// brushring NAME w=W h=H frames=N [colour=RRGGBB]: NAME01..NAMEnn, an ink
// ring brushed round a found difference, a little more of it each frame; the
// brush presses down mid-stroke and lifts at both ends, and the ring runs on
// past where it began.
void paintBrushRing(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h"), frames = e.integer("frames");
    double ink[4];
    e.colour("colour", "a01810", ink);
    Rng rng(Rng::seedOf(e.name));
    const double start = -2.2, sweep = 2 * M_PI * 1.12, tilt = -0.12;
    const int steps = 240;
    // A wobble that makes the ellipse a hand-drawn one.
    double wobble[8];
    for (double& v : wobble)
        v = rng.range(-1, 1);
    const auto at = [&](double t, double* x, double* y) {
        const double a = start + sweep * t;
        const double r = 1 + 0.05 * wobble[0] * std::sin(a * 2 + wobble[1]) + 0.04 * wobble[2] * std::sin(a * 3) +
                         0.06 * t;
        const double ex = (w / 2.0 - 12) * r * std::cos(a), ey = (h / 2.0 - 12) * r * std::sin(a);
        *x = w / 2.0 + ex * std::cos(tilt) - ey * std::sin(tilt);
        *y = h / 2.0 + ex * std::sin(tilt) + ey * std::cos(tilt);
    };
    for (int f = 1; f <= frames; ++f) {
        Canvas c(w, h);
        cairo_t* cr = c.cr();
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        const int shown = steps * f / frames;
        // Three bristle tracks side by side, the middle one heaviest.
        for (int bristle = -1; bristle <= 1; ++bristle) {
            for (int k = 1; k <= shown; ++k) {
                const double t0 = double(k - 1) / steps, t1 = double(k) / steps;
                double x0, y0, x1, y1;
                at(t0, &x0, &y0);
                at(t1, &x1, &y1);
                const double nx = -(y1 - y0), ny = x1 - x0, len = std::max(1e-6, std::hypot(nx, ny));
                const double off = bristle * 3.2;
                const double press = std::sin(M_PI * std::min(1.0, t1 * 1.1));
                cairo_move_to(cr, x0 + nx / len * off, y0 + ny / len * off);
                cairo_line_to(cr, x1 + nx / len * off, y1 + ny / len * off);
                cairo_set_line_width(cr, (bristle ? 3.5 : 6.5) * (0.35 + press));
                cairo_set_source_rgba(cr, ink[0], ink[1], ink[2], ink[3] * (bristle ? 0.6 : 0.9));
                cairo_stroke(cr);
            }
        }
        job.out->writePicture(frameSuffix(e.name, f), c);
    }
}

}  // namespace

void addScenePainters(PainterTable& table)
{
    table["brushring"] = paintBrushRing;
    table["sceneframe"] = paintSceneFrame;
    table["strike"] = paintStrike;
    table["fadepalette"] = paintFadePalette;
    table["gauge"] = paintGauge;
    table["lensring"] = paintLensRing;
}
