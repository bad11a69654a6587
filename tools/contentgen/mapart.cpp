// The city map: a parchment map of the city with its river and streets, a
// skyline strip over a scrolling sky, the river's shimmer, the 22 places of
// content/places.txt as overlays and the pulsing markers of the places a
// case enables. The map is 625 x 600 and is drawn at x = 175.
#include "output.h"
#include "paint.h"
#include "widgets.h"

#include <algorithm>
#include <cmath>

namespace {

// Every full-map canvas is MW x MH; SKY is the height of the skyline strip at the top, so the map
// proper runs from y = SKY down to MH.
const int MW = 625, MH = 600, SKY = 96;

// n numbers the place in overlay names, x and y are map pixels, and kind selects the pictogram.
struct Place {
    std::string name;
    int n;
    double x, y;
    std::string kind;
};

// places.txt is read again on each call; a place that lacks n, x, y or kind throws ManifestError
// from the Entry accessors.
std::vector<Place> readPlaces(const Job& job)
{
    std::vector<Place> places;
    for (const Entry& e : readManifest(job.contentDir + "/places.txt"))
        places.push_back(Place{e.name, e.integer("n"), e.num("x"), e.num("y"), e.str("kind")});
    return places;
}

// The river's centre line, map pixels, west to east.
const double RIVER[][2] = {{-20, 196}, {60, 205}, {130, 240}, {215, 300}, {270, 370},
                           {330, 420}, {420, 452}, {520, 474}, {600, 492}, {650, 500}};
// The first and last river points lie beyond the map edges, so the stroked river runs off both
// sides.
const int RIVER_POINTS = sizeof RIVER / sizeof RIVER[0];

// Each segment is a cubic whose two control points sit at the segment's horizontal midpoint, one
// at the start height and one at the end height, so the river leaves and enters every point
// horizontally. From (60,205) to (130,240) the controls are (95,205) and (95,240). The path is
// only built here; callers stroke it.
void riverPath(cairo_t* cr, double widen)
{
    cairo_new_path(cr);
    cairo_move_to(cr, RIVER[0][0], RIVER[0][1]);
    for (int i = 1; i < RIVER_POINTS; ++i) {
        const double* a = RIVER[i - 1];
        const double* b = RIVER[i];
        cairo_curve_to(cr, a[0] + (b[0] - a[0]) * 0.5, a[1], a[0] + (b[0] - a[0]) * 0.5, b[1], b[0], b[1]);
    }
    (void)widen;
}

void drawStreets(const Canvas& c, Rng& rng)
{
    cairo_t* cr = c.cr();
    // City blocks: hatched rectangles between a loose grid of streets.
    for (double y = SKY + 20; y < MH; y += 46) {
        for (double x = 10; x < MW; x += 58) {
            const double bx = x + rng.range(-4, 4), by = y + rng.range(-4, 4);
            const double bw = rng.range(34, 48), bh = rng.range(26, 36);
            cairo_save(cr);
            cairo_translate(cr, bx + bw / 2, by + bh / 2);
            cairo_rotate(cr, rng.range(-0.08, 0.08));
            cairo_rectangle(cr, -bw / 2, -bh / 2, bw, bh);
            cairo_set_source_rgba(cr, 0.55, 0.38, 0.22, 0.35);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 0.38, 0.22, 0.1, 0.55);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
    // Main avenues.
    cairo_set_source_rgba(cr, 0.93, 0.85, 0.68, 0.9);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, 0, 160);
    cairo_curve_to(cr, 200, 150, 400, 190, MW, 170);
    cairo_move_to(cr, 230, SKY);
    cairo_curve_to(cr, 260, 300, 200, 450, 230, MH);
    cairo_move_to(cr, 0, 430);
    cairo_curve_to(cr, 150, 420, 350, 520, MW, 580);
    cairo_move_to(cr, 430, SKY);
    cairo_curve_to(cr, 440, 250, 520, 380, 500, MH);
    // All four avenues are stroked together at one width; the first is then redrawn as a thin dark
    // centre line.
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 0.38, 0.22, 0.1, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, 0, 160);
    cairo_curve_to(cr, 200, 150, 400, 190, MW, 170);
    cairo_stroke(cr);
}

