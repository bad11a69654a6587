// People for the storyboards: a figure is designed on a box 100 units tall
// (hat top at 0, soles at 100) and drawn at the asked height. Flat colours
// with a light from the left and a dark outline, like the clip art beside
// them, which the storyboard grades to one tone. Limbs are thick round-capped
// strokes, outlined first and filled after, so that joints read as one piece.
#include "figureart.h"

#include "paint.h"

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Draws one costumed person onto a new canvas from a role name, a height, a seed and an optional
// hat override. paintFigure copies the role's table entry and applies the override. It then fills
// a Look from one seeded generator: skin, hair, colours, build, facial hair, spectacles and pose.
// It scales the canvas to the 100-unit design box and paints back to front, so each later piece
// covers the earlier: cloak or gown behind, legs and shoes, skirt, body, arms and hands, cape or
// cloak fronts, then drawHead (which ends in drawHat), then what the hands carry. Filled shapes go
// through fillLit and limbs through limb, which share setLit's left-lit gradient and outline's
// ink.
enum Dress { FROCK, TUNIC, SHIRTSLEEVES, PEAJACKET, GREATCOAT, GOWN, ACADEMIC, CLOAK, DRESS };
// LENS and BOOK also raise the right arm while it is drawn. CANE, LANTERN, BOOK and LENS are
// painted at the right hand (image right), TRUNCHEON at the left.
enum Carry { NOTHING, CANE, LANTERN, BOOK, LENS, PARASOL, TRUNCHEON };

// One entry of the role table; paintFigure works on a copy, so a hat override never alters the
// table.
struct Role {
    // Matched exactly and case-sensitively by roleOf.
    const char* name;
    // top, bowler, helmet, deerstalker, cap, bonnet, maidcap, sailor, bare
    const char* hat;
    // Switches the whole figure: skirt and bodice instead of legs and coat, hair worn up, no
    // facial hair, thinner arms and a wider canvas.
    bool woman;
    // Chooses the garment branches in paintFigure; CLOAK also marks the villain's face in
    // drawHead.
    Dress dress;
    Carry carries;
    // The colours a seed picks among: coats or gowns, and a second colour
    // (waistcoat, cloak lining, shawl).
    std::vector<int> coats, seconds;
    // trousers is read only for men; hatColour is used only when no hat override is given and the
    // hat is neither bonnet nor maidcap.
    int trousers, hatColour;
    // Adds the checked short cape, painted after the arms so it lies over them.
    bool cape;
};

// Each coats and seconds list must hold at least one colour, because pick indexes into it. Every
// default hat string here appears in HATS.
const Role ROLES[] = {
    {"inspector", "deerstalker", false, FROCK, LENS, {0x7a5a38}, {0x8a7a4a}, 0x3a3026, 0x6a5a3a, true},
    {"constable", "helmet", false, TUNIC, TRUNCHEON, {0x1c2240}, {0x1c2240}, 0x1a1c2a, 0x1a1e36, false},
    {"gentleman", "top", false, FROCK, CANE, {0x262c34, 0x4a3426, 0x2e4634, 0x2e3052, 0x5a544c, 0x5a2a2a}, {0xb08a30, 0x8a2020, 0xc8bca0, 0x2a5a6a, 0x6a5a8a, 0x3a6a3a}, 0x4a4440, 0x16161a, false},
    {"lady", "bonnet", true, GOWN, NOTHING, {0x7a3a6a, 0x3a6a4a, 0x3a4a80, 0x8a2e30, 0xa07a34, 0x6a7a8e, 0x7a5034, 0x4a6a7a}, {0xe8dcc8, 0xd8c8a8, 0xf0e4d0, 0xc8a0a0}, 0, 0x3a1a30, false},
    {"maid", "maidcap", true, DRESS, NOTHING, {0x2a2a38, 0x4a2a34, 0x2a3a4a, 0x3a3a3a}, {0xf0ece0}, 0, 0xf0ece0, false},
    {"worker", "cap", false, SHIRTSLEEVES, NOTHING, {0x6a5234, 0x4a4a3a, 0x6a3a2a, 0x3a5034, 0x5a5a6a}, {0xe0d8c0, 0xc8c0b0, 0xb8c0d8, 0xd8c0a0}, 0x3a3428, 0x4a4034, false},
    {"watchman", "bowler", false, GREATCOAT, LANTERN, {0x4a5038, 0x5a4a34, 0x3e3e48}, {0x6a2a22, 0x2a4a6a, 0x6a5a2a}, 0x2a2a24, 0x2a2620, false},
    {"sailor", "sailor", false, PEAJACKET, NOTHING, {0x1e3058, 0x262a44, 0x30303a}, {0xe8e4dc, 0x8a2a2a}, 0x1a2038, 0x1a2a4a, false},
    {"villain", "top", false, CLOAK, CANE, {0x141216}, {0x6a0a14, 0x4a0a2a, 0x5a1010}, 0x18161a, 0x0c0a0e, false},
    {"scholar", "bare", false, ACADEMIC, BOOK, {0x1a1a20}, {0x3a3a44, 0x3a3226, 0x2a3040}, 0x2e2c30, 0x000000, false},
};

// Linear search; the returned pointer is into the static table, or null when no name matches.
const Role* roleOf(const std::string& name)
{
    for (const Role& r : ROLES)
        if (name == r.name)
            return &r;
    return nullptr;
}

// The outline colour, slightly transparent, shared by outline and limb's first pass.
const Rgba INK = {0.06, 0.04, 0.03, 0.85};

