// The main menu's painting, in the layers the menu stacks: the evening sky
// ("mainmenu"), drifting clouds, the street with its houses ("mm_mask",
// transparent where the sky shows), the walking couple, three lamp posts in
// front of them, the carriage, the signpost whose signs are the menu's
// buttons, the glow of its lantern and the title that writes itself.
#include "output.h"
#include "paint.h"
#include "widgets.h"

#include <algorithm>
#include <cmath>

namespace {

const int W = 800, H = 600;
// The street recedes towards the right: the far kerb runs from (0, 505) to
// (800, 478); the couple walks from the bottom left into the distance.
double kerbY(double x)
{
    // The kerb height falls linearly with x. kerbY(0) = 505, kerbY(400) = 491.5 and kerbY(800) =
    // 478, so every 100 pixels to the right raises the kerb by 3.375 pixels.
    return 505 - x * 27.0 / 800;
}

// sky NAME: evening sky with a low sun glow and the first stars.
void paintSky(Job& job, const Entry& e)
{
    // The stars and the haze are both seeded from the entry's name, so the same name paints the
    // same sky on every run. The haze seed is xored with 3 so that its stream differs from the
    // stars'.
    Rng rng(Rng::seedOf(e.name));
    Noise haze(Rng::seedOf(e.name) ^ 3);
    Canvas out = makeTexture(W, H, [&](double x, double y) {
        // t runs from 0 at the top edge to 1 at y = 380 and stays at 1 below that, so the bottom
        // of the picture is a flat horizon colour.
        const double t = std::clamp(y / 380.0, 0.0, 1.0);
        Rgba top = rgb(0x16203c), mid = rgb(0x4a4a78), low = rgb(0xe39a5c);
        // The gradient has two segments split at t = 0.55. At y = 190, t = 0.5 and the colour is
        // about 91% of the way from night blue to violet. Below y = 209 it blends on towards the
        // orange.
        Rgba c = t < 0.55 ? mixColour(top, mid, t / 0.55) : mixColour(mid, low, (t - 0.55) / 0.45);
        // The glow is an elliptical Gaussian centred at (640, 360), about three times wider (sqrt
        // 90000 = 300) than tall (sqrt 9000 ≈ 95). sun = 1 at the centre and falls to e^-1 ≈ 0.37
        // at x = 940 on the same row.
        const double sun = std::exp(-(((x - 640) * (x - 640)) / 90000.0 + ((y - 360) * (y - 360)) / 9000.0));
        c = mixColour(c, rgb(0xffd9a0), sun * 0.6);
        const double h = haze.fbm(x / 160.0, y / 40.0, 4);
        // The noise is sampled at four times the horizontal scale of the vertical, which gives
        // long horizontal streaks. The colour is scaled by 0.92 + 0.16·h, so h = 0.5 leaves it
        // unchanged.
        return shade(c, 0.92 + 0.16 * h);
    });
    cairo_t* cr = out.cr();
    // Ninety stars are scattered over the top 170 rows and drawn with cairo straight onto the
    // finished gradient.
    for (int i = 0; i < 90; ++i) {
        const double x = rng.range(0, W), y = rng.range(0, 170), r = rng.range(0.4, 1.2);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        // The random opacity of 0.3–0.9 is multiplied by 1 − y/200. A star at y = 0 keeps it in
        // full, while one at y = 170 keeps only 15%.
        cairo_set_source_rgba(cr, 1, 0.97, 0.9, rng.range(0.3, 0.9) * (1 - y / 200));
        cairo_fill(cr);
    }
    job.out->writePicture(e.name, out, formatOf(e, true));
}

// Draws one window with its top-left at (x, y): a warm vertical gradient if lit, a dark pane
// otherwise, then a cross of glazing bars and a pale sill below.
void window(cairo_t* cr, double x, double y, double w, double h, bool lit, Rng& rng)
{
    cairo_rectangle(cr, x, y, w, h);
    if (lit) {
        // The gradient spans this window's own top to bottom, so every lit window gets the full
        // yellow-to-amber ramp wherever it sits.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
        cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.86, 0.5);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.92, 0.6, 0.25);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    } else {
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.16);
        cairo_fill(cr);
    }
    // Glazing bars and sill.
    cairo_set_source_rgba(cr, 0.12, 0.08, 0.06, 0.9);
    // The bar width scales with the window but has a floor of 0.6 pixels. w = 10 gives 0.8, and w
    // = 5 hits the 0.6 floor.
    cairo_set_line_width(cr, std::max(0.6, w * 0.08));
    cairo_move_to(cr, x + w / 2, y);
    cairo_line_to(cr, x + w / 2, y + h);
    // The transom sits at 45% of the height, a little above the middle.
    cairo_move_to(cr, x, y + h * 0.45);
    cairo_line_to(cr, x + w, y + h * 0.45);
    cairo_stroke(cr);
    // The sill is 24% wider than the window and centred, overhanging 12% on each side. It is at
    // least 1 pixel tall.
    cairo_rectangle(cr, x - w * 0.12, y + h, w * 1.24, std::max(1.0, h * 0.08));
    cairo_set_source_rgba(cr, 0.7, 0.65, 0.6, 0.8);
    cairo_fill(cr);
}

