/*
 * Builds, compares and post-processes the pictures of a spot-the-difference scene. LayeredPicture
 * holds a ground, ordered layers and a cover; render composes them, optionally skipping one layer
 * or inserting an extra drawing at a given depth, then applies the finish callback. compare and
 * compareRgb measure how two renders differ (a bounding box plus a count of clearly visible
 * pixels), and patchOf turns a change into a feathered overlay. maskedBy, recolour and finishAt
 * transform single canvases; finishAt keys its vignette and grain to whole-picture coordinates so
 * separately rendered parts match.
 */
#include "differences.h"

#include <algorithm>
#include <cmath>
#include <deque>

std::string PixelRect::text() const
{
    // x1 and y1 are exclusive, as include sets them, so "(3, 4) to (5, 6)" covers two by two
    // pixels.
    return "(" + std::to_string(x0) + ", " + std::to_string(y0) + ") to (" + std::to_string(x1) + ", " +
           std::to_string(y1) + ")";
}

LayeredPicture::LayeredPicture(Canvas ground, Canvas cover, std::function<void(Canvas&)> finish)
    : m_ground(std::move(ground)), m_cover(std::move(cover)), m_finish(std::move(finish))
{
}

void LayeredPicture::add(const std::string& id, Placed drawing)
{
    m_layers.emplace_back(id, std::move(drawing));
}

int LayeredPicture::indexOf(const std::string& id) const
{
    // add accepts duplicate ids, and this returns only the first; -1 means none.
    for (size_t i = 0; i < m_layers.size(); ++i)
        if (m_layers[i].first == id)
            return static_cast<int>(i);
    return -1;
}

Canvas LayeredPicture::render() const
{
    return render(Change());
}

Canvas LayeredPicture::render(const Change& change) const
{
    Canvas out(width(), height());
    out.draw(m_ground, 0, 0);
    const int count = layerCount();
    // The loop runs once past the last layer so an extra drawing can sit above every layer but
    // under the cover. For example, with 3 layers and depth 1 the order is ground, layer 0, extra,
    // layers 1 and 2, cover.
    for (int i = 0; i <= count; ++i) {
        if (change.extra && change.depth == i)
            out.draw(change.extra->canvas, change.extra->x, change.extra->y);
        if (i < count && i != change.skip)
            out.draw(m_layers[i].second.canvas, m_layers[i].second.x, m_layers[i].second.y);
    }
    out.draw(m_cover, 0, 0);
    // finish may be empty.
    if (m_finish)
        m_finish(out);
    return out;
}

namespace {

void include(PixelRect& r, bool& any, int x, int y)
{
    // The first pixel starts the box, and later pixels only widen it.
    if (!any) {
        r = PixelRect{x, y, x + 1, y + 1};
        any = true;
        return;
    }
    r.x0 = std::min(r.x0, x);
    r.y0 = std::min(r.y0, y);
    r.x1 = std::max(r.x1, x + 1);
    r.y1 = std::max(r.y1, y + 1);
}

int channelStep(uint32_t a, uint32_t b)
{
    int most = 0;
    // Compares all four bytes, alpha included. For example, 0xff102030 against 0xff182030 gives 8.
    for (int c = 0; c < 32; c += 8)
        most = std::max(most, std::abs(int((a >> c) & 0xff) - int((b >> c) & 0xff)));
    return most;
}

// The pixels of an opaque canvas, rows top to bottom.
std::vector<uint32_t> pixelsOf(const Canvas& c)
{
    std::vector<uint32_t> px(static_cast<size_t>(c.width()) * c.height());
    // forEachPixel is not const, but this lambda only copies each pixel into px.
    const_cast<Canvas&>(c).forEachPixel([&](int x, int y, uint32_t& p) { px[static_cast<size_t>(y) * c.width() + x] = p; });
    return px;
}

}  // namespace

// a and b are expected to have the same size. The bounds take in every changed pixel, however
// faint, but visible counts only those that step more than VISIBLE_STEP.
Difference compare(const Canvas& a, const Canvas& b)
{
    Difference d;
    bool any = false;
    const std::vector<uint32_t> pa = pixelsOf(a), pb = pixelsOf(b);
    const int w = a.width();
    for (size_t i = 0; i < pa.size(); ++i) {
        if (pa[i] == pb[i])
            continue;
        include(d.bounds, any, int(i % w), int(i / w));
        if (channelStep(pa[i], pb[i]) > VISIBLE_STEP)
            ++d.visible;
    }
    return d;
}