// Strokes and so consumes the current path; most shapes keep the 0.45 default, small details pass
// a thinner width.
void outline(cairo_t* cr, double width = 0.45)
{
    cairo_set_source_rgba(cr, INK.r, INK.g, INK.b, INK.a);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Sets a horizontal gradient from x0 to x1 in user units, with the colour shaded by 1.3 at x0 and
// by 0.65 at x1. Points outside that span take the end colours under cairo's default pad extend.
// cairo keeps its own reference to the pattern, so destroying it right after cairo_set_source is
// allowed.
void setLit(cairo_t* cr, const Rgba& c, double x0, double x1)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    const Rgba hi = shade(c, 1.3), lo = shade(c, 0.65);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// Fills the current path lit from the left (lighter at x0), outlines it and
// clears the path.
void fillLit(cairo_t* cr, const Rgba& c, double x0, double x1, double line = 0.45)
{
    setLit(cr, c, x0, x1);
    // fill_preserve keeps the path, so the outline follows exactly the edge that was filled.
    cairo_fill_preserve(cr);
    outline(cr, line);
    cairo_new_path(cr);
}

struct Pt {
    double x, y;
};

// A limb as a chain of round-capped strokes, each segment with its own
// width: all outlines first, then all fills, so that the joints stay clean.
void limb(cairo_t* cr, const std::vector<Pt>& pts, const std::vector<double>& widths, const Rgba& c, double x0, double x1)
{
    // Round caps and joins let consecutive segments of different widths overlap into one rounded
    // limb.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Pass 0 strokes every segment in ink 0.9 wider than its width, which leaves 0.45 of outline
    // on each side; pass 1 strokes the colour over them at true width. Finishing all ink first
    // means a later segment's outline never cuts across an earlier segment's fill at a joint.
    for (int pass = 0; pass < 2; ++pass) {
        // widths[i] belongs to the segment from pts[i] to pts[i+1], so widths needs pts.size()-1
        // entries; fewer than two points draw nothing.
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            cairo_move_to(cr, pts[i].x, pts[i].y);
            cairo_line_to(cr, pts[i + 1].x, pts[i + 1].y);
            if (pass == 0) {
                cairo_set_line_width(cr, widths[i] + 0.9);
                cairo_set_source_rgba(cr, INK.r, INK.g, INK.b, INK.a);
            } else {
                cairo_set_line_width(cr, widths[i]);
                setLit(cr, c, x0, x1);
            }
            cairo_stroke(cr);
        }
    }
    // Restores the butt cap for later strokes; the round join stays set.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// Indexes the list through the generator over 0 to size-1, so the list must not be empty. Each
// call consumes draws, so the order of pick and the other rng calls fixes what a given seed
// produces.
template <class T>
const T& pick(Rng& rng, const std::vector<T>& from)
{
    return from[rng.between(0, static_cast<int>(from.size()) - 1)];
}

// Everything a seed decides about one person.
struct Look {
    Rgba skin, hair, coat, second, trousers, hatColour;
    // Scales shoulder width and men's arm widths; 0.92 to 1.1, fixed at 0.92 for the cloak.
    double build;
    // In paintFigure whiskers always come with a moustache; in drawHead a beard wins over
    // whiskers. grey only changes which hair colour is chosen.
    bool moustache, whiskers, beard, spectacles, grey;
    // 0 arms down, 1 a hand on the hip, 2 hands together in front.
    int pose;
};

// Draws the named hat in the top band of the box, centred on cx, using k.hatColour and, for the
// top hat's band and the bonnet's ribbon, k.second. A name no branch matches, such as bare, draws
// nothing and only clears the path.
void drawHat(cairo_t* cr, const std::string& hat, double cx, const Look& k)
{
    const Rgba& c = k.hatColour;
    if (hat == "top") {
        // A tall silk hat, slightly waisted, with its band and curled brim.
        cairo_move_to(cr, cx - 5, 9);
        cairo_curve_to(cr, cx - 4.4, 5, cx - 5.6, 2, cx - 5.4, 0.4);
        cairo_line_to(cr, cx + 5.4, 0.4);
        cairo_curve_to(cr, cx + 5.6, 2, cx + 4.4, 5, cx + 5, 9);
        cairo_close_path(cr);
        fillLit(cr, c, cx - 5, cx + 5);
        cairo_rectangle(cr, cx - 4.9, 6.8, 9.8, 1.6);
        fillRgba(cr, shade(k.second, 0.6));
        cairo_move_to(cr, cx - 8.4, 8.6);
        cairo_curve_to(cr, cx - 6, 10.4, cx + 6, 10.4, cx + 8.4, 8.6);
        cairo_curve_to(cr, cx + 6, 9.6, cx - 6, 9.6, cx - 8.4, 8.6);
        cairo_close_path(cr);
        fillLit(cr, c, cx - 8, cx + 8);
        // The sheen of silk.
        cairo_rectangle(cr, cx - 3.6, 1, 1, 5.4);
        fillRgba(cr, {1, 1, 1, 0.18});
    } else if (hat == "bowler") {
        // cairo angles run clockwise from +x in this y-down space, so π to 2π sweeps over the top:
        // a half dome resting on y 8.6.
        cairo_arc(cr, cx, 8.6, 5.4, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillLit(cr, c, cx - 6, cx + 6);
        cairo_move_to(cr, cx - 7.6, 8.2);
        cairo_curve_to(cr, cx - 5, 10.4, cx + 5, 10.4, cx + 7.6, 8.2);
        cairo_curve_to(cr, cx + 5, 9.4, cx - 5, 9.4, cx - 7.6, 8.2);
        cairo_close_path(cr);
        fillLit(cr, c, cx - 8, cx + 8);
        cairo_rectangle(cr, cx - 5.3, 7.4, 10.6, 1.1);
        fillRgba(cr, shade(c, 0.5));
    } else if (hat == "helmet") {
        // The custodian helmet: a tall dome with a knob, a rim and a star.
        cairo_move_to(cr, cx - 6, 10.8);
        cairo_curve_to(cr, cx - 6.4, 3, cx - 3, 0.8, cx, 0.8);
        cairo_curve_to(cr, cx + 3, 0.8, cx + 6.4, 3, cx + 6, 10.8);
        cairo_close_path(cr);
        fillLit(cr, c, cx - 6, cx + 6);
        ellipse(cr, cx, 0.8, 1.1, 0.8);
        fillLit(cr, rgb(0xb0a060), cx - 1, cx + 1, 0.3);
        ellipse(cr, cx, 10.8, 7, 1.2);
        fillLit(cr, c, cx - 7, cx + 7);
        // Eight points alternating radius 2.2 and 1.1 around (cx, 6), starting straight up, make
        // the star. The first line_to has no current point and so acts as a move_to in cairo.
        for (int p = 0; p < 8; ++p) {
            const double a = p * M_PI / 4, rr = p % 2 ? 1.1 : 2.2;
            cairo_line_to(cr, cx + rr * std::sin(a), 6 - rr * std::cos(a));
        }
        cairo_close_path(cr);
        fillRgba(cr, rgb(0xd8c070));
    } else if (hat == "deerstalker") {
        cairo_arc(cr, cx, 9.4, 5.8, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillLit(cr, c, cx - 6, cx + 6);
        // Peaks front and back, and the ear flaps tied over the crown.
        cairo_move_to(cr, cx - 5.6, 9);
        cairo_line_to(cr, cx - 9.6, 10.8);
        cairo_line_to(cr, cx - 4.6, 10.4);
        cairo_close_path(cr);
        cairo_move_to(cr, cx + 5.6, 9);
        cairo_line_to(cr, cx + 9.6, 10.8);
        cairo_line_to(cr, cx + 4.6, 10.4);
        cairo_close_path(cr);
        fillLit(cr, c, cx - 9, cx + 9);
        // The ear flaps are only stroked, so they read as lines over the crown rather than shapes.
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, cx + side * 5.6, 9.4);
            cairo_curve_to(cr, cx + side * 6.4, 7, cx + side * 3, 4, cx + side * 0.5, 4);
        }
        outline(cr, 0.35);
        // The check of the tweed.
        cairo_move_to(cr, cx - 4, 6);
        cairo_line_to(cr, cx + 4, 6);
        cairo_move_to(cr, cx - 2, 3.8);
        cairo_line_to(cr, cx - 2, 9.4);
        cairo_move_to(cr, cx + 2, 3.8);
        cairo_line_to(cr, cx + 2, 9.4);
        cairo_set_source_rgba(cr, 0.2, 0.12, 0.06, 0.45);
        cairo_set_line_width(cr, 0.3);
        cairo_stroke(cr);
        // A button on the crown where the flap lines end.
        cairo_arc(cr, cx, 3.8, 0.7, 0, 2 * M_PI);
        fillRgba(cr, shade(c, 0.7));
    } else if (hat == "cap") {
        // A flat cap pulled to one side, its peak over the brow.
        ellipse(cr, cx + 0.6, 8, 6.4, 2.8);
        fillLit(cr, c, cx - 6, cx + 7);
        cairo_move_to(cr, cx - 5.2, 9.4);
        cairo_curve_to(cr, cx - 2, 11.6, cx + 3, 11.8, cx + 6.4, 9.6);
        cairo_curve_to(cr, cx + 3, 10.2, cx - 2, 10.2, cx - 5.2, 9.4);
        cairo_close_path(cr);
        fillLit(cr, shade(c, 0.8), cx - 5, cx + 6);
        cairo_arc(cr, cx + 0.6, 5.6, 0.6, 0, 2 * M_PI);
        fillRgba(cr, shade(c, 0.6));
    } else if (hat == "bonnet") {
        // A bonnet (its crown is drawn behind the head): a brim framing the
        // face, a flower at the side and the ribbon tied under the chin.
        cairo_move_to(cr, cx - 6.6, 15.5);
        cairo_curve_to(cr, cx - 8.6, 6, cx - 4, 2.4, cx, 2.4);
        cairo_curve_to(cr, cx + 4, 2.4, cx + 8.6, 6, cx + 6.6, 15.5);
        cairo_line_to(cr, cx + 5, 14.5);
        cairo_curve_to(cr, cx + 6, 7.6, cx + 3, 5.4, cx, 5.4);
        cairo_curve_to(cr, cx - 3, 5.4, cx - 6, 7.6, cx - 5, 14.5);
        cairo_close_path(cr);
        fillLit(cr, shade(c, 1.15), cx - 8, cx + 8);
        // Ribbons from both brim ends meet at (cx, 20.4), just below the face's chin at 19.6; the
        // two small triangles drawn next form the bow there.
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, cx + side * 5.6, 14.8);
            cairo_curve_to(cr, cx + side * 5, 19, cx + side * 2.5, 20.5, cx, 20.4);
        }
        // A darker, warmer copy of the second colour, scaled channel by channel.
        cairo_set_source_rgb(cr, k.second.r * 0.9, k.second.g * 0.85, k.second.b * 0.8);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
        cairo_move_to(cr, cx, 20.4);
        cairo_line_to(cr, cx - 2.2, 19.4);
        cairo_line_to(cr, cx - 2.2, 21.6);
        cairo_close_path(cr);
        cairo_move_to(cr, cx, 20.4);
        cairo_line_to(cr, cx + 2.2, 19.4);
        cairo_line_to(cr, cx + 2.2, 21.6);
        cairo_close_path(cr);
        fillRgba(cr, k.second);
        // Five petals on a ring of radius 1.1 around (cx+5.4, 5); 1.26 radians is close to a fifth
        // of a turn, so they spread evenly round the centre.
        for (int p = 0; p < 5; ++p) {
            cairo_arc(cr, cx + 5.4 + 1.1 * std::cos(p * 1.26), 5 + 1.1 * std::sin(p * 1.26), 0.9, 0, 2 * M_PI);
            fillRgba(cr, rgb(0xd06070));
        }
    } else if (hat == "maidcap") {
        // A frilled white cap.
        cairo_arc(cr, cx, 8.4, 5, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillLit(cr, c, cx - 5, cx + 5);
        // Seven circles 1.8 apart, from cx-5.4 to cx+5.4, form the frill along the brim line at y
        // 8.6.
        for (int p = 0; p < 7; ++p) {
            cairo_arc(cr, cx - 5.4 + p * 1.8, 8.6, 1, 0, 2 * M_PI);
            fillRgba(cr, c);
        }
        cairo_move_to(cr, cx - 6, 8.8);
        cairo_line_to(cr, cx + 6, 8.8);
        outline(cr, 0.3);
    } else if (hat == "sailor") {
        // A peaked seaman's cap.
        cairo_move_to(cr, cx - 5.4, 9);
        cairo_curve_to(cr, cx - 6.4, 5.6, cx - 3, 4.4, cx, 4.4);
        cairo_curve_to(cr, cx + 3, 4.4, cx + 6.4, 5.6, cx + 5.4, 9);
        cairo_close_path(cr);
        fillLit(cr, c, cx - 6, cx + 6);
        cairo_move_to(cr, cx - 5, 9);
        cairo_curve_to(cr, cx - 2, 11.6, cx + 2, 11.6, cx + 5, 9);
        cairo_close_path(cr);
        fillLit(cr, rgb(0x101014), cx - 5, cx + 5);
        cairo_rectangle(cr, cx - 1, 6.4, 2, 1.2);
        fillRgba(cr, rgb(0xd0b060));
    }
    cairo_new_path(cr);
}

