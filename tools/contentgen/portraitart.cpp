// Portraits drawn from a person's attributes (hat, glasses, moustache,
// beard, coat, hair), the things the suspects scene sorts people by, in the
// forms the game asks for:
//
//   portrait NAME [hat=top|bowler|bonnet|deerstalker|none] [glasses]
//            [moustache] [beard] coat=RRGGBB hair=RRGGBB skin=RRGGBB
//
// writes "NAMEPU" (the speech pop-up's picture: an 800 x 600 layer, trimmed,
// inside the pop-up's frame at 300, 40), "NAME_sm" (the cameo of the
// suspects row and the summary), "NAME_sh" (the shadow over a cameo until
// the clues are found) and "NAME" (the large picture).
#include "output.h"
#include "paint.h"

#include <algorithm>
#include <cmath>

namespace {

struct Looks {
    std::string hat;
    bool glasses, moustache, beard;
    Rgba coat, hair, skin;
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

// A head-and-shoulders figure filling a w x h box from its top-left.
void drawBust(cairo_t* cr, double w, double h, const Looks& l)
{
    const double cx = w / 2, headY = h * 0.42, headR = w * 0.2;
    // Coat with lapels and a white collar.
    cairo_move_to(cr, w * 0.02, h);
    cairo_curve_to(cr, w * 0.05, h * 0.72, w * 0.25, h * 0.66, cx, h * 0.66);
    cairo_curve_to(cr, w * 0.75, h * 0.66, w * 0.95, h * 0.72, w * 0.98, h);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, h * 0.66, w, h);
    cairo_pattern_add_color_stop_rgb(p, 0, l.coat.r * 1.3, l.coat.g * 1.3, l.coat.b * 1.3);
    cairo_pattern_add_color_stop_rgb(p, 1, l.coat.r * 0.6, l.coat.g * 0.6, l.coat.b * 0.6);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_move_to(cr, cx - w * 0.12, h * 0.66);
    cairo_line_to(cr, cx, h * 0.85);
    cairo_line_to(cr, cx + w * 0.12, h * 0.66);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.93, 0.9, 0.84);
    cairo_fill(cr);
    // Neck and head.
    cairo_rectangle(cr, cx - headR * 0.45, headY + headR * 0.6, headR * 0.9, h * 0.66 - headY - headR * 0.5);
    cairo_set_source_rgb(cr, l.skin.r * 0.85, l.skin.g * 0.85, l.skin.b * 0.85);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, headY);
    cairo_scale(cr, 1, 1.22);
    cairo_arc(cr, 0, 0, headR, 0, 2 * M_PI);
    cairo_restore(cr);
    p = cairo_pattern_create_radial(cx - headR * 0.3, headY - headR * 0.3, headR * 0.1, cx, headY, headR * 1.3);
    cairo_pattern_add_color_stop_rgb(p, 0, l.skin.r * 1.1, l.skin.g * 1.1, l.skin.b * 1.1);
    cairo_pattern_add_color_stop_rgb(p, 1, l.skin.r * 0.7, l.skin.g * 0.7, l.skin.b * 0.7);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Hair at the sides, eyes, nose.
    cairo_set_source_rgb(cr, l.hair.r, l.hair.g, l.hair.b);
    for (double side : {-1.0, 1.0}) {
        cairo_arc(cr, cx + side * headR * 0.85, headY - headR * 0.2, headR * 0.3, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.12, 0.08, 0.05);
    for (double side : {-1.0, 1.0}) {
        cairo_arc(cr, cx + side * headR * 0.38, headY - headR * 0.05, headR * 0.08, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx, headY);
    cairo_line_to(cr, cx - headR * 0.1, headY + headR * 0.35);
    cairo_line_to(cr, cx + headR * 0.05, headY + headR * 0.38);
    cairo_set_line_width(cr, std::max(1.0, w * 0.008));
    cairo_set_source_rgba(cr, 0.3, 0.15, 0.1, 0.7);
    cairo_stroke(cr);
    if (l.glasses) {
        cairo_set_line_width(cr, std::max(1.2, w * 0.012));
        cairo_set_source_rgb(cr, 0.75, 0.6, 0.25);
        for (double side : {-1.0, 1.0}) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + side * headR * 0.38, headY - headR * 0.05, headR * 0.22, 0, 2 * M_PI);
        }
        cairo_move_to(cr, cx - headR * 0.16, headY - headR * 0.05);
        cairo_line_to(cr, cx + headR * 0.16, headY - headR * 0.05);
        cairo_stroke(cr);
    }
    cairo_set_source_rgb(cr, l.hair.r, l.hair.g, l.hair.b);
    if (l.beard) {
        cairo_move_to(cr, cx - headR * 0.9, headY + headR * 0.2);
        cairo_curve_to(cr, cx - headR * 0.8, headY + headR * 1.6, cx + headR * 0.8, headY + headR * 1.6,
                       cx + headR * 0.9, headY + headR * 0.2);
        cairo_curve_to(cr, cx + headR * 0.5, headY + headR * 0.9, cx - headR * 0.5, headY + headR * 0.9,
                       cx - headR * 0.9, headY + headR * 0.2);
        cairo_fill(cr);
    }
    if (l.moustache) {
        cairo_move_to(cr, cx, headY + headR * 0.5);
        cairo_curve_to(cr, cx - headR * 0.3, headY + headR * 0.35, cx - headR * 0.6, headY + headR * 0.5,
                       cx - headR * 0.7, headY + headR * 0.7);
        cairo_curve_to(cr, cx - headR * 0.4, headY + headR * 0.6, cx, headY + headR * 0.65, cx, headY + headR * 0.6);
        cairo_curve_to(cr, cx, headY + headR * 0.65, cx + headR * 0.4, headY + headR * 0.6, cx + headR * 0.7,
                       headY + headR * 0.7);
        cairo_curve_to(cr, cx + headR * 0.6, headY + headR * 0.5, cx + headR * 0.3, headY + headR * 0.35, cx,
                       headY + headR * 0.5);
        cairo_fill(cr);
    }
    // The hat.
    const double top = headY - headR * 1.05;
    cairo_set_source_rgb(cr, 0.1, 0.08, 0.07);
    if (l.hat == "top") {
        cairo_rectangle(cr, cx - headR * 0.85, top - headR * 1.3, headR * 1.7, headR * 1.4);
        cairo_fill(cr);
        cairo_rectangle(cr, cx - headR * 0.85, top - headR * 0.25, headR * 1.7, headR * 0.18);
        cairo_set_source_rgb(cr, 0.45, 0.1, 0.08);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.1, 0.08, 0.07);
    } else if (l.hat == "bowler" || l.hat == "deerstalker") {
        cairo_arc(cr, cx, top + headR * 0.15, headR * 0.95, M_PI, 2 * M_PI);
        if (l.hat == "deerstalker")
            cairo_set_source_rgb(cr, 0.45, 0.36, 0.22);
        cairo_fill(cr);
    } else if (l.hat == "bonnet") {
        cairo_arc(cr, cx, headY - headR * 0.3, headR * 1.2, M_PI, M_PI * 2);
        cairo_set_source_rgb(cr, 0.85, 0.8, 0.7);
        cairo_fill(cr);
    }
    if (l.hat != "none" && l.hat != "bonnet") {
        cairo_save(cr);
        cairo_translate(cr, cx, top + headR * 0.1);
        cairo_scale(cr, 1, 0.2);
        cairo_arc(cr, 0, 0, headR * 1.35, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
    }
}

