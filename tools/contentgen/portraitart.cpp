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
// suspects row and the summary), "NAME_sh" (the empty cameo over it until
// the clues are found), "NAME" (the framed picture of the suspects grid,
// 122 x 152, whose cells are 140 x 180) and "NAME_ds" (that picture greyed:
// the look of a suspect standing under a heading that does not fit).
//
// The face itself (its shape, features, hair style, age and, unless
// written, skin and eyes) comes from the name's seed, so no two people
// share one; the attributes above are always drawn as written.
//
// The bust is painted at twice its size and halved, with soft light from
// the upper left, so that faces read as painted rather than cut out.
#include "output.h"
#include "paint.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// A lineup sorting by hair colour sees at least this many pixels of hair on
// each grid portrait (of 122 x 152), where black and white hair differ by
// at least HAIR_PROBE_STEP in some channel.
const int MIN_HAIR_SHOWN = 200, HAIR_PROBE_STEP = 48;

struct Looks {
    std::string hat;
    std::string neck;
    bool glasses, moustache, beard, woman, grey;
    Rgba coat, hair, skin, hatColour, neckColour, eyes, ground;
    uint64_t seed;
    double bold = 1.0;  // spectacle rims widened on small pictures, so they still read
    const Rgba* hairProbe = nullptr;
};

// What makes one face another's: drawn from the person's seed within what
// the attributes allow, so the sorted-by features (hat, spectacles,
// moustache, beard, grey hair) stay exactly as written and everything else
// differs from person to person. Lengths are in head radii (rx across, ry
// down).
struct Face {
    double width, length;           // the head's half-width (of the bust), ry / rx
    double cheek, jaw, chin, drop;  // outline: cheekbones, jaw corner, chin width, chin depth
    double turn;                    // features shifted sideways, a slight three-quarter look
    double eyeSize, eyeGap, eyeY, eyeTilt, lids;
    double browWeight, browArch, browTilt;
    int nose;  // 0 straight, 1 Roman, 2 snub, 3 broad
    double noseLength, noseWidth;
    double mouthWidth, lips, smile;
    double ears;
    int hair;  // men: 0/1 side parting, 2 centre parting, 3 receding, 4 bald crown, 5 curls, 6 swept back;
               // women: 0 bun, 1 ringlets, 2 swept up
    double hairVolume;
    bool sideburns;
    int moustache;  // 0 chevron, 1 handlebar, 2 walrus, 3 waxed points
    int beard;      // 0 full, 1 long spade, 2 short and square, 3 forked
    int spectacles; // 0 round gold, 1 oval steel, 2 heavy dark
    double age;     // 0 young .. 1 old: lines at the brow, eyes and mouth
    double blush;
    bool freckles, mole;
    double moleX, moleY;
};

Face faceOf(const Looks& l)
{
    // The name's hash through a few rounds of the generator, so that names
    // differing in one letter still get unrelated faces.
    Rng rng(l.seed ^ 0x5bd1e995u);
    for (int i = 0; i < 4; ++i)
        rng.next();
    Face f;
    f.width = rng.range(0.168, 0.2);
    f.length = l.woman ? rng.range(1.18, 1.32) : rng.range(1.16, 1.42);
    f.cheek = rng.range(0.96, 1.12);
    f.jaw = l.woman ? rng.range(0.58, 0.72) : rng.range(0.6, 0.9);
    f.chin = l.woman ? rng.range(0.22, 0.38) : rng.range(0.26, 0.6);
    f.drop = rng.range(0.94, 1.08);
    f.turn = rng.range(-0.07, 0.07);
    f.eyeSize = rng.range(0.8, 1.18);
    f.eyeGap = rng.range(0.34, 0.46);
    f.eyeY = rng.range(-0.12, 0.02);
    f.eyeTilt = rng.range(-0.12, 0.12);
    f.lids = rng.range(0.0, 0.8);
    f.browWeight = l.woman ? rng.range(0.5, 0.9) : rng.range(0.7, 1.6);
    f.browArch = rng.range(0.0, 1.0);
    f.browTilt = rng.range(-0.07, 0.07);
    f.nose = rng.between(0, 3);
    f.noseLength = rng.range(0.36, 0.54);
    f.noseWidth = rng.range(0.8, 1.35);
    f.mouthWidth = rng.range(0.2, 0.32);
    f.lips = l.woman ? rng.range(0.9, 1.4) : rng.range(0.5, 1.2);
    f.smile = rng.range(-0.05, 0.06);
    f.ears = rng.range(0.85, 1.25);
    f.hair = l.woman ? rng.between(0, 2) : rng.between(0, l.grey ? 6 : 5);
    if (!l.woman && !l.grey && f.hair == 4)
        f.hair = 6;  // the bald crown is kept for the old
    f.hairVolume = rng.range(0.0, 1.0);
    f.sideburns = !l.woman && !l.beard && rng.chance(0.45);
    f.moustache = rng.between(0, 3);
    f.beard = rng.between(0, 3);
    f.spectacles = rng.between(0, 2);
    f.age = l.grey ? rng.range(0.6, 1.0) : rng.range(0.0, 0.5);
    f.blush = l.woman ? rng.range(0.25, 0.45) : rng.range(0.08, 0.3);
    f.freckles = !l.grey && rng.chance(0.22);
    f.mole = rng.chance(0.25);
    f.moleX = rng.range(-0.6, 0.6);
    f.moleY = rng.range(0.1, 0.5);
    return f;
}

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

// An ellipse as a path of its own, not joined to the current point.
void ellipseApart(cairo_t* cr, double x, double y, double rx, double ry)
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

// The outline of the face: crown, cheekbones, the jaw's corners, the chin.
void facePath(cairo_t* cr, double cx, double hy, double rx, double ry, const Face& f)
{
    const double jx = rx * f.jaw, jy = hy + ry * 0.68, cw = rx * f.chin, by = hy + ry * f.drop;
    cairo_move_to(cr, cx, hy - ry);
    cairo_curve_to(cr, cx + rx * 1.06, hy - ry, cx + rx * f.cheek, hy + ry * 0.2, cx + jx, jy);
    cairo_curve_to(cr, cx + cw, by, cx - cw, by, cx - jx, jy);
    cairo_curve_to(cr, cx - rx * f.cheek, hy + ry * 0.2, cx - rx * 1.06, hy - ry, cx, hy - ry);
    cairo_close_path(cr);
}

