// The gear puzzle's art: the board (a painted cast-iron plate with a socket
// at each peg and a felt tray below), the gears, the peg, and the hint: the
// board with the solved train, its teeth phased to mesh.
//
// Sizes are part of the puzzle's rule: gears are picked and found by their
// unscaled picture bounds, centred on the peg. A small gear stays under 92
// pixels wide so that it never reaches the next peg; a big gear is 96 to
// 182 wide and over 94 high, so that it covers the pegs next to its centre
// and no further. Pitch radii sum to the peg spacing: small 23, big 69, on
// one tooth pitch (9 and 27 teeth).
#include "output.h"
#include "paint.h"
#include "widgets.h"

#include <cmath>
#include <sstream>

namespace {

// The board's pegs, as the puzzle has them (row by row, columns left to
// right), and where they stand on the board picture.
const char* const PEG_ROWS[] = {
    "....#...#.", "########.#", "#..##..###", ".##.######", "#.####.#.#",
    "####.####.", "...######.", ".#.###.###", "..........",
};
const double PEG_X0 = 69, PEG_Y0 = 43, PEG_DX = 46, PEG_DY = 47;

struct WheelStyle {
    bool big;
    std::string metal;  // brass or steel
    bool painted;
    Rgba paint;
};

const double SMALL_PITCH = 23, BIG_PITCH = 69;
const int SMALL_TEETH = 9, BIG_TEETH = 27;
const double ADDENDUM = 4.5, DEDENDUM = 5.0;
const int SHADOW_MARGIN = 5;

double pitchOf(bool big) { return big ? BIG_PITCH : SMALL_PITCH; }
int teethOf(bool big) { return big ? BIG_TEETH : SMALL_TEETH; }

// The toothed outline round (cx, cy); a tooth's middle at angle phase
// (degrees, clockwise on the screen).
void gearOutline(cairo_t* cr, double cx, double cy, double pitch, int teeth, double phase)
{
    const double tip = pitch + ADDENDUM, root = pitch - DEDENDUM;
    const double step = 2 * M_PI / teeth, rootHalf = step * 0.27, tipHalf = step * 0.15;
    const double start = phase * M_PI / 180.0;
    cairo_new_path(cr);
    for (int k = 0; k < teeth; ++k) {
        const double a = start + k * step;
        cairo_arc(cr, cx, cy, root, a - step / 2, a - rootHalf);
        cairo_line_to(cr, cx + tip * std::cos(a - tipHalf), cy + tip * std::sin(a - tipHalf));
        cairo_arc(cr, cx, cy, tip, a - tipHalf, a + tipHalf);
        cairo_line_to(cr, cx + root * std::cos(a + rootHalf), cy + root * std::sin(a + rootHalf));
        cairo_arc(cr, cx, cy, root, a + rootHalf, a + step / 2);
    }
    cairo_close_path(cr);
}

// Metal lit from the top left across the disc of radius r.
void fillMetal(cairo_t* cr, const std::string& metal, double cx, double cy, double r, double brightness)
{
    if (metal == "brass") {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -M_PI / 5);
        cairo_translate(cr, -cx, -cy);
        fillBrass(cr, cy - r, cy + r, brightness);
        cairo_restore(cr);
        return;
    }
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    const auto stop = [&](double at, int hex) {
        const Rgba c = shade(rgb(hex), brightness);
        cairo_pattern_add_color_stop_rgb(p, at, c.r, c.g, c.b);
    };
    stop(0.0, 0xe8eef2);
    stop(0.3, 0xaab4bc);
    stop(0.5, 0x7c8790);
    stop(0.7, 0xb4bec6);
    stop(1.0, 0x4a525a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

// A ring's bevel: a raised ring is lit on the top left and dark on the
// bottom right, a sunken one the other way round.
void bevel(cairo_t* cr, double cx, double cy, double r, double width, bool raised)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    const Rgba light{1, 0.98, 0.9, 0.7}, dark{0.05, 0.03, 0.0, 0.7};
    const Rgba& from = raised ? light : dark;
    const Rgba& to = raised ? dark : light;
    cairo_pattern_add_color_stop_rgba(p, 0, from.r, from.g, from.b, from.a);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0.5, 0.5, 0.5, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, to.r, to.g, to.b, to.a * 0.8);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
}

