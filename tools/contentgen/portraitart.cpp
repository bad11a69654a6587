// Portraits drawn from a person's attributes, the things the suspects scene
// sorts people by, so that a player can tell each category from the face:
//
//   portrait NAME [hat=top|bowler|bonnet|cap|deerstalker|none]
//            [glasses] [moustache] [beard] [woman] [grey]
//            [neck=cravat|scarf|bow|collar] [neckcolour=RRGGBB]
//            coat=RRGGBB hair=RRGGBB skin=RRGGBB [hatcolour=RRGGBB]
//            [eyes=RRGGBB] [ground=RRGGBB]
//
// writes "NAMEPU" (the speech pop-up's picture: an 800 x 600 layer, trimmed,
// inside the pop-up's frame at 300, 40), "NAME_sm" (the cameo of the
// suspects row and the summary), "NAME_sh" (the shadow over a cameo until
// the clues are found), "NAME" (the framed picture of the suspects grid,
// 122 x 152, whose cells are 140 x 180) and "NAME_ds" (that picture greyed:
// the look of a suspect standing under a heading that does not fit).
//
// The bust is painted at twice its size and halved, with soft light from
// the upper left, so that faces read as painted rather than cut out.
#include "output.h"
#include "paint.h"

#include <algorithm>
#include <cmath>

namespace {

struct Looks {
    std::string hat;
    std::string neck;
    bool glasses, moustache, beard, woman, grey;
    Rgba coat, hair, skin, hatColour, neckColour, eyes, ground;
    uint64_t seed;
};

bool flag(const Entry& e, const char* word)
{
    return std::find(e.words.begin(), e.words.end(), word) != e.words.end();
}

Rgba colourOf(const Entry& e, const char* key, const char* fallback)
{
    double c[4];
    e.colour(key, fallback, c);
    return Rgba{c[0], c[1], c[2], c[3]};
}

void source(cairo_t* cr, const Rgba& c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0),
                          alpha);
}

void stop(cairo_pattern_t* p, double at, const Rgba& c, double alpha = 1.0)
{
    cairo_pattern_add_color_stop_rgba(p, at, std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0),
                                      std::clamp(c.b, 0.0, 1.0), alpha);
}

// Fills the current path with a light-to-shadow gradient running from the
// upper left (lit) to the lower right.
void fillLit(cairo_t* cr, const Rgba& c, double x0, double y0, double x1, double y1, double light = 1.3,
             double dark = 0.55)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    stop(p, 0, shade(c, light));
    stop(p, 0.45, c);
    stop(p, 1, shade(c, dark));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void ellipse(cairo_t* cr, double x, double y, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// A soft round highlight or shadow.
void glowSpot(cairo_t* cr, double x, double y, double r, const Rgba& c, double alpha)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    stop(p, 0, c, alpha);
    stop(p, 1, c, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Fine strands over hair, beard or fur, in the shape's own colours.
void strands(cairo_t* cr, Rng& rng, const Rgba& c, double x0, double y0, double x1, double y1, int count, double len,
             double width, double slant)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, width);
    for (int i = 0; i < count; ++i) {
        const double x = rng.range(x0, x1), y = rng.range(y0, y1);
        const double l = len * rng.range(0.6, 1.2);
        cairo_move_to(cr, x, y);
        cairo_rel_curve_to(cr, slant * l * 0.3, l * 0.3, slant * l * 0.6, l * 0.7, slant * l, l);
        source(cr, shade(c, rng.chance(0.5) ? 1.45 : 0.6), 0.35);
        cairo_stroke(cr);
    }
}

Rgba hairColour(const Looks& l)
{
    return l.grey ? mixColour(l.hair, rgb(0xc8c4bc), 0.75) : l.hair;
}