// The bust on a sepia ground inside an oval, w x h.
Canvas cameo(int w, int h, const Looks& l, bool shadowOnly)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, w / 2.0 - 1, h / 2.0 - 1);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_clip(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(w * 0.5, h * 0.4, 1, w * 0.5, h * 0.5, w * 0.7);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.86, 0.76, 0.56);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.5, 0.38, 0.22);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    drawBust(cr, w, h, l);
    if (shadowOnly) {
        // Only the outline of a person: who it is stays hidden.
        c.forEachPixel([](int, int, uint32_t& px) {
            const uint32_t a = px >> 24;
            px = (a << 24) | ((a * 40 / 255) << 16) | ((a * 30 / 255) << 8) | (a * 24 / 255);
        });
    }
    cairo_reset_clip(cr);
    // A brass rim: the ring between two ellipses.
    const double rim = std::max(2.0, w * 0.05);
    for (double inset : {1.0, 1.0 + rim}) {
        cairo_save(cr);
        cairo_translate(cr, w / 2.0, h / 2.0);
        cairo_scale(cr, w / 2.0 - inset, h / 2.0 - inset);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillBrass(cr, 0, h);
    cairo_new_path(cr);
    return c;
}

void paintPortrait(Job& job, const Entry& e)
{
    Looks l{e.str("hat", "none"), flag(e, "glasses"), flag(e, "moustache"), flag(e, "beard"),
            colourOf(e, "coat", "2a2a38"), colourOf(e, "hair", "4a3020"), colourOf(e, "skin", "e0b890")};
    // The speech picture: the bust in the pop-up's window.
    Canvas layer(800, 600);
    {
        Canvas bust(380, 330);
        cairo_t* cr = bust.cr();
        cairo_pattern_t* p = cairo_pattern_create_radial(190, 130, 20, 190, 165, 260);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.8, 0.7, 0.5);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.35, 0.25, 0.15);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        cairo_translate(cr, 60, 10);
        drawBust(cr, 260, 320, l);
        addGrain(bust, Rng::seedOf(e.name), 0.04);
        layer.draw(bust, 300, 40);
    }
    PictureFormat trimmed;
    trimmed.trim = true;
    job.out->writePicture(e.name + "pu", layer, trimmed);
    job.out->writePicture(e.name + "_sm", cameo(52, 62, l, false));
    job.out->writePicture(e.name + "_sh", cameo(52, 62, l, true));
    job.out->writePicture(e.name, cameo(200, 250, l, false));
}

}  // namespace

void addPortraitPainters(PainterTable& table)
{
    table["portrait"] = paintPortrait;
}
