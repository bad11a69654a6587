// The clockwork bomb of the last case (c16_kazmerelbomb): an iron casing
// with three hatches along its top (telegraph, gear train, sliding blocks),
// a clock face in the middle with dynamite strapped either side, three
// voltmeters along the bottom and a fuse burning down its right side. Every
// layer is painted on the casing's own canvas and trimmed, so it lands in
// place when drawn at the casing's corner.
//
//   bombhubbody NAME                       the casing, untrimmed
//   bombhubsecond NAME second=S            the seconds needle at S seconds
//   bombhubvolt NAME meter=1..3 look=green|middle|red
//   bombhubdone NAME hatch=gears|slider    a hatch made safe
//   bombhubspark NAME_ at=1..3 frames=N    the spark's frames NAME_01.., and
//                                          NAME.anim playing them in a loop
//
// The casing is W x H and centred on (487, 300) on the screen, so its corner
// is at (267, 70); the hatches lie inside the click zones x 287-427, 427-557
// and 557-680, y 70-230.
#include "output.h"
#include "paint.h"
#include "text.h"
#include "widgets.h"

#include <cmath>
#include <cstdio>

namespace {

// Each layer starts on its own W x H canvas in casing pixels, so every position constant below
// applies unchanged to the body and to each overlay before trimming.
const int W = 440;
const int H = 460;
// Hatches, casing pixels: left, right; all share top and bottom.
const double HATCH_X[3][2] = {{26, 154}, {166, 284}, {296, 408}};
// With the casing corner at (267, 70), the hatches land at screen x 293-421, 433-551 and 563-675
// and y 84-222, each a few pixels inside its click zone.
const double HATCH_T = 14, HATCH_B = 152;
// The clock's brass ring reaches CLOCK_R + 10 = 84, spanning x 136-304 and y 184-352, so it clears
// the dynamite bundles at x 36-120 and 320-404.
const double CLOCK_X = 220, CLOCK_Y = 268, CLOCK_R = 74;
// Meter rings have radius METER_R + 6 = 50, so the faces at 90, 220 and 350 span x 40-140, 170-270
// and 300-400 with 30-pixel gaps, and reach y 446 of the 460-high casing.
const double METER_X[3] = {90, 220, 350};
const double METER_Y = 396, METER_R = 44;
// The fuse: a cubic from its loose end up to the detonator.
const double FUSE[4][2] = {{418, 446}, {446, 360}, {372, 330}, {330, 226}};

// Fills the current path with a two-stop radial gradient whose small inner circle sits up and to
// the left of the centre, giving a lit spot there; cairo_fill consumes the path, so callers build
// a fresh one for their next shape.
void radial(cairo_t* cr, double cx, double cy, double r, const Rgba& inner, const Rgba& outer)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Fills the current path with a gradient running from (x0, y0) to (x1, y1) and consumes the path,
// like radial.
void linear(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgba& a, const Rgba& b)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, b.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Evaluates the fuse's cubic Bezier at t with the Bernstein weights, so t = 0 gives the loose end
// (418, 446) and t = 1 the detonator (330, 226), the same curve drawBody and paintSpark stroke.
void fusePoint(double t, double* x, double* y)
{
    const double u = 1 - t;
    *x = u * u * u * FUSE[0][0] + 3 * u * u * t * FUSE[1][0] + 3 * u * t * t * FUSE[2][0] + t * t * t * FUSE[3][0];
    *y = u * u * u * FUSE[0][1] + 3 * u * u * t * FUSE[1][1] + 3 * u * t * t * FUSE[2][1] + t * t * t * FUSE[3][1];
}

// Traces a closed gear outline of teeth * 4 corners, each a quarter-tooth apart; in every group of
// four, two corners lie on r and two on 0.82 r, so each tooth is a top followed by a gap. With 10
// teeth that is 40 corners 9 degrees apart and one tooth every 36 degrees.
void gearShape(cairo_t* cr, double cx, double cy, double r, int teeth, double turn)
{
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = turn + i * M_PI / (teeth * 2);
        const double rr = (i % 4 < 2) ? r : r * 0.82;
        if (i == 0)
            cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
}

void brassGear(cairo_t* cr, double cx, double cy, double r, int teeth, double turn, bool bright)
{
    // The outline is traced again after the fill and an explicit new_path, so the stroke follows
    // the same teeth; bright raises the fillBrass factor from 1.0 to 1.25.
    gearShape(cr, cx, cy, r, teeth, turn);
    fillBrass(cr, cy - r, cy + r, bright ? 1.25 : 1.0);
    cairo_new_path(cr);
    gearShape(cr, cx, cy, r, teeth, turn);
    cairo_set_source_rgba(cr, 0.2, 0.12, 0.02, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // A dark hub disc of radius 0.22 r covers the centre.
    cairo_arc(cr, cx, cy, r * 0.22, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.15, 0.1, 0.05);
    cairo_fill(cr);
}

// A sunk hatch with a brass frame and its number engraved below.
void drawHatch(const Canvas& c, int index)
{
    cairo_t* cr = c.cr();
    // index must be 0..2: it picks HATCH_X, the mechanism drawn and the numeral at the end.
    const double l = HATCH_X[index][0], r = HATCH_X[index][1], t = HATCH_T, b = HATCH_B;
    // The brass frame is the hatch rectangle grown by 5 on every side; the dark well is then drawn
    // inside it, shaded from top to bottom.
    roundedRect(cr, l - 5, t - 5, r - l + 10, b - t + 10, 9);
    fillBrass(cr, t - 5, b + 5);
    cairo_new_path(cr);
    roundedRect(cr, l, t, r - l, b - t, 6);
    linear(cr, l, t, l, b, rgb(0x0d0f0e), rgb(0x27302c));
    // Inner shadow along the top edge.
    roundedRect(cr, l, t, r - l, 14, 6);
    linear(cr, l, t, l, t + 14, rgb(0x000000, 0.6), rgb(0x000000, 0.0));
    // cx, cy are the hatch centre raised 6 pixels to leave room for the numeral; for hatch 0 that
    // is (90, 77).
    const double cx = (l + r) / 2, cy = (t + b) / 2 - 6;
    if (index == 0) {
        // A sounder key over a row of code tiles.
        roundedRect(cr, cx - 44, cy + 8, 88, 22, 5);
        fillWithTexture(cr, woodTexture(90, 24, 161, rgb(0x4a2812), false), cx - 44, cy + 8);
        cairo_new_path(cr);
        roundedRect(cr, cx - 36, cy - 6, 72, 10, 4);
        fillBrass(cr, cy - 6, cy + 4);
        cairo_new_path(cr);
        cairo_arc(cr, cx + 30, cy - 12, 9, 0, 2 * M_PI);
        radial(cr, cx + 30, cy - 12, 9, rgb(0x303030), rgb(0x050505));
        // Each character picks a tile mark: '-' a bar, anything else a dot. Five 17-wide tiles at
        // a 21 pitch span cx - 50 to cx + 51, inside hatch 0's 128-pixel width.
        const char* code = "-.-..";
        for (int i = 0; i < 5; ++i) {
            const double tx = cx - 50 + i * 21, ty = cy - 44;
            roundedRect(cr, tx, ty, 17, 20, 3);
            linear(cr, tx, ty, tx, ty + 20, rgb(0xfbf3dc), rgb(0xcdbf98));
            cairo_set_source_rgb(cr, 0.12, 0.08, 0.05);
            if (code[i] == '-')
                roundedRect(cr, tx + 3, ty + 8.5, 11, 3.5, 1.5);
            else
                cairo_arc(cr, tx + 8.5, ty + 10, 2.6, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    } else if (index == 1) {
        // Two gears and a brass knob, at fixed offsets from the hatch centre.
        brassGear(cr, cx - 18, cy - 8, 30, 10, 0.1, false);
        brassGear(cr, cx + 26, cy + 22, 20, 8, 0.3, false);
        cairo_arc(cr, cx + 30, cy - 34, 11, 0, 2 * M_PI);
        fillBrass(cr, cy - 45, cy - 23, 0.8);
        cairo_new_path(cr);
    } else {
        // Three rows of walnut blocks round a copper one.
        const double bw = 26, bh = 26, x0 = cx - 40, y0 = cy - 38;
        // A 3 x 3 grid of 26-pixel blocks at a 28-pixel pitch leaves 2-pixel gaps and spans cx -
        // 40 to cx + 42. Each walnut block gets its own wood seed, 300 + row * 3 + col, and the
        // last woodTexture flag alternates by row.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                const double x = x0 + col * 28, y = y0 + row * 28;
                roundedRect(cr, x, y, bw, bh, 3);
                if (row == 1 && col == 1)
                    linear(cr, x, y, x + bw, y + bh, rgb(0xe89a5c), rgb(0x8a4318));
                else
                    fillWithTexture(cr, woodTexture(28, 28, 300 + row * 3 + col, rgb(0x6b3d1c), row % 2),
                                    x, y);
                // The fill consumed the path, so the block outline is rebuilt before its dark
                // stroke.
                cairo_new_path(cr);
                roundedRect(cr, x, y, bw, bh, 3);
                cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
            }
    }
    TextStyle plate;
    plate.face = "serif-bold";
    plate.size = 15;
    plate.fill = rgb(0xf2dc9a);
    plate.engraved = true;
    // The engraved numeral is centred 10 pixels above the hatch bottom.
    static const char* const numerals[] = {"I", "II", "III"};
    drawTextBlock(c, plate, numerals[index], cx, b - 10, Align::Centre);
}

// Three sticks, each a third of w less a 2-pixel gap, shaded left to right; then two leather
// straps at 22% and 72% of the height, 3 pixels wider than the bundle on each side, each with a
// brass buckle at its middle. Both straps use texture seed 77, so they match. With w = 84 the
// sticks are 28 wide.
void drawDynamite(cairo_t* cr, double x, double y, double w, double h)
{
    for (int i = 0; i < 3; ++i) {
        const double sx = x + i * w / 3;
        roundedRect(cr, sx + 1, y, w / 3 - 2, h, 7);
        linear(cr, sx, y, sx + w / 3, y, rgb(0xd0443a), rgb(0x6a140f));
    }
    for (double by : {y + h * 0.22, y + h * 0.72}) {
        cairo_rectangle(cr, x - 3, by, w + 6, 11);
        fillWithTexture(cr, leatherTexture(static_cast<int>(w) + 8, 12, 77, rgb(0x4a2a14)), x - 3, by);
        cairo_new_path(cr);
        cairo_rectangle(cr, x + w / 2 - 6, by + 1, 12, 9);
        fillBrass(cr, by, by + 10);
        cairo_new_path(cr);
    }
}

// Paints meter index 0..2 at METER_X[index]. The coloured bands and ticks are centred 8 pixels
// below the face centre, the pivot paintVolt's needle turns about.
void drawMeterFace(const Canvas& c, int index)
{
    cairo_t* cr = c.cr();
    const double cx = METER_X[index], cy = METER_Y;
    cairo_arc(cr, cx, cy, METER_R + 6, 0, 2 * M_PI);
    fillBrass(cr, cy - METER_R - 6, cy + METER_R + 6);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, METER_R, 0, 2 * M_PI);
    radial(cr, cx, cy, METER_R, rgb(0xfbf5e2), rgb(0xd4c8a6));
    // Green, amber and red bands over the upper arc.
    const struct { double from, to; int hex; } bands[] = {
        {-2.25, -1.75, 0x3f9a45}, {-1.75, -1.35, 0xd9a62c}, {-1.35, -0.85, 0xc23128}};
    // Each band is a ring segment between radii R - 15 and R - 8 (29 to 36) over its angle range;
    // in cairo's y-down angles, -2.25 to -0.85 rad is the upper arc, green on the left, red on the
    // right.
    for (const auto& band : bands) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy + 8, METER_R - 8, band.from, band.to);
        cairo_arc_negative(cr, cx, cy + 8, METER_R - 15, band.to, band.from);
        cairo_close_path(cr);
        const Rgba col = rgb(band.hex);
        cairo_set_source_rgba(cr, col.r, col.g, col.b, 0.9);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.15, 0.1, 0.06);
    cairo_set_line_width(cr, 1.2);
    // Eleven ticks 0.14 rad apart run from -2.25 to -0.85, the same span as the bands; k = 0, 5
    // and 10 start 3 pixels further in. All ticks share one path and one stroke.
    for (int k = 0; k <= 10; ++k) {
        const double a = -2.25 + k * 0.14;
        const double r0 = METER_R - (k % 5 == 0 ? 22 : 19);
        cairo_move_to(cr, cx + r0 * std::cos(a), cy + 8 + r0 * std::sin(a));
        cairo_line_to(cr, cx + (METER_R - 15) * std::cos(a), cy + 8 + (METER_R - 15) * std::sin(a));
    }
    cairo_stroke(cr);
    TextStyle ink = inkStyle(11);
    ink.face = "serif-bold";
    drawTextBlock(c, ink, "VOLTS", cx, cy + 22, Align::Centre);
    // Glass glint.
    cairo_arc(cr, cx - 12, cy - 16, METER_R * 0.55, M_PI * 1.05, M_PI * 1.6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// Order matters: each step paints over the last, so the shadow goes first and the meters and grain
// last.
Canvas drawBody()
{
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    // Soft shadow under the casing.
    {
        // The shadow is drawn on its own canvas so the blur touches only it. Its rectangle ends at
        // x 432 and y 456 against the casing's 430 and 452, so it shows past the right and bottom
        // edges.
        Canvas shadow(W, H);
        roundedRect(shadow.cr(), 14, 18, W - 22, H - 22, 26);
        cairo_set_source_rgba(shadow.cr(), 0, 0, 0, 0.55);
        cairo_fill(shadow.cr());
        blur(shadow, 6);
        c.draw(shadow, 0, 0);
    }
    roundedRect(cr, 4, 2, W - 14, H - 10, 24);
    linear(cr, 0, 0, W, H, rgb(0x5a6660), rgb(0x1f2624));
    // A recessed line round the lower panel, from y 170 to 440, with rivet rows just above (y 162)
    // and below (y 444) it.
    roundedRect(cr, 14, 170, W - 34, H - 190, 14);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // x runs 24, 60, ... 384: eleven rivets per row, since 420 passes W - 24 = 416.
    for (double x = 24; x <= W - 24; x += 36) {
        drawRivet(cr, x, 162, 4);
        drawRivet(cr, x, H - 16, 4);
    }
    for (int i = 0; i < 3; ++i)
        drawHatch(c, i);
    // Dynamite either side of the clock.
    drawDynamite(cr, 36, 196, 84, 150);
    drawDynamite(cr, 320, 196, 84, 150);
    // The clock face.
    cairo_arc(cr, CLOCK_X, CLOCK_Y, CLOCK_R + 10, 0, 2 * M_PI);
    fillBrass(cr, CLOCK_Y - CLOCK_R - 10, CLOCK_Y + CLOCK_R + 10);
    cairo_new_path(cr);
    cairo_arc(cr, CLOCK_X, CLOCK_Y, CLOCK_R, 0, 2 * M_PI);
    radial(cr, CLOCK_X, CLOCK_Y, CLOCK_R, rgb(0xfdf8ea), rgb(0xd8cba4));
    cairo_set_source_rgb(cr, 0.14, 0.09, 0.05);
    // Sixty ticks run clockwise from the top (k = 0 at -pi/2); every fifth is longer and thicker,
    // so each tick is stroked on its own with its width.
    for (int k = 0; k < 60; ++k) {
        const double a = k * M_PI / 30 - M_PI / 2;
        const double r0 = CLOCK_R - (k % 5 == 0 ? 12 : 6);
        cairo_set_line_width(cr, k % 5 == 0 ? 2.4 : 1);
        cairo_move_to(cr, CLOCK_X + r0 * std::cos(a), CLOCK_Y + r0 * std::sin(a));
        cairo_line_to(cr, CLOCK_X + (CLOCK_R - 3) * std::cos(a), CLOCK_Y + (CLOCK_R - 3) * std::sin(a));
        cairo_stroke(cr);
    }
    TextStyle numerals = inkStyle(13);
    numerals.face = "serif-bold";
    // Labels 0, 5, ... 55 at radius 50; label[4] holds the two digits and the terminator.
    for (int k = 0; k < 12; ++k) {
        const double a = k * M_PI / 6 - M_PI / 2;
        char label[4];
        snprintf(label, sizeof label, "%d", k * 5);
        drawTextBlock(c, numerals, label, CLOCK_X + (CLOCK_R - 24) * std::cos(a),
                      CLOCK_Y + (CLOCK_R - 24) * std::sin(a), Align::Centre);
    }
    // The detonator cap and the fuse running down to the corner.
    roundedRect(cr, FUSE[3][0] - 14, FUSE[3][1] - 22, 28, 26, 5);
    fillBrass(cr, FUSE[3][1] - 22, FUSE[3][1] + 4, 0.9);
    cairo_new_path(cr);
    // The fuse is stroked twice over the same path: a dark 6-wide cord, then a pale 3-on, 4-off
    // dash on top.
    cairo_move_to(cr, FUSE[0][0], FUSE[0][1]);
    cairo_curve_to(cr, FUSE[1][0], FUSE[1][1], FUSE[2][0], FUSE[2][1], FUSE[3][0], FUSE[3][1]);
    cairo_set_source_rgb(cr, 0.22, 0.16, 0.1);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 0.75, 0.62, 0.42, 0.8);
    const double dashes[] = {3, 4};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The dash is reset because it stays on cr; the meter ticks stroked next would otherwise come
    // out dashed.
    cairo_set_dash(cr, nullptr, 0, 0);
    for (int i = 0; i < 3; ++i)
        drawMeterFace(c, i);
    // The grain seed comes from a fixed string, not NAME, so the casing's grain is the same
    // whatever the entry is called.
    addGrain(c, Rng::seedOf("c16_bomb_bg"), 0.025);
    return c;
}

// Draws a needle pivoting at (cx, cy): angle 0 points straight up and positive angles turn
// clockwise. The base reaches 8 pixels past the pivot, a tip triangle from 55% of the length is
// filled in tip's colour, and a brass hub of radius width + 3 covers the pivot; save and restore
// return cr to its transform.
void needle(cairo_t* cr, double cx, double cy, double angle, double length, double width, const Rgba& tip)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // Drawn pointing up, then turned.
    cairo_move_to(cr, -width, 8);
    cairo_line_to(cr, 0, -length);
    cairo_line_to(cr, width, 8);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_save(cr);
    cairo_translate(cr, 2, 2);
    cairo_fill_preserve(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, -width, 8);
    cairo_line_to(cr, 0, -length);
    cairo_line_to(cr, width, 8);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.1, 0.08, 0.07);
    cairo_fill(cr);
    cairo_move_to(cr, -width * 0.6, -length * 0.55);
    cairo_line_to(cr, 0, -length);
    cairo_line_to(cr, width * 0.6, -length * 0.55);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, tip.r, tip.g, tip.b, 1);
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, width + 3, 0, 2 * M_PI);
    fillBrass(cr, -width - 3, width + 3);
    cairo_new_path(cr);
    cairo_restore(cr);
}

