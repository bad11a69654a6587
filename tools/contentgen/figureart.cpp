// People for the storyboards: a figure is designed on a box 100 units tall
// (hat top at 0, soles at 100) and drawn at the asked height. Flat colours
// with a light from the left and a dark outline, like the clip art beside
// them, which the storyboard grades to one tone.
#include "figureart.h"

#include "paint.h"

#include <cmath>
#include <stdexcept>

namespace {

struct Role {
    const char* name;
    // top, bowler, helmet, deerstalker, cap, bonnet, maidcap, sailor, none
    const char* hat;
    bool woman;
    int coat, trousers, hatColour, neck;
    // Long coat tails (to the knee) and a short cape over the shoulders.
    bool longCoat, cape;
    // 0 nothing, 1 cane, 2 lantern, 3 book, 4 cloak over all.
    int carries;
};

const Role ROLES[] = {
    {"inspector", "deerstalker", false, 0x6a5034, 0x3a3026, 0x6a5a3a, 0x6a2a20, true, true, 0},
    {"constable", "helmet", false, 0x1c2240, 0x1a1c2a, 0x1a1e36, 0x1a1e36, true, false, 0},
    {"gentleman", "top", false, 0x242a30, 0x4a4440, 0x16161a, 0x7a1a1a, true, false, 1},
    {"lady", "bonnet", true, 0x5a2a4a, 0x000000, 0x3a1a30, 0xe8dcc8, false, false, 0},
    {"maid", "maidcap", true, 0x2a2a34, 0x000000, 0xf0ece0, 0xf0ece0, false, false, 0},
    {"worker", "cap", false, 0x5a4a34, 0x3a3428, 0x4a4034, 0x8a3a2a, false, false, 0},
    {"watchman", "bowler", false, 0x3a4030, 0x2a2a24, 0x2a2620, 0x4a3a2a, true, false, 2},
    {"sailor", "sailor", false, 0x1a2a4a, 0x1a2038, 0x1a2a4a, 0xe8e4dc, false, false, 0},
    {"villain", "top", false, 0x141216, 0x18161a, 0x0c0a0e, 0x5a0a12, true, false, 4},
    {"scholar", "none", false, 0x3a3a44, 0x2e2c30, 0x000000, 0x2a2a4a, true, false, 3},
};

const Role* roleOf(const std::string& name)
{
    for (const Role& r : ROLES)
        if (name == r.name)
            return &r;
    return nullptr;
}

void outline(cairo_t* cr, double width = 0.45)
{
    cairo_set_source_rgba(cr, 0.06, 0.04, 0.03, 0.85);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Fills the current path lit from the left: lighter at x0, darker at x1.
void fillLit(cairo_t* cr, const Rgba& c, double x0, double x1)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    const Rgba hi = shade(c, 1.3), lo = shade(c, 0.65);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    outline(cr);
}

void ellipse(cairo_t* cr, double x, double y, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void drawHat(cairo_t* cr, const Role& r, double cx, const Rgba& colour, const Rgba& hair)
{
    const std::string hat = r.hat;
    cairo_new_path(cr);
    if (hat == "top") {
        cairo_rectangle(cr, cx - 5.2, 0.5, 10.4, 8.5);
        fillLit(cr, colour, cx - 5, cx + 5);
        cairo_new_path(cr);
        ellipse(cr, cx, 9, 8.2, 1.5);
        fillLit(cr, colour, cx - 8, cx + 8);
        cairo_new_path(cr);
        cairo_rectangle(cr, cx - 5.2, 6.8, 10.4, 1.4);
        cairo_set_source_rgba(cr, 0.35, 0.1, 0.1, 0.8);
        cairo_fill(cr);
    } else if (hat == "bowler") {
        cairo_arc(cr, cx, 9.2, 5.8, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillLit(cr, colour, cx - 6, cx + 6);
        cairo_new_path(cr);
        ellipse(cr, cx, 9.4, 7.8, 1.4);
        fillLit(cr, colour, cx - 8, cx + 8);
    } else if (hat == "helmet") {
        // The custodian helmet: a tall dome, a rim and a badge.
        cairo_move_to(cr, cx - 6.2, 10.5);
        cairo_curve_to(cr, cx - 6.5, 2, cx - 3, 0, cx, 0);
        cairo_curve_to(cr, cx + 3, 0, cx + 6.5, 2, cx + 6.2, 10.5);
        cairo_close_path(cr);
        fillLit(cr, colour, cx - 6, cx + 6);
        cairo_new_path(cr);
        ellipse(cr, cx, 10.5, 7.2, 1.2);
        fillLit(cr, colour, cx - 7, cx + 7);
        cairo_new_path(cr);
        ellipse(cr, cx, 5.5, 1.6, 2);
        cairo_set_source_rgb(cr, 0.85, 0.75, 0.4);
        cairo_fill(cr);
    } else if (hat == "deerstalker") {
        cairo_arc(cr, cx, 9.8, 6, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillLit(cr, colour, cx - 6, cx + 6);
        cairo_new_path(cr);
        // Peaks front and back, and the tied ear flaps.
        cairo_move_to(cr, cx - 6, 9.5);
        cairo_line_to(cr, cx - 9.5, 11);
        cairo_line_to(cr, cx - 5, 10.8);
        cairo_move_to(cr, cx + 6, 9.5);
        cairo_line_to(cr, cx + 9.5, 11);
        cairo_line_to(cr, cx + 5, 10.8);
        fillLit(cr, colour, cx - 9, cx + 9);
        cairo_new_path(cr);
        for (double k : {-1.0, 1.0}) {
            cairo_move_to(cr, cx - 2.5 + k, 2.6 + 0.6 * k);
            cairo_line_to(cr, cx + 2.5 + k, 2.6 + 0.6 * k);
        }
        outline(cr, 0.35);
    } else if (hat == "cap") {
        ellipse(cr, cx + 0.8, 8.8, 6.6, 2.6);
        fillLit(cr, colour, cx - 6, cx + 7);
        cairo_new_path(cr);
        cairo_move_to(cr, cx + 2, 10.2);
        cairo_line_to(cr, cx + 9, 11);
        cairo_line_to(cr, cx + 4, 11.6);
        cairo_close_path(cr);
        fillLit(cr, colour, cx, cx + 9);
    } else if (hat == "bonnet") {
        // A hood framing the face, tied with a ribbon under the chin.
        cairo_move_to(cr, cx - 7, 20);
        cairo_curve_to(cr, cx - 9, 9, cx - 5, 4.5, cx, 4.5);
        cairo_curve_to(cr, cx + 5, 4.5, cx + 9, 9, cx + 7, 20);
        cairo_line_to(cr, cx + 5.2, 18);
        cairo_curve_to(cr, cx + 6, 10, cx + 3, 7.5, cx, 7.5);
        cairo_curve_to(cr, cx - 3, 7.5, cx - 6, 10, cx - 5.2, 18);
        cairo_close_path(cr);
        fillLit(cr, colour, cx - 8, cx + 8);
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 4, 19);
        cairo_line_to(cr, cx + 1, 23);
        cairo_line_to(cr, cx + 4, 19);
        cairo_set_source_rgba(cr, 0.9, 0.85, 0.7, 0.9);
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
    } else if (hat == "maidcap") {
        ellipse(cr, cx, 9, 5.5, 2.4);
        fillLit(cr, colour, cx - 5, cx + 5);
    } else if (hat == "sailor") {
        ellipse(cr, cx, 8.6, 6.2, 2.4);
        fillLit(cr, colour, cx - 6, cx + 6);
        cairo_new_path(cr);
        cairo_rectangle(cr, cx - 5.8, 9, 11.6, 1.6);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.14);
        cairo_fill(cr);
    } else {
        // Bare head: the hair's crown.
        cairo_arc(cr, cx, 15.5, 5.6, M_PI * 1.05, M_PI * 1.95);
        cairo_close_path(cr);
        fillLit(cr, hair, cx - 5, cx + 5);
    }
    cairo_new_path(cr);
}

}  // namespace

bool isFigureRole(const std::string& role)
{
    return roleOf(role) != nullptr;
}

Canvas paintFigure(const std::string& roleName, double height, uint64_t seed)
{
    const Role* found = roleOf(roleName);
    if (!found)
        throw std::runtime_error("unknown figure role \"" + roleName + "\"");
    const Role& r = *found;
    Rng rng(seed);
    const double unit = height / 100.0, boxW = r.woman || r.carries == 4 ? 50 : 44;
    Canvas out(static_cast<int>(std::ceil(boxW * unit)), static_cast<int>(std::ceil(height)));
    cairo_t* cr = out.cr();
    cairo_scale(cr, unit, unit);
    const double cx = boxW / 2;
    const double build = rng.range(0.92, 1.1);
    const Rgba skins[] = {rgb(0xf0c8a8), rgb(0xe0b090), rgb(0xc89070), rgb(0xa87050), rgb(0xf4d4bc)};
    const Rgba hairs[] = {rgb(0x2a1a10), rgb(0x5a3a20), rgb(0x8a6a3a), rgb(0x6a6a68), rgb(0x3a2418), rgb(0xa05a2a)};
    const Rgba skin = skins[rng.between(0, 4)], hair = hairs[rng.between(0, 5)];
    const Rgba coat = shade(rgb(r.coat), rng.range(0.85, 1.15)), trousers = rgb(r.trousers);
    const Rgba hatColour = rgb(r.hatColour), neck = rgb(r.neck);
    const double sw = 10 * build;  // half the shoulders' width

    // Legs and shoes (under a gown only the shoes' tips).
    if (!r.woman) {
        const double stance = rng.range(0.5, 2.0);
        for (double side : {-1.0, 1.0}) {
            const double hipX = cx + side * 3.6, ankleX = cx + side * (3.8 + stance);
            cairo_move_to(cr, hipX - 3.2, 58);
            cairo_line_to(cr, hipX + 3.2, 58);
            cairo_line_to(cr, ankleX + 2.4, 97);
            cairo_line_to(cr, ankleX - 2.4, 97);
            cairo_close_path(cr);
            fillLit(cr, trousers, cx - 8, cx + 8);
            cairo_new_path(cr);
            ellipse(cr, ankleX + side * 1.2, 98.2, 4, 1.7);
            fillLit(cr, rgb(0x1a1410), ankleX - 4, ankleX + 4);
            cairo_new_path(cr);
        }
    } else {
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, cx + side * 4, 98.6, 3.2, 1.3);
            fillLit(cr, rgb(0x1a1410), cx - 8, cx + 8);
            cairo_new_path(cr);
        }
    }

    // Body: a gown, or a coat to the hips or the knees.
    if (r.woman) {
        const double flare = rng.range(15, 19);
        cairo_move_to(cr, cx - 6.5, 43);
        cairo_curve_to(cr, cx - 10, 60, cx - flare, 80, cx - flare, 98);
        cairo_line_to(cr, cx + flare, 98);
        cairo_curve_to(cr, cx + flare, 80, cx + 10, 60, cx + 6.5, 43);
        cairo_close_path(cr);
        fillLit(cr, coat, cx - flare, cx + flare);
        cairo_new_path(cr);
        // Bodice.
        cairo_move_to(cr, cx - 7.5, 22);
        cairo_line_to(cr, cx + 7.5, 22);
        cairo_line_to(cr, cx + 6, 44);
        cairo_line_to(cr, cx - 6, 44);
        cairo_close_path(cr);
        fillLit(cr, shade(coat, 1.1), cx - 7, cx + 7);
        cairo_new_path(cr);
        if (std::string(r.name) == "maid") {
            cairo_move_to(cr, cx - 6, 44);
            cairo_line_to(cr, cx + 6, 44);
            cairo_line_to(cr, cx + 9, 88);
            cairo_line_to(cr, cx - 9, 88);
            cairo_close_path(cr);
            fillLit(cr, rgb(0xeeeae0), cx - 9, cx + 9);
            cairo_new_path(cr);
        }
    } else {
        const double hem = r.longCoat ? 74 : 63;
        cairo_move_to(cr, cx - sw, 22);
        cairo_line_to(cr, cx + sw, 22);
        cairo_line_to(cr, cx + sw * 0.8, 44);
        cairo_line_to(cr, cx + sw * 1.02, hem);
        cairo_line_to(cr, cx - sw * 1.02, hem);
        cairo_line_to(cr, cx - sw * 0.8, 44);
        cairo_close_path(cr);
        fillLit(cr, coat, cx - sw, cx + sw);
        cairo_new_path(cr);
        // Shirt front and tie, then the coat's opening and its buttons.
        cairo_move_to(cr, cx - 3, 22);
        cairo_line_to(cr, cx + 3, 22);
        cairo_line_to(cr, cx, 33);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.92, 0.9, 0.84);
        cairo_fill(cr);
        cairo_move_to(cr, cx - 1.2, 22.5);
        cairo_line_to(cr, cx + 1.2, 22.5);
        cairo_line_to(cr, cx, 29);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, neck.r, neck.g, neck.b);
        cairo_fill(cr);
        cairo_move_to(cr, cx, 33);
        cairo_line_to(cr, cx, hem);
        outline(cr, 0.4);
        for (double y = 36; y < 56; y += 6) {
            cairo_arc(cr, cx + 1.4, y, 0.6, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 0.8, 0.7, 0.4);
            cairo_fill(cr);
        }
    }
    // Arms and hands.
    for (double side : {-1.0, 1.0}) {
        const double shoulder = cx + side * (sw - 1), wrist = cx + side * (sw + 2.5);
        cairo_move_to(cr, shoulder - 2.6, 23);
        cairo_line_to(cr, shoulder + 2.6, 23);
        cairo_line_to(cr, wrist + 2.2, 55);
        cairo_line_to(cr, wrist - 2.2, 55);
        cairo_close_path(cr);
        fillLit(cr, r.woman ? shade(coat, 1.1) : coat, cx - sw - 3, cx + sw + 3);
        cairo_new_path(cr);
        cairo_arc(cr, wrist, 57, 2, 0, 2 * M_PI);
        fillLit(cr, skin, wrist - 2, wrist + 2);
        cairo_new_path(cr);
    }
    if (r.cape) {
        cairo_move_to(cr, cx - sw, 22);
        cairo_line_to(cr, cx + sw, 22);
        cairo_line_to(cr, cx + sw + 4, 40);
        cairo_line_to(cr, cx - sw - 4, 40);
        cairo_close_path(cr);
        fillLit(cr, shade(coat, 0.95), cx - sw, cx + sw);
        cairo_new_path(cr);
    }
    if (r.carries == 4) {
        // A cloak from the shoulders to the calves, its collar turned up.
        cairo_move_to(cr, cx - 6, 18);
        cairo_line_to(cr, cx + 6, 18);
        cairo_curve_to(cr, cx + 14, 30, cx + 18, 60, cx + 19, 86);
        cairo_line_to(cr, cx - 19, 86);
        cairo_curve_to(cr, cx - 18, 60, cx - 14, 30, cx - 6, 18);
        cairo_close_path(cr);
        fillLit(cr, rgb(0x1e1a22), cx - 19, cx + 19);
        cairo_new_path(cr);
    }

    // Neck, head, face, hair and hat.
    cairo_rectangle(cr, cx - 2, 19, 4, 4);
    fillLit(cr, skin, cx - 2, cx + 2);
    cairo_new_path(cr);
    if (r.woman) {
        // Hair worn up at the back of the head.
        ellipse(cr, cx - 1.5, 13.5, 6, 6.5);
        fillLit(cr, hair, cx - 7, cx + 4);
        cairo_new_path(cr);
    }
    ellipse(cr, cx, 14.6, 4.9, 6);
    fillLit(cr, skin, cx - 5, cx + 5);
    cairo_new_path(cr);
    if (!r.woman) {
        // Short hair over the brow and the temples.
        cairo_arc(cr, cx, 14.2, 5.1, M_PI * 0.95, M_PI * 2.05);
        cairo_curve_to(cr, cx + 3, 10.5, cx - 3, 10.5, cx - 5.1, 14.6);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, hair.r, hair.g, hair.b);
        cairo_fill(cr);
    }
    // The nose's shadow.
    cairo_move_to(cr, cx + 0.3, 14);
    cairo_line_to(cr, cx + 0.9, 16.4);
    cairo_line_to(cr, cx - 0.2, 16.6);
    cairo_set_source_rgba(cr, 0.3, 0.15, 0.1, 0.5);
    cairo_set_line_width(cr, 0.45);
    cairo_stroke(cr);
    const double eyeY = 13.6;
    for (double side : {-1.0, 1.0}) {
        cairo_arc(cr, cx + side * 1.9, eyeY, 0.55, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.1, 0.08, 0.06);
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx - 1.4, 18.2);
    cairo_line_to(cr, cx + 1.4, 18.2);
    cairo_set_source_rgba(cr, 0.4, 0.15, 0.12, 0.8);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    if (!r.woman && rng.chance(0.55)) {
        // A moustache, sometimes with whiskers down the cheeks.
        cairo_move_to(cr, cx - 3, 17.3);
        cairo_curve_to(cr, cx - 1.5, 15.8, cx + 1.5, 15.8, cx + 3, 17.3);
        cairo_curve_to(cr, cx + 1, 16.8, cx - 1, 16.8, cx - 3, 17.3);
        cairo_set_source_rgb(cr, hair.r, hair.g, hair.b);
        cairo_fill(cr);
        if (rng.chance(0.4)) {
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, cx + side * 4.8, 12);
                cairo_line_to(cr, cx + side * 4.6, 18);
                cairo_line_to(cr, cx + side * 3.2, 19);
                cairo_line_to(cr, cx + side * 3.8, 12);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
        }
    }
    if (r.carries == 4) {
        // The villain's face half in the shadow of his brim.
        ellipse(cr, cx, 12.5, 5.2, 3.6);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
        cairo_fill(cr);
    }
    drawHat(cr, r, cx, hatColour, hair);

    // What they carry.
    const double hand = cx + (sw + 2.5);
    if (r.carries == 1) {
        cairo_move_to(cr, hand, 56);
        cairo_line_to(cr, hand + 3.5, 98);
        cairo_set_source_rgb(cr, 0.2, 0.12, 0.06);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
        cairo_arc(cr, hand, 56, 1.1, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.85, 0.72, 0.35);
        cairo_fill(cr);
    } else if (r.carries == 2) {
        // A lantern with its glow.
        cairo_pattern_t* glow = cairo_pattern_create_radial(hand, 66, 0, hand, 66, 12);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.85, 0.45, 0.6);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.85, 0.45, 0);
        cairo_set_source(cr, glow);
        cairo_arc(cr, hand, 66, 12, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
        cairo_move_to(cr, hand, 57);
        cairo_line_to(cr, hand, 60);
        outline(cr, 0.5);
        roundedRect(cr, hand - 2.6, 60, 5.2, 8, 1);
        cairo_set_source_rgb(cr, 1, 0.82, 0.4);
        cairo_fill_preserve(cr);
        outline(cr, 0.6);
    } else if (r.carries == 3) {
        cairo_rectangle(cr, hand - 4.5, 44, 5, 12);
        fillLit(cr, rgb(0x6a1a1a), hand - 4, hand);
        cairo_new_path(cr);
    }
    return out;
}
