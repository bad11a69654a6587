// The workshop painter: rack, bench, vice and shelf are common to every
// workshop; the wall behind the bench and the light tell the trade.
#include "room_workshop.h"

#include "paint.h"
#include "room_fittings.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using G = WorkshopGeometry;

// The trade chooses what is painted on the wall, whether a window and vice appear, and which shelf
// end is used.
enum class Trade { Tools, Locks, Clocks, Gears, Attic, Specimens };

Trade tradeOf(const std::string& preset)
{
    // Names not listed fall through to Tools, the pegboard workshop; the preset named "workshop"
    // is the locksmith's.
    if (preset == "workshop")
        return Trade::Locks;
    if (preset == "clockworkshop")
        return Trade::Clocks;
    if (preset == "gearroom")
        return Trade::Gears;
    if (preset == "paintersattic")
        return Trade::Attic;
    if (preset == "specimenroom")
        return Trade::Specimens;
    return Trade::Tools;
}

// Scale of the wide canvas's fixtures against the hidden one's.
double unitOf(const G& g)
{
    // Only the wide canvas has its floor above 600, so its fixtures are drawn at half the hidden
    // canvas's pixel sizes.
    return g.floorY < 600 ? 0.5 : 1.0;
}

void metal(cairo_t* cr, double shadeOf = 1.0)
{
    // Cairo clamps components above 1. The brightest use here, 2.0, gives about 0.64 to 0.70.
    cairo_set_source_rgb(cr, 0.32 * shadeOf, 0.33 * shadeOf, 0.35 * shadeOf);
}

// A toothed wheel with spokes; the hub at (cx, cy).
void gearWheel(Canvas& c, double cx, double cy, double r, int teeth, double turn, const Rgba& colour)
{
    cairo_t* cr = c.cr();
    // Teeth are 12 percent of the radius deep, but at least 4 pixels.
    const double depth = std::max(4.0, r * 0.12);
    cairo_new_path(cr);
    for (int k = 0; k < teeth; ++k) {
        // Each tooth spans one pitch of 2pi/teeth: a root arc, a tip arc over 0.7 of half a pitch,
        // then root again. Cairo joins the arcs with straight flanks.
        const double a = turn + k * 2 * M_PI / teeth, half = M_PI / teeth;
        cairo_arc(cr, cx, cy, r - depth, a - half, a - half * 0.5);
        cairo_arc(cr, cx, cy, r, a - half * 0.35, a + half * 0.35);
        cairo_arc(cr, cx, cy, r - depth, a + half * 0.5, a + half);
    }
    cairo_close_path(cr);
    // The inner circle, traced the other way under the even-odd rule, leaves a hole out to 0.72 of
    // the radius. The spokes are drawn across it afterwards.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, r * 0.72, 2 * M_PI, 0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    cairo_pattern_add_color_stop_rgb(p, 0, colour.r * 1.3, colour.g * 1.3, colour.b * 1.3);
    cairo_pattern_add_color_stop_rgb(p, 1, colour.r * 0.6, colour.g * 0.6, colour.b * 0.6);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_stroke(cr);
    // The default winding rule is restored so that later fills are unaffected.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Spokes and hub.
    const int spokes = r > 60 ? 6 : 4;
    for (int k = 0; k < spokes; ++k) {
        const double a = turn + k * 2 * M_PI / spokes;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.74, cy + std::sin(a) * r * 0.74);
    }
    cairo_set_line_width(cr, std::max(3.0, r * 0.11));
    c.setSource(shade(colour, 0.85));
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, std::max(4.0, r * 0.16), 0, 2 * M_PI);
    c.setSource(shade(colour, 0.55));
    cairo_fill(cr);
}

// A round clock face on the wall with its hands; an optional case with a
// pendulum hangs under it.
void wallDial(Canvas& c, double cx, double cy, double r, bool pendulum, Rng& rng, const Rgba& wood)
{
    cairo_t* cr = c.cr();
    if (pendulum) {
        // The case hangs below the dial's centre, 1.2 radii wide and 2.4 deep. It is drawn before
        // the dial so the dial covers its top.
        roundedRect(cr, cx - r * 0.6, cy, r * 1.2, r * 2.4, 6);
        c.setSource(wood);
        cairo_fill(cr);
        cairo_rectangle(cr, cx - r * 0.42, cy + r * 0.9, r * 0.84, r * 1.3);
        cairo_set_source_rgba(cr, 0.1, 0.1, 0.12, 0.75);
        cairo_fill(cr);
        // The rod hangs from 0.9 radius below the centre and swings up to 0.2 radians either way.
        // The bob sits 1.1 radii down the rod.
        const double swing = rng.range(-0.2, 0.2);
        const double bx = cx + std::sin(swing) * r * 1.1, by = cy + r * 0.9 + std::cos(swing) * r * 1.1;
        cairo_move_to(cr, cx, cy + r * 0.9);
        cairo_line_to(cr, bx, by);
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgb(cr, 0.7, 0.55, 0.25);
        cairo_stroke(cr);
        cairo_arc(cr, bx, by, r * 0.16, 0, 2 * M_PI);
        fillBrass(cr, by - r * 0.16, by + r * 0.16);
        cairo_new_path(cr);
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    c.setSource(shade(wood, 1.1));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.84, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.92, 0.88, 0.76);
    cairo_fill(cr);
    // Twelve hour marks, 30 degrees apart, run from 0.7 to 0.8 of the radius.
    for (int k = 0; k < 12; ++k) {
        const double a = k * M_PI / 6;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.7, cy + std::sin(a) * r * 0.7);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.8, cy + std::sin(a) * r * 0.8);
    }
    cairo_set_line_width(cr, std::max(1.5, r * 0.05));
    cairo_set_source_rgb(cr, 0.1, 0.08, 0.06);
    cairo_stroke(cr);
    // Each clock keeps its own time.
    const double hour = rng.range(0, 2 * M_PI), minute = rng.range(0, 2 * M_PI);
    cairo_move_to(cr, cx, cy);
    // Hand angles are measured from twelve o'clock, hence sin for x and minus cos for y. The hour
    // hand is 0.45 of the radius and the minute hand 0.68.
    cairo_line_to(cr, cx + std::sin(hour) * r * 0.45, cy - std::cos(hour) * r * 0.45);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::sin(minute) * r * 0.68, cy - std::cos(minute) * r * 0.68);
    cairo_set_line_width(cr, std::max(2.0, r * 0.06));
    cairo_stroke(cr);
}