Difference compareRgb(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, const PixelRect& area)
{
    Difference d;
    bool any = false;
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x < area.x1; ++x) {
            // Three bytes per pixel with a row stride of width·3. Only pixels inside area are
            // read, so it must lie within the picture.
            const size_t i = (static_cast<size_t>(y) * width + x) * 3;
            int most = 0;
            for (int c = 0; c < 3; ++c)
                most = std::max(most, std::abs(int(a[i + c]) - int(b[i + c])));
            if (!most)
                continue;
            include(d.bounds, any, x, y);
            if (most > VISIBLE_STEP)
                ++d.visible;
        }
    return d;
}

Canvas patchOf(const Canvas& base, const Canvas& changed)
{
    const int w = base.width(), h = base.height();
    const std::vector<uint32_t> pa = pixelsOf(base), pb = pixelsOf(changed);
    // Distance (in steps to one of the eight neighbours) from the nearest
    // differing pixel, up to the feather's end.
    const int FEATHER_END = 5;
    // Pixels the search never reaches keep FEATHER_END + 1 and stay transparent in the patch.
    std::vector<int> distance(pa.size(), FEATHER_END + 1);
    std::deque<size_t> queue;
    for (size_t i = 0; i < pa.size(); ++i)
        if (pa[i] != pb[i]) {
            distance[i] = 0;
            queue.push_back(i);
        }
    while (!queue.empty()) {
        const size_t i = queue.front();
        queue.pop_front();
        // Pixels at the feather's end do not spread any further, which bounds the search.
        if (distance[i] >= FEATHER_END)
            continue;
        const int x = int(i % w), y = int(i / w);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                    continue;
                const size_t n = static_cast<size_t>(ny) * w + nx;
                // A FIFO queue with unit steps settles pixels in order of distance, so the first
                // value written is the final one.
                if (distance[n] > distance[i] + 1) {
                    distance[n] = distance[i] + 1;
                    queue.push_back(n);
                }
            }
    }
    Canvas patch(w, h);
    patch.forEachPixel([&](int x, int y, uint32_t& p) {
        const size_t i = static_cast<size_t>(y) * w + x;
        const int d = distance[i];
        if (d > FEATHER_END)
            return;
        // Distances 0 to 2 are opaque; 3, 4 and 5 give 0.75, 0.5 and 0.25.
        const double alpha = d <= 2 ? 1.0 : 1.0 - (d - 2) / double(FEATHER_END - 1);
        const uint32_t c = pb[i];
        const auto ch = [&](int shift) { return static_cast<uint32_t>(std::lround(((c >> shift) & 0xff) * alpha)); };
        // The changed picture's colours are stored premultiplied by the feather alpha.
        p = (static_cast<uint32_t>(std::lround(255 * alpha)) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
    });
    return patch;
}

