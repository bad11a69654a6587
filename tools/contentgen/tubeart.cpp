// The colour code-breaking game's bench: the chemist's room with the slate
// of twelve tries, the six coloured tubes and their pouring pictures, the
// flask with its tintable content, the candle under it, the burst and the
// smoke of a judged try, and the small tubes and circles that mark the
// slate. The slate's places are the game's own tables; the six colours are
// the game's tints, and each carries a symbol as well, so that players who
// tell the colours apart poorly can still tell the tubes apart.
#include "output.h"
#include "paint.h"
#include "text.h"
#include "widgets.h"

#include <cmath>
#include <string>

namespace {

// The screen's size. The pouring, flask, content, candle, burst, smoke and bench pictures are all
// drawn at W x H in screen coordinates, so the flask-relative parts line up with one another.
const int W = 800, H = 600;

// The game's six colours, index = colour.
const int COLOURS[6] = {0x874296, 0x445d21, 0xfebf13, 0x0327f9, 0xb0256a, 0xea671c};
// circle, triangle, square, diamond, star, cross
const int SYMBOL_COUNT = 6;

// The game's places: the tubes' top-left corners and each try's rows.
const int TUBE_X[6] = {53, 111, 173, 228, 283, 338};
const int TUBE_Y[6] = {346, 346, 344, 341, 340, 339};
// Index i is try i. SMALL_X/Y give the first of the try's four small-tube places and CIRCLE_X/Y
// the first of its four mark places.
const int SMALL_X[12] = {106, 211, 106, 210, 106, 210, 395, 497, 394, 497, 394, 497};
const int SMALL_Y[12] = {46, 34, 143, 131, 237, 226, 34, 44, 131, 141, 225, 235};
const int CIRCLE_X[12] = {61, 165, 61, 165, 61, 165, 348, 451, 349, 451, 349, 451};
const int CIRCLE_Y[12] = {68, 56, 165, 153, 259, 247, 56, 66, 153, 163, 247, 257};
// The spacing between the four places of a try: place c of try i sits at SMALL_X[i] + c × STEP,
// and likewise for the circles.
const int STEP = 15;

// Sizes of the pictures placed by their top-left corner.
const int TUBE_W = 36, TUBE_H = 140;
const int SMALL_W = 12, SMALL_H = 22;
// Each mark picture is a CIRCLE x CIRCLE square.
const int CIRCLE = 13;

// The flask: mouth, neck and cone, and the candle under it.
const double FLASK_X = 500, MOUTH_Y = 300, NECK_HALF = 13, NECK_BOTTOM = 348, FLASK_BOTTOM = 440,
             FLASK_HALF = 66, SURFACE_Y = 392;
// The candle stands under the flask's centre line: wax from y 462 to 522 and 22 px wide, with its
// top 22 px below the flask's bottom at 440.
const double CANDLE_TOP = 462, CANDLE_BOTTOM = 522, CANDLE_HALF = 11;

// Adds the outline of symbol symbol % 6, of radius about r around (cx, cy), to the current path
// without filling it. A negative symbol gives a negative remainder; unless that remainder is 0, it
// matches no case and draws the cross.
void symbolPath(cairo_t* cr, int symbol, double cx, double cy, double r)
{
    switch (symbol % SYMBOL_COUNT) {
    case 0:
        cairo_arc(cr, cx, cy, r * 0.85, 0, 2 * M_PI);
        break;
    case 1:
        cairo_move_to(cr, cx, cy - r);
        cairo_line_to(cr, cx + r * 0.95, cy + r * 0.75);
        cairo_line_to(cr, cx - r * 0.95, cy + r * 0.75);
        cairo_close_path(cr);
        break;
    case 2:
        cairo_rectangle(cr, cx - r * 0.75, cy - r * 0.75, r * 1.5, r * 1.5);
        break;
    case 3:
        cairo_move_to(cr, cx, cy - r);
        cairo_line_to(cr, cx + r * 0.8, cy);
        cairo_line_to(cr, cx, cy + r);
        cairo_line_to(cr, cx - r * 0.8, cy);
        cairo_close_path(cr);
        break;
    case 4:
        for (int k = 0; k < 10; ++k) {
            // Ten vertices alternating between r and 0.42 r, starting straight up, make a
            // five-pointed star.
            const double a = -M_PI / 2 + k * M_PI / 5, rr = k % 2 ? r * 0.42 : r;
            if (k == 0)
                cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
            else
                cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        }
        cairo_close_path(cr);
        break;
    default: {
        // Two overlapping bars of width 0.64 r. Under cairo's default winding rule the overlap is
        // wound twice in the same direction, so it stays filled.
        const double t = r * 0.32;
        cairo_rectangle(cr, cx - t, cy - r, 2 * t, 2 * r);
        cairo_rectangle(cr, cx - r, cy - t, 2 * r, 2 * t);
        break;
    }
    }
}

// The outline of a test tube whose mouth spans (x, y) .. (x + w, y) and
// whose round bottom reaches y + h.
void tubePath(cairo_t* cr, double x, double y, double w, double h)
{
    // The arc runs from angle π through π/2, which points down in cairo's y-down space, to 0,
    // giving a round bottom of radius w / 2. The path is left open at the mouth, so a stroke draws
    // no line across it; fill and clip close it implicitly.
    const double r = w / 2;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y + h - r);
    cairo_arc_negative(cr, x + r, y + h - r, r, M_PI, 0);
    cairo_line_to(cr, x + w, y);
}