// One townhouse: facade, windows, roof, chimneys; fog grows with distance.
void house(const Canvas& c, double x, double base, double w, double h, const Rgba& wall, double fog, Rng& rng)
{
    // x is the facade's left edge and base its ground line; the facade spans base − h to base, and
    // the roof and chimneys rise above it. Every random choice here is drawn from the shared rng,
    // so the number of calls made changes every later house.
    cairo_t* cr = c.cr();
    const Rgba fogColour = rgb(0x8a7a88);
    // fog 0 keeps the wall colour unchanged. Higher values pull the wall, slate and cornice
    // towards the same mauve haze.
    const Rgba tone = mixColour(wall, fogColour, fog);
    // The brick texture is 2 pixels larger than the facade in each direction, so truncating w and
    // h to int never leaves an unfilled strip.
    Canvas brick = makeTexture(static_cast<int>(w) + 2, static_cast<int>(h) + 2, [&](double px, double py) {
        const double row = std::floor(py / 5.0);
        // Rows are 5 pixels tall and bricks 12 wide. Odd rows shift by 6 pixels, half a brick,
        // which gives a running bond.
        const double off = std::fmod(row, 2) * 6;
        // A pixel counts as mortar if it lies in the first 0.9 pixel of its row or of its brick.
        // Mortar is shaded to 0.8, while bricks ripple between 0.85 and 1.05 with the sine term.
        const bool joint = std::fmod(py, 5.0) < 0.9 || std::fmod(px + off, 12.0) < 0.9;
        Rgba b = shade(tone, joint ? 0.8 : 0.95 + 0.1 * std::sin(px * 1.7 + row * 3.1));
        return b;
    });
    cairo_rectangle(cr, x, base - h, w, h);
    fillWithTexture(cr, brick, x, base - h);
    // Clears the facade rectangle so it is not added again to the shading path below.
    cairo_new_path(cr);
    // Side shade on the right, as the light comes from the low sun ahead.
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    // The shading runs from fully clear at the left edge to 25% black at the right edge.
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.25);
    cairo_rectangle(cr, x, base - h, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Roof: a steep gable or a mansard.
    const double roofH = h * rng.range(0.22, 0.34);
    // Slate gets only 80% of the fog, so roofs stay a little darker than the walls in the
    // distance.
    const Rgba slate = mixColour(rgb(0x2a2832), fogColour, fog * 0.8);
    cairo_new_path(cr);
    // A gable has one apex over the centre; a mansard has a flat top between 12% and 88% of the
    // width. Both overhang the facade by 4% on each side.
    if (rng.chance(0.5)) {
        cairo_move_to(cr, x - w * 0.04, base - h);
        cairo_line_to(cr, x + w / 2, base - h - roofH);
        cairo_line_to(cr, x + w * 1.04, base - h);
    } else {
        cairo_move_to(cr, x - w * 0.04, base - h);
        cairo_line_to(cr, x + w * 0.12, base - h - roofH);
        cairo_line_to(cr, x + w * 0.88, base - h - roofH);
        cairo_line_to(cr, x + w * 1.04, base - h);
    }
    cairo_close_path(cr);
    c.setSource(slate);
    cairo_fill(cr);
    // Each chimney stack is 9% of the width and starts between 15% and 80% across. It reaches from
    // 8% of h above the roof's top height down to 2% of h above the facade, and carries a cap 1.3
    // times its width.
    const int chimneys = rng.between(1, 2);
    for (int i = 0; i < chimneys; ++i) {
        const double cx = x + w * rng.range(0.15, 0.8), cw = w * 0.09;
        cairo_rectangle(cr, cx, base - h - roofH - h * 0.08, cw, roofH + h * 0.06);
        c.setSource(shade(tone, 0.8));
        cairo_fill(cr);
        cairo_rectangle(cr, cx - cw * 0.15, base - h - roofH - h * 0.09, cw * 1.3, h * 0.02 + 1);
        c.setSource(shade(tone, 0.6));
        cairo_fill(cr);
    }
    // Cornice.
    cairo_rectangle(cr, x - w * 0.03, base - h, w * 1.06, std::max(1.5, h * 0.025));
    // The cornice is drawn after the roof, so its band hides the roof's lower edge.
    c.setSource(mixColour(rgb(0xcfc2b0), fogColour, fog));
    cairo_fill(cr);
    // Windows on floors; a door at the bottom.
    const int floors = std::max(2, static_cast<int>(h / 70));
    const int cols = std::max(2, static_cast<int>(w / 38));
    // The floors share 86% of the height. Each window is 42% of a column wide and 55% of a floor
    // tall: h = 300 gives fh = 64.5 and wh ≈ 35.5.
    const double fh = (h * 0.86) / floors, ww = w / cols * 0.42, wh = fh * 0.55;
    for (int f = 0; f < floors; ++f) {
        for (int k = 0; k < cols; ++k) {
            const double wx = x + (k + 0.5) * w / cols - ww / 2;
            // f counts downwards. f = 0 starts 7% of h below the cornice, and f = floors − 1 is
            // the ground floor.
            const double wy = base - h + h * 0.07 + f * fh + fh * 0.15;
            // On the ground floor, the column at cols/2 (column 2 of 4, or 1 of 3) gets a door 75%
            // of a floor tall, standing on base, instead of a window.
            if (f == floors - 1 && k == cols / 2) {
                cairo_rectangle(cr, wx - ww * 0.1, base - fh * 0.75, ww * 1.2, fh * 0.75);
                cairo_set_source_rgb(cr, 0.18, 0.1, 0.06);
                cairo_fill(cr);
                continue;
            }
            // Each window is lit with chance 0.42.
            window(cr, wx, wy, ww, wh, rng.chance(0.42), rng);
        }
    }
}

