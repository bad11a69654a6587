/*
 * Draws the still-life art with cairo: named objects (a revolver and the tools of its case, and
 * harbour props), two painted grounds, and an oil-painting treatment with a gilt frame. drawObject
 * finds the name in SHAPES, scales the context so that the object's fixed design page fits the
 * requested height, and hands the context to one draw function. The draw functions build paths and
 * pass them to shared helpers. fillMetal and shadeRound keep the path, and outline strokes it and
 * then clears it, so every shape is drawn as a fill followed by an outline. Options come from the
 * Entry with defaults, and every noise and texture is seeded, either from an argument or from a
 * constant. paintInOils unpacks the pixels, runs an integer Kuwahara filter, adds brush relief,
 * canvas weave and a varnish tint, and then paints the frame over the border.
 */
#include "stilllife.h"

#include "paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// ---- Metals and wood

struct Metal {
    // Three tones of one metal: light for highlights, mid for the body and dark for the shadowed
    // side. fillMetal, screw and the others build their gradients from them.
    Rgba light, mid, dark;
};

// Any finish other than nickel, brass or steel falls through to the blued-steel tones, which are
// also drawRevolver's default.
Metal metalOf(const std::string& finish)
{
    if (finish == "nickel")
        return Metal{rgb(0xf0f2f4), rgb(0x9aa2aa), rgb(0x3a4048)};
    if (finish == "brass")
        return Metal{rgb(0xfff0b0), rgb(0xc8962e), rgb(0x5a3a0e)};
    if (finish == "steel")
        return Metal{rgb(0xe0e6ec), rgb(0x7a848e), rgb(0x262c32)};
    // Blued steel.
    return Metal{rgb(0x9aa8c0), rgb(0x2c3444), rgb(0x0a0c12)};
}

// Fills the current path with a vertical gradient from y0 to y1: mid at the top, a bright band at
// 18%, easing back to mid by 70%, and dark at the bottom. The path is kept, so a following
// outline() strokes the same shape. Callers pass the shape's own top and bottom so that the band
// lands on it.
void fillMetal(cairo_t* cr, double y0, double y1, const Metal& m)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    const auto stop = [&](double at, const Rgba& c) { cairo_pattern_add_color_stop_rgb(p, at, c.r, c.g, c.b); };
    stop(0.0, m.mid);
    stop(0.18, m.light);
    stop(0.32, mixColour(m.light, m.mid, 0.6));
    stop(0.7, m.mid);
    stop(1.0, m.dark);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

// Unlike the fill helpers, this consumes the path. Each fill-then-outline pair therefore leaves
// the context empty for the next shape.
void outline(cairo_t* cr, double width, double alpha = 0.85)
{
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0.04, 0.03, 0.02, alpha);
    cairo_stroke(cr);
}

// Light from above on a turned part: the current path (kept) brightened
// with highlight at y0, clear from mid (0 .. 1) and darkened toward y1.
void shadeRound(cairo_t* cr, double y0, double y1, double highlight, double mid, double shadow)
{
    cairo_pattern_t* round = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(round, 0, 1, 1, 1, highlight);
    cairo_pattern_add_color_stop_rgba(round, mid, 1, 1, 1, 0);
    // Between mid and 1 the part darkens toward the shadow alpha. For example, drawRod's (5, 35,
    // 0.25, 0.4, 0.4) is fully clear at y = 5 + 0.4 * 30 = 17.
    cairo_pattern_add_color_stop_rgba(round, 1, 0, 0, 0, shadow);
    cairo_set_source(cr, round);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(round);
}

// A slotted head at (x, y). The radial gradient's light centre sits 0.4r up and to the left, and
// the slot is a line across 80% of the radius on each side, at angle slot radians.
void screw(cairo_t* cr, double x, double y, double r, const Metal& m, double slot)
{
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, r * 0.1, x, y, r);
    cairo_pattern_add_color_stop_rgb(p, 0, m.light.r, m.light.g, m.light.b);
    cairo_pattern_add_color_stop_rgb(p, 1, m.dark.r, m.dark.g, m.dark.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    outline(cr, r * 0.25);
    // The slot is a new subpath, because outline() has already cleared the circle.
    cairo_move_to(cr, x - r * 0.8 * std::cos(slot), y - r * 0.8 * std::sin(slot));
    cairo_line_to(cr, x + r * 0.8 * std::cos(slot), y + r * 0.8 * std::sin(slot));
    cairo_set_line_width(cr, r * 0.3);
    cairo_set_source_rgba(cr, 0.02, 0.02, 0.02, 0.9);
    cairo_stroke(cr);
}

// Any other name, including revolverGrip's default "walnut", gets the last colour.
Rgba woodColour(const std::string& name)
{
    if (name == "ebony")
        return rgb(0x2e2018);
    if (name == "ivory")
        return rgb(0xe6d8b8);
    if (name == "rosewood")
        return rgb(0x7a2a1c);
    return rgb(0x7a4420);
}

// ---- The revolver, drawn on a 600 x 320 page, barrel to the right.

void revolverGrip(cairo_t* cr, const Entry& e, const Metal& m)
{
    // The butt's metal cap and the strap round the wood.
    cairo_move_to(cr, 140, 134);
    // The metal strap and butt cap are one closed curve, running from where the grip meets the
    // frame down to the butt and back. The gradient spans y 130..310, so it covers the whole grip.
    cairo_curve_to(cr, 112, 186, 84, 240, 66, 298);
    cairo_curve_to(cr, 88, 312, 132, 312, 156, 300);
    cairo_curve_to(cr, 166, 250, 180, 204, 198, 160);
    cairo_close_path(cr);
    fillMetal(cr, 130, 310, m);
    outline(cr, 2.5);
    // The wood panel, inset.
    cairo_move_to(cr, 146, 146);
    cairo_curve_to(cr, 122, 192, 98, 240, 82, 290);
    cairo_curve_to(cr, 100, 298, 128, 298, 146, 290);
    cairo_curve_to(cr, 156, 246, 170, 206, 188, 166);
    cairo_close_path(cr);
    // grip= picks both the colour and the grain's seed, so entries with the same grip name get
    // identical grain.
    const Rgba wood = woodColour(e.str("grip", "walnut"));
    // The panel path is copied because the checkering stroke below consumes the current path. The
    // copy is appended again after cairo_restore for the outline.
    cairo_path_t* panel = cairo_copy_path(cr);
    Canvas grain = woodTexture(600, 320, Rng::seedOf("grip" + e.str("grip", "walnut")), wood, true);
    // save/restore bound the clip: grain, checkering and sheen paint only inside the panel, and
    // the screw and ring after the restore are unclipped.
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_set_source_surface(cr, grain.surface(), 0, 0);
    cairo_paint(cr);
    // Checkering: two sets of fine grooves in a panel of the wood.
    cairo_set_line_width(cr, 1.1);
    cairo_set_source_rgba(cr, 0.05, 0.03, 0.02, 0.55);
    // The grooves are 7 units apart at plus and minus 45 degrees. Each pass draws (t,140) to
    // (t+160,300) and (t+160,140) to (t,300). Starting at -200 leaves no gap at the panel's left
    // side; lines outside the clip leave no mark.
    for (double t = -200; t < 400; t += 7) {
        cairo_move_to(cr, t, 140);
        cairo_line_to(cr, t + 160, 300);
        cairo_move_to(cr, t + 160, 140);
        cairo_line_to(cr, t, 300);
    }
    cairo_stroke(cr);
    // A sheen along the front edge.
    cairo_pattern_t* sheen = cairo_pattern_create_linear(80, 0, 190, 0);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 0, 0, 0, 0.35);
    cairo_pattern_add_color_stop_rgba(sheen, 0.7, 1, 0.9, 0.7, 0.12);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 0, 0, 0, 0.25);
    cairo_set_source(cr, sheen);
    cairo_paint(cr);
    cairo_pattern_destroy(sheen);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, panel);
    cairo_path_destroy(panel);
    outline(cr, 2);
    // The grip screw is always nickel, whatever the finish.
    screw(cr, 132, 222, 7, metalOf("nickel"), 0.6);
    // ring= defaults to 1, and 0 leaves the butt ring off. The ring is stroked 5 wide in the mid
    // tone with its path kept, then re-stroked thin and faint dark along its centre.
    if (e.integer("ring", 1)) {
        cairo_arc(cr, 104, 306, 10, 0, 2 * M_PI);
        cairo_set_line_width(cr, 5);
        cairo_set_source_rgb(cr, m.mid.r, m.mid.g, m.mid.b);
        cairo_stroke_preserve(cr);
        outline(cr, 1.2, 0.6);
    }
}