// A glass tube, mouth up in its own frame, filled from the bottom to the
// level (0..1) or, when fromMouth, from the mouth down (a tube tipped to
// pour). A paper label carries the colour's symbol.
void drawTube(cairo_t* cr, double x, double y, double w, double h, int colour, double level, bool fromMouth,
              bool label)
{
    const Rgba liquid = rgb(COLOURS[colour]);
    // glassTop is where the lip ends and the glass begins, 18% of the width below y. Liquid levels
    // are measured over the glass from there down to y + h.
    const double glassTop = y + w * 0.18;
    // Liquid, darker at the walls and lit in the middle.
    cairo_save(cr);
    // The liquid is clipped to the glass's inside, 1.5 px in. For the rack's tubes (w 30, h 138, y
    // 1, level 0.68) the glass runs 132.6 px from 6.4, so the liquid's top is at 139 − 0.68 ×
    // 132.6 ≈ 48.8.
    tubePath(cr, x + 1.5, glassTop, w - 3, h - (glassTop - y) - 1.5);
    cairo_close_path(cr);
    cairo_clip(cr);
    // With fromMouth, the liquid fills from glassTop downward by the same fraction of the glass.
    const double top = fromMouth ? glassTop : y + h - (h - (glassTop - y)) * level;
    const double bottom = fromMouth ? glassTop + (h - (glassTop - y)) * level : y + h;
    cairo_rectangle(cr, x, top, w, bottom - top);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    // The gradient is dark at both walls and lightest at 35% of the width.
    const Rgba dark = shade(liquid, 0.55), light = shade(liquid, 1.35);
    cairo_pattern_add_color_stop_rgb(p, 0, dark.r, dark.g, dark.b);
    cairo_pattern_add_color_stop_rgb(p, 0.35, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 0.6, liquid.r, liquid.g, liquid.b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The meniscus catches the light.
    const double surface = fromMouth ? bottom : top;
    // The inner save only scopes the scaling that turns a unit circle into a w/2 by 0.12 w
    // ellipse. The outer restore below removes the liquid's clip.
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, surface);
    cairo_scale(cr, w / 2, w * 0.12);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    const Rgba foam = shade(liquid, 1.7);
    cairo_set_source_rgba(cr, foam.r, foam.g, foam.b, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);

    // Glass: a faint body, the outline and the highlights.
    tubePath(cr, x, glassTop, w, h - (glassTop - y));
    cairo_set_source_rgba(cr, 0.85, 0.92, 0.95, 0.12);
    cairo_fill_preserve(cr);
    // The outline width scales with the tube but never drops below 1 px; a small tube's w of 9
    // would otherwise give 0.54.
    cairo_set_line_width(cr, std::max(1.0, w * 0.06));
    cairo_set_source_rgba(cr, 0.9, 0.95, 1.0, 0.75);
    cairo_stroke(cr);
    cairo_rectangle(cr, x + w * 0.18, glassTop + w * 0.3, w * 0.1, h * 0.72);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
    cairo_rectangle(cr, x + w * 0.72, glassTop + w * 0.5, w * 0.05, h * 0.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_fill(cr);
    // The rolled lip.
    roundedRect(cr, x - w * 0.08, y, w * 1.16, glassTop - y + 1, w * 0.08);
    cairo_set_source_rgba(cr, 0.92, 0.96, 1.0, 0.85);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.4, 0.45, 0.5, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    if (label) {
        // The label is a square 0.78 w on a side, with its top at 52% of h. The symbol's index is
        // the colour's index, so a colour and its symbol always appear together.
        const double lw = w * 0.78, lh = w * 0.78, lx = x + (w - lw) / 2, ly = y + h * 0.52;
        roundedRect(cr, lx, ly, lw, lh, 2);
        cairo_pattern_t* paper = cairo_pattern_create_linear(lx, 0, lx + lw, 0);
        cairo_pattern_add_color_stop_rgb(paper, 0, 0.78, 0.7, 0.55);
        cairo_pattern_add_color_stop_rgb(paper, 0.4, 0.97, 0.93, 0.82);
        cairo_pattern_add_color_stop_rgb(paper, 1, 0.75, 0.67, 0.52);
        cairo_set_source(cr, paper);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(paper);
        cairo_set_source_rgb(cr, 0.35, 0.25, 0.15);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        symbolPath(cr, colour, lx + lw / 2, ly + lh / 2, lw * 0.32);
        cairo_set_source_rgb(cr, 0.12, 0.08, 0.05);
        cairo_fill(cr);
    }
}

// mmtube PREFIX: the six tubes standing in the rack (PREFIX0 ..), each at
// its top-left corner.
void paintTubes(Job& job, const Entry& e)
{
    // Each picture is TUBE_W x TUBE_H, with the glass inset 3 px at the sides and 1 px at the top,
    // filled to 68%. Names are the entry's name plus the colour index 0 to 5.
    for (int i = 0; i < 6; ++i) {
        Canvas out(TUBE_W, TUBE_H);
        drawTube(out.cr(), 3, 1, TUBE_W - 6, TUBE_H - 2, i, 0.68, false, true);
        job.out->writePicture(e.name + std::to_string(i), out);
    }
}

// mmpouring PREFIX: each tube tipped over the flask's mouth, its stream
// running down into the flask; screen-sized layers.
void paintPouring(Job& job, const Entry& e)
{
    for (int i = 0; i < 6; ++i) {
        Canvas out(W, H);
        cairo_t* cr = out.cr();
        const Rgba liquid = rgb(COLOURS[i]);
        // The stream first, so the tube's mouth covers its start.
        cairo_move_to(cr, FLASK_X + 6, MOUTH_Y - 10);
        cairo_curve_to(cr, FLASK_X + 2, MOUTH_Y + 10, FLASK_X, MOUTH_Y + 40, FLASK_X, SURFACE_Y + 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 5);
        cairo_set_source_rgba(cr, liquid.r, liquid.g, liquid.b, 0.9);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
        cairo_stroke(cr);
        // Five small bubbles where the stream meets the content's surface at SURFACE_Y.
        for (int k = 0; k < 5; ++k) {
            cairo_arc(cr, FLASK_X - 10 + k * 5, SURFACE_Y + 2 + (k % 2) * 3, 1.6 + (k % 3), 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
            cairo_fill(cr);
        }
        Canvas tube(W, H);
        cairo_t* tc = tube.cr();
        // The tube's frame is moved just above and right of the stream's start, to (508, 286), and
        // turned 128 degrees. The body now rises up and to the left, and the mouth, centred on
        // that point by x = −15, faces down into the flask.
        cairo_translate(tc, FLASK_X + 8, MOUTH_Y - 14);
        cairo_rotate(tc, 128 * M_PI / 180);
        // fromMouth with level 0.35: the liquid gathers at the now-lowered mouth, about a third of
        // the glass.
        drawTube(tc, -(TUBE_W - 6) / 2.0, 0, TUBE_W - 6, TUBE_H - 2, i, 0.35, true, true);
        // The tube is drawn on its own layer so that withShadow shadows only the tube, not the
        // stream.
        out.draw(withShadow(tube, 4, 0.35, 3, 4, 0), 0, 0);
        job.out->writeTrimmed(e.name + std::to_string(i), out);
    }
}

// Closed outline of the flask, starting 4 px below the mouth. It runs down the 26-px neck to 348,
// curves out to the 132-px body, rounds the bottom at 440 and climbs back up the other side.
// paintFlask fills it as glass, and paintContent uses it as a clip.
void flaskPath(cairo_t* cr)
{
    const double lip = 4;
    cairo_move_to(cr, FLASK_X - NECK_HALF, MOUTH_Y + lip);
    cairo_line_to(cr, FLASK_X - NECK_HALF, NECK_BOTTOM);
    cairo_curve_to(cr, FLASK_X - NECK_HALF, NECK_BOTTOM + 20, FLASK_X - FLASK_HALF + 4, FLASK_BOTTOM - 30,
                   FLASK_X - FLASK_HALF, FLASK_BOTTOM - 10);
    cairo_curve_to(cr, FLASK_X - FLASK_HALF - 3, FLASK_BOTTOM, FLASK_X - FLASK_HALF + 8, FLASK_BOTTOM, FLASK_X,
                   FLASK_BOTTOM);
    cairo_curve_to(cr, FLASK_X + FLASK_HALF - 8, FLASK_BOTTOM, FLASK_X + FLASK_HALF + 3, FLASK_BOTTOM,
                   FLASK_X + FLASK_HALF, FLASK_BOTTOM - 10);
    cairo_curve_to(cr, FLASK_X + FLASK_HALF - 4, FLASK_BOTTOM - 30, FLASK_X + NECK_HALF, NECK_BOTTOM + 20,
                   FLASK_X + NECK_HALF, NECK_BOTTOM);
    cairo_line_to(cr, FLASK_X + NECK_HALF, MOUTH_Y + lip);
    cairo_close_path(cr);
}

// mmflask NAME: the empty flask on its brass tripod; a screen-sized layer.
void paintFlask(Job& job, const Entry& e)
{
    Canvas out(W, H);
    cairo_t* cr = out.cr();
    // Tripod: three legs and the ring the flask sits on; the back leg
    // stands beside the candle, not in front of it.
    const double ringY = FLASK_BOTTOM + 2;
    // Each leg runs from 0.85 of its x offset at the ring out to 1.15 of it at its foot's y. For
    // example, {−58, 530} runs from (450.7, 442) to (433.3, 530). The third leg ends at x ≈ 527.6,
    // right of the candle's 489..511, and at y 512, above its base.
    const double legs[][2] = {{-58, 530}, {58, 530}, {24, 512}};
    for (const auto& leg : legs) {
        cairo_move_to(cr, FLASK_X + leg[0] * 0.85, ringY);
        cairo_line_to(cr, FLASK_X + leg[0] * 1.15, leg[1]);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_source_rgb(cr, 0.25, 0.17, 0.08);
        // One path is stroked twice: a 5-px dark line, then a 3-px brass line over it, leaving a
        // dark edge.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 3);
        cairo_set_source_rgb(cr, 0.72, 0.55, 0.25);
        cairo_stroke(cr);
    }
    // Glass body.
    flaskPath(cr);
    // The glass is more opaque at both sides than in the middle, so the body reads as rounded.
    cairo_pattern_t* glass = cairo_pattern_create_linear(FLASK_X - FLASK_HALF, 0, FLASK_X + FLASK_HALF, 0);
    cairo_pattern_add_color_stop_rgba(glass, 0, 0.55, 0.7, 0.72, 0.45);
    cairo_pattern_add_color_stop_rgba(glass, 0.3, 0.85, 0.93, 0.95, 0.12);
    cairo_pattern_add_color_stop_rgba(glass, 0.7, 0.85, 0.93, 0.95, 0.1);
    cairo_pattern_add_color_stop_rgba(glass, 1, 0.5, 0.62, 0.65, 0.45);
    cairo_set_source(cr, glass);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(glass);
    cairo_set_line_width(cr, 2.2);
    cairo_set_source_rgba(cr, 0.88, 0.95, 1.0, 0.85);
    cairo_stroke(cr);
    // Graduation marks.
    for (int k = 0; k < 4; ++k) {
        // Four marks 14 px apart, from y 422 up to 380.
        const double y = FLASK_BOTTOM - 18 - k * 14;
        cairo_move_to(cr, FLASK_X + 10, y);
        cairo_line_to(cr, FLASK_X + 22, y);
        cairo_set_line_width(cr, 1.2);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
        cairo_stroke(cr);
    }
    // The lip of the mouth.
    cairo_save(cr);
    cairo_translate(cr, FLASK_X, MOUTH_Y + 3);
    cairo_scale(cr, NECK_HALF + 4, 4);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0.9, 0.96, 1.0, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Brass ring in front of the glass's foot.
    cairo_save(cr);
    cairo_translate(cr, FLASK_X, ringY);
    cairo_scale(cr, FLASK_HALF * 0.9, 7);
    // Only the arc from 0 to π, the lower half of the ellipse in y-down space, is stroked: the
    // front of the ring.
    cairo_arc(cr, 0, 0, 1, 0, M_PI);
    cairo_restore(cr);
    cairo_set_line_width(cr, 4);
    cairo_set_source_rgb(cr, 0.78, 0.6, 0.28);
    cairo_stroke(cr);
    job.out->writeTrimmed(e.name, withShadow(out, 4, 0.3, 2, 3, 0));
}

// mmcontent NAME: the liquid in the flask, pale so that the game's tint
// gives it its colour.
void paintContent(Job& job, const Entry& e)
{
    Canvas out(W, H);
    cairo_t* cr = out.cr();
    // Clipped to the flask's outline, everything below SURFACE_Y gets a radial grey: near-white
    // low and left of centre, darker toward the glass.
    cairo_save(cr);
    flaskPath(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, SURFACE_Y, W, H - SURFACE_Y);
    cairo_pattern_t* p = cairo_pattern_create_radial(FLASK_X - 15, FLASK_BOTTOM - 25, 5, FLASK_X, FLASK_BOTTOM - 20,
                                                     FLASK_HALF + 10);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.92);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 0.86, 0.86, 0.86, 0.88);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.55, 0.55, 0.55, 0.9);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    // The surface.
    const double half = NECK_HALF + (SURFACE_Y - NECK_BOTTOM) / (FLASK_BOTTOM - NECK_BOTTOM) * (FLASK_HALF - NECK_HALF);
    cairo_save(cr);
    cairo_translate(cr, FLASK_X, SURFACE_Y);
    cairo_scale(cr, half - 2, 4);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
    // The nine bubbles are seeded from the entry's name and scattered within 35 px of the centre,
    // between 12 px below the surface and 8 px above the bottom.
    Rng rng(Rng::seedOf(e.name));
    for (int k = 0; k < 9; ++k) {
        const double bx = FLASK_X + rng.range(-35, 35), by = rng.range(SURFACE_Y + 12, FLASK_BOTTOM - 8);
        cairo_arc(cr, bx, by, rng.range(1.2, 3), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_fill(cr);
    }
    job.out->writeTrimmed(e.name, out);
}