// A far skyline of towers, domes and roofs in the haze.
void skyline(const Canvas& c, Rng& rng)
{
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // Builds a single closed outline that starts at (0, 420) and adds segments 18–46 pixels wide
    // until x reaches W.
    cairo_move_to(cr, 0, 420);
    double x = 0;
    while (x < W) {
        const double w = rng.range(18, 46);
        const double h = rng.range(30, 80);
        const int kind = rng.between(0, 9);
        // Flat roof tops lie between y = 280 and 330, since h is between 30 and 80.
        const double top = 360 - h;
        if (kind == 0) {  // a spire
            cairo_line_to(cr, x, top + 20);
            // A spire starts 20 pixels below the segment's top and peaks 60 pixels above it.
            cairo_line_to(cr, x + w / 2, top - 60);
            cairo_line_to(cr, x + w, top + 20);
        } else if (kind == 1) {  // a dome
            cairo_line_to(cr, x, top + 10);
            // A dome is a half circle spanning the segment, resting 10 pixels below the top.
            cairo_arc(cr, x + w / 2, top + 10, w / 2, M_PI, 2 * M_PI);
        } else {
            cairo_line_to(cr, x, top);
            cairo_line_to(cr, x + w, top);
        }
        x += w;
    }
    // The last segment may end beyond W; this point pulls the outline back to the right edge
    // before it closes along y = 420.
    cairo_line_to(cr, W, 420);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.36, 0.33, 0.45, 0.85);
    cairo_fill(cr);
    // Forty 2×2.5 lights are placed between y = 330 and 400. They are not clipped to the outline,
    // so some can land in the haze.
    for (int i = 0; i < 40; ++i) {
        cairo_rectangle(cr, rng.range(0, W), rng.range(330, 400), 2, 2.5);
        cairo_set_source_rgba(cr, 1, 0.85, 0.5, rng.range(0.4, 0.9));
        cairo_fill(cr);
    }
}

// street NAME: the houses along the far kerb, the pavement and the cobbled
// street; transparent where the sky shows.
void paintStreet(Job& job, const Entry& e)
{
    Canvas out(W, H);
    cairo_t* cr = out.cr();
    // One rng feeds the skyline and then every house, in call order. Changing that order or the
    // number of draws repaints all of them.
    Rng rng(Rng::seedOf(e.name));
    skyline(out, rng);
    // Haze band in front of the skyline.
    cairo_rectangle(cr, 0, 330, W, 100);
    cairo_pattern_t* haze = cairo_pattern_create_linear(0, 330, 0, 430);
    cairo_pattern_add_color_stop_rgba(haze, 0, 0.85, 0.62, 0.5, 0.0);
    cairo_pattern_add_color_stop_rgba(haze, 1, 0.6, 0.5, 0.55, 0.6);
    cairo_set_source(cr, haze);
    cairo_fill(cr);
    cairo_pattern_destroy(haze);
    // Houses along the far kerb, large on the left, small in the distance.
    const int walls[] = {0x7a4a3a, 0x8b6a4e, 0x6e5a4c, 0x915f44, 0x7d705e, 0x6b4636};
    // Starting at −30 lets the first house be cut by the left edge.
    double x = -30;
    int i = 0;
    std::vector<double> xs, ws, hs;
    // The loop runs until a house's left edge passes W + 40, so the right edge of the picture is
    // always covered.
    while (x < W + 40) {
        // Height falls linearly with x: 430 at x = 0 and 430 − 0.42·500 = 220 at x = 500, with a
        // floor of 70 from about x = 857. The result is then scaled by 0.85–1.05.
        const double h = std::max(70.0, 430 - x * 0.42) * rng.range(0.85, 1.05);
        const double w = h * rng.range(0.5, 0.68);
        xs.push_back(x);
        ws.push_back(w);
        hs.push_back(h);
        // The next house starts 1% of this house's height past its right edge, which leaves a thin
        // gap between facades.
        x += w + h * 0.01;
        ++i;
    }
    // Far houses first, so the near ones overlap them.
    for (int k = static_cast<int>(xs.size()) - 1; k >= 0; --k) {
        // x ≤ 0 gives no fog, x = 450 gives 0.5, and fog is capped at 0.7 from x = 630.
        const double fog = std::clamp(xs[k] / 900.0, 0.0, 0.7);
        // Each house stands 8 pixels above the kerb, so the pavement strip drawn next covers its
        // foot. The wall colours cycle through the six entries by index.
        house(out, xs[k], kerbY(xs[k]) - 8, ws[k], hs[k], rgb(walls[k % 6]), fog, rng);
    }
    // Pavement along the houses.
    cairo_new_path(cr);
    // The pavement runs from 10 pixels above the kerb down to 4 pixels below it on the left and 2
    // pixels below it on the right.
    cairo_move_to(cr, 0, kerbY(0) - 10);
    cairo_line_to(cr, W, kerbY(W) - 10);
    cairo_line_to(cr, W, kerbY(W) + 2);
    cairo_line_to(cr, 0, kerbY(0) + 4);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.42, 0.38, 0.36);
    cairo_fill(cr);
    // Cobbles: rows that tighten towards the distance.
    Noise noise(Rng::seedOf(e.name) ^ 5);
    Canvas cobbles = makeTexture(W, H, [&](double px, double py) {
        const double k = kerbY(px) + 4;
        // Pixels above 4 pixels below the kerb stay transparent, so the cobbles never cover the
        // houses or the pavement.
        if (py < k)
            return Rgba{0, 0, 0, 0};
        // depth is 0 at the kerb and nearly 1 at the bottom edge. At px = 0, k = 509, so py = 600
        // gives 91/92 ≈ 0.99.
        const double depth = (py - k) / (H - k + 1);
        // Row height grows from 3 pixels at the kerb to about 13 at the bottom, so rows look
        // tighter in the distance. Stones are 1.6 row heights wide, and odd rows shift by half a
        // stone.
        const double rowH = 3 + depth * 10;
        const double row = std::floor((py - k) / rowH);
        const double stoneW = rowH * 1.6;
        const double off = std::fmod(row, 2) * stoneW / 2;
        const double fx = std::fmod(px + off, stoneW) / stoneW, fy = std::fmod(py - k, rowH) / rowH;
        // fx and fy give the position inside the stone from 0 to 1. edge is the distance to the
        // nearest border; below 0.12 the pixel is a joint and is darkened to 55%.
        const double edge = std::min(std::min(fx, 1 - fx), std::min(fy, 1 - fy));
        // The noise is sampled once per stone index and row, so each stone carries a single tone.
        double v = 0.3 + 0.12 * noise.at(std::floor((px + off) / stoneW) * 3.1, row * 1.7);
        if (edge < 0.12)
            v *= 0.55;
        // Lamplight and sunset sheen on the wet stones.
        const double sheen = std::exp(-((px - 640) * (px - 640)) / 60000.0) * 0.25 * (1 - depth);
        Rgba c = rgb(0x4a4650);
        // Dividing by 0.35 maps the base value 0.3 to a shade of about 0.86.
        c = shade(c, v / 0.35);
        c = mixColour(c, rgb(0xe0a060), sheen);
        return c;
    });
    out.draw(cobbles, 0, 0);
    // Evening dusk falls over the lower corners.
    Canvas shadow(W, H);
    cairo_t* sc = shadow.cr();
    // The radial gradient runs from a 100-radius circle at (560, 420) out to a 720-radius circle
    // at (480, 380). It is clear near the middle and reaches 55% dark blue towards the corners.
    cairo_pattern_t* dusk = cairo_pattern_create_radial(560, 420, 100, 480, 380, 720);
    cairo_pattern_add_color_stop_rgba(dusk, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(dusk, 1, 0.02, 0.02, 0.06, 0.55);
    cairo_set_source(sc, dusk);
    // Masking with the street's own surface puts dusk only where the street is already painted, so
    // the sky areas stay transparent.
    cairo_mask_surface(sc, out.surface(), 0, 0);
    cairo_pattern_destroy(dusk);
    out.draw(shadow, 0, 0);
    job.out->writeTrimmed(e.name, out);
}

