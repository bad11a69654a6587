// The quills puzzle's art: a letter on a writing desk with the proverb's
// letters left out, the inkstand with its quills, the tray of letter slips
// the player takes copies from, each letter inked in its place, and the
// hint: the page with the proverb written out.
//
//   quillspage NAME w=W h=H lines=T:B,T:B split=N places=L:R:c,... tray=L:T:R:B
//   quillsslip NAME w=W h=H letter=c
//   quillsink NAME w=W h=H letter=c
//   quillshint NAME w=W h=H page=W:H lines=.. split=N places=.. tray=..
//
// Places are relative to the page's corner; the first split places lie on
// the first line, the rest on the second.
#include "output.h"
#include "paint.h"
#include "text.h"
#include "widgets.h"

#include <cmath>
#include <sstream>

namespace {

struct Place {
    double l, r, t, b;
    char letter;
};

std::vector<Place> placesOf(const Entry& e)
{
    std::vector<Box> lines;
    for (const std::string& item : e.list("lines")) {
        std::istringstream in(item);
        double t, b;
        char sep;
        if (!(in >> t >> sep >> b))
            e.fail("lines: \"" + item + "\" is not T:B");
        lines.push_back(Box{0, t, 0, b});
    }
    if (lines.size() != 2)
        e.fail("lines= needs two lines");
    const size_t split = static_cast<size_t>(e.integer("split"));
    std::vector<Place> places;
    for (const std::string& item : e.list("places")) {
        std::istringstream in(item);
        Place p;
        char sep1, sep2;
        if (!(in >> p.l >> sep1 >> p.r >> sep2 >> p.letter))
            e.fail("places: \"" + item + "\" is not L:R:letter");
        const Box& line = lines[places.size() < split ? 0 : 1];
        p.t = line.t;
        p.b = line.b;
        places.push_back(p);
    }
    if (places.empty())
        e.fail("places= is empty");
    return places;
}

void outline(cairo_t* cr, double width, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, 0.08, 0.03, 0.01, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A feather quill from the nib at (x, y), leaning by angle (radians from
// upright), length len.
void drawQuill(cairo_t* cr, double x, double y, double angle, double len, const Rgba& vane)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // The vane: a long leaf with a notch or two.
    cairo_move_to(cr, 0, -len * 0.22);
    cairo_curve_to(cr, -len * 0.16, -len * 0.45, -len * 0.12, -len * 0.85, 0, -len);
    cairo_curve_to(cr, len * 0.08, -len * 0.8, len * 0.1, -len * 0.5, len * 0.02, -len * 0.25);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(-len * 0.15, 0, len * 0.1, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, shade(vane, 0.6).r, shade(vane, 0.6).g, shade(vane, 0.6).b);
    cairo_pattern_add_color_stop_rgb(p, 0.6, vane.r, vane.g, vane.b);
    cairo_pattern_add_color_stop_rgb(p, 1, shade(vane, 1.2).r, shade(vane, 1.2).g, shade(vane, 1.2).b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0.2, 0.15, 0.1, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Barbs.
    cairo_set_source_rgba(cr, 0.25, 0.2, 0.15, 0.35);
    cairo_set_line_width(cr, 0.8);
    for (double s = 0.3; s < 0.95; s += 0.05) {
        cairo_move_to(cr, 0, -len * s);
        cairo_line_to(cr, -len * 0.12 * std::sin(M_PI * s), -len * (s - 0.08));
        cairo_move_to(cr, 0, -len * s);
        cairo_line_to(cr, len * 0.07 * std::sin(M_PI * s), -len * (s - 0.06));
    }
    cairo_stroke(cr);
    // The shaft and the cut nib.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, -len);
    cairo_set_source_rgb(cr, 0.92, 0.88, 0.76);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    cairo_move_to(cr, -1.5, -len * 0.22);
    cairo_line_to(cr, 0, 2);
    cairo_line_to(cr, 1.5, -len * 0.22);
    cairo_set_source_rgb(cr, 0.2, 0.15, 0.1);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The brass inkstand with two glass wells and quills standing in them.
void drawInkstand(Canvas& c, double x, double y, double w)
{
    cairo_t* cr = c.cr();
    // Shadow.
    Canvas shadow(c.width(), c.height());
    roundedRect(shadow.cr(), x + 6, y - 10, w, 22, 10);
    cairo_set_source_rgba(shadow.cr(), 0, 0, 0, 0.55);
    cairo_fill(shadow.cr());
    blur(shadow, 6);
    c.draw(shadow, 0, 0);
    // Quills behind the wells.
    drawQuill(cr, x + w * 0.28, y - 30, -0.32, 74, rgb(0xf2efe6));
    drawQuill(cr, x + w * 0.32, y - 30, -0.08, 66, rgb(0x9a7b55));
    drawQuill(cr, x + w * 0.72, y - 30, 0.28, 70, rgb(0xe8e2d2));
    // The tray.
    roundedRect(cr, x, y - 18, w, 24, 10);
    fillBrass(cr, y - 18, y + 6);
    outline(cr, 1.5);
    // Two wells: cut glass with dark ink, brass collars.
    for (double cx : {x + w * 0.3, x + w * 0.7}) {
        roundedRect(cr, cx - 22, y - 54, 44, 40, 8);
        cairo_pattern_t* glass = cairo_pattern_create_linear(cx - 22, 0, cx + 22, 0);
        cairo_pattern_add_color_stop_rgba(glass, 0, 0.15, 0.18, 0.25, 0.95);
        cairo_pattern_add_color_stop_rgba(glass, 0.3, 0.5, 0.55, 0.65, 0.95);
        cairo_pattern_add_color_stop_rgba(glass, 0.5, 0.08, 0.08, 0.14, 0.95);
        cairo_pattern_add_color_stop_rgba(glass, 1, 0.2, 0.22, 0.3, 0.95);
        cairo_set_source(cr, glass);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(glass);
        outline(cr, 1.2);
        cairo_rectangle(cr, cx - 14, y - 62, 28, 9);
        fillBrass(cr, y - 62, y - 53);
        outline(cr, 1);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        cairo_rectangle(cr, cx - 16, y - 48, 3, 26);
        cairo_fill(cr);
    }
    for (double cx : {x + 12, x + w - 12})
        drawRivet(cr, cx, y - 6, 3);
}

// The page with the places to fill; inked: the letters written in.
Canvas drawPage(int w, int h, const std::vector<Place>& places, const Box& tray, uint64_t seed);

Canvas drawInked(int w, int h, char letter)
{
    Canvas c(w, h);
    TextStyle ink;
    ink.face = "serif-italic";
    ink.fill = rgb(0x141634);
    // A broad nib: the stroke thickened by an outline of the same ink.
    ink.outline = rgb(0x141634);
    ink.outlineWidth = 0.7;
    ink.size = fitSize(c.cr(), ink, std::string(1, letter), w - 3, h * 1.6, 12);
    ink.size = std::min(ink.size, 40.0);
    // The ink spreads a little into the paper.
    Canvas bleed(w, h);
    TextStyle soft = ink;
    soft.fill = rgb(0x141634, 0.45);
    drawTextBlock(bleed, soft, std::string(1, letter), w / 2.0, h / 2.0, Align::Centre);
    blur(bleed, 1);
    c.draw(bleed, 0, 0);
    drawTextBlock(c, ink, std::string(1, letter), w / 2.0, h / 2.0, Align::Centre);
    return c;
}

Canvas drawPage(int w, int h, const std::vector<Place>& places, const Box& tray, uint64_t seed)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // The frame.
    roundedRect(cr, 2, 2, w - 4, h - 4, 16);
    fillWithTexture(cr, woodTexture(w, h, seed, rgb(0x4a1c10), false), 0, 0);
    outline(cr, 3);
    // The desk's green leather.
    const double il = 22, it = 22, ir = w - 22, ib = h - 22;
    cairo_rectangle(cr, il, it, ir - il, ib - it);
    fillWithTexture(cr, leatherTexture(w, h, seed ^ 3, rgb(0x2c4a32)), 0, 0);
    cairo_new_path(cr);
    // Tooled gilt border on the leather.
    cairo_rectangle(cr, il + 8, it + 8, ir - il - 16, ib - it - 16);
    cairo_set_source_rgba(cr, 0.9, 0.75, 0.4, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

    // The letter: its shadow, then the sheet.
    double sheetL = places.front().l, sheetR = places.front().r, sheetB = 0;
    for (const Place& p : places) {
        sheetL = std::min(sheetL, p.l);
        sheetR = std::max(sheetR, p.r);
        sheetB = std::max(sheetB, p.b);
    }
    sheetL -= 26;
    sheetR += 24;
    const double sheetT = 140;
    sheetB += 12;
    Canvas shadow(w, h);
    cairo_rectangle(shadow.cr(), sheetL + 5, sheetT + 6, sheetR - sheetL, sheetB - sheetT);
    cairo_set_source_rgba(shadow.cr(), 0, 0, 0, 0.6);
    cairo_fill(shadow.cr());
    blur(shadow, 6);
    c.draw(shadow, 0, 0);
    cairo_rectangle(cr, sheetL, sheetT, sheetR - sheetL, sheetB - sheetT);
    fillWithTexture(cr, parchmentTexture(w, h, seed ^ 5, rgb(0xeee0bd)), 0, 0);
    cairo_new_path(cr);

    // The opening lines, already written.
    TextStyle hand;
    hand.face = "serif-italic";
    hand.size = 22;
    hand.fill = rgb(0x1c1c3a);
    drawTextLine(c, hand, "My dear nephew,", sheetL + 26, sheetT + 36, Align::Left);
    drawTextLine(c, hand, "mind the words your grandfather kept over his desk:", sheetL + 46, sheetT + 74, Align::Left);

    // Ruled lines and, for each place, a pencilled box to write in.
    const double firstBase = places.front().b, lastBase = places.back().b;
    cairo_set_source_rgba(cr, 0.45, 0.5, 0.65, 0.35);
    cairo_set_line_width(cr, 1);
    for (double y : {firstBase + 2, lastBase + 2}) {
        cairo_move_to(cr, sheetL + 14, y + 0.5);
        cairo_line_to(cr, sheetR - 14, y + 0.5);
    }
    cairo_stroke(cr);
    for (const Place& p : places) {
        roundedRect(cr, p.l + 1, p.t + 2, p.r - p.l - 2, p.b - p.t - 3, 3);
        cairo_set_source_rgba(cr, 0.45, 0.35, 0.2, 0.1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.35, 0.28, 0.2, 0.35);
        cairo_set_line_width(cr, 0.8);
        cairo_set_dash(cr, std::vector<double>{2.0, 2.0}.data(), 2, 0);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_move_to(cr, p.l + 2, p.b - 1.5);
        cairo_line_to(cr, p.r - 2, p.b - 1.5);
        cairo_set_source_rgba(cr, 0.2, 0.15, 0.1, 0.7);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    // The quotation marks and stops round the proverb.
    TextStyle marks = hand;
    marks.size = 34;
    const Place& first = places.front();
    drawTextLine(c, marks, "\u201c", first.l - 4, first.b - 6, Align::Right);
    for (size_t i = 1; i < places.size(); ++i)
        if (places[i].b != places[i - 1].b)
            drawTextLine(c, marks, ",", places[i - 1].r + 3, places[i - 1].b - 6, Align::Left);
    drawTextLine(c, marks, ".\u201d", places.back().r + 3, places.back().b - 6, Align::Left);

    // The inkstand with its quills, top right on the desk.
    drawInkstand(c, w - 210, 132, 150);
    // A quill lying across the desk's top left.
    cairo_save(cr);
    drawQuill(cr, 64, 118, 1.3, 170, rgb(0xf0ece0));
    cairo_restore(cr);

    // The pen tray under the letter slips.
    roundedRect(cr, tray.l, tray.t, tray.r - tray.l, tray.b - tray.t, 8);
    fillWithTexture(cr, woodTexture(w, h, seed ^ 9, rgb(0x5a2a14), false), 0, 0);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 0.85, 0.68, 0.35, 1);
    cairo_stroke(cr);
    roundedRect(cr, tray.l + 5, tray.t + 5, tray.r - tray.l - 10, tray.b - tray.t - 10, 5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (double x : {tray.l - 10, tray.r + 10})
        drawRivet(cr, x, (tray.t + tray.b) / 2, 4);

    // Brass inlay and rivets of the frame.
    roundedRect(cr, 10, 10, w - 20, h - 20, 10);
    cairo_set_source_rgba(cr, 0.92, 0.76, 0.42, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (double x : {16.0, w - 16.0})
        for (double y : {16.0, h - 16.0})
            drawRivet(cr, x, y, 4);
    addGrain(c, seed, 0.02);
    vignette(c, 0.2);
    return c;
}

char letterOf(const Entry& e)
{
    const std::string letter = e.str("letter");
    if (letter.size() != 1 || letter[0] < 'a' || letter[0] > 'z')
        e.fail("letter must be one of a to z");
    return letter[0];
}

void paintPage(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, drawPage(e.integer("w"), e.integer("h"), placesOf(e), e.box("tray"),
                                           Rng::seedOf("quillspage")));
}

// quillsslip: a letter on a slip of card, the copy the player drags.
void paintSlip(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    const char letter = letterOf(e);
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
    fillWithTexture(cr, parchmentTexture(w, h, Rng::seedOf(e.name), rgb(0xf3e6c4)), 0, 0);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.25);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.3, 0.2, 0.1, 0.3);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0.35, 0.2, 0.08, 1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    TextStyle ink;
    ink.face = "serif-bold";
    ink.fill = rgb(0x1c1830);
    ink.size = std::min(26.0, fitSize(cr, ink, std::string(1, letter), w - 4, h - 4, 10));
    drawTextBlock(c, ink, std::string(1, letter), w / 2.0, h / 2.0 - 1, Align::Centre);
    job.out->writePicture(e.name, c);
}

// quillsink: the letter written in its place.
void paintInk(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, drawInked(e.integer("w"), e.integer("h"), letterOf(e)));
}

void paintHint(Job& job, const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    std::istringstream in(e.str("page"));
    int pw, ph;
    char sep;
    if (!(in >> pw >> sep >> ph))
        e.fail("page must be W:H");
    const std::vector<Place> places = placesOf(e);
    Canvas page = drawPage(pw, ph, places, e.box("tray"), Rng::seedOf("quillspage"));
    for (const Place& p : places) {
        const int iw = e.integer("inkw"), ih = e.integer("inkh");
        page.draw(drawInked(iw, ih, p.letter), std::floor(p.l + (p.r - p.l) / 2) - iw / 2,
                  std::floor(p.t + (p.b - p.t) / 2) - ih / 2);
    }
    double l = places.front().l, r = places.front().r;
    for (const Place& p : places) {
        l = std::min(l, p.l);
        r = std::max(r, p.r);
    }
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    roundedRect(cr, 0, 0, w, h, 8);
    fillWithTexture(cr, parchmentTexture(w, h, Rng::seedOf(e.name), rgb(0xead6a6)), 0, 0);
    cairo_new_path(cr);
    c.draw(fitInto(page, l - 30, places.front().t - 20, r + 30, places.back().b + 20, w - 12, h - 12), 6, 6);
    roundedRect(cr, 3, 3, w - 6, h - 6, 6);
    cairo_set_source_rgba(cr, 0.45, 0.28, 0.1, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    job.out->writePicture(e.name, c);
}

}  // namespace

void addQuillsPainters(PainterTable& table)
{
    table["quillspage"] = paintPage;
    table["quillsslip"] = paintSlip;
    table["quillsink"] = paintInk;
    table["quillshint"] = paintHint;
}