// citymap NAME: the map picture with the skyline strip; transparent sky.
void paintCityMap(Job& job, const Entry& e)
{
    Canvas out(MW, MH);
    cairo_t* cr = out.cr();
    // The rng and the parchment both take the name's seed, so the same entry name always gives the
    // same map.
    Rng rng(Rng::seedOf(e.name));
    Canvas paper = parchmentTexture(MW, MH - SKY, Rng::seedOf(e.name), rgb(0xe8d3a2));
    cairo_rectangle(cr, 0, SKY, MW, MH - SKY);
    // The texture is only MH - SKY tall and is placed at y = SKY, so it fills the map area below
    // the strip.
    fillWithTexture(cr, paper, 0, SKY);
    cairo_new_path(cr);
    // This save and clip keep everything up to the compass out of the strip; the second restore
    // after the compass undoes them.
    cairo_save(cr);
    cairo_rectangle(cr, 0, SKY, MW, MH - SKY);
    cairo_clip(cr);
    drawStreets(out, rng);
    // Parks.
    for (const double* park : {(const double[]){250, 555, 60}, (const double[]){90, 555, 40},
                               (const double[]){60, 120, 30}}) {
        for (int k = 0; k < 26; ++k) {
            const double a = rng.range(0, 2 * M_PI), r = rng.range(0, park[2]);
            // The y offset is squashed by 0.6, so each park is an ellipse; each park triple gives
            // centre x, centre y and radius.
            cairo_arc(cr, park[0] + std::cos(a) * r, park[1] + std::sin(a) * r * 0.6, rng.range(4, 8), 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.35, 0.45, 0.22, 0.55);
            cairo_fill(cr);
        }
    }
    // River: bank, water, darker channel.
    riverPath(cr, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 44);
    cairo_set_source_rgba(cr, 0.42, 0.32, 0.2, 0.8);
    cairo_stroke(cr);
    riverPath(cr, 0);
    cairo_set_line_width(cr, 36);
    cairo_set_source_rgb(cr, 0.46, 0.58, 0.62);
    cairo_stroke(cr);
    riverPath(cr, 0);
    cairo_set_line_width(cr, 16);
    cairo_set_source_rgba(cr, 0.3, 0.42, 0.5, 0.6);
    cairo_stroke(cr);
    // Bridges.
    for (double bx : {110.0, 262.0, 455.0}) {
        // by comes from straight-line interpolation between river points, not from the curve. For
        // bx = 110 the first point at or past it is (130,240), so t = 50/70 ≈ 0.71 and by ≈ 205 +
        // 0.71 × 35 ≈ 230.
        double by = 0;
        for (int i = 1; i < RIVER_POINTS; ++i)
            if (RIVER[i][0] >= bx) {
                const double t = (bx - RIVER[i - 1][0]) / (RIVER[i][0] - RIVER[i - 1][0]);
                by = RIVER[i - 1][1] + t * (RIVER[i][1] - RIVER[i - 1][1]);
                break;
            }
        cairo_save(cr);
        cairo_translate(cr, bx, by);
        cairo_rotate(cr, 0.5);
        cairo_rectangle(cr, -7, -30, 14, 60);
        cairo_set_source_rgb(cr, 0.62, 0.5, 0.36);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.3, 0.18, 0.08);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // Sea at the south-east corner.
    cairo_move_to(cr, 470, MH);
    cairo_curve_to(cr, 520, 520, 600, 520, MW, 500);
    cairo_line_to(cr, MW, MH);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.46, 0.58, 0.62);
    cairo_fill(cr);
    // Compass rose.
    cairo_save(cr);
    cairo_translate(cr, 560, 130);
    // Rotations accumulate by 45 degrees per step, so the long, darker odd points land at 90, 180,
    // 270 and 360 degrees, the four cardinal directions, and the short ones fall on the diagonals.
    for (int k = 0; k < 8; ++k) {
        cairo_rotate(cr, M_PI / 4);
        const double len = k % 2 ? 28 : 18;
        cairo_move_to(cr, 0, -len);
        cairo_line_to(cr, 5, 0);
        cairo_line_to(cr, -5, 0);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.35, 0.18, 0.06, k % 2 ? 0.85 : 0.5);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_restore(cr);
    vignette(out, 0.25, 0.6);
    // Skyline strip above the map: roofs against the sky.
    cairo_new_path(cr);
    // The roofline starts 2 px below the strip edge, so the dark fill overlaps the top of the map
    // and leaves no gap.
    cairo_move_to(cr, 0, SKY + 2);
    double x = 0;
    while (x < MW) {
        const double w = rng.range(16, 40), h = rng.range(14, 46);
        // About one building in eight gets a pointed spire that rises 30 px above its roof.
        if (rng.chance(0.12)) {
            cairo_line_to(cr, x, SKY - h + 10);
            cairo_line_to(cr, x + w / 2, SKY - h - 30);
            cairo_line_to(cr, x + w, SKY - h + 10);
        } else {
            cairo_line_to(cr, x, SKY - h);
            cairo_line_to(cr, x + w, SKY - h);
        }
        x += w;
    }
    cairo_line_to(cr, MW, SKY + 2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.16, 0.14, 0.2);
    cairo_fill(cr);
    // Thirty lit windows are placed at random in the band 4 to 30 px above the strip edge.
    for (int k = 0; k < 30; ++k) {
        cairo_rectangle(cr, rng.range(0, MW), rng.range(SKY - 30, SKY - 4), 2, 2.5);
        cairo_set_source_rgba(cr, 1, 0.85, 0.5, 0.8);
        cairo_fill(cr);
    }
    job.out->writePicture(e.name, out);
}