// Tools hung on the wall: saws, chisels and files, braces, pincers and
// coils of wire. No hammers or spanners: those are often objects to find.
void hungTool(Canvas& c, double x, double y, double size, int kind)
{
    cairo_t* cr = c.cr();
    const Rgba handle = rgb(0x7a4a22);
    switch (kind) {
    case 0: {  // A saw, teeth down.
        cairo_move_to(cr, x - size * 0.2, y);
        cairo_line_to(cr, x + size * 0.9, y + size * 0.12);
        cairo_line_to(cr, x + size * 0.9, y + size * 0.24);
        // The toothed edge runs back from the tip in steps of 0.05, with alternate steps dropping
        // 4 pixels. The blade deepens from about 0.24 to 0.3 of size toward the handle.
        for (double t = 0.9; t > -0.2; t -= 0.05)
            cairo_line_to(cr, x + size * t, y + size * (t < 0 ? 0.3 : 0.24 + 0.06 * (1 - t)) + (int(t * 20) % 2) * 4);
        cairo_close_path(cr);
        metal(cr, 2.0);
        cairo_fill(cr);
        // The handle sits at the left end over the blade's heel.
        roundedRect(cr, x - size * 0.45, y - size * 0.05, size * 0.3, size * 0.4, 6);
        c.setSource(handle);
        cairo_fill(cr);
        break;
    }
    case 1:  // A chisel or a file, handle up.
        roundedRect(cr, x - size * 0.05, y, size * 0.1, size * 0.35, 4);
        c.setSource(handle);
        cairo_fill(cr);
        cairo_rectangle(cr, x - size * 0.03, y + size * 0.35, size * 0.06, size * 0.55);
        metal(cr, 1.6);
        cairo_fill(cr);
        break;
    case 2:  // A carpenter's brace: a crank with a knob at the top.
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y + size * 0.25);
        cairo_line_to(cr, x + size * 0.22, y + size * 0.38);
        cairo_line_to(cr, x, y + size * 0.52);
        cairo_line_to(cr, x, y + size * 0.85);
        cairo_set_line_width(cr, std::max(3.0, size * 0.05));
        metal(cr, 1.5);
        cairo_stroke(cr);
        cairo_arc(cr, x, y + size * 0.04, size * 0.07, 0, 2 * M_PI);
        cairo_arc(cr, x + size * 0.22, y + size * 0.38, size * 0.05, 0, 2 * M_PI);
        c.setSource(handle);
        cairo_fill(cr);
        break;
    case 3:  // Pincers.
        cairo_move_to(cr, x - size * 0.08, y);
        cairo_curve_to(cr, x - size * 0.14, y + size * 0.3, x + size * 0.1, y + size * 0.5, x + size * 0.12, y + size * 0.9);
        cairo_move_to(cr, x + size * 0.08, y);
        cairo_curve_to(cr, x + size * 0.14, y + size * 0.3, x - size * 0.1, y + size * 0.5, x - size * 0.12, y + size * 0.9);
        cairo_set_line_width(cr, std::max(3.0, size * 0.05));
        metal(cr, 1.3);
        cairo_stroke(cr);
        break;
    default:  // A coil of wire or cord.
        // Five loops, each 2 pixels further right and stretched 1.2 tall, collect in one path and
        // are stroked together.
        for (int k = 0; k < 5; ++k) {
            cairo_save(cr);
            cairo_translate(cr, x + k * 2, y + size * 0.45);
            cairo_scale(cr, 1, 1.2);
            cairo_arc(cr, 0, 0, size * 0.3, 0, 2 * M_PI);
            cairo_restore(cr);
        }
        cairo_set_line_width(cr, std::max(2.0, size * 0.03));
        cairo_set_source_rgb(cr, 0.62, 0.42, 0.2);
        cairo_stroke(cr);
        break;
    }
    // The nail it hangs on.
    cairo_arc(cr, x, y - 4, 3, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_fill(cr);
}