// The guard and trigger are drawn before the frame, so the frame fill covers their upper ends.
void revolverFrame(cairo_t* cr, const Entry& e, const Metal& m)
{
    // Trigger guard, behind the frame.
    cairo_move_to(cr, 206, 150);
    cairo_curve_to(cr, 198, 192, 214, 212, 238, 212);
    cairo_curve_to(cr, 262, 212, 272, 188, 266, 150);
    cairo_set_line_width(cr, 9);
    cairo_set_source_rgb(cr, m.mid.r, m.mid.g, m.mid.b);
    // Two strokes of the same path: a 9-wide mid-tone band, then a 3-wide half-transparent light
    // line down its centre as a highlight.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, m.light.r, m.light.g, m.light.b, 0.5);
    cairo_stroke(cr);
    // Trigger.
    cairo_move_to(cr, 240, 150);
    cairo_curve_to(cr, 238, 170, 230, 184, 220, 192);
    cairo_set_line_width(cr, 7);
    // This round cap stays set on the context for the later strokes of the drawing.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, m.dark.r, m.dark.g, m.dark.b);
    cairo_stroke(cr);
    // The frame: recoil shield, top strap and the floor under the cylinder.
    cairo_move_to(cr, 128, 104);
    cairo_curve_to(cr, 132, 84, 148, 70, 168, 68);
    cairo_line_to(cr, 284, 68);
    cairo_line_to(cr, 284, 156);
    cairo_line_to(cr, 198, 162);
    // The frame closes back through (140,134), the first point of the grip strap, so the frame and
    // grip meet without a gap.
    cairo_line_to(cr, 140, 134);
    cairo_close_path(cr);
    fillMetal(cr, 66, 164, m);
    outline(cr, 2.5);
    // screws= defaults to 3. Values above 3 are capped by the table, and 0 or less draws none.
    // Each screw's slot is at 0.4 + i radians, so no two slots line up.
    const int screws = e.integer("screws", 3);
    const double places[3][2] = {{158, 118}, {262, 146}, {150, 90}};
    for (int i = 0; i < screws && i < 3; ++i)
        screw(cr, places[i][0], places[i][1], 6, m, 0.4 + i);
}

// The cylinder block spans x 172..268. drawRevolver draws it after the barrel, so it covers the
// barrel's back end at 268.
void revolverCylinder(cairo_t* cr, const Entry& e, const Metal& m)
{
    roundedRect(cr, 172, 76, 96, 76, 14);
    fillMetal(cr, 76, 152, m);
    outline(cr, 2.5);
    // Flutes between the chambers.
    const int flutes = e.integer("flutes", 3);
    for (int k = 0; k < flutes; ++k) {
        // Flutes are spread evenly from y 86 to 144: with flutes=3 they sit at 86, 115 and 144.
        // max(1, flutes - 1) keeps a single flute from dividing by zero and puts it at 86.
        const double y = 86 + k * (58.0 / std::max(1, flutes - 1));
        roundedRect(cr, 186, y - 5, 68, 10, 5);
        cairo_set_source_rgba(cr, m.dark.r, m.dark.g, m.dark.b, 0.85);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.2);
        cairo_set_source_rgba(cr, m.light.r, m.light.g, m.light.b, 0.5);
        cairo_stroke(cr);
    }
    // The front ring of the cylinder.
    cairo_rectangle(cr, 262, 78, 6, 72);
    // This dark band over x 262..268 marks the cylinder's front face where it meets the barrel.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
}

void revolverBarrel(cairo_t* cr, const Entry& e, const Metal& m)
{
    // barrel=short puts the muzzle at x 470; any other value puts it at 572 on the 600-wide page.
    const double end = e.str("barrel", "long") == "short" ? 470 : 572;
    // Ejector housing under the barrel, then the barrel and its rib.
    const double housing = std::min(end - 60, 480.0);
    roundedRect(cr, 276, 104, housing - 276, 20, 9);
    fillMetal(cr, 104, 124, m);
    outline(cr, 2);
    // The ejector head is always steel, whatever the finish.
    cairo_arc(cr, housing + 4, 114, 8, 0, 2 * M_PI);
    fillMetal(cr, 106, 122, metalOf("steel"));
    outline(cr, 1.5);
    cairo_rectangle(cr, 268, 80, end - 268, 26);
    fillMetal(cr, 80, 106, m);
    outline(cr, 2.5);
    // The rib runs from x 268 and stops 8 short of the muzzle.
    cairo_rectangle(cr, 268, 74, end - 276, 7);
    fillMetal(cr, 74, 81, m);
    outline(cr, 1.5);
    // The muzzle's crown.
    cairo_rectangle(cr, end - 10, 78, 10, 30);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    // sight= defaults to 1. The blade curves up to about y 49, between 40 and 12 units back from
    // the muzzle.
    if (e.integer("sight", 1)) {
        cairo_move_to(cr, end - 40, 75);
        cairo_curve_to(cr, end - 37, 56, end - 24, 49, end - 15, 51);
        cairo_line_to(cr, end - 12, 75);
        cairo_close_path(cr);
        fillMetal(cr, 49, 75, m);
        outline(cr, 1.8);
    }
}