void paintBody(Job& job, const Entry& e)
{
    // The body is written untrimmed; every overlay below is trimmed.
    job.out->writePicture(e.name, drawBody());
}

void paintSecond(Job& job, const Entry& e)
{
    // second is not range-checked: the needle turns second * 6 degrees from 12 o'clock, so 15
    // points at the 15 label and 75 lands where 15 does.
    const int second = e.integer("second");
    Canvas c(W, H);
    needle(c.cr(), CLOCK_X, CLOCK_Y, second * M_PI / 30, CLOCK_R - 8, 3.2, rgb(0xb3261e));
    job.out->writeTrimmed(e.name, c);
}

void paintVolt(Job& job, const Entry& e)
{
    const int meter = e.integer("meter");
    if (meter < 1 || meter > 3)
        e.fail("meter must be 1, 2 or 3");
    const std::string look = e.str("look");
    double angle;
    Rgba tip;
    // angle is turned from straight up, which is -pi/2 in cairo: green -0.5 points at -2.07 rad,
    // inside the green band (-2.25 to -1.75); middle 0.05 at -1.52, in amber (-1.75 to -1.35); red
    // 0.5 at -1.07, in red (-1.35 to -0.85).
    if (look == "green") {
        angle = -0.5;
        tip = rgb(0x2f7a35);
    } else if (look == "middle") {
        angle = 0.05;
        tip = rgb(0xc28a1c);
    } else if (look == "red") {
        angle = 0.5;
        tip = rgb(0xb3261e);
    } else {
        e.fail("look must be green, middle or red");
    }
    Canvas c(W, H);
    // The needle pivots at METER_Y + 8, the centre of the bands, and its length of 30 reaches just
    // into them (radii 29 to 36).
    needle(c.cr(), METER_X[meter - 1], METER_Y + 8, angle, METER_R - 14, 2.4, tip);
    job.out->writeTrimmed(e.name, c);
}