void toolBoard(Canvas& c, const G& g, const Rgba& wood, bool pegs, uint64_t seed)
{
    // The board fills the wall rectangle. Pegs darken the wood to 0.75 and add holes every 24*u.
    cairo_t* cr = c.cr();
    const double u = unitOf(g);
    const double l = g.wallL, t = g.wallTop, w = g.wallR - g.wallL, h = g.wallBottom - g.wallTop;
    // The shadow is painted first, in a 20*u band under the board's bottom edge.
    shadeBand(c, l, t + h, l + w, t + h + 20 * u, 0.4);
    cairo_rectangle(cr, l, t, w, h);
    fillWithTexture(cr, woodTexture(int(w) + 2, int(h) + 2, seed, shade(wood, pegs ? 0.75 : 1.0), false), l, t);
    cairo_new_path(cr);
    if (pegs)
        for (double y = t + 14 * u; y < t + h; y += 24 * u)
            for (double x = l + 14 * u; x < l + w; x += 24 * u) {
                cairo_arc(cr, x, y, 2.5 * u + 0.5, 0, 2 * M_PI);
                cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
                cairo_fill(cr);
            }
    Rng rng(seed + 1);
    const int rows = 2;
    // There are two rows, the second halfway down the board. Tools stop 90*u before the right
    // edge.
    for (int row = 0; row < rows; ++row) {
        double x = l + rng.range(30, 60) * u;
        const double y = t + 24 * u + row * h / rows;
        while (x < l + w - 90 * u) {
            // Few coils: they read as letters at a distance.
            const int kind = u == 1 && rng.chance(0.1) ? 4 : rng.between(0, 3);
            const double size = rng.range(100, 130) * u;
            // A saw's nail is placed 0.45 of its size into the slot, because its handle reaches
            // that far left of the nail. Saws also take a wider slot, 1.5 sizes against 0.7.
            hungTool(c, x + (kind == 0 ? size * 0.45 : 0), y, size, kind);
            x += (kind == 0 ? size * 1.5 : size * 0.7) + rng.range(10, 40) * u;
        }
    }
}

// The locksmith's key board: rows of hooks with blanks and cut keys.
void keyBoard(Canvas& c, double l, double t, double w, double h, uint64_t seed)
{
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, l, t, w, h);
    fillWithTexture(cr, woodTexture(int(w) + 2, int(h) + 2, seed, rgb(0x3a2414), false), l, t);
    cairo_new_path(cr);
    // The frame is stroked over the same rectangle after the grain fill.
    cairo_rectangle(cr, l, t, w, h);
    cairo_set_line_width(cr, 6);
    cairo_set_source_rgb(cr, 0.2, 0.12, 0.06);
    cairo_stroke(cr);
    Rng rng(seed + 2);
    // Hooks sit on a 26 by 56 grid, and a row is placed only while 40 pixels remain below it for
    // keys.
    for (double y = t + 22; y < t + h - 40; y += 56)
        for (double x = l + 22; x < l + w - 16; x += 26) {
            cairo_arc(cr, x, y, 2, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
            cairo_fill(cr);
            // About one hook in five is left empty.
            if (rng.chance(0.2))
                continue;
            // Bow, shaft and bit, hanging from the hook.
            cairo_arc(cr, x, y + 9, 6, 0, 2 * M_PI);
            cairo_move_to(cr, x, y + 15);
            cairo_line_to(cr, x, y + 38);
            cairo_line_to(cr, x + 6, y + 38);
            cairo_line_to(cr, x + 6, y + 32);
            cairo_set_line_width(cr, 2.5);
            // About six keys in ten are brass, the rest steel. Bow, shaft and bit are stroked as
            // one path.
            if (rng.chance(0.6))
                cairo_set_source_rgb(cr, 0.78, 0.62, 0.3);
            else
                cairo_set_source_rgb(cr, 0.62, 0.62, 0.6);
            cairo_stroke(cr);
        }
}

void clockWall(Canvas& c, const G& g, const Rgba& wood, uint64_t seed)
{
    const double u = unitOf(g);
    // Top-row dials have radii of 34 to 62*u. Pendulum clocks drop at most 20*u below the top
    // line, plain dials up to 120*u.
    Rng rng(seed + 3);
    double x = g.wallL + 50 * u;
    while (x < g.wallR - 40 * u) {
        const double r = rng.range(34, 62) * u;
        const bool pendulum = rng.chance(0.45);
        const double y = g.wallTop + r + rng.range(0, pendulum ? 20 : 120) * u;
        // wallDial draws from the same Rng, so each dial's swing and hands are taken between
        // placements.
        wallDial(c, x + r, y, r, pendulum, rng, shade(wood, rng.range(0.7, 1.3)));
        x += 2 * r + rng.range(24, 60) * u;
    }
    // A second, smaller row of dials where the first left room.
    x = g.wallL + 90 * u;
    while (x < g.wallR - 60 * u) {
        const double r = rng.range(22, 34) * u;
        if (rng.chance(0.6))
            wallDial(c, x, g.wallBottom - r - rng.range(10, 40) * u, r, false, rng, shade(wood, 1.2));
        x += rng.range(110, 180) * u;
    }
}

