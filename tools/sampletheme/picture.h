// An RGBA picture in memory with the few drawing operations the sample theme
// needs.
#ifndef TOOLS_SAMPLETHEME_PICTURE_H
#define TOOLS_SAMPLETHEME_PICTURE_H

#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
    uint8_t r, g, b, a;
};

class Picture {
public:
    // Fully transparent.
    Picture(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Outside the picture: nothing happens / transparent black.
    void set(int x, int y, Rgba color);
    Rgba get(int x, int y) const;
    void fill(Rgba color);
    // Columns x0 .. x1 - 1, rows y0 .. y1 - 1.
    void fillRect(int x0, int y0, int x1, int y1, Rgba color);
    // From top to bottom across the whole width.
    void verticalGradient(Rgba top, Rgba bottom);
    // A disc centred on (cx, cy), pixel centres within radius.
    void disc(float cx, float cy, float radius, Rgba color);
    // Clears (alpha 0) the pixels of the square corners outside a quarter
    // circle of the radius.
    void roundCorners(int radius);
    // Lightens the top and left edges and darkens the bottom and right ones.
    void bevel(int thickness);

    // Writes the picture as PNG: RGBA, or RGB when every pixel is opaque.
    void save(const std::string& path) const;

private:
    int m_width;
    int m_height;
    std::vector<Rgba> m_pixels;
};

Rgba mix(Rgba a, Rgba b, float t);

#endif
