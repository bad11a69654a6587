// The tarot puzzle's art: a velvet reading board in a carved frame with the
// three-slot frame the strips are laid into and the gilded marks where the
// finished cards go; the painted cards (an ornate border, a figure from the
// clip art in an arched window, the numeral and the title), each torn into
// three strips; the big Death card; and the hint, the board as solved.
//
//   tarotboard NAME w=W h=H
//   tarotcard PREFIX title=TEXT numeral=TEXT art=CLIPART colour=RRGGBB [strips=1|3]
//       writes PREFIX + "_full" (66 x 117) and the strips PREFIX + "1" (the
//       bottom third) to PREFIX + "3" (the top third), 66 x 39 each; strips=1
//       writes the bottom strip only (the lone Death strip); the word moon
//       puts a full moon behind the figure
//   tarotbig NAME card=PREFIX w=W h=H       the card of that line, large
//   tarothint NAME w=W h=H board=BOARD cards=PREFIX,... big=NAME
//
// The places are the puzzle's, from the board's corner: the drop zone
// (302, 189)-(371, 306), the strip slots centred at (339, 213 + 39 s), card
// k centred at (338 + 87 (k / 3), 104 + 146 (k % 3)) for k = 0, 2 .. 8.
#include "output.h"
#include "paint.h"
#include "text.h"
#include "widgets.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const int CARD_W = 66, CARD_H = 117, STRIP_H = 39;

struct CardLook {
    std::string title, numeral, art;
    Rgba colour;
    // A pale full moon in the sky behind the figure.
    bool moon = false;
};

CardLook lookOf(const Entry& e)
{
    CardLook look;
    look.title = e.str("title");
    look.numeral = e.str("numeral");
    look.art = e.str("art");
    for (const std::string& word : e.words)
        look.moon = look.moon || word == "moon";
    const std::string hex = e.str("colour");
    try {
        look.colour = rgb(std::stoi(hex, nullptr, 16));
    } catch (const std::exception&) {
        e.fail("colour: \"" + hex + "\" is not RRGGBB");
    }
    return look;
}

// A small gilded flourish in a corner: a quarter circle with a dot.
void corner(cairo_t* cr, double x, double y, double dx, double dy, double s)
{
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + dy * 7 * s);
    cairo_curve_to(cr, x, y + dy * 2 * s, x + dx * 2 * s, y, x + dx * 7 * s, y);
    cairo_set_line_width(cr, 1.1 * s);
    cairo_set_source_rgb(cr, 0.78, 0.6, 0.2);
    cairo_stroke(cr);
    cairo_arc(cr, x + dx * 2.6 * s, y + dy * 2.6 * s, 1.2 * s, 0, 2 * M_PI);
    cairo_fill(cr);
}

