// The billiard-cards cipher's art: a baize table in a mahogany rail with a
// row of seven numbered balls over seven card slots (the balls' numbers are
// the letters' places in the alphabet: the cipher), the ivory letter cards
// and their locked look, and the hint: the word laid into the slots.
//
//   billiardtable NAME w=W h=H balls=N,N,...
//   billiardcard NAME letter=L [locked]
//   billiardhint NAME w=W h=H table=TABLE-LINE word=LETTERS
//
// The places are the puzzle's: slot s covers 28 + 80 s .. 83 + 80 s across
// and 103 .. 183 down from the picture's corner, a card locked there is
// centred 4 pixels further right from slot 3 on, and the cards lie in a
// 9 x 3 grid centred at (60 + 61 column, 246 + 94 row), the second copy
// 7 left and 6 lower.
#include "output.h"
#include "paint.h"
#include "text.h"
#include "widgets.h"

#include <cmath>
#include <string>

namespace {

const int CARD_W = 55, CARD_H = 80;
const int SLOTS = 7;

double lockedX(int slot)
{
    return (slot < 3 ? 56 : 60) + 80 * slot;
}
const double LOCKED_Y = 147;

// The ball colours of a pool set; 8 black, 9 to 15 striped.
Rgba ballColour(int number)
{
    static const int COLOURS[] = {0xe8c21a, 0x1d3f9a, 0xc0281c, 0x4a2273, 0xe0681a, 0x1c6b34, 0x7a1d1d, 0x141414};
    return rgb(COLOURS[(number - 1) % 8]);
}

void drawBall(cairo_t* cr, double cx, double cy, double r, int number)
{
    // Shadow on the baize.
    cairo_save(cr);
    cairo_translate(cr, cx + r * 0.25, cy + r * 0.35);
    cairo_scale(cr, 1.0, 0.8);
    cairo_arc(cr, 0, 0, r * 1.02, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);

    const Rgba colour = ballColour(number);
    const bool striped = number > 8;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, striped ? 0.95 : colour.r, striped ? 0.93 : colour.g, striped ? 0.86 : colour.b);
    cairo_fill(cr);
    if (striped) {
        cairo_save(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_clip(cr);
        cairo_rectangle(cr, cx - r, cy - r * 0.55, 2 * r, r * 1.1);
        cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // The number on its white disc.
    // Small balls give the number most of the ball, so it stays readable.
    const bool small = r < 12;
    cairo_arc(cr, cx, cy, r * (small ? 0.66 : 0.48), 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.97, 0.95, 0.9);
    cairo_fill(cr);
    selectFont(cr, "sans-bold", r * (small ? (number > 9 ? 0.82 : 1.0) : (number > 9 ? 0.52 : 0.62)));
    const std::string text = std::to_string(number);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_set_source_rgb(cr, 0.08, 0.06, 0.05);
    cairo_show_text(cr, text.c_str());
    // Shading: dark toward the lower right, a sharp highlight up left.
    cairo_pattern_t* shadeP = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(shadeP, 0, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(shadeP, 0.7, 0, 0, 0, 0.1);
    cairo_pattern_add_color_stop_rgba(shadeP, 1, 0, 0, 0, 0.5);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, shadeP);
    cairo_fill(cr);
    cairo_pattern_destroy(shadeP);
    cairo_arc(cr, cx - r * 0.38, cy - r * 0.42, r * 0.2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_fill(cr);
}

Canvas baize(int w, int h, uint64_t seed)
{
    Noise noise(seed);
    Canvas felt = makeTexture(w, h, [&](double x, double y) {
        const double n = noise.fbm(x / 9.0, y / 9.0, 3);
        return shade(rgb(0x1d5e35), 0.9 + 0.2 * n);
    });
    addGrain(felt, seed ^ 7, 0.05);
    return felt;
}

Canvas drawTable(int w, int h, const std::vector<int>& balls, uint64_t seed)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double rail = 16;
    // The mahogany rail.
    roundedRect(cr, 0, 0, w, h, 16);
    fillWithTexture(cr, woodTexture(w, h, seed, rgb(0x5b1e10), false), 0, 0);
    cairo_set_source_rgba(cr, 0.08, 0.02, 0.01, 1);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundedRect(cr, 4, 4, w - 8, h - 8, 13);
    cairo_set_source_rgba(cr, 1, 0.8, 0.6, 0.28);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

    // The baize with the cushion's shadow along the rail.
    cairo_rectangle(cr, rail, rail, w - 2 * rail, h - 2 * rail);
    fillWithTexture(cr, baize(w, h, seed ^ 11), 0, 0);
    cairo_new_path(cr);
    drawInsetShadow(c, rail, rail, w - 2 * rail, h - 2 * rail, 0, {6, 7, 3, 3}, 0.6, 6);

    // Brass corner plates and diamond sights on the rail.
    for (double x : {rail / 2 + 4, w - rail / 2 - 4})
        for (double y : {rail / 2 + 4, h - rail / 2 - 4})
            drawRivet(cr, x, y, 5);
    for (int i = 1; i < 6; ++i) {
        const double x = w * i / 6.0;
        for (double y : {rail / 2, h - rail / 2}) {
            cairo_move_to(cr, x, y - 3.5);
            cairo_line_to(cr, x + 3, y);
            cairo_line_to(cr, x, y + 3.5);
            cairo_line_to(cr, x - 3, y);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 0.95, 0.9, 0.75, 0.9);
            cairo_fill(cr);
        }
    }

    // The answer row: a sunken board of darker baize with brass rails.
    const double rowTop = 24, rowBottom = 198;
    cairo_rectangle(cr, 24, rowTop, w - 48, rowBottom - rowTop);
    cairo_set_source_rgba(cr, 0, 0.05, 0.02, 0.28);
    cairo_fill(cr);
    for (double y : {rowTop - 3, rowBottom})
    {
        cairo_rectangle(cr, 24, y, w - 48, 3);
        fillBrass(cr, y, y + 3);
        cairo_new_path(cr);
    }

    // The numbered balls over their slots: the cipher.
    for (int s = 0; s < SLOTS && s < static_cast<int>(balls.size()); ++s)
        drawBall(cr, lockedX(s), 60, 19, balls[s]);

    // The slots: chalk-lined, with the cushion's shadow inside.
    for (int s = 0; s < SLOTS; ++s) {
        const double x = lockedX(s) - CARD_W / 2.0, y = LOCKED_Y - CARD_H / 2.0;
        roundedRect(cr, x - 2, y - 2, CARD_W + 4, CARD_H + 4, 6);
        cairo_set_source_rgba(cr, 0, 0.06, 0.02, 0.45);
        cairo_fill(cr);
        Canvas sunk(w, h);
        cairo_rectangle(sunk.cr(), 0, 0, w, h);
        roundedRect(sunk.cr(), x + 2, y + 3, CARD_W - 3, CARD_H - 4, 5);
        cairo_set_fill_rule(sunk.cr(), CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source_rgba(sunk.cr(), 0, 0, 0, 0.7);
        cairo_fill(sunk.cr());
        blur(sunk, 3);
        cairo_save(cr);
        roundedRect(cr, x - 2, y - 2, CARD_W + 4, CARD_H + 4, 6);
        cairo_clip(cr);
        c.draw(sunk, 0, 0);
        cairo_restore(cr);
        roundedRect(cr, x - 2.5, y - 2.5, CARD_W + 5, CARD_H + 5, 6);
        cairo_set_source_rgba(cr, 0.93, 0.9, 0.8, 0.55);
        cairo_set_line_width(cr, 1.2);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_stroke(cr);
        // A faint question mark waiting for its card.
        TextStyle mark = inkStyle(34);
        mark.face = "serif-bold";
        mark.fill = rgb(0xd8e8d0, 0.16);
        drawTextBlock(c, mark, "?", lockedX(s), LOCKED_Y, Align::Centre);
    }
    addGrain(c, seed, 0.015);
    return c;
}

// The alphabet place of a letter, 0 for the joker.
int placeOf(const std::string& letter)
{
    return letter.size() == 1 ? letter[0] - 'a' + 1 : 0;
}

Canvas drawCard(const std::string& letter, bool locked, uint64_t seed)
{
    Canvas c(CARD_W, CARD_H);
    cairo_t* cr = c.cr();
    const bool joker = letter.size() != 1;
    // Ivory, a little darker toward the edges.
    roundedRect(cr, 0.5, 0.5, CARD_W - 1, CARD_H - 1, 5);
    Canvas ivory = parchmentTexture(CARD_W, CARD_H, seed, locked ? rgb(0xf6e7b8) : rgb(0xf3ead2));
    fillWithTexture(cr, ivory, 0, 0);
    cairo_pattern_t* edge = cairo_pattern_create_radial(CARD_W / 2.0, CARD_H / 2.0, 18, CARD_W / 2.0,
                                                        CARD_H / 2.0, 48);
    cairo_pattern_add_color_stop_rgba(edge, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(edge, 1, 0.3, 0.2, 0.05, 0.25);
    cairo_set_source(cr, edge);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(edge);
    cairo_set_source_rgba(cr, 0.25, 0.18, 0.1, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // A double frame: maroon, or gold once the card is locked in.
    roundedRect(cr, 3.5, 3.5, CARD_W - 7, CARD_H - 7, 3);
    if (locked) {
        cairo_set_line_width(cr, 2.5);
        cairo_set_source_rgb(cr, 0.78, 0.58, 0.16);
    } else {
        cairo_set_line_width(cr, 1.2);
        cairo_set_source_rgb(cr, 0.5, 0.1, 0.08);
    }
    cairo_stroke(cr);
    roundedRect(cr, 6, 6, CARD_W - 12, CARD_H - 12, 2);
    cairo_set_line_width(cr, 0.6);
    cairo_set_source_rgba(cr, 0.5, 0.1, 0.08, 0.6);
    cairo_stroke(cr);

    const Rgba ink = locked ? rgb(0x3b1c06) : rgb(0x6d120e);
    if (joker) {
        // A black eight ball crowned with a star.
        drawBall(cr, CARD_W / 2.0, CARD_H / 2.0 + 6, 13, 8);
        const double sx = CARD_W / 2.0, sy = 18, ro = 8, ri = 3.4;
        for (int i = 0; i < 10; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? ri : ro;
            if (i == 0)
                cairo_move_to(cr, sx + r * std::cos(a), sy + r * std::sin(a));
            else
                cairo_line_to(cr, sx + r * std::cos(a), sy + r * std::sin(a));
        }
        cairo_close_path(cr);
        fillGold(cr, sy - ro, sy + ro);
        cairo_new_path(cr);
        TextStyle small = inkStyle(9);
        small.face = "serif-bold";
        small.fill = ink;
        drawTextBlock(c, small, "JOKER", CARD_W / 2.0, CARD_H - 11, Align::Centre);
    } else {
        std::string upper(1, static_cast<char>(letter[0] - 'a' + 'A'));
        TextStyle big = inkStyle(40);
        big.face = "serif-bold";
        big.fill = ink;
        big.shadow = rgb(0xffffff, 0.6);
        big.shadowOffset = 1;
        drawTextBlock(c, big, upper, CARD_W / 2.0, CARD_H / 2.0 - 6, Align::Centre);
        TextStyle corner = inkStyle(11);
        corner.face = "serif-bold";
        corner.fill = ink;
        drawTextLine(c, corner, upper, 9, 17, Align::Centre);
        // Its ball: the letter's place in the alphabet.
        drawBall(cr, CARD_W / 2.0, CARD_H - 16, 10, placeOf(letter));
    }
    return c;
}

std::vector<int> numbers(const Entry& e, const std::string& key)
{
    std::vector<int> out;
    for (const std::string& item : e.list(key)) {
        try {
            out.push_back(std::stoi(item));
        } catch (const std::exception&) {
            e.fail(key + ": \"" + item + "\" is not a number");
        }
    }
    return out;
}

void paintTable(Job& job, const Entry& e)
{
    job.out->writePicture(e.name, drawTable(e.integer("w"), e.integer("h"), numbers(e, "balls"),
                                            Rng::seedOf(e.name)));
}

void paintCard(Job& job, const Entry& e)
{
    const std::string letter = e.str("letter");
    if (letter != "jokder" && (letter.size() != 1 || letter[0] < 'a' || letter[0] > 'z'))
        e.fail("letter must be a to z or jokder");
    job.out->writePicture(e.name, drawCard(letter, e.has("locked"), Rng::seedOf("billiardcard" + letter)));
}

// The table with the word locked into the slots and the other cards on
// the baize.
void paintHint(Job& job, const Entry& e)
{
    const std::vector<Entry> lines = readManifest(e.file);
    const Entry* table = nullptr;
    for (const Entry& line : lines)
        if (line.name == e.str("table"))
            table = &line;
    if (!table)
        e.fail("no table line \"" + e.str("table") + "\"");
    const int tw = table->integer("w"), th = table->integer("h");
    Canvas full = drawTable(tw, th, numbers(*table, "balls"), Rng::seedOf(table->name));
    const std::string word = e.str("word");
    if (static_cast<int>(word.size()) != SLOTS)
        e.fail("word must have seven letters");
    std::string left;
    for (int copy = 0; copy < 2; ++copy) {
        for (int i = 0; i < 27; ++i) {
            const std::string letter = i < 26 ? std::string(1, static_cast<char>('a' + i)) : "jokder";
            // Copy 1 of each letter of the word went up first, then copy 0.
            int used = 0;
            for (char ch : word)
                used += letter.size() == 1 && ch == letter[0];
            if ((copy == 1 && used >= 1) || (copy == 0 && used >= 2))
                continue;
            const double cx = 60 + 61 * (i % 9) - 7 * copy, cy = 246 + 94 * (i / 9) + 6 * copy;
            full.draw(withShadow(drawCard(letter, false, Rng::seedOf("billiardcard" + letter)), 2, 0.4, 1, 2, 4),
                      cx - CARD_W / 2.0 - 4, cy - CARD_H / 2.0 - 4);
        }
    }
    for (int s = 0; s < SLOTS; ++s) {
        const std::string letter(1, word[s]);
        full.draw(drawCard(letter, true, Rng::seedOf("billiardcard" + letter)), lockedX(s) - CARD_W / 2.0,
                  LOCKED_Y - CARD_H / 2.0);
    }
    job.out->writePicture(e.name, fitInto(full, 0, 0, tw, th, e.integer("w"), e.integer("h")));
}

}  // namespace

void addBilliardPainters(PainterTable& table)
{
    table["billiardtable"] = paintTable;
    table["billiardcard"] = paintCard;
    table["billiardhint"] = paintHint;
}
