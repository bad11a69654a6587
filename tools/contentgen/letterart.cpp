// The letter-tile puzzles' art: wooden, ivory and painted tiles with
// engraved serif capitals in their looks (at rest, picked, locked), wine
// labels, the boards they lie on, and the hints: each board with its tiles
// in the solved order.
//
//   lettertile NAME letter=X w=W h=H material=walnut|ivory|navy states=SUFFIX:LOOK,...
//       writes NAME + SUFFIX for each look (normal, picked, locked)
//   winelabel NAME letter=X w=W h=H paper=RRGGBB
//       writes NAME, NAME_h (picked) and NAME_l (locked)
//   letterboard NAME w=W h=H style=key|tray|ship|cellar slots=X:Y:W:H,...
//   letterhint NAME w=W h=H board=LINE tiles=LINE[SUFFIX]@X:Y,...
//       the board line drawn again with tile lines' pictures at X:Y
#include "output.h"
#include "paint.h"
#include "text.h"
#include "widgets.h"

#include <cmath>
#include <sstream>

namespace {

// The three looks a tile or label can be drawn in; lookOf turns the words in a states= list into
// one of these.
enum class Look { Normal, Picked, Locked };

// Matches the exact lower-case word only, so "Picked" or " picked" goes to the failure report
// naming the bad word.
Look lookOf(const Entry& e, const std::string& word)
{
    if (word == "normal")
        return Look::Normal;
    if (word == "picked")
        return Look::Picked;
    if (word == "locked")
        return Look::Locked;
    e.fail("look must be normal, picked or locked, not \"" + word + "\"");
}

// Upper-cases each byte in the C locale sense; the cast to unsigned char keeps bytes above 127
// from reaching toupper as negative values.
std::string upper(const std::string& letter)
{
    std::string s = letter;
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Draws the letter upper-cased in the bold serif face, centred on (cx, cy); size is the text size,
// and engraved asks the text code for a cut-in look instead of a flat print.
void drawLetter(const Canvas& c, const std::string& letter, double cx, double cy, double size, const Rgba& ink,
                bool engraved)
{
    TextStyle style;
    style.face = "serif-bold";
    style.size = size;
    style.fill = ink;
    style.engraved = engraved;
    drawTextBlock(c, style, upper(letter), cx, cy, Align::Centre);
}

// A tile: a bevelled block of the material, its letter cut in; picked tiles
// are lighter with a gold rim, locked ones carry brass pins and a darker
// face so they read as fixed.
Canvas drawTile(const std::string& material, const std::string& letter, int w, int h, Look look, uint64_t seed)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // Corner radius scales with the shorter side: a 48 x 56 tile gets r = 48 * 0.14 = 6.72.
    const double r = std::min(w, h) * 0.14;
    // The shadow sits inside the picture: the tile is a pixel or two short.
    Canvas shadow(w, h);
    // The shadow shape is shifted 2 right and 3 down of the body, which is drawn at 0.5 and is w-2
    // by h-2, so after the blur it shows only below and to the right of the tile.
    roundedRect(shadow.cr(), 2, 3, w - 3, h - 3, r);
    cairo_set_source_rgba(shadow.cr(), 0, 0, 0, 0.5);
    cairo_fill(shadow.cr());
    blur(shadow, 1);
    c.draw(shadow, 0, 0);

    // bw and bh are the body's size inside the picture; every later inset is measured from them,
    // not from w and h.
    const double bw = w - 2, bh = h - 2;
    roundedRect(cr, 0.5, 0.5, bw, bh, r);
    Rgba ink;
    bool engraved = true;
    // Each material picks its base colour from the look, fills the body path set just above, and
    // chooses the letter ink; any material other than ivory or navy falls to the walnut branch.
    if (material == "ivory") {
        Rgba base = look == Look::Locked ? rgb(0xd8ccb0) : rgb(0xf1e6cc);
        if (look == Look::Picked)
            base = rgb(0xfff3d6);
        Canvas tex = makeTexture(w, h, [&](double x, double y) {
            // A wavy horizontal banding whose phase drifts with x gives the ivory its grain; it
            // varies the base brightness between 95% and 101%.
            const double band = 0.5 + 0.5 * std::sin(y * 0.9 + std::sin(x * 0.21) * 2.0);
            Rgba p = shade(base, 0.95 + 0.06 * band);
            // A sheen fading from the top-left corner: at (0,0) it mixes in 35% white, and it
            // reaches zero once (x+y) passes (w+h)/1.8, e.g. x+y of about 58 on a 48 x 56 tile.
            const double shine = std::max(0.0, 1.0 - (x + y) / (w + h) * 1.8);
            return mixColour(p, rgb(0xffffff), shine * 0.35);
        });
        fillWithTexture(cr, tex, 0, 0);
        ink = rgb(0x3a2412);
    } else if (material == "navy") {
        const Rgba base = look == Look::Picked ? rgb(0x2f4f7a) : look == Look::Locked ? rgb(0x1a2a40) : rgb(0x243a5c);
        fillWithTexture(cr, woodTexture(w, h, seed, base, false), 0, 0);
        ink = rgb(0xf0c864);
        engraved = false;
    } else {
        const Rgba base = look == Look::Picked ? rgb(0xb07a44) : look == Look::Locked ? rgb(0x5e3a1c) : rgb(0x8a5a2c);
        fillWithTexture(cr, woodTexture(w, h, seed, base, true), 0, 0);
        // Locked walnut tiles also change ink, since their face is darker than the normal and
        // picked ones.
        ink = look == Look::Locked ? rgb(0xe8c060) : rgb(0x2a160a);
    }
    // The fills above consumed the outline, so it is traced again before the dark edge stroke.
    roundedRect(cr, 0.5, 0.5, bw, bh, r);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.02, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Bevel: light top and left, dark bottom and right.
    cairo_move_to(cr, 2, bh - r);
    cairo_line_to(cr, 2, 2);
    cairo_line_to(cr, bw - r, 2);
    // The bevel's light edge is much stronger on ivory than on the wood and painted faces.
    cairo_set_source_rgba(cr, 1, 0.95, 0.85, material == "ivory" ? 0.8 : 0.35);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_move_to(cr, bw - 1.5, r);
    cairo_line_to(cr, bw - 1.5, bh - 1.5);
    cairo_line_to(cr, r, bh - 1.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_stroke(cr);
    // The gold rim sits 2 px inside the body with a slightly tighter corner so it stays within the
    // dark edge line.
    if (look == Look::Picked) {
        roundedRect(cr, 2, 2, bw - 3, bh - 3, r * 0.8);
        cairo_set_source_rgba(cr, 1.0, 0.82, 0.3, 0.95);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    if (material == "navy") {
        // A fine gold line inside the edge, as on a painted nameboard.
        roundedRect(cr, 4, 4, bw - 7, bh - 7, r * 0.6);
        cairo_set_source_rgba(cr, 0.94, 0.78, 0.39, 0.6);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    // The letter takes 62% of the body height unless the tile is very narrow; for 46 x 54 that is
    // min(33.48, 48.3) = 33.48.
    const double size = std::min(bh * 0.62, bw * 1.05);
    drawLetter(c, letter, bw / 2, bh / 2 + 1, size, ink, engraved);
    if (look == Look::Locked) {
        // Pin radius is 7% of the shorter side but never under 1.6; on a 48-wide tile it is 3.36,
        // putting the two pins at x = 6.36 and 39.64, both at y = bh - 6.36.
        const double pr = std::max(1.6, std::min(w, h) * 0.07);
        for (double x : {pr + 3, bw - pr - 3})
            drawRivet(cr, x, bh - pr - 3, pr);
    }
    return c;
}

void paintTile(Job& job, const Entry& e)
{
    // Material is checked here, before any drawing, so drawTile's walnut fallback is reached only
    // from lines that say walnut.
    const std::string material = e.str("material");
    if (material != "walnut" && material != "ivory" && material != "navy")
        e.fail("material must be walnut, ivory or navy");
    const std::string letter = e.str("letter");
    // size() counts bytes, so a letter taking more than one byte in UTF-8 is refused here.
    if (letter.size() != 1)
        e.fail("letter must be one character");
    // Each SUFFIX:LOOK item makes one picture: "_h:picked" writes NAME_h in the picked look, and
    // ":normal" with an empty suffix writes NAME itself.
    for (const std::string& state : e.list("states")) {
        const size_t colon = state.find(':');
        if (colon == std::string::npos)
            e.fail("states: \"" + state + "\" is not SUFFIX:LOOK");
        // The seed comes from the line's name, so every look of one tile gets the same grain and
        // only colour, rim and pins change between them.
        const Canvas tile = drawTile(material, letter, e.integer("w"), e.integer("h"),
                                     lookOf(e, state.substr(colon + 1)), Rng::seedOf(e.name));
        if (!e.has("frame")) {
            job.out->writePicture(e.name + state.substr(0, colon), tile);
            continue;
        }
        // A taller picture with the tile at its own height in it: the
        // puzzle centres each tile on a y of its own, and this evens them.
        const int frame = e.integer("frame"), at = e.integer("at", 0);
        if (at < 0 || at + e.integer("h") > frame)
            e.fail("at= must keep the tile inside frame=");
        // The framed picture keeps the tile's width; only its height grows to frame.
        Canvas out(e.integer("w"), frame);
        out.draw(tile, 0, at);
        job.out->writePicture(e.name + state.substr(0, colon), out);
    }
}

// A wine label: scalloped paper with a printed border, a small vine and the
// letter; its corners are cut away, so a click there misses it.
Canvas drawLabel(const std::string& letter, int w, int h, const Rgba& paper, Look look, uint64_t seed)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // Builds the label's outline inset by the given amount on every side; each corner is a quarter
    // circle of radius 5 centred on the corner point itself, so it bites inward and the corner is
    // cut away.
    auto outline = [&](cairo_t* to, double inset) {
        const double l = 1 + inset, t = 1 + inset, rr = w - 2 - inset, b = h - 2 - inset;
        const double notch = 5;
        cairo_new_path(to);
        cairo_move_to(to, l + notch, t);
        cairo_line_to(to, rr - notch, t);
        // Drawn counter-clockwise around the top-right corner point, from the left side of that
        // circle down to its bottom, so the arc bends into the label.
        cairo_arc_negative(to, rr, t, notch, M_PI, M_PI / 2);
        cairo_line_to(to, rr, b - notch);
        cairo_arc_negative(to, rr, b, notch, 3 * M_PI / 2, M_PI);
        cairo_line_to(to, l + notch, b);
        cairo_arc_negative(to, l, b, notch, 0, -M_PI / 2);
        cairo_line_to(to, l, t + notch);
        cairo_arc_negative(to, l, t, notch, M_PI / 2, 0);
        cairo_close_path(to);
    };
    // Only the picked look changes the paper, mixing in 30% white; locked keeps the given paper
    // and adds the wax seal instead.
    Rgba base = paper;
    if (look == Look::Picked)
        base = mixColour(paper, rgb(0xffffff), 0.3);
    Canvas tex = parchmentTexture(w, h, seed, base);
    outline(cr, 0);
    fillWithTexture(cr, tex, 0, 0);
    cairo_set_source_rgba(cr, 0.35, 0.22, 0.1, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The same outline 3 px further in, stroked in a thinner dark red, gives the printed border.
    outline(cr, 3);
    cairo_set_source_rgba(cr, 0.45, 0.1, 0.12, 0.75);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    // A vine spray above the letter and a rule below it.
    const double cx = w / 2.0;
    cairo_set_source_rgba(cr, 0.3, 0.4, 0.15, 0.85);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, cx - 8, 10);
    cairo_curve_to(cr, cx - 3, 6, cx + 3, 14, cx + 8, 10);
    cairo_stroke(cr);
    for (double dx : {-4.0, 0.0, 4.0}) {
        // Three grapes under the vine curve; the outer two sit lower by 0.3 of their offset, at y
        // 14.2, 13 and 14.2.
        cairo_arc(cr, cx + dx, 13 + std::fabs(dx) * 0.3, 1.5, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx - 9, h - 10);
    cairo_line_to(cr, cx + 9, h - 10);
    cairo_set_source_rgba(cr, 0.45, 0.1, 0.12, 0.7);
    cairo_stroke(cr);
    // The letter is 42% of the label height, 25.2 on a 60-tall label, printed flat rather than
    // engraved, a little below centre.
    drawLetter(c, letter, cx, h / 2.0 + 2, h * 0.42, rgb(0x4a0e14), false);
    if (look == Look::Picked) {
        outline(cr, 1);
        cairo_set_source_rgba(cr, 1.0, 0.8, 0.25, 0.95);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else if (look == Look::Locked) {
        // A dab of red wax seals the label to its bottle.
        cairo_arc(cr, w - 9, h - 9, 4.2, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.62, 0.08, 0.08, 1);
        cairo_fill(cr);
        cairo_arc(cr, w - 10, h - 10, 1.6, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.6, 0.5, 0.6);
        cairo_fill(cr);
    }
    // The grain's seed is xored with 7 so it does not reuse the label's own seed; all three looks
    // still share it, since the seed is the same.
    addGrain(c, seed ^ 7, 0.03);
    return c;
}

// Reads paper= as a colour with a default when missing, and always makes it fully opaque whatever
// the fourth channel holds.
Rgba paperOf(const Entry& e)
{
    double c[4];
    e.colour("paper", "efe2c0", c);
    Rgba p;
    p.r = c[0];
    p.g = c[1];
    p.b = c[2];
    p.a = 1;
    return p;
}

void paintLabel(Job& job, const Entry& e)
{
    const std::string letter = e.str("letter");
    // All three pictures are drawn from the same letter, size, paper and seed, so swapping between
    // them changes only the look's marks.
    const int w = e.integer("w"), h = e.integer("h");
    const Rgba paper = paperOf(e);
    const uint64_t seed = Rng::seedOf(e.name);
    job.out->writePicture(e.name, drawLabel(letter, w, h, paper, Look::Normal, seed));
    job.out->writePicture(e.name + "_h", drawLabel(letter, w, h, paper, Look::Picked, seed));
    job.out->writePicture(e.name + "_l", drawLabel(letter, w, h, paper, Look::Locked, seed));
}

// A slot's place and size in board pixels, as given in slots=.
struct Slot {
    double x, y, w, h;
};

// Returns an empty list when slots= is missing, so a board without it is drawn with no recesses,
// nameboards or bottles.
std::vector<Slot> slotsOf(const Entry& e)
{
    std::vector<Slot> slots;
    if (!e.has("slots"))
        return slots;
    for (const std::string& item : e.list("slots")) {
        std::istringstream in(item);
        Slot s;
        char a, b, d;
        // Each separator is read as one character and not compared, so only the order of the four
        // numbers matters; a short or non-numeric item reports the whole item back.
        if (!(in >> s.x >> a >> s.y >> b >> s.w >> d >> s.h))
            e.fail("slots: \"" + item + "\" is not X:Y:W:H");
        slots.push_back(s);
    }
    return slots;
}

// A recess the tiles sit in: dark, with a soft inner shadow.
void drawRecess(Canvas& c, double x, double y, double w, double h, double r)
{
    cairo_t* cr = c.cr();
    roundedRect(cr, x, y, w, h, r);
    cairo_set_source_rgba(cr, 0.08, 0.04, 0.02, 0.75);
    cairo_fill(cr);
    // A picture-sized layer covered everywhere except a copy of the recess shifted 2 right and 3
    // down and shrunk; the even-odd rule leaves that copy clear.
    Canvas inner(c.width(), c.height());
    cairo_rectangle(inner.cr(), 0, 0, c.width(), c.height());
    // The copy sits 3 px in at the top and 2 at the left but only 1 at the right and bottom, so
    // after blurring the dark band lies along the top and left inner edges.
    roundedRect(inner.cr(), x + 2, y + 3, w - 3, h - 4, r);
    cairo_set_fill_rule(inner.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(inner.cr(), 0, 0, 0, 0.6);
    cairo_fill(inner.cr());
    blur(inner, 3);
    // Clipping to the recess keeps the blurred layer from darkening anything outside it; save and
    // restore drop the clip again for the rim stroke.
    cairo_save(cr);
    roundedRect(cr, x, y, w, h, r);
    cairo_clip(cr);
    c.draw(inner, 0, 0);
    cairo_restore(cr);
    roundedRect(cr, x, y, w, h, r);
    cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.25);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A framed wooden panel filling the picture, the frame brass-cornered.
void drawFramedPanel(Canvas& c, const Rgba& wood, uint64_t seed)
{
    cairo_t* cr = c.cr();
    // The panel covers the picture with a 2 px margin; the groove 14 px in and the highlight 16 px
    // in form the frame, and the rivets sit 22 px from each corner.
    const int w = c.width(), h = c.height();
    roundedRect(cr, 2, 2, w - 4, h - 4, 16);
    fillWithTexture(cr, woodTexture(w, h, seed, wood, false), 0, 0);
    cairo_set_source_rgba(cr, 0.08, 0.04, 0.02, 1);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundedRect(cr, 14, 14, w - 28, h - 28, 10);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundedRect(cr, 16, 16, w - 32, h - 32, 9);
    cairo_set_source_rgba(cr, 1, 0.86, 0.6, 0.22);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    for (double x : {22.0, w - 22.0})
        for (double y : {22.0, h - 22.0})
            drawRivet(cr, x, y, 5);
}

// A large antique key lying across the panel, lit from the top left.
void drawKey(cairo_t* cr, double x0, double y0, double length)
{
    // The bow's radius is 13% of the key's length; a key of 650 has a bow of radius 84.5, and the
    // shaft starts at x0 + 1.9 * bowR, inside the bow.
    const double bowR = length * 0.13;
    const double cy = y0;
    cairo_save(cr);
    // Shadow first.
    cairo_translate(cr, 4, 5);
    // The same path is built twice: first shifted by (4, 5) and filled translucent black as the
    // shadow, then unshifted and filled with brass.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        cairo_arc(cr, x0 + bowR, cy, bowR, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        // The inner circle runs the opposite way as a separate sub-path; with the even-odd rule
        // set below it becomes the hole in the bow.
        cairo_arc_negative(cr, x0 + bowR, cy, bowR * 0.55, 2 * M_PI, 0);
        cairo_rectangle(cr, x0 + bowR * 1.9, cy - 5, length - bowR * 2.2, 10);
        // The bit with its wards.
        const double bx = x0 + length - 48;
        cairo_move_to(cr, bx, cy + 4);
        cairo_line_to(cr, bx + 44, cy + 4);
        cairo_line_to(cr, bx + 44, cy + 30);
        cairo_line_to(cr, bx + 34, cy + 30);
        cairo_line_to(cr, bx + 34, cy + 20);
        cairo_line_to(cr, bx + 26, cy + 20);
        cairo_line_to(cr, bx + 26, cy + 34);
        cairo_line_to(cr, bx + 14, cy + 34);
        cairo_line_to(cr, bx + 14, cy + 24);
        cairo_line_to(cr, bx, cy + 24);
        cairo_close_path(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        if (pass == 0) {
            cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
            cairo_fill(cr);
            // Undoes the shadow's shift so the second pass and the collars land at the key's true
            // place.
            cairo_translate(cr, -4, -5);
        } else {
            // The brass shading is spread from the top of the bow to the foot of the bit, the full
            // height of the key.
            fillBrass(cr, cy - bowR, cy + 34);
            cairo_set_source_rgba(cr, 0.25, 0.15, 0.03, 0.9);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
    }
    // Collars on the shaft.
    for (double t : {0.32, 0.36}) {
        cairo_rectangle(cr, x0 + length * t, cy - 8, 5, 16);
        fillBrass(cr, cy - 8, cy + 8, 0.85);
        cairo_set_source_rgba(cr, 0.25, 0.15, 0.03, 0.9);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// A bottle of dark glass standing on the shelf, its body from top to
// bottom, centred on cx.
void drawBottle(cairo_t* cr, double cx, double top, double bottom, double bodyW, const Rgba& glass)
{
    // The neck is 32% of the body width and the shoulder sits 42% of the way down; from 70 to 508
    // the shoulder is at y 253.96.
    const double neckW = bodyW * 0.32;
    const double shoulder = top + (bottom - top) * 0.42;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - neckW / 2, top);
    cairo_line_to(cr, cx + neckW / 2, top);
    cairo_line_to(cr, cx + neckW / 2, shoulder - 26);
    cairo_curve_to(cr, cx + neckW / 2, shoulder - 8, cx + bodyW / 2, shoulder - 10, cx + bodyW / 2, shoulder + 8);
    cairo_line_to(cr, cx + bodyW / 2, bottom - 4);
    cairo_curve_to(cr, cx + bodyW / 2, bottom, cx - bodyW / 2, bottom, cx - bodyW / 2, bottom - 4);
    cairo_line_to(cr, cx - bodyW / 2, shoulder + 8);
    cairo_curve_to(cr, cx - bodyW / 2, shoulder - 10, cx - neckW / 2, shoulder - 8, cx - neckW / 2, shoulder - 26);
    cairo_close_path(cr);
    // A horizontal gradient across the body: darker at both edges, brightest at 30%, which puts
    // the light on the left.
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - bodyW / 2, 0, cx + bodyW / 2, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, glass.r * 0.5, glass.g * 0.5, glass.b * 0.5);
    cairo_pattern_add_color_stop_rgb(p, 0.3, glass.r * 1.3, glass.g * 1.3, glass.b * 1.3);
    cairo_pattern_add_color_stop_rgb(p, 0.45, glass.r, glass.g, glass.b);
    cairo_pattern_add_color_stop_rgb(p, 1, glass.r * 0.35, glass.g * 0.35, glass.b * 0.35);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // A highlight down the left of the glass, and the foil capsule.
    cairo_move_to(cr, cx - bodyW * 0.28, shoulder + 6);
    cairo_line_to(cr, cx - bodyW * 0.28, bottom - 10);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The capsule covers the top 22 px of the neck, 1 px wider on each side and starting 2 px
    // above the bottle's top.
    cairo_rectangle(cr, cx - neckW / 2 - 1, top - 2, neckW + 2, 22);
    cairo_pattern_t* f = cairo_pattern_create_linear(cx - neckW / 2, 0, cx + neckW / 2, 0);
    cairo_pattern_add_color_stop_rgb(f, 0, 0.35, 0.05, 0.06);
    cairo_pattern_add_color_stop_rgb(f, 0.35, 0.8, 0.2, 0.2);
    cairo_pattern_add_color_stop_rgb(f, 1, 0.3, 0.04, 0.05);
    cairo_set_source(cr, f);
    cairo_fill(cr);
}

// Paints the whole board for a letterboard line from its own w, h, style and slots; paintHint
// calls it too to rebuild a named board.
Canvas drawBoard(const Entry& e)
{
    const int w = e.integer("w"), h = e.integer("h");
    const std::string style = e.str("style");
    const uint64_t seed = Rng::seedOf(e.name);
    const std::vector<Slot> slots = slotsOf(e);
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    if (style == "key") {
        drawFramedPanel(c, rgb(0x4a2a14), seed);
        // A green leather inlay under the key.
        roundedRect(cr, 40, 36, w - 80, 92, 8);
        fillWithTexture(cr, leatherTexture(w, h, seed ^ 5, rgb(0x24442e)), 0, 0);
        cairo_set_source_rgba(cr, 0.9, 0.75, 0.4, 0.7);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        drawKey(cr, 70, 78, w - 150);
        // The recesses are drawn after the key, so any that cross it cover it.
        for (const Slot& s : slots)
            drawRecess(c, s.x, s.y, s.w, s.h, 5);
        drawRule(c, w / 2.0, h - 100, 300);
        TextStyle gold = goldStyle(22);
        drawTextBlock(c, gold, "Swap the letters to read the key", w / 2.0, h - 66, Align::Centre);
    } else if (style == "tray") {
        // The tiles come close to the edges, so the frame is a thin rail.
        roundedRect(cr, 1, 1, w - 2, h - 2, 12);
        fillWithTexture(cr, woodTexture(w, h, seed, rgb(0x5a1e10), false), 0, 0);
        cairo_set_source_rgba(cr, 0.08, 0.04, 0.02, 1);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        roundedRect(cr, 5, 5, w - 10, h - 10, 9);
        // The felt is a flat colour whose brightness moves by up to 5% with two crossed sine
        // waves, plus grain.
        Canvas felt = makeTexture(w, h, [&](double x, double y) {
            const double n = std::sin(x * 1.3 + y * 0.4) * std::sin(y * 1.9 - x * 0.25);
            return shade(rgb(0x1d4a33), 1.0 + 0.05 * n);
        });
        addGrain(felt, seed ^ 3, 0.06);
        fillWithTexture(cr, felt, 0, 0);
        cairo_new_path(cr);
        for (const Slot& s : slots)
            drawRecess(c, s.x, s.y, s.w, s.h, 6);
        // A brass plate above the slots.
        roundedRect(cr, w / 2.0 - 130, 40, 260, 40, 6);
        fillBrass(cr, 40, 80);
        cairo_set_source_rgba(cr, 0.3, 0.18, 0.04, 1);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        TextStyle plate = inkStyle(20);
        plate.engraved = true;
        plate.fill = rgb(0x3a2408);
        drawTextBlock(c, plate, "Ten letters, in order", w / 2.0, 60, Align::Centre);
        drawRivet(cr, w / 2.0 - 120, 60, 3);
        drawRivet(cr, w / 2.0 + 120, 60, 3);
    } else if (style == "ship") {
        drawFramedPanel(c, rgb(0x3c2412), seed);
        // A painted seascape above the nameboard.
        const double px = 40, py = 36, pw = w - 80, ph = 190;
        Canvas sky = makeTexture(w, h, [&](double x, double y) {
            // t is the height fraction within the painting: above 0.62 the sky shades from top
            // colour to horizon colour, below it the sea's brightness moves between 90% and 110%
            // with a wave pattern.
            const double t = (y - py) / ph;
            Rgba top = rgb(0x6b8fb0), horizon = rgb(0xe8c890), sea = rgb(0x2c4a5c);
            if (t < 0.62)
                return mixColour(top, horizon, std::clamp(t / 0.62, 0.0, 1.0));
            const double wave = 0.5 + 0.5 * std::sin(x * 0.12 + y * 0.9);
            return shade(sea, 0.9 + 0.2 * wave);
        });
        addGrain(sky, seed ^ 9, 0.04);
        cairo_rectangle(cr, px, py, pw, ph);
        fillWithTexture(cr, sky, 0, 0);
        cairo_new_path(cr);
        // A barque under sail on the horizon.
        const double sx = px + pw * 0.55, sy = py + ph * 0.62;
        cairo_move_to(cr, sx - 70, sy - 6);
        cairo_line_to(cr, sx + 80, sy - 6);
        cairo_line_to(cr, sx + 62, sy + 12);
        cairo_line_to(cr, sx - 58, sy + 12);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.16, 0.1, 0.07);
        cairo_fill(cr);
        // Three masts, each 106 px tall from the deck, each with three sails 25 px deep, starting
        // 104 px above the deck and stepping 30 px down.
        for (double mx : {-40.0, 5.0, 50.0}) {
            cairo_move_to(cr, sx + mx, sy - 6);
            cairo_line_to(cr, sx + mx, sy - 112);
            cairo_set_source_rgb(cr, 0.16, 0.1, 0.07);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            for (int sail = 0; sail < 3; ++sail) {
                const double top = sy - 104 + sail * 30, half = 22 - sail * -2;
                cairo_move_to(cr, sx + mx - half, top);
                cairo_line_to(cr, sx + mx + half, top);
                cairo_curve_to(cr, sx + mx + half + 4, top + 14, sx + mx + half + 2, top + 22, sx + mx + half, top + 25);
                cairo_line_to(cr, sx + mx - half, top + 25);
                cairo_curve_to(cr, sx + mx - half + 4, top + 18, sx + mx - half + 4, top + 8, sx + mx - half, top);
                // Canvas bellied by the wind: lit on the left, shaded right.
                cairo_pattern_t* cloth = cairo_pattern_create_linear(sx + mx - half, 0, sx + mx + half, 0);
                cairo_pattern_add_color_stop_rgba(cloth, 0, 1.0, 0.97, 0.9, 0.97);
                cairo_pattern_add_color_stop_rgba(cloth, 0.6, 0.93, 0.88, 0.78, 0.97);
                cairo_pattern_add_color_stop_rgba(cloth, 1, 0.72, 0.68, 0.62, 0.97);
                cairo_set_source(cr, cloth);
                cairo_fill_preserve(cr);
                cairo_pattern_destroy(cloth);
                cairo_set_source_rgba(cr, 0.35, 0.3, 0.25, 0.6);
                cairo_set_line_width(cr, 0.8);
                cairo_stroke(cr);
            }
        }
        // The gold frame is stroked after the sky and ship so it covers their edges.
        cairo_rectangle(cr, px, py, pw, ph);
        cairo_set_source_rgba(cr, 0.85, 0.68, 0.3, 1);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // The nameboard the letters stand on, and an anchor carved beside it.
        for (const Slot& s : slots) {
            roundedRect(cr, s.x, s.y, s.w, s.h, 10);
            fillWithTexture(cr, woodTexture(w, h, seed ^ 11, rgb(0x9a6a38), false), 0, 0);
            cairo_set_source_rgba(cr, 0.9, 0.74, 0.36, 1);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
        // The anchor sits at a fixed place, x 80 and y 300, not tied to w, h or the slots.
        const double ax = 80, ay = 300;
        cairo_set_source_rgba(cr, 0.92, 0.76, 0.4, 0.9);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_arc(cr, ax, ay - 42, 8, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_move_to(cr, ax, ay - 34);
        cairo_line_to(cr, ax, ay + 34);
        cairo_move_to(cr, ax - 18, ay - 20);
        cairo_line_to(cr, ax + 18, ay - 20);
        cairo_stroke(cr);
        // With y pointing down, angles from 0.15π to 0.85π trace the lower part of a circle,
        // giving the curved arms below the shank.
        cairo_arc(cr, ax, ay + 6, 30, M_PI * 0.15, M_PI * 0.85);
        cairo_stroke(cr);
    } else if (style == "cellar") {
        // Brick wall, a shelf, and a bottle under each label's place.
        Canvas bricks = makeTexture(w, h, [&](double x, double y) {
            // Rows are 22 px tall and bricks 48 px long, with every odd row moved 24 px for the
            // half-brick bond; the first 3 px of each brick across and down are mortar.
            const int row = static_cast<int>(y / 22);
            const double off = (row % 2) * 24;
            const double bx = std::fmod(x + off, 48.0), by = std::fmod(y, 22.0);
            const bool mortar = bx < 3 || by < 3;
            // Each brick's brightness depends on its row and its column, so it stays even within
            // the brick: at (50, 30) the row is 1, bx is 26 and by is 8, so that point is brick,
            // not mortar.
            Rgba brick = shade(rgb(0x6a3422), 0.8 + 0.25 * std::sin(row * 3.1 + std::floor((x + off) / 48) * 1.7));
            return mortar ? rgb(0x3a2a20) : brick;
        });
        addGrain(bricks, seed, 0.08);
        roundedRect(cr, 2, 2, w - 4, h - 4, 14);
        fillWithTexture(cr, bricks, 0, 0);
        cairo_new_path(cr);
        vignette(c, 0.6);
        // The shelf's top is 92 px above the bottom; the bottles run from y 70 down to it, and the
        // shelf is painted after them.
        const double shelfY = h - 92;
        for (const Slot& s : slots) {
            // One of two glass colours, chosen by the slot's whole-pixel x modulo 3: a slot at x
            // 120 gets the first, one at x 200 the second.
            const Rgba glass = static_cast<int>(s.x) % 3 == 0 ? rgb(0x1e3a1c) : rgb(0x2a1a12);
            // Each bottle is centred under its slot and 4 px wider than it.
            drawBottle(cr, s.x + s.w / 2, 70, shelfY, s.w + 4, glass);
        }
        cairo_rectangle(cr, 8, shelfY, w - 16, 22);
        fillWithTexture(cr, woodTexture(w, h, seed ^ 2, rgb(0x5a3a1c), false), 0, 0);
        cairo_set_source_rgba(cr, 0.1, 0.05, 0.02, 1);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // The dark border is stroked last, over the shelf's ends and the bottles, on the same
        // outline the bricks were filled in.
        roundedRect(cr, 2, 2, w - 4, h - 4, 14);
        cairo_set_source_rgba(cr, 0.08, 0.04, 0.02, 1);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        TextStyle chalk = goldStyle(22);
        drawTextBlock(c, chalk, "What do the labels say?", w / 2.0, h - 40, Align::Centre);
    } else {
        e.fail("style must be key, tray, ship or cellar");
    }
    // A light grain over the whole board, seeded apart from the textures by xor with 1.
    addGrain(c, seed ^ 1, 0.015);
    return c;
}

void paintBoard(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, drawBoard(e));
}

// Returns the first line with that name, or null; the pointer is into the given vector and must
// not outlive it.
const Entry* findLine(const std::vector<Entry>& lines, const std::string& name)
{
    for (const Entry& line : lines)
        if (line.name == name)
            return &line;
    return nullptr;
}

// letterhint: the board with each listed tile (a tile line and one of its
// suffixes, or a label line) drawn at its place, fitted into W x H.
void paintHint(Job& job, const Entry& e)
{
    // The hint reads the whole manifest of its own file, so its board and tiles must be lines of
    // that same file.
    const std::vector<Entry> lines = readManifest(e.file);
    const Entry* board = findLine(lines, e.str("board"));
    if (!board)
        e.fail("no board line \"" + e.str("board") + "\"");
    Canvas full = drawBoard(*board);
    // Tiles are drawn in list order, so a later tile covers an earlier one where they overlap.
    for (const std::string& item : e.list("tiles")) {
        const size_t at = item.find('@');
        std::istringstream in(at == std::string::npos ? "" : item.substr(at + 1));
        double x, y;
        char sep;
        // The part after '@' must be two numbers with one separator character between them; a
        // missing '@' is reported the same way.
        if (at == std::string::npos || !(in >> x >> sep >> y))
            e.fail("tiles: \"" + item + "\" is not LINE[SUFFIX]@X:Y");
        std::string name = item.substr(0, at);
        std::string suffix;
        const Entry* tile = findLine(lines, name);
        // A name is first looked up whole; only if that fails is it split at its last '_', so
        // "A_h" means line A with suffix "_h".
        const size_t under = name.rfind('_');
        if (!tile && under != std::string::npos) {
            suffix = name.substr(under);
            tile = findLine(lines, name.substr(0, under));
        }
        if (!tile)
            e.fail("no tile line for \"" + name + "\"");
        // Labels are always drawn locked here, whatever suffix the item named.
        if (tile->kind == "winelabel") {
            full.draw(drawLabel(tile->str("letter"), tile->integer("w"), tile->integer("h"), paperOf(*tile),
                                Look::Locked, Rng::seedOf(tile->name)),
                      x, y);
            continue;
        }
        // The look is the one whose suffix matches; if none does, or the name matched a line whole
        // with an empty suffix and no ":LOOK" state, the tile is drawn normal.
        Look look = Look::Normal;
        for (const std::string& state : tile->list("states")) {
            const size_t colon = state.find(':');
            if (colon != std::string::npos && state.substr(0, colon) == suffix)
                look = lookOf(*tile, state.substr(colon + 1));
        }
        full.draw(drawTile(tile->str("material"), tile->str("letter"), tile->integer("w"), tile->integer("h"), look,
                           Rng::seedOf(tile->name)),
                  x, y);
    }
    // With no crop=, the whole board is fitted into w x h; crop= gives left, top, right and bottom
    // edges.
    double crop[4] = {0, 0, static_cast<double>(full.width()), static_cast<double>(full.height())};
    if (e.has("crop")) {
        const Box b = e.box("crop");
        crop[0] = b.l;
        crop[1] = b.t;
        crop[2] = b.r;
        crop[3] = b.b;
    }
    job.out->writePicture(e.name, fitInto(full, crop[0], crop[1], crop[2], crop[3], e.integer("w"), e.integer("h")));
}

}  // namespace

// Registers the four line kinds under the names manifest lines use, each paired with its painter.
void addLetterPainters(PainterTable& table)
{
    table["lettertile"] = paintTile;
    table["winelabel"] = paintLabel;
    table["letterboard"] = paintBoard;
    table["letterhint"] = paintHint;
}
