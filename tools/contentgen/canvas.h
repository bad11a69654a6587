// A picture being drawn: a cairo image surface (premultiplied ARGB32) with
// the pixel operations the painters share, and the seeded random numbers
// that keep every drawing the same from run to run.
#ifndef CONTENTGEN_CANVAS_H
#define CONTENTGEN_CANVAS_H

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

// xorshift64*: the same numbers on every library and machine (the standard
// library's distributions are not).
class Rng {
public:
    explicit Rng(uint64_t seed);
    // A seed from a text (FNV-1a), so each picture has its own stream.
    static uint64_t seedOf(const std::string& text);

    uint32_t next();
    double uniform();                          // [0, 1)
    double range(double low, double high);     // [low, high)
    int between(int low, int high);            // low .. high inclusive
    bool chance(double p) { return uniform() < p; }

private:
    uint64_t m_state;
};

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgba rgb(int hex, double alpha = 1.0);
Rgba mixColour(const Rgba& a, const Rgba& b, double t);
Rgba shade(const Rgba& c, double factor);      // < 1 darker, > 1 lighter

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    cairo_t* cr() const { return m_cr; }
    cairo_surface_t* surface() const { return m_surface; }

    void setSource(const Rgba& c) const { cairo_set_source_rgba(m_cr, c.r, c.g, c.b, c.a); }
    // Draws another canvas with its top-left at (x, y), scaled and faded.
    void draw(const Canvas& other, double x, double y, double scale = 1.0, double alpha = 1.0) const;

    // Straight (not premultiplied) RGBA bytes, rows top to bottom.
    std::vector<uint8_t> rgba() const;
    void setRgba(const std::vector<uint8_t>& pixels);
    bool isOpaque() const;
    // The smallest rectangle holding every pixel whose alpha is above
    // threshold (0..255); false when there is none.
    bool opaqueBounds(int threshold, int* x, int* y, int* w, int* h) const;
    Canvas crop(int x, int y, int w, int h) const;
    // Direct access for per-pixel filters (flushes and marks dirty).
    template <class F>
    void forEachPixel(F f)
    {
        cairo_surface_flush(m_surface);
        uint8_t* data = cairo_image_surface_get_data(m_surface);
        const int stride = cairo_image_surface_get_stride(m_surface);
        for (int y = 0; y < m_height; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
            for (int x = 0; x < m_width; ++x)
                f(x, y, row[x]);
        }
        cairo_surface_mark_dirty(m_surface);
    }

private:
    int m_width;
    int m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

// Encoders. Both are deterministic: no time stamps, fixed settings. A JPEG
// with full chroma codes every 8 x 8 block on its own pixels alone, so two
// pictures that differ only inside some blocks decode the same outside them.
std::vector<uint8_t> encodePngBytes(const Canvas& canvas);
std::vector<uint8_t> encodeJpegBytes(const Canvas& canvas, int quality, bool fullChroma = false);
// Straight RGB rows to JPEG (for video frames).
std::vector<uint8_t> encodeJpegRgb(const uint8_t* rgb, int width, int height, int quality, bool fullChroma = false);
// Straight RGB rows of a JPEG; throws std::runtime_error when it does not
// decode.
std::vector<uint8_t> decodeJpegRgb(const std::vector<uint8_t>& jpeg, int* width, int* height);

#endif
