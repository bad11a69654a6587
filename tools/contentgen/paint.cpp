/*
 * Builds procedural textures from seeded value noise and offers the cairo path, gradient and pixel
 * helpers the painters share. A Noise object shuffles a permutation table once; its smoothly
 * interpolated lattice values are summed into octaves by fbm, and makeTexture turns a per-pixel
 * colour function into a Canvas. Pixels are 32-bit premultiplied ARGB with alpha in the top byte,
 * so every pixel pass either keeps each channel at or below alpha or divides by alpha first and
 * multiplies it back after. The fill helpers fill the caller's current path and leave it in place
 * for a later stroke.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>

// Shuffles 0..255 in a Fisher–Yates pass driven by the seeded Rng, so the same seed always gives
// the same table. The first 256 entries are then copied into the second half, so an index up to
// 511 reads the same value as that index minus 256.
Noise::Noise(uint64_t seed)
{
    Rng rng(seed);
    for (int i = 0; i < 256; ++i)
        m_perm[i] = i;
    for (int i = 255; i > 0; --i)
        std::swap(m_perm[i], m_perm[rng.next() % (i + 1)]);
    for (int i = 0; i < 256; ++i)
        m_perm[256 + i] = m_perm[i];
}

// Masking with 255 and then 511 keeps any int, negative ones included, inside the doubled table.
// Because the halves match, the pattern repeats every 256 cells on both axes. The result lies in
// [0, 1].
double Noise::lattice(int x, int y) const
{
    return m_perm[(m_perm[x & 255] + y) & 511] / 255.0;
}

// Value noise. The four corner lattice values of the cell are blended with smoothstep weights
// 3f²−2f³, so there is no crease at cell borders. floor() puts negative coordinates into the cell
// below them. At integer points the result equals the lattice value there, e.g. at(3, 5) ==
// lattice(3, 5).
double Noise::at(double x, double y) const
{
    const int xi = static_cast<int>(std::floor(x));
    const int yi = static_cast<int>(std::floor(y));
    const double fx = x - xi, fy = y - yi;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = lattice(xi, yi), b = lattice(xi + 1, yi);
    const double c = lattice(xi, yi + 1), d = lattice(xi + 1, yi + 1);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

// Octave weights run 0.5, 0.25, 0.125 and so on, and dividing by their total keeps the sum in [0,
// 1] whatever the octave count. octaves must be at least one: with zero, sum and total are both
// zero. Each octave scales the coordinates by 2.03 and shifts them, so its lattice points do not
// sit on the previous octave's.
double Noise::fbm(double x, double y, int octaves) const
{
    double sum = 0, weight = 0.5, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += at(x, y) * weight;
        total += weight;
        x = x * 2.03 + 17.1;
        y = y * 2.03 + 5.3;
        weight *= 0.5;
    }
    return sum / total;
}

// Samples each pixel at its centre (+0.5). Alpha and the colour channels are clamped to [0, 1] and
// the channels are premultiplied, with rounding. For example, (1, 0.5, 0, a 0.5) gives alpha 128,
// red 128 and green 64.
Canvas makeTexture(int w, int h, const std::function<Rgba(double x, double y)>& colourAt)
{
    Canvas out(w, h);
    out.forEachPixel([&](int x, int y, uint32_t& p) {
        const Rgba c = colourAt(x + 0.5, y + 0.5);
        const double a = std::clamp(c.a, 0.0, 1.0);
        const auto ch = [&](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * a * 255 + 0.5); };
        p = (static_cast<uint32_t>(a * 255 + 0.5) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
    });
    return out;
}

// The lambdas capture the Noise objects by reference, which is sound only because makeTexture runs
// them before this function returns. edge is 0 at the border and reaches 1 at 40 px in. At 10 px
// in, edge is 0.25, so k is scaled by 0.72 + 0.28·0.5 = 0.86 and red is raised by 3%.
Canvas parchmentTexture(int w, int h, uint64_t seed, const Rgba& base)
{
    Noise blotch(seed), fibre(seed ^ 0x55);
    return makeTexture(w, h, [&](double x, double y) {
        const double n = blotch.fbm(x / 90.0, y / 90.0, 5);
        const double f = fibre.fbm(x / 3.0, y / 40.0, 2);
        // Edges darken and warm like old paper.
        const double ex = std::min(x, w - x) / 40.0, ey = std::min(y, h - y) / 40.0;
        const double edge = std::clamp(std::min(ex, ey), 0.0, 1.0);
        double k = 0.86 + 0.22 * n + 0.05 * (f - 0.5);
        k *= 0.72 + 0.28 * std::sqrt(edge);
        Rgba c = shade(base, k);
        c.r = std::min(1.0, c.r * (1.0 + 0.04 * (1 - edge)));
        return c;
    });
}

// along and across swap with vertical, so the same code gives grain running down or across. The
// warp fbm bends the sine rings, and k is floored at 0.3 so streaks never go black.
Canvas woodTexture(int w, int h, uint64_t seed, const Rgba& base, bool vertical)
{
    Noise grain(seed), warp(seed ^ 0xabc);
    return makeTexture(w, h, [&](double x, double y) {
        const double along = vertical ? y : x, across = vertical ? x : y;
        const double bend = warp.fbm(along / 160.0, across / 60.0, 3) * 9.0;
        const double rings = std::sin((across + bend * 3.0) * 0.55 + grain.at(along / 30.0, across / 6.0) * 4.0);
        const double streak = grain.fbm(along / 220.0, across / 2.5, 3);
        double k = 0.78 + 0.12 * rings + 0.3 * (streak - 0.5);
        return shade(base, std::max(0.3, k));
    });
}

// Two noise scales are mixed: fine pebbling about 2 px across and soft clouds about 70 px across.
Canvas leatherTexture(int w, int h, uint64_t seed, const Rgba& base)
{
    Noise cells(seed), soft(seed ^ 0x77);
    return makeTexture(w, h, [&](double x, double y) {
        const double pebble = cells.fbm(x / 2.2, y / 2.2, 2);
        const double cloud = soft.fbm(x / 70.0, y / 70.0, 4);
        return shade(base, 0.8 + 0.18 * pebble + 0.25 * (cloud - 0.5));
    });
}

// The radius is capped at half the shorter side so opposite arcs never overlap. cairo_new_sub_path
// lets several calls add closed shapes to one path, which a single fill or clip then treats as
// their union.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The scale lives only inside save/restore. The arc is stored already transformed, so the path
// stays an ellipse, and a later stroke uses the unscaled line width.
void ellipse(cairo_t* cr, double x, double y, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void fillRgba(cairo_t* cr, const Rgba& colour)
{
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
    cairo_fill(cr);
}

// The path is inset 2 px so that the 3 px outline lies wholly on the canvas. A highlightInset of
// zero or less skips the inner highlight line.
void drawWoodFrame(Canvas& c, uint64_t seed, const Rgba& wood, const Rgba& outline, double radius,
                   double highlightInset, double highlightRadius)
{
    cairo_t* cr = c.cr();
    const int w = c.width(), h = c.height();
    roundedRect(cr, 2, 2, w - 4, h - 4, radius);
    fillWithTexture(cr, woodTexture(w, h, seed, wood, false), 0, 0);
    c.setSource(outline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    if (highlightInset <= 0)
        return;
    roundedRect(cr, highlightInset, highlightInset, w - 2 * highlightInset, h - 2 * highlightInset, highlightRadius);
    cairo_set_source_rgba(cr, 1, 0.85, 0.6, 0.3);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// hole gives insets from the panel's left, top, right and bottom. Everything outside that inner
// area is painted black and blurred, so the shadow bleeds inward from the panel's edges. The panel
// clip then keeps it off everything else. For example, hole {8, 8, 8, 8} on a 100×60 panel leaves
// an 84×44 clear middle.
void drawInsetShadow(Canvas& c, double x, double y, double w, double h, double radius, const double (&hole)[4],
                     double opacity, int blurRadius)
{
    const auto panel = [radius](cairo_t* cr, double px, double py, double pw, double ph) {
        if (radius > 0)
            roundedRect(cr, px, py, pw, ph, radius);
        else
            cairo_rectangle(cr, px, py, pw, ph);
    };
    Canvas inner(c.width(), c.height());
    cairo_rectangle(inner.cr(), 0, 0, c.width(), c.height());
    panel(inner.cr(), x + hole[0], y + hole[1], w - hole[0] - hole[2], h - hole[1] - hole[3]);
    cairo_set_fill_rule(inner.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(inner.cr(), 0, 0, 0, opacity);
    cairo_fill(inner.cr());
    blur(inner, blurRadius);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    panel(cr, x, y, w, h);
    cairo_clip(cr);
    c.draw(inner, 0, 0);
    cairo_restore(cr);
}

// The texture's origin is placed at (x, y) in user space. save/restore brings back the previous
// source, and fill_preserve leaves the path for a stroke afterwards.
void fillWithTexture(cairo_t* cr, const Canvas& texture, double x, double y)
{
    cairo_save(cr);
    cairo_set_source_surface(cr, texture.surface(), x, y);
    cairo_fill_preserve(cr);
    cairo_restore(cr);
}

// The metallic bands run vertically between y0 and y1, each stop scaled by brightness. The path is
// kept, so a caller that wants a fresh shape must call cairo_new_path afterwards.
void fillBrass(cairo_t* cr, double y0, double y1, double brightness)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    const auto stop = [&](double at, int hex) {
        const Rgba c = shade(rgb(hex), brightness);
        cairo_pattern_add_color_stop_rgb(p, at, c.r, c.g, c.b);
    };
    stop(0.0, 0xf6e3a1);
    stop(0.18, 0xd9b45a);
    stop(0.45, 0xa87a2c);
    stop(0.55, 0x8a5f1e);
    stop(0.8, 0xc49a46);
    stop(1.0, 0x6b4716);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void fillGold(cairo_t* cr, double y0, double y1)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0.0, 1.0, 0.95, 0.7);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.93, 0.76, 0.36);
    cairo_pattern_add_color_stop_rgb(p, 1.0, 0.72, 0.5, 0.2);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

namespace {

// One horizontal then vertical box pass over premultiplied pixels.
void boxPass(std::vector<uint32_t>& px, int w, int h, int r)
{
    // A running-sum box filter per channel. Pixels beyond the edges count as transparent zero, so
    // content fades out at the borders. The window always divides by n = 2r+1, e.g. 5 for r = 2. A
    // channel sum is at most 255·n. Adding and subtracting in unsigned arithmetic wraps, yet the
    // net sum stays correct.
    std::vector<uint32_t> tmp(px.size());
    const int n = 2 * r + 1;
    for (int y = 0; y < h; ++y) {
        uint32_t sum[4] = {0, 0, 0, 0};
        const uint32_t* row = &px[static_cast<size_t>(y) * w];
        auto at = [&](int x) { return row[std::clamp(x, 0, w - 1)]; };
        for (int x = -r; x <= r; ++x) {
            const uint32_t p = x < 0 || x >= w ? 0 : at(x);
            for (int c = 0; c < 4; ++c)
                sum[c] += (p >> (8 * c)) & 0xff;
        }
        for (int x = 0; x < w; ++x) {
            uint32_t v = 0;
            for (int c = 0; c < 4; ++c)
                v |= (sum[c] / n) << (8 * c);
            tmp[static_cast<size_t>(y) * w + x] = v;
            const int out = x - r, in = x + r + 1;
            const uint32_t po = out < 0 ? 0 : row[out];
            const uint32_t pi = in >= w ? 0 : row[in];
            for (int c = 0; c < 4; ++c)
                sum[c] += ((pi >> (8 * c)) & 0xff) - ((po >> (8 * c)) & 0xff);
        }
    }
    // The vertical pass reads the horizontal result in tmp and writes the final values back into
    // px.
    for (int x = 0; x < w; ++x) {
        uint32_t sum[4] = {0, 0, 0, 0};
        for (int y = -r; y <= r; ++y) {
            const uint32_t p = y < 0 || y >= h ? 0 : tmp[static_cast<size_t>(y) * w + x];
            for (int c = 0; c < 4; ++c)
                sum[c] += (p >> (8 * c)) & 0xff;
        }
        for (int y = 0; y < h; ++y) {
            uint32_t v = 0;
            for (int c = 0; c < 4; ++c)
                v |= (sum[c] / n) << (8 * c);
            px[static_cast<size_t>(y) * w + x] = v;
            const int out = y - r, in = y + r + 1;
            const uint32_t po = out < 0 ? 0 : tmp[static_cast<size_t>(out) * w + x];
            const uint32_t pi = in >= h ? 0 : tmp[static_cast<size_t>(in) * w + x];
            for (int c = 0; c < 4; ++c)
                sum[c] += ((pi >> (8 * c)) & 0xff) - ((po >> (8 * c)) & 0xff);
        }
    }
}

}  // namespace

// Three box passes of radius radius/2 approximate a Gaussian. For example, radius 14 gives r = 7,
// and the passes together spread each pixel over 43 px per axis. A radius of 1 still blurs, with r
// raised to 1.
void blur(Canvas& canvas, int radius)
{
    if (radius <= 0)
        return;
    const int w = canvas.width(), h = canvas.height();
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    canvas.forEachPixel([&](int x, int y, uint32_t& p) { px[static_cast<size_t>(y) * w + x] = p; });
    const int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass)
        boxPass(px, w, h, r);
    canvas.forEachPixel([&](int x, int y, uint32_t& p) { p = px[static_cast<size_t>(y) * w + x]; });
}

// Only the source's alpha is used: the dark brown is masked by it. The shadow canvas grows by
// margin on every side, so the blur is not cut off at the source's bounds.
Canvas shadowOf(const Canvas& source, int radius, double opacity, int margin)
{
    Canvas shadow(source.width() + 2 * margin, source.height() + 2 * margin);
    cairo_t* cr = shadow.cr();
    cairo_set_source_rgba(cr, 0.08, 0.05, 0.02, opacity);
    cairo_mask_surface(cr, source.surface(), margin, margin);
    blur(shadow, radius);
    return shadow;
}

// The shadow already carries the margin, so drawing it at (dx, dy) offsets it from the source,
// which sits at (margin, margin). An offset larger than the margin is clipped by the output's
// size.
Canvas withShadow(const Canvas& source, int radius, double opacity, int dx, int dy, int margin)
{
    Canvas out(source.width() + 2 * margin, source.height() + 2 * margin);
    Canvas shadow = shadowOf(source, radius, opacity, margin);
    out.draw(shadow, dx, dy);
    out.draw(source, margin, margin);
    return out;
}

// The blurred glow is drawn under the source with strength as draw's last argument. The output is
// enlarged by margin in the same way as withShadow.
Canvas withGlow(const Canvas& source, const Rgba& colour, int radius, double strength, int margin)
{
    Canvas out(source.width() + 2 * margin, source.height() + 2 * margin);
    Canvas glow(out.width(), out.height());
    cairo_set_source_rgba(glow.cr(), colour.r, colour.g, colour.b, 1.0);
    cairo_mask_surface(glow.cr(), source.surface(), margin, margin);
    blur(glow, radius);
    out.draw(glow, 0, 0, 1.0, strength);
    out.draw(source, margin, margin);
    return out;
}

// The noise offset scales with alpha, and each channel is clamped to alpha. Transparent pixels
// stay untouched and the result remains valid premultiplied colour. With amount 0.05 on an opaque
// pixel, the offset spans about ±12. The same seed over the same pixel order gives the same grain.
void addGrain(Canvas& canvas, uint64_t seed, double amount)
{
    Rng rng(seed);
    canvas.forEachPixel([&](int, int, uint32_t& p) {
        const int a = p >> 24;
        if (!a)
            return;
        const int d = static_cast<int>((rng.uniform() - 0.5) * 2 * amount * a);
        uint32_t out = p & 0xff000000;
        for (int c = 0; c < 3; ++c) {
            const int v = std::clamp(static_cast<int>((p >> (8 * c)) & 0xff) + d, 0, a);
            out |= static_cast<uint32_t>(v) << (8 * c);
        }
        p = out;
    });
}

// d runs from 0 at the centre to 1 at the corners. Darkening starts past inner and grows with the
// square of the distance. With strength 0.6 and inner 0.5, a pixel at d = 0.75 gets t = 0.5 and k
// = 0.85. Alpha is left as it is.
void vignette(Canvas& canvas, double strength, double inner)
{
    const double cx = canvas.width() / 2.0, cy = canvas.height() / 2.0;
    const double rmax = std::sqrt(cx * cx + cy * cy);
    canvas.forEachPixel([&](int x, int y, uint32_t& p) {
        const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / rmax;
        const double t = std::clamp((d - inner) / (1.0 - inner), 0.0, 1.0);
        const double k = 1.0 - strength * t * t;
        uint32_t out = p & 0xff000000;
        for (int c = 0; c < 3; ++c)
            out |= static_cast<uint32_t>(((p >> (8 * c)) & 0xff) * k) << (8 * c);
        p = out;
    });
}

void adjust(Canvas& canvas, double brightness, double saturation, double alpha)
{
    canvas.forEachPixel([&](int, int, uint32_t& p) {
        const double a = (p >> 24) / 255.0;
        if (a <= 0)
            return;
        double r = ((p >> 16) & 0xff) / 255.0 / a, g = ((p >> 8) & 0xff) / 255.0 / a, b = (p & 0xff) / 255.0 / a;
        const double grey = 0.3 * r + 0.59 * g + 0.11 * b;
        r = grey + (r - grey) * saturation;
        g = grey + (g - grey) * saturation;
        b = grey + (b - grey) * saturation;
        if (brightness < 1) {
            r *= brightness;
            g *= brightness;
            b *= brightness;
        } else {
            r += (1 - r) * (brightness - 1);
            g += (1 - g) * (brightness - 1);
            b += (1 - b) * (brightness - 1);
        }
        const double na = a * alpha;
        const auto ch = [&](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * na * 255 + 0.5); };
        p = (static_cast<uint32_t>(na * 255 + 0.5) << 24) | (ch(r) << 16) | (ch(g) << 8) | ch(b);
    });
}

// Unlike adjust, alpha is unchanged. The tint multiplies the colour partway, so a tintAmount of
// 0.5 with a tint red of 0.8 leaves red at 0.9 of its value before brightness.
void colourGrade(Canvas& canvas, double saturation, const Rgba& tint, double tintAmount, double brightness)
{
    canvas.forEachPixel([&](int, int, uint32_t& p) {
        const double a = (p >> 24) / 255.0;
        if (a <= 0)
            return;
        double r = ((p >> 16) & 0xff) / 255.0 / a, g = ((p >> 8) & 0xff) / 255.0 / a, b = (p & 0xff) / 255.0 / a;
        const double grey = 0.3 * r + 0.59 * g + 0.11 * b;
        r = grey + (r - grey) * saturation;
        g = grey + (g - grey) * saturation;
        b = grey + (b - grey) * saturation;
        // Multiply towards the tint, then scale the light.
        r = (r * (1 - tintAmount) + r * tint.r * tintAmount) * brightness;
        g = (g * (1 - tintAmount) + g * tint.g * tintAmount) * brightness;
        b = (b * (1 - tintAmount) + b * tint.b * tintAmount) * brightness;
        const auto ch = [&](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * a * 255 + 0.5); };
        p = (p & 0xff000000) | (ch(r) << 16) | (ch(g) << 8) | ch(b);
    });
}

// Uses the smaller of the two ratios so the whole region fits, and centres it, leaving transparent
// bands. For example, a 400×300 region fitted into 200×200 scales by 0.5 to 200×150 and sits 25 px
// down.
Canvas fitInto(const Canvas& full, double l, double t, double r, double b, int w, int h)
{
    const double scale = std::min(w / (r - l), h / (b - t));
    Canvas out(w, h);
    cairo_t* cr = out.cr();
    cairo_translate(cr, (w - (r - l) * scale) / 2, (h - (b - t) * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, full.surface(), -l, -t);
    cairo_rectangle(cr, 0, 0, r - l, b - t);
    cairo_fill(cr);
    return out;
}