// A head-and-shoulders figure filling a w x h box from its top-left.
void drawBust(cairo_t* cr, double w, double h, const Looks& l)
{
    Rng rng(l.seed);
    const Face f = faceOf(l);
    const double cx = w / 2, headY = h * 0.44, rx = w * f.width;
    const double ry = std::min(rx * f.length, w * 0.25);
    const Rgba hair = hairColour(l);
    // The hair of the head (not brows, beard or moustache), which the
    // lineup's check paints in probe colours to measure how much shows.
    const Rgba headHair = l.hairProbe ? *l.hairProbe : hair;
    const double u = w / 100.0;             // one unit of the drawing
    const double fx = cx + rx * f.turn;     // the middle of the features
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

    // Long hair behind the head (women, under the bonnet too): fuller or
    // closer by the person.
    if (l.woman) {
        const double spread = 1.2 + 0.35 * f.hairVolume, fall = 1.05 + 0.4 * f.hairVolume;
        cairo_move_to(cr, cx - rx * 1.2, headY - ry * 0.3);
        cairo_curve_to(cr, cx - rx * spread * 1.1, headY + ry * 0.8, cx - rx * spread, headY + ry * fall,
                       cx - rx * 0.6, headY + ry * fall);
        cairo_line_to(cr, cx + rx * 0.6, headY + ry * fall);
        cairo_curve_to(cr, cx + rx * spread, headY + ry * fall, cx + rx * spread * 1.1, headY + ry * 0.8,
                       cx + rx * 1.2, headY - ry * 0.3);
        cairo_close_path(cr);
        fillLit(cr, headHair, cx - rx, headY - ry, cx + rx, headY + ry);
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
        ellipseApart(cr, cx, ny + h * 0.03, rx * 0.28, h * 0.025);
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
        ellipseApart(cr, cx, ny, rx * 0.12, h * 0.018);
        fillLit(cr, shade(l.neckColour, 1.2), cx - 5, ny - 5, cx + 5, ny + 5);
        cairo_new_path(cr);
    } else if (l.neck == "collar") {
        // A lace collar over the shoulders.
        const double ny = shoulderY - h * 0.035;
        for (int i = -5; i <= 5; ++i) {
            ellipseApart(cr, cx + i * rx * 0.26, ny + std::abs(i) * h * 0.004, rx * 0.17, h * 0.028);
        }
        source(cr, rgb(0xf4f0e6));
        cairo_fill(cr);
    }

    // Ears, sized by the person, with their inner fold.
    for (double side : {-1.0, 1.0}) {
        const double ex = cx + side * rx * 0.97 * f.cheek, ey = headY + ry * 0.05;
        ellipseApart(cr, ex, ey, rx * 0.16 * f.ears, ry * 0.22 * f.ears);
        fillLit(cr, shade(l.skin, 0.92), cx - rx, headY - ry * 0.2, cx + rx, headY + ry * 0.3);
        cairo_new_path(cr);
        ellipseApart(cr, ex + side * rx * 0.02, ey + ry * 0.02, rx * 0.07 * f.ears, ry * 0.12 * f.ears);
        source(cr, shade(l.skin, 0.6), 0.45);
        cairo_fill(cr);
    }
    // The face: lit from the upper left, jaw and cheek in shadow.
    const double eyeY = headY + ry * f.eyeY, eyeDx = rx * f.eyeGap;
    const double noseTip = eyeY + ry * f.noseLength * (f.nose == 2 ? 0.85 : 1.0);
    const double mouthY = std::min(noseTip + ry * 0.17, headY + ry * 0.68);
    facePath(cr, cx, headY, rx, ry, f);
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
        // Cheeks, the shadowed side, a lit brow; hollow cheeks with age.
        glowSpot(cr, fx - rx * 0.5, headY + ry * 0.3, rx * 0.35, rgb(0xd86a5a), f.blush);
        glowSpot(cr, fx + rx * 0.5, headY + ry * 0.3, rx * 0.35, rgb(0xd86a5a), f.blush * 0.85);
        glowSpot(cr, cx + rx * 0.9, headY + ry * 0.2, rx * 0.6, shade(l.skin, 0.45), 0.35);
        glowSpot(cr, cx - rx * 0.3, headY - ry * 0.55, rx * 0.5, rgb(0xfff2e0), 0.25);
        if (f.age > 0.6)
            for (double side : {-1.0, 1.0})
                glowSpot(cr, fx + side * rx * 0.62, headY + ry * 0.42, rx * 0.22, shade(l.skin, 0.6),
                         0.3 * f.age);
        // Lines of age: at the brow, beside the mouth, along the jaw.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 0.5 * u);
        source(cr, shade(l.skin, 0.55), 0.2 + 0.4 * f.age);
        const int browLines = f.age > 0.85 ? 3 : f.age > 0.65 ? 2 : f.age > 0.45 ? 1 : 0;
        for (int i = 0; i < browLines; ++i) {
            const double y = headY - ry * (0.55 - i * 0.1);
            cairo_move_to(cr, fx - rx * 0.45, y);
            cairo_curve_to(cr, fx - rx * 0.15, y - ry * 0.05, fx + rx * 0.15, y - ry * 0.05, fx + rx * 0.45, y);
            cairo_stroke(cr);
        }
        if (f.age > 0.3) {
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, fx + side * rx * 0.2, noseTip - ry * 0.02);
                cairo_curve_to(cr, fx + side * rx * 0.36, noseTip + ry * 0.06, fx + side * rx * 0.4,
                               mouthY - ry * 0.02, fx + side * rx * (f.mouthWidth + 0.08), mouthY + ry * 0.06);
                cairo_stroke(cr);
            }
        }
        if (f.age > 0.75)
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, fx + side * rx * (f.mouthWidth + 0.06), mouthY + ry * 0.12);
                cairo_rel_curve_to(cr, side * rx * 0.04, ry * 0.08, side * rx * 0.08, ry * 0.14, side * rx * 0.06,
                                   ry * 0.2);
                cairo_stroke(cr);
            }
        // Freckles over the nose and cheeks, a mole.
        if (f.freckles) {
            Rng spots(l.seed ^ 0xf7ec1e5u);
            for (int i = 0; i < 18; ++i) {
                const double x = fx + spots.range(-rx * 0.6, rx * 0.6);
                const double y = eyeY + ry * spots.range(0.12, 0.38);
                glowSpot(cr, x, y, 0.9 * u, shade(l.skin, 0.62), 0.55);
            }
        }
        if (f.mole && !(l.beard && f.moleY > 0.3))
            glowSpot(cr, fx + rx * f.moleX, headY + ry * f.moleY, 1.1 * u, rgb(0x4a2a1a), 0.85);
        cairo_reset_clip(cr);
        cairo_new_path(cr);
    }

    // Eyes: white, iris, pupil, a glint, the lid's line; brows above. Their
    // size, spacing, slant and heaviness of lid are the person's.
    const double ew = rx * 0.2 * f.eyeSize, eh = ry * 0.085 * f.eyeSize * (1.0 - 0.3 * f.lids);
    const Rgba browColour = shade(hair, l.grey ? 0.8 : 0.9);
    for (double side : {-1.0, 1.0}) {
        const double ex = fx + side * eyeDx;
        cairo_save(cr);
        cairo_translate(cr, ex, eyeY);
        cairo_rotate(cr, -side * f.eyeTilt);
        ellipseApart(cr, 0, 0, ew, eh);
        source(cr, rgb(0xf4eee4));
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        const double look = rx * (0.02 + f.turn * 0.4);
        cairo_arc(cr, look, ry * 0.01, rx * 0.1 * f.eyeSize, 0, 2 * M_PI);
        source(cr, l.eyes);
        cairo_fill(cr);
        cairo_arc(cr, look, ry * 0.01, rx * 0.05 * f.eyeSize, 0, 2 * M_PI);
        source(cr, rgb(0x120c08));
        cairo_fill(cr);
        // The upper lid's shadow over the eye.
        ellipseApart(cr, 0, -eh * (1.9 - f.lids * 0.6), ew * 1.2, eh * 1.2);
        source(cr, shade(l.skin, 0.7), 0.55);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
        glowSpot(cr, look - rx * 0.03, -eh * 0.3, rx * 0.035 * f.eyeSize, rgb(0xffffff), 1.0);
        // Upper lid, its fold above, lashes for women.
        cairo_move_to(cr, -ew * 1.1, eh * 0.1);
        cairo_curve_to(cr, -ew * 0.5, -eh * 1.35, ew * 0.5, -eh * 1.35, ew * 1.1, 0);
        cairo_set_line_width(cr, 1.1 * u);
        source(cr, shade(l.skin, 0.3), 0.9);
        cairo_stroke(cr);
        cairo_move_to(cr, -ew * 0.9, -eh * 1.1);
        cairo_curve_to(cr, -ew * 0.4, -eh * (2.0 - f.lids * 0.5), ew * 0.4, -eh * (2.0 - f.lids * 0.5), ew * 1.0,
                       -eh * 0.9);
        cairo_set_line_width(cr, 0.6 * u);
        source(cr, shade(l.skin, 0.5), 0.35 + 0.3 * f.lids);
        cairo_stroke(cr);
        if (l.woman) {
            cairo_move_to(cr, side * ew, -eh * 0.1);
            cairo_rel_line_to(cr, side * rx * 0.07, -ry * 0.04);
            cairo_set_line_width(cr, 1.1 * u);
            source(cr, shade(l.skin, 0.3), 0.9);
            cairo_stroke(cr);
        }
        // Lines at the outer corner and under the eye with age.
        if (f.age > 0.55) {
            cairo_set_line_width(cr, 0.45 * u);
            source(cr, shade(l.skin, 0.5), 0.5 * f.age);
            for (int i = -1; i <= 1; ++i) {
                cairo_move_to(cr, side * ew * 1.2, i * eh * 0.6);
                cairo_rel_line_to(cr, side * rx * 0.12, i * ry * 0.04);
            }
            cairo_move_to(cr, -ew * 0.8, eh * 1.6);
            cairo_curve_to(cr, -ew * 0.3, eh * 2.4, ew * 0.3, eh * 2.4, ew * 0.8, eh * 1.6);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
        // Brow: weight, arch and slant are the person's.
        const double by = eyeY - ry * 0.19 - eh * 0.4;
        const double inner = ex - side * ew * 1.0, outer = ex + side * ew * 1.35;
        cairo_move_to(cr, inner, by + ry * f.browTilt);
        cairo_curve_to(cr, ex - side * ew * 0.3, by - ry * (0.05 + 0.07 * f.browArch), ex + side * ew * 0.6,
                       by - ry * (0.05 + 0.07 * f.browArch), outer, by + ry * 0.03 - ry * f.browTilt * 0.4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, (l.woman ? 1.2 : 2.0) * f.browWeight * u);
        source(cr, browColour);
        cairo_stroke(cr);
    }

    // Nose, seen from the front: the shadow down its right side, a lit
    // bridge, the tip and the nostrils; straight, Roman (long, with a lit
    // hump and a tip hanging over the nostrils), snub (short, round tip) or
    // broad (wide wings).
    {
        const double top = eyeY + ry * 0.08, len = noseTip - top;
        const double wide = f.noseWidth * (f.nose == 3 ? 1.35 : 1.0);
        const double side = rx * (0.1 + 0.02 * wide);
        cairo_move_to(cr, fx + side * 0.7, top);
        cairo_curve_to(cr, fx + side * (f.nose == 1 ? 1.15 : 0.95), top + len * 0.4, fx + side * 1.1,
                       top + len * 0.75, fx + side * 1.05, noseTip - ry * 0.04);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 1.6 * u);
        source(cr, shade(l.skin, 0.55), 0.4);
        cairo_stroke(cr);
        if (f.nose == 1)
            glowSpot(cr, fx + rx * 0.02, top + len * 0.45, rx * 0.08, rgb(0xfff0e0), 0.35);
        cairo_move_to(cr, fx - side * 0.2, top + len * 0.15);
        cairo_line_to(cr, fx - side * 0.1, top + len * 0.75);
        cairo_set_line_width(cr, 1.2 * u);
        source(cr, rgb(0xfff0e0), 0.25);
        cairo_stroke(cr);
        const double tipR = rx * 0.11 * wide * (f.nose == 2 ? 1.2 : 1.0);
        const double nostrilY = noseTip + ry * (f.nose == 1 ? -0.01 : 0.02);
        glowSpot(cr, fx + rx * 0.02, noseTip + ry * 0.07, rx * 0.16 * wide, shade(l.skin, 0.45), 0.35);
        glowSpot(cr, fx - rx * 0.01, noseTip - ry * 0.02, tipR, rgb(0xfff0e0), 0.35);
        for (double s2 : {-1.0, 1.0})
            glowSpot(cr, fx + s2 * rx * 0.08 * wide, nostrilY, rx * 0.05 * wide, shade(l.skin, 0.3), 0.7);
        if (f.nose == 3) {
            cairo_set_line_width(cr, 0.8 * u);
            source(cr, shade(l.skin, 0.45), 0.5);
            for (double s2 : {-1.0, 1.0}) {
                cairo_arc(cr, fx + s2 * rx * 0.1 * wide, nostrilY - ry * 0.01, rx * 0.07 * wide,
                          s2 > 0 ? -M_PI * 0.5 : M_PI * 0.5, s2 > 0 ? M_PI * 0.5 : M_PI * 1.5);
                cairo_stroke(cr);
            }
        }
    }

    // Mouth: its width, the fullness of the lips, a smile or a frown.
    {
        const double mw = rx * f.mouthWidth, lift = ry * f.smile;
        cairo_move_to(cr, fx - mw, mouthY - lift);
        cairo_curve_to(cr, fx - mw * 0.4, mouthY + ry * 0.04, fx + mw * 0.4, mouthY + ry * 0.04, fx + mw,
                       mouthY - lift);
        cairo_set_line_width(cr, 1.2 * u);
        source(cr, rgb(0x6a2a22), 0.85);
        cairo_stroke(cr);
        if (l.woman) {
            ellipseApart(cr, fx, mouthY - ry * 0.025, mw * 0.55, ry * 0.03 * f.lips);
            source(cr, rgb(0xa83a38), 0.7);
            cairo_fill(cr);
        }
        ellipseApart(cr, fx, mouthY + ry * (0.03 + 0.035 * f.lips), mw * 0.6, ry * 0.04 * f.lips);
        source(cr, l.woman ? rgb(0xc04a44) : shade(l.skin, 0.75), l.woman ? 0.85 : 0.6);
        cairo_fill(cr);
        if (f.smile > 0.03)
            for (double side : {-1.0, 1.0})
                glowSpot(cr, fx + side * (mw + rx * 0.04), mouthY - lift, rx * 0.05, shade(l.skin, 0.5), 0.5);
    }

    // Side whiskers of a man without a beard, down the cheek in front of
    // the ear.
    if (f.sideburns) {
        for (double side : {-1.0, 1.0}) {
            const double x = cx + side * rx * 0.93 * f.cheek;
            cairo_move_to(cr, x - side * rx * 0.01, headY - ry * 0.25);
            cairo_curve_to(cr, x, headY, x - side * rx * 0.02, headY + ry * 0.2, x - side * rx * 0.06,
                           headY + ry * 0.36);
            cairo_curve_to(cr, x - side * rx * 0.12, headY + ry * 0.2, x - side * rx * 0.13, headY,
                           x - side * rx * 0.12, headY - ry * 0.25);
            cairo_close_path(cr);
            fillLit(cr, shade(headHair, 0.95), cx - rx, headY - ry * 0.3, cx + rx, headY + ry * 0.4);
            cairo_new_path(cr);
        }
    }

    // Hair on top of the head in the person's own style; under a hat only
    // its sides show.
    if (l.hat != "bonnet") {
        const double v = 1.0 + 0.1 * f.hairVolume, t = 1.0 + 0.12 * f.hairVolume;
        const int style = l.woman ? 10 + f.hair : f.hair;
        if (style == 10) {
            // A bun at the back of the head.
            ellipseApart(cr, cx + rx * 0.15, headY - ry * 1.05, rx * 0.5, ry * 0.36);
            fillLit(cr, headHair, cx - rx * 0.3, headY - ry * 1.4, cx + rx * 0.6, headY - ry * 0.7);
            cairo_new_path(cr);
        } else if (style == 12) {
            // A knot on top.
            ellipseApart(cr, cx, headY - ry * 1.28, rx * 0.36, ry * 0.24);
            fillLit(cr, headHair, cx - rx * 0.4, headY - ry * 1.5, cx + rx * 0.4, headY - ry * 1.05);
            cairo_new_path(cr);
        }
        if (style == 4) {
            // A bald crown: hair only over the ears, a shine on the scalp.
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, cx + side * rx * 1.08 * v, headY + ry * 0.05);
                cairo_curve_to(cr, cx + side * rx * 1.15 * v, headY - ry * 0.35, cx + side * rx * 1.0,
                               headY - ry * 0.6, cx + side * rx * 0.78, headY - ry * 0.7);
                cairo_curve_to(cr, cx + side * rx * 0.9, headY - ry * 0.45, cx + side * rx * 0.92,
                               headY - ry * 0.2, cx + side * rx * 0.9, headY + ry * 0.05);
                cairo_close_path(cr);
                fillLit(cr, headHair, cx - rx, headY - ry * 0.7, cx + rx, headY);
                cairo_new_path(cr);
            }
            glowSpot(cr, cx - rx * 0.3, headY - ry * 0.8, rx * 0.3, rgb(0xfff6ea), 0.45);
        } else {
            const double outer = style == 6 || style == 12 ? 1.3 : style == 5 ? 1.22 : 1.2;
            cairo_move_to(cr, cx - rx * 1.05 * v, headY - ry * 0.05);
            cairo_curve_to(cr, cx - rx * 1.2 * v, headY - ry * outer * t, cx + rx * 1.2 * v, headY - ry * outer * t,
                           cx + rx * 1.05 * v, headY - ry * 0.05);
            // The hairline, back from the right temple.
            const double side = style == 1 ? -1.0 : 1.0;  // the parting's side, mirrored for style 1
            switch (style) {
            case 2:
            case 11:
                // Parted in the middle, each half swept to its side.
                cairo_curve_to(cr, cx + rx * 0.95, headY - ry * 0.4, cx + rx * 0.5, headY - ry * 0.78, fx,
                               headY - ry * 0.62);
                cairo_curve_to(cr, cx - rx * 0.5, headY - ry * 0.78, cx - rx * 0.95, headY - ry * 0.4,
                               cx - rx * 1.05 * v, headY - ry * 0.05);
                break;
            case 3:
                // Receding at the temples, a point in the middle.
                cairo_curve_to(cr, cx + rx * 0.95, headY - ry * 0.5, cx + rx * 0.9, headY - ry * 0.95, cx + rx * 0.55,
                               headY - ry * 0.92);
                cairo_curve_to(cr, cx + rx * 0.3, headY - ry * 0.9, cx + rx * 0.1, headY - ry * 0.78, fx,
                               headY - ry * 0.74);
                cairo_curve_to(cr, cx - rx * 0.1, headY - ry * 0.78, cx - rx * 0.3, headY - ry * 0.9, cx - rx * 0.55,
                               headY - ry * 0.92);
                cairo_curve_to(cr, cx - rx * 0.9, headY - ry * 0.95, cx - rx * 0.95, headY - ry * 0.5,
                               cx - rx * 1.05 * v, headY - ry * 0.05);
                break;
            case 6:
            case 12:
                // Swept straight back from a high, even line.
                cairo_curve_to(cr, cx + rx * 0.95, headY - ry * 0.5, cx + rx * 0.7, headY - ry * 0.8, cx,
                               headY - ry * 0.8);
                cairo_curve_to(cr, cx - rx * 0.7, headY - ry * 0.8, cx - rx * 0.95, headY - ry * 0.5,
                               cx - rx * 1.05 * v, headY - ry * 0.05);
                break;
            default:
                // A side parting: the long side sweeps over the brow.
                if (side > 0) {
                    cairo_curve_to(cr, cx + rx * 0.95, headY - ry * 0.45, cx + rx * 0.6, headY - ry * 0.66,
                                   cx - rx * 0.15, headY - ry * 0.62);
                    cairo_curve_to(cr, cx - rx * 0.6, headY - ry * 0.55, cx - rx * 0.9, headY - ry * 0.45,
                                   cx - rx * 1.05 * v, headY - ry * 0.05);
                } else {
                    cairo_curve_to(cr, cx + rx * 0.9, headY - ry * 0.45, cx + rx * 0.6, headY - ry * 0.55,
                                   cx + rx * 0.15, headY - ry * 0.62);
                    cairo_curve_to(cr, cx - rx * 0.6, headY - ry * 0.66, cx - rx * 0.95, headY - ry * 0.45,
                                   cx - rx * 1.05 * v, headY - ry * 0.05);
                }
                break;
            }
            cairo_close_path(cr);
            if (style == 5) {
                // Curls over the crown and along the hairline.
                for (int i = 0; i <= 10; ++i) {
                    const double a = M_PI * (1.05 + 0.9 * i / 10.0);
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, cx + std::cos(a) * rx * 0.98 * v, headY - ry * 0.3 + std::sin(a) * ry * 0.82 * t,
                              rx * 0.27, 0, 2 * M_PI);
                }
            }
            fillLit(cr, headHair, cx - rx, headY - ry * 1.2, cx + rx, headY);
            cairo_save(cr);
            cairo_clip(cr);
            strands(cr, rng, headHair, cx - rx * 1.1, headY - ry * 1.2, cx + rx * 1.1, headY - ry * 0.3, 60, ry * 0.35,
                    0.5 * u, style == 6 || style == 12 ? -0.9 : style == 1 ? -0.4 : 0.4);
            cairo_restore(cr);
            cairo_new_path(cr);
            if (style <= 2 || style == 11) {
                // The parting.
                const double px = style == 2 || style == 11 ? fx : cx - side * rx * 0.3;
                cairo_move_to(cr, px, headY - ry * 0.64);
                cairo_curve_to(cr, px, headY - ry * 0.75, px - side * rx * 0.02, headY - ry * 0.85,
                               px - side * rx * 0.05, headY - ry * 0.95);
                cairo_set_line_width(cr, 0.9 * u);
                source(cr, shade(headHair, 0.5), 0.7);
                cairo_stroke(cr);
            }
            if (style == 11) {
                // Ringlets hanging by the ears.
                for (double side2 : {-1.0, 1.0})
                    for (int i = 0; i < 3; ++i) {
                        ellipseApart(cr, cx + side2 * rx * (1.12 + 0.04 * i), headY + ry * (0.05 + 0.22 * i), rx * 0.14,
                                ry * 0.13);
                        fillLit(cr, headHair, cx - rx * 1.3, headY, cx + rx * 1.3, headY + ry * 0.7);
                        cairo_new_path(cr);
                    }
            }
        }
    }

    // Beard and moustache, with strands; each in one of a few cuts, all of
    // them plainly a beard or a moustache even on the small cameo.
    if (l.beard) {
        const double top = mouthY + ry * 0.1, w0 = rx * 0.98 * f.cheek;
        const double bottom = headY + ry * (f.beard == 1 ? 1.75 : f.beard == 2 ? 1.25 : f.beard == 3 ? 1.55 : 1.45);
        const double broad = f.beard == 2 ? 0.85 : f.beard == 1 ? 0.15 : 0.3;
        cairo_move_to(cr, cx - w0, headY + ry * 0.05);
        cairo_curve_to(cr, cx - w0 * 1.02, headY + ry * 1.25, cx - rx * broad, bottom, cx - rx * (f.beard == 3 ? 0.12 : 0.0),
                       bottom);
        if (f.beard == 3) {
            // The fork.
            cairo_line_to(cr, cx, bottom - ry * 0.18);
            cairo_line_to(cr, cx + rx * 0.12, bottom);
        }
        cairo_curve_to(cr, cx + rx * broad, bottom, cx + w0 * 1.02, headY + ry * 1.25, cx + w0, headY + ry * 0.05);
        cairo_curve_to(cr, cx + rx * 0.8, headY + ry * 0.4, fx + rx * 0.4, top, fx, top);
        cairo_curve_to(cr, fx - rx * 0.4, top, cx - rx * 0.8, headY + ry * 0.4, cx - w0, headY + ry * 0.05);
        cairo_close_path(cr);
        fillLit(cr, hair, cx - rx, headY, cx + rx, bottom);
        cairo_save(cr);
        cairo_clip(cr);
        strands(cr, rng, hair, cx - rx, headY, cx + rx, bottom - ry * 0.1, 90, ry * 0.3, 0.5 * u, 0.1);
        cairo_restore(cr);
        cairo_new_path(cr);
        // The lower lip shows through.
        ellipseApart(cr, fx, mouthY + ry * 0.08, rx * 0.14, ry * 0.04);
        source(cr, rgb(0x8a4038), 0.8);
        cairo_fill(cr);
    }
    if (l.moustache) {
        const double my = mouthY - ry * 0.06;
        const Rgba mc = shade(hair, 0.95);
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, fx, my - ry * 0.06);
            switch (f.moustache) {
            case 1:
                // Handlebar: a narrow body, the ends turned up.
                cairo_curve_to(cr, fx + side * rx * 0.25, my - ry * 0.1, fx + side * rx * 0.5, my - ry * 0.02,
                               fx + side * rx * 0.62, my + ry * 0.02);
                cairo_curve_to(cr, fx + side * rx * 0.78, my + ry * 0.04, fx + side * rx * 0.84, my - ry * 0.08,
                               fx + side * rx * 0.76, my - ry * 0.16);
                cairo_curve_to(cr, fx + side * rx * 0.74, my - ry * 0.06, fx + side * rx * 0.6, my + ry * 0.1,
                               fx + side * rx * 0.4, my + ry * 0.08);
                cairo_curve_to(cr, fx + side * rx * 0.25, my + ry * 0.07, fx + side * rx * 0.1, my + ry * 0.05, fx,
                               my + ry * 0.03);
                break;
            case 2:
                // Walrus: thick, drooping over the lip.
                cairo_curve_to(cr, fx + side * rx * 0.3, my - ry * 0.12, fx + side * rx * 0.55, my - ry * 0.06,
                               fx + side * rx * 0.58, my + ry * 0.08);
                cairo_curve_to(cr, fx + side * rx * 0.6, my + ry * 0.18, fx + side * rx * 0.5, my + ry * 0.24,
                               fx + side * rx * 0.44, my + ry * 0.24);
                cairo_curve_to(cr, fx + side * rx * 0.36, my + ry * 0.14, fx + side * rx * 0.2, my + ry * 0.12, fx,
                               my + ry * 0.11);
                break;
            case 3:
                // Waxed points standing out to the sides.
                cairo_curve_to(cr, fx + side * rx * 0.25, my - ry * 0.12, fx + side * rx * 0.55, my - ry * 0.06,
                               fx + side * rx * 0.85, my - ry * 0.1);
                cairo_curve_to(cr, fx + side * rx * 0.55, my + ry * 0.04, fx + side * rx * 0.25, my + ry * 0.08, fx,
                               my + ry * 0.04);
                break;
            default:
                cairo_curve_to(cr, fx + side * rx * 0.25, my - ry * 0.12, fx + side * rx * 0.55, my - ry * 0.06,
                               fx + side * rx * 0.68, my + ry * 0.1);
                cairo_curve_to(cr, fx + side * rx * 0.5, my + ry * 0.05, fx + side * rx * 0.25, my + ry * 0.07, fx,
                               my + ry * 0.03);
                break;
            }
            cairo_close_path(cr);
            fillLit(cr, mc, fx - rx * 0.6, my - ry * 0.1, fx + rx * 0.6, my + ry * 0.1);
            cairo_new_path(cr);
        }
    }

    // Spectacles: round gold wire, oval steel or heavy dark rims, with a
    // glint on the glass and the arms to the ears.
    if (l.glasses) {
        const Rgba rim = f.spectacles == 1 ? rgb(0x8a949c) : f.spectacles == 2 ? rgb(0x2a1a12) : rgb(0xb08a3a);
        const Rgba arm = f.spectacles == 1 ? rgb(0x6a7278) : f.spectacles == 2 ? rgb(0x20140e) : rgb(0x8a6a2a);
        const double r = rx * 0.27 * std::max(1.0, f.eyeSize * 0.95), oval = f.spectacles == 1 ? 0.72 : 1.0;
        const double weight = (f.spectacles == 2 ? 2.4 : 1.6) * l.bold;
        for (double side : {-1.0, 1.0}) {
            const double ex = fx + side * eyeDx;
            ellipseApart(cr, ex, eyeY, r * (f.spectacles == 1 ? 1.1 : 1.0), r * oval);
            source(cr, rgb(0xdfe8ee), 0.18);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, weight * u);
            source(cr, rim);
            cairo_stroke(cr);
            cairo_arc(cr, ex, eyeY, r * 0.72, M_PI * 1.1, M_PI * 1.45);
            cairo_set_line_width(cr, 1.0 * u);
            source(cr, rgb(0xffffff), 0.8);
            cairo_stroke(cr);
            cairo_move_to(cr, ex + side * r * (f.spectacles == 1 ? 1.1 : 1.0), eyeY - ry * 0.03);
            cairo_line_to(cr, cx + side * rx * 0.95 * f.cheek, eyeY - ry * 0.06);
            cairo_set_line_width(cr, 1.2 * u * l.bold);
            source(cr, arm);
            cairo_stroke(cr);
        }
        const double inner = f.spectacles == 1 ? r * 1.1 : r;
        cairo_move_to(cr, fx - eyeDx + inner, eyeY - ry * 0.02);
        cairo_curve_to(cr, fx - rx * 0.05, eyeY - ry * 0.09, fx + rx * 0.05, eyeY - ry * 0.09, fx + eyeDx - inner,
                       eyeY - ry * 0.02);
        cairo_set_line_width(cr, weight * 0.9 * u);
        source(cr, rim);
        cairo_stroke(cr);
    }

    // The hat.
    const double top = headY - ry * 0.62;
    // Under a hat the hair still shows at the temples, down over the ears,
    // so that its colour can be told.
    if (l.hat != "none" && l.hat != "bonnet") {
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, cx + side * rx * 0.74, top);
            cairo_curve_to(cr, cx + side * rx * 0.8, top + (headY - top) * 0.5, cx + side * rx * 0.84, headY,
                           cx + side * rx * 0.88, headY + ry * 0.24);
            cairo_line_to(cr, cx + side * rx * 1.1, headY + ry * 0.12);
            cairo_curve_to(cr, cx + side * rx * 1.26, headY - ry * 0.2, cx + side * rx * 1.24, top + ry * 0.2,
                           cx + side * rx * 1.14, top);
            cairo_close_path(cr);
            fillLit(cr, headHair, cx - rx * 1.2, top, cx + rx * 1.2, headY + ry * 0.2);
            cairo_save(cr);
            cairo_clip(cr);
            strands(cr, rng, headHair, cx + side * rx * 1.2, top, cx + side * rx * 0.8, headY, 14, ry * 0.25,
                    0.5 * u, side * 0.3);
            cairo_restore(cr);
            cairo_new_path(cr);
        }
    }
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
        ellipseApart(cr, cx, crownTop, crownW * 1.05, ry * 0.1);
        fillLit(cr, shade(hc, 1.5), cx - crownW, crownTop - 4, cx + crownW, crownTop + 4);
        cairo_new_path(cr);
        cairo_rectangle(cr, cx - crownW * 1.0, top - ry * 0.32, crownW * 2.0, ry * 0.22);
        fillLit(cr, rgb(0x5a1c18), cx - crownW, top - ry * 0.3, cx + crownW, top);
        cairo_new_path(cr);
        ellipseApart(cr, cx, top, rx * 1.45, ry * 0.17);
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
        ellipseApart(cr, cx, top + ry * 0.03, rx * 1.38, ry * 0.14);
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
        // A deerstalker: a checked dome with a peak over the brow and its
        // ear flaps tied up over the crown with a bow, so it never reads as
        // a flat cap.
        cairo_move_to(cr, cx - rx * 1.1, top + ry * 0.15);
        cairo_curve_to(cr, cx - rx * 1.2, top - ry * 1.25, cx + rx * 1.2, top - ry * 1.25, cx + rx * 1.1,
                       top + ry * 0.15);
        cairo_close_path(cr);
        fillLit(cr, hc, cx - rx, top - ry * 1.0, cx + rx, top + ry * 0.1);
        cairo_save(cr);
        cairo_clip(cr);
        cairo_set_line_width(cr, 0.8 * u);
        for (int i = -8; i <= 8; ++i) {
            cairo_move_to(cr, cx + i * rx * 0.18, top - ry * 1.2);
            cairo_line_to(cr, cx + i * rx * 0.18, top + ry * 0.3);
            cairo_move_to(cr, cx - rx * 1.3, top - ry * 1.2 + (i + 8) * ry * 0.1);
            cairo_line_to(cr, cx + rx * 1.3, top - ry * 1.2 + (i + 8) * ry * 0.1);
        }
        source(cr, shade(hc, 0.55), 0.45);
        cairo_stroke(cr);
        // The flaps folded up against the crown's sides.
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, cx + side * rx * 1.12, top + ry * 0.05);
            cairo_curve_to(cr, cx + side * rx * 1.1, top - ry * 0.45, cx + side * rx * 0.7, top - ry * 0.75,
                           cx + side * rx * 0.2, top - ry * 0.85);
            cairo_curve_to(cr, cx + side * rx * 0.5, top - ry * 0.5, cx + side * rx * 0.7, top - ry * 0.2,
                           cx + side * rx * 0.72, top + ry * 0.05);
            cairo_close_path(cr);
            fillLit(cr, shade(hc, 1.1), cx - rx, top - ry * 0.9, cx + rx, top, 1.4, 0.6);
            source(cr, shade(hc, 0.45), 0.7);
            cairo_set_line_width(cr, 0.8 * u);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
        cairo_new_path(cr);
        // The bow tying the flaps on top.
        const double knotY = top - ry * 0.92;
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, cx, knotY);
            cairo_curve_to(cr, cx + side * rx * 0.2, knotY - ry * 0.2, cx + side * rx * 0.38, knotY - ry * 0.12,
                           cx + side * rx * 0.3, knotY + ry * 0.02);
            cairo_close_path(cr);
            fillLit(cr, shade(hc, 0.8), cx - rx * 0.4, knotY - ry * 0.2, cx + rx * 0.4, knotY);
            cairo_new_path(cr);
        }
        ellipseApart(cr, cx, knotY, rx * 0.08, ry * 0.06);
        source(cr, shade(hc, 0.6));
        cairo_fill(cr);
        // The front peak, curving down over the brow.
        cairo_move_to(cr, cx - rx * 0.95, top + ry * 0.08);
        cairo_curve_to(cr, cx - rx * 0.5, top + ry * 0.22, cx + rx * 0.5, top + ry * 0.22, cx + rx * 0.95,
                       top + ry * 0.08);
        cairo_curve_to(cr, cx + rx * 0.6, top + ry * 0.42, cx - rx * 0.6, top + ry * 0.42, cx - rx * 0.95,
                       top + ry * 0.08);
        cairo_close_path(cr);
        fillLit(cr, shade(hc, 0.8), cx - rx, top, cx + rx, top + ry * 0.4, 1.5, 0.5);
        source(cr, shade(hc, 0.4), 0.8);
        cairo_set_line_width(cr, 0.8 * u);
        cairo_stroke(cr);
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
        // Gathers of the cloth, on the bonnet only.
        cairo_save(cr);
        cairo_clip(cr);
        cairo_set_line_width(cr, 0.7 * u);
        for (int i = -4; i <= 4; ++i) {
            cairo_move_to(cr, cx + i * rx * 0.2, headY - ry * 0.88);
            cairo_line_to(cr, cx + i * rx * 0.3, headY - ry * 1.2);
        }
        source(cr, shade(hc, 0.6), 0.5);
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
        // Fringe of hair under the brim.
        cairo_move_to(cr, cx - rx * 0.85, headY - ry * 0.5);
        cairo_curve_to(cr, cx - rx * 0.4, headY - ry * 0.9, cx + rx * 0.4, headY - ry * 0.9, cx + rx * 0.85,
                       headY - ry * 0.5);
        cairo_curve_to(cr, cx + rx * 0.4, headY - ry * 0.72, cx - rx * 0.4, headY - ry * 0.72, cx - rx * 0.85,
                       headY - ry * 0.5);
        fillLit(cr, headHair, cx - rx, headY - ry, cx + rx, headY - ry * 0.5);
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

