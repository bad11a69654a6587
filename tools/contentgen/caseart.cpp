// The case shelf and the case book: the bookcase with one book per case of
// "cases.txt" (read here, so the painted spines and the clickable
// rectangles cannot drift apart), the desk with the pipe, the tubes and the
// hat counter, the open case book with its opening and closing frames, the
// signature, the ribbon of a solved case and the help book.
#include "output.h"
#include "paint.h"
#include "widgets.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// Size of the full-screen pictures. The tubes, pipe, smoke, silhouette and similar painters draw
// at screen coordinates on a W x H canvas and then write it with writeTrimmed.
const int W = 800, H = 600;

// One "case" line of cases.txt: the case id and the left, top, right and bottom of its rectangle
// in screen pixels. The spine is painted from the same numbers the rectangle uses.
struct BookRect {
    int id;
    double l, t, r, b;
};

// Reads the lines of job.contentDir/cases/cases.txt in file order. A line is kept only if its
// first word is "case" and five numbers follow it. Other lines and short lines are skipped without
// error. An empty file gives no books. A file that cannot be opened throws std::runtime_error.
std::vector<BookRect> readBooks(const Job& job)
{
    const std::string path = job.contentDir + "/cases/cases.txt";
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<BookRect> books;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        BookRect rect;
        // The && chain stops at the first failed read, so "case 3 10 20" is dropped. Words after
        // the fifth number are ignored.
        if (words >> key && key == "case" && words >> rect.id >> rect.l >> rect.t >> rect.r >> rect.b)
            books.push_back(rect);
    }
    return books;
}

// Eight leather colours. drawSpine picks entry (index * 3 + 1) % 8, so books 0, 1, 2, 3 get
// entries 1, 4, 7, 2. Because 3 and 8 share no factor, any eight books in a row get eight
// different colours.
const int SPINES[] = {0x6e1c18, 0x1f4a32, 0x1e2d52, 0x5a3a1c, 0x4a1a3a, 0x2f3f3a, 0x7a4a18, 0x3a2418};

// index is the book's position in cases.txt and sets its colour, leather seed and foot depth. rng
// is shared across all books and gives one number per book, so the tops depend on the file order.
void drawSpine(const Canvas& c, const BookRect& b, int index, Rng& rng)
{
    cairo_t* cr = c.cr();
    const double w = b.r - b.l, h = b.b - b.t;
    // Books stand a little taller than their title area and lean slightly.
    const double top = b.t - rng.range(4, 14), bottom = b.b + (index < 8 ? 8 : 6);
    const Rgba colour = rgb(SPINES[(index * 3 + 1) % 8]);
    // The seed comes from "spine" plus index, not from the picture's name, so a book's grain
    // depends only on its place in the file. The texture is 8 px wider than the spine so it covers
    // the 2 px overhang on each side.
    Canvas leather = leatherTexture(static_cast<int>(w) + 8, static_cast<int>(bottom - top) + 2,
                                    Rng::seedOf("spine") + index, colour);
    // The gradient fill at 161 paints this same rounded path again. The shading therefore depends
    // on fillWithTexture leaving the path in place.
    roundedRect(cr, b.l - 2, top, w + 4, bottom - top, 3);
    fillWithTexture(cr, leather, b.l - 4, top);
    // Rounded spine: light in the middle, dark at the sides.
    cairo_pattern_t* p = cairo_pattern_create_linear(b.l - 2, 0, b.r + 2, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 0.9, 0.8, 0.12);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.6);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Gilt bands and raised cords.
    for (double y : {top + 10, top + 16, bottom - 18, bottom - 12}) {
        cairo_rectangle(cr, b.l, y, w, 2.2);
        fillGold(cr, y, y + 2.2);
        cairo_new_path(cr);
    }
    // Raised cords at 18% and 82% of the title area's height. Each is a 4 px dark strip with a 1.5
    // px warm highlight along its upper edge.
    for (double y : {b.t + h * 0.18, b.t + h * 0.82}) {
        cairo_rectangle(cr, b.l - 1, y - 2, w + 2, 4);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill(cr);
        cairo_rectangle(cr, b.l - 1, y - 2, w + 2, 1.5);
        cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.18);
        cairo_fill(cr);
    }
    // Number of the case near the foot in gilt.
    TextStyle numeral;
    numeral.face = "serif-bold";
    numeral.size = 13;
    numeral.fill = rgb(0xd8b060);
    const char* roman[] = {"I",  "II",  "III",  "IV", "V",  "VI",  "VII", "VIII",
                           "IX", "X",   "XI",   "XII", "XIII", "XIV", "XV", "XVI"};
    // The numeral is centred on the spine's middle, 28 px above its foot.
    drawTextBlock(c, numeral, roman[(b.id - 1) % 16], (b.l + b.r) / 2, bottom - 28, Align::Centre);
}