// The back of the tower's dial with light coming through its glass, then
// the train of wheels that drives it.
void gearWorks(Canvas& c, const G& g, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const double u = unitOf(g);
    // The dial's centre is 0.6 of the way down the window, and its radius is 0.62 of the window
    // width, so it spreads past the window's sides.
    const double cx = (g.windowL + g.windowR) / 2.0, cy = g.windowTop + (g.windowBottom - g.windowTop) * 0.6;
    const double r = (g.windowR - g.windowL) * 0.62;
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(glow, 0, 1.0, 0.92, 0.7);
    cairo_pattern_add_color_stop_rgb(glow, 1, 0.78, 0.62, 0.38);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // Numerals' marks seen from behind, and the iron ring.
    for (int k = 0; k < 60; ++k) {
        const double a = k * M_PI / 30, in = k % 5 ? 0.9 : 0.78;
        cairo_move_to(cr, cx + std::cos(a) * r * in, cy + std::sin(a) * r * in);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.96, cy + std::sin(a) * r * 0.96);
    }
    cairo_set_line_width(cr, 3 * u + 1);
    cairo_set_source_rgba(cr, 0.2, 0.14, 0.08, 0.7);
    cairo_stroke(cr);
    // Eight iron spokes cross the glass, then the ring is stroked 18*u + 2 wide over the rim.
    for (int k = 0; k < 8; ++k) {
        const double a = k * M_PI / 4;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_set_line_width(cr, 8 * u + 2);
    cairo_set_source_rgb(cr, 0.16, 0.14, 0.13);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_line_width(cr, 18 * u + 2);
    cairo_stroke(cr);
    // The train: big wheels low across the wall, meshing.
    Rng rng(seed + 5);
    const Rgba brass = rgb(0x9a7434), iron = rgb(0x4a4a4e);
    double x = g.wallL + 40 * u;
    int k = 0;
    // Wheels of radius 70 to 150*u step right by 1.5 radii until past wallR. Each hub sits 0.5 to
    // 0.9 radii above the wall bottom.
    while (x < g.wallR) {
        const double rr = rng.range(70, 150) * u;
        const double y = g.wallBottom - rr * rng.range(0.5, 0.9);
        // The tooth count gives about 9*u pixels of rim per tooth; radius 90 at u 1 gets 10 teeth.
        // Brass and iron alternate.
        gearWheel(c, x + rr * 0.6, y, rr, int(rr / (9 * u)), rng.range(0, 1), k % 2 ? iron : brass);
        x += rr * 1.5;
        ++k;
    }
    // The shaft from the train up to the hands.
    cairo_rectangle(cr, cx - 6 * u, cy, 12 * u, g.wallBottom - cy);
    cairo_set_source_rgb(cr, 0.25, 0.25, 0.27);
    cairo_fill(cr);
    gearWheel(c, cx, cy, r * 0.3, 24, 0.2, brass);
}

// A painted canvas on its easel, sketches pinned to the wall and canvases
// leaning against it.
void atticWall(Canvas& c, const G& g, const Rgba& wood, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const double u = unitOf(g);
    Rng rng(seed + 7);
    // Pinned sketches.
    for (double x = g.wallL + 20 * u; x < g.wallL + (g.wallR - g.wallL) * 0.5; x += rng.range(110, 150) * u) {
        // Sketches cover the left half of the wall. Each is 1.25 times taller than it is wide and
        // tilted up to 0.08 radians about its centre.
        const double y = g.wallTop + rng.range(10, 120) * u, w = rng.range(80, 110) * u, h = w * 1.25;
        cairo_save(cr);
        cairo_translate(cr, x + w / 2, y + h / 2);
        cairo_rotate(cr, rng.range(-0.08, 0.08));
        cairo_rectangle(cr, -w / 2, -h / 2, w, h);
        cairo_set_source_rgb(cr, 0.88, 0.84, 0.74);
        cairo_fill(cr);
        // Studies for the copy: a head and shoulders, a jug, or a hillside.
        const int study = rng.between(0, 2);
        if (study == 0) {
            cairo_save(cr);
            // The head is a circle squashed to 0.8 width, centred 0.12 of the height above the
            // sheet's middle.
            cairo_translate(cr, 0, -h * 0.12);
            cairo_scale(cr, 0.8, 1);
            cairo_arc(cr, 0, 0, w * 0.2, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_move_to(cr, -w * 0.38, h * 0.4);
            cairo_curve_to(cr, -w * 0.34, h * 0.16, -w * 0.12, h * 0.12, 0, h * 0.12);
            cairo_curve_to(cr, w * 0.12, h * 0.12, w * 0.34, h * 0.16, w * 0.38, h * 0.4);
        } else if (study == 1) {
            cairo_move_to(cr, -w * 0.1, -h * 0.3);
            cairo_curve_to(cr, -w * 0.1, -h * 0.1, -w * 0.32, -h * 0.05, -w * 0.3, h * 0.15);
            cairo_curve_to(cr, -w * 0.28, h * 0.35, -w * 0.1, h * 0.38, 0, h * 0.38);
            cairo_curve_to(cr, w * 0.1, h * 0.38, w * 0.28, h * 0.35, w * 0.3, h * 0.15);
            cairo_curve_to(cr, w * 0.32, -h * 0.05, w * 0.1, -h * 0.1, w * 0.1, -h * 0.3);
        } else {
            cairo_move_to(cr, -w * 0.4, h * 0.1);
            cairo_curve_to(cr, -w * 0.2, -h * 0.15, 0, -h * 0.05, w * 0.1, h * 0.05);
            cairo_curve_to(cr, w * 0.2, -h * 0.1, w * 0.3, -h * 0.05, w * 0.4, h * 0.02);
            cairo_move_to(cr, -w * 0.4, h * 0.25);
            cairo_line_to(cr, w * 0.4, h * 0.25);
        }
        cairo_set_line_width(cr, 1.5);
        cairo_set_source_rgba(cr, 0.2, 0.16, 0.12, 0.7);
        cairo_stroke(cr);
        // The red pin is 6 pixels below the sheet's top edge, in the sheet's rotated frame.
        cairo_arc(cr, 0, -h / 2 + 6, 3, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.6, 0.1, 0.1);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Stretched canvases leaning on the wall, backs out.
    for (int k = 0; k < 3; ++k) {
        // The three leaning canvases start 70*u apart from wallL + 40*u and lean 14*u right at the
        // top. Each is filled, then edged using the preserved path.
        const double w = rng.range(120, 180) * u, h = rng.range(160, 240) * u;
        const double x = g.wallL + (40 + k * 70) * u, bottom = g.floorY;
        cairo_move_to(cr, x, bottom);
        cairo_line_to(cr, x + 14 * u, bottom - h);
        cairo_line_to(cr, x + w + 14 * u, bottom - h);
        cairo_line_to(cr, x + w, bottom);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.78, 0.7, 0.56);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 8 * u);
        c.setSource(shade(wood, 1.2));
        cairo_stroke(cr);
    }
    // The easel, its legs to the floor, and the picture on it.
    const double ex = g.wallL + (g.wallR - g.wallL) * 0.7, top = g.wallTop - 10 * u;
    cairo_move_to(cr, ex, top);
    cairo_line_to(cr, ex - 110 * u, g.floorY + 10 * u);
    cairo_move_to(cr, ex, top);
    cairo_line_to(cr, ex + 110 * u, g.floorY + 10 * u);
    cairo_move_to(cr, ex, top);
    cairo_line_to(cr, ex, g.floorY - 20 * u);
    cairo_set_line_width(cr, 12 * u);
    c.setSource(shade(wood, 1.3));
    cairo_stroke(cr);
    // The picture, 230 by 190 at full scale, is centred on the easel 40*u below its top. A ledge
    // 12*u deep sits under it.
    const double pw = 230 * u, ph = 190 * u, px = ex - pw / 2, py = top + 40 * u;
    cairo_rectangle(cr, px, py, pw, ph);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, py, 0, py + ph);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.45, 0.58, 0.7);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.85, 0.78, 0.6);
    // The stops at 0.6 and 0.61 make a hard horizon between sky and ground.
    cairo_pattern_add_color_stop_rgb(sky, 0.61, 0.32, 0.42, 0.22);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.2, 0.28, 0.14);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    // Half a lady in a blue gown, as the forger left it.
    cairo_save(cr);
    cairo_rectangle(cr, px, py, pw, ph);
    // The clip keeps the figure inside the picture.
    cairo_clip(cr);
    cairo_move_to(cr, px + pw * 0.5, py + ph * 0.3);
    cairo_curve_to(cr, px + pw * 0.3, py + ph * 0.6, px + pw * 0.25, py + ph, px + pw * 0.2, py + ph);
    cairo_line_to(cr, px + pw * 0.62, py + ph);
    cairo_curve_to(cr, px + pw * 0.6, py + ph * 0.7, px + pw * 0.6, py + ph * 0.5, px + pw * 0.5, py + ph * 0.3);
    cairo_set_source_rgb(cr, 0.2, 0.3, 0.6);
    cairo_fill(cr);
    cairo_arc(cr, px + pw * 0.5, py + ph * 0.22, pw * 0.07, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.86, 0.72, 0.6);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_rectangle(cr, px, py, pw, ph);
    cairo_set_line_width(cr, 6 * u);
    c.setSource(shade(wood, 0.8));
    cairo_stroke(cr);
    cairo_rectangle(cr, px - 20 * u, py + ph, pw + 40 * u, 12 * u);
    c.setSource(shade(wood, 1.3));
    cairo_fill(cr);
}