void revolverHammer(cairo_t* cr, const Entry& e, const Metal& m)
{
    cairo_save(cr);
    // Cocked, it turns back about its pin.
    if (e.str("hammer", "down") == "cocked") {
        cairo_translate(cr, 150, 100);
        cairo_rotate(cr, -0.55);
        cairo_translate(cr, -150, -100);
    }
    cairo_move_to(cr, 152, 104);
    cairo_line_to(cr, 170, 70);
    cairo_curve_to(cr, 164, 60, 148, 52, 122, 48);
    cairo_curve_to(cr, 112, 47, 108, 56, 116, 60);
    cairo_curve_to(cr, 130, 66, 138, 82, 136, 104);
    cairo_close_path(cr);
    fillMetal(cr, 46, 104, m);
    outline(cr, 2.2);
    // Checkering on the spur.
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    // Five short grooves stepped 5 right and 1.2 down each. They are drawn inside the saved state,
    // so they turn with a cocked hammer.
    for (int k = 0; k < 5; ++k) {
        cairo_move_to(cr, 120 + k * 5, 50 + k * 1.2);
        cairo_line_to(cr, 123 + k * 5, 58 + k * 1.2);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Parts are painted back to front (grip, frame, barrel, cylinder, hammer), so each overlaps the
// earlier ones where they meet. The glint is painted last.
void drawRevolver(cairo_t* cr, const Entry& e)
{
    const Metal m = metalOf(e.str("finish", "blued"));
    revolverGrip(cr, e, m);
    revolverFrame(cr, e, m);
    revolverBarrel(cr, e, m);
    revolverCylinder(cr, e, m);
    revolverHammer(cr, e, m);
    // A long glint along the top of the barrel and cylinder.
    cairo_move_to(cr, 180, 84);
    cairo_line_to(cr, 262, 84);
    cairo_move_to(cr, 272, 86);
    // The glint stops 20 or 22 short of the muzzle: 450 against the short barrel's 470, and 550
    // against the long barrel's 572.
    cairo_line_to(cr, e.str("barrel", "long") == "short" ? 450 : 550, 86);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_stroke(cr);
}

// ---- The case's tools, each on its own page.

void drawCartridge(cairo_t* cr, const Entry& e)
{
    // 200 x 60: rim, brass case, lead bullet.
    const Metal brass = metalOf("brass");
    // The case starts at x 9, overlapping the rim's right edge by one unit so no seam shows.
    roundedRect(cr, 0, 2, 10, 56, 2);
    fillMetal(cr, 2, 58, brass);
    outline(cr, 1.5);
    cairo_rectangle(cr, 9, 7, 122, 46);
    fillMetal(cr, 7, 53, brass);
    outline(cr, 1.5);
    cairo_move_to(cr, 130, 9);
    cairo_line_to(cr, 160, 9);
    cairo_curve_to(cr, 186, 11, 198, 24, 198, 30);
    cairo_curve_to(cr, 198, 36, 186, 49, 160, 51);
    cairo_line_to(cr, 130, 51);
    cairo_close_path(cr);
    // bullet=copper gives copper tones; any other value, including the default, gives grey lead
    // tones.
    fillMetal(cr, 9, 51, e.str("bullet", "lead") == "copper" ? Metal{rgb(0xffc8a0), rgb(0xb86a3a), rgb(0x4a200a)}
                                                              : Metal{rgb(0xc8ccd0), rgb(0x70747a), rgb(0x2a2c30)});
    outline(cr, 1.5);
}

// Reads no options, so every rod is the same.
void drawRod(cairo_t* cr, const Entry&)
{
    // 700 x 40: wooden handle, brass ferrule, steel rod, slotted jag.
    roundedRect(cr, 2, 5, 74, 30, 13);
    // Fixed grain seed 5, not taken from the entry.
    fillWithTexture(cr, woodTexture(700, 40, 5, rgb(0x6a3a18), false), 0, 0);
    shadeRound(cr, 5, 35, 0.25, 0.4, 0.4);
    outline(cr, 1.5);
    cairo_rectangle(cr, 72, 9, 14, 22);
    fillMetal(cr, 9, 31, metalOf("brass"));
    outline(cr, 1.2);
    cairo_rectangle(cr, 86, 16, 580, 8);
    fillMetal(cr, 16, 24, metalOf("steel"));
    outline(cr, 1);
    roundedRect(cr, 664, 12, 34, 16, 4);
    fillMetal(cr, 12, 28, metalOf("steel"));
    outline(cr, 1.2);
    cairo_rectangle(cr, 672, 18, 24, 4);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
    cairo_fill(cr);
}

void drawTurnscrew(cairo_t* cr, const Entry&)
{
    // 420 x 60: fluted wooden handle, ferrule, flat blade.
    cairo_move_to(cr, 10, 30);
    cairo_curve_to(cr, 10, 6, 60, 2, 120, 8);
    cairo_curve_to(cr, 170, 12, 190, 16, 196, 20);
    cairo_line_to(cr, 196, 40);
    cairo_curve_to(cr, 190, 44, 170, 48, 120, 52);
    cairo_curve_to(cr, 60, 58, 10, 54, 10, 30);
    cairo_close_path(cr);
    fillWithTexture(cr, woodTexture(420, 60, 9, rgb(0x8a5024), false), 0, 0);
    shadeRound(cr, 4, 56, 0.3, 0.35, 0.45);
    outline(cr, 1.5);
    // The flutes fan out: each line runs from x 40 to 170, and its end moves away from y 30 by 30%
    // of its offset. So 18 ends at 14.4, 30 stays at 30, and 42 ends at 45.6.
    for (double y : {18.0, 30.0, 42.0}) {
        cairo_move_to(cr, 40, y);
        cairo_line_to(cr, 170, y + (y - 30) * 0.3);
    }
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.02, 0.45);
    cairo_stroke(cr);
    // The ferrule starts at 194, two units inside the handle's end at 196, which hides the joint.
    cairo_rectangle(cr, 194, 18, 22, 24);
    fillMetal(cr, 18, 42, metalOf("brass"));
    outline(cr, 1.2);
    // The blade is a 12-high shank from x 216 to 390 that flares to a 20-high tip at 414.
    cairo_move_to(cr, 216, 24);
    cairo_line_to(cr, 390, 24);
    cairo_line_to(cr, 414, 20);
    cairo_line_to(cr, 414, 40);
    cairo_line_to(cr, 390, 36);
    cairo_line_to(cr, 216, 36);
    cairo_close_path(cr);
    fillMetal(cr, 20, 40, metalOf("steel"));
    outline(cr, 1.2);
}

void drawOiler(cairo_t* cr, const Entry& e)
{
    // 240 x 100: a flat oil bottle of glass lying on its side, corked.
    const Rgba glass = e.has("glass") ? rgb(std::stoi(e.str("glass"), nullptr, 16)) : rgb(0x3a6a3a);
    // The body and neck are two subpaths of one path, so the glass gradient and the outline treat
    // them as one shape.
    roundedRect(cr, 4, 8, 150, 84, 20);
    cairo_move_to(cr, 150, 26);
    cairo_curve_to(cr, 170, 30, 176, 38, 184, 40);
    cairo_line_to(cr, 184, 60);
    cairo_curve_to(cr, 176, 62, 170, 70, 150, 74);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 8, 0, 92);
    // The channels are scaled by 1.6 at the top and 0.4 at the bottom, giving a lit top and a dark
    // underside in the glass's own hue.
    cairo_pattern_add_color_stop_rgba(p, 0, glass.r * 1.6, glass.g * 1.6, glass.b * 1.6, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.25, glass.r, glass.g, glass.b, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, glass.r * 0.4, glass.g * 0.4, glass.b * 0.4, 0.95);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    outline(cr, 1.8);
    // Oil inside, and a paper label.
    roundedRect(cr, 14, 50, 130, 36, 14);
    cairo_set_source_rgba(cr, 0.55, 0.4, 0.08, 0.55);
    cairo_fill(cr);
    cairo_rectangle(cr, 40, 22, 70, 56);
    cairo_set_source_rgb(cr, 0.9, 0.84, 0.68);
    cairo_fill_preserve(cr);
    outline(cr, 1, 0.5);
    for (double y : {36.0, 48.0, 60.0}) {
        cairo_move_to(cr, 50, y);
        cairo_line_to(cr, 100, y);
    }
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 0.3, 0.15, 0.08, 0.6);
    cairo_stroke(cr);
    // The cork sits in the neck opening, and its grain uses the fixed seed 3.
    roundedRect(cr, 184, 38, 50, 24, 6);
    fillWithTexture(cr, woodTexture(240, 100, 3, rgb(0xa07850), false), 0, 0);
    outline(cr, 1.5);
    // This white streak is drawn last, so the reflection lies over the label too.
    cairo_move_to(cr, 20, 20);
    cairo_line_to(cr, 130, 20);
    cairo_set_line_width(cr, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
    cairo_stroke(cr);
}