// Head, hair and face, the skull's centre at (cx, 13.4).
void drawHead(cairo_t* cr, const Role& r, double cx, const Look& k)
{
    const std::string hat = r.hat;
    const bool villain = r.dress == CLOAK;
    // Neck.
    cairo_rectangle(cr, cx - 2, 17.5, 4, 5);
    // Drawn before the face, so the chin overlaps the neck's top.
    fillLit(cr, k.skin, cx - 2, cx + 2, 0.35);
    if (r.woman) {
        // Hair worn up, a knot of it showing behind the head, and behind
        // that a bonnet's crown.
        if (hat == "bonnet") {
            ellipse(cr, cx, 9, 6.4, 6);
            fillLit(cr, k.hatColour, cx - 6, cx + 6);
        }
        ellipse(cr, cx, 12.6, 5.8, 6.2);
        fillLit(cr, k.hair, cx - 6, cx + 6);
    }
    // Ears, then the face: broad at the temples, narrowing to the chin.
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, cx + side * 4.5, 14, 1, 1.6);
        fillLit(cr, k.skin, cx - 5, cx + 5, 0.3);
    }
    // The chin curve's control offset: 3.6 for men gives a squarer chin than 3.2 for women or 2.8
    // for the villain.
    const double jaw = r.woman ? 3.2 : villain ? 2.8 : 3.6;
    cairo_move_to(cr, cx - 4.6, 12);
    cairo_curve_to(cr, cx - 4.8, 6.6, cx + 4.8, 6.6, cx + 4.6, 12);
    cairo_curve_to(cr, cx + 4.6, 16, cx + jaw, 19.2, cx, 19.6);
    cairo_curve_to(cr, cx - jaw, 19.2, cx - 4.6, 16, cx - 4.6, 12);
    cairo_close_path(cr);
    fillLit(cr, k.skin, cx - 5, cx + 5);
    if (r.woman) {
        // Hair parted in the middle and drawn back over the temples.
        cairo_move_to(cr, cx, 7.6);
        cairo_curve_to(cr, cx - 3, 7.4, cx - 4.8, 9, cx - 4.8, 12.4);
        cairo_curve_to(cr, cx - 4, 10.6, cx - 2, 9.4, cx, 9);
        cairo_curve_to(cr, cx + 2, 9.4, cx + 4, 10.6, cx + 4.8, 12.4);
        cairo_curve_to(cr, cx + 4.8, 9, cx + 3, 7.4, cx, 7.6);
        fillRgba(cr, k.hair);
    } else if (hat == "bare") {
        // Receding hair: a fringe over the ears and a high bald brow.
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, cx + side * 4.9, 9.6);
            cairo_curve_to(cr, cx + side * 5.6, 12, cx + side * 5.2, 14, cx + side * 4.6, 15);
            cairo_line_to(cr, cx + side * 4, 11);
            cairo_close_path(cr);
            fillRgba(cr, k.hair);
        }
        // An arc from 1.15π to 1.85π on a circle of radius 4.4 centred at y 11.6 traces a faint
        // hairline across the top of the brow.
        cairo_arc(cr, cx, 11.6, 4.4, M_PI * 1.15, M_PI * 1.85);
        cairo_set_source_rgba(cr, k.hair.r, k.hair.g, k.hair.b, 0.6);
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
    } else {
        // Short hair at the temples under the hat.
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, cx + side * 4.8, 9);
            cairo_line_to(cr, cx + side * 4.9, 13.4);
            cairo_line_to(cr, cx + side * 3.9, 12.2);
            cairo_line_to(cr, cx + side * 3.6, 9);
            cairo_close_path(cr);
            fillRgba(cr, k.hair);
        }
    }
    // Brows, eyes with a glint, the nose's shadow, cheeks and mouth.
    const double eyeY = 13.2;
    for (double side : {-1.0, 1.0}) {
        const double ex = cx + side * 1.9;
        // The villain's brows sit 0.2 higher, are thicker, and tilt by 0.5 at each end, mirrored
        // per side; the left brow runs from y 12.1 at its outer end to 11.1 at its inner end.
        cairo_move_to(cr, ex - 1.2, eyeY - (villain ? 1.6 : 1.4) + (villain ? -side * 0.5 : 0));
        cairo_line_to(cr, ex + 1.2, eyeY - (villain ? 1.6 : 1.4) + (villain ? side * 0.5 : 0));
        cairo_set_source_rgb(cr, k.hair.r * 0.7, k.hair.g * 0.7, k.hair.b * 0.7);
        cairo_set_line_width(cr, villain ? 0.7 : 0.55);
        cairo_stroke(cr);
        ellipse(cr, ex, eyeY, 0.95, 0.6);
        fillRgba(cr, rgb(0xf4eee4));
        cairo_arc(cr, ex + 0.1, eyeY, 0.5, 0, 2 * M_PI);
        fillRgba(cr, rgb(0x1a1410));
        cairo_arc(cr, ex - 0.1, eyeY - 0.2, 0.15, 0, 2 * M_PI);
        fillRgba(cr, rgb(0xffffff));
        // Cheek colour is skipped when a beard or whiskers would cover the cheeks; women always
        // get it.
        if (r.woman || (!k.beard && !k.whiskers)) {
            cairo_arc(cr, cx + side * 2.8, 16, 1.1, 0, 2 * M_PI);
            fillRgba(cr, {0.85, 0.35, 0.3, 0.22});
        }
    }
    cairo_move_to(cr, cx + 0.1, 13.8);
    cairo_curve_to(cr, cx + 0.9, 15.4, cx + 1, 16.2, cx + 0.9, 16.4);
    cairo_line_to(cr, cx - 0.5, 16.5);
    cairo_set_source_rgba(cr, 0.35, 0.18, 0.12, 0.6);
    cairo_set_line_width(cr, 0.45);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 1.4, 17.9);
    if (villain)
        cairo_curve_to(cr, cx - 0.5, 17.5, cx + 0.5, 17.5, cx + 1.6, 17.4);
    else
        cairo_curve_to(cr, cx - 0.5, 18.4, cx + 0.5, 18.4, cx + 1.4, 17.9);
    cairo_set_source_rgba(cr, 0.5, 0.15, 0.12, 0.85);
    cairo_set_line_width(cr, 0.55);
    cairo_stroke(cr);
    // Beard and whiskers exclude each other here: the beard runs from beside the ears down to y
    // 22.2, and when set it hides any whiskers.
    if (k.beard) {
        cairo_move_to(cr, cx - 4.5, 14.5);
        cairo_curve_to(cr, cx - 4.6, 19, cx - 2.5, 22, cx, 22.2);
        cairo_curve_to(cr, cx + 2.5, 22, cx + 4.6, 19, cx + 4.5, 14.5);
        cairo_curve_to(cr, cx + 3.4, 17.6, cx + 2, 18.8, cx, 18.8);
        cairo_curve_to(cr, cx - 2, 18.8, cx - 3.4, 17.6, cx - 4.5, 14.5);
        fillLit(cr, k.hair, cx - 5, cx + 5, 0.3);
    } else if (k.whiskers) {
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, cx + side * 4.7, 11.5);
            cairo_curve_to(cr, cx + side * 4.9, 16, cx + side * 4.2, 18.6, cx + side * 2.6, 19);
            cairo_curve_to(cr, cx + side * 3.2, 17, cx + side * 3.6, 14.6, cx + side * 3.7, 11.5);
            cairo_close_path(cr);
            fillRgba(cr, k.hair);
        }
    }
    // The villain enters this branch even when k.moustache is false.
    if (k.moustache || villain) {
        if (villain) {
            // Waxed points turned up, and a pointed beard on the chin.
            cairo_move_to(cr, cx, 16.8);
            cairo_curve_to(cr, cx - 2, 16.6, cx - 3.4, 17.6, cx - 4.2, 15.8);
            cairo_curve_to(cr, cx - 3.2, 17.2, cx - 1.6, 17.6, cx, 17.4);
            cairo_curve_to(cr, cx + 1.6, 17.6, cx + 3.2, 17.2, cx + 4.2, 15.8);
            cairo_curve_to(cr, cx + 3.4, 17.6, cx + 2, 16.6, cx, 16.8);
            fillRgba(cr, k.hair);
            cairo_move_to(cr, cx - 1, 18.8);
            cairo_line_to(cr, cx, 22);
            cairo_line_to(cr, cx + 1, 18.8);
            cairo_close_path(cr);
            fillRgba(cr, k.hair);
        } else {
            cairo_move_to(cr, cx - 2.9, 17.6);
            cairo_curve_to(cr, cx - 1.6, 16, cx + 1.6, 16, cx + 2.9, 17.6);
            cairo_curve_to(cr, cx + 1.2, 17.1, cx - 1.2, 17.1, cx - 2.9, 17.6);
            fillRgba(cr, k.hair);
        }
    }
    if (k.spectacles) {
        for (double side : {-1.0, 1.0}) {
            // new_sub_path keeps each lens circle from being joined by a line to the previous
            // point; both rims and the bridge go out in one stroke.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + side * 1.9, eyeY, 1.45, 0, 2 * M_PI);
        }
        cairo_move_to(cr, cx - 0.45, eyeY);
        cairo_line_to(cr, cx + 0.45, eyeY);
        cairo_set_source_rgb(cr, 0.55, 0.45, 0.2);
        cairo_set_line_width(cr, 0.35);
        cairo_stroke(cr);
    }
    // The shadow covers the eyes drawn above, so small glints are painted again on top of it to
    // keep the eyes visible.
    if (villain) {
        // The brim's shadow over the eyes, with the eyes glinting through.
        cairo_move_to(cr, cx - 4.8, 9.4);
        cairo_line_to(cr, cx + 4.8, 9.4);
        cairo_line_to(cr, cx + 4.8, 13.2);
        cairo_curve_to(cr, cx + 2, 15, cx - 2, 15, cx - 4.8, 13.2);
        cairo_close_path(cr);
        fillRgba(cr, {0.02, 0, 0.02, 0.6});
        for (double side : {-1.0, 1.0}) {
            cairo_arc(cr, cx + side * 1.9, eyeY, 0.3, 0, 2 * M_PI);
            fillRgba(cr, rgb(0xf0e0a0));
        }
    }
    // Last, so every hat covers hair and brow; the bonnet's crown was already drawn behind the
    // head.
    drawHat(cr, hat, cx, k);
}