// The card at w x h pixels; the layout is in units of the 66 x 117 card.
Canvas drawCard(const Job& job, const CardLook& look, int w, int h, uint64_t seed)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double s = w / static_cast<double>(CARD_W);
    // The card stock: a dark outer edge, then cream paper.
    roundedRect(cr, 0, 0, w, h, 4 * s);
    cairo_set_source_rgb(cr, 0.16, 0.08, 0.05);
    cairo_fill(cr);
    roundedRect(cr, 1.6 * s, 1.6 * s, w - 3.2 * s, h - 3.2 * s, 3 * s);
    fillWithTexture(cr, parchmentTexture(w, h, seed, rgb(0xf0dfb4)), 0, 0);
    // The gilded frame: a ring between two rounded rectangles.
    cairo_new_path(cr);
    roundedRect(cr, 3 * s, 3 * s, w - 6 * s, h - 6 * s, 2.4 * s);
    roundedRect(cr, 4.8 * s, 4.8 * s, w - 9.6 * s, h - 9.6 * s, 1.8 * s);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillGold(cr, 0, h);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    roundedRect(cr, 5.6 * s, 5.6 * s, w - 11.2 * s, h - 11.2 * s, 1.5 * s);
    cairo_set_line_width(cr, 0.6 * s);
    cairo_set_source_rgba(cr, 0.35, 0.12, 0.06, 0.8);
    cairo_stroke(cr);
    corner(cr, 7 * s, 7 * s, 1, 1, s);
    corner(cr, w - 7 * s, 7 * s, -1, 1, s);
    corner(cr, 7 * s, h - 7 * s, 1, -1, s);
    corner(cr, w - 7 * s, h - 7 * s, -1, -1, s);

    // The arched window: a sky of the card's colour, dark at the top.
    const double wx = 10 * s, wy = 18 * s, ww = w - 20 * s, wh = 70 * s;
    cairo_new_path(cr);
    cairo_move_to(cr, wx, wy + wh);
    cairo_line_to(cr, wx, wy + ww / 2);
    cairo_arc(cr, wx + ww / 2, wy + ww / 2, ww / 2, M_PI, 2 * M_PI);
    cairo_line_to(cr, wx + ww, wy + wh);
    cairo_close_path(cr);
    cairo_path_t* arch = cairo_copy_path(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, wy, 0, wy + wh);
    const Rgba top = shade(look.colour, 0.45), low = shade(look.colour, 1.25);
    cairo_pattern_add_color_stop_rgb(sky, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, low.r, low.g, low.b);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    // Rays behind the figure.
    cairo_save(cr);
    cairo_append_path(cr, arch);
    cairo_clip(cr);
    const double fx = wx + ww / 2, fy = wy + wh * 0.55;
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        cairo_move_to(cr, fx, fy);
        cairo_line_to(cr, fx + std::cos(a) * 80 * s, fy + std::sin(a) * 80 * s);
        cairo_line_to(cr, fx + std::cos(a + 0.12) * 80 * s, fy + std::sin(a + 0.12) * 80 * s);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 0.95, 0.75, 0.13);
    cairo_fill(cr);
    if (look.moon) {
        const double mx = fx, my = wy + ww * 0.55, mr = ww * 0.3;
        cairo_pattern_t* glow = cairo_pattern_create_radial(mx, my, mr * 0.8, mx, my, mr * 1.8);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.9, 0.35);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 0.9, 0);
        cairo_arc(cr, mx, my, mr * 1.8, 0, 2 * M_PI);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
        cairo_pattern_t* disc = cairo_pattern_create_radial(mx - mr * 0.3, my - mr * 0.3, mr * 0.1, mx, my, mr);
        cairo_pattern_add_color_stop_rgb(disc, 0, 0.98, 0.96, 0.86);
        cairo_pattern_add_color_stop_rgb(disc, 1, 0.78, 0.76, 0.68);
        cairo_arc(cr, mx, my, mr, 0, 2 * M_PI);
        cairo_set_source(cr, disc);
        cairo_fill(cr);
        cairo_pattern_destroy(disc);
    }
    // The ground the figure stands on.
    cairo_rectangle(cr, wx, wy + wh - 12 * s, ww, 12 * s);
    const Rgba ground = shade(look.colour, 0.55);
    cairo_set_source_rgba(cr, ground.r, ground.g, ground.b, 0.8);
    cairo_fill(cr);
    // The figure, in its own pixels, with a soft shadow.
    const int artW = static_cast<int>(ww - 6 * s), artH = static_cast<int>(wh - 14 * s);
    Canvas figure = job.art->render(look.art, artW, artH);
    Canvas shadowed = withShadow(figure, std::max(1, static_cast<int>(s)), 0.5, 1, 1, 3);
    c.draw(shadowed, fx - figure.width() / 2.0 - 3, wy + wh - 4 * s - figure.height() - 3);
    cairo_restore(cr);
    cairo_append_path(cr, arch);
    cairo_set_line_width(cr, 1.2 * s);
    cairo_set_source_rgb(cr, 0.7, 0.5, 0.15);
    cairo_stroke(cr);
    cairo_path_destroy(arch);

    // The numeral above, the title below.
    TextStyle numeral = inkStyle(8.5 * s);
    numeral.face = "serif-bold";
    numeral.fill = rgb(0x4a1808);
    drawTextBlock(c, numeral, look.numeral, w / 2.0, 12.2 * s, Align::Centre);
    cairo_rectangle(cr, 8 * s, 94 * s, w - 16 * s, 15 * s);
    cairo_set_source_rgba(cr, 0.3, 0.08, 0.05, 0.9);
    cairo_fill(cr);
    cairo_rectangle(cr, 8 * s, 94 * s, w - 16 * s, 15 * s);
    cairo_set_line_width(cr, 0.8 * s);
    cairo_set_source_rgb(cr, 0.78, 0.6, 0.2);
    cairo_stroke(cr);
    TextStyle title = inkStyle(9 * s);
    title.face = "serif-bold";
    title.fill = rgb(0xf6e3a8);
    title.size = fitSize(cr, title, look.title, w - 19 * s, 13 * s, 5 * s);
    drawTextBlock(c, title, look.title, w / 2.0, 101.5 * s, Align::Centre);
    addGrain(c, seed ^ 3, 0.02);
    return c;
}