// mmcandle PREFIX frames=N: the candle under the flask, its flame
// flickering in a loop, with the warm light it throws.
void paintCandle(Job& job, const Entry& e)
{
    // With frames of 0 or less the loop never runs and nothing is written. Frames are named from f
    // + 1, starting at 1.
    const int frames = e.integer("frames");
    Rng rng(Rng::seedOf(e.name));
    for (int f = 0; f < frames; ++f) {
        Canvas out(W, H);
        cairo_t* cr = out.cr();
        // phase goes once round the circle over the frames, so sin(phase) and sin(2 phase) return
        // to their start after the last frame and the loop joins up. Only the small random jitter
        // changes from frame to frame. flicker stays within 0.65 to 1.05.
        const double phase = 2 * M_PI * f / frames;
        const double flicker = 0.85 + 0.15 * std::sin(phase * 2) + rng.range(-0.05, 0.05);
        // Glow.
        cairo_pattern_t* glow = cairo_pattern_create_radial(FLASK_X, CANDLE_TOP - 10, 4, FLASK_X, CANDLE_TOP - 10, 90);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.8, 0.4, 0.45 * flicker);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.6, 0.2, 0);
        cairo_set_source(cr, glow);
        cairo_arc(cr, FLASK_X, CANDLE_TOP - 10, 90, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
        // Brass dish and wax body.
        cairo_save(cr);
        // A brass dish, an ellipse 22 x 5, just below the wax's base.
        cairo_translate(cr, FLASK_X, CANDLE_BOTTOM + 2);
        cairo_scale(cr, 22, 5);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        fillBrass(cr, CANDLE_BOTTOM - 3, CANDLE_BOTTOM + 7);
        cairo_new_path(cr);
        roundedRect(cr, FLASK_X - CANDLE_HALF, CANDLE_TOP, 2 * CANDLE_HALF, CANDLE_BOTTOM - CANDLE_TOP, 3);
        cairo_pattern_t* wax = cairo_pattern_create_linear(FLASK_X - CANDLE_HALF, 0, FLASK_X + CANDLE_HALF, 0);
        cairo_pattern_add_color_stop_rgb(wax, 0, 0.75, 0.66, 0.5);
        cairo_pattern_add_color_stop_rgb(wax, 0.4, 0.98, 0.93, 0.8);
        cairo_pattern_add_color_stop_rgb(wax, 1, 0.68, 0.58, 0.42);
        cairo_set_source(cr, wax);
        cairo_fill(cr);
        cairo_pattern_destroy(wax);
        // A drip down the side.
        roundedRect(cr, FLASK_X + 3, CANDLE_TOP, 4, 16, 2);
        cairo_set_source_rgba(cr, 1, 0.97, 0.88, 0.8);
        cairo_fill(cr);
        // Wick and flame.
        cairo_move_to(cr, FLASK_X, CANDLE_TOP);
        cairo_line_to(cr, FLASK_X + 1, CANDLE_TOP - 5);
        cairo_set_line_width(cr, 1.5);
        cairo_set_source_rgb(cr, 0.15, 0.1, 0.05);
        cairo_stroke(cr);
        // sway moves the flame's tip sideways by up to about 3.3 px, and tall is its height (15 px
        // at flicker 1). Both curves meet at the tip, which makes it pointed.
        const double sway = 2.5 * std::sin(phase) + rng.range(-0.8, 0.8);
        const double tall = 15 * flicker;
        const double base = CANDLE_TOP - 3;
        cairo_move_to(cr, FLASK_X, base + 2);
        cairo_curve_to(cr, FLASK_X - 7, base, FLASK_X - 5, base - tall * 0.6, FLASK_X + sway, base - tall);
        cairo_curve_to(cr, FLASK_X + 5, base - tall * 0.6, FLASK_X + 7, base, FLASK_X, base + 2);
        // The radial gradient runs from near-white at the wick, through yellow, to orange at the
        // tip.
        cairo_pattern_t* flame = cairo_pattern_create_radial(FLASK_X, base - 3, 1, FLASK_X, base - tall * 0.5, tall);
        cairo_pattern_add_color_stop_rgba(flame, 0, 1, 1, 0.92, 1);
        cairo_pattern_add_color_stop_rgba(flame, 0.45, 1, 0.85, 0.35, 1);
        cairo_pattern_add_color_stop_rgba(flame, 1, 0.95, 0.45, 0.1, 0.9);
        cairo_set_source(cr, flame);
        cairo_fill(cr);
        cairo_pattern_destroy(flame);
        job.out->writeTrimmed(e.name + frameSuffix("_", f + 1), out);
    }
}