// shelf NAME: the case shelf's background with the books of cases.txt.
void paintShelf(Job& job, const Entry& e)
{
    Canvas out(W, H);
    cairo_t* cr = out.cr();
    // Seeded from the entry name and handed to drawSpine, so the book tops change when the
    // picture's name changes.
    Rng rng(Rng::seedOf(e.name));
    // Wall: dark green damask.
    Noise damask(Rng::seedOf(e.name) ^ 11);
    Canvas wall = makeTexture(W, H, [&](double x, double y) {
        // The sine sum ranges from -2 to 2, so the damask term moves the shade factor by at most
        // ±0.16 around 0.85 before the noise term is added.
        const double pattern = std::sin(x / 14.0) * std::sin(y / 18.0) + std::sin((x + y) / 22.0);
        return shade(rgb(0x233226), 0.85 + 0.08 * pattern + 0.2 * (damask.fbm(x / 100.0, y / 100.0, 4) - 0.5));
    });
    out.draw(wall, 0, 0);
    const std::vector<BookRect> books = readBooks(job);
    // Bookcase carcass around the books.
    double left = W, right = 0, top = H, bottom = 0;
    for (const BookRect& b : books) {
        left = std::min(left, b.l);
        right = std::max(right, b.r);
        top = std::min(top, b.t);
        bottom = std::max(bottom, b.b);
    }
    // The carcass sits 46 px beyond the books on each side, 52 px above them (room for the crown)
    // and 26 px below. The name cr2 keeps it apart from the context cr.
    const double cl = left - 46, cr2 = right + 46, ct = top - 52, cb = bottom + 26;
    // The texture covers the whole canvas and is filled at (0, 0), so its grain lies in screen
    // coordinates.
    Canvas wood = woodTexture(W, H, Rng::seedOf(e.name) ^ 2, rgb(0x5e3418), false);
    cairo_rectangle(cr, cl, ct, cr2 - cl, cb - ct);
    fillWithTexture(cr, wood, 0, 0);
    cairo_new_path(cr);
    // The recesses behind each row, in shadow.
    std::vector<double> rowTops, rowBottoms;
    for (const BookRect& b : books) {
        bool known = false;
        for (double t : rowTops)
            known = known || std::fabs(t - b.t) < 1;
        if (!known) {
            rowTops.push_back(b.t);
            rowBottoms.push_back(b.b);
        }
    }
    for (size_t r = 0; r < rowTops.size(); ++r) {
        // Each recess runs from 30 px above the row's top to 10 px below its bottom, inset 22 px
        // from the carcass sides. It shades from near black at the top to dark brown at the
        // bottom.
        const double it = rowTops[r] - 30, ib = rowBottoms[r] + 10;
        cairo_rectangle(cr, cl + 22, it, cr2 - cl - 44, ib - it);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, it, 0, ib);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.05, 0.03, 0.02);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.16, 0.09, 0.05);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Shelf board under the row.
        Canvas board = woodTexture(static_cast<int>(cr2 - cl), 18, Rng::seedOf(e.name) + r, rgb(0x7a4a22), false);
        cairo_rectangle(cr, cl + 10, ib, cr2 - cl - 20, 16);
        fillWithTexture(cr, board, cl + 10, ib);
        cairo_set_source_rgba(cr, 0.1, 0.05, 0.02, 1);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // A 2 px warm highlight along the board's top edge.
        cairo_rectangle(cr, cl + 10, ib, cr2 - cl - 20, 2);
        cairo_set_source_rgba(cr, 1, 0.85, 0.6, 0.25);
        cairo_fill(cr);
    }
    // Crown moulding with a carved plate.
    Canvas crown = woodTexture(static_cast<int>(cr2 - cl + 40), 30, Rng::seedOf(e.name) ^ 4, rgb(0x6a3c1c), false);
    cairo_rectangle(cr, cl - 20, ct - 10, cr2 - cl + 40, 26);
    fillWithTexture(cr, crown, cl - 20, ct - 10);
    cairo_new_path(cr);
    // A 250 x 30 brass plate with the entry's "plate" text (default "Case Files") centred on it.
    // The plate is placed centred over the carcass, 12 px above its top, over the crown.
    Canvas plate(250, 30);
    roundedRect(plate.cr(), 2, 2, 246, 26, 6);
    fillBrass(plate.cr(), 2, 28);
    TextStyle engraved;
    engraved.face = "serif-bold";
    engraved.size = 17;
    engraved.fill = rgb(0x3a2008);
    engraved.engraved = true;
    drawTextBlock(plate, engraved, e.str("plate", "Case Files"), 125, 15, Align::Centre);
    out.draw(plate, (cl + cr2) / 2 - 125, ct - 12);
    // The books.
    for (size_t i = 0; i < books.size(); ++i)
        drawSpine(out, books[i], static_cast<int>(i), rng);
    // The desk in the foreground.
    Canvas desk = woodTexture(W, 130, Rng::seedOf(e.name) ^ 8, rgb(0x4a2810), false);
    cairo_rectangle(cr, 0, 488, W, 112);
    fillWithTexture(cr, desk, 0, 480);
    cairo_rectangle(cr, 0, 486, W, 4);
    cairo_set_source_rgba(cr, 1, 0.85, 0.6, 0.3);
    cairo_fill(cr);
    // A green leather blotter, 380 x 86 at (90, 502), with a gilt outline stroked on the path that
    // fillWithTexture kept.
    Canvas green = leatherTexture(380, 90, Rng::seedOf(e.name) ^ 9, rgb(0x24402c));
    roundedRect(cr, 90, 502, 380, 86, 4);
    fillWithTexture(cr, green, 90, 502);
    cairo_set_source_rgba(cr, 0.85, 0.65, 0.3, 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Hat counter: a bowler on a brass plate at the lower left (the number
    // is drawn centred on x = 23 from y = 521).
    Canvas counter(56, 100);
    roundedRect(counter.cr(), 2, 44, 52, 50, 6);
    fillBrass(counter.cr(), 44, 94);
    cairo_set_source_rgba(counter.cr(), 0.2, 0.1, 0.02, 1);
    cairo_stroke(counter.cr());
    roundedRect(counter.cr(), 8, 49, 40, 40, 4);
    cairo_set_source_rgb(counter.cr(), 0.15, 0.08, 0.04);
    cairo_fill(counter.cr());
    out.draw(withShadow(counter, 4, 0.5, 2, 3, 4), 23 - 28 - 4, 470);
    // The bowler is drawn around (22, 26). The brim is a unit circle scaled to 21 x 6, and the
    // crown is a curve from x -13 to 13 that peaks about 22 px up. Both subpaths are filled in one
    // call.
    Canvas hatIcon(44, 34);
    {
        cairo_t* hc = hatIcon.cr();
        cairo_translate(hc, 22, 26);
        cairo_save(hc);
        // The scale sits inside save/restore, so only the brim's path is stretched and later
        // coordinates are unscaled.
        cairo_scale(hc, 21, 6);
        cairo_arc(hc, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(hc);
        cairo_move_to(hc, -13, 0);
        cairo_curve_to(hc, -14, -30, 14, -30, 13, 0);
        cairo_close_path(hc);
        cairo_set_source_rgb(hc, 0.08, 0.07, 0.07);
        cairo_fill(hc);
    }
    out.draw(hatIcon, 1, 474);
    // Clutter along the desk: a magnifier, a candle and a pile of papers.
    if (job.art->has("magnifier")) {
        Canvas lens = job.art->render("magnifier", 110, 70);
        colourGrade(lens, 0.7, rgb(0xffd8a0), 0.3, 0.9);
        out.draw(withShadow(lens, 5, 0.5, 4, 4, 6), 360, 516);
    }
    // Each entry gives the art name, its render size, the screen point it is rotated about, and
    // the angle in radians.
    const struct {
        const char* art;
        double w, h, x, y, angle;
    } props[] = {{"feather", 80, 80, 236, 506, 0.2}, {"envelope", 70, 50, 470, 530, -0.15}};
    for (const auto& prop : props) {
        if (!job.art->has(prop.art))
            continue;
        Canvas art = job.art->render(prop.art, prop.w, prop.h);
        colourGrade(art, 0.6, rgb(0xffd8a0), 0.35, 0.9);
        cairo_save(cr);
        cairo_translate(cr, prop.x, prop.y);
        cairo_rotate(cr, prop.angle);
        // out.draw runs inside the translated, rotated state of out's own context. The prop
        // therefore turns about (x, y), and restore undoes the transform for later drawing.
        out.draw(withShadow(art, 4, 0.5, 3, 3, 6), 0, 0);
        cairo_restore(cr);
    }
    // Vignette and grain come last so they lie over every layer. The grain has its own ^ 12
    // stream.
    vignette(out, 0.55, 0.5);
    addGrain(out, Rng::seedOf(e.name) ^ 12, 0.02);
    job.out->writePicture(e.name, out, formatOf(e, true));
}

// ribbon NAME: the wax seal and ribbon hung on a solved case's book.
void paintRibbon(Job& job, const Entry& e)
{
    // The seal's centre is (29, 26) and the tails hang below it, all within 58 x 78.
    Canvas out(58, 78);
    cairo_t* cr = out.cr();
    // side = -1 and +1 mirror one tail to each side. The points at y 74, 68 and 76 cut a V notch
    // into each tail's end. fill_preserve keeps the path for the dark outline.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 29 + side * 4, 26);
        cairo_line_to(cr, 29 + side * 18, 74);
        cairo_line_to(cr, 29 + side * 11, 68);
        cairo_line_to(cr, 29 + side * 6, 76);
        cairo_line_to(cr, 29 - side * 4, 30);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.55, 0.06, 0.06);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.3, 0.02, 0.02);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    // Twenty-four points 15 degrees apart, with radius alternating between 25 and 22, make a rim
    // with twelve bumps.
    for (int i = 0; i < 24; ++i) {
        const double a = i * M_PI / 12, r = i % 2 ? 22 : 25;
        cairo_line_to(cr, 29 + std::cos(a) * r, 26 + std::sin(a) * r);
    }
    cairo_close_path(cr);
    // The bright centre is offset up and left to (23, 20), so the wax is lit from that side.
    cairo_pattern_t* p = cairo_pattern_create_radial(23, 20, 2, 29, 26, 25);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.9, 0.25, 0.2);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.04, 0.04);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, 29, 26, 15, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.3, 0.02, 0.02, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The 20 x 20 check mark at (19, 16) is centred on the seal's middle (29, 26).
    drawIcon(cr, "check", 19, 16, 20, 20, rgb(0xf0c8a0));
    job.out->writePicture(e.name, out);
}