// One of the three strips: band 3 is the top third. The torn edges lose a
// ragged line of paper and show its pale fibres.
Canvas stripOf(const Canvas& card, int band, uint64_t seed)
{
    const int top = (3 - band) * STRIP_H;
    Canvas strip(CARD_W, STRIP_H);
    strip.draw(card, 0, -top);
    // The tear between bands b and b + 1 follows the same line on both.
    auto tearAt = [&](int edge, double x) {
        Rng rng(seed + static_cast<uint64_t>(edge) * 7919);
        double phase[3];
        for (double& p : phase)
            p = rng.range(0, 2 * M_PI);
        return 1.4 + 0.8 * std::sin(x * 0.31 + phase[0]) + 0.5 * std::sin(x * 0.87 + phase[1]) +
               0.35 * std::sin(x * 2.3 + phase[2]);
    };
    cairo_t* cr = strip.cr();
    const bool tornTop = band < 3, tornBottom = band > 1;
    for (int pass = 0; pass < 2; ++pass) {
        const bool topEdge = pass == 0;
        if ((topEdge && !tornTop) || (!topEdge && !tornBottom))
            continue;
        const int edge = topEdge ? band : band - 1;
        // Clear outside the tear.
        cairo_new_path(cr);
        const double y0 = topEdge ? 0 : STRIP_H;
        cairo_move_to(cr, 0, y0);
        for (int x = 0; x <= CARD_W; ++x) {
            const double d = tearAt(edge, x);
            cairo_line_to(cr, x, topEdge ? d : STRIP_H - d);
        }
        cairo_line_to(cr, CARD_W, y0);
        cairo_close_path(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        // The fibres: a pale line just inside the tear.
        cairo_new_path(cr);
        for (int x = 2; x <= CARD_W - 2; ++x) {
            const double d = tearAt(edge, x) + 0.7;
            if (x == 2)
                cairo_move_to(cr, x, topEdge ? d : STRIP_H - d);
            else
                cairo_line_to(cr, x, topEdge ? d : STRIP_H - d);
        }
        cairo_set_line_width(cr, 1.2);
        cairo_set_source_rgba(cr, 0.98, 0.94, 0.84, 0.85);
        cairo_stroke(cr);
    }
    return strip;
}

const Entry* findLine(const std::vector<Entry>& lines, const std::string& name)
{
    for (const Entry& line : lines)
        if (line.name == name)
            return &line;
    return nullptr;
}

struct ZoneCorner {
    double x, y;
};

ZoneCorner zoneOrigin()
{
    return {302, 189};
}

void gildedOutline(cairo_t* cr, double x, double y, double w, double h)
{
    roundedRect(cr, x, y, w, h, 5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.3);
    cairo_set_source_rgba(cr, 0.85, 0.66, 0.25, 0.55);
    cairo_stroke(cr);
    roundedRect(cr, x + 3, y + 3, w - 6, h - 6, 3);
    cairo_set_line_width(cr, 0.6);
    cairo_set_source_rgba(cr, 0.85, 0.66, 0.25, 0.35);
    cairo_stroke(cr);
}

Canvas drawBoard(int w, int h, uint64_t seed)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // The carved frame.
    roundedRect(cr, 0, 0, w, h, 14);
    fillWithTexture(cr, woodTexture(w, h, seed, rgb(0x4a2412), false), 0, 0);
    cairo_set_source_rgba(cr, 0.06, 0.02, 0.01, 1);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundedRect(cr, 5, 5, w - 10, h - 10, 11);
    cairo_set_source_rgba(cr, 1, 0.85, 0.6, 0.25);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    const double rail = 16;
    // Purple velvet with a soft nap.
    Noise noise(seed ^ 5);
    Canvas velvet = makeTexture(w, h, [&](double x, double y) {
        const double n = noise.fbm(x / 14.0, y / 14.0, 3);
        const double d = std::hypot(x - w / 2.0, y - h / 2.0) / std::hypot(w / 2.0, h / 2.0);
        return shade(rgb(0x3c1840), (0.95 + 0.2 * n) * (1.15 - 0.45 * d));
    });
    addGrain(velvet, seed ^ 9, 0.04);
    cairo_rectangle(cr, rail, rail, w - 2 * rail, h - 2 * rail);
    fillWithTexture(cr, velvet, 0, 0);
    cairo_new_path(cr);
    // The frame's shadow on the cloth.
    drawInsetShadow(c, rail, rail, w - 2 * rail, h - 2 * rail, 0, {5, 6, 3, 3}, 0.65, 6);
    for (double x : {rail / 2 + 3, w - rail / 2 - 3})
        for (double y : {rail / 2 + 3, h - rail / 2 - 3})
            drawRivet(cr, x, y, 5);

    // A faint zodiac wheel under the cards' places.
    const double zx = 425, zy = 250;
    for (double r : {150.0, 142.0, 96.0}) {
        cairo_arc(cr, zx, zy, r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.9, 0.72, 0.35, 0.14);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, zx + std::cos(a) * 96, zy + std::sin(a) * 96);
        cairo_line_to(cr, zx + std::cos(a) * 150, zy + std::sin(a) * 150);
        cairo_stroke(cr);
        const double sx = zx + std::cos(a + M_PI / 12) * 146, sy = zy + std::sin(a + M_PI / 12) * 146;
        cairo_arc(cr, sx, sy, 2, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.95, 0.8, 0.4, 0.25);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 0.9, 0.72, 0.35, 0.14);
    }

    // Where the finished cards go.
    for (int k : {0, 2, 3, 4, 5, 6, 7, 8}) {
        const double cx = 338 + 87 * (k / 3), cy = 104 + 146 * (k % 3);
        gildedOutline(cr, cx - CARD_W / 2.0 - 2, cy - CARD_H / 2.0 - 2, CARD_W + 4, CARD_H + 4);
    }

    // The drop zone: a sunken gilt frame with the three strip beds.
    const ZoneCorner z = zoneOrigin();
    roundedRect(cr, z.x - 6, z.y - 6, 69 + 12, 117 + 12, 6);
    cairo_set_line_width(cr, 1);
    fillGold(cr, z.y - 6, z.y + 123);
    cairo_new_path(cr);
    roundedRect(cr, z.x - 6, z.y - 6, 69 + 12, 117 + 12, 6);
    cairo_set_source_rgba(cr, 0.25, 0.12, 0.02, 0.9);
    cairo_stroke(cr);
    cairo_rectangle(cr, z.x, z.y, 69, 117);
    cairo_set_source_rgb(cr, 0.12, 0.05, 0.12);
    cairo_fill(cr);
    Canvas sunk(w, h);
    cairo_rectangle(sunk.cr(), 0, 0, w, h);
    cairo_rectangle(sunk.cr(), z.x + 2, z.y + 3, 66, 113);
    cairo_set_fill_rule(sunk.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(sunk.cr(), 0, 0, 0, 0.85);
    cairo_fill(sunk.cr());
    blur(sunk, 4);
    cairo_save(cr);
    cairo_rectangle(cr, z.x, z.y, 69, 117);
    cairo_clip(cr);
    c.draw(sunk, 0, 0);
    cairo_restore(cr);
    // The beds: top, middle and bottom third, numbered as the strips go.
    TextStyle mark = inkStyle(16);
    mark.face = "serif-bold";
    mark.fill = rgb(0xe8c872, 0.35);
    const char* numerals[3] = {"III", "II", "I"};
    for (int s = 0; s < 3; ++s) {
        const double cy = 213 + 39 * s;
        if (s > 0) {
            cairo_move_to(cr, z.x + 4, cy - 19.5);
            cairo_line_to(cr, z.x + 65, cy - 19.5);
            cairo_set_source_rgba(cr, 0.9, 0.72, 0.35, 0.35);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
        drawTextBlock(c, mark, numerals[s], z.x + 34.5, cy, Align::Centre);
    }
    addGrain(c, seed, 0.012);
    return c;
}

void paintBoard(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, drawBoard(e.integer("w"), e.integer("h"), Rng::seedOf(e.name)));
}