void gasLamp(cairo_t* cr, double x, double base, double height, double scale)
{
    // base is the foot line and height the distance up to the lantern's top edge. scale sizes the
    // widths, the lantern, the cap and the halo, but not height. The post tapers from 18·scale at
    // the foot to 5·scale under the lantern.
    const double top = base - height;
    // Post: fluted, wider at the foot.
    cairo_new_path(cr);
    cairo_move_to(cr, x - 9 * scale, base);
    cairo_line_to(cr, x - 4 * scale, base - height * 0.2);
    cairo_line_to(cr, x - 2.5 * scale, top + 20 * scale);
    cairo_line_to(cr, x + 2.5 * scale, top + 20 * scale);
    cairo_line_to(cr, x + 4 * scale, base - height * 0.2);
    cairo_line_to(cr, x + 9 * scale, base);
    cairo_close_path(cr);
    // A horizontal gradient across the post, with its highlight at 40%, lights the post from the
    // left.
    cairo_pattern_t* p = cairo_pattern_create_linear(x - 9 * scale, 0, x + 9 * scale, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.05, 0.07, 0.06);
    cairo_pattern_add_color_stop_rgb(p, 0.4, 0.22, 0.26, 0.22);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.04, 0.05, 0.05);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Cross bar and lantern.
    cairo_rectangle(cr, x - 10 * scale, top + 22 * scale, 20 * scale, 2.5 * scale);
    cairo_set_source_rgb(cr, 0.08, 0.09, 0.08);
    cairo_fill(cr);
    cairo_new_path(cr);
    // The lantern box is 16·scale wide at its bottom and 22·scale at its top. fill_preserve keeps
    // the path so the same outline can be stroked.
    cairo_move_to(cr, x - 8 * scale, top + 20 * scale);
    cairo_line_to(cr, x - 11 * scale, top);
    cairo_line_to(cr, x + 11 * scale, top);
    cairo_line_to(cr, x + 8 * scale, top + 20 * scale);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1.0, 0.86, 0.52);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.06, 0.07, 0.06);
    cairo_set_line_width(cr, 1.6 * scale);
    cairo_stroke(cr);
    // The cap is a triangle 12·scale tall. It is filled with the outline colour, which is still
    // the source.
    cairo_move_to(cr, x - 14 * scale, top);
    cairo_line_to(cr, x, top - 12 * scale);
    cairo_line_to(cr, x + 14 * scale, top);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Halo.
    cairo_pattern_t* halo = cairo_pattern_create_radial(x, top + 10 * scale, 2, x, top + 10 * scale, 60 * scale);
    cairo_pattern_add_color_stop_rgba(halo, 0, 1, 0.85, 0.5, 0.45);
    cairo_pattern_add_color_stop_rgba(halo, 1, 1, 0.7, 0.3, 0.0);
    cairo_set_source(cr, halo);
    cairo_arc(cr, x, top + 10 * scale, 60 * scale, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
}

// lamppost NAME x=X base=Y height=H scale=S: a gas lamp in the foreground.
void paintLampPost(Job& job, const Entry& e)
{
    Canvas out(W, H);
    // x, base and height are required; scale defaults to 1.
    gasLamp(out.cr(), e.num("x"), e.num("base"), e.num("height"), e.num("scale", 1));
    job.out->writeTrimmed(e.name, out);
}

// signpost NAME x=X top=Y: the pole that carries the menu's signs, with a
// lantern on top.
void paintSignpost(Job& job, const Entry& e)
{
    Canvas out(W, H);
    cairo_t* cr = out.cr();
    const double x = e.num("x"), top = e.num("top");
    // The wood texture is 24 pixels wide and placed from x − 12, so it sits centred behind the
    // 18-pixel pole, 3 pixels wider on each side.
    Canvas wood = woodTexture(24, H, Rng::seedOf(e.name), rgb(0x6a4424), true);
    cairo_rectangle(cr, x - 9, top, 18, H - top);
    fillWithTexture(cr, wood, x - 12, 0);
    cairo_set_source_rgb(cr, 0.15, 0.08, 0.03);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Iron bands.
    for (double y : {top + 30, top + 200.0, H - 60.0}) {
        cairo_rectangle(cr, x - 10, y, 20, 6);
        cairo_set_source_rgb(cr, 0.12, 0.12, 0.13);
        cairo_fill(cr);
    }
    // Finial lantern.
    gasLamp(cr, x, top + 24, 1, 1.3);
    job.out->writeTrimmed(e.name, out);
}