// The cameo's brass rim round an oval of w x h.
void cameoRim(cairo_t* cr, int w, int h)
{
    const double rim = std::max(2.0, w * 0.05);
    for (double inset : {1.0, 1.0 + rim})
        ellipseApart(cr, w / 2.0, h / 2.0, w / 2.0 - inset, h / 2.0 - inset);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillBrass(cr, 0, h);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// The cameo: the bust inside an oval with a brass rim, w x h.
Canvas cameo(int w, int h, const Looks& l)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    ellipseApart(cr, w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0 - 1);
    cairo_clip(cr);
    c.draw(paintedBust(w, h, l, w * 1.05, h * 1.0, -w * 0.025, h * 0.06), 0, 0);
    cairo_reset_clip(cr);
    cameoRim(cr, w, h);
    return c;
}

// What covers a cameo until its clues are found: the same brass rim round
// an empty oval sunk into the dark wood of the row's panel, with only a
// faint carved bust in it, the same for everyone, so it tells nothing.
Canvas emptyCameo(int w, int h)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    ellipseApart(cr, w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0 - 1);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    fillWithTexture(cr, woodTexture(w, h, Rng::seedOf("cameo_panel"), rgb(0x3e2614), true), 0, 0);
    cairo_new_path(cr);
    // The recess: shadow under the upper rim, a little light on the lower.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0.45, 0, 0, 0, 0.15);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.85, 0.6, 0.1);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // The carved bust: head and shoulders, a shade darker, lit at the edge.
    const double cx = w / 2.0, hy = h * 0.42, rx = w * 0.17, ry = h * 0.19;
    for (int pass = 0; pass < 2; ++pass) {
        const double dy = pass == 0 ? 0.8 : 0.0;
        ellipseApart(cr, cx, hy + dy, rx, ry);
        cairo_move_to(cr, w * 0.08, h + dy);
        cairo_curve_to(cr, w * 0.12, h * 0.72 + dy, w * 0.3, h * 0.68 + dy, cx, h * 0.67 + dy);
        cairo_curve_to(cr, w * 0.7, h * 0.68 + dy, w * 0.88, h * 0.72 + dy, w * 0.92, h + dy);
        cairo_close_path(cr);
        if (pass == 0)
            cairo_set_source_rgba(cr, 1, 0.86, 0.6, 0.12);
        else
            cairo_set_source_rgba(cr, 0.1, 0.05, 0.02, 0.35);
        cairo_fill(cr);
    }
    cairo_reset_clip(cr);
    cameoRim(cr, w, h);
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