// mmburst PREFIX frames=N: the flask's burst of coloured sparks when the
// code is found, played once.
void paintBurst(Job& job, const Entry& e)
{
    const int frames = e.integer("frames");
    const double cx = FLASK_X, cy = MOUTH_Y - 6;
    Rng seedRng(Rng::seedOf(e.name));
    struct Spark {
        double angle, speed, size;
        int colour;
    };
    // The 56 sparks are drawn once from the name's seed and reused for every frame, so each moves
    // along a fixed path. Angles from −π to 0.15 point upward and sideways in y-down space,
    // reaching a little below horizontal on the right. Each spark's colour is one of the game's.
    std::vector<Spark> sparks(56);
    for (Spark& s : sparks)
        s = {seedRng.range(-M_PI, 0.15), seedRng.range(90, 210), seedRng.range(2.5, 5.5), seedRng.between(0, 5)};
    for (int f = 0; f < frames; ++f) {
        // t runs from 1 / frames to 1: the first frame already shows some spread, and the last
        // shows the full burst.
        const double t = (f + 1.0) / frames;
        Canvas out(W, H);
        cairo_t* cr = out.cr();
        // The flash fades out by t = 1 / 1.6 = 0.625, while its radius grows from 30 to 120.
        const double flash = std::max(0.0, 1 - t * 1.6);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 30 + 90 * t);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, 0.95 * flash);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.85, 0.4, 0.5 * flash);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.6, 0.2, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, cx, cy, 30 + 90 * t, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        for (const Spark& s : sparks) {
            // Each spark flies straight at its speed and falls by 60 t². For example, speed 150
            // straight up ends at t = 1 at (500, 294 − 150 + 60) = (500, 204). By the end its
            // radius has shrunk to 30%, and its core and colour have faded to 0.4 and 0.3 alpha.
            const double d = s.speed * t;
            const double x = cx + std::cos(s.angle) * d, y = cy + std::sin(s.angle) * d + 60 * t * t;
            const double r = s.size * (1 - 0.7 * t);
            const Rgba c = shade(rgb(COLOURS[s.colour]), 1.3);
            cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r * 2.2);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1 - 0.6 * t);
            cairo_pattern_add_color_stop_rgba(g, 0.35, c.r, c.g, c.b, 1 - 0.7 * t);
            cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
            cairo_set_source(cr, g);
            cairo_arc(cr, x, y, r * 2.2, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
        job.out->writeTrimmed(e.name + frameSuffix("_", f + 1), out);
    }
}