// finish= defaults to brass; other names go through metalOf.
void drawTin(cairo_t* cr, const Entry& e)
{
    // 100 x 100: a round tin of percussion caps seen from above, its lid
    // stamped with a star.
    const Metal m = metalOf(e.str("finish", "brass"));
    cairo_arc(cr, 50, 50, 47, 0, 2 * M_PI);
    fillMetal(cr, 3, 97, m);
    outline(cr, 2);
    cairo_arc(cr, 50, 50, 38, 0, 2 * M_PI);
    // The lid's light centre is offset up and to the left, to (38, 36), and fades to the mid tone
    // at radius 40.
    cairo_pattern_t* p = cairo_pattern_create_radial(38, 36, 4, 50, 50, 40);
    cairo_pattern_add_color_stop_rgb(p, 0, m.light.r, m.light.g, m.light.b);
    cairo_pattern_add_color_stop_rgb(p, 1, m.mid.r, m.mid.g, m.mid.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    outline(cr, 1.2, 0.5);
    for (int k = 0; k < 10; ++k) {
        // The star has ten vertices 36 degrees apart, alternating between radius 26 (even k, the
        // points) and 11 (odd k, the notches). Starting at -90 degrees puts the first point
        // straight up.
        const double a = k * M_PI / 5 - M_PI / 2, r = k % 2 ? 11 : 26;
        if (k == 0)
            cairo_move_to(cr, 50 + r * std::cos(a), 50 + r * std::sin(a));
        else
            cairo_line_to(cr, 50 + r * std::cos(a), 50 + r * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, m.dark.r, m.dark.g, m.dark.b, 0.55);
    cairo_fill(cr);
}

void drawKey(cairo_t* cr, const Entry&)
{
    // 200 x 70: the case's brass key.
    const Metal brass = metalOf("brass");
    cairo_arc(cr, 34, 35, 30, 0, 2 * M_PI);
    // The inner circle is traced in the opposite direction, so under the default winding rule the
    // bow's hole stays unfilled.
    cairo_arc_negative(cr, 34, 35, 14, 2 * M_PI, 0);
    fillMetal(cr, 5, 65, brass);
    outline(cr, 1.8);
    cairo_rectangle(cr, 62, 29, 112, 12);
    fillMetal(cr, 29, 41, brass);
    outline(cr, 1.5);
    // The bit hangs below the end of the stem, from x 146 to 176, with a notch from 160 to 168
    // reaching up to y 56.
    cairo_move_to(cr, 146, 41);
    cairo_line_to(cr, 176, 41);
    cairo_line_to(cr, 176, 66);
    cairo_line_to(cr, 168, 66);
    cairo_line_to(cr, 168, 56);
    cairo_line_to(cr, 160, 56);
    cairo_line_to(cr, 160, 66);
    cairo_line_to(cr, 146, 66);
    cairo_close_path(cr);
    fillMetal(cr, 41, 66, brass);
    outline(cr, 1.5);
}

// ---- Painted harbour things, on pages of their own size.

void drawGull(cairo_t* cr, const Entry& e)
{
    // 120 x 50: the quick stroke a painter makes for a gull in flight.
    const bool dark = e.str("tone", "light") == "dark";
    // One closed shape: two upper arcs meet at (60, 30) and two lower arcs return through (60,
    // 40). The wings are thick at the body and come to points at the tips.
    cairo_move_to(cr, 4, 30);
    cairo_curve_to(cr, 22, 8, 44, 8, 60, 30);
    cairo_curve_to(cr, 76, 8, 98, 8, 116, 30);
    cairo_curve_to(cr, 98, 18, 78, 20, 60, 40);
    cairo_curve_to(cr, 42, 20, 22, 18, 4, 30);
    cairo_close_path(cr);
    // tone=dark gives a near-black fill and any other value a near-white one; both get the same
    // outline colour.
    cairo_set_source_rgba(cr, dark ? 0.15 : 0.95, dark ? 0.15 : 0.94, dark ? 0.18 : 0.9, 1);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 0.2, 0.2, 0.25, 0.8);
    cairo_stroke(cr);
}

void drawHouse(cairo_t* cr, const Entry& e, double pageW)
{
    // pageW x 300: walls, a steep roof, chimney, windows lit or dark, door.
    const double w = pageW, top = 110;
    // wall= and roof= are hexadecimal colour strings read with base 16.
    const Rgba wall = rgb(std::stoi(e.str("wall", "b89a78"), nullptr, 16));
    const Rgba roof = rgb(std::stoi(e.str("roof", "6a3a2a"), nullptr, 16));
    // chimney= defaults to 1. The chimney is drawn first, so the roof fill covers its base.
    if (e.integer("chimney", 1)) {
        cairo_rectangle(cr, w * 0.68, 14, w * 0.12, 80);
        cairo_set_source_rgb(cr, 0.42, 0.26, 0.2);
        cairo_fill_preserve(cr);
        outline(cr, 2, 0.6);
    }
    cairo_move_to(cr, 0, top);
    cairo_line_to(cr, w / 2, 8);
    cairo_line_to(cr, w, top);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, roof.r, roof.g, roof.b);
    cairo_fill_preserve(cr);
    outline(cr, 2.5, 0.6);
    // The walls sit 4 in from each side under the eaves. Their diagonal gradient darkens to 60%
    // toward the lower right.
    cairo_rectangle(cr, 4, top, w - 8, 300 - top);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, w, 300);
    cairo_pattern_add_color_stop_rgb(p, 0, wall.r, wall.g, wall.b);
    cairo_pattern_add_color_stop_rgb(p, 1, wall.r * 0.6, wall.g * 0.6, wall.b * 0.6);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    outline(cr, 2.5, 0.6);
    // Two rows of windows; lit= names which (1-based, by rows) glow.
    const std::string lit = "," + e.str("lit", "") + ",";
    // One column per 70 units of width, with at least one: the default w=220 gives 3.
    const int cols = std::max(1, int(w / 70));
    int n = 0;
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < cols; ++c) {
            ++n;
            // With w=220 and 3 columns, x = (c + 0.5) * 73.3 - 14, giving 22.7, 96 and 169.3. The
            // rows are at y 140 and 220.
            const double x = (c + 0.5) * w / cols - 14, y = top + 30 + row * 80;
            // The middle column of the lower row is the door, which runs to the ground. It still
            // uses up its number, so with 3 columns window 5 never lights.
            if (row == 1 && c == cols / 2) {
                cairo_rectangle(cr, x - 2, y, 32, 300 - y);
                cairo_set_source_rgb(cr, 0.25, 0.14, 0.08);
                cairo_fill(cr);
                continue;
            }
            cairo_rectangle(cr, x, y, 28, 40);
            const bool on = lit.find("," + std::to_string(n) + ",") != std::string::npos;
            if (on)
                cairo_set_source_rgb(cr, 1.0, 0.82, 0.4);
            else
                cairo_set_source_rgb(cr, 0.12, 0.14, 0.2);
            cairo_fill_preserve(cr);
            outline(cr, 2, 0.7);
        }
}