// A head-and-shoulders figure filling a w x h box from its top-left.
void drawBust(cairo_t* cr, double w, double h, const Looks& l)
{
    Rng rng(l.seed);
    const double cx = w / 2, headY = h * 0.44, rx = w * 0.185, ry = rx * 1.28;
    const Rgba hair = hairColour(l);
    const double u = w / 100.0;  // one unit of the drawing
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

    // Long hair behind the head (women, under the bonnet too).
    if (l.woman) {
        cairo_move_to(cr, cx - rx * 1.25, headY - ry * 0.2);
        cairo_curve_to(cr, cx - rx * 1.5, headY + ry * 0.9, cx - rx * 1.2, headY + ry * 1.3, cx - rx * 0.6,
                       headY + ry * 1.25);
        cairo_line_to(cr, cx + rx * 0.6, headY + ry * 1.25);
        cairo_curve_to(cr, cx + rx * 1.2, headY + ry * 1.3, cx + rx * 1.5, headY + ry * 0.9, cx + rx * 1.25,
                       headY - ry * 0.2);
        cairo_close_path(cr);
        fillLit(cr, hair, cx - rx, headY - ry, cx + rx, headY + ry);
        cairo_new_path(cr);
    }

    // Coat: shoulders, lapels, buttons.
    const double shoulderY = h * 0.73;
    cairo_move_to(cr, -w * 0.02, h);
    cairo_curve_to(cr, w * 0.0, shoulderY + h * 0.06, w * 0.2, shoulderY - h * 0.02, cx, shoulderY - h * 0.03);
    cairo_curve_to(cr, w * 0.8, shoulderY - h * 0.02, w * 1.0, shoulderY + h * 0.06, w * 1.02, h);
    cairo_close_path(cr);
    fillLit(cr, l.coat, w * 0.1, shoulderY - h * 0.05, w * 0.9, h, 1.45, 0.45);
    cairo_new_path(cr);
    // The shirt front between the lapels.
    const double vTop = shoulderY - h * 0.04, vBottom = h * 0.97;
    cairo_move_to(cr, cx - w * 0.13, vTop);
    cairo_line_to(cr, cx, vBottom);
    cairo_line_to(cr, cx + w * 0.13, vTop);
    cairo_close_path(cr);
    fillLit(cr, l.woman ? shade(l.coat, 1.8) : rgb(0xeee8da), cx - w * 0.1, vTop, cx + w * 0.1, vBottom, 1.05, 0.75);
    cairo_new_path(cr);
    // Lapels: darker folds with a lit edge.
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, cx + side * w * 0.13, vTop - h * 0.005);
        cairo_line_to(cr, cx + side * w * 0.02, vBottom);
        cairo_line_to(cr, cx + side * w * 0.09, h * 0.86);
        cairo_line_to(cr, cx + side * w * 0.2, h * 0.8);
        cairo_line_to(cr, cx + side * w * 0.23, vTop + h * 0.01);
        cairo_close_path(cr);
        fillLit(cr, shade(l.coat, 0.8), cx - w * 0.2, vTop, cx + w * 0.2, h, 1.6, 0.5);
        source(cr, shade(l.coat, 1.9), 0.5);
        cairo_set_line_width(cr, 0.8 * u);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 2; ++i) {
        const double by = h * (0.9 + i * 0.07);
        glowSpot(cr, cx + w * 0.055, by, 2.2 * u, rgb(0xd8b060), 1.0);
        glowSpot(cr, cx + w * 0.05, by - 0.6 * u, 0.9 * u, rgb(0xfff4c0), 0.9);
    }

    // Neck, with the chin's shadow.
    cairo_rectangle(cr, cx - rx * 0.5, headY + ry * 0.5, rx, shoulderY - headY - ry * 0.35);
    fillLit(cr, shade(l.skin, 0.85), cx - rx, headY, cx + rx, shoulderY, 1.1, 0.6);
    cairo_new_path(cr);
    glowSpot(cr, cx, headY + ry * 0.95, rx * 0.7, shade(l.skin, 0.35), 0.5);

    // What is worn at the neck.
    if (l.neck == "cravat" || l.neck == "scarf") {
        const bool scarf = l.neck == "scarf";
        const double ny = shoulderY - h * 0.04;
        cairo_move_to(cr, cx - rx * (scarf ? 1.2 : 0.6), ny - h * 0.03);
        cairo_curve_to(cr, cx - rx * 0.4, ny + h * 0.03, cx + rx * 0.4, ny + h * 0.03, cx + rx * (scarf ? 1.2 : 0.6),
                       ny - h * 0.03);
        cairo_line_to(cr, cx + rx * (scarf ? 1.3 : 0.5), ny + h * 0.025);
        cairo_curve_to(cr, cx + rx * 0.4, ny + h * 0.07, cx - rx * 0.4, ny + h * 0.07, cx - rx * (scarf ? 1.3 : 0.5),
                       ny + h * 0.025);
        cairo_close_path(cr);
        fillLit(cr, l.neckColour, cx - rx, ny - h * 0.03, cx + rx, ny + h * 0.07);
        cairo_new_path(cr);
        // The knot and its hanging ends.
        cairo_move_to(cr, cx - rx * 0.25, ny + h * 0.03);
        cairo_curve_to(cr, cx - rx * 0.5, ny + h * 0.12, cx - rx * 0.3, ny + h * 0.2, cx - rx * 0.05, ny + h * 0.24);
        cairo_line_to(cr, cx + rx * 0.3, ny + h * 0.22);
        cairo_curve_to(cr, cx + rx * 0.35, ny + h * 0.14, cx + rx * 0.4, ny + h * 0.08, cx + rx * 0.25, ny + h * 0.03);
        cairo_close_path(cr);
        fillLit(cr, shade(l.neckColour, 0.9), cx - rx * 0.5, ny, cx + rx * 0.5, ny + h * 0.24);
        cairo_new_path(cr);
        ellipse(cr, cx, ny + h * 0.03, rx * 0.28, h * 0.025);
        fillLit(cr, shade(l.neckColour, 1.1), cx - rx * 0.3, ny, cx + rx * 0.3, ny + h * 0.05);
        cairo_new_path(cr);
        if (!scarf)
            glowSpot(cr, cx, ny + h * 0.08, 1.6 * u, rgb(0xf0e0a0), 0.9);  // a pin
    } else if (l.neck == "bow") {
        const double ny = shoulderY - h * 0.01;
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, cx, ny);
            cairo_curve_to(cr, cx + side * rx * 0.4, ny - h * 0.035, cx + side * rx * 0.6, ny - h * 0.03,
                           cx + side * rx * 0.6, ny);
            cairo_curve_to(cr, cx + side * rx * 0.6, ny + h * 0.03, cx + side * rx * 0.4, ny + h * 0.035, cx, ny);
            fillLit(cr, l.neckColour, cx - rx * 0.6, ny - h * 0.03, cx + rx * 0.6, ny + h * 0.03);
            cairo_new_path(cr);
        }
        ellipse(cr, cx, ny, rx * 0.12, h * 0.018);
        fillLit(cr, shade(l.neckColour, 1.2), cx - 5, ny - 5, cx + 5, ny + 5);
        cairo_new_path(cr);
    } else if (l.neck == "collar") {
        // A lace collar over the shoulders.
        const double ny = shoulderY - h * 0.035;
        for (int i = -5; i <= 5; ++i) {
            ellipse(cr, cx + i * rx * 0.26, ny + std::abs(i) * h * 0.004, rx * 0.17, h * 0.028);
        }
        source(cr, rgb(0xf4f0e6));
        cairo_fill(cr);
    }

    // Ears.
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, cx + side * rx * 0.98, headY + ry * 0.05, rx * 0.16, ry * 0.22);
        fillLit(cr, shade(l.skin, 0.92), cx - rx, headY - ry * 0.2, cx + rx, headY + ry * 0.3);
        cairo_new_path(cr);
    }
    // The face: lit from the upper left, jaw and cheek in shadow.
    cairo_move_to(cr, cx, headY - ry);
    cairo_curve_to(cr, cx + rx * 1.08, headY - ry, cx + rx * 1.05, headY + ry * 0.25, cx + rx * 0.75,
                   headY + ry * 0.7);
    cairo_curve_to(cr, cx + rx * 0.5, headY + ry * 1.02, cx - rx * 0.5, headY + ry * 1.02, cx - rx * 0.75,
                   headY + ry * 0.7);
    cairo_curve_to(cr, cx - rx * 1.05, headY + ry * 0.25, cx - rx * 1.08, headY - ry, cx, headY - ry);
    cairo_close_path(cr);
    {
        cairo_pattern_t* p =
            cairo_pattern_create_radial(cx - rx * 0.35, headY - ry * 0.3, rx * 0.1, cx, headY, rx * 1.35);
        stop(p, 0, shade(l.skin, 1.15));
        stop(p, 0.55, l.skin);
        stop(p, 1, shade(l.skin, 0.6));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        cairo_clip(cr);
        // Cheeks, the shadowed side and a lit brow.
        glowSpot(cr, cx - rx * 0.5, headY + ry * 0.3, rx * 0.35, rgb(0xd86a5a), l.woman ? 0.35 : 0.22);
        glowSpot(cr, cx + rx * 0.5, headY + ry * 0.3, rx * 0.35, rgb(0xd86a5a), l.woman ? 0.3 : 0.18);
        glowSpot(cr, cx + rx * 0.9, headY + ry * 0.2, rx * 0.6, shade(l.skin, 0.45), 0.35);
        glowSpot(cr, cx - rx * 0.3, headY - ry * 0.55, rx * 0.5, rgb(0xfff2e0), 0.25);
        if (l.grey) {
            // Lines of age at the brow and beside the mouth.
            cairo_set_line_width(cr, 0.5 * u);
            source(cr, shade(l.skin, 0.55), 0.5);
            for (int i = 0; i < 2; ++i) {
                cairo_move_to(cr, cx - rx * 0.45, headY - ry * (0.55 - i * 0.1));
                cairo_curve_to(cr, cx - rx * 0.15, headY - ry * (0.6 - i * 0.1), cx + rx * 0.15,
                               headY - ry * (0.6 - i * 0.1), cx + rx * 0.45, headY - ry * (0.55 - i * 0.1));
                cairo_stroke(cr);
            }
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, cx + side * rx * 0.3, headY + ry * 0.28);
                cairo_curve_to(cr, cx + side * rx * 0.42, headY + ry * 0.4, cx + side * rx * 0.42,
                               headY + ry * 0.55, cx + side * rx * 0.36, headY + ry * 0.62);
                cairo_stroke(cr);
            }
        }
        cairo_reset_clip(cr);
        cairo_new_path(cr);
    }

    // Eyes: white, iris, pupil, a glint, the lid's line; brows above.
    const double eyeY = headY - ry * 0.05, eyeDx = rx * 0.4;
    for (double side : {-1.0, 1.0}) {
        const double ex = cx + side * eyeDx;
        ellipse(cr, ex, eyeY, rx * 0.2, ry * 0.085);
        source(cr, rgb(0xf4eee4));
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        cairo_arc(cr, ex + rx * 0.02, eyeY + ry * 0.01, rx * 0.1, 0, 2 * M_PI);
        source(cr, l.eyes);
        cairo_fill(cr);
        cairo_arc(cr, ex + rx * 0.02, eyeY + ry * 0.01, rx * 0.05, 0, 2 * M_PI);
        source(cr, rgb(0x120c08));
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
        glowSpot(cr, ex - rx * 0.01, eyeY - ry * 0.025, rx * 0.035, rgb(0xffffff), 1.0);
        // Upper lid.
        cairo_move_to(cr, ex - rx * 0.22, eyeY + ry * 0.01);
        cairo_curve_to(cr, ex - rx * 0.1, eyeY - ry * 0.11, ex + rx * 0.1, eyeY - ry * 0.11, ex + rx * 0.22,
                       eyeY + ry * 0.0);
        cairo_set_line_width(cr, 1.1 * u);
        source(cr, shade(l.skin, 0.3), 0.9);
        cairo_stroke(cr);
        if (l.woman) {
            cairo_move_to(cr, ex + side * rx * 0.2, eyeY - ry * 0.01);
            cairo_rel_line_to(cr, side * rx * 0.07, -ry * 0.04);
            cairo_stroke(cr);
        }
        // Brow.
        cairo_move_to(cr, ex - side * rx * 0.2, eyeY - ry * 0.2);
        cairo_curve_to(cr, ex - side * rx * 0.05, eyeY - ry * 0.27, ex + side * rx * 0.12, eyeY - ry * 0.27,
                       ex + side * rx * 0.26, eyeY - ry * 0.19);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, (l.woman ? 1.2 : 2.2) * u);
        source(cr, shade(hair, l.grey ? 0.8 : 0.9));
        cairo_stroke(cr);
    }

    // Nose: a shadow down its right side, nostrils, a lit tip.
    cairo_move_to(cr, cx + rx * 0.04, eyeY + ry * 0.05);
    cairo_curve_to(cr, cx + rx * 0.12, eyeY + ry * 0.25, cx + rx * 0.16, eyeY + ry * 0.38, cx + rx * 0.12,
                   eyeY + ry * 0.44);
    cairo_set_line_width(cr, 1.4 * u);
    source(cr, shade(l.skin, 0.5), 0.55);
    cairo_stroke(cr);
    glowSpot(cr, cx - rx * 0.02, eyeY + ry * 0.4, rx * 0.12, rgb(0xfff0e0), 0.3);
    for (double side : {-1.0, 1.0})
        glowSpot(cr, cx + side * rx * 0.08, eyeY + ry * 0.47, rx * 0.05, shade(l.skin, 0.3), 0.7);

    // Mouth.
    const double mouthY = headY + ry * 0.58;
    cairo_move_to(cr, cx - rx * 0.26, mouthY);
    cairo_curve_to(cr, cx - rx * 0.1, mouthY + ry * 0.04, cx + rx * 0.1, mouthY + ry * 0.04, cx + rx * 0.26,
                   mouthY - ry * 0.01);
    cairo_set_line_width(cr, 1.2 * u);
    source(cr, rgb(0x6a2a22), 0.85);
    cairo_stroke(cr);
    ellipse(cr, cx, mouthY + ry * 0.07, rx * 0.16, ry * 0.045);
    source(cr, l.woman ? rgb(0xc04a44) : shade(l.skin, 0.75), l.woman ? 0.85 : 0.6);
    cairo_fill(cr);

    // Hair on top of the head, parted, with strands.
    if (l.hat == "none" || l.hat == "bowler" || l.hat == "top" || l.hat == "cap") {
        cairo_move_to(cr, cx - rx * 1.05, headY - ry * 0.05);
        cairo_curve_to(cr, cx - rx * 1.2, headY - ry * 1.2, cx + rx * 1.2, headY - ry * 1.2, cx + rx * 1.05,
                       headY - ry * 0.05);
        cairo_curve_to(cr, cx + rx * 0.95, headY - ry * 0.45, cx + rx * 0.6, headY - ry * 0.62, cx - rx * 0.15,
                       headY - ry * 0.62);
        cairo_curve_to(cr, cx - rx * 0.6, headY - ry * 0.55, cx - rx * 0.9, headY - ry * 0.45, cx - rx * 1.05,
                       headY - ry * 0.05);
        cairo_close_path(cr);
        fillLit(cr, hair, cx - rx, headY - ry * 1.2, cx + rx, headY);
        cairo_save(cr);
        cairo_clip(cr);
        strands(cr, rng, hair, cx - rx * 1.1, headY - ry * 1.1, cx + rx * 1.1, headY - ry * 0.3, 60, ry * 0.35,
                0.5 * u, 0.4);
        cairo_restore(cr);
        cairo_new_path(cr);
    }

    // Beard and moustache, with strands.
    if (l.beard) {
        cairo_move_to(cr, cx - rx * 0.98, headY + ry * 0.05);
        cairo_curve_to(cr, cx - rx * 1.0, headY + ry * 1.3, cx - rx * 0.3, headY + ry * 1.45, cx, headY + ry * 1.45);
        cairo_curve_to(cr, cx + rx * 0.3, headY + ry * 1.45, cx + rx * 1.0, headY + ry * 1.3, cx + rx * 0.98,
                       headY + ry * 0.05);
        cairo_curve_to(cr, cx + rx * 0.8, headY + ry * 0.45, cx + rx * 0.4, headY + ry * 0.72, cx,
                       headY + ry * 0.72);
        cairo_curve_to(cr, cx - rx * 0.4, headY + ry * 0.72, cx - rx * 0.8, headY + ry * 0.45, cx - rx * 0.98,
                       headY + ry * 0.05);
        cairo_close_path(cr);
        fillLit(cr, hair, cx - rx, headY, cx + rx, headY + ry * 1.45);
        cairo_save(cr);
        cairo_clip(cr);
        strands(cr, rng, hair, cx - rx, headY, cx + rx, headY + ry * 1.3, 90, ry * 0.3, 0.5 * u, 0.1);
        cairo_restore(cr);
        cairo_new_path(cr);
        // The lower lip shows through.
        ellipse(cr, cx, mouthY + ry * 0.08, rx * 0.14, ry * 0.04);
        source(cr, rgb(0x8a4038), 0.8);
        cairo_fill(cr);
    }
    if (l.moustache) {
        const double my = mouthY - ry * 0.06;
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, cx, my - ry * 0.06);
            cairo_curve_to(cr, cx + side * rx * 0.25, my - ry * 0.12, cx + side * rx * 0.55, my - ry * 0.06,
                           cx + side * rx * 0.68, my + ry * 0.1);
            cairo_curve_to(cr, cx + side * rx * 0.5, my + ry * 0.05, cx + side * rx * 0.25, my + ry * 0.07, cx,
                           my + ry * 0.03);
            cairo_close_path(cr);
            fillLit(cr, shade(hair, 0.95), cx - rx * 0.6, my - ry * 0.1, cx + rx * 0.6, my + ry * 0.1);
            cairo_new_path(cr);
        }
    }

    // Spectacles: gold wire rims, a glint on the glass.
    if (l.glasses) {
        for (double side : {-1.0, 1.0}) {
            const double ex = cx + side * eyeDx;
            cairo_new_sub_path(cr);
            cairo_arc(cr, ex, eyeY, rx * 0.27, 0, 2 * M_PI);
            source(cr, rgb(0xdfe8ee), 0.18);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 1.6 * u);
            source(cr, rgb(0xb08a3a));
            cairo_stroke(cr);
            cairo_arc(cr, ex, eyeY, rx * 0.2, M_PI * 1.1, M_PI * 1.45);
            cairo_set_line_width(cr, 1.0 * u);
            source(cr, rgb(0xffffff), 0.8);
            cairo_stroke(cr);
            // The side arm towards the ear.
            cairo_move_to(cr, ex + side * rx * 0.27, eyeY - ry * 0.03);
            cairo_line_to(cr, cx + side * rx * 0.95, eyeY - ry * 0.06);
            cairo_set_line_width(cr, 1.2 * u);
            source(cr, rgb(0x8a6a2a));
            cairo_stroke(cr);
        }
        cairo_move_to(cr, cx - eyeDx + rx * 0.27, eyeY - ry * 0.02);
        cairo_curve_to(cr, cx - rx * 0.05, eyeY - ry * 0.09, cx + rx * 0.05, eyeY - ry * 0.09,
                       cx + eyeDx - rx * 0.27, eyeY - ry * 0.02);
        cairo_set_line_width(cr, 1.4 * u);
        source(cr, rgb(0xb08a3a));
        cairo_stroke(cr);
    }

    // The hat.
    const double top = headY - ry * 0.62;
    const Rgba hc = l.hatColour;
    if (l.hat == "top") {
        const double crownW = rx * 0.95, crownTop = top - ry * 1.25;
        cairo_move_to(cr, cx - crownW, top);
        cairo_line_to(cr, cx - crownW * 1.05, crownTop);
        cairo_curve_to(cr, cx - crownW * 0.5, crownTop - ry * 0.08, cx + crownW * 0.5, crownTop - ry * 0.08,
                       cx + crownW * 1.05, crownTop);
        cairo_line_to(cr, cx + crownW, top);
        cairo_close_path(cr);
        {
            // Silk: a bright sheen down the left of the crown.
            cairo_pattern_t* p = cairo_pattern_create_linear(cx - crownW, 0, cx + crownW, 0);
            stop(p, 0, shade(hc, 1.6));
            stop(p, 0.22, shade(hc, 2.3));
            stop(p, 0.4, hc);
            stop(p, 1, shade(hc, 0.5));
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        ellipse(cr, cx, crownTop, crownW * 1.05, ry * 0.1);
        fillLit(cr, shade(hc, 1.5), cx - crownW, crownTop - 4, cx + crownW, crownTop + 4);
        cairo_new_path(cr);
        cairo_rectangle(cr, cx - crownW * 1.0, top - ry * 0.32, crownW * 2.0, ry * 0.22);
        fillLit(cr, rgb(0x5a1c18), cx - crownW, top - ry * 0.3, cx + crownW, top);
        cairo_new_path(cr);
        ellipse(cr, cx, top, rx * 1.45, ry * 0.17);
        fillLit(cr, shade(hc, 1.2), cx - rx * 1.4, top - ry * 0.2, cx + rx * 1.4, top + ry * 0.2, 2.0, 0.6);
        cairo_new_path(cr);
    } else if (l.hat == "bowler") {
        cairo_move_to(cr, cx - rx * 1.05, top + ry * 0.05);
        cairo_curve_to(cr, cx - rx * 1.1, top - ry * 0.95, cx + rx * 1.1, top - ry * 0.95, cx + rx * 1.05,
                       top + ry * 0.05);
        cairo_close_path(cr);
        {
            cairo_pattern_t* p =
                cairo_pattern_create_radial(cx - rx * 0.4, top - ry * 0.55, rx * 0.05, cx, top - ry * 0.2, rx * 1.3);
            stop(p, 0, shade(hc, 3.0));
            stop(p, 0.35, shade(hc, 1.2));
            stop(p, 1, shade(hc, 0.45));
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        cairo_rectangle(cr, cx - rx * 1.06, top - ry * 0.14, rx * 2.12, ry * 0.13);
        source(cr, shade(hc, 0.6));
        cairo_fill(cr);
        ellipse(cr, cx, top + ry * 0.03, rx * 1.38, ry * 0.14);
        fillLit(cr, shade(hc, 1.1), cx - rx * 1.3, top - ry * 0.15, cx + rx * 1.3, top + ry * 0.15, 2.2, 0.6);
        cairo_new_path(cr);
    } else if (l.hat == "cap") {
        // A flat cap: a soft crown leaning forward over a short peak.
        cairo_move_to(cr, cx - rx * 1.08, top + ry * 0.12);
        cairo_curve_to(cr, cx - rx * 1.25, top - ry * 0.7, cx + rx * 1.35, top - ry * 0.75, cx + rx * 1.12,
                       top + ry * 0.1);
        cairo_close_path(cr);
        fillLit(cr, hc, cx - rx, top - ry * 0.7, cx + rx, top + ry * 0.1, 1.5, 0.55);
        cairo_save(cr);
        cairo_clip(cr);
        // Tweed flecks.
        for (int i = 0; i < 160; ++i) {
            const double x = rng.range(cx - rx * 1.3, cx + rx * 1.3), y = rng.range(top - ry * 0.8, top + ry * 0.2);
            cairo_rectangle(cr, x, y, 0.8 * u, 0.8 * u);
            source(cr, shade(hc, rng.chance(0.5) ? 1.6 : 0.6), 0.5);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, cx - rx * 1.0, top + ry * 0.08);
        cairo_curve_to(cr, cx - rx * 0.5, top + ry * 0.3, cx + rx * 0.5, top + ry * 0.3, cx + rx * 1.0,
                       top + ry * 0.08);
        cairo_curve_to(cr, cx + rx * 0.5, top + ry * 0.14, cx - rx * 0.5, top + ry * 0.14, cx - rx * 1.0,
                       top + ry * 0.08);
        cairo_close_path(cr);
        fillLit(cr, shade(hc, 0.75), cx - rx, top, cx + rx, top + ry * 0.3);
        cairo_new_path(cr);
    } else if (l.hat == "deerstalker") {
        cairo_move_to(cr, cx - rx * 1.1, top + ry * 0.15);
        cairo_curve_to(cr, cx - rx * 1.15, top - ry * 0.95, cx + rx * 1.15, top - ry * 0.95, cx + rx * 1.1,
                       top + ry * 0.15);
        cairo_close_path(cr);
        fillLit(cr, hc, cx - rx, top - ry * 0.8, cx + rx, top + ry * 0.1);
        cairo_save(cr);
        cairo_clip(cr);
        cairo_set_line_width(cr, 0.8 * u);
        for (int i = -8; i <= 8; ++i) {
            cairo_move_to(cr, cx + i * rx * 0.18, top - ry);
            cairo_line_to(cr, cx + i * rx * 0.18, top + ry * 0.3);
            cairo_move_to(cr, cx - rx * 1.3, top - ry + (i + 8) * ry * 0.09);
            cairo_line_to(cr, cx + rx * 1.3, top - ry + (i + 8) * ry * 0.09);
        }
        source(cr, shade(hc, 0.55), 0.45);
        cairo_stroke(cr);
        cairo_restore(cr);
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, cx + side * rx * 1.05, top);
            cairo_curve_to(cr, cx + side * rx * 1.25, top + ry * 0.2, cx + side * rx * 1.2, top + ry * 0.5,
                           cx + side * rx * 1.0, top + ry * 0.55);
            cairo_line_to(cr, cx + side * rx * 0.85, top + ry * 0.1);
            cairo_close_path(cr);
            fillLit(cr, shade(hc, 0.85), cx - rx, top, cx + rx, top + ry * 0.5);
            cairo_new_path(cr);
        }
    } else if (l.hat == "bonnet") {
        // A bonnet framing the face, its ribbon tied under the chin.
        cairo_move_to(cr, cx - rx * 1.3, headY + ry * 0.45);
        cairo_curve_to(cr, cx - rx * 1.65, headY - ry * 1.35, cx + rx * 1.65, headY - ry * 1.35, cx + rx * 1.3,
                       headY + ry * 0.45);
        cairo_curve_to(cr, cx + rx * 1.05, headY - ry * 0.2, cx + rx * 0.9, headY - ry * 0.85, cx,
                       headY - ry * 0.85);
        cairo_curve_to(cr, cx - rx * 0.9, headY - ry * 0.85, cx - rx * 1.05, headY - ry * 0.2, cx - rx * 1.3,
                       headY + ry * 0.45);
        cairo_close_path(cr);
        fillLit(cr, hc, cx - rx * 1.5, headY - ry * 1.3, cx + rx * 1.5, headY + ry * 0.4, 1.25, 0.6);
        cairo_new_path(cr);
        // Gathers of the cloth.
        cairo_set_line_width(cr, 0.7 * u);
        for (int i = -4; i <= 4; ++i) {
            cairo_move_to(cr, cx + i * rx * 0.2, headY - ry * 0.88);
            cairo_line_to(cr, cx + i * rx * 0.3, headY - ry * 1.2);
        }
        source(cr, shade(hc, 0.6), 0.5);
        cairo_stroke(cr);
        // Fringe of hair under the brim.
        cairo_move_to(cr, cx - rx * 0.85, headY - ry * 0.5);
        cairo_curve_to(cr, cx - rx * 0.4, headY - ry * 0.9, cx + rx * 0.4, headY - ry * 0.9, cx + rx * 0.85,
                       headY - ry * 0.5);
        cairo_curve_to(cr, cx + rx * 0.4, headY - ry * 0.72, cx - rx * 0.4, headY - ry * 0.72, cx - rx * 0.85,
                       headY - ry * 0.5);
        fillLit(cr, hair, cx - rx, headY - ry, cx + rx, headY - ry * 0.5);
        cairo_new_path(cr);
        const Rgba ribbon = l.neckColour;
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, cx + side * rx * 1.1, headY + ry * 0.3);
            cairo_curve_to(cr, cx + side * rx * 0.9, headY + ry * 0.9, cx + side * rx * 0.4, headY + ry * 1.05,
                           cx, headY + ry * 1.1);
            cairo_set_line_width(cr, 2.2 * u);
            source(cr, ribbon);
            cairo_stroke(cr);
            cairo_move_to(cr, cx, headY + ry * 1.1);
            cairo_curve_to(cr, cx + side * rx * 0.3, headY + ry * 1.0, cx + side * rx * 0.45, headY + ry * 1.15,
                           cx + side * rx * 0.35, headY + ry * 1.25);
            cairo_close_path(cr);
            fillLit(cr, ribbon, cx - rx * 0.4, headY + ry, cx + rx * 0.4, headY + ry * 1.3);
            cairo_new_path(cr);
        }
    }
}