// A 14 px wide tube whose corner radius of 7 rounds both ends. level is the filled fraction of the
// height, and the liquid is drawn at 0.9 alpha whatever alpha it is given.
void testTube(cairo_t* cr, double x, double top, double h, const Rgba& liquid, double level)
{
    roundedRect(cr, x, top, 14, h, 7);
    cairo_set_source_rgba(cr, 0.85, 0.92, 0.95, 0.35);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.95, 1, 1, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Liquid top = top + h * (1 - level). For h = 90 and level 0.6 the liquid starts 36 px down
    // and is 52.5 px tall after the 1.5 px inset.
    const double lt = top + h * (1 - level);
    roundedRect(cr, x + 1.5, lt, 11, top + h - lt - 1.5, 5.5);
    cairo_set_source_rgba(cr, liquid.r, liquid.g, liquid.b, 0.9);
    cairo_fill(cr);
    cairo_rectangle(cr, x + 3, top + 4, 2.5, h - 10);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
}

// The code-breaking game's six colours, so the rack promises the game it opens.
const int TUBE_COLOURS[] = {0x874296, 0x445d21, 0xfebf13, 0x0327f9, 0xb0256a, 0xea671c};

// tubes NAME x=X y=Y [locked]: the rack of six coloured tubes on the desk;
// locked tubes are dark, stoppered and padlocked.
void paintTubes(Job& job, const Entry& e)
{
    // The rack is locked when any bare word of the entry is "locked".
    const bool locked = std::find(e.words.begin(), e.words.end(), "locked") != e.words.end();
    const double x = e.num("x"), y = e.num("y");
    Canvas rack(150, 120);
    cairo_t* cr = rack.cr();
    // Base, top rail and two posts are one path, filled with one wood texture and outlined in one
    // stroke.
    Canvas wood = woodTexture(150, 120, Rng::seedOf("tuberack"), rgb(0x7a4a22), false);
    cairo_rectangle(cr, 4, 96, 142, 18);
    cairo_rectangle(cr, 4, 40, 142, 10);
    cairo_rectangle(cr, 6, 40, 8, 74);
    cairo_rectangle(cr, 136, 40, 8, 74);
    fillWithTexture(cr, wood, 0, 0);
    cairo_set_source_rgb(cr, 0.15, 0.08, 0.03);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Tubes start at x 20, 39, ..., 115 and are 14 wide, leaving 5 px gaps. The last one ends at
    // 129, inside the right post at 136.
    for (int i = 0; i < 6; ++i) {
        Rgba liquid = rgb(TUBE_COLOURS[i]);
        // A locked tube's colour is mixed 70% toward grey 0x303030 and then darkened to 0.6. It is
        // also filled only to 35% instead of 60%.
        if (locked)
            liquid = shade(mixColour(liquid, rgb(0x303030), 0.7), 0.6);
        testTube(cr, 20 + i * 19, 14, 90, liquid, locked ? 0.35 : 0.6);
        if (locked) {
            // The stopper is 16 x 10, one pixel wider than the tube on each side, and sits over
            // the tube's top.
            cairo_rectangle(cr, 19 + i * 19, 8, 16, 10);
            cairo_set_source_rgb(cr, 0.35, 0.2, 0.1);
            cairo_fill(cr);
        }
    }
    if (locked) {
        // The shackle is the upper half circle (π to 2π, with y pointing down) above a 24 x 20
        // brass body. A dark keyhole sits at (75, 84).
        cairo_arc(cr, 75, 78, 9, M_PI, 2 * M_PI);
        cairo_set_line_width(cr, 3.5);
        cairo_set_source_rgb(cr, 0.45, 0.45, 0.48);
        cairo_stroke(cr);
        roundedRect(cr, 63, 76, 24, 20, 3);
        fillBrass(cr, 76, 96);
        cairo_new_path(cr);
        cairo_arc(cr, 75, 84, 2.5, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.1, 0.05, 0.02);
        cairo_fill(cr);
    }
    Canvas out(W, H);
    // A locked rack gets a plain drop shadow; an open one gets a warm glow. The -8 draw offset is
    // kept equal to the 8 passed last to both helpers.
    Canvas placed = locked ? withShadow(rack, 5, 0.55, 3, 4, 8) : withGlow(rack, rgb(0xfff0a0), 10, 0.6, 8);
    out.draw(placed, x - 8, y - 8);
    job.out->writeTrimmed(e.name, out);
}