// mapsky NAME w=W: the sky strip that scrolls without end (tiles in x).
void paintMapSky(Job& job, const Entry& e)
{
    // w is required; h defaults to SKY + 4 = 100.
    const int w = e.integer("w"), h = e.integer("h", SKY + 4);
    Noise noise(Rng::seedOf(e.name));
    // Noise coordinates are scaled 70 to 22, so clouds come out as long horizontal streaks.
    auto cloud = [&](double x, double y) { return noise.fbm(x / 70.0, y / 22.0, 5); };
    Canvas out = makeTexture(w, h, [&](double x, double y) {
        Rgba c = mixColour(rgb(0x2a3458), rgb(0xd98c5a), std::clamp(y / h, 0.0, 1.0));
        // Blend with the wrapped pattern near the end, so that the strip tiles.
        const double t = x / w;
        // The noise at x fades into the noise at x - w as x goes from 0 to w. At x = w the value
        // equals cloud(0, y), so the right edge matches the left.
        const double n = cloud(x, y) * (1 - t) + cloud(x - w, y) * t;
        // Only noise above 0.5 shows as cloud, reaching full strength near 0.83, and even then it
        // is mixed in at no more than 60 %.
        const double a = std::clamp((n - 0.5) * 3.0, 0.0, 1.0);
        return mixColour(c, rgb(0xf0c0a0), a * 0.6);
    });
    job.out->writePicture(e.name, out, formatOf(e, true));
}