void drawBeam(cairo_t* cr, const Entry&)
{
    // 600 x 200: the lamp's beam fanning out to the right.
    cairo_move_to(cr, 0, 100);
    cairo_line_to(cr, 600, 0);
    cairo_line_to(cr, 600, 200);
    cairo_close_path(cr);
    // The fill fades from 0.85 opaque at the lamp to fully clear at x 600, so the beam dissolves
    // into whatever is behind it.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 600, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.7, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.9, 0.6, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A drawing name and its design page size. pageW 0 marks a width taken from the entry.
struct Shape {
    const char* name;
    double pageW, pageH;
};

// drawObject takes the first entry whose name matches.
const Shape SHAPES[] = {{"revolver", 600, 320}, {"cartridge", 200, 60}, {"rod", 700, 40},
                        {"turnscrew", 420, 60},  {"oiler", 240, 100},    {"key", 200, 70},
                        {"gull", 120, 50},       {"house", 0, 300},      {"beam", 600, 200},
                        {"tin", 100, 100}};

}  // namespace

// A name that is not in SHAPES reaches e.fail. Each draw function works in page units after the
// scaling below.
Canvas drawObject(const Entry& e, double h)
{
    const std::string name = e.str("draw");
    for (const Shape& s : SHAPES) {
        if (name != s.name)
            continue;
        // A house's page is as wide as its w= says (per 300 high).
        const double pageW = s.pageW > 0 ? s.pageW : e.num("w", 220);
        // The scale comes from the height alone, so the page keeps its proportions. A revolver at
        // h=160 gets scale 0.5 and a 300 x 160 canvas; a house with w=220 at h=150 gets a 110 x
        // 150 canvas.
        const double scale = h / s.pageH;
        Canvas c(std::max(1, int(std::ceil(pageW * scale))), std::max(1, int(std::ceil(h))));
        cairo_t* cr = c.cr();
        cairo_scale(cr, scale, scale);
        // The final else draws the beam: the name has already matched SHAPES, and "beam" is the
        // only name the chain leaves out.
        if (name == "revolver")
            drawRevolver(cr, e);
        else if (name == "cartridge")
            drawCartridge(cr, e);
        else if (name == "rod")
            drawRod(cr, e);
        else if (name == "turnscrew")
            drawTurnscrew(cr, e);
        else if (name == "oiler")
            drawOiler(cr, e);
        else if (name == "key")
            drawKey(cr, e);
        else if (name == "gull")
            drawGull(cr, e);
        else if (name == "house")
            drawHouse(cr, e, pageW);
        else if (name == "tin")
            drawTin(cr, e);
        else
            drawBeam(cr, e);
        return c;
    }
    e.fail("no drawing is named \"" + name + "\"");
}