Canvas maskedBy(const Canvas& picture, const Canvas& mask, int maskX, int maskY)
{
    const std::vector<uint32_t> px = pixelsOf(picture);
    Canvas out(picture.width(), picture.height());
    const std::vector<uint32_t> m = pixelsOf(mask);
    out.forEachPixel([&](int x, int y, uint32_t& p) {
        const int mx = x - maskX, my = y - maskY;
        if (mx < 0 || my < 0 || mx >= mask.width() || my >= mask.height())
            return;
        // The mask's alpha replaces the picture's, and pixels outside the mask stay transparent.
        const uint32_t alpha = m[static_cast<size_t>(my) * mask.width() + mx] >> 24;
        if (!alpha)
            return;
        const uint32_t c = px[static_cast<size_t>(y) * picture.width() + x];
        // Rounded scaling: with alpha 128 a channel of 200 becomes (25600 + 127) / 255 = 100.
        const auto ch = [&](int shift) { return (((c >> shift) & 0xff) * alpha + 127) / 255; };
        p = (alpha << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
    });
    return out;
}

void recolour(Canvas& canvas, double hueDegrees, double saturation, double brightness)
{
    // Rotating the colour about the grey axis turns the hue and keeps the
    // lightness, which a trip through HSV would not.
    const double a = hueDegrees * M_PI / 180, cosA = std::cos(a), sinA = std::sin(a);
    const double third = 1.0 / 3, root = std::sqrt(third);
    // A rotation about the (1, 1, 1) axis; at 0 degrees cosA is 1 and sinA is 0, which gives the
    // identity.
    const double m[3][3] = {
        {cosA + (1 - cosA) * third, third * (1 - cosA) - root * sinA, third * (1 - cosA) + root * sinA},
        {third * (1 - cosA) + root * sinA, cosA + third * (1 - cosA), third * (1 - cosA) - root * sinA},
        {third * (1 - cosA) - root * sinA, third * (1 - cosA) + root * sinA, cosA + third * (1 - cosA)}};
    canvas.forEachPixel([&](int, int, uint32_t& p) {
        const double alpha = (p >> 24) / 255.0;
        if (alpha <= 0)
            return;
        // Pixels are premultiplied, so colours are divided by alpha before the rotation and
        // multiplied back afterwards.
        const double in[3] = {((p >> 16) & 0xff) / 255.0 / alpha, ((p >> 8) & 0xff) / 255.0 / alpha,
                              (p & 0xff) / 255.0 / alpha};
        double out[3];
        for (int r = 0; r < 3; ++r)
            out[r] = m[r][0] * in[0] + m[r][1] * in[1] + m[r][2] * in[2];
        const double grey = 0.3 * out[0] + 0.59 * out[1] + 0.11 * out[2];
        uint32_t v = p & 0xff000000;
        for (int r = 0; r < 3; ++r) {
            // saturation scales the distance from the weighted grey, so 0 gives grey and 1 keeps
            // the colour; brightness then multiplies, and the result is clamped to 0..1.
            const double c = std::clamp((grey + (out[r] - grey) * saturation) * brightness, 0.0, 1.0);
            v |= static_cast<uint32_t>(std::lround(c * alpha * 255)) << (16 - 8 * r);
        }
        p = v;
    });
}

void finishAt(Canvas& canvas, uint64_t seed, int pictureW, int pictureH, int ox, int oy)
{
    // The canvas may be one part drawn at (ox, oy) in a larger picture; distances are measured
    // from that picture's centre over its half-diagonal.
    const double cx = pictureW / 2.0, cy = pictureH / 2.0, rmax = std::sqrt(cx * cx + cy * cy);
    const double GRAIN = 0.025, STRENGTH = 0.4, INNER = 0.55;
    canvas.forEachPixel([&](int px, int py, uint32_t& p) {
        const int a = p >> 24;
        if (!a)
            return;
        const int x = px + ox, y = py + oy;
        const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / rmax;
        const double t = std::clamp((d - INNER) / (1.0 - INNER), 0.0, 1.0);
        // t stays 0 inside 0.55 of the half-diagonal and reaches 1 at the corners, where k darkens
        // to 0.6.
        const double k = 1.0 - STRENGTH * t * t;
        // A hash of the place, not a stream, so every part gets the same
        // grain at the same pixel.
        uint64_t hash = seed ^ (static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull) ^
                        (static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full);
        // These shifts and the multiply spread the coordinate bits so neighbouring pixels get
        // unrelated grain.
        hash ^= hash >> 29;
        hash *= 0xBF58476D1CE4E5B9ull;
        hash ^= hash >> 32;
        const double u = (hash & 0xffffff) / double(0x1000000);
        // For an opaque pixel the grain stays within ±6, and it shrinks with alpha.
        const int grain = static_cast<int>((u - 0.5) * 2 * GRAIN * a);
        uint32_t out = p & 0xff000000;
        for (int c = 0; c < 3; ++c) {
            // Clamping to alpha keeps each premultiplied channel no larger than its alpha.
            const int v = std::clamp(static_cast<int>(((p >> (8 * c)) & 0xff) * k) + grain, 0, a);
            out |= static_cast<uint32_t>(v) << (8 * c);
        }
        p = out;
    });
}