// mmsmoke PREFIX frames=N: a cloud rising out of the flask's mouth and
// thinning away, played once.
void paintSmoke(Job& job, const Entry& e)
{
    const int frames = e.integer("frames");
    Rng seedRng(Rng::seedOf(e.name));
    struct Puff {
        double start, drift, size, rise;
    };
    // Fourteen puffs, fixed for all frames. start is the fraction of the run at which each puff
    // appears.
    std::vector<Puff> puffs(14);
    for (Puff& p : puffs)
        p = {seedRng.range(0, 0.35), seedRng.range(-40, 40), seedRng.range(16, 30), seedRng.range(150, 230)};
    for (int f = 0; f < frames; ++f) {
        const double t = (f + 1.0) / frames;
        Canvas out(W, H);
        cairo_t* cr = out.cr();
        for (const Puff& p : puffs) {
            // u is the puff's own progress: 0 at its start and 1 at the last frame. For example,
            // start 0.2 at t 0.6 gives u = 0.5.
            const double u = (t - p.start) / (1 - p.start);
            if (u <= 0)
                continue;
            // Each puff drifts sideways, rises by up to its rise, and sways by 8 px, using its
            // size as the phase so that puffs do not sway in step. Its radius grows from 0.4 to
            // 1.8 times its size.
            const double x = FLASK_X + p.drift * u + 8 * std::sin(u * 6 + p.size);
            const double y = MOUTH_Y - 4 - p.rise * u;
            const double r = p.size * (0.4 + 1.4 * u);
            // Opacity follows a half sine that reaches 0 at u = 1 / 1.1 ≈ 0.91 and stays 0
            // afterwards, so every puff has vanished by the last frame. At u = 0.5 it is 0.55 ×
            // sin(0.55 π) ≈ 0.54.
            const double a = 0.55 * std::sin(M_PI * std::min(1.0, u * 1.1));
            cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
            cairo_pattern_add_color_stop_rgba(g, 0, 0.86, 0.85, 0.82, a);
            cairo_pattern_add_color_stop_rgba(g, 0.6, 0.72, 0.7, 0.68, a * 0.6);
            cairo_pattern_add_color_stop_rgba(g, 1, 0.6, 0.6, 0.6, 0);
            cairo_set_source(cr, g);
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
        job.out->writeTrimmed(e.name + frameSuffix("_", f + 1), out);
    }
}

// mmsmalltube PREFIX: the small tubes that mark a poured colour on the slate
// (PREFIX0 ..), placed by their top-left corner.
void paintSmallTubes(Job& job, const Entry& e)
{
    for (int i = 0; i < 6; ++i) {
        Canvas out(SMALL_W, SMALL_H);
        cairo_t* cr = out.cr();
        // The glass is 9 px wide and 21 px tall, filled to 80%. drawTube's own label is turned
        // off; a strip across the full glass width at y 10..18 carries the symbol at radius 3.3
        // instead.
        drawTube(cr, 1.5, 0.5, SMALL_W - 3, SMALL_H - 1, i, 0.8, false, false);
        // A paper label with the colour's symbol, as on the big tubes.
        roundedRect(cr, 1.5, 10, SMALL_W - 3, 8, 1.5);
        cairo_set_source_rgb(cr, 0.95, 0.91, 0.8);
        cairo_fill(cr);
        symbolPath(cr, i, SMALL_W / 2.0, 14, 3.3);
        cairo_set_source_rgb(cr, 0.1, 0.07, 0.04);
        cairo_fill(cr);
        job.out->writePicture(e.name + std::to_string(i), out);
    }
}

// mmcircles PREFIX: the marks of a judged colour on the slate: a full disc
// (right place, PREFIXcorrect_N), a ring (elsewhere, PREFIXhalf_N) in the
// poured colour N, and a dull crossed socket (absent, PREFIXincorrect). The
// shapes tell the marks apart without their colours.
void paintCircles(Job& job, const Entry& e)
{
    // c is the picture's centre (6.5) and r = 5.7 the mark's radius, 0.8 px inside the edge.
    const double c = CIRCLE / 2.0, r = CIRCLE / 2.0 - 0.8;
    for (int i = 0; i < 6; ++i) {
        const Rgba colour = rgb(COLOURS[i]);
        const Rgba light = shade(colour, 1.5);
        // Right: a full disc of the colour in a brass rim.
        {
            Canvas out(CIRCLE, CIRCLE);
            cairo_t* cr = out.cr();
            // A brass disc of radius r, then a colour disc of radius 4.4 over it, leaving a 1.3-px
            // brass ring, plus a highlight at the upper left.
            cairo_arc(cr, c, c, r, 0, 2 * M_PI);
            fillBrass(cr, 0, CIRCLE);
            cairo_new_path(cr);
            cairo_arc(cr, c, c, r - 1.3, 0, 2 * M_PI);
            cairo_pattern_t* p = cairo_pattern_create_radial(c - 1.5, c - 1.5, 0.5, c, c, r);
            cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
            cairo_pattern_add_color_stop_rgb(p, 1, colour.r, colour.g, colour.b);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            cairo_arc(cr, c - 1.8, c - 1.8, 1.3, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
            cairo_fill(cr);
            job.out->writePicture(e.name + "correct_" + std::to_string(i), out);
        }
        // Elsewhere: a hollow ring of the colour, chalk-white inside.
        {
            Canvas out(CIRCLE, CIRCLE);
            cairo_t* cr = out.cr();
            // A chalk disc of radius 4.1, stroked 3.2 px wide, gives a coloured ring from 2.5 to
            // 5.7. A thin dark line at 5.5 edges it.
            cairo_arc(cr, c, c, r - 1.6, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 0.92, 0.9, 0.84);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 3.2);
            cairo_set_source_rgb(cr, light.r, light.g, light.b);
            cairo_stroke(cr);
            cairo_arc(cr, c, c, r - 0.2, 0, 2 * M_PI);
            cairo_set_line_width(cr, 0.8);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
            cairo_stroke(cr);
            job.out->writePicture(e.name + "half_" + std::to_string(i), out);
        }
    }
    // The absent mark has no colour, so it is written once rather than once per colour. The
    // cross's arms reach 0.45 r ≈ 2.6 px from the centre.
    Canvas out(CIRCLE, CIRCLE);
    cairo_t* cr = out.cr();
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.15);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.45, 0.43, 0.4);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    const double k = r * 0.45;
    cairo_move_to(cr, c - k, c - k);
    cairo_line_to(cr, c + k, c + k);
    cairo_move_to(cr, c + k, c - k);
    cairo_line_to(cr, c - k, c + k);
    cairo_set_line_width(cr, 1.6);
    cairo_set_source_rgb(cr, 0.62, 0.6, 0.56);
    cairo_stroke(cr);
    job.out->writePicture(e.name + "incorrect", out);
}

