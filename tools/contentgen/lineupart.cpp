// The suspects scene's furniture and its evidence items:
//
//   lineupplate NAME w=W h=H [vertical]     a header plate (brass rim,
//                                           ivory card) for column or row
//                                           names in black
//   nameplate NAME w=W h=H [greyed]         the plate hung under a portrait;
//                                           its card sits in the lower part,
//                                           where the name label is drawn
//   lineupmark NAME kind=wrong|hint|cross size=S
//                                           the red stroke over a header that
//                                           does not fit, the gold ring of a
//                                           hint, the red cross of a wrong
//                                           pick (centred on its anchor)
//   magnifierplate NAME size=S              the lens an item is shown in,
//                                           centred on its anchor
//   evidence NAME art=ART lens=S [vd=OPS] [df=OPS] [sm=OPS]
//                                           an item in the lens: NAME, and
//                                           NAME_vd, NAME_df, NAME_sm when
//                                           given; OPS is a comma list of
//                                           art:ART hue:DEG sat:F bright:F
//                                           mirror rot:DEG scale:F
//                                           spot:RRGGBB (a small stain)
//                                           tint:RRGGBB (pale and grey
//                                           parts take the colour)
//                                           ink:RRGGBB (dark strokes take
//                                           the colour)
//                                           [rim] draws a dark line round
//                                           the item in every look
//
// [dy=N] moves a centred picture N pixels down from its anchor.
//
// Pictures "centred on their anchor" keep a ".spec" whose picture offset is
// minus half their size: a sprite of them at a point is centred on it, as
// the scene places the lens and the item at one point above a portrait.
#include "output.h"
#include "paint.h"
#include "text.h"
#include "widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// How far a pixel of an item must differ from the glass to be seen on it,
// and how many of its pixels, and what share of them, must: a pale item
// on the pale glass, or a speck of one, cannot be made out.
const double ITEM_CONTRAST = 0.12;
const int ITEM_MIN_CLEAR = 120;
const double ITEM_MIN_SHARE = 0.25;
// How far a pixel of a changed look must differ from the item's own, and
// how many must: the player picks the suspect whose item changed, and a hue
// turned on a white or grey item changes nothing.
const double LOOK_CONTRAST = 0.08;
const int ITEM_MIN_CHANGE = 60;

void writeCentred(Job& job, const std::string& name, const Canvas& c, double dx = 0, double dy = 0)
{
    job.out->writePicture(name, c);
    const int x = static_cast<int>(std::lround(-c.width() / 2.0 + dx));
    const int y = static_cast<int>(std::lround(-c.height() / 2.0 + dy));
    job.out->writeText(name + ".spec", "vcanvas " + std::to_string(c.width()) + " " + std::to_string(c.height()) +
                                           " " + std::to_string(x) + " " + std::to_string(y) + "\n");
}

// Brass rim round an ivory card, the card's corners cut.
void drawPlate(const Canvas& c, double x, double y, double w, double h, uint64_t seed, bool greyed)
{
    cairo_t* cr = c.cr();
    const double r = std::min(w, h) * 0.28;
    roundedRect(cr, x, y, w, h, r);
    fillBrass(cr, y, y + h, greyed ? 0.7 : 1.0);
    cairo_set_source_rgba(cr, 0.2, 0.12, 0.03, 1);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    const double b = std::max(3.0, std::min(w, h) * 0.12);
    Canvas card = parchmentTexture(static_cast<int>(w), static_cast<int>(h), seed,
                                   greyed ? rgb(0xb4b0a8) : rgb(0xf0e2c0));
    roundedRect(cr, x + b, y + b, w - 2 * b, h - 2 * b, std::max(2.0, r - b));
    fillWithTexture(cr, card, x, y);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y + b, 0, y + h - b);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.2, 0.1, 0, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 0.2, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.3, 0.15, 0, 0.12);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void paintLineupPlate(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    const bool vertical = std::find(e.words.begin(), e.words.end(), "vertical") != e.words.end();
    Canvas plate(w, h);
    drawPlate(plate, 3, 3, w - 6, h - 6, Rng::seedOf(e.name), false);
    cairo_t* cr = plate.cr();
    // Rivets at the ends of the long side.
    if (vertical) {
        drawRivet(cr, w / 2.0, 9, 2.6);
        drawRivet(cr, w / 2.0, h - 9, 2.6);
    } else {
        drawRivet(cr, 9, h / 2.0, 2.6);
        drawRivet(cr, w - 9, h / 2.0, 2.6);
    }
    job.out->writePicture(e.name, withShadow(plate, 3, 0.5, 2, 3, 0).crop(0, 0, w, h));
}