// padlock NAME w=W h=H: the brass padlock on the spine of a locked case's
// book; the game centres it on the spine below the title.
void paintPadlock(Job& job, const Entry& e)
{
    // The canvas is 2 px larger than w x h on each side. For w = 20 and h = 30: cx = 12, bodyTop =
    // 14.6, the shackle radius is 6 with a 3.2 px stroke, and the body runs from 14.6 to 32.
    const int w = e.integer("w"), h = e.integer("h");
    Canvas lock(w + 4, h + 4);
    cairo_t* cr = lock.cr();
    const double cx = (w + 4) / 2.0, bodyTop = 2 + h * 0.42, radius = w * 0.3;
    cairo_arc(cr, cx, bodyTop, radius, M_PI, 2 * M_PI);
    cairo_set_line_width(cr, w * 0.16);
    cairo_set_source_rgb(cr, 0.66, 0.64, 0.6);
    cairo_stroke(cr);
    roundedRect(cr, 2, bodyTop, w, h + 2 - bodyTop, 3);
    fillBrass(cr, bodyTop, h + 2);
    // The body path is built again for the outline, so the stroke does not depend on what
    // fillBrass leaves as the current path.
    roundedRect(cr, 2, bodyTop, w, h + 2 - bodyTop, 3);
    cairo_set_source_rgb(cr, 0.22, 0.12, 0.04);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The keyhole is 40% of the way down the body: a circle of radius 0.1 w plus a slot 0.1 w wide
    // running 35% of the body's height.
    const double holeY = bodyTop + (h + 2 - bodyTop) * 0.4;
    cairo_arc(cr, cx, holeY, w * 0.1, 0, 2 * M_PI);
    cairo_rectangle(cr, cx - w * 0.05, holeY, w * 0.1, (h + 2 - bodyTop) * 0.35);
    cairo_set_source_rgb(cr, 0.1, 0.05, 0.02);
    cairo_fill(cr);
    job.out->writePicture(e.name, lock);
}