// Greyed: colour drained and dimmed, the frame too, so it reads as "not
// this one" at a glance.
Canvas greyedOf(const Canvas& framed)
{
    Canvas greyed(framed.width(), framed.height());
    greyed.draw(framed, 0, 0);
    adjust(greyed, 0.55, 0.05, 1.0);
    greyed.setSource(Rgba{0.35, 0.38, 0.42, 0.25});
    cairo_t* cr = greyed.cr();
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_paint(cr);
    return greyed;
}

// The pixels of a grid portrait (greyed or not) where the hair of the head
// shows: painted once black and once white, the pixels that change.
int hairShown(const Looks& l, bool greyed)
{
    const Rgba black = rgb(0x000000), white = rgb(0xffffff);
    Looks dark = l, light = l;
    dark.hairProbe = &black;
    light.hairProbe = &white;
    Canvas a = framedPortrait(122, 152, dark), b = framedPortrait(122, 152, light);
    if (greyed) {
        a = greyedOf(a);
        b = greyedOf(b);
    }
    const std::vector<uint8_t> pa = a.rgba(), pb = b.rgba();
    int shown = 0;
    for (size_t i = 0; i < pa.size(); i += 4)
        shown += std::max({std::abs(pa[i] - pb[i]), std::abs(pa[i + 1] - pb[i + 1]), std::abs(pa[i + 2] - pb[i + 2])}) >=
                 HAIR_PROBE_STEP;
    return shown;
}