// The plate under a portrait: a brass bracket clipped to the frame above,
// the card below it.
Canvas namePlate(int w, int h, uint64_t seed, bool greyed)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double bracket = h * 0.3;
    cairo_move_to(cr, w * 0.32, 0);
    cairo_line_to(cr, w * 0.68, 0);
    cairo_curve_to(cr, w * 0.62, bracket * 0.6, w * 0.58, bracket, w * 0.56, bracket + 3);
    cairo_line_to(cr, w * 0.44, bracket + 3);
    cairo_curve_to(cr, w * 0.42, bracket, w * 0.38, bracket * 0.6, w * 0.32, 0);
    cairo_close_path(cr);
    fillBrass(cr, 0, bracket, greyed ? 0.7 : 1.0);
    cairo_set_source_rgba(cr, 0.2, 0.12, 0.03, 1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    drawPlate(c, 2, bracket, w - 4, h - bracket - 2, seed, greyed);
    drawRivet(cr, w / 2.0, bracket * 0.4, 2.2);
    if (greyed)
        adjust(c, 0.75, 0.15, 1.0);
    return c;
}

void paintNamePlate(Job& job, const Entry& e)
{
    const bool greyed = std::find(e.words.begin(), e.words.end(), "greyed") != e.words.end();
    job.out->writePicture(e.name, namePlate(e.integer("w"), e.integer("h"), Rng::seedOf("ssp_character_label"),
                                            greyed));
}

// A brushed ink stroke: a path stroked several times with jitter.
void brushStroke(cairo_t* cr, Rng& rng, double x0, double y0, double x1, double y1, double width, const Rgba& c)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 6; ++i) {
        const double j = width * 0.15;
        cairo_move_to(cr, x0 + rng.range(-j, j), y0 + rng.range(-j, j));
        cairo_curve_to(cr, x0 + (x1 - x0) * 0.35 + rng.range(-j, j), y0 + (y1 - y0) * 0.3 + rng.range(-j, j),
                       x0 + (x1 - x0) * 0.65 + rng.range(-j, j), y0 + (y1 - y0) * 0.72 + rng.range(-j, j),
                       x1 + rng.range(-j, j), y1 + rng.range(-j, j));
        cairo_set_line_width(cr, width * rng.range(0.55, 1.0));
        cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.35);
        cairo_stroke(cr);
    }
}

void paintLineupMark(Job& job, const Entry& e)
{
    const int s = e.integer("size");
    const std::string kind = e.str("kind");
    Canvas c(s, s);
    cairo_t* cr = c.cr();
    Rng rng(Rng::seedOf(e.name));
    if (kind == "wrong" || kind == "cross") {
        const double m = s * 0.16, wdt = s * (kind == "cross" ? 0.13 : 0.11);
        const Rgba red = rgb(0xb01810);
        brushStroke(cr, rng, m, m, s - m, s - m, wdt, red);
        brushStroke(cr, rng, s - m, m * 1.1, m * 1.05, s - m, wdt, red);
        Canvas out = withGlow(c, rgb(0x400000), 2, 0.5, 0).crop(0, 0, s, s);
        if (kind == "cross")
            writeCentred(job, e.name, out, 0, e.num("dy", 0));
        else
            job.out->writePicture(e.name, out);
        return;
    }
    if (kind == "hint") {
        // A gold ring with a soft glow, open enough to read the header
        // through it.
        Canvas ring(s, s);
        cairo_t* rc = ring.cr();
        cairo_save(rc);
        cairo_translate(rc, s / 2.0, s / 2.0);
        cairo_scale(rc, 1, 1);
        for (double r : {s * 0.4, s * 0.34}) {
            cairo_new_sub_path(rc);
            cairo_arc(rc, 0, 0, r, 0, 2 * M_PI);
        }
        cairo_restore(rc);
        cairo_set_fill_rule(rc, CAIRO_FILL_RULE_EVEN_ODD);
        fillGold(rc, s * 0.1, s * 0.9);
        cairo_new_path(rc);
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            cairo_move_to(rc, s / 2.0 + std::cos(a) * s * 0.42, s / 2.0 + std::sin(a) * s * 0.42);
            cairo_line_to(rc, s / 2.0 + std::cos(a) * s * 0.49, s / 2.0 + std::sin(a) * s * 0.49);
        }
        cairo_set_line_width(rc, s * 0.025);
        cairo_set_line_cap(rc, CAIRO_LINE_CAP_ROUND);
        cairo_set_source_rgba(rc, 1, 0.9, 0.55, 1);
        cairo_stroke(rc);
        job.out->writePicture(e.name, withGlow(ring, rgb(0xffd860), 4, 0.9, 0).crop(0, 0, s, s));
        return;
    }
    e.fail("kind= is wrong, hint or cross");
}