// One gear centred on (cx, cy) of the context, turned by phase degrees.
void drawWheel(cairo_t* cr, const WheelStyle& s, double cx, double cy, double phase)
{
    const double pitch = pitchOf(s.big), root = pitch - DEDENDUM;
    const int teeth = teethOf(s.big);
    gearOutline(cr, cx, cy, pitch, teeth, phase);
    fillMetal(cr, s.metal, cx, cy, pitch + ADDENDUM, 1.0);
    cairo_set_source_rgba(cr, 0.12, 0.08, 0.03, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);

    // The rim stands proud of the web; the web is painted on the starters.
    const double rim = s.big ? 9 : 5;
    const double web = root - rim;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, web, 0, 2 * M_PI);
    if (s.painted) {
        cairo_pattern_t* p = cairo_pattern_create_radial(cx - web * 0.4, cy - web * 0.4, web * 0.1, cx, cy, web * 1.1);
        const Rgba light = shade(s.paint, 1.35), dark = shade(s.paint, 0.55);
        cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
        cairo_pattern_add_color_stop_rgb(p, 0.6, s.paint.r, s.paint.g, s.paint.b);
        cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    } else {
        fillMetal(cr, s.metal, cx, cy, web, 0.78);
        cairo_new_path(cr);
    }
    bevel(cr, cx, cy, web + 0.5, 2.0, false);
    bevel(cr, cx, cy, root - 1, 1.5, true);

    // Big gears are lightened by round holes between their spokes.
    if (s.big) {
        const int holes = 6;
        const double ring = (web + 14) / 2, hole = (web - 14) / 2 - 3;
        for (int k = 0; k < holes; ++k) {
            const double a = (phase + 30 + 60 * k) * M_PI / 180.0;
            const double hx = cx + ring * std::cos(a), hy = cy + ring * std::sin(a);
            cairo_new_path(cr);
            cairo_arc(cr, hx, hy, hole, 0, 2 * M_PI);
            cairo_save(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_fill(cr);
            cairo_restore(cr);
            bevel(cr, hx, hy, hole + 0.8, 1.6, false);
        }
    } else {
        // Small ones carry four drilled dimples.
        for (int k = 0; k < 4; ++k) {
            const double a = (phase + 45 + 90 * k) * M_PI / 180.0;
            const double hx = cx + (web - 4.5) * std::cos(a), hy = cy + (web - 4.5) * std::sin(a);
            cairo_new_path(cr);
            cairo_arc(cr, hx, hy, 2.2, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.08, 0.06, 0.04, 0.65);
            cairo_fill(cr);
        }
    }

    // The hub, always bright metal, with the bore the peg goes through.
    const double hub = s.big ? 15 : 8.5;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, hub, 0, 2 * M_PI);
    fillMetal(cr, s.painted ? "brass" : s.metal, cx, cy, hub, 1.05);
    cairo_new_path(cr);
    bevel(cr, cx, cy, hub, 1.6, true);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, s.big ? 6 : 4.5, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.07, 0.06, 0.05);
    cairo_fill(cr);
}

WheelStyle styleOf(const Entry& e)
{
    WheelStyle s;
    const std::string size = e.str("size");
    if (size != "big" && size != "small")
        e.fail("size must be big or small");
    s.big = size == "big";
    s.metal = e.str("metal", "steel");
    if (s.metal != "brass" && s.metal != "steel")
        e.fail("metal must be brass or steel");
    s.painted = e.has("paint");
    if (s.painted) {
        double c[4];
        e.colour("paint", c);
        s.paint = Rgba{c[0], c[1], c[2], 1};
    }
    return s;
}

// A gear on a canvas centred on it, with its shadow inside a margin on
// every side, so the picture's centre is the gear's.
Canvas wheelPicture(const WheelStyle& s, double phase)
{
    const int half = static_cast<int>(std::ceil(pitchOf(s.big) + ADDENDUM)) + 1;
    Canvas c(2 * half, 2 * half);
    drawWheel(c.cr(), s, half, half, phase);
    return withShadow(c, 3, 0.55, SHADOW_MARGIN + 2, SHADOW_MARGIN + 3, SHADOW_MARGIN);
}

// gearwheel NAME size=big|small [metal=brass|steel] [paint=RRGGBB]
void paintWheel(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, wheelPicture(styleOf(e), 0));
}

Canvas pegPicture()
{
    Canvas c(18, 18);
    cairo_t* cr = c.cr();
    cairo_arc(cr, 9, 9, 7, 0, 2 * M_PI);
    fillMetal(cr, "steel", 9, 9, 7, 0.95);
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.12, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // A slotted screw head.
    cairo_move_to(cr, 5.5, 12.5);
    cairo_line_to(cr, 12.5, 5.5);
    cairo_set_source_rgba(cr, 0.12, 0.12, 0.14, 0.85);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 7, 7, 2.2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    return c;
}

// gearpeg NAME: the peg and the axle cap over a placed gear.
void paintPeg(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, pegPicture());
}