Canvas fullCard(const Job& job, const Entry& e, int w, int h)
{
    // Drawn at twice the size and halved, so the fine lines stay crisp.
    const int factor = w < 100 ? 2 : 1;
    Canvas big = drawCard(job, lookOf(e), w * factor, h * factor, Rng::seedOf("tarotcard" + e.name));
    if (factor == 1)
        return big;
    Canvas out(w, h);
    out.draw(big, 0, 0, 1.0 / factor);
    return out;
}

void paintCard(Job& job, const Entry& e)
{
    const int strips = e.has("strips") ? e.integer("strips") : 3;
    if (strips != 1 && strips != 3)
        e.fail("strips must be 1 or 3");
    Canvas card = fullCard(job, e, CARD_W, CARD_H);
    for (int band = 1; band <= strips; ++band)
        job.out->writePicture(e.name + std::to_string(band), stripOf(card, band, Rng::seedOf(e.name)));
    if (strips == 3)
        job.out->writePicture(e.name + "_full", card);
}

void paintBig(Job& job, const Entry& e)
{
    const std::vector<Entry> lines = readManifest(e.file);
    const Entry* card = findLine(lines, e.str("card"));
    if (!card)
        e.fail("no card line \"" + e.str("card") + "\"");
    job.out->writePicture(e.name, fullCard(job, *card, e.integer("w"), e.integer("h")));
}