// Whether the portrait shows what a lineup heading's word says; *known is
// false for a word no attribute draws. Shaven means none of the facial hair
// its own axis sorts by.
bool attributeHolds(const Looks& l, const std::string& word, const std::vector<std::string>& axis, bool* known)
{
    *known = true;
    auto onAxis = [&](const char* a, const char* b) {
        return std::find(axis.begin(), axis.end(), a) != axis.end() || std::find(axis.begin(), axis.end(), b) != axis.end();
    };
    if (word == "tophat")
        return l.hat == "top";
    if (word == "bowler" || word == "cap" || word == "bonnet" || word == "deerstalker")
        return l.hat == word;
    if (word == "bareheaded" || word == "nohat")
        return l.hat == "none";
    if (word == "hat" || word == "hatted")
        return l.hat != "none";
    if (word == "beard" || word == "bearded")
        return l.beard;
    if (word == "beardless" || word == "nobeard")
        return !l.beard;
    if (word == "moustache")
        return l.moustache;
    if (word == "nomoustache")
        return !l.moustache;
    if (word == "shaven" || word == "cleanshaven")
        return !(onAxis("beard", "bearded") && l.beard) && !(onAxis("moustache", "moustache") && l.moustache);
    if (word == "spectacles")
        return l.glasses;
    if (word == "barefaced")
        return !l.glasses;
    if (word == "grey")
        return l.grey;
    if (word == "dark")
        return !l.grey;
    *known = false;
    return false;
}

