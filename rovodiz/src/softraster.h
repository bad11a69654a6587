#ifndef ROVODIZ_SOFTRASTER_H
#define ROVODIZ_SOFTRASTER_H

#include "tvk2/refcount.h"

#include <cstdint>
#include <vector>

// The software renderer's pixel work: textures in memory and the drawing of
// one textured, colour-modulated, blended quad into a 32-bit target.
//
// Pixel words are 0xAARRGGBB in textures and 0x??RRGGBB in the target, whose
// top byte is neither read nor kept. Pixel centres lie at (i + 0.5, j + 0.5); a pixel is drawn when its centre
// lies inside the quad (half-open edges, so quads that share an edge never
// both draw a pixel). Every product of two 8-bit values v * k / 255 is
// rounded to nearest: (v * k + 127) / 255 in integers. With the texel
// (r, g, b, a) and the modulating colour (R, G, B, A):
//   source = (r * R, g * G, b * B, a * A), each / 255 rounded;
//   blend 0 (alpha):    out = (s * sa + d * (255 - sa) + 127) / 255;
//   blend 1 (additive): out = min(255, d + (s * sa + 127) / 255).
// Bilinear sampling uses 8-bit weights: lerp(p, q, w) = (p * (256 - w) +
// q * w) >> 8, first along u, then along v.

// A texture: zero-filled (fully transparent) when made; power-of-two sides
// unless it is only ever drawn one to one.
// Shared by reference count between the tile grid that made it and the
// image grids that draw with it.
class SoftTexture : public TVK::RefCountedObject {
public:
    SoftTexture(int32_t width, int32_t height);
    ~SoftTexture() override;

    int32_t getWidth() const { return m_nWidth; }
    int32_t getHeight() const { return m_nHeight; }
    // Rows of getWidth() words.
    uint32_t* getPixels() { return m_pixels.data(); }
    const uint32_t* getPixels() const { return m_pixels.data(); }
    // Every texel of the used part has alpha 255: the row path may copy.
    bool isOpaque() const { return m_bOpaque; }
    void setOpaque(bool opaque) { m_bOpaque = opaque; }

    // A stretch of one row, start <= x < end, that is not fully transparent.
    // Runs of a row are in order and may touch.
    struct Run {
        uint16_t start;
        uint16_t end;
        bool opaque;    // every alpha 255; else some alpha below 255
    };
    // Notes each row's runs of the used part, once its texels are in; the
    // row path then skips transparent stretches and copies opaque ones.
    // Also sets the opaque flag.
    void scanRuns(int32_t usedWidth, int32_t usedHeight);
    // The runs of row y, or false when the rows were not scanned.
    bool getRuns(int32_t y, const Run** runs, int32_t* count) const;

    // Textures alive in the process and their pixel bytes.
    static int32_t getLiveCount() { return s_nLiveCount; }
    static int64_t getLiveBytes() { return s_nLiveBytes; }

private:
    SoftTexture(const SoftTexture&) = delete;
    SoftTexture& operator=(const SoftTexture&) = delete;
    // The runs of the stretch start <= x < end of a row, none of it
    // transparent: long opaque stretches apart from the rest.
    void addRuns(const uint32_t* row, int32_t start, int32_t end);

    int32_t m_nWidth;
    int32_t m_nHeight;
    bool m_bOpaque;
    std::vector<uint32_t> m_pixels;
    std::vector<Run> m_runs;
    std::vector<uint32_t> m_rowRuns;    // row y's runs: m_rowRuns[y] .. m_rowRuns[y + 1]

    static int32_t s_nLiveCount;
    static int64_t s_nLiveBytes;
};

// A rectangle of target pixels, left <= x < right, top <= y < bottom.
struct SoftRect {
    int32_t left, top, right, bottom;
};

// A 32-bit target the renderer draws into; the pixels are borrowed. Only
// the pixels in rows rowBegin <= y < rowEnd and columns colBegin <= x <
// colEnd are drawn, each as the whole target would get it: which path a
// quad takes and where its texel walk starts are settled on the whole
// target's columns, and every pixel's value depends on its own row alone,
// so a frame drawn piece by piece is the frame drawn whole.
struct SoftTarget {
    uint32_t* pixels;
    int32_t pitch;      // in words
    int32_t width;
    int32_t height;
    int32_t rowBegin = 0;
    int32_t rowEnd = INT32_MAX;
    int32_t colBegin = 0;
    int32_t colEnd = INT32_MAX;
};

// An affine map (x, y) -> (a x + b y + c, d x + e y + f).
struct Affine2D {
    float a, b, c;
    float d, e, f;

    static Affine2D identity();
    static Affine2D translation(float x, float y);
    static Affine2D scaling(float sx, float sy);
    // Clockwise on the screen for a positive angle (y points down).
    static Affine2D rotation(float degrees);
    // This map applied after first.
    Affine2D after(const Affine2D& first) const;
    void apply(float x, float y, float* outX, float* outY) const;
    // False when the map is singular or not finite.
    bool invert(Affine2D* inverse) const;
};

// The modulating colour of a draw and its blend mode (0 alpha, 1 additive;
// other values draw nothing, the caller keeps the mode in force).
struct SoftPaint {
    uint8_t red, green, blue, alpha;
    int32_t blendMode;
};

// One tile: its rectangle in local coordinates from corner (x0, y0) to the
// opposite corner (x1, y1) (x1 < x0 mirrors, likewise y), and the texture
// coordinates (0..1 of the texture) at those two corners. Texels are
// clamped to the part of the texture the tile's coordinates span.
struct SoftQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    const SoftTexture* texture;
};

// Fills the whole target with 0x00RRGGBB.
void softFill(const SoftTarget& target, uint32_t rgb);
// Draws the quad mapped into the target by toTarget. A map that is a whole-
// pixel translation with texels one to one takes the row path: whole rows of
// texels copied or blended without sampling. A translation by a fraction of
// a pixel, texels still one to one, samples with one set of bilinear weights
// for the whole quad; the same pixels as the general path.
void softDrawQuad(const SoftTarget& target, const Affine2D& toTarget, const SoftQuad& quad,
                  const SoftPaint& paint);

// Whether softDrawQuad samples the quad bilinearly at every pixel (it is
// scaled or turned), which softResampleQuad can do once ahead of time.
bool softQuadIsResampled(const Affine2D& toTarget, const SoftQuad& quad);
// For such a quad: writes into the target, at each pixel softDrawQuad would
// draw, the bilinear sample it would modulate and blend there, as a texel
// (0xAARRGGBB); pixels whose four texels are all transparent are left as
// they are. Drawing those texels one to one with any paint then gives the
// pixels softDrawQuad gives with that paint.
void softResampleQuad(const SoftTarget& target, const Affine2D& toTarget, const SoftQuad& quad);

#endif