// The lens: a brass ring with a handle towards the lower right, a pale glass
// that items read on.
Canvas magnifier(int s)
{
    Canvas c(s, s);
    cairo_t* cr = c.cr();
    const double cx = s * 0.5, cy = s * 0.5, r = s * 0.36;
    // Handle.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, M_PI / 4);
    roundedRect(cr, r * 0.95, -s * 0.045, s * 0.2, s * 0.09, s * 0.03);
    fillBrass(cr, -s * 0.045, s * 0.045, 0.9);
    cairo_new_path(cr);
    roundedRect(cr, r * 1.05 + s * 0.02, -s * 0.06, s * 0.14, s * 0.12, s * 0.05);
    Canvas wood = woodTexture(s, s, 7, rgb(0x5a3418), false);
    fillWithTexture(cr, wood, -s / 2.0, -s / 2.0);
    cairo_new_path(cr);
    cairo_restore(cr);
    // Glass.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.99, 0.97, 0.9, 0.97);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 0.9, 0.88, 0.8, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.62, 0.58, 0.5, 0.95);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Rim.
    cairo_arc(cr, cx, cy, r + s * 0.05, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillBrass(cr, cy - r, cy + r);
    cairo_set_source_rgba(cr, 0.22, 0.13, 0.03, 1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    return withShadow(c, 3, 0.45, 2, 3, 0).crop(0, 0, s, s);
}

void paintMagnifierPlate(Job& job, const Entry& e)
{
    writeCentred(job, e.name, magnifier(e.integer("size")), 0, e.num("dy", 0));
}

// A glint over the item, as if seen through the glass.
void glassGlint(Canvas& c)
{
    cairo_t* cr = c.cr();
    const double s = c.width();
    cairo_save(cr);
    cairo_arc(cr, s / 2, s / 2, s * 0.36, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_arc(cr, s * 0.5, s * 0.5, s * 0.3, M_PI * 1.05, M_PI * 1.45);
    cairo_set_line_width(cr, s * 0.035);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void hueTurn(Canvas& c, double degrees)
{
    const double a = degrees * M_PI / 180, cs = std::cos(a), sn = std::sin(a);
    // Rotation about the grey axis (YIQ-style matrix).
    const double m[9] = {0.299 + 0.701 * cs + 0.168 * sn, 0.587 - 0.587 * cs + 0.330 * sn,
                         0.114 - 0.114 * cs - 0.497 * sn, 0.299 - 0.299 * cs - 0.328 * sn,
                         0.587 + 0.413 * cs + 0.035 * sn, 0.114 - 0.114 * cs + 0.292 * sn,
                         0.299 - 0.300 * cs + 1.250 * sn, 0.587 - 0.588 * cs - 1.050 * sn,
                         0.114 + 0.886 * cs - 0.203 * sn};
    c.forEachPixel([&](int, int, uint32_t& p) {
        const uint32_t a8 = p >> 24;
        if (!a8)
            return;
        const double r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        auto ch = [&](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, static_cast<double>(a8))); };
        p = (a8 << 24) | (ch(m[0] * r + m[1] * g + m[2] * b) << 16) | (ch(m[3] * r + m[4] * g + m[5] * b) << 8) |
            ch(m[6] * r + m[7] * g + m[8] * b);
    });
}

struct ItemLook {
    std::string art;
    double hue = 0, sat = 1, bright = 1, rot = 0, scale = 1;
    bool mirror = false;
    bool rim = false;
    bool spot = false;
    Rgba spotColour;
    bool tint = false;
    Rgba tintColour;
    bool ink = false;
    Rgba inkColour;
};

ItemLook parseOps(const Entry& e, const std::string& base, const std::string& ops)
{
    ItemLook look;
    look.art = base;
    look.rim = std::find(e.words.begin(), e.words.end(), "rim") != e.words.end();
    std::stringstream in(ops);
    std::string op;
    while (std::getline(in, op, ',')) {
        const size_t colon = op.find(':');
        const std::string key = op.substr(0, colon), value = colon == std::string::npos ? "" : op.substr(colon + 1);
        const auto number = [&]() {
            char* end = nullptr;
            const double v = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !std::isfinite(v))
                e.fail(key + ": takes a number, found \"" + value + "\"");
            return v;
        };
        const auto colour = [&](bool& on, Rgba& into) {
            double c[4];
            if (!parseColour(value, c))
                e.fail(key + ": takes a colour RRGGBB");
            on = true;
            into = Rgba{c[0], c[1], c[2], c[3]};
        };
        if (key == "art")
            look.art = value;
        else if (key == "hue")
            look.hue = number();
        else if (key == "sat")
            look.sat = number();
        else if (key == "bright")
            look.bright = number();
        else if (key == "rot")
            look.rot = number();
        else if (key == "scale") {
            look.scale = number();
            if (look.scale <= 0 || look.scale > 4)
                e.fail("scale: takes a number above 0 and at most 4");
        }
        else if (key == "mirror")
            look.mirror = true;
        else if (key == "spot")
            colour(look.spot, look.spotColour);
        else if (key == "ink")
            colour(look.ink, look.inkColour);
        else if (key == "tint")
            colour(look.tint, look.tintColour);
        else if (!key.empty())
            e.fail("unknown item change \"" + key + "\"");
    }
    return look;
}

// The item drawn to sit in the lens of size s, graded like the rest of the
// clip art, with the changes of the look; shadowed for the picture, bare
// for measuring it against the glass.
Canvas placedItem(const Job& job, const Entry& e, const ItemLook& look, int s, bool shadowed)
{
    if (!job.art->has(look.art))
        e.fail("no clip art \"" + look.art + "\"");
    if (!job.art->inPeriod(look.art))
        e.fail("clip art \"" + look.art + "\" does not fit the game's period");
    const double box = s * 0.56 * look.scale;
    Canvas art = job.art->render(look.art, box, box);
    // Drawings whose page is mostly empty are drawn again larger, so the
    // thing itself fills the box.
    int x, y, w, h;
    if (art.opaqueBounds(8, &x, &y, &w, &h)) {
        const double grow = std::min(4.0, box / std::max(w, h));
        if (grow > 1.1) {
            art = job.art->render(look.art, box * grow, box * grow);
            if (art.opaqueBounds(8, &x, &y, &w, &h))
                art = art.crop(x, y, w, h);
        }
    }
    colourGrade(art, 0.85, rgb(0xffe0b0), 0.08, 1.0);
    if (look.hue != 0)
        hueTurn(art, look.hue);
    if (look.sat != 1 || look.bright != 1)
        adjust(art, look.bright, look.sat, 1.0);
    if (look.tint)
        // Pale and grey items take a colour a hue turn cannot give them.
        colourGrade(art, 0.3, look.tintColour, 0.85, 1.0);
    if (look.ink) {
        // Line art's dark strokes take the colour, its pale parts stay.
        const Rgba ink = look.inkColour;
        art.forEachPixel([&](int, int, uint32_t& p) {
            const double a = (p >> 24) / 255.0;
            if (a <= 0)
                return;
            const double r = ((p >> 16) & 0xff) / 255.0 / a, g = ((p >> 8) & 0xff) / 255.0 / a,
                         b = (p & 0xff) / 255.0 / a;
            const double light = std::clamp(0.3 * r + 0.59 * g + 0.11 * b, 0.0, 1.0);
            const auto ch = [&](double from, double to) {
                return static_cast<uint32_t>(std::clamp(to * (1 - light) + from * light, 0.0, 1.0) * a * 255 + 0.5);
            };
            p = (p & 0xff000000) | (ch(r, ink.r) << 16) | (ch(g, ink.g) << 8) | ch(b, ink.b);
        });
    }
    if (look.rim) {
        // A dark ink line round a pale item, so it reads on the pale glass.
        Canvas out(art.width() + 4, art.height() + 4);
        cairo_t* oc = out.cr();
        cairo_set_source_rgba(oc, 0.2, 0.12, 0.05, 1);
        for (int k = 0; k < 8; ++k)
            cairo_mask_surface(oc, art.surface(), 2 + 1.5 * std::cos(k * M_PI / 4), 2 + 1.5 * std::sin(k * M_PI / 4));
        out.draw(art, 2, 2);
        art = std::move(out);
    }
    Canvas c(s, s);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, s / 2.0, s / 2.0);
    cairo_rotate(cr, look.rot * M_PI / 180);
    if (look.mirror)
        cairo_scale(cr, -1, 1);
    Canvas drawn = shadowed ? withShadow(art, 2, 0.4, 1, 2, 4) : std::move(art);
    cairo_set_source_surface(cr, drawn.surface(), -drawn.width() / 2.0, -drawn.height() / 2.0);
    cairo_paint(cr);
    cairo_restore(cr);
    if (look.spot) {
        // A small stain on the item: only where the item is.
        Canvas stain(s, s);
        cairo_t* sc = stain.cr();
        cairo_arc(sc, s * 0.56, s * 0.45, s * 0.06, 0, 2 * M_PI);
        stain.setSource(look.spotColour);
        cairo_fill(sc);
        blur(stain, 1);
        cairo_set_source_surface(cr, stain.surface(), 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    return c;
}

// The share of the item's body whose colour stands clear of the glass under
// it; the glass is the lens's, painted at the same size and anchor.
double standsOut(const Canvas& item, const Canvas& glass, int* clearOut)
{
    const std::vector<uint8_t> a = item.rgba(), b = glass.rgba();
    long body = 0, clear = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        if (a[i + 3] < 128)
            continue;
        ++body;
        const double dr = (a[i] - b[i]) / 255.0, dg = (a[i + 1] - b[i + 1]) / 255.0, db = (a[i + 2] - b[i + 2]) / 255.0;
        if (std::sqrt(0.3 * dr * dr + 0.59 * dg * dg + 0.11 * db * db) >= ITEM_CONTRAST)
            ++clear;
    }
    *clearOut = clear;
    return body ? double(clear) / body : 0;
}

// Pixels where one picture shows what the other does not, or a colour the
// glass would let a player tell apart.
int changedPixels(const Canvas& a, const Canvas& b)
{
    const std::vector<uint8_t> p = a.rgba(), q = b.rgba();
    int changed = 0;
    for (size_t i = 0; i + 3 < p.size() && i + 3 < q.size(); i += 4) {
        const bool inP = p[i + 3] >= 128, inQ = q[i + 3] >= 128;
        if (inP != inQ) {
            ++changed;
            continue;
        }
        if (!inP)
            continue;
        const double dr = (p[i] - q[i]) / 255.0, dg = (p[i + 1] - q[i + 1]) / 255.0, db = (p[i + 2] - q[i + 2]) / 255.0;
        if (std::sqrt(0.3 * dr * dr + 0.59 * dg * dg + 0.11 * db * db) >= LOOK_CONTRAST)
            ++changed;
    }
    return changed;
}

Canvas itemPicture(const Job& job, const Entry& e, const ItemLook& look, int s, const std::string& name)
{
    int clear = 0;
    const double share = standsOut(placedItem(job, e, look, s, false), magnifier(s), &clear);
    if (clear < ITEM_MIN_CLEAR || share < ITEM_MIN_SHARE)
        e.fail("the item \"" + name + "\" (" + look.art + ") does not stand out from the lens: " +
               std::to_string(clear) + " of its pixels (" + std::to_string(int(share * 100)) +
               " %) differ from the glass, at least " + std::to_string(ITEM_MIN_CLEAR) + " and " +
               std::to_string(int(ITEM_MIN_SHARE * 100)) + " % are needed (give it a rim)");
    Canvas c = placedItem(job, e, look, s, true);
    glassGlint(c);
    return c;
}

void paintEvidence(Job& job, const Entry& e)
{
    const int s = e.integer("lens");
    const std::string art = e.str("art");
    writeCentred(job, e.name, itemPicture(job, e, parseOps(e, art, ""), s, e.name), 0, e.num("dy", 0));
    const Canvas plain = placedItem(job, e, parseOps(e, art, ""), s, false);
    for (const char* variant : {"vd", "df", "sm"}) {
        if (!e.has(variant))
            continue;
        const ItemLook look = parseOps(e, art, e.str(variant));
        const int changed = changedPixels(plain, placedItem(job, e, look, s, false));
        if (changed < ITEM_MIN_CHANGE)
            e.fail("the look \"" + e.name + "_" + variant + "\" (" + e.str(variant) + ") changes " +
                   std::to_string(changed) + " pixels of the item, at least " + std::to_string(ITEM_MIN_CHANGE) +
                   " are needed for a player to see the change");
        writeCentred(job, e.name + "_" + variant, itemPicture(job, e, look, s, e.name + "_" + variant), 0,
                     e.num("dy", 0));
    }
}

}  // namespace

void addLineupPainters(PainterTable& table)
{
    table["lineupplate"] = paintLineupPlate;
    table["nameplate"] = paintNamePlate;
    table["lineupmark"] = paintLineupMark;
    table["magnifierplate"] = paintMagnifierPlate;
    table["evidence"] = paintEvidence;
}