// Glass-fronted cases of jars: pale spirits with shapes in them.
void specimenCases(Canvas& c, const G& g, const Rgba& wood, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const double u = unitOf(g);
    Rng rng(seed + 9);
    // Three equal cases split the wall, each inset 6*u within its share. A 900-wide wall at u 1
    // gives 300-pixel shares and cases 288 wide.
    const double w = g.wallR - g.wallL, cases = 3, cw = w / cases;
    for (int k = 0; k < cases; ++k) {
        const double l = g.wallL + k * cw + 6 * u, r = l + cw - 12 * u, t = g.wallTop, b = g.wallBottom;
        cairo_rectangle(cr, l, t, r - l, b - t);
        c.setSource(shade(wood, 0.9));
        cairo_fill(cr);
        cairo_rectangle(cr, l + 10 * u, t + 10 * u, r - l - 20 * u, b - t - 20 * u);
        cairo_set_source_rgb(cr, 0.14, 0.15, 0.15);
        cairo_fill(cr);
        const int boards = 2;
        for (int s = 0; s < boards; ++s) {
            // Boards sit at half and at the full interior height, so the lower board lies on the
            // case's inner bottom.
            const double by = t + 10 * u + (b - t - 20 * u) * (s + 1) / boards;
            double x = l + 18 * u;
            // Jars are placed only while more than 50*u remains. Each has a translucent body, a
            // shape at 0.45 of its height and a lid 6*u above.
            while (x < r - 50 * u) {
                const double jw = rng.range(28, 44) * u, jh = rng.range(50, 80) * u;
                cairo_rectangle(cr, x, by - jh, jw, jh);
                cairo_set_source_rgba(cr, 0.62, 0.7, 0.5, 0.5);
                cairo_fill(cr);
                cairo_arc(cr, x + jw / 2, by - jh * 0.45, jw * 0.25, 0, 2 * M_PI);
                cairo_set_source_rgba(cr, 0.5, 0.42, 0.3, 0.8);
                cairo_fill(cr);
                cairo_rectangle(cr, x - 2 * u, by - jh - 6 * u, jw + 4 * u, 8 * u);
                cairo_set_source_rgb(cr, 0.4, 0.3, 0.2);
                cairo_fill(cr);
                x += jw + rng.range(8, 18) * u;
            }
            cairo_rectangle(cr, l + 10 * u, by, r - l - 20 * u, 6 * u);
            c.setSource(shade(wood, 1.2));
            cairo_fill(cr);
        }
        // Glass: a sheen and the glazing bar.
        cairo_move_to(cr, l + 20 * u, t + 20 * u);
        cairo_line_to(cr, l + 60 * u, t + 20 * u);
        cairo_line_to(cr, l + 20 * u, t + 120 * u);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
        cairo_fill(cr);
        cairo_rectangle(cr, (l + r) / 2 - 3 * u, t, 6 * u, b - t);
        c.setSource(shade(wood, 0.9));
        cairo_fill(cr);
    }
}