// The names accepted as a hat override. It repeats the names drawHat tells apart, with bare among
// them though bare draws nothing, so the two must change together.
const char* const HATS[] = {"top", "bowler", "helmet", "deerstalker", "cap", "bonnet", "maidcap", "sailor", "bare"};

}  // namespace

// True exactly for the names in the role table.
bool isFigureRole(const std::string& role)
{
    return roleOf(role) != nullptr;
}

// Accepts only names listed in HATS; the comparison is exact.
bool isFigureHat(const std::string& hat)
{
    for (const char* h : HATS)
        if (hat == h)
            return true;
    return false;
}

// Throws std::runtime_error for an unknown role, or for a non-empty unknown hat, before any
// drawing; an empty hat keeps the role's own. Every random choice comes from the one Rng built
// here, in a fixed order, so moving, adding or removing a draw changes the figure each seed gives.
Canvas paintFigure(const std::string& roleName, double height, uint64_t seed, const std::string& hat)
{
    const Role* found = roleOf(roleName);
    if (!found)
        throw std::runtime_error("unknown figure role \"" + roleName + "\"");
    if (!hat.empty() && !isFigureHat(hat))
        throw std::runtime_error("unknown figure hat \"" + hat + "\"");
    // A copy, so the override below never touches the shared table; r.hat then points into the
    // caller's hat string, which lasts for this whole call.
    Role r = *found;
    if (!hat.empty())
        r.hat = hat.c_str();
    Rng rng(seed);
    // Every field is assigned below before any drawing reads it.
    Look k;
    const std::vector<int> skins = {0xf0c8a8, 0xe0b090, 0xc89070, 0xa87050, 0xf4d4bc, 0x8a5a3a};
    const std::vector<int> hairs = {0x2a1a10, 0x5a3a20, 0x8a6a3a, 0x3a2418, 0xa05a2a, 0x1a1614};
    k.skin = rgb(pick(rng, skins));
    // Only men may be grey; for women the chance is not drawn, as && stops first.
    k.grey = !r.woman && rng.chance(0.3);
    // Grey men draw a chance between two greys instead of picking from hairs, so the number of
    // draws differs by outcome.
    k.hair = k.grey ? rgb(rng.chance(0.5) ? 0x8a8884 : 0xb8b4ac) : rgb(pick(rng, hairs));
    // The villain's skin and hair are replaced after the draws, so those draws still happen and
    // later choices for the same seed stay aligned.
    if (r.dress == CLOAK)
        k.skin = rgb(0xd8c8b8), k.hair = rgb(0x141014);
    // The scholar's hair is drawn again between two greys, an extra draw only this role makes.
    if (r.dress == ACADEMIC)
        k.hair = rgb(rng.chance(0.6) ? 0xb0aca4 : 0x6a6660);
    // The role's coat, varied in brightness by a factor from 0.9 to 1.12.
    k.coat = shade(rgb(pick(rng, r.coats)), rng.range(0.9, 1.12));
    k.second = rgb(pick(rng, r.seconds));
    // Only the gentleman may get the alternative trousers, and the chance is drawn only for him.
    k.trousers = r.dress == FROCK && std::string(r.name) == "gentleman" && rng.chance(0.5) ? rgb(0x5a5650) : rgb(r.trousers);
    // Tested in this order: a bonnet becomes a lighter coat and a maid's cap a fixed colour.
    // Otherwise, with no override, the role's own colour is used. An overridden top or bowler
    // becomes a fixed dark colour, and any other overridden hat a slightly darker coat. For
    // example, a worker given the helmet gets shade(coat, 0.9).
    k.hatColour = std::string(r.hat) == "bonnet"    ? shade(k.coat, 1.25)
                  : std::string(r.hat) == "maidcap" ? rgb(0xf0ece0)
                  : hat.empty()                     ? rgb(r.hatColour)
                  : std::string(r.hat) == "top" || std::string(r.hat) == "bowler" ? rgb(0x1e1a1a)
                                                                                  : shade(k.coat, 0.9);
    // The villain's build is fixed without a draw, so he consumes one draw fewer here.
    k.build = r.dress == CLOAK ? 0.92 : rng.range(0.92, 1.1);
    // One uniform draw decides facial hair by bands: below 0.15 a beard, 0.15 to 0.35 whiskers,
    // below 0.75 a moustache. So 0.2 gives moustache and whiskers, 0.5 a moustache only, and 0.8
    // none; a PEAJACKET always adds the beard.
    const double facial = rng.uniform();
    k.moustache = !r.woman && facial < 0.75;
    k.whiskers = !r.woman && facial < 0.35 && facial >= 0.15;
    k.beard = !r.woman && (facial < 0.15 || r.dress == PEAJACKET);
    // The scholar always wears spectacles, with no draw; other men get them with chance 0.12, and
    // women draw nothing.
    k.spectacles = r.dress == ACADEMIC || (!r.woman && rng.chance(0.12));
    // Women stand with hands together (pose 2) or arms down (0); men with arms down (0) or a hand
    // on the hip (1).
    k.pose = r.woman ? (rng.chance(0.6) ? 2 : 0) : rng.between(0, 1);

    // All drawing is in the 100-unit design box; women and the cloak get a box 50 wide for skirt
    // and cloak, the rest 46. Height 180 gives unit 1.8 and a canvas of ceil(46*1.8) = 83 by 180
    // pixels.
    const double unit = height / 100.0, boxW = r.woman || r.dress == CLOAK ? 50 : 46;
    Canvas out(static_cast<int>(std::ceil(boxW * unit)), static_cast<int>(std::ceil(height)));
    cairo_t* cr = out.cr();
    // After this scale every coordinate and line width below is in design units.
    cairo_scale(cr, unit, unit);
    const double cx = boxW / 2;
    // With build 1 this is 9.6, giving a man's waist of 7.68; the range of build gives 8.83 to
    // 10.56.
    const double sw = 9.6 * k.build;  // half the shoulders' width
    const double waist = r.woman ? 5 : sw * 0.8;
    const Rgba shoe = rgb(0x1a1410), shirt = rgb(0xeeeae0);

    // Behind the body: the villain's cloak, the scholar's gown.
    if (r.dress == CLOAK) {
        cairo_move_to(cr, cx - sw, 23);
        cairo_curve_to(cr, cx - sw - 6, 40, cx - sw - 10, 70, cx - sw - 12, 90);
        cairo_line_to(cr, cx + sw + 12, 90);
        cairo_curve_to(cr, cx + sw + 10, 70, cx + sw + 6, 40, cx + sw, 23);
        cairo_close_path(cr);
        // Lit across the full hem width at y 90, from cx-sw-12 to cx+sw+12.
        fillLit(cr, rgb(0x1a161e), cx - sw - 12, cx + sw + 12);
    } else if (r.dress == ACADEMIC) {
        cairo_move_to(cr, cx - sw, 23);
        cairo_line_to(cr, cx - sw - 5, 92);
        cairo_line_to(cr, cx + sw + 5, 92);
        cairo_line_to(cr, cx + sw, 23);
        cairo_close_path(cr);
        fillLit(cr, k.coat, cx - sw - 5, cx + sw + 5);
    }

    // Legs and shoes; under a gown only the shoes' tips show.
    if (!r.woman) {
        // stance is drawn once for both legs and puts the ankles 3.4 to 4.8 from the centre line;
        // the sailor's legs are wider.
        const double stance = rng.range(0.4, 1.8), wide = r.dress == PEAJACKET ? 5.6 : 4.8;
        for (double side : {-1.0, 1.0}) {
            const double hipX = cx + side * 3.4, ankleX = cx + side * (3 + stance);
            // Hip at y 48, knee at 72 half way out, ankle at 94; the thigh is 0.6 wider than the
            // shin.
            limb(cr, {{hipX, 48}, {cx + side * (3.2 + stance * 0.5), 72}, {ankleX, 94}}, {wide + 0.6, wide}, k.trousers, cx - 8,
                 cx + 8);
            cairo_move_to(cr, ankleX - 2.6, 98.8);
            // The toe reaches 1.5 further on the outer side, so each shoe points outward.
            cairo_curve_to(cr, ankleX - 2.8, 95, ankleX + 2, 95, ankleX + side * 1.5 + 2.6, 98.8);
            cairo_close_path(cr);
            fillLit(cr, shoe, ankleX - 3, ankleX + 3);
        }
    } else {
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, cx + side * 4, 98.8, 2.8, 1.2);
            fillLit(cr, shoe, cx - 8, cx + 8);
        }
    }

    // The skirt: a bell from the waist, fuller behind, with a flounced hem.
    if (r.woman) {
        // flare is the hem's half width, 16 to 19.5 units; the waist sits at y 42, 5 units each
        // side.
        const double flare = rng.range(16, 19.5), waistY = 42;
        cairo_move_to(cr, cx - waist, waistY);
        cairo_curve_to(cr, cx - 9, 56, cx - flare + 1, 76, cx - flare, 98);
        cairo_curve_to(cr, cx - 6, 99.4, cx + 6, 99.4, cx + flare, 98);
        cairo_curve_to(cr, cx + flare - 1, 76, cx + 9, 56, cx + waist, waistY);
        cairo_close_path(cr);
        fillLit(cr, k.coat, cx - flare, cx + flare);
        // Folds falling from the waist.
        for (double f : {-0.55, -0.2, 0.2, 0.55}) {
            cairo_move_to(cr, cx + f * waist * 1.6, waistY + 3);
            cairo_curve_to(cr, cx + f * 10, 62, cx + f * flare * 0.9, 80, cx + f * flare * 1.05, 97);
        }
        cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
        if (r.dress == GOWN) {
            // Two flounces round the hem, and an overskirt drawn back.
            for (double y : {86.0, 92.0}) {
                // Each flounce is a little narrower than the hem: factor 0.86 at y 86 and 0.98 at
                // y 92, so flare 18 gives half widths 15.48 and 17.64.
                const double half = flare * (0.86 + (y - 86) * 0.02);
                cairo_move_to(cr, cx - half, y);
                // Eight scallops, each a quarter of half wide, span the full width of 2*half.
                for (int s = 0; s < 8; ++s) {
                    const double x0 = cx - half + s * half / 4;
                    cairo_curve_to(cr, x0 + half / 16, y + 1.6, x0 + half * 3 / 16, y + 1.6, x0 + half / 4, y);
                }
                cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
                cairo_set_line_width(cr, 0.6);
                cairo_stroke(cr);
            }
            // An overskirt draped across the hips and gathered up behind.
            cairo_move_to(cr, cx - waist - 0.5, waistY + 1);
            cairo_curve_to(cr, cx - 10, 52, cx - 12.5, 58, cx - 12, 64);
            cairo_curve_to(cr, cx - 6, 60, cx + 6, 60, cx + 12, 64);
            cairo_curve_to(cr, cx + 12.5, 58, cx + 10, 52, cx + waist + 0.5, waistY + 1);
            cairo_close_path(cr);
            fillLit(cr, shade(k.coat, 0.82), cx - 12, cx + 12, 0.35);
            // Two drape lines across the overskirt, the lower one 1.35 wider on each side.
            for (double y : {50.0, 54.5}) {
                cairo_move_to(cr, cx - 9.5 - (y - 50) * 0.3, y);
                cairo_curve_to(cr, cx - 4, y + 4.5, cx + 4, y + 4.5, cx + 9.5 + (y - 50) * 0.3, y);
            }
            cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
            cairo_set_line_width(cr, 0.6);
            cairo_stroke(cr);
        } else {
            // The maid's apron.
            cairo_move_to(cr, cx - 5.4, waistY);
            cairo_line_to(cr, cx + 5.4, waistY);
            cairo_line_to(cr, cx + 9.5, 88);
            cairo_curve_to(cr, cx + 4, 89, cx - 4, 89, cx - 9.5, 88);
            cairo_close_path(cr);
            fillLit(cr, shirt, cx - 9, cx + 9);
        }
    }

    // The body: bodice, tunic, coat or jacket.
    if (r.woman) {
        // The bodice comes to a point at y 45.5, below the skirt's top at 42, so it covers the
        // join.
        cairo_move_to(cr, cx - 2.8, 21);
        cairo_curve_to(cr, cx - sw + 1, 21, cx - sw + 0.4, 23, cx - sw + 0.6, 25);
        cairo_curve_to(cr, cx - 7, 32, cx - waist - 0.4, 37, cx - waist, 42);
        cairo_line_to(cr, cx, 45.5);
        cairo_line_to(cr, cx + waist, 42);
        cairo_curve_to(cr, cx + waist + 0.4, 37, cx + 7, 32, cx + sw - 0.6, 25);
        cairo_curve_to(cr, cx + sw - 0.4, 23, cx + sw - 1, 21, cx + 2.8, 21);
        cairo_close_path(cr);
        fillLit(cr, r.dress == DRESS ? k.coat : shade(k.coat, 1.08), cx - sw, cx + sw);
        if (r.dress == DRESS) {
            // The apron's bib and straps.
            cairo_move_to(cr, cx - 3.6, 30);
            cairo_line_to(cr, cx + 3.6, 30);
            cairo_line_to(cr, cx + 4.6, 42);
            cairo_line_to(cr, cx - 4.6, 42);
            cairo_close_path(cr);
            fillLit(cr, shirt, cx - 4, cx + 4, 0.3);
        } else {
            // A row of buttons down the bodice and a lace collar with a brooch.
            for (double y = 26; y < 43; y += 3) {
                cairo_arc(cr, cx, y, 0.4, 0, 2 * M_PI);
                fillRgba(cr, shade(k.coat, 0.6));
            }
        }
        // The collar, drawn for both women's dresses: the shirt colour for the maid and the second
        // colour for the lady.
        cairo_move_to(cr, cx - 2.8, 20.2);
        cairo_line_to(cr, cx + 2.8, 20.2);
        cairo_line_to(cr, cx + 2.6, 23);
        cairo_line_to(cr, cx - 2.6, 23);
        cairo_close_path(cr);
        fillLit(cr, r.dress == DRESS ? shirt : k.second, cx - 3, cx + 3, 0.3);
        if (r.dress == GOWN) {
            ellipse(cr, cx, 23.4, 0.9, 1.1);
            fillLit(cr, rgb(0xc8a048), cx - 1, cx + 1, 0.25);
        }
    } else {
        // Hem height by dress: 80 for the greatcoat, 74 for frock, cloak and the academic gown, 60
        // for the tunic, 56 for the pea jacket, 48 for shirtsleeves.
        const double hem = r.dress == FROCK || r.dress == GREATCOAT || r.dress == CLOAK ? (r.dress == GREATCOAT ? 80 : 74)
                           : r.dress == TUNIC                                        ? 60
                           : r.dress == PEAJACKET                                    ? 56
                           : r.dress == SHIRTSLEEVES                                 ? 48
                                                                                     : 74;
        // How far past the waist the coat spreads at the hem on each side.
        const double skirt = r.dress == GREATCOAT ? 4 : r.dress == FROCK || r.dress == CLOAK ? 2.4 : 0.6;
        // In shirtsleeves the body is the shirt in k.second; the waistcoat over it takes k.coat.
        const Rgba body = r.dress == SHIRTSLEEVES ? k.second : k.coat;
        cairo_move_to(cr, cx - 2.8, 20.6);
        cairo_curve_to(cr, cx - sw + 1.6, 20.8, cx - sw, 22, cx - sw, 25);
        cairo_curve_to(cr, cx - sw + 0.2, 32, cx - waist - 0.4, 38, cx - waist, 44);
        cairo_line_to(cr, cx - waist - skirt, hem);
        cairo_line_to(cr, cx + waist + skirt, hem);
        cairo_line_to(cr, cx + waist, 44);
        cairo_curve_to(cr, cx + waist + 0.4, 38, cx + sw - 0.2, 32, cx + sw, 25);
        cairo_curve_to(cr, cx + sw, 22, cx + sw - 1.6, 20.8, cx + 2.8, 20.6);
        cairo_close_path(cr);
        fillLit(cr, body, cx - sw, cx + sw);
        if (r.dress == FROCK || r.dress == GREATCOAT || r.dress == CLOAK) {
            // The skirts part below the waist; a waistcoat and shirt front
            // show between the lapels.
            cairo_move_to(cr, cx, 45);
            cairo_line_to(cr, cx - 3, hem);
            cairo_line_to(cr, cx + 3, hem);
            cairo_close_path(cr);
            fillRgba(cr, shade(k.trousers, 0.9));
            cairo_move_to(cr, cx - 4.2, 22);
            cairo_line_to(cr, cx + 4.2, 22);
            cairo_line_to(cr, cx + 3.6, 45);
            cairo_line_to(cr, cx - 3.6, 45);
            cairo_close_path(cr);
            fillLit(cr, r.dress == CLOAK ? rgb(0x2a2028) : k.second, cx - 4, cx + 4, 0.3);
            // Five buttons, at y 31 to 43.
            for (double y = 31; y < 44; y += 3) {
                cairo_arc(cr, cx, y, 0.4, 0, 2 * M_PI);
                fillRgba(cr, rgb(0xc8a850));
            }
            // Of the roles in the table, only the gentleman has both a frock and a cane; the
            // villain also carries a cane but is left out.
            if (r.carries == CANE && r.dress != CLOAK) {
                // A watch chain across the waistcoat.
                cairo_move_to(cr, cx - 3.4, 38);
                cairo_curve_to(cr, cx - 1.5, 41, cx + 1.5, 41, cx + 3.4, 38);
                cairo_set_source_rgb(cr, 0.85, 0.7, 0.3);
                cairo_set_line_width(cr, 0.35);
                cairo_stroke(cr);
            }
            cairo_move_to(cr, cx - 2.6, 21);
            cairo_line_to(cr, cx + 2.6, 21);
            cairo_line_to(cr, cx, 29);
            cairo_close_path(cr);
            fillRgba(cr, shirt);
            // Cravat.
            cairo_move_to(cr, cx - 2, 21.4);
            cairo_line_to(cr, cx + 2, 21.4);
            cairo_line_to(cr, cx + 0.9, 25.5);
            cairo_line_to(cr, cx - 0.9, 25.5);
            cairo_close_path(cr);
            fillRgba(cr, r.dress == CLOAK ? rgb(0x0a0a0c) : shade(k.second, 0.55));
            // The lapels, mirrored, running from the collar down to the waist at y 44.
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, cx + side * 2.8, 20.8);
                cairo_line_to(cr, cx + side * 6.4, 24);
                cairo_line_to(cr, cx + side * 4.6, 26);
                cairo_line_to(cr, cx + side * 3.8, 44);
                cairo_line_to(cr, cx + side * 3.2, 44);
                cairo_close_path(cr);
                fillLit(cr, shade(k.coat, 0.85), cx - 6, cx + 6, 0.3);
            }
        } else if (r.dress == TUNIC) {
            // Buttoned to the throat, with a belt and a high collar.
            cairo_move_to(cr, cx, 22);
            cairo_line_to(cr, cx, hem);
            outline(cr, 0.35);
            // Nine buttons at y 25 to 57, just right of the closing line.
            for (double y = 25; y < 58; y += 4) {
                cairo_arc(cr, cx + 0.9, y, 0.55, 0, 2 * M_PI);
                fillRgba(cr, rgb(0xd8d0c0));
            }
            // The belt spans the waist with 0.2 spare on each side; its buckle follows.
            cairo_rectangle(cr, cx - waist - 0.2, 43, 2 * waist + 0.4, 2.4);
            fillLit(cr, rgb(0x141414), cx - waist, cx + waist, 0.3);
            cairo_rectangle(cr, cx - 1.2, 43, 2.4, 2.4);
            fillRgba(cr, rgb(0xb8b0a0));
            cairo_rectangle(cr, cx - 3, 19.6, 6, 2.4);
            fillLit(cr, k.coat, cx - 3, cx + 3, 0.3);
        } else if (r.dress == PEAJACKET) {
            // Double-breasted, the collar turned up, a jersey beneath.
            cairo_move_to(cr, cx - 2.6, 21);
            cairo_line_to(cr, cx + 2.6, 21);
            cairo_line_to(cr, cx, 27);
            cairo_close_path(cr);
            fillRgba(cr, k.second);
            for (double side : {-1.0, 1.0}) {
                // Four buttons per side at y 31 to 49, two rows for the double-breasted front.
                for (double y = 31; y < 54; y += 6) {
                    cairo_arc(cr, cx + side * 3, y, 0.6, 0, 2 * M_PI);
                    fillRgba(cr, rgb(0xc8b070));
                }
                cairo_move_to(cr, cx + side * 2.6, 20.6);
                cairo_line_to(cr, cx + side * 7, 22);
                cairo_line_to(cr, cx + side * 3.6, 28);
                cairo_close_path(cr);
                fillLit(cr, shade(k.coat, 1.1), cx - 7, cx + 7, 0.3);
            }
            cairo_move_to(cr, cx + 1.5, 27);
            cairo_line_to(cr, cx + 1.5, 56);
            outline(cr, 0.35);
        } else if (r.dress == SHIRTSLEEVES) {
            // A waistcoat over the shirt, a neckerchief and braces' buttons.
            cairo_move_to(cr, cx - sw + 1.6, 23.5);
            cairo_line_to(cr, cx - 2, 23);
            cairo_line_to(cr, cx, 30);
            cairo_line_to(cr, cx + 2, 23);
            cairo_line_to(cr, cx + sw - 1.6, 23.5);
            cairo_line_to(cr, cx + waist, 44);
            cairo_line_to(cr, cx + waist + 0.6, 49);
            cairo_line_to(cr, cx - waist - 0.6, 49);
            cairo_line_to(cr, cx - waist, 44);
            cairo_close_path(cr);
            fillLit(cr, k.coat, cx - sw, cx + sw);
            // Five buttons, at y 32 to 46.
            for (double y = 32; y < 47; y += 3.5) {
                cairo_arc(cr, cx + 0.6, y, 0.45, 0, 2 * M_PI);
                fillRgba(cr, rgb(0x8a7a5a));
            }
            cairo_move_to(cr, cx - 3, 20.6);
            cairo_curve_to(cr, cx - 1, 23.6, cx + 1, 23.6, cx + 3, 20.6);
            cairo_line_to(cr, cx + 1.4, 25);
            cairo_line_to(cr, cx, 23.6);
            cairo_close_path(cr);
            fillRgba(cr, rgb(0x9a3a2a));
        } else if (r.dress == ACADEMIC) {
            cairo_move_to(cr, cx - 2.6, 21);
            cairo_line_to(cr, cx + 2.6, 21);
            cairo_line_to(cr, cx, 28);
            cairo_close_path(cr);
            fillRgba(cr, shirt);
            cairo_move_to(cr, cx - 1.6, 21.2);
            cairo_line_to(cr, cx + 1.6, 21.2);
            cairo_line_to(cr, cx, 23);
            cairo_close_path(cr);
            fillRgba(cr, rgb(0x101010));
        }
        // Drawn after the body branch, so the cape and scarf cover the coat's shoulders.
        if (r.dress == GREATCOAT) {
            // A scarf wound at the throat, and a shoulder cape.
            cairo_move_to(cr, cx - sw, 24.5);
            cairo_curve_to(cr, cx - sw - 2, 30, cx - sw - 2, 33, cx - sw - 1.6, 35);
            cairo_line_to(cr, cx + sw + 1.6, 35);
            cairo_curve_to(cr, cx + sw + 2, 33, cx + sw + 2, 30, cx + sw, 24.5);
            cairo_curve_to(cr, cx + sw, 21.6, cx + 3, 20.8, cx, 20.8);
            cairo_curve_to(cr, cx - 3, 20.8, cx - sw, 21.6, cx - sw, 24.5);
            cairo_close_path(cr);
            fillLit(cr, shade(k.coat, 1.05), cx - sw - 2, cx + sw + 2);
            cairo_rectangle(cr, cx - 3.2, 19.6, 6.4, 3.4);
            fillLit(cr, k.second, cx - 3, cx + 3, 0.3);
            cairo_move_to(cr, cx + 1.5, 22.6);
            cairo_line_to(cr, cx + 3.6, 33);
            cairo_line_to(cr, cx + 1, 33);
            cairo_close_path(cr);
            fillLit(cr, k.second, cx, cx + 4, 0.3);
        }
    }

    // Arms: sleeves from the shoulder through the elbow, and the hands.
    const double shoulderY = 25;
    // Shirtsleeves show the shirt colour; the lady's sleeves match her lighter bodice; everyone
    // else wears the coat.
    const Rgba sleeve = r.dress == SHIRTSLEEVES ? k.second : r.woman && r.dress == GOWN ? shade(k.coat, 1.08) : k.coat;
    // The glove chance is drawn only for a GOWN; the villain always has dark gloves and everyone
    // else bare hands.
    const Rgba glove = r.dress == CLOAK ? rgb(0x141216) : r.dress == GOWN && rng.chance(0.5) ? rgb(0xece4d4) : k.skin;
    Pt hands[2];
    // s 0 is the arm at the image's left (side -1), s 1 at the right; hands keeps each wrist for
    // the items drawn later.
    for (int s = 0; s < 2; ++s) {
        const double side = s ? 1 : -1;
        const double sx = cx + side * (sw - 1.6);
        Pt elbow{cx + side * (sw + 0.8), 37}, wrist{cx + side * (sw + 1.2), 50};
        // Pose 1 puts only the left arm on the hip, while pose 2 brings both hands together. A
        // raised arm for lens or book is used only when neither applies.
        const bool onHip = k.pose == 1 && s == 0, together = k.pose == 2;
        const bool busy = (r.carries == LENS && s == 1) || (r.carries == BOOK && s == 1);
        if (onHip) {
            elbow = {cx + side * (sw + 5.5), 36};
            wrist = {cx + side * (waist + 1.2), 44};
        } else if (together) {
            elbow = {cx + side * (sw + 0.6), 36};
            wrist = {cx + side * 1.6, 44.5};
        } else if (busy) {
            elbow = {cx + side * (sw + 1.8), 39};
            // The lens hand rises to y 33 and the book hand to 40, both pulled in from the
            // shoulder line.
            wrist = {cx + side * (sw - 2.4), r.carries == LENS ? 33.0 : 40.0};
        }
        // Women's arms are thinner and do not scale with build.
        const double upper = r.woman ? 4 : 4.8 * k.build, fore = r.woman ? 3.2 : 4 * k.build;
        if (r.dress == SHIRTSLEEVES) {
            // Sleeves rolled to the elbow.
            limb(cr, {{sx, shoulderY}, elbow}, {upper}, sleeve, cx - sw - 4, cx + sw + 4);
            // The bare forearm is 0.8 thinner than a sleeved one.
            limb(cr, {elbow, wrist}, {fore - 0.8}, k.skin, cx - sw - 4, cx + sw + 4);
            // A short dark line across the elbow marks the rolled sleeve's edge.
            cairo_move_to(cr, elbow.x - 2.2, elbow.y - 0.4);
            cairo_line_to(cr, elbow.x + 2.2, elbow.y + 0.4);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
            cairo_set_line_width(cr, 0.9);
            cairo_stroke(cr);
        } else {
            limb(cr, {{sx, shoulderY}, elbow, wrist}, {upper, fore}, sleeve, cx - sw - 4, cx + sw + 4);
            if (r.dress != GOWN && r.dress != DRESS) {
                // A white cuff at the wrist.
                const double dx = wrist.x - elbow.x, dy = wrist.y - elbow.y, len = std::hypot(dx, dy);
                cairo_move_to(cr, wrist.x - dx / len * 0.8, wrist.y - dy / len * 0.8);
                cairo_line_to(cr, wrist.x, wrist.y);
                cairo_set_line_width(cr, fore - 0.4);
                cairo_set_source_rgb(cr, shirt.r, shirt.g, shirt.b);
                cairo_stroke(cr);
            }
        }
        hands[s] = wrist;
        // The hand hangs 1.6 below the wrist; some carried items draw the same ellipse again, to
        // put the hand over them.
        ellipse(cr, wrist.x + side * 0.2, wrist.y + 1.6, 1.7, 2.1);
        fillLit(cr, glove, wrist.x - 2, wrist.x + 2, 0.35);
    }
    if (r.cape) {
        // The inspector's short cape over the shoulders.
        cairo_move_to(cr, cx - 3, 20.8);
        cairo_curve_to(cr, cx - sw - 1, 21, cx - sw - 3, 25, cx - sw - 4, 38);
        cairo_curve_to(cr, cx - 6, 40, cx + 6, 40, cx + sw + 4, 38);
        cairo_curve_to(cr, cx + sw + 3, 25, cx + sw + 1, 21, cx + 3, 20.8);
        cairo_line_to(cr, cx + 1.5, 30);
        cairo_line_to(cr, cx - 1.5, 30);
        cairo_close_path(cr);
        fillLit(cr, shade(k.coat, 1.05), cx - sw - 4, cx + sw + 4);
        // Its check.
        for (double x = cx - sw - 2; x < cx + sw + 3; x += 3.2) {
            cairo_move_to(cr, x, 23);
            cairo_line_to(cr, x + (x - cx) * 0.15, 38);
        }
        cairo_move_to(cr, cx - sw - 2, 31);
        cairo_line_to(cr, cx + sw + 2, 31);
        cairo_set_source_rgba(cr, 0.15, 0.08, 0.04, 0.35);
        cairo_set_line_width(cr, 0.3);
        cairo_stroke(cr);
    }
    if (r.dress == CLOAK) {
        // The cloak's front edges turned back on its red lining, and its
        // high collar standing up beside the face.
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, cx + side * sw, 23);
            cairo_curve_to(cr, cx + side * (sw + 4), 40, cx + side * (sw + 7), 70, cx + side * (sw + 9), 89);
            cairo_line_to(cr, cx + side * (sw + 12), 90);
            cairo_curve_to(cr, cx + side * (sw + 10), 70, cx + side * (sw + 6), 40, cx + side * (sw + 1.5), 22);
            cairo_close_path(cr);
            fillLit(cr, k.second, cx - sw - 12, cx + sw + 12, 0.3);
            cairo_move_to(cr, cx + side * 2.6, 21.4);
            cairo_line_to(cr, cx + side * 7.6, 12);
            cairo_line_to(cr, cx + side * 9.4, 23.4);
            cairo_close_path(cr);
            fillLit(cr, rgb(0x1a161e), cx - 9, cx + 9, 0.35);
        }
    }

    // Painted after body, arms and collars, so the neck and face sit over them.
    drawHead(cr, r, cx, k);

    // What they carry.
    const Pt right = hands[1];
    if (r.carries == CANE) {
        cairo_move_to(cr, right.x, right.y + 1);
        cairo_line_to(cr, right.x + 1.6, 98.6);
        cairo_set_source_rgb(cr, 0.18, 0.1, 0.05);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
        // The knob at the cane's top: silver for the villain, gold for everyone else.
        cairo_arc(cr, right.x, right.y + 0.6, 1.3, 0, 2 * M_PI);
        fillRgba(cr, r.dress == CLOAK ? rgb(0xc8c8d0) : rgb(0xd8b848));
        // The hand again, over the cane's top, so it seems to grip it.
        ellipse(cr, right.x + 0.2, right.y + 1.6, 1.7, 2.1);
        fillLit(cr, glove, right.x - 2, right.x + 2, 0.35);
    } else if (r.carries == LANTERN) {
        // The lantern hangs 10 below the hand; its glow is painted first and fades to transparent
        // at radius 11.
        const double lx = right.x, ly = right.y + 10;
        cairo_pattern_t* glow = cairo_pattern_create_radial(lx, ly, 0, lx, ly, 11);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.85, 0.45, 0.6);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.85, 0.45, 0);
        cairo_set_source(cr, glow);
        cairo_arc(cr, lx, ly, 11, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
        cairo_move_to(cr, lx, right.y + 2);
        cairo_line_to(cr, lx, ly - 4.5);
        outline(cr, 0.5);
        // The lit glass body, filled and then outlined with the path kept, then its dark cap on
        // top.
        roundedRect(cr, lx - 2.6, ly - 4.5, 5.2, 8, 1);
        cairo_set_source_rgb(cr, 1, 0.82, 0.4);
        cairo_fill_preserve(cr);
        outline(cr, 0.6);
        cairo_rectangle(cr, lx - 3, ly - 5.2, 6, 1.2);
        fillLit(cr, rgb(0x2a2420), lx - 3, lx + 3, 0.3);
    } else if (r.carries == BOOK) {
        // The book lies to the left of the raised hand, with a gold spine strip, and the hand is
        // redrawn over it.
        cairo_rectangle(cr, right.x - 5.5, right.y - 3, 6, 8);
        fillLit(cr, rgb(0x6a1a1a), right.x - 5, right.x);
        cairo_rectangle(cr, right.x - 5, right.y - 2.6, 0.8, 7.2);
        fillRgba(cr, rgb(0xc8a048));
        ellipse(cr, right.x + 0.2, right.y + 1.6, 1.7, 2.1);
        fillLit(cr, glove, right.x - 2, right.x + 2, 0.35);
    } else if (r.carries == LENS) {
        // A magnifying glass raised to the chest.
        cairo_move_to(cr, right.x, right.y + 1.5);
        cairo_line_to(cr, right.x + 2.2, right.y - 3);
        cairo_set_source_rgb(cr, 0.25, 0.14, 0.06);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_arc(cr, right.x + 3.6, right.y - 6, 3.2, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.8, 0.9, 1, 0.45);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.72, 0.6, 0.3);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        ellipse(cr, right.x + 0.2, right.y + 1.6, 1.7, 2.1);
        fillLit(cr, glove, right.x - 2, right.x + 2, 0.35);
    } else if (r.carries == TRUNCHEON) {
        // The truncheon hangs 10 units down from the left hand, drawn after it.
        cairo_move_to(cr, hands[0].x, hands[0].y + 2);
        cairo_line_to(cr, hands[0].x - 0.6, hands[0].y + 12);
        cairo_set_source_rgb(cr, 0.12, 0.08, 0.05);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    // Only a woman with arms down may carry a reticule, and this last draw happens only for her.
    if (r.woman && k.pose == 0 && rng.chance(0.6)) {
        // A reticule hanging from the wrist.
        const Pt& h = hands[1];
        cairo_move_to(cr, h.x, h.y + 2);
        cairo_line_to(cr, h.x - 1, h.y + 6);
        cairo_line_to(cr, h.x + 1, h.y + 6);
        cairo_close_path(cr);
        outline(cr, 0.3);
        ellipse(cr, h.x, h.y + 8.5, 2.4, 3);
        fillLit(cr, shade(k.coat, 0.7), h.x - 2, h.x + 2, 0.35);
    }
    return out;
}