namespace {

// ---- Grounds

// A box of polished wood lined with baize: one compartment for the revolver
// on the left, three on the right for cartridges, tools and the oil.
Canvas gunCase(int w, int h, uint64_t seed)
{
    // Layers are painted in order (felt, dividers, the walls' inner shadow, wall boards, brass
    // fittings), and each layer covers the ones before it.
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const int wall = 40;
    Noise felt(seed);
    const Rgba baize = rgb(0x2a5a3a);
    // The baize is the base green shaded by fractal noise at a 60-pixel scale, plus a finer
    // single-sample grain.
    c.draw(makeTexture(w, h,
                       [&](double x, double y) {
                           return shade(baize, 0.82 + 0.28 * felt.fbm(x / 60, y / 60, 3) +
                                                   0.08 * (felt.at(x * 0.9, y * 0.9) - 0.5));
                       }),
           0, 0);
    // Adjacent seeds give two grain textures: woodH for boards running across and woodV for boards
    // running down. fillWithTexture aligns both with the canvas origin.
    const Canvas woodH = woodTexture(w, h, seed + 1, rgb(0x5a2a14), false);
    const Canvas woodV = woodTexture(w, h, seed + 2, rgb(0x5a2a14), true);
    // Dividers, then the walls, each with a lit top edge and a shadow on the
    // baize.
    const double split = w * 0.64, row1 = h * 0.4, row2 = h * 0.68;
    // Each divider paints a dark block first, shifted 5 down and to the right and 6 larger, as its
    // shadow. The board goes over it, then a faint warm stroke as its lit edge.
    const auto divider = [&](double x, double y, double dw, double dh, bool vertical) {
        cairo_rectangle(cr, x + 5, y + 5, dw + 6, dh + 6);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill(cr);
        cairo_rectangle(cr, x, y, dw, dh);
        fillWithTexture(cr, vertical ? woodV : woodH, 0, 0);
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgba(cr, 0.95, 0.7, 0.45, 0.35);
        cairo_stroke(cr);
    };
    // The upright divider is 18 wide, centred on split = 0.64 w, and runs between the walls. The
    // two cross dividers, centred on 0.4 h and 0.68 h, run from its right face to the right wall:
    // for w = 1000 that is x 649 to 960.
    divider(split - 9, wall, 18, h - 2 * wall, true);
    divider(split + 9, row1 - 8, w - wall - split - 9, 16, false);
    divider(split + 9, row2 - 8, w - wall - split - 9, 16, false);
    // Inner shadow of the walls on the lining.
    for (int k = 0; k < 14; ++k) {
        // Fourteen 1-pixel rings step inward from the wall line. Alpha falls from 0.15 at k = 0 to
        // about 0.01 at k = 13, so the shadow fades into the lining.
        cairo_rectangle(cr, wall + k, wall + k, w - 2 * (wall + k), h - 2 * (wall + k));
        cairo_set_line_width(cr, 1);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.05 * (14 - k) / 14.0 * 3);
        cairo_stroke(cr);
    }
    // The walls: mitred boards seen from above.
    const double corners[4][8] = {{0, 0, double(w), 0, double(w - wall), double(wall), double(wall), double(wall)},
                                  {double(w), 0, double(w), double(h), double(w - wall), double(h - wall),
                                   double(w - wall), double(wall)},
                                  {double(w), double(h), 0, double(h), double(wall), double(h - wall),
                                   double(w - wall), double(h - wall)},
                                  {0, double(h), 0, 0, double(wall), double(wall), double(wall), double(h - wall)}};
    // The sides go top, right, bottom, left, and each is a trapezoid from two outer corners to the
    // matching inner corners, which mitres the joints. Odd sides use the vertical grain. Top and
    // left get a warm wash at 0.12; right and bottom get black at 0.25.
    for (int side = 0; side < 4; ++side) {
        const double* p = corners[side];
        cairo_move_to(cr, p[0], p[1]);
        cairo_line_to(cr, p[2], p[3]);
        cairo_line_to(cr, p[4], p[5]);
        cairo_line_to(cr, p[6], p[7]);
        cairo_close_path(cr);
        fillWithTexture(cr, side % 2 ? woodV : woodH, 0, 0);
        cairo_set_source_rgba(cr, side == 0 || side == 3 ? 1 : 0, side == 0 || side == 3 ? 0.85 : 0,
                              side == 0 || side == 3 ? 0.6 : 0, side == 0 || side == 3 ? 0.12 : 0.25);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        cairo_set_source_rgba(cr, 0.1, 0.04, 0.02, 0.7);
        cairo_stroke(cr);
    }
    // A brass escutcheon on the front wall and corner plates.
    cairo_rectangle(cr, w / 2.0 - 26, h - wall + 8, 52, wall - 16);
    // The plate sits centred on the front wall, 8 in from its edges. cairo_new_path drops whatever
    // fillBrass leaves, so the keyhole starts a fresh path.
    fillBrass(cr, h - wall + 8, h - 8);
    cairo_new_path(cr);
    // The keyhole is a circle of radius 5 plus a 4-wide slot below it, filled together in one
    // fill.
    cairo_arc(cr, w / 2.0, h - wall / 2.0 - 2, 5, 0, 2 * M_PI);
    cairo_rectangle(cr, w / 2.0 - 2, h - wall / 2.0, 4, 8);
    cairo_set_source_rgb(cr, 0.1, 0.06, 0.02);
    cairo_fill(cr);
    // A brass disc of radius 12 sits at each corner, centred on the boards.
    for (double x : {wall / 2.0, w - wall / 2.0})
        for (double y : {wall / 2.0, h - wall / 2.0}) {
            cairo_arc(cr, x, y, 12, 0, 2 * M_PI);
            fillBrass(cr, y - 12, y + 12);
            cairo_new_path(cr);
        }
    return c;
}