// mapframe NAME: the carved frame around the map and under the sky strip.
void paintMapFrame(Job& job, const Entry& e)
{
    Canvas out(MW, MH);
    cairo_t* cr = out.cr();
    Canvas wood = woodTexture(MW, MH, Rng::seedOf(e.name), rgb(0x5a3519), false);
    cairo_rectangle(cr, 0, 0, MW, MH);
    // The even-odd rule fills the outer rectangle minus two windows: the map window from y = SKY +
    // 6 to MH - 12 and the sky window from y = 10 to SKY + 2. That leaves a 4 px bar between them.
    cairo_rectangle(cr, 12, SKY + 6, MW - 24, MH - SKY - 18);
    cairo_rectangle(cr, 12, 10, MW - 24, SKY - 8);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillWithTexture(cr, wood, 0, 0);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (const double* r : {(const double[]){12, SKY + 6, MW - 24, MH - SKY - 18}, (const double[]){12, 10, MW - 24, SKY - 8}}) {
        cairo_rectangle(cr, r[0] - 1.5, r[1] - 1.5, r[2] + 3, r[3] + 3);
        cairo_set_source_rgb(cr, 0.85, 0.66, 0.3);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // Title cartouche on the bar between sky and map.
    Canvas plate(220, 28);
    roundedRect(plate.cr(), 2, 2, 216, 24, 8);
    fillBrass(plate.cr(), 2, 26);
    TextStyle engraved;
    engraved.face = "serif-bold";
    engraved.size = 16;
    engraved.fill = rgb(0x3a2008);
    engraved.engraved = true;
    drawTextBlock(plate, engraved, e.str("title"), 110, 14, Align::Centre);
    // The 220 x 28 plate is centred on MW with its top at SKY - 10, so it sits over the bar
    // between the two windows.
    out.draw(plate, MW / 2.0 - 110, SKY - 10);
    for (double x : {8.0, MW - 8.0})
        for (double y : {6.0, SKY + 0.0, MH - 8.0})
            drawRivet(cr, x, y, 3);
    PictureFormat f;
    job.out->writePicture(e.name, out, f);
}

// riverframes NAME frames=N: glints drifting down the river, looping.
void paintRiverFrames(Job& job, const Entry& e)
{
    const int frames = e.integer("frames");
    Rng rng(Rng::seedOf(e.name));
    struct Glint {
        double along, offset, length;
    };
    std::vector<Glint> glints;
    // The 40 glints are fixed once per entry; the frames only move them along the river.
    for (int k = 0; k < 40; ++k)
        glints.push_back(Glint{rng.uniform(), rng.range(-10, 10), rng.range(6, 14)});
    for (int f = 0; f < frames; ++f) {
        Canvas out(MW, MH);
        cairo_t* cr = out.cr();
        for (const Glint& g : glints) {
            // Over the whole run of frames each glint moves 8 % of the river's length, wrapping
            // from the east end back to the west.
            const double t = std::fmod(g.along + static_cast<double>(f) / frames * 0.08, 1.0);
            // pos spreads t over the nine segments, and i is capped at the last segment so that t
            // near 1 still has a next point. For t = 0.5: pos = 4.5, i = 4, u = 0.5, and the glint
            // sits midway between (270,370) and (330,420), at x = 300 and y = 395 plus its offset.
            const double pos = t * (RIVER_POINTS - 1);
            const int i = std::min(RIVER_POINTS - 2, static_cast<int>(pos));
            const double u = pos - i;
            const double x = RIVER[i][0] + u * (RIVER[i + 1][0] - RIVER[i][0]);
            const double y = RIVER[i][1] + u * (RIVER[i + 1][1] - RIVER[i][1]) + g.offset;
            // Brightness rises and falls 37 times along the river, between 0 and 0.5, so glints
            // flicker as they drift.
            const double a = 0.5 * std::sin(std::fmod(t * 37.0, 1.0) * M_PI);
            cairo_move_to(cr, x - g.length / 2, y);
            cairo_line_to(cr, x + g.length / 2, y + g.length * 0.15);
            cairo_set_source_rgba(cr, 0.9, 0.97, 1.0, a);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        }
        const std::string suffix = frameSuffix("_", f + 1);
        job.out->writeTrimmed(e.name + suffix, out);
    }
}

void pictogram(cairo_t* cr, const std::string& kind, double x, double y)
{
    // Shapes are drawn around the origin after the translate, and save and restore keep that
    // translate local. new_path drops any pending path so it is not filled along with the
    // pictogram.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_new_path(cr);
    const Rgba ink = rgb(0x4a2410);
    if (kind == "church") {
        cairo_rectangle(cr, -12, -8, 24, 18);
        cairo_move_to(cr, -4, -8);
        cairo_line_to(cr, 0, -26);
        cairo_line_to(cr, 4, -8);
    } else if (kind == "columns") {
        cairo_move_to(cr, -16, -6);
        cairo_line_to(cr, 0, -16);
        cairo_line_to(cr, 16, -6);
        cairo_close_path(cr);
        for (int i = 0; i < 4; ++i)
            cairo_rectangle(cr, -13 + i * 8, -4, 3, 13);
        cairo_rectangle(cr, -16, 9, 32, 3);
    } else if (kind == "tower") {
        cairo_rectangle(cr, -14, -4, 28, 14);
        cairo_rectangle(cr, -5, -22, 10, 18);
        cairo_move_to(cr, -7, -22);
        cairo_line_to(cr, 0, -30);
        cairo_line_to(cr, 7, -22);
    } else if (kind == "station") {
        cairo_rectangle(cr, -16, -6, 32, 16);
        cairo_arc(cr, 0, -6, 12, M_PI, 2 * M_PI);
    } else if (kind == "light") {
        cairo_move_to(cr, -6, 12);
        cairo_line_to(cr, -3, -18);
        cairo_line_to(cr, 3, -18);
        cairo_line_to(cr, 6, 12);
        cairo_close_path(cr);
        cairo_rectangle(cr, -5, -24, 10, 6);
    } else if (kind == "market") {
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, -16 + i * 11, 0);
            cairo_line_to(cr, -10.5 + i * 11, -10);
            cairo_line_to(cr, -5 + i * 11, 0);
            cairo_rectangle(cr, -15 + i * 11, 0, 9, 9);
        }
    } else if (kind == "tree") {
        for (int i = 0; i < 3; ++i) {
            // new_sub_path keeps cairo from joining the three circles with lines.
            cairo_new_sub_path(cr);
            cairo_arc(cr, -10 + i * 10, -4 + (i % 2) * 4, 7, 0, 2 * M_PI);
        }
    } else if (kind == "cross") {
        cairo_rectangle(cr, -2, -16, 4, 26);
        cairo_rectangle(cr, -8, -10, 16, 4);
        cairo_rectangle(cr, -14, 8, 28, 3);
    } else if (kind == "shed") {
        cairo_move_to(cr, -16, 10);
        cairo_line_to(cr, -16, -4);
        cairo_line_to(cr, 0, -14);
        cairo_line_to(cr, 16, -4);
        cairo_line_to(cr, 16, 10);
        cairo_close_path(cr);
    } else if (kind == "ship") {
        cairo_move_to(cr, -16, 2);
        cairo_line_to(cr, 16, 2);
        cairo_line_to(cr, 10, 10);
        cairo_line_to(cr, -10, 10);
        cairo_close_path(cr);
        cairo_rectangle(cr, -1, -22, 2, 24);
        cairo_move_to(cr, 1, -20);
        cairo_line_to(cr, 12, -2);
        cairo_line_to(cr, 1, -2);
        cairo_close_path(cr);
    } else if (kind == "shop") {
        cairo_rectangle(cr, -12, -6, 24, 16);
        cairo_move_to(cr, -15, -6);
        cairo_line_to(cr, 0, -16);
        cairo_line_to(cr, 15, -6);
        cairo_close_path(cr);
    } else {
        // Any kind not tested above gets this house outline.
        cairo_rectangle(cr, -12, -6, 24, 16);
        cairo_move_to(cr, -14, -6);
        cairo_line_to(cr, 0, -18);
        cairo_line_to(cr, 14, -6);
        cairo_close_path(cr);
    }
    // Every shape is filled pale and outlined in ink at full opacity.
    cairo_set_source_rgba(cr, 0.9, 0.78, 0.55, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, ink.r, ink.g, ink.b, 1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// places PREFIX: one overlay per place of places.txt ("PREFIXNa"): its
// pictogram on the map's canvas. The map names no place itself: a place a
// step offers gets its label from the game, and a second name would crowd it.
void paintPlaces(Job& job, const Entry& e)
{
    for (const Place& p : readPlaces(job)) {
        // Each overlay is a full map-sized canvas, so place coordinates need no offset; the shadow
        // circle sits 10 px below the pictogram's centre.
        Canvas out(MW, MH);
        cairo_t* cr = out.cr();
        cairo_arc(cr, p.x, p.y + 10, 18, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.3, 0.15, 0.05, 0.18);
        cairo_fill(cr);
        pictogram(cr, p.kind, p.x, p.y);
        // The name is this entry's name, the place number and "a": a prefix "pl" with n = 7 gives
        // "pl7a".
        job.out->writeTrimmed(e.name + std::to_string(p.n) + "a", out);
    }
}

// markers: for every place "NAMEb_01" .. "_NN": a ring pulsing around the
// place, 70 x 70, so that enabled places call for a click.
void paintMarkers(Job& job, const Entry& e)
{
    const int frames = e.integer("frames");
    const int n = 70;
    for (const Place& p : readPlaces(job)) {
        for (int f = 0; f < frames; ++f) {
            // pulse follows one full sine period across the frames: 0.5 at frame 0 and 1 a quarter
            // of the way through, so the last frame leads smoothly back to the first. With frames
            // = 8, frame 2 gives pulse = 1, a ring radius of 26 and a glow alpha of 0.65.
            const double t = static_cast<double>(f) / frames;
            const double pulse = 0.5 + 0.5 * std::sin(t * 2 * M_PI);
            Canvas out(n, n);
            cairo_t* cr = out.cr();
            // The glow runs from radius 8 out to the canvas edge at 35; it is transparent at both
            // ends and strongest at 60 %.
            cairo_pattern_t* glow = cairo_pattern_create_radial(n / 2.0, n / 2.0, 8, n / 2.0, n / 2.0, n / 2.0);
            cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.85, 0.4, 0.0);
            cairo_pattern_add_color_stop_rgba(glow, 0.6, 1, 0.8, 0.3, 0.35 + 0.3 * pulse);
            cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.7, 0.2, 0.0);
            cairo_set_source(cr, glow);
            cairo_paint(cr);
            cairo_pattern_destroy(glow);
            cairo_arc(cr, n / 2.0, n / 2.0, 22 + 4 * pulse, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.75, 0.1, 0.05, 0.9);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            pictogram(cr, p.kind, n / 2.0, n / 2.0 + 2);
            const std::string suffix = frameSuffix("b_", f + 1);
            // Names come from each place's own name plus "b_" and the frame number; the entry
            // supplies only frames.
            job.out->writePicture(p.name + suffix, out);
        }
    }
}

}  // namespace

void addMapPainters(PainterTable& table)
{
    // The keys are the manifest KIND words that each painter's comment shows.
    table["citymap"] = paintCityMap;
    table["mapsky"] = paintMapSky;
    table["mapframe"] = paintMapFrame;
    table["riverframes"] = paintRiverFrames;
    table["places"] = paintPlaces;
    table["markers"] = paintMarkers;
}