// A row of coat pegs on a rail between the shelf's left end and the window.
void pegRail(Canvas& c, const G& g, const Rgba& wood, uint64_t seed)
{
    cairo_t* cr = c.cr();
    // The rail runs from 20*u right of the shelf's left end to 30*u left of the window, 40*u below
    // the window's top.
    const double u = unitOf(g), l = g.shelfL + 20 * u, r = g.windowL - 30 * u, y = g.windowTop + 40 * u;
    cairo_rectangle(cr, l, y, r - l, 22 * u);
    fillWithTexture(cr, woodTexture(int(r - l) + 2, int(24 * u) + 2, seed + 61, shade(wood, 1.2), false), l, y);
    cairo_new_path(cr);
    shadeBand(c, l, y + 22 * u, r, y + 34 * u, 0.4);
    // Pegs stand every 110*u, starting 40*u in and stopping 20*u from the right end.
    for (double x = l + 40 * u; x < r - 20 * u; x += 110 * u) {
        cairo_move_to(cr, x - 6 * u, y + 11 * u);
        cairo_line_to(cr, x + 6 * u, y + 11 * u);
        cairo_line_to(cr, x + 10 * u, y + 34 * u);
        cairo_line_to(cr, x - 2 * u, y + 34 * u);
        cairo_close_path(cr);
        c.setSource(shade(wood, 0.7));
        cairo_fill(cr);
        cairo_arc(cr, x + 4 * u, y + 34 * u, 6 * u, 0, 2 * M_PI);
        c.setSource(shade(wood, 1.4));
        cairo_fill(cr);
    }
}

void paintWindow(Canvas& c, const G& g, const Rgba& sky, bool skylight, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const double u = unitOf(g);
    double l = g.windowL, r = g.windowR, t = g.windowTop, b = g.windowBottom;
    cairo_save(cr);
    if (skylight) {
        // In the roof's slope: a quadrilateral following the roof line.
        const double x0 = g.roofTopX, y1 = g.roofRightY, slope = y1 / double(c.width() - x0);
        l = x0 + 120 * u;
        r = x0 + 330 * u;
        // The pane spans 120 to 330*u right of the roof's top. Its top and bottom follow the
        // slope, from 120*u above the roof line to 20*u below it.
        const double tl = (l - x0) * slope, tr = (r - x0) * slope;
        cairo_move_to(cr, l, tl + 20 * u);
        cairo_line_to(cr, r, tr + 20 * u);
        cairo_line_to(cr, r, tr - 120 * u);
        cairo_line_to(cr, l, tl - 120 * u);
        cairo_close_path(cr);
        // t and b are reset to the pane's extremes, so the gradient and the middle bar span the
        // whole quadrilateral.
        t = tl - 120 * u;
        b = tr + 20 * u;
    } else {
        cairo_rectangle(cr, l, t, r - l, b - t);
    }
    cairo_pattern_t* p = cairo_pattern_create_linear(0, t, 0, b);
    cairo_pattern_add_color_stop_rgb(p, 0, sky.r * 0.8, sky.g * 0.85, sky.b);
    cairo_pattern_add_color_stop_rgb(p, 1, std::min(1.0, sky.r * 1.4), std::min(1.0, sky.g * 1.35), std::min(1.0, sky.b * 1.2));
    cairo_set_source(cr, p);
    // The outline is kept through the fill and the frame stroke so that it can become the clip for
    // the roofs and bars.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 16 * u);
    cairo_set_source_rgb(cr, 0.28, 0.2, 0.12);
    cairo_stroke_preserve(cr);
    cairo_clip(cr);
    if (!skylight) {
        // Roofs across the yard, then the panes.
        Rng rng(seed + 17);
        // The rooftops' silhouette rises to between 0.55 and 0.75 of the way down the pane, with
        // peaks 30*u high every 40 to 80*u.
        cairo_move_to(cr, l, b);
        for (double x = l; x < r; x += rng.range(40, 80) * u) {
            const double top = t + (b - t) * rng.range(0.55, 0.75);
            cairo_line_to(cr, x, top);
            cairo_line_to(cr, x + 10 * u, top - 30 * u);
            cairo_line_to(cr, x + 20 * u, top);
        }
        cairo_line_to(cr, r, b);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.12, 0.12, 0.16, 0.85);
        cairo_fill(cr);
    }
    // The bars run 200 past the pane's top and bottom, so under the clip they also cross a
    // skylight's slanted edges.
    for (int k = 1; k < 4; ++k) {
        cairo_move_to(cr, l + (r - l) * k / 4, t - 200);
        cairo_line_to(cr, l + (r - l) * k / 4, b + 200);
    }
    cairo_move_to(cr, l, (t + b) / 2);
    cairo_line_to(cr, r, (t + b) / 2);
    cairo_set_line_width(cr, 6 * u);
    cairo_set_source_rgb(cr, 0.24, 0.18, 0.12);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The attic's roof: rafters over plaster above the slope line.
