// What the differences scene and the picture pair share: a picture built in
// layers, each change made by drawing the picture again with one layer left
// out, replaced or added, and the measures that check a change shows and
// stays where its script says it is.
#ifndef CONTENTGEN_DIFFERENCES_H
#define CONTENTGEN_DIFFERENCES_H

#include "sceneparts.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A change must alter this many pixels of the full-size picture by more
// than VISIBLE_STEP in some channel, or the player could not see it.
const int MIN_CHANGED = 200;
const int VISIBLE_STEP = 24;

// Pixels from x0, y0 up to but not including x1, y1.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool contains(int x, int y) const { return x0 <= x && x < x1 && y0 <= y && y < y1; }
    bool overlaps(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool inside(const PixelRect& o) const { return o.x0 <= x0 && o.y0 <= y0 && x1 <= o.x1 && y1 <= o.y1; }
    PixelRect grown(int by) const { return PixelRect{x0 - by, y0 - by, x1 + by, y1 + by}; }
    std::string text() const;
};

// One way the picture is drawn differently: the layer skip left out (-1 for
// none) and, when there is one, extra drawn where layer depth would be (the
// layer count: over every layer).
struct Change {
    int skip = -1;
    int depth = -1;
    std::unique_ptr<Placed> extra;
};

// An opaque ground, drawings over it in order, a cover over them all (the
// clutter in front), then a finish over the whole (grain, light, paint).
class LayeredPicture {
public:
    LayeredPicture(Canvas ground, Canvas cover, std::function<void(Canvas&)> finish);

    int width() const { return m_ground.width(); }
    int height() const { return m_ground.height(); }
    void add(const std::string& id, Placed drawing);
    // The layer's index, or -1.
    int indexOf(const std::string& id) const;
    int layerCount() const { return static_cast<int>(m_layers.size()); }
    const Placed& layer(int index) const { return m_layers[index].second; }
    Canvas render() const;
    Canvas render(const Change& change) const;

private:
    Canvas m_ground;
    Canvas m_cover;
    std::function<void(Canvas&)> m_finish;
    std::vector<std::pair<std::string, Placed>> m_layers;
};

// Where two pictures of one size differ: the bounds of every pixel that
// differs at all (empty when none), and how many differ visibly.
struct Difference {
    PixelRect bounds;
    int visible = 0;
    bool any() const { return bounds.width() > 0; }
};
Difference compare(const Canvas& a, const Canvas& b);
// The same for straight RGB rows (decoded pictures), within area only.
Difference compareRgb(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, const PixelRect& area);

// The patch that makes base into changed when drawn over it: changed's
// pixels, opaque within 2 pixels of every differing pixel and fading out
// over the next 3, so its edge lies where both pictures agree.
Canvas patchOf(const Canvas& base, const Canvas& changed);
// Colours of the picture where mask is opaque, with the mask's alpha.
Canvas maskedBy(const Canvas& picture, const Canvas& mask, int maskX, int maskY);

// A drawing's hue turned by degrees, its saturation and brightness scaled.
void recolour(Canvas& canvas, double hueDegrees, double saturation, double brightness);
// Grain and a vignette that depend on the pixel's place in a picture of
// pictureW x pictureH, so that a part finished on its own (a patch, an
// object) looks as it does in the finished picture; (x, y) is the part's
// top-left in the picture.
void finishAt(Canvas& canvas, uint64_t seed, int pictureW, int pictureH, int x, int y);

#endif