// A harbour at dusk: sky with drifting cloud, the far shore, the sea and
// its moonlit shimmer, the quay wall and a headland for the lighthouse.
Canvas seascape(const Entry& e, int w, int h, uint64_t seed)
{
    // horizon=, moonx=, cape= and quay= all default to fractions of the canvas size, so the layout
    // scales with it.
    const double horizon = e.num("horizon", h * 0.56);
    Noise cloud(seed), wave(seed + 3);
    const Rgba zenith = rgb(0x1e2a4a), low = rgb(0xd8905a), haze = rgb(0x8a7a8a);
    const Rgba deep = rgb(0x143040), near = rgb(0x0c1c26);
    const double moonX = e.num("moonx", w * 0.7);
    Canvas c = makeTexture(w, h, [&](double x, double y) {
        if (y < horizon) {
            const double t = y / horizon;
            // The sky blends zenith to haze over the first 70% of the way down to the horizon,
            // then haze to the low glow over the rest.
            Rgba sky = t < 0.7 ? mixColour(zenith, haze, t / 0.7) : mixColour(haze, low, (t - 0.7) / 0.3);
            const double n = cloud.fbm(x / 260, y / 45, 5);
            // Clouds appear only where the noise is above 0.5, reaching full strength at 0.8125.
            // Their strength also grows from 0.35 at the top to 0.85 at the horizon, and their
            // colour warms with t.
            const double band = std::clamp((n - 0.5) * 3.2, 0.0, 1.0) * (0.35 + 0.5 * t);
            return mixColour(sky, mixColour(rgb(0x3a3048), rgb(0xe8b080), t), band);
        }
        // t runs from 0 at the horizon to 1 at the bottom edge. sqrt(t) darkens the sea quickly: a
        // quarter of the way down, it is already half way to the near colour.
        const double t = (y - horizon) / (h - horizon);
        Rgba sea = mixColour(mixColour(low, deep, 0.75), near, std::sqrt(t));
        // Swell: long low waves, finer further off.
        const double ripple = wave.fbm(x / (50 + 120 * t), (y - horizon) / (2.5 + 9 * t), 3);
        sea = shade(sea, 0.82 + 0.4 * ripple);
        // The moon's path on the water: glints on the crests below it.
        const double dx = std::fabs(x - moonX) / (30 + 110 * t);
        // Only crests glint: the crest factor is 0 below a ripple of 0.55 and full from about
        // 0.717. The mix goes at most 80% of the way to the moonlight colour.
        const double shimmer = std::max(0.0, 1 - dx * dx) * std::clamp((ripple - 0.55) * 6, 0.0, 1.0);
        return mixColour(sea, rgb(0xf4e6b8), shimmer * 0.8);
    });
    cairo_t* cr = c.cr();
    // The far shore: low hills along the horizon.
    Rng rng(seed + 5);
    cairo_move_to(cr, 0, horizon);
    // One hill point every 24 pixels, 16 plus 22 times the noise above the horizon. Points on the
    // left 40% rise 18 higher, and the shape closes 2 below the horizon to hide the seam with the
    // sea.
    for (double x = 0; x <= w; x += 24)
        cairo_line_to(cr, x, horizon - 16 - 22 * cloud.at(x / 140, 3.7) - (x < w * 0.4 ? 18 : 0));
    cairo_line_to(cr, w, horizon + 2);
    cairo_line_to(cr, 0, horizon + 2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.24, 0.22, 0.3);
    cairo_fill(cr);
    // The headland on the right, rock lit from the west.
    const double cape = e.num("cape", w * 0.82);
    // The headland rises from 40 below the horizon at cape - 120, over a crest near cape + 120,
    // and on to the right edge. Its gradient darkens to the right, leaving the west face lit.
    cairo_move_to(cr, cape - 120, horizon + 40);
    cairo_curve_to(cr, cape - 60, horizon - 30, cape + 20, horizon - 60, cape + 120, horizon - 50);
    cairo_line_to(cr, w, horizon - 40);
    cairo_line_to(cr, w, horizon + 70);
    cairo_close_path(cr);
    cairo_pattern_t* rock = cairo_pattern_create_linear(cape - 120, 0, w, 0);
    cairo_pattern_add_color_stop_rgb(rock, 0, 0.42, 0.32, 0.26);
    cairo_pattern_add_color_stop_rgb(rock, 1, 0.16, 0.13, 0.14);
    cairo_set_source(cr, rock);
    cairo_fill(cr);
    cairo_pattern_destroy(rock);
    // The quay along the left, where the houses stand: its top, then the
    // face of its wall down to the water, stone by stone.
    const double quay = e.num("quay", w * 0.42), quayTop = horizon + 36, face = quayTop + 16, foot = face + 70;
    // The quay top is a 16-high strip in lighter stone, starting at horizon + 36 and slanting out
    // by 24 at its front edge.
    cairo_move_to(cr, 0, quayTop);
    cairo_line_to(cr, quay, quayTop);
    cairo_line_to(cr, quay + 24, face);
    cairo_line_to(cr, 0, face);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.5, 0.44, 0.38);
    cairo_fill(cr);
    // The wall face drops 70 to the waterline and darkens toward the water.
    cairo_rectangle(cr, 0, face, quay + 24, foot - face);
    cairo_pattern_t* stone = cairo_pattern_create_linear(0, face, 0, foot);
    cairo_pattern_add_color_stop_rgb(stone, 0, 0.36, 0.3, 0.27);
    cairo_pattern_add_color_stop_rgb(stone, 1, 0.16, 0.15, 0.16);
    cairo_set_source(cr, stone);
    cairo_fill(cr);
    cairo_pattern_destroy(stone);
    for (double y = face + 14; y < foot; y += 14) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, quay + 24, y);
    }
    for (double y = face; y < foot; y += 14)
        for (double x = rng.range(0, 30) + (int(y) % 28 ? 0 : 20); x < quay + 24; x += 42) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + 14);
        }
    // A single stroke draws all the mortar lines collected above.
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 0.1, 0.08, 0.08, 0.55);
    cairo_stroke(cr);
    // Weed and wet at the waterline, and the wall's reflection.
    cairo_rectangle(cr, 0, foot - 10, quay + 24, 10);
    cairo_set_source_rgba(cr, 0.1, 0.16, 0.1, 0.7);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, foot, quay + 24, 40);
    cairo_pattern_t* mirror = cairo_pattern_create_linear(0, foot, 0, foot + 40);
    cairo_pattern_add_color_stop_rgba(mirror, 0, 0.1, 0.09, 0.1, 0.55);
    cairo_pattern_add_color_stop_rgba(mirror, 1, 0.1, 0.09, 0.1, 0);
    cairo_set_source(cr, mirror);
    cairo_fill(cr);
    cairo_pattern_destroy(mirror);
    return c;
}

}  // namespace

// gunCase takes only the size and seed; the other grounds also get the entry. An unknown name
// reaches e.fail.
Canvas drawGround(const Entry& e, int w, int h, uint64_t seed)
{
    const std::string name = e.str("ground");
    if (name == "guncase")
        return gunCase(w, h, seed);
    if (name == "seascape")
        return seascape(e, w, h, seed);
    if (name == "sketchsheet")
        return sketchSheet(e, w, h, seed);
    e.fail("no ground is named \"" + name + "\"");
}

namespace {

// The Kuwahara filter: each pixel takes the mean of the calmest of the four
// squares it is a corner of, which flattens detail into strokes. The sums
// are whole numbers, so a pixel depends on its neighbourhood alone and a
// change stays where it was made.
void kuwahara(std::vector<int>& r, std::vector<int>& g, std::vector<int>& b, int w, int h, int radius, int border)
{
    // The tables are (w+1) x (h+1) with a zero first row and column, so every rectangle's sum
    // needs four lookups and no edge cases.
    const size_t n = static_cast<size_t>(w + 1) * (h + 1);
    std::vector<int64_t> s[3], q(n, 0);
    for (auto& v : s)
        v.assign(n, 0);
    // Summed tables of the channels and of the brightness squared.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x, o = static_cast<size_t>(y + 1) * (w + 1) + x + 1;
            // Integer brightness, with weights 77, 151 and 28 out of 256.
            const int64_t lum = (77 * r[i] + 151 * g[i] + 28 * b[i]) >> 8;
            const int* ch[3] = {&r[i], &g[i], &b[i]};
            for (int c = 0; c < 3; ++c)
                s[c][o] = *ch[c] + s[c][o - 1] + s[c][o - w - 1] - s[c][o - w - 2];
            q[o] = lum * lum + q[o - 1] + q[o - w - 1] - q[o - w - 2];
        }
    // The sum over x0 <= x < x1, y0 <= y < y1.
    const auto area = [&](const std::vector<int64_t>& t, int x0, int y0, int x1, int y1) {
        return t[static_cast<size_t>(y1) * (w + 1) + x1] - t[static_cast<size_t>(y0) * (w + 1) + x1] -
               t[static_cast<size_t>(y1) * (w + 1) + x0] + t[static_cast<size_t>(y0) * (w + 1) + x0];
    };
    // out starts as a copy, so pixels within border of the edge, which the loop skips, keep their
    // values.
    std::vector<int> out[3] = {r, g, b};
    for (int y = border; y < h - border; ++y)
        for (int x = border; x < w - border; ++x) {
            // Variances compared as count squared times variance, exactly.
            int64_t best = 0, bestCount = 1, mean[3] = {0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                // Odd k takes the square to the right of x, and k >= 2 takes the one below. Each
                // side is radius + 1, so radius 4 gives 5 x 5 = 25 pixels, fewer where the square
                // is clipped at the image edge.
                const int x0 = std::max(0, k % 2 ? x : x - radius), y0 = std::max(0, k / 2 ? y : y - radius);
                const int x1 = std::min(w, x0 + radius + 1), y1 = std::min(h, y0 + radius + 1);
                const int64_t count = int64_t(x1 - x0) * (y1 - y0);
                int64_t m[3];
                for (int c = 0; c < 3; ++c)
                    m[c] = area(s[c], x0, y0, x1, y1);
                // This is the brightness of the summed channels, close to the sum of the per-pixel
                // brightnesses that q was built from.
                const int64_t lum = (77 * m[0] + 151 * m[1] + 28 * m[2]) >> 8;
                // count * sum(l^2) - (sum l)^2 equals count^2 times the variance, so no division
                // is needed.
                const int64_t var = count * area(q, x0, y0, x1, y1) - lum * lum;
                // Dividing both sides by count^2 * bestCount^2 gives variance < best variance,
                // compared exactly. Ties keep the earlier quadrant.
                if (k == 0 || var * bestCount * bestCount < best * count * count) {
                    best = var;
                    bestCount = count;
                    for (int c = 0; c < 3; ++c)
                        mean[c] = (m[c] + count / 2) / count;
                }
            }
            const size_t i = static_cast<size_t>(y) * w + x;
            for (int c = 0; c < 3; ++c)
                out[c][i] = static_cast<int>(mean[c]);
        }
    // Swapping hands the filtered channels back to the caller without a copy.
    r.swap(out[0]);
    g.swap(out[1]);
    b.swap(out[2]);
}