// The bust on a painted ground, drawn at twice the size and halved.
Canvas paintedBust(int w, int h, const Looks& l, double bustW, double bustH, double bustX, double bustY)
{
    Canvas big(w * 2, h * 2);
    cairo_t* cr = big.cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(w * 0.8, h * 0.7, w * 0.1, w, h, w * 1.6);
    stop(p, 0, shade(l.ground, 1.5));
    stop(p, 1, shade(l.ground, 0.45));
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // Brushed texture in the ground.
    Rng rng(l.seed ^ 0x9e3779b9u);
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 40; ++i) {
        const double x = rng.range(0, w * 2), y = rng.range(0, h * 2);
        cairo_move_to(cr, x, y);
        cairo_rel_curve_to(cr, 10, -4, 24, -6, 40, -4);
        source(cr, shade(l.ground, rng.chance(0.5) ? 1.5 : 0.7), 0.12);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, bustX * 2, bustY * 2);
    drawBust(cr, bustW * 2, bustH * 2, l);
    cairo_restore(cr);
    blur(big, 1);
    Canvas c(w, h);
    c.draw(big, 0, 0, 0.5);
    addGrain(c, l.seed, 0.035);
    vignette(c, 0.35);
    return c;
}

// The cameo: the bust inside an oval with a brass rim, w x h.
Canvas cameo(int w, int h, const Looks& l, bool shadowOnly)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0 - 1);
    cairo_clip(cr);
    c.draw(paintedBust(w, h, l, w * 1.05, h * 1.0, -w * 0.025, h * 0.06), 0, 0);
    if (shadowOnly) {
        // Only the outline of a person: who it is stays hidden.
        c.forEachPixel([](int, int, uint32_t& px) {
            const uint32_t a = px >> 24;
            px = (a << 24) | ((a * 40 / 255) << 16) | ((a * 30 / 255) << 8) | (a * 24 / 255);
        });
    }
    cairo_reset_clip(cr);
    const double rim = std::max(2.0, w * 0.05);
    for (double inset : {1.0, 1.0 + rim})
        ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - inset, h / 2.0 - inset);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillBrass(cr, 0, h);
    cairo_new_path(cr);
    return c;
}