// deskpipe NAME x=X y=Y: the detective's pipe resting in a bowl in front.
void paintDeskPipe(Job& job, const Entry& e)
{
    const double x = e.num("x"), y = e.num("y");
    Canvas pipe(150, 80);
    cairo_t* cr = pipe.cr();
    // Everything below is shifted by (4, 6) inside this save, so the pipe stays clear of the
    // canvas edge. The final restore undoes the shift.
    cairo_save(cr);
    cairo_translate(cr, 4, 6);
    // Bowl of the pipe on the left, stem to the right.
    cairo_move_to(cr, 6, 10);
    cairo_line_to(cr, 46, 10);
    cairo_curve_to(cr, 48, 55, 42, 68, 26, 68);
    cairo_curve_to(cr, 10, 68, 4, 55, 6, 10);
    cairo_close_path(cr);
    // A horizontal gradient across the bowl's 50 px, light at 45%, gives the bowl a rounded look.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 50, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.3, 0.12, 0.05);
    cairo_pattern_add_color_stop_rgb(p, 0.45, 0.62, 0.3, 0.12);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.25, 0.1, 0.04);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Two ellipses at the bowl's mouth: a dark rim 19 x 5, then a glowing ember 13 x 3 on top of
    // it.
    cairo_save(cr);
    cairo_translate(cr, 26, 11);
    cairo_scale(cr, 19, 5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.35, 0.1, 0.03);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 26, 11);
    cairo_scale(cr, 13, 3);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.95, 0.45, 0.1);
    cairo_fill(cr);
    cairo_move_to(cr, 44, 46);
    cairo_curve_to(cr, 80, 52, 110, 36, 138, 22);
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.1, 0.06, 0.05);
    cairo_stroke(cr);
    // A brass band where the stem meets the bowl. fillBrass gets 43 to 55, the circle's 49 ± 6.
    cairo_arc(cr, 58, 49, 5.5, 0, 2 * M_PI);
    fillBrass(cr, 43, 55);
    cairo_restore(cr);
    Canvas out(W, H);
    out.draw(withShadow(pipe, 5, 0.6, 4, 5, 8), x - 8, y - 8);
    job.out->writeTrimmed(e.name, out);
}