void atticRoof(Canvas& c, const G& g, const Rgba& wood, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const double u = unitOf(g), x0 = g.roofTopX, y1 = g.roofRightY;
    // This darkens the triangle above the slope, from the roof's top corner to the right edge.
    cairo_move_to(cr, x0, 0);
    cairo_line_to(cr, c.width(), 0);
    cairo_line_to(cr, c.width(), y1);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.18, 0.14, 0.1, 0.55);
    cairo_fill(cr);
    // A single beam texture covers the slope, so the rafters and the purlin sample it in canvas
    // coordinates.
    const Canvas beams = woodTexture(c.width(), int(y1) + 40, seed + 21, shade(wood, 0.9), false);
    // Rafters stand every 150*u, 26*u wide, each slanting 120*u right as it drops to 30*u below
    // the roof line. They start 60*u left of roofTopX.
    for (double x = x0 - 60 * u; x < c.width() + 200 * u; x += 150 * u) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 26 * u, 0);
        cairo_line_to(cr, x + 26 * u + 120 * u, (x + 26 * u - x0) / (c.width() - x0) * y1 + 30 * u);
        cairo_line_to(cr, x + 120 * u, (x - x0) / (c.width() - x0) * y1 + 30 * u);
        cairo_close_path(cr);
        fillWithTexture(cr, beams, 0, 0);
        cairo_new_path(cr);
    }
    // The purlin along the slope.
    cairo_move_to(cr, x0 - 20 * u, -10 * u);
    cairo_line_to(cr, c.width(), y1 - 10 * u);
    cairo_line_to(cr, c.width(), y1 + 24 * u);
    cairo_line_to(cr, x0 - 20 * u, 24 * u);
    cairo_close_path(cr);
    fillWithTexture(cr, beams, 0, 0);
    cairo_new_path(cr);
}

void paintRack(Canvas& c, const G& g, const Rgba& wood, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const double u = unitOf(g);
    const double post = 22 * u;
    // A dark backing fills between the posts, and the rack's span, each post's 22*u width on both
    // sides.
    cairo_rectangle(cr, g.rackL - post, g.rackTop, g.rackR - g.rackL + 2 * post, g.floorY - g.rackTop);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    const Canvas grain = woodTexture(int(post) + 2, g.floorY + 20, seed + 31, wood, true);
    // The posts stand outside rackL to rackR and reach 10*u below the floor line. One
    // vertical-grain texture, anchored at each post's x, serves both.
    for (double x : {double(g.rackL) - post, double(g.rackR)}) {
        cairo_rectangle(cr, x, g.rackTop, post, g.floorY + 10 * u - g.rackTop);
        fillWithTexture(cr, grain, x, 0);
        cairo_new_path(cr);
    }
    // A zero entry in rackBoards means no board at that level.
    for (int k = 0; k < 3; ++k)
        if (g.rackBoards[k])
            paintBoard(c, g.rackL - post, g.rackR + post, g.rackBoards[k], 12 * u, 16 * u, wood, seed + 33 + k);
    paintBoard(c, g.rackL - post, g.rackR + post, g.rackTop, 6 * u, 14 * u, wood, seed + 39);
}

void paintHighShelf(Canvas& c, const G& g, int right, const Rgba& wood, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const double u = unitOf(g);
    // The right end is passed in, so the attic can end its shelf at atticShelfR.
    paintBoard(c, g.shelfL, right, g.shelfY, 12 * u, 16 * u, wood, seed + 41);
    // Three iron brackets hang under the shelf, near each end and in the middle. Each is a right
    // triangle 14*u wide and 52*u tall.
    for (double x : {g.shelfL + 40.0 * u, right - 60.0 * u, (g.shelfL + right) / 2.0}) {
        cairo_move_to(cr, x, g.shelfY + 28 * u);
        cairo_line_to(cr, x + 14 * u, g.shelfY + 28 * u);
        cairo_line_to(cr, x + 14 * u, g.shelfY + 80 * u);
        cairo_close_path(cr);
        metal(cr, 0.8);
        cairo_fill(cr);
    }
}