// The hatch's mechanism stilled, a green lamp lit above it and a tag
// reading SAFE across it.
void paintDone(Job& job, const Entry& e)
{
    const std::string hatch = e.str("hatch");
    if (hatch != "gears" && hatch != "slider")
        e.fail("hatch must be gears or slider");
    // Only hatches 1 and 2 have a done layer; the telegraph hatch 0 has none.
    const int index = hatch == "gears" ? 1 : 2;
    const double l = HATCH_X[index][0], r = HATCH_X[index][1];
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    roundedRect(cr, l, HATCH_T, r - l, HATCH_B - HATCH_T, 6);
    cairo_set_source_rgba(cr, 0.1, 0.45, 0.15, 0.35);
    cairo_fill(cr);
    const double cx = (l + r) / 2;
    // The lamp's glow is blurred on its own canvas and composited, so the blur leaves the green
    // tint underneath untouched.
    Canvas glow(W, H);
    cairo_arc(glow.cr(), cx, HATCH_T + 22, 22, 0, 2 * M_PI);
    cairo_set_source_rgba(glow.cr(), 0.4, 1, 0.4, 0.6);
    cairo_fill(glow.cr());
    blur(glow, 6);
    c.draw(glow, 0, 0);
    // The lamp sits at HATCH_T + 22 = 36 with radius 10; the same circle is rebuilt for its dark
    // rim.
    cairo_arc(cr, cx, HATCH_T + 22, 10, 0, 2 * M_PI);
    radial(cr, cx, HATCH_T + 22, 10, rgb(0xd8ffd0), rgb(0x1f8a2c));
    cairo_arc(cr, cx, HATCH_T + 22, 10, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.2, 0.14, 0.05);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The tag's centre is at (HATCH_T + HATCH_B) / 2 + 4 = 87, tilted by -0.18 rad, about 10
    // degrees anticlockwise; its parchment seed comes from NAME, so each done layer has its own
    // but repeatable grain.
    const double ty = (HATCH_T + HATCH_B) / 2 + 4;
    cairo_save(cr);
    cairo_translate(cr, cx, ty);
    cairo_rotate(cr, -0.18);
    roundedRect(cr, -44, -14, 88, 28, 4);
    fillWithTexture(cr, parchmentTexture(90, 30, Rng::seedOf(e.name), rgb(0xeedfb4)), -44, -14);
    cairo_new_path(cr);
    roundedRect(cr, -44, -14, 88, 28, 4);
    cairo_set_source_rgba(cr, 0.3, 0.2, 0.1, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    TextStyle ink = inkStyle(17);
    ink.face = "serif-bold";
    ink.fill = rgb(0x1f6a2a);
    // SAFE is set on a separate 120 x 40 canvas, centred at (60, 20), then painted at (-60, -20)
    // under the same translate and rotate as the tag, so the word sits centred on the tag at its
    // tilt.
    Canvas word(120, 40);
    drawTextBlock(word, ink, "SAFE", 60, 20, Align::Centre);
    cairo_save(cr);
    cairo_translate(cr, cx, ty);
    cairo_rotate(cr, -0.18);
    cairo_set_source_surface(cr, word.surface(), -60, -20);
    cairo_paint(cr);
    cairo_restore(cr);
    job.out->writeTrimmed(e.name, c);
}

// Frames NAME01..NAMEnn of a crackling spark at the fuse point of the stage,
// and NAME.anim looping them.
void paintSpark(Job& job, const Entry& e)
{
    const int at = e.integer("at");
    const int frames = e.integer("frames", 3);
    if (at < 1 || at > 3 || frames < 1)
        e.fail("at must be 1 to 3 and frames at least 1");
    // at 1..3 places the spark at t 0.08, 0.45 and 0.82, moving from the loose end toward the
    // detonator as at rises.
    static const double POSITION[3] = {0.08, 0.45, 0.82};
    double sx, sy;
    fusePoint(POSITION[at - 1], &sx, &sy);
    std::string anim;
    // One generator runs across every frame, so each frame's spark rays differ, while the whole
    // set repeats for the same NAME.
    Rng rng(Rng::seedOf(e.name));
    for (int f = 1; f <= frames; ++f) {
        Canvas c(W, H);
        cairo_t* cr = c.cr();
        // The burnt stretch of fuse behind the spark.
        cairo_move_to(cr, FUSE[0][0], FUSE[0][1]);
        cairo_curve_to(cr, FUSE[1][0], FUSE[1][1], FUSE[2][0], FUSE[2][1], FUSE[3][0], FUSE[3][1]);
        cairo_save(cr);
        // The control points' y values fall from 446 to 226, so y decreases along the whole curve;
        // clipping to y >= sy keeps exactly the stretch from the loose end to the spark, stroked
        // 6.5 wide to cover the 6-wide fuse.
        cairo_rectangle(cr, 0, sy, W, H - sy);
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 0.08, 0.07, 0.06);
        cairo_set_line_width(cr, 6.5);
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
        Canvas glow(W, H);
        // The glow grows 2 pixels a frame: radius 18 on frame 1, 22 on frame 3.
        cairo_arc(glow.cr(), sx, sy, 16 + f * 2, 0, 2 * M_PI);
        cairo_set_source_rgba(glow.cr(), 1, 0.7, 0.2, 0.7);
        cairo_fill(glow.cr());
        blur(glow, 7);
        c.draw(glow, 0, 0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Twelve rays from the spark, each with a random direction, length 6 to 20, yellow level
        // and width.
        for (int k = 0; k < 12; ++k) {
            const double a = rng.range(0, 2 * M_PI), len = rng.range(6, 20);
            cairo_move_to(cr, sx, sy);
            cairo_line_to(cr, sx + len * std::cos(a), sy + len * std::sin(a));
            cairo_set_source_rgba(cr, 1, rng.range(0.75, 1), 0.4, 0.9);
            cairo_set_line_width(cr, rng.range(1, 2.2));
            cairo_stroke(cr);
        }
        cairo_arc(cr, sx, sy, 5, 0, 2 * M_PI);
        radial(cr, sx, sy, 5, rgb(0xffffff), rgb(0xffb030));
        char frame[16];
        // Frames are named NAME followed by a two-digit number, so NAME_ with frames=3 gives
        // NAME_01 to NAME_03.
        snprintf(frame, sizeof frame, "%02d", f);
        job.out->writeTrimmed(e.name + frame, c);
        anim += "load " + e.name + frame + "\n";
    }
    // The anim lists a load line per frame, then the looping 12 fps sequence, then an add line per
    // frame in order.
    anim += "seq default loop fps 12\n";
    for (int f = 1; f <= frames; ++f) {
        char frame[16];
        snprintf(frame, sizeof frame, "%02d", f);
        anim += "add " + e.name + frame + "\n";
    }
    std::string animName = e.name;
    // A trailing underscore is dropped from the anim's name, so NAME_ gives NAME.anim; an empty
    // name is left as it is.
    if (!animName.empty() && animName.back() == '_')
        animName.pop_back();
    job.out->writeText(animName + ".anim", anim);
}

}  // namespace

void addBombHubPainters(PainterTable& table)
{
    // Each keyword maps to its painter; assigning a key again replaces what it held.
    table["bombhubbody"] = paintBody;
    table["bombhubsecond"] = paintSecond;
    table["bombhubvolt"] = paintVolt;
    table["bombhubdone"] = paintDone;
    table["bombhubspark"] = paintSpark;
}