// glow NAME x=X y=Y radius=R strength=S: an additive glow (lantern).
void paintGlow(Job& job, const Entry& e)
{
    Canvas out(W, H);
    cairo_t* cr = out.cr();
    const double x = e.num("x"), y = e.num("y"), r = e.num("radius");
    double c[4];
    // The colour comes from the "colour" key, defaulting to ffc870, and is parsed into c.
    e.colour("colour", "ffc870", c);
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    // Full strength sits at the centre (0.8 by default), 35% of it at 0.35 of the radius (0.28 by
    // default) and zero at the rim, so most of the light stays in the inner third.
    cairo_pattern_add_color_stop_rgba(p, 0, c[0], c[1], c[2], e.num("strength", 0.8));
    cairo_pattern_add_color_stop_rgba(p, 0.35, c[0], c[1], c[2], e.num("strength", 0.8) * 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, c[0], c[1], c[2], 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    job.out->writeTrimmed(e.name, out);
}

// playersign NAME: the hanging board at the bottom left that holds the
// player's name and the change-player button.
void paintPlayerSign(Job& job, const Entry& e)
{
    Canvas out(W, H);
    cairo_t* cr = out.cr();
    // The board is built on its own 262×96 canvas: a panel with a dark inset 14 pixels in from
    // each edge. It is placed at (−4, 498), so its left edge sits 4 pixels off-screen.
    Canvas board(262, 96);
    drawPanel(board, 0, 0, 262, 96, Rng::seedOf(e.name));
    roundedRect(board.cr(), 14, 14, 234, 68, 4);
    cairo_set_source_rgba(board.cr(), 0.14, 0.08, 0.04, 0.85);
    cairo_fill(board.cr());
    // Chains up to the top edge.
    for (double cx : {30.0, 232.0}) {
        // Each chain has five links at y = 480, 486, … 504, at x = 34 and x = 236. They are drawn
        // before the board, so the board covers their lower ends.
        for (double y = 480; y < 506; y += 6) {
            cairo_save(cr);
            cairo_translate(cr, 4 + cx, y);
            // An arc drawn under this scale is an ellipse 4.4 wide and 7 tall. Restoring before
            // the stroke keeps the 1.3 line width unscaled, because cairo applies the matrix
            // current at stroke time.
            cairo_scale(cr, 2.2, 3.5);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_set_source_rgb(cr, 0.3, 0.3, 0.32);
            cairo_set_line_width(cr, 1.3);
            cairo_stroke(cr);
        }
    }
    out.draw(withShadow(board, 8, 0.6, 3, 4, 8), -4, 498);
    job.out->writeTrimmed(e.name, out);
}

// cloud NAME w=W h=H: a soft evening cloud for the sky emitter.
void paintCloud(Job& job, const Entry& e)
{
    // w and h are required and set the texture size.
    const int w = e.integer("w"), h = e.integer("h");
    Noise noise(Rng::seedOf(e.name));
    Canvas out = makeTexture(w, h, [&](double x, double y) {
        // dx and dy are normalised distances from (w/2, 0.6·h), below the middle. body is 1 at the
        // centre and 0 on the ellipse. The 1.4 factor shortens the ellipse vertically.
        const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h * 0.6) / (h * 0.5);
        const double body = std::max(0.0, 1 - dx * dx - dy * dy * 1.4);
        const double n = noise.fbm(x / 28.0, y / 22.0, 5);
        // For example, with n = 0.5 the centre (body 1) gives (1.3 + 0.5 − 0.75)·2 = 2.1, clamped
        // to 1. At body 0 it gives −0.5, clamped to 0. The noise is what makes the rim ragged.
        double a = std::clamp((body * 1.3 + n - 0.75) * 2.0, 0.0, 1.0);
        Rgba top = rgb(0xf4c8a8), bottom = rgb(0x6a5a7a);
        // Colour goes from peach at the top to full violet by y = h/1.2 before noise. Higher noise
        // pulls puffs back towards peach.
        Rgba c = mixColour(top, bottom, std::clamp(y / h * 1.2 - n * 0.3, 0.0, 1.0));
        // Opacity is capped at 85%, so even the densest part of a cloud lets some sky through.
        c.a = a * 0.85;
        return c;
    });
    job.out->writePicture(e.name, out);
}