// The grid's portrait: the painting under an arched gilt frame, w x h.
Canvas framedPortrait(int w, int h, const Looks& l)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double border = 8, arch = w / 2.0;
    auto archPath = [&](double inset) {
        const double r = arch - inset;
        cairo_new_path(cr);
        cairo_move_to(cr, inset, h - inset);
        cairo_line_to(cr, inset, arch);
        cairo_arc(cr, w / 2.0, arch, r, M_PI, 2 * M_PI);
        cairo_line_to(cr, w - inset, h - inset);
        cairo_close_path(cr);
    };
    // The painting.
    archPath(border - 1);
    cairo_save(cr);
    cairo_clip(cr);
    c.draw(paintedBust(w, h, l, w * 1.0, h * 0.98, 0, h * 0.07), 0, 0);
    cairo_restore(cr);
    // The frame: gilt moulding with a dark inner lip.
    archPath(0.5);
    cairo_new_sub_path(cr);
    const double r = arch - border;
    cairo_move_to(cr, border, h - border);
    cairo_line_to(cr, w - border, h - border);
    cairo_line_to(cr, w - border, arch);
    cairo_arc_negative(cr, w / 2.0, arch, r, 2 * M_PI, M_PI);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillGold(cr, 0, h);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_width(cr, 1.5);
    archPath(border - 0.5);
    cairo_set_source_rgba(cr, 0.2, 0.12, 0.04, 0.9);
    cairo_stroke(cr);
    archPath(3.5);
    cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.45);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    archPath(0.5);
    cairo_set_source_rgba(cr, 0.25, 0.15, 0.05, 1);
    cairo_stroke(cr);
    return c;
}