// smoke frames: wisps rising from (x, y), looping seamlessly over N frames.
void paintSmokeFrames(Job& job, const Entry& e)
{
    const int frames = e.integer("frames");
    const double x0 = e.num("x"), y0 = e.num("y"), rise = e.num("rise", 260);
    const int puffs = 7;
    for (int f = 0; f < frames; ++f) {
        Canvas out(W, H);
        cairo_t* cr = out.cr();
        for (int k = 0; k < puffs; ++k) {
            // Puff k's age t is (f / frames + k / puffs) mod 1. The seven puffs are evenly spaced
            // in age, and frame N would equal frame 0, which is what makes the loop seamless. For
            // frames = 20, f = 5 and k = 3, t = 0.25 + 0.4286 = 0.679.
            const double t = std::fmod(static_cast<double>(f) / frames + static_cast<double>(k) / puffs, 1.0);
            const double y = y0 - t * rise;
            // Drift grows with age: a sine wobble of up to 14 px plus 30 px to the right by the
            // end of the rise.
            const double x = x0 + std::sin(t * 5.0 + k) * 14 * t + t * 30;
            const double r = 6 + t * 34;
            // Alpha follows sin(πt): 0 at birth and at the end, 0.45 halfway, when the radius is
            // 23. New and vanishing puffs are therefore invisible at the wrap.
            const double a = std::sin(t * M_PI) * 0.45;
            cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
            cairo_pattern_add_color_stop_rgba(p, 0, 0.88, 0.86, 0.84, a);
            cairo_pattern_add_color_stop_rgba(p, 1, 0.88, 0.86, 0.84, 0);
            cairo_set_source(cr, p);
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        // Frame numbers start at 1.
        const std::string suffix = frameSuffix("_", f + 1);
        job.out->writeTrimmed(e.name + suffix, out);
    }
}

// The open book: leather boards, two parchment pages, gutter shading.
// Left page (98, 94)-(393, 466), right page (406, 97)-(681, 476).
void drawOpenBook(const Canvas& c, uint64_t seed, bool ruled)
{
    cairo_t* cr = c.cr();
    Canvas leather = leatherTexture(W, H, seed, rgb(0x4a1a12));
    roundedRect(cr, 66, 70, 648, 430, 14);
    fillWithTexture(cr, leather, 0, 0);
    cairo_set_source_rgb(cr, 0.12, 0.04, 0.02);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundedRect(cr, 72, 76, 636, 418, 10);
    cairo_set_source_rgba(cr, 0.85, 0.65, 0.3, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Page block edges under the pages.
    for (int i = 3; i >= 0; --i) {
        roundedRect(cr, 86 - i, 84 + i * 2, 305, 392, 4);
        roundedRect(cr, 402, 86 + i * 2, 292, 398, 4);
        cairo_set_source_rgb(cr, 0.85 - i * 0.05, 0.78 - i * 0.05, 0.6 - i * 0.05);
        cairo_fill(cr);
    }
    // Paper gets its own ^ 0x99 stream from the book seed. Both pages are filled at (0, 0), so the
    // texture is continuous across them.
    Canvas paper = parchmentTexture(W, H, seed ^ 0x99, rgb(0xf0e0b8));
    // Left page.
    cairo_new_path(cr);
    cairo_move_to(cr, 90, 88);
    cairo_curve_to(cr, 200, 80, 330, 84, 396, 94);
    cairo_line_to(cr, 396, 472);
    cairo_curve_to(cr, 330, 462, 200, 460, 90, 470);
    cairo_close_path(cr);
    fillWithTexture(cr, paper, 0, 0);
    cairo_new_path(cr);
    cairo_move_to(cr, 404, 94);
    cairo_curve_to(cr, 470, 84, 600, 84, 690, 90);
    cairo_line_to(cr, 690, 482);
    cairo_curve_to(cr, 600, 474, 470, 474, 404, 482);
    cairo_close_path(cr);
    fillWithTexture(cr, paper, 0, 0);
    cairo_new_path(cr);
    // Gutter shadow.
    cairo_rectangle(cr, 340, 80, 120, 410);
    cairo_pattern_t* g = cairo_pattern_create_linear(340, 0, 460, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.45, 0.2, 0.1, 0.02, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 0.52, 0.1, 0.05, 0.0, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 0.2, 0.1, 0.02, 0.3);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(cr, g);
    // The mask is the canvas's own surface, so the shadow's strength follows the book's coverage.
    // It darkens pages and boards and leaves the transparent surround untouched.
    cairo_mask_surface(cr, c.surface(), 0, 0);
    cairo_pattern_destroy(g);
    // The mask keeps the gutter's rectangle as the path: dropped, or the
    // frames' stroke below would draw it across both pages.
    cairo_new_path(cr);
    if (ruled) {
        // Ornamental frames on both pages. The right one holds the page's
        // texts: the time limit from x 406 and the blurb from 416 to 677.
        for (const double* r : {(const double[]){108, 104, 276, 354}, (const double[]){404, 108, 284, 360}}) {
            cairo_rectangle(cr, r[0], r[1], r[2], r[3]);
            cairo_set_source_rgba(cr, 0.5, 0.28, 0.1, 0.5);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            cairo_rectangle(cr, r[0] + 4, r[1] + 4, r[2] - 8, r[3] - 8);
            cairo_set_line_width(cr, 0.6);
            cairo_stroke(cr);
        }
    }
}

// casebook NAME: the open case book page (800 x 600, transparent around).
void paintCaseBook(Job& job, const Entry& e)
{
    Canvas out(W, H);
    // The book is seeded from the entry name. paintBookFrames seeds from its "book" word, so
    // naming this entry there gives both the same pages and leather.
    drawOpenBook(out, Rng::seedOf(e.name), true);
    Canvas shadowed = withShadow(out, 14, 0.7, 6, 8, 0);
    job.out->writePicture(e.name, shadowed);
}

// bookframes NAME frames=N: the book opening from its closed front cover
// (NAME_01 ..); the last frame is the open book itself.
void paintBookFrames(Job& job, const Entry& e)
{
    // t = f / frames, so t runs over [0, 1) and angle over [0, π). With frames = 0 nothing is
    // written.
    const int frames = e.integer("frames");
    Canvas open(W, H);
    drawOpenBook(open, Rng::seedOf(e.str("book")), true);
    // Same seed and colour as drawOpenBook's boards, so the turning cover matches the open book's
    // leather.
    Canvas leather = leatherTexture(W, H, Rng::seedOf(e.str("book")), rgb(0x4a1a12));
    for (int f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / frames;
        const double angle = t * M_PI;
        Canvas out(W, H);
        cairo_t* cr = out.cr();
        // Right half of the open book, under the turning cover.
        Canvas half(W, H);
        half.draw(open, 0, 0);
        cairo_set_operator(half.cr(), CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(half.cr(), 0, 0, 398 - (t > 0.5 ? 0 : 0), H);
        cairo_fill(half.cr());
        if (t > 0.5) {
            out.draw(open, 0, 0);
        } else {
            out.draw(half, 0, 0);
        }
        cairo_set_operator(half.cr(), CAIRO_OPERATOR_OVER);
        // The cover: its projected width shrinks, then grows on the left.
        const double width = 312 * std::fabs(std::cos(angle));
        const bool front = angle < M_PI / 2;
        const double x0 = front ? 398 : 398 - width;
        // The cover rises 10 sin(angle) px and grows 20 sin(angle) px taller mid-turn, so it looks
        // nearer while it stands up.
        roundedRect(cr, x0, 70 - 10 * std::sin(angle), std::max(2.0, width), 430 + 20 * std::sin(angle), 10);
        fillWithTexture(cr, leather, 0, 0);
        // Shading over the leather: on the front, alpha grows as 0.3 t up to 0.15; on the back it
        // fades as 0.35 (1 - t).
        cairo_set_source_rgba(cr, 0, 0, 0, front ? 0.15 * t * 2 : 0.35 * (1 - t));
        cairo_fill(cr);
        // The title is shown only on the front and only while the cover is wider than 60 px. The
        // 312 x 430 cover art is squeezed horizontally by width / 312 from x0, at y 70 without the
        // lift.
        if (front && width > 60) {
            Canvas cover(312, 430);
            roundedRect(cover.cr(), 20, 24, 272, 382, 8);
            cairo_set_source_rgba(cover.cr(), 0.85, 0.65, 0.3, 0.9);
            cairo_set_line_width(cover.cr(), 2);
            cairo_stroke(cover.cr());
            TextStyle title = goldStyle(34);
            drawTextBlock(cover, title, e.str("title", "Casebook"), 156, 200, Align::Centre);
            cairo_save(cr);
            cairo_translate(cr, x0, 70);
            cairo_scale(cr, width / 312, 1);
            cairo_set_source_surface(cr, cover.surface(), 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        const std::string suffix = frameSuffix("_", f + 1);
        job.out->writeTrimmed(e.name + suffix, out);
    }
}

// silhouette NAME: a faint engraving of a detective on the left page.
void paintSilhouette(Job& job, const Entry& e)
{
    Canvas out(W, H);
    cairo_t* cr = out.cr();
    cairo_save(cr);
    // The origin is the figure's feet at (245, 460), scaled by 1.4. The path runs up the coat and
    // neck to a hat brim at -186 to -192 and a crown at -214, about 300 px tall on screen. The
    // fill is a brown at 0.14 alpha.
    cairo_translate(cr, 245, 460);
    cairo_scale(cr, 1.4, 1.4);
    cairo_move_to(cr, -42, 0);
    cairo_curve_to(cr, -40, -60, -34, -120, -26, -150);
    cairo_line_to(cr, -14, -160);
    cairo_curve_to(cr, -16, -170, -14, -182, -4, -186);
    cairo_line_to(cr, -26, -186);
    cairo_line_to(cr, -26, -192);
    cairo_line_to(cr, -14, -192);
    cairo_line_to(cr, -12, -214);
    cairo_line_to(cr, 16, -214);
    cairo_line_to(cr, 18, -192);
    cairo_line_to(cr, 30, -192);
    cairo_line_to(cr, 30, -186);
    cairo_line_to(cr, 10, -186);
    cairo_curve_to(cr, 20, -180, 20, -166, 14, -160);
    cairo_line_to(cr, 28, -150);
    cairo_curve_to(cr, 36, -120, 42, -60, 44, 0);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.35, 0.18, 0.06, 0.14);
    cairo_fill(cr);
    cairo_restore(cr);
    job.out->writeTrimmed(e.name, out);
}

// signature frames: "NAME_01" .. a flourished signature written left to
// right at (x, y) of a canvas of w x h (the sprite stands at (47, -150)).
void paintSignature(Job& job, const Entry& e)
{
    const int frames = e.integer("frames");
    const int w = e.integer("w"), h = e.integer("h");
    const double x = e.num("x"), y = e.num("y");
    Canvas ink(w, h);
    TextStyle hand;
    hand.face = "serif-italic";
    hand.size = e.num("size", 40);
    hand.fill = rgb(0x1c2050);
    // All ink is drawn once on a full-size canvas. The frames only clip it, so every frame shows
    // the same strokes.
    drawTextLine(ink, hand, e.str("text"), x, y, Align::Left);
    const double width = textWidth(ink.cr(), hand, e.str("text"));
    cairo_t* cr = ink.cr();
    // The flourish starts 6 px left of the text and below it, sweeps 20 px past the text's end,
    // then curls back to 10 px short of it.
    cairo_move_to(cr, x - 6, y + 10);
    cairo_curve_to(cr, x + width * 0.3, y + 22, x + width * 0.7, y + 2, x + width + 20, y + 12);
    cairo_curve_to(cr, x + width + 40, y + 16, x + width + 10, y + 28, x + width - 10, y + 20);
    cairo_set_source_rgb(cr, 0.11, 0.13, 0.31);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    for (int f = 0; f < frames; ++f) {
        // t = (f + 1) / frames, so the first frame already shows part of the signature and the
        // last shows everything. At t = 1 the clip reaches x + width + 60, past the flourish's
        // farthest control point at x + width + 40.
        const double t = static_cast<double>(f + 1) / frames;
        Canvas out(w, h);
        cairo_rectangle(out.cr(), 0, 0, x - 10 + (width + 70) * t, h);
        cairo_clip(out.cr());
        out.draw(ink, 0, 0);
        const std::string suffix = frameSuffix("_", f + 1);
        job.out->writeTrimmed(e.name + suffix, out);
    }
}

// statlines NAME: the dotted leaders under the summary's statistics (the
// picture is drawn at (0, 40)).
void paintStatLines(Job& job, const Entry& e)
{
    // The canvas is 40 px shorter than the screen because it is drawn at (0, 40). Every screen y
    // below is reduced by 40.
    Canvas out(W, H - 40);
    cairo_t* cr = out.cr();
    const double dash[] = {1, 3};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0.4, 0.22, 0.08, 0.7);
    for (int k = 0; k < 9; ++k) {
        // Nine leaders at screen y 292, 312, ..., 452 (275 + 17 + 20 k), from x 107 to 383. All
        // nine are stroked in one call with a 1-on, 3-off dash.
        const double y = 275 + 20 * k + 17 - 40;
        cairo_move_to(cr, 107, y);
        cairo_line_to(cr, 383, y);
    }
    cairo_stroke(cr);
    // The dash is cleared so later strokes on this context are solid. The rule is at screen y 262.
    cairo_set_dash(cr, nullptr, 0, 0);
    drawRule(out, 245, 262 - 40, 220);
    job.out->writeTrimmed(e.name, out);
}

// helpbook NAME: the help book across the screen, with a still life on the
// right page.
void paintHelpBook(Job& job, const Entry& e)
{
    Canvas out(W, H);
    cairo_t* cr = out.cr();
    const uint64_t seed = Rng::seedOf(e.name);
    Canvas leather = leatherTexture(W, H, seed, rgb(0x2c3a22));
    // Green leather covering almost the whole screen (772 x 576 at (14, 12)). Both pages are one
    // path and filled with one paper texture.
    roundedRect(cr, 14, 12, 772, 576, 16);
    fillWithTexture(cr, leather, 0, 0);
    cairo_set_source_rgb(cr, 0.08, 0.1, 0.05);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Canvas paper = parchmentTexture(W, H, seed ^ 7, rgb(0xf0e0b8));
    roundedRect(cr, 34, 30, 362, 540, 6);
    roundedRect(cr, 404, 30, 362, 540, 6);
    fillWithTexture(cr, paper, 0, 0);
    cairo_new_path(cr);
    // Unlike the open book, the gutter here is a plain fill over the band from 360 to 440. It
    // covers the gap between the pages at 396 to 404.
    cairo_rectangle(cr, 360, 30, 80, 540);
    cairo_pattern_t* g = cairo_pattern_create_linear(360, 0, 440, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 0.15, 0.08, 0.0, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    drawRule(out, 215, 92, 260);
    // Still life on the right page: hat, magnifier and notebook.
    const char* props[] = {"tophat", "magnifier", "notebook"};
    // Each row is x, y, width, height for the matching prop. Props missing from the art library
    // are skipped.
    const double places[][4] = {{460, 150, 170, 130}, {590, 250, 150, 120}, {450, 320, 170, 150}};
    for (int i = 0; i < 3; ++i) {
        if (!job.art->has(props[i]))
            continue;
        Canvas art = job.art->render(props[i], places[i][2], places[i][3]);
        colourGrade(art, 0.55, rgb(0xd8b080), 0.5, 0.95);
        out.draw(withShadow(art, 5, 0.4, 3, 4, 6), places[i][0], places[i][1]);
    }
    TextStyle motto;
    motto.face = "serif-italic";
    motto.size = 20;
    motto.fill = rgb(0x4a2a12);
    // The motto comes from the entry's "motto" word, empty by default. It is centred at (585, 510)
    // with 320 passed as the block width.
    drawTextBlock(out, motto, e.str("motto", ""), 585, 510, Align::Centre, 320);
    job.out->writePicture(e.name, out);
}

}  // namespace

// Maps each list keyword to its painter. Assigning replaces any painter already stored under the
// same key.
void addCasePainters(PainterTable& table)
{
    table["shelf"] = paintShelf;
    table["ribbon"] = paintRibbon;
    table["tubes"] = paintTubes;
    table["padlock"] = paintPadlock;
    table["deskpipe"] = paintDeskPipe;
    table["smokeframes"] = paintSmokeFrames;
    table["casebook"] = paintCaseBook;
    table["bookframes"] = paintBookFrames;
    table["silhouette"] = paintSilhouette;
    table["signature"] = paintSignature;
    table["statlines"] = paintStatLines;
    table["helpbook"] = paintHelpBook;
}