// The board as the player leaves it: the eight cards in their places and
// the big Death card in the middle.
void paintHint(Job& job, const Entry& e)
{
    const std::vector<Entry> lines = readManifest(e.file);
    const Entry* board = findLine(lines, e.str("board"));
    const Entry* big = findLine(lines, e.str("big"));
    if (!board || !big)
        e.fail("board or big names no line");
    const Entry* bigCard = findLine(lines, big->str("card"));
    if (!bigCard)
        e.fail("the big card names no line");
    const int bw = board->integer("w"), bh = board->integer("h");
    Canvas full = drawBoard(bw, bh, Rng::seedOf(board->name));
    const std::vector<std::string> cards = e.list("cards");
    if (cards.size() != 8)
        e.fail("cards must name eight card lines");
    const int cells[8] = {0, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 8; ++i) {
        const Entry* card = findLine(lines, cards[i]);
        if (!card)
            e.fail("no card line \"" + cards[i] + "\"");
        const int k = cells[i];
        const double cx = 338 + 87 * (k / 3), cy = 104 + 146 * (k % 3);
        full.draw(withShadow(fullCard(job, *card, CARD_W, CARD_H), 3, 0.5, 2, 2, 5), cx - CARD_W / 2.0 - 5,
                  cy - CARD_H / 2.0 - 5);
    }
    const int dw = big->integer("w"), dh = big->integer("h");
    full.draw(withShadow(fullCard(job, *bigCard, dw, dh), 5, 0.6, 3, 4, 8), bw / 2 - dw / 2.0 - 8,
              bh / 2 - dh / 2.0 - 8);
    job.out->writePicture(e.name, fitInto(full, 0, 0, bw, bh, e.integer("w"), e.integer("h")));
}

}  // namespace

void addTarotPainters(PainterTable& table)
{
    table["tarotboard"] = paintBoard;
    table["tarotcard"] = paintCard;
    table["tarotbig"] = paintBig;
    table["tarothint"] = paintHint;
}