// A portrait stands in the lineups beside its manifest (texts/lineup*.txt)
// under headings that sort by what it shows: each of its headings must
// match its attributes, and a lineup sorting by hair colour must see the
// hair, on the greyed picture too.
void checkLineups(const Entry& e, const Looks& l)
{
    namespace fs = std::filesystem;
    const fs::path texts = fs::path(e.file).parent_path() / "texts";
    if (!fs::is_directory(texts))
        return;
    std::vector<fs::path> lineups;
    for (const fs::directory_entry& f : fs::directory_iterator(texts))
        if (f.path().filename().string().rfind("lineup", 0) == 0)
            lineups.push_back(f.path());
    std::sort(lineups.begin(), lineups.end());
    for (const fs::path& path : lineups) {
        std::ifstream in(path);
        std::vector<std::string> cols, rows, mine;
        int lineNo = 0, myLine = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            std::istringstream words(line);
            std::string key, word;
            words >> key;
            std::vector<std::string> rest;
            while (words >> word)
                rest.push_back(word);
            if (key == "colcats")
                cols = rest;
            else if (key == "rowcats")
                rows = rest;
            else if ((key == "suspect" || key == "culprit") && !rest.empty() && rest[0] == e.name) {
                mine.assign(rest.begin() + 1, rest.end());
                myLine = lineNo;
            }
        }
        if (!myLine)
            continue;
        const std::string where = path.filename().string() + " line " + std::to_string(myLine);
        for (const std::vector<std::string>* axis : {&cols, &rows})
            for (const std::string& word : mine) {
                if (std::find(axis->begin(), axis->end(), word) == axis->end())
                    continue;
                bool known;
                const bool holds = attributeHolds(l, word, *axis, &known);
                if (!known)
                    e.fail("the lineup " + where + " sorts by \"" + word + "\", which no portrait draws");
                if (!holds)
                    e.fail("the lineup " + where + " puts " + e.name + " under \"" + word +
                           "\", which the portrait does not show");
                if (word == "grey" || word == "dark")
                    for (bool greyed : {false, true}) {
                        const int shown = hairShown(l, greyed);
                        if (shown < MIN_HAIR_SHOWN)
                            e.fail("the lineup " + where + " sorts by hair colour, but the " +
                                   (greyed ? "greyed " : "") + "portrait of " + e.name + " shows " +
                                   std::to_string(shown) + " pixels of hair (at least " +
                                   std::to_string(MIN_HAIR_SHOWN) + ")");
                    }
            }
    }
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
    l.seed = Rng::seedOf(e.name);
    // Skin and eyes not written are the person's own from a few natural
    // tones; a written skin is kept, a shade lighter or darker.
    Rng tones(l.seed ^ 0x2545f491u);
    static const char* const SKINS[] = {"f2d4bc", "ecc4a2", "e0b890", "d4a47c", "b98660", "9a6a48"};
    static const char* const EYES[] = {"4a3a28", "6a4a2a", "3a5a7a", "5a6a70", "4a6a3a", "2a2018"};
    l.skin = colourOf(e, "skin", SKINS[tones.between(0, 5)]);
    if (e.has("skin"))
        l.skin = shade(l.skin, tones.range(0.95, 1.05));
    l.hatColour = colourOf(e, "hatcolour", l.hat == "bonnet" ? "e8e0d0" : l.hat == "deerstalker" ? "8a7048" : "1c1a1a");
    l.neckColour = colourOf(e, "neckcolour", "7a2020");
    l.eyes = colourOf(e, "eyes", EYES[tones.between(0, 5)]);
    l.ground = colourOf(e, "ground", "5a4a32");
    static const char* const HATS[] = {"none", "top", "bowler", "bonnet", "cap", "deerstalker"};
    if (std::find(std::begin(HATS), std::end(HATS), l.hat) == std::end(HATS))
        e.fail("unknown hat \"" + l.hat + "\"");

    // The speech picture: the bust in the pop-up's window.
    Canvas layer(800, 600);
    layer.draw(paintedBust(380, 330, l, 260, 320, 60, 14), 300, 40);
    PictureFormat trimmed;
    trimmed.trim = true;
    job.out->writePicture(e.name + "pu", layer, trimmed);
    Looks small = l;
    small.bold = 1.8;
    job.out->writePicture(e.name + "_sm", cameo(52, 62, small));
    job.out->writePicture(e.name + "_sh", emptyCameo(52, 62));
    Looks framedLooks = l;
    framedLooks.bold = 1.3;
    Canvas framed = framedPortrait(122, 152, framedLooks);
    job.out->writePicture(e.name, framed);
    job.out->writePicture(e.name + "_ds", greyedOf(framed));
    checkLineups(e, framedLooks);
}

}  // namespace

void addPortraitPainters(PainterTable& table)
{
    table["portrait"] = paintPortrait;
}