// One walking figure pair seen from the side, heading right; phase 0..1 of
// the stride. Ground at (0, 0), figures about 120 pixels tall.
void drawCouple(cairo_t* cr, double phase)
{
    // One stride per phase cycle. bob = |cos|·2 is 2 at phases 0 and 0.5 and 0 at 0.25 and 0.75,
    // so the body rises once per step, twice per cycle.
    const double swing = std::sin(phase * 2 * M_PI);
    const double bob = std::fabs(std::cos(phase * 2 * M_PI)) * 2;
    const Rgba coat = rgb(0x1c1a22), dress = rgb(0x3a1e2c), skin = rgb(0xc89a7a);
    // Lady, behind and to the left.
    cairo_save(cr);
    // The lady is shifted 22 pixels left and bobs half as much as the gentleman.
    cairo_translate(cr, -22, -bob * 0.5);
    cairo_new_path(cr);
    // The hem corners move ±2 pixels with the swing.
    cairo_move_to(cr, -20 - swing * 2, 0);
    cairo_curve_to(cr, -14, -40, -10, -62, -6, -70);
    cairo_line_to(cr, 6, -70);
    cairo_curve_to(cr, 10, -60, 18, -36, 22 + swing * 2, 0);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, dress.r, dress.g, dress.b);
    cairo_fill(cr);
    // The bodice is filled with the dress colour, which is still the source.
    roundedRect(cr, -7, -96, 14, 30, 5);
    cairo_fill(cr);
    cairo_arc(cr, 1, -103, 6.5, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, skin.r, skin.g, skin.b);
    cairo_fill(cr);
    // Bonnet and parasol.
    cairo_arc(cr, -1, -106, 8, M_PI * 0.9, M_PI * 2.1);
    cairo_set_source_rgb(cr, 0.55, 0.3, 0.35);
    cairo_fill(cr);
    cairo_move_to(cr, -8, -84);
    cairo_line_to(cr, -16, -128);
    cairo_set_source_rgb(cr, 0.2, 0.15, 0.12);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The parasol canopy is one curve closed back to its start, held above the stick drawn just
    // before.
    cairo_move_to(cr, -40, -120);
    cairo_curve_to(cr, -30, -146, 2, -146, 10, -126);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.72, 0.55, 0.58);
    cairo_fill(cr);
    cairo_restore(cr);
    // Gentleman with top hat and cane.
    cairo_save(cr);
    // The gentleman is shifted 14 pixels right and bobs by the full amount.
    cairo_translate(cr, 14, -bob);
    cairo_set_source_rgb(cr, coat.r, coat.g, coat.b);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, 0, -52);
    // Both legs start at the hip (0, −52) and swing in opposite directions to ±12·swing. The
    // feet's y of −2 + bob cancels the −bob translation, so the feet stay at y = −2 while the body
    // rises.
    cairo_line_to(cr, swing * 12, -2 + bob);
    cairo_move_to(cr, 0, -52);
    cairo_line_to(cr, -swing * 12, -2 + bob);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, -9, -98);
    cairo_line_to(cr, 9, -98);
    cairo_line_to(cr, 12, -44);
    cairo_line_to(cr, -12, -44);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, 0, -106, 7, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, skin.r, skin.g, skin.b);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.06, 0.06, 0.07);
    cairo_rectangle(cr, -10, -114, 20, 3);
    cairo_rectangle(cr, -6.5, -132, 13, 19);
    cairo_fill(cr);
    // Cane swings with the stride.
    cairo_move_to(cr, 10, -58);
    // The cane's tip moves ±6 with the swing at ground level, following the stride.
    cairo_line_to(cr, 18 + swing * 6, 0);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgb(cr, 0.35, 0.22, 0.1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// walkers NAME frames=N: the couple's walk cycle, feet on the bottom edge.
void paintWalkers(Job& job, const Entry& e)
{
    // frames is required. frames = 8 gives phases 0, 0.125, … 0.875; phase 1 would repeat frame 0,
    // so the sequence loops.
    const int frames = e.integer("frames");
    for (int f = 0; f < frames; ++f) {
        Canvas fig(110, 150);
        cairo_translate(fig.cr(), 60, 146);
        drawCouple(fig.cr(), static_cast<double>(f) / frames);
        Canvas out(120, 160);
        Canvas shadowed = withShadow(fig, 3, 0.35, 2, 2, 5);
        // The shadowed figure is pasted 5 pixels down into a 120×160 frame.
        out.draw(shadowed, 0, 5);
        // Frame numbers start at 1.
        const std::string suffix = frameSuffix("_", f + 1);
        job.out->writePicture(e.name + suffix, out);
    }
}

void wheel(cairo_t* cr, double cx, double cy, double r, double angle)
{
    // The rim is stroked at 14% of the radius, the ten spokes π/5 apart at 6%, and the hub is a
    // brass disc of 16%.
    cairo_set_source_rgb(cr, 0.12, 0.08, 0.05);
    cairo_set_line_width(cr, r * 0.14);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_width(cr, r * 0.06);
    for (int k = 0; k < 10; ++k) {
        const double a = angle + k * M_PI / 5;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.16, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.6, 0.45, 0.15);
    cairo_fill(cr);
}

// A horse in profile facing left, at a trot: diagonal leg pairs swing
// together. (x, ground) is the front hoof line; the horse is about 1.5
// times the cab's wheel in height at the withers.
void horse(cairo_t* cr, double x, double ground, double phase)
{
    // Every coordinate below is in horse units, scaled by 1.45 about (x, ground).
    const double k = 1.45;
    const double s = std::sin(phase * 2 * M_PI);
    // lift and lift2 are never both positive. One diagonal pair rises when s > 0 and the other
    // when s < 0; at s = 0 all four hooves are down.
    const double lift = std::max(0.0, s), lift2 = std::max(0.0, -s);
    cairo_save(cr);
    cairo_translate(cr, x, ground);
    cairo_scale(cr, k, k);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The hip is at y = −58. The knee moves 8·swing sideways and rises 8·raise. The hoof rises
    // 10·raise, tucks back 6·raise and gets a small hoof block. shade scales the brown, so 0.7
    // darkens the far legs.
    auto leg = [&](double hip, double swing, double raise, double shade) {
        cairo_set_source_rgb(cr, 0.16 * shade, 0.1 * shade, 0.07 * shade);
        cairo_set_line_width(cr, 6.5);
        cairo_move_to(cr, hip, -58);
        const double knee = hip + swing * 8;
        cairo_line_to(cr, knee, -30 - raise * 8);
        cairo_set_line_width(cr, 4);
        cairo_line_to(cr, knee - raise * 6 + swing * 2, -4 - raise * 10);
        cairo_stroke(cr);
        cairo_rectangle(cr, knee - raise * 6 + swing * 2 - 3, -5 - raise * 10, 6, 5);
        cairo_set_source_rgb(cr, 0.08, 0.06, 0.05);
        cairo_fill(cr);
    };
    // Far legs first, darker.
    leg(16, -s, lift2, 0.7);
    leg(66, s, lift, 0.7);
    // Body: barrel, chest and haunch.
    cairo_new_path(cr);
    cairo_move_to(cr, 8, -64);
    cairo_curve_to(cr, 10, -84, 40, -88, 62, -84);
    cairo_curve_to(cr, 80, -86, 90, -76, 86, -60);
    cairo_curve_to(cr, 82, -48, 66, -48, 56, -50);
    cairo_curve_to(cr, 40, -46, 22, -46, 14, -50);
    cairo_curve_to(cr, 6, -52, 5, -58, 8, -64);
    cairo_close_path(cr);
    // A vertical gradient runs from light at the back to dark at the belly. The same pattern fills
    // the neck below before it is destroyed.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -90, 0, -46);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.42, 0.26, 0.15);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.2, 0.12, 0.07);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // Neck and head, reaching forward and down.
    cairo_new_path(cr);
    // The outline goes from the withers up to the poll at (−8, −116), down the face to the muzzle
    // near (−34, −88) and back along the throat to the chest.
    cairo_move_to(cr, 22, -82);
    cairo_curve_to(cr, 12, -100, 2, -112, -8, -116);
    cairo_curve_to(cr, -14, -118, -20, -112, -24, -104);
    cairo_line_to(cr, -34, -88);
    cairo_curve_to(cr, -36, -84, -30, -80, -26, -83);
    cairo_line_to(cr, -16, -92);
    cairo_curve_to(cr, -8, -86, 0, -70, 10, -58);
    cairo_close_path(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Ear, mane, eye.
    cairo_move_to(cr, -10, -116);
    cairo_line_to(cr, -6, -126);
    cairo_line_to(cr, -2, -114);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.22, 0.13, 0.08);
    cairo_fill(cr);
    cairo_move_to(cr, -4, -114);
    cairo_curve_to(cr, 6, -104, 14, -94, 24, -84);
    cairo_set_line_width(cr, 4);
    cairo_set_source_rgb(cr, 0.1, 0.06, 0.04);
    cairo_stroke(cr);
    // The eye is filled in the mane colour, which is still the source.
    cairo_arc(cr, -17, -106, 1.3, 0, 2 * M_PI);
    cairo_fill(cr);
    // Tail.
    cairo_move_to(cr, 86, -74);
    // The tail's tip sways ±2 with s.
    cairo_curve_to(cr, 98, -66, 96, -46, 92 + s * 2, -34);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Near legs, lit.
    leg(20, s, lift, 1.0);
    leg(70, -s, lift2, 1.0);
    // Harness: collar and a strap to the shafts.
    cairo_move_to(cr, 14, -86);
    cairo_curve_to(cr, 4, -76, 6, -62, 14, -54);
    cairo_set_line_width(cr, 5);
    cairo_set_source_rgb(cr, 0.08, 0.05, 0.03);
    cairo_stroke(cr);
    // A strap runs along y = −70 from the collar back to the hindquarters.
    cairo_move_to(cr, 14, -70);
    cairo_line_to(cr, 80, -70);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// carriage NAME frames=N: a hansom cab drawn by a horse, driving left.
void paintCarriage(Job& job, const Entry& e)
{
    const int frames = e.integer("frames");
    for (int f = 0; f < frames; ++f) {
        // As for the walkers, phase = f/frames, so the cycle loops without a repeated frame.
        const double phase = static_cast<double>(f) / frames;
        Canvas out(404, 252);
        cairo_t* cr = out.cr();
        // Room on the left for the horse's head and above for the hat.
        cairo_translate(cr, 24, 0);
        // The ground line is 8 pixels above the bottom edge. bob = |sin|·2 peaks at phases 0.25
        // and 0.75, the moments when a diagonal pair is fully raised.
        const double ground = 244, bob = std::fabs(std::sin(phase * 2 * M_PI)) * 2;
        horse(cr, 44, ground, phase);
        // Shafts and reins.
        cairo_move_to(cr, 150, ground - 100);
        cairo_line_to(cr, 212, ground - 86);
        cairo_set_source_rgb(cr, 0.25, 0.15, 0.08);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // Cab body: a black box with a window and a lamp.
        cairo_save(cr);
        // Only the cab body, the driver and the lamp bob. The horse, shafts and wheel are drawn
        // outside this save/restore and stay on the ground line.
        cairo_translate(cr, 0, -bob);
        roundedRect(cr, 180, ground - 168, 120, 110, 14);
        cairo_pattern_t* p = cairo_pattern_create_linear(180, 0, 300, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.1, 0.1, 0.12);
        cairo_pattern_add_color_stop_rgb(p, 0.5, 0.22, 0.2, 0.24);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.08, 0.08, 0.1);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        roundedRect(cr, 196, ground - 152, 50, 40, 6);
        cairo_set_source_rgb(cr, 0.9, 0.7, 0.4);
        cairo_fill(cr);
        cairo_rectangle(cr, 180, ground - 110, 120, 4);
        cairo_set_source_rgb(cr, 0.6, 0.45, 0.15);
        cairo_fill(cr);
        // Driver on the high seat behind, reins forward to the horse.
        cairo_move_to(cr, 298, ground - 184);
        // The reins run from the driver's hands to near the horse's head.
        cairo_curve_to(cr, 220, ground - 200, 120, ground - 190, 40, ground - 150);
        cairo_set_source_rgba(cr, 0.12, 0.08, 0.05, 0.8);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_rectangle(cr, 290, ground - 170, 26, 6);
        cairo_set_source_rgb(cr, 0.1, 0.09, 0.1);
        cairo_fill(cr);
        cairo_rectangle(cr, 296, ground - 196, 16, 30);
        cairo_set_source_rgb(cr, 0.1, 0.09, 0.1);
        cairo_fill(cr);
        cairo_arc(cr, 304, ground - 202, 6, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.75, 0.55, 0.45);
        cairo_fill(cr);
        // The hat's top is at ground − 222 = 22, or 20 at full bob, still inside the canvas.
        cairo_rectangle(cr, 297, ground - 222, 14, 14);
        cairo_rectangle(cr, 293, ground - 209, 22, 3);
        cairo_set_source_rgb(cr, 0.05, 0.05, 0.06);
        cairo_fill(cr);
        // Lamp.
        cairo_arc(cr, 178, ground - 130, 6, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 0.85, 0.45);
        cairo_fill(cr);
        cairo_restore(cr);
        // The hub sits at radius height, so the rim rests on the ground line. The angle
        // −phase·2π/5 turns the wheel by two spoke spacings per cycle, so the frame after the last
        // matches frame 0. Negative angles turn counter-clockwise on screen, as for rolling left.
        wheel(cr, 262, ground - 44, 44, -phase * M_PI / 5 * 2);
        const std::string suffix = frameSuffix("_", f + 1);
        job.out->writePicture(e.name + suffix, out);
    }
}

// logo NAME frames=N x=X y=Y title=T subtitle=S: the title that writes
// itself in: it fades up from a warm blur, then a glint runs over it.
void paintLogo(Job& job, const Entry& e)
{
    const int frames = e.integer("frames");
    const double cx = e.num("x"), cy = e.num("y");
    Canvas art(W, H);
    {
        TextStyle title;
        title.face = "serif-bold";
        // The title size defaults to 84; the subtitle is 30% of it.
        title.size = e.num("size", 84);
        title.fill = rgb(0xf2c867);
        title.outline = rgb(0x3a1a06);
        title.outlineWidth = 2.5;
        title.shadow = rgb(0x000000, 0.6);
        title.shadowOffset = 4;
        drawTextLine(art, title, e.str("title"), cx, cy, Align::Centre);
        TextStyle sub;
        sub.face = "serif-italic";
        sub.size = title.size * 0.3;
        sub.fill = rgb(0xf6e2b4);
        sub.shadow = rgb(0x000000, 0.7);
        sub.shadowOffset = 2;
        // The subtitle is centred half a title size below cy.
        drawTextLine(art, sub, e.str("subtitle"), cx, cy + title.size * 0.5, Align::Centre);
        // The rule lies 0.16 of the title size below cy and is 80% as wide as the title.
        drawRule(art, cx, cy + title.size * 0.16, textWidth(art.cr(), title, e.str("title")) * 0.8);
    }
    int bx = 0, by = 0, bw = 1, bh = 1;
    // opaqueBounds writes the box of the art's visible pixels into bx, by, bw and bh. The glint
    // sweep is sized from it.
    art.opaqueBounds(0, &bx, &by, &bw, &bh);
    for (int f = 0; f < frames; ++f) {
        // t runs from 0 on the first frame to 1 on the last; frames = 25 gives steps of 1/24.
        const double t = static_cast<double>(f) / (frames - 1);
        Canvas out(W, H);
        const double fade = std::clamp(t / 0.5, 0.0, 1.0);
        // fade covers the first half of the sequence and is eased with smoothstep, 3f² − 2f³. t =
        // 0.25 gives fade 0.5, eased 0.5 and a blur radius of int(0.5·14) = 7; t = 0 gives radius
        // 14.
        const double eased = fade * fade * (3 - 2 * fade);
        // From t = 0.5 on, eased is 1 and the art is drawn sharp.
        if (eased < 1) {
            Canvas soft(W, H);
            soft.draw(art, 0, 0);
            blur(soft, static_cast<int>((1 - eased) * 14));
            out.draw(soft, 0, 0, 1.0, eased);
        } else {
            out.draw(art, 0, 0);
        }
        if (t > 0.5) {
            // A glint band sweeps left to right across the letters.
            const double g = (t - 0.5) / 0.5;
            // g runs from 0 to 1 over the second half. The band's centre moves from 60 pixels left
            // of the text box to 60 pixels past its right edge, and the band is 80 pixels wide.
            const double gx = bx - 60 + g * (bw + 120);
            Canvas glint(W, H);
            cairo_pattern_t* p = cairo_pattern_create_linear(gx - 40, 0, gx + 40, 0);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, 0);
            // On the last frame g = 1, so the centre stop's alpha is 0. The glint vanishes and the
            // final frame shows the plain art.
            cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 0.9, g < 1 ? 0.75 : 0);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 0.9, 0);
            cairo_set_source(glint.cr(), p);
            // Masking with the art lets the glint touch only the letters' opaque pixels.
            cairo_mask_surface(glint.cr(), art.surface(), 0, 0);
            cairo_pattern_destroy(p);
            out.draw(glint, 0, 0);
        }
        char suffix[16];
        // The frame number is five digits counted from 0 (f = 7 gives "00007"). It is appended
        // with no separator, unlike the walkers and carriage, which use frameSuffix counted from
        // 1.
        snprintf(suffix, sizeof suffix, "%05d", f);
        job.out->writeTrimmed(e.name + suffix, out);
    }
}

}  // namespace

void addMenuPainters(PainterTable& table)
{
    // Maps each entry keyword, the first word of the forms given in the comments above, to its
    // painter.
    table["sky"] = paintSky;
    table["street"] = paintStreet;
    table["lamppost"] = paintLampPost;
    table["signpost"] = paintSignpost;
    table["glow"] = paintGlow;
    table["playersign"] = paintPlayerSign;
    table["cloud"] = paintCloud;
    table["walkers"] = paintWalkers;
    table["carriage"] = paintCarriage;
    table["logo"] = paintLogo;
}