void paintPortrait(Job& job, const Entry& e)
{
    Looks l;
    l.hat = e.str("hat", "none");
    l.neck = e.str("neck", "none");
    l.glasses = flag(e, "glasses");
    l.moustache = flag(e, "moustache");
    l.beard = flag(e, "beard");
    l.woman = flag(e, "woman");
    l.grey = flag(e, "grey");
    l.coat = colourOf(e, "coat", "2a2a38");
    l.hair = colourOf(e, "hair", "4a3020");
    l.skin = colourOf(e, "skin", "e0b890");
    l.hatColour = colourOf(e, "hatcolour", l.hat == "bonnet" ? "e8e0d0" : l.hat == "deerstalker" ? "8a7048" : "1c1a1a");
    l.neckColour = colourOf(e, "neckcolour", "7a2020");
    l.eyes = colourOf(e, "eyes", "4a3a28");
    l.ground = colourOf(e, "ground", "5a4a32");
    l.seed = Rng::seedOf(e.name);
    static const char* const HATS[] = {"none", "top", "bowler", "bonnet", "cap", "deerstalker"};
    if (std::find(std::begin(HATS), std::end(HATS), l.hat) == std::end(HATS))
        e.fail("unknown hat \"" + l.hat + "\"");

    // The speech picture: the bust in the pop-up's window.
    Canvas layer(800, 600);
    layer.draw(paintedBust(380, 330, l, 260, 320, 60, 14), 300, 40);
    PictureFormat trimmed;
    trimmed.trim = true;
    job.out->writePicture(e.name + "pu", layer, trimmed);
    job.out->writePicture(e.name + "_sm", cameo(52, 62, l, false));
    job.out->writePicture(e.name + "_sh", cameo(52, 62, l, true));
    Canvas framed = framedPortrait(122, 152, l);
    job.out->writePicture(e.name, framed);
    // Greyed: colour drained and dimmed, the frame too, so it reads as
    // "not this one" at a glance.
    Canvas greyed(framed.width(), framed.height());
    greyed.draw(framed, 0, 0);
    adjust(greyed, 0.55, 0.05, 1.0);
    greyed.setSource(Rgba{0.35, 0.38, 0.42, 0.25});
    cairo_t* cr = greyed.cr();
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_paint(cr);
    job.out->writePicture(e.name + "_ds", greyed);
}

}  // namespace

void addPortraitPainters(PainterTable& table)
{
    table["portrait"] = paintPortrait;
}