void giltFrame(Canvas& c, int border)
{
    cairo_t* cr = c.cr();
    const int w = c.width(), h = c.height();
    // Filling the outer and inner rectangles with the even-odd rule paints only the ring between
    // them. The rule is then set back to winding so later shapes fill normally.
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_rectangle(cr, border, border, w - 2 * border, h - 2 * border);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillGold(cr, 0, h);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Mouldings: bands of light and shade running round the frame.
    const double bands[][3] = {{0.08, 0.5, 0.0}, {0.3, 0.35, 1.0}, {0.55, 0.45, 0.0}, {0.78, 0.3, 1.0}, {0.94, 0.6, 0.0}};
    for (const auto& band : bands) {
        const double inset = border * band[0];
        cairo_rectangle(cr, inset, inset, w - 2 * inset, h - 2 * inset);
        cairo_set_line_width(cr, border * 0.09);
        cairo_set_source_rgba(cr, band[2], band[2] * 0.9, band[2] * 0.6, band[1]);
        cairo_stroke(cr);
    }
    // Beading along the middle moulding.
    const double bead = border * 0.42;
    for (double x = bead + 6; x < w - bead; x += 12)
        for (double y : {bead, h - bead}) {
            cairo_arc(cr, x, y, 3.2, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.5);
            cairo_fill(cr);
        }
    for (double y = bead + 6; y < h - bead; y += 12)
        for (double x : {bead, w - bead}) {
            cairo_arc(cr, x, y, 3.2, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.5);
            cairo_fill(cr);
        }
    // Rosettes at the corners.
    for (double x : {border / 2.0, w - border / 2.0})
        for (double y : {border / 2.0, h - border / 2.0}) {
            // Eight petals sit around each corner point, border/2 in from the edges. Each petal
            // has radius 0.14 border, is set 0.2 border out, and is filled gold and outlined; a
            // dark centre goes on top.
            for (int petal = 0; petal < 8; ++petal) {
                const double a = petal * M_PI / 4;
                cairo_arc(cr, x + std::cos(a) * border * 0.2, y + std::sin(a) * border * 0.2, border * 0.14, 0,
                          2 * M_PI);
                fillGold(cr, y - border * 0.4, y + border * 0.4);
                cairo_set_line_width(cr, 1);
                cairo_set_source_rgba(cr, 0.35, 0.2, 0.05, 0.6);
                cairo_stroke(cr);
            }
            cairo_arc(cr, x, y, border * 0.12, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 0.5, 0.3, 0.08);
            cairo_fill(cr);
        }
    // The painting's shadow under the inner lip.
    for (int k = 0; k < 10; ++k) {
        // Ten 1-pixel rings step inward from the frame's inner edge, with alpha falling from 0.28
        // to 0.028.
        cairo_rectangle(cr, border + k, border + k, w - 2 * (border + k), h - 2 * (border + k));
        cairo_set_line_width(cr, 1);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.07 * (10 - k) / 10.0 * 4);
        cairo_stroke(cr);
    }
}

}  // namespace

// Works in place. border is the frame's width in pixels.
void paintInOils(Canvas& canvas, uint64_t seed, int border)
{
    const int w = canvas.width(), h = canvas.height();
    const size_t n = static_cast<size_t>(w) * h;
    std::vector<int> r(n), g(n), b(n);
    canvas.forEachPixel([&](int x, int y, uint32_t& p) {
        const size_t i = static_cast<size_t>(y) * w + x;
        // Pixels are 0xAARRGGBB. Alpha is dropped here and set back to opaque when the pixels are
        // repacked.
        r[i] = (p >> 16) & 0xff;
        g[i] = (p >> 8) & 0xff;
        b[i] = p & 0xff;
    });
    // Pixels within border/2 of the edge are left unfiltered, and the frame, border wide, is later
    // painted over them.
    kuwahara(r, g, b, w, h, 4, border / 2);
    // Impasto: brush marks as a height field of directional noise, lit
    // from the upper left, and the weave of the canvas under them.
    Noise strokes(seed), weave(seed + 9);
    canvas.forEachPixel([&](int x, int y, uint32_t& p) {
        const size_t i = static_cast<size_t>(y) * w + x;
        // Short horizontal dabs of paint, each a little raised.
        const auto height = [&](double px, double py) {
            // Stretching the noise along x (scale 14 against 3.2 in y) gives short horizontal
            // dabs, and the slow 1/60 noise added to x warps where they fall.
            return strokes.fbm(px / 14 + 3 * strokes.at(px / 60, py / 60), py / 3.2, 2);
        };
        // The height difference along the upper-left to lower-right diagonal: positive where the
        // paint rises toward the upper left, which brightens it.
        const double relief = (height(x - 1, y - 1) - height(x + 1, y + 1)) * 0.9;
        // The weave is a fine sine grid of plus or minus 0.03, plus a small noise term.
        const double cloth = 0.03 * (std::sin(x * 1.9) * std::sin(y * 1.9)) + 0.02 * (weave.at(x / 2.0, y / 2.0) - 0.5);
        // One factor scales every channel: relief 0.1 and cloth 0.01 give k = 1.06.
        const double k = 1.0 + relief * 0.5 + cloth;
        // Old varnish: warm, slightly dark.
        const double cr = std::clamp(r[i] / 255.0 * k * 1.02, 0.0, 1.0),
                     cg = std::clamp(g[i] / 255.0 * k * 0.98, 0.0, 1.0),
                     cb = std::clamp(b[i] / 255.0 * k * 0.86, 0.0, 1.0);
        // Adding 0.5 rounds each channel to the nearest value, and the clamps above keep each one
        // within its byte.
        p = 0xff000000u | (uint32_t(cr * 255 + 0.5) << 16) | (uint32_t(cg * 255 + 0.5) << 8) | uint32_t(cb * 255 + 0.5);
    });
    giltFrame(canvas, border);
}