// The plate: painted cast iron in a walnut frame, bolted at the corners,
// a sunken socket at each peg, and the felt-lined tray below.
Canvas boardPicture(int w, int h, uint64_t seed)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    roundedRect(cr, 0, 0, w, h, 18);
    fillWithTexture(cr, woodTexture(w, h, seed, rgb(0x4a2a14), false), 0, 0);
    cairo_new_path(cr);

    const double plateBottom = 452;
    const Noise noise(seed + 3);
    const Canvas iron = makeTexture(w, h, [&](double x, double y) {
        const double n = noise.fbm(x / 40.0, y / 40.0, 4), speck = noise.at(x / 1.7, y / 1.7);
        return shade(rgb(0x2f4a3e), 0.82 + 0.3 * n + 0.08 * (speck - 0.5));
    });
    roundedRect(cr, 14, 12, w - 28, plateBottom - 12, 10);
    fillWithTexture(cr, iron, 0, 0);
    cairo_set_source_rgba(cr, 0.05, 0.08, 0.06, 0.9);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // An engraved line a little inside the plate's edge, in gilt.
    roundedRect(cr, 24, 22, w - 48, plateBottom - 32, 6);
    cairo_set_source_rgba(cr, 0.85, 0.68, 0.3, 0.55);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    for (double x : {30.0, w - 30.0})
        for (double y : {28.0, plateBottom - 16})
            drawRivet(cr, x, y, 4.5);

    // Sockets: a dark hole with a lit lower lip.
    for (int j = 0; j < 9; ++j) {
        for (int i = 0; i < 10; ++i) {
            if (PEG_ROWS[j][i] != '#')
                continue;
            const double x = PEG_X0 + PEG_DX * i, y = PEG_Y0 + PEG_DY * j;
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 11, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.02, 0.04, 0.03, 0.75);
            cairo_fill(cr);
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 11, 0.15 * M_PI, 0.85 * M_PI);
            cairo_set_source_rgba(cr, 0.75, 0.85, 0.78, 0.35);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    }

    // The tray: a sunken box of dark green baize.
    const double tx = 14, ty = plateBottom + 10, tw = w - 28, th = h - ty - 10;
    roundedRect(cr, tx, ty, tw, th, 8);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, ty, 0, ty + th);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.08, 0.16, 0.1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.14, 0.26, 0.16);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0.02, 0.02, 0.01, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Canvas inner(w, h);
    cairo_rectangle(inner.cr(), 0, 0, w, h);
    roundedRect(inner.cr(), tx + 6, ty + 6, tw - 12, th - 12, 6);
    cairo_set_fill_rule(inner.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(inner.cr(), 0, 0, 0, 0.7);
    cairo_fill(inner.cr());
    blur(inner, 6);
    cairo_save(cr);
    roundedRect(cr, tx, ty, tw, th, 8);
    cairo_clip(cr);
    c.draw(inner, 0, 0);
    cairo_restore(cr);

    addGrain(c, seed, 0.03);
    vignette(c, 0.35);
    return c;
}

// gearboard NAME w=W h=H
void paintBoard(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, boardPicture(e.integer("w"), e.integer("h"), Rng::seedOf(e.name)),
                          PictureFormat{false, 88, false});
}

// gearhint NAME board=LINE gears=WHEEL:I:J,... w=W h=H: the board with the
// gears of the listed wheel lines on pegs (i, j), in train order from the
// motor, each turned so that its teeth fall into the gaps of the one before.
void paintHint(Job& job, const Entry& e)
{
    const std::vector<Entry> lines = readManifest(e.file);
    const auto lineOf = [&](const std::string& name) -> const Entry& {
        for (const Entry& line : lines)
            if (line.name == name)
                return line;
        e.fail("no line \"" + name + "\"");
    };
    const Entry& board = lineOf(e.str("board"));
    const int bw = board.integer("w"), bh = board.integer("h");
    Canvas full = boardPicture(bw, bh, Rng::seedOf(board.name));
    const Canvas peg = pegPicture();
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 10; ++i)
            if (PEG_ROWS[j][i] == '#')
                full.draw(peg, PEG_X0 + PEG_DX * i - peg.width() / 2.0, PEG_Y0 + PEG_DY * j - peg.height() / 2.0);

    bool first = true;
    double lastX = 0, lastY = 0, lastPhase = 0;
    bool lastBig = false;
    for (const std::string& item : e.list("gears")) {
        std::istringstream in(item);
        std::string name;
        int i = 0, j = 0;
        if (!std::getline(in, name, ':') || !(in >> i) || in.get() != ':' || !(in >> j))
            e.fail("gears: \"" + item + "\" is not WHEEL:I:J");
        const WheelStyle s = styleOf(lineOf(name));
        const double x = PEG_X0 + PEG_DX * i, y = PEG_Y0 + PEG_DY * j;
        double phase = 0;
        if (!first) {
            // The contact lies on the line between the centres: a tooth of
            // the gear before there means a gap of this one opposite.
            const double toward = std::atan2(y - lastY, x - lastX) * 180.0 / M_PI;
            const double ratio = pitchOf(lastBig) / pitchOf(s.big);
            phase = toward + 180.0 + 180.0 / teethOf(s.big) - ratio * (lastPhase - toward);
        }
        const Canvas wheel = wheelPicture(s, phase);
        full.draw(wheel, x - wheel.width() / 2.0, y - wheel.height() / 2.0);
        full.draw(peg, x - peg.width() / 2.0, y - peg.height() / 2.0);
        first = false;
        lastX = x;
        lastY = y;
        lastPhase = phase;
        lastBig = s.big;
    }

    // The plate only, fitted into the hint's box.
    const double l = 10, t = 8, r = bw - 10, b = 456;
    job.out->writePicture(e.name, fitInto(full, l, t, r, b, e.integer("w"), e.integer("h")));
}

}  // namespace

void addGearPainters(PainterTable& table)
{
    table["gearboard"] = paintBoard;
    table["gearwheel"] = paintWheel;
    table["gearpeg"] = paintPeg;
    table["gearhint"] = paintHint;
}