// The bench: top, drawers, legs, the low shelf, and the vice at its right
// where metal is worked.
void paintBench(Canvas& c, const G& g, const Rgba& wood, bool vice, uint64_t seed)
{
    cairo_t* cr = c.cr();
    const double u = unitOf(g);
    const double l = g.benchL, r = g.benchR, back = g.benchBack, front = g.benchFront;
    // The front edge is 26*u deep, and the drawer apron hangs 60*u below it.
    const double face = front + 26 * u, apron = face + 60 * u;
    // This one texture serves every part of the bench, each fill anchored at (benchL, benchBack),
    // so the grain lines up.
    const Canvas top = woodTexture(int(r - l) + 40, int(g.legFoot - back) + 40, seed + 43, shade(wood, 1.15), false);
    shadeBand(c, l, g.floorY - 4, r, g.floorY + 60 * u, 0.4);
    // Legs and the low shelf.
    for (double x : {l + 20 * u, r - 60 * u, (l + r) / 2 - 20 * u}) {
        cairo_rectangle(cr, x, face, 40 * u, g.legFoot - face);
        fillWithTexture(cr, top, l, back);
        cairo_new_path(cr);
        cairo_rectangle(cr, x + 30 * u, face, 10 * u, g.legFoot - face);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill(cr);
    }
    // The low shelf is drawn only when it lies more than 10 pixels above the leg foot.
    if (g.underShelfY < g.legFoot - 10)
        paintBoard(c, l + 20 * u, r - 20 * u, g.underShelfY, 10 * u, 14 * u, shade(wood, 0.85), seed + 45);
    // The top seen a little from above, then its thick front edge.
    cairo_move_to(cr, l + 20 * u, back);
    cairo_line_to(cr, r - 20 * u, back);
    cairo_line_to(cr, r, front);
    cairo_line_to(cr, l, front);
    cairo_close_path(cr);
    fillWithTexture(cr, top, l, back);
    cairo_new_path(cr);
    // Scars of work on the top.
    Rng rng(seed + 47);
    // Thirty short, mostly level scratches are stroked together.
    for (int k = 0; k < 30; ++k) {
        const double x = rng.range(l + 30 * u, r - 30 * u), y = rng.range(back + 4 * u, front - 4 * u);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rng.range(-30, 30) * u, y + rng.range(-3, 3) * u);
    }
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_stroke(cr);
    cairo_rectangle(cr, l, front, r - l, face - front);
    fillWithTexture(cr, top, l, back);
    cairo_new_path(cr);
    cairo_rectangle(cr, l, front, r - l, 3 * u + 1);
    c.setSource(shade(wood, 1.6));
    cairo_fill(cr);
    // The apron's drawers.
    cairo_rectangle(cr, l + 10 * u, face, r - l - 20 * u, apron - face);
    fillWithTexture(cr, top, l, back);
    cairo_new_path(cr);
    // There is one drawer per 200*u of bench, sharing the width less 20*u at each end. A 900-wide
    // bench at u 1 gets 4 drawers of 215.
    const int drawers = int((r - l) / (200 * u));
    const double dw = (r - l - 40 * u) / drawers;
    for (int k = 0; k < drawers; ++k) {
        const double dl = l + 20 * u + k * dw;
        cairo_rectangle(cr, dl + 4 * u, face + 8 * u, dw - 8 * u, apron - face - 16 * u);
        cairo_set_line_width(cr, 3 * u + 1);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
        cairo_stroke(cr);
        cairo_arc(cr, dl + dw / 2, (face + apron) / 2, 6 * u + 1, 0, 2 * M_PI);
        fillBrass(cr, face, apron);
        cairo_new_path(cr);
    }
    shadeBand(c, l + 10 * u, apron, r - 10 * u, apron + 18 * u, 0.45);
    // Attic and specimen rooms get no vice.
    if (!vice)
        return;
    // The vice: a fixed jaw on the bench, the moving jaw proud of the edge,
    // and its screw bar.
    const double vx = r - 80 * u, vw = 64 * u, vy = back + 4 * u;
    cairo_rectangle(cr, vx, vy, vw, front - vy + 10 * u);
    metal(cr, 0.9);
    cairo_fill(cr);
    cairo_rectangle(cr, vx - 4 * u, front + 4 * u, vw + 8 * u, 44 * u);
    metal(cr, 1.2);
    cairo_fill(cr);
    cairo_rectangle(cr, vx - 4 * u, front + 4 * u, vw + 8 * u, 6 * u);
    metal(cr, 1.8);
    cairo_fill(cr);
    cairo_rectangle(cr, vx + vw / 2 - 5 * u, front + 40 * u, 10 * u, 40 * u);
    metal(cr, 0.8);
    cairo_fill(cr);
    cairo_rectangle(cr, vx - 40 * u, front + 74 * u, vw + 80 * u, 8 * u);
    metal(cr, 1.5);
    cairo_fill(cr);
    for (double bx : {vx - 44 * u, vx + vw + 36 * u}) {
        cairo_arc(cr, bx + 4 * u, front + 78 * u, 8 * u, 0, 2 * M_PI);
        metal(cr, 1.1);
        cairo_fill(cr);
    }
}

}  // namespace

const WorkshopGeometry& workshopGeometry(const RoomLayout& layout)
{
    // Layouts under 800 tall get the wide geometry, all others the hidden-object one.
    return layout.h < 800 ? WORKSHOP_WIDE : WORKSHOP_HIDDEN;
}

Canvas paintWorkshopRoom(const RoomPreset& p, uint64_t seed, const RoomLayout& layout)
{
    const G& g = workshopGeometry(layout);
    const Trade trade = tradeOf(p.name);
    Canvas c(layout.w, layout.h);
    const Rgba wood = rgb(p.shelf);
    // The tower's stone, else the preset's paper (plaster), planks or tiles
    // (brick).
    const int wallStyle = trade == Trade::Gears ? 3 : p.wallStyle;
    paintBackWall(c, wallStyle, rgb(p.wall), g.floorY, seed);
    paintFloorBoards(c, p.floorStyle, rgb(p.floor), g.floorY, seed);
    // Each trade's wall is painted after the wall and floor and before the shelf, rack and bench,
    // which are drawn over it.
    switch (trade) {
    case Trade::Gears:
        gearWorks(c, g, seed);
        break;
    case Trade::Attic:
        atticRoof(c, g, wood, seed);
        paintWindow(c, g, rgb(p.sky), true, seed);
        atticWall(c, g, wood, seed);
        break;
    case Trade::Clocks:
        paintWindow(c, g, rgb(p.sky), false, seed);
        clockWall(c, g, wood, seed);
        break;
    case Trade::Specimens:
        paintWindow(c, g, rgb(p.sky), false, seed);
        specimenCases(c, g, wood, seed);
        pegRail(c, g, wood, seed);
        break;
    case Trade::Locks: {
        paintWindow(c, g, rgb(p.sky), false, seed);
        toolBoard(c, g, wood, false, seed + 50);
        // The key board stands at the wall's right end, 260*u wide and 0.8 of the wall's height,
        // over the right part of the tool board.
        const double u = unitOf(g), kw = 260 * u;
        keyBoard(c, g.wallR - kw - 20 * u, g.wallTop + 20 * u, kw, (g.wallBottom - g.wallTop) * 0.8, seed + 51);
        break;
    }
    case Trade::Tools:
        paintWindow(c, g, rgb(p.sky), false, seed);
        toolBoard(c, g, wood, true, seed + 50);
        break;
    }
    paintHighShelf(c, g, trade == Trade::Attic ? g.atticShelfR : g.shelfR, wood, seed);
    paintRack(c, g, wood, seed);
    paintBench(c, g, wood, trade != Trade::Attic && trade != Trade::Specimens, seed);
    return c;
}