void chalk(cairo_t* cr, double alpha)
{
    // Sets the source to chalk white at the given alpha for the next fill or stroke.
    cairo_set_source_rgba(cr, 0.9, 0.9, 0.85, alpha);
}

// The slate on the wall: two panels in one frame, a chalked card per try
// with its number and the empty places of its marks.
void drawSlate(const Canvas& out)
{
    cairo_t* cr = out.cr();
    // out is const but is drawn through its cairo context. The frame spans (30, 12) to (592, 300),
    // and its wood texture is made at that size and placed at its corner.
    const double l = 30, t = 12, r = 592, b = 300;
    Canvas frame = woodTexture(static_cast<int>(r - l), static_cast<int>(b - t), Rng::seedOf("mmframe"),
                               rgb(0x6a3e1c), false);
    roundedRect(cr, l, t, r - l, b - t, 6);
    fillWithTexture(cr, frame, l, t);
    cairo_set_source_rgb(cr, 0.12, 0.06, 0.02);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const Noise noise(Rng::seedOf("mmslate"));
    // One slate texture, placed at the frame's corner for both panels, so its noise continues
    // across the stile instead of repeating.
    const Canvas slate = makeTexture(static_cast<int>(r - l), static_cast<int>(b - t), [&](double x, double y) {
        const double n = noise.fbm(x / 60, y / 60, 4);
        const double s = 0.13 + 0.06 * n;
        return Rgba{s * 0.85, s * 1.05, s, 1};
    });
    for (int panel = 0; panel < 2; ++panel) {
        // Two 248-px panels at x 44 and 330, leaving a 38-px stile between them (292..330), where
        // the two rivets below sit.
        const double px = panel ? 330 : 44;
        roundedRect(cr, px, t + 12, 248, b - t - 24, 3);
        fillWithTexture(cr, slate, l, t);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // Chalk rules between the rows of tries.
    for (int panel = 0; panel < 2; ++panel)
        for (double y : {111.0, 205.0}) {
            const double px = panel ? 330 : 44;
            cairo_move_to(cr, px + 10, y);
            cairo_curve_to(cr, px + 90, y - 2, px + 160, y + 2, px + 238, y);
            chalk(cr, 0.22);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    for (double x : {300.0, 320.0})
        drawRivet(cr, x + 1, 156, 3);
    TextStyle number;
    number.face = "serif-italic";
    number.size = 17;
    number.fill = rgb(0xe6e4da, 0.85);
    // Tries 0 to 5 lie on the left panel and 6 to 11 on the right. Each try gets four chalk
    // circles and four sockets, STEP apart.
    for (int i = 0; i < 12; ++i) {
        // The try's row is underlined in chalk.
        cairo_move_to(cr, CIRCLE_X[i] - 2, CIRCLE_Y[i] + CIRCLE + 4);
        // The underline runs from 2 px left of the first circle to 2 px past the last socket,
        // which ends at SMALL_X + 3 × STEP + SMALL_W.
        cairo_line_to(cr, SMALL_X[i] + 3 * STEP + SMALL_W + 2, CIRCLE_Y[i] + CIRCLE + 4);
        chalk(cr, 0.3);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        for (int c = 0; c < 4; ++c) {
            cairo_arc(cr, CIRCLE_X[i] + c * STEP + CIRCLE / 2.0, CIRCLE_Y[i] + CIRCLE / 2.0, CIRCLE / 2.0 - 1, 0,
                      2 * M_PI);
            chalk(cr, 0.16);
            cairo_fill(cr);
            roundedRect(cr, SMALL_X[i] + c * STEP + 2, SMALL_Y[i] + 2, SMALL_W - 4, SMALL_H - 4, 3);
            chalk(cr, 0.12);
            cairo_fill(cr);
        }
        // The number sits midway between the circles' and the sockets' x, level with the sockets'
        // middle; for try 0 that is (81.5, 56).
        drawTextBlock(out, number, std::to_string(i + 1), (CIRCLE_X[i] + SMALL_X[i]) / 2.0 - 2,
                      SMALL_Y[i] + SMALL_H / 2.0 - 1, Align::Centre);
    }
}

// A stoppered jar or bottle of the chemist's shelf.
void drawJar(cairo_t* cr, double x, double bottom, double w, double h, const Rgba& colour, bool bottle)
{
    // A bottle has a narrow neck (35% of w) and shoulders at 60% of its height; a jar has a wide
    // neck (80%) and shoulders at 85%. bottom is the y the vessel stands on.
    const double neck = bottle ? w * 0.35 : w * 0.8;
    const double shoulder = bottom - h * (bottle ? 0.6 : 0.85);
    cairo_move_to(cr, x, bottom);
    cairo_line_to(cr, x, shoulder + 6);
    cairo_curve_to(cr, x, shoulder - 4, x + (w - neck) / 2, shoulder - 2, x + (w - neck) / 2, shoulder - h * 0.12);
    cairo_line_to(cr, x + (w - neck) / 2, bottom - h);
    cairo_line_to(cr, x + (w + neck) / 2, bottom - h);
    cairo_line_to(cr, x + (w + neck) / 2, shoulder - h * 0.12);
    cairo_curve_to(cr, x + (w + neck) / 2, shoulder - 2, x + w, shoulder - 4, x + w, shoulder + 6);
    cairo_line_to(cr, x + w, bottom);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    const Rgba dark = shade(colour, 0.5), light = shade(colour, 1.3);
    cairo_pattern_add_color_stop_rgba(p, 0, dark.r, dark.g, dark.b, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.3, light.r, light.g, light.b, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, dark.r, dark.g, dark.b, 0.95);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A stopper over the neck, a paper label and a highlight streak.
    roundedRect(cr, x + (w - neck) / 2 - 2, bottom - h - 7, neck + 4, 9, 2);
    cairo_set_source_rgb(cr, 0.45, 0.3, 0.17);
    cairo_fill(cr);
    roundedRect(cr, x + w * 0.18, bottom - h * 0.45, w * 0.64, h * 0.25, 1.5);
    cairo_set_source_rgb(cr, 0.88, 0.82, 0.66);
    cairo_fill(cr);
    cairo_rectangle(cr, x + w * 0.2, shoulder + 4, w * 0.08, h * 0.35);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
}

// mmbench NAME: the chemist's room behind the game: plaster wall, the
// slate, a shelf of jars, the bench with the tubes' rack and the candle's
// warm light.
void paintBench(Job& job, const Entry& e)
{
    Canvas out(W, H);
    cairo_t* cr = out.cr();
    const Noise noise(Rng::seedOf(e.name));
    // The plaster wall's noise is seeded from the entry's name.
    const Canvas wall = makeTexture(W, H, [&](double x, double y) {
        const double n = noise.fbm(x / 90, y / 90, 5);
        const double s = 0.2 + 0.12 * n;
        return Rgba{s * 1.15, s * 0.98, s * 0.78, 1};
    });
    out.draw(wall, 0, 0);
    // Stone courses on the wall.
    for (int row = 0; row < 9; ++row) {
        // Nine courses 46 px tall from y 22, with joints every 105 px, shifted 50 px on odd
        // courses. Everything goes into one path, stroked once.
        const double y = 22 + row * 46;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, W, y);
        for (int k = 0; k < 8; ++k) {
            const double x = (row % 2 ? 50 : 0) + k * 105;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + 46);
        }
    }
    cairo_set_source_rgba(cr, 0.05, 0.03, 0.02, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);

    // The shelf of jars on the right.
    Canvas shelfWood = woodTexture(200, 20, Rng::seedOf("mmshelf"), rgb(0x5c3418), false);
    const double shelves[] = {150, 300};
    Rng rng(Rng::seedOf("mmjars"));
    // Jars are placed left to right from x 618 while the next start is under 770. Each is 22 to 34
    // px wide with a 4 to 10 px gap, so the last one can run past the canvas's right edge. Their
    // bottoms sit on the line where the 14-px board is drawn after them.
    for (double sy : shelves) {
        double x = 618;
        while (x < 770) {
            const double w = rng.range(22, 34), h = rng.range(40, 78);
            // Each vessel mixes a random game colour with a brown, and about half of them are
            // bottles.
            drawJar(cr, x, sy, w, h, mixColour(rgb(COLOURS[rng.between(0, 5)]), rgb(0x604830), 0.55),
                    rng.chance(0.5));
            x += w + rng.range(4, 10);
        }
        cairo_rectangle(cr, 605, sy, 190, 14);
        fillWithTexture(cr, shelfWood, 605, sy);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // Two brackets under each shelf board.
        for (double bx : {625.0, 775.0}) {
            cairo_move_to(cr, bx, sy + 14);
            cairo_line_to(cr, bx, sy + 34);
            cairo_line_to(cr, bx + 14, sy + 14);
            cairo_set_source_rgb(cr, 0.28, 0.16, 0.07);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
    }
    // The slate goes on the wall after the shelves and before the bench, which covers the lower
    // part of the room.
    drawSlate(out);

    // The bench.
    Canvas top = woodTexture(W, 200, Rng::seedOf("mmbench"), rgb(0x7a4a22), false);
    cairo_rectangle(cr, 0, 400, W, 200);
    fillWithTexture(cr, top, 0, 400);
    // The bench top is darker at its back edge and again toward the front, with a light line along
    // the edge at y 398..402.
    cairo_pattern_t* depth = cairo_pattern_create_linear(0, 400, 0, 600);
    cairo_pattern_add_color_stop_rgba(depth, 0, 0, 0, 0, 0.45);
    cairo_pattern_add_color_stop_rgba(depth, 0.15, 0, 0, 0, 0.1);
    cairo_pattern_add_color_stop_rgba(depth, 1, 0, 0, 0, 0.3);
    cairo_set_source(cr, depth);
    cairo_rectangle(cr, 0, 400, W, 200);
    cairo_fill(cr);
    cairo_pattern_destroy(depth);
    cairo_rectangle(cr, 0, 398, W, 4);
    cairo_set_source_rgba(cr, 0.95, 0.75, 0.45, 0.35);
    cairo_fill(cr);

    // The tubes' rack: back board with holes, the base they stand on.
    Canvas rackWood = woodTexture(380, 150, Rng::seedOf("mmrack"), rgb(0x8a5428), false);
    // The rack's parts go on one layer so withShadow casts a single shadow for the whole rack. The
    // base at y 486..502 is where the first tube, placed at TUBE_Y[0] and 140 tall, ends: 346 +
    // 140 = 486.
    Canvas rack(W, H);
    cairo_t* rc = rack.cr();
    cairo_rectangle(rc, 36, 392, 360, 18);
    cairo_rectangle(rc, 30, 486, 372, 16);
    cairo_rectangle(rc, 36, 392, 10, 100);
    cairo_rectangle(rc, 386, 392, 10, 100);
    fillWithTexture(rc, rackWood, 30, 380);
    cairo_set_source_rgb(rc, 0.18, 0.09, 0.03);
    cairo_set_line_width(rc, 1);
    cairo_stroke(rc);
    out.draw(withShadow(rack, 6, 0.55, 4, 6, 0), 0, 0);
    // A 20 x 5 shadow under each tube's place, 5 px right of its centre and 2 px above its
    // picture's bottom. The tubes themselves are not drawn here.
    for (int i = 0; i < 6; ++i) {
        cairo_save(cr);
        cairo_translate(cr, TUBE_X[i] + TUBE_W / 2.0 + 5, TUBE_Y[i] + TUBE_H - 2);
        cairo_scale(cr, 20, 5);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill(cr);
    }
    // The rack's brass plate.
    roundedRect(cr, 160, 489, 112, 11, 2);
    fillBrass(cr, 489, 500, 0.8);
    cairo_new_path(cr);

    // A stack of books and a mortar on the right of the bench.
    const struct {
        double x, y, w, h;
        int colour;
    } books[] = {{612, 470, 132, 22, 0x5a1e18}, {620, 450, 118, 20, 0x1f3a2a}, {608, 432, 126, 18, 0x2a2d4a}};
    for (const auto& book : books) {
        // Each book's leather gets its own seed, "mmbook" plus its colour value.
        Canvas leather = leatherTexture(static_cast<int>(book.w), static_cast<int>(book.h), Rng::seedOf("mmbook") + book.colour,
                                        rgb(book.colour));
        Canvas one(static_cast<int>(book.w) + 4, static_cast<int>(book.h) + 4);
        cairo_t* bc = one.cr();
        roundedRect(bc, 2, 2, book.w, book.h, 3);
        fillWithTexture(bc, leather, 2, 2);
        cairo_new_path(bc);
        // A pale strip near the right end for the pages, then two gilt bands at x 14 and 22.
        cairo_rectangle(bc, book.w - 8, 5, 8, book.h - 6);
        cairo_set_source_rgb(bc, 0.9, 0.85, 0.72);
        cairo_fill(bc);
        for (double gx : {14.0, 22.0}) {
            cairo_rectangle(bc, gx, 2, 2.5, book.h);
            fillGold(bc, 2, 2 + book.h);
            cairo_new_path(bc);
        }
        out.draw(withShadow(one, 3, 0.5, 2, 3, 4), book.x - 4, book.y - 4);
    }
    cairo_save(cr);
    // The stone mortar, centred at (590, 540): a bowl, its dark opening and the pestle leaning out
    // of it.
    cairo_translate(cr, 590, 540);
    cairo_move_to(cr, -28, -10);
    cairo_curve_to(cr, -28, 22, 28, 22, 28, -10);
    cairo_close_path(cr);
    cairo_pattern_t* stone = cairo_pattern_create_linear(-28, 0, 28, 0);
    cairo_pattern_add_color_stop_rgb(stone, 0, 0.35, 0.33, 0.3);
    cairo_pattern_add_color_stop_rgb(stone, 0.4, 0.7, 0.68, 0.62);
    cairo_pattern_add_color_stop_rgb(stone, 1, 0.3, 0.28, 0.26);
    cairo_set_source(cr, stone);
    cairo_fill(cr);
    cairo_pattern_destroy(stone);
    cairo_save(cr);
    cairo_translate(cr, 0, -10);
    cairo_scale(cr, 28, 5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.2, 0.18, 0.16);
    cairo_fill(cr);
    cairo_move_to(cr, 6, -10);
    cairo_line_to(cr, 26, -42);
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.6, 0.57, 0.52);
    cairo_stroke(cr);
    cairo_restore(cr);

    // The candle lights the room.
    cairo_pattern_t* light = cairo_pattern_create_radial(FLASK_X, 440, 10, FLASK_X, 440, 420);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 0.75, 0.4, 0.28);
    cairo_pattern_add_color_stop_rgba(light, 1, 1, 0.6, 0.3, 0);
    cairo_set_source(cr, light);
    cairo_paint(cr);
    cairo_pattern_destroy(light);
    // The vignette and grain come last, over the light.
    vignette(out, 0.55);
    addGrain(out, Rng::seedOf(e.name), 0.02);
    job.out->writePicture(e.name, out, formatOf(e, true));
}

}  // namespace

void addTubePainters(PainterTable& table)
{
    // Registers the ten entry keywords with their painters.
    table["mmbench"] = paintBench;
    table["mmtubes"] = paintTubes;
    table["mmpouring"] = paintPouring;
    table["mmflask"] = paintFlask;
    table["mmcontent"] = paintContent;
    table["mmcandle"] = paintCandle;
    table["mmburst"] = paintBurst;
    table["mmsmoke"] = paintSmoke;
    table["smalltubes"] = paintSmallTubes;
    table["mmcircles"] = paintCircles;
}
