#include "picture.h"

#include "pngwrite.h"

#include <algorithm>
#include <cmath>

Rgba mix(Rgba a, Rgba b, float t)
{
    auto lerp = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return Rgba{lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

Picture::Picture(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height, Rgba{0, 0, 0, 0})
{
}

void Picture::set(int x, int y, Rgba color)
{
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_pixels[static_cast<size_t>(y) * m_width + x] = color;
}

Rgba Picture::get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return Rgba{0, 0, 0, 0};
    return m_pixels[static_cast<size_t>(y) * m_width + x];
}

void Picture::fill(Rgba color)
{
    std::fill(m_pixels.begin(), m_pixels.end(), color);
}

void Picture::fillRect(int x0, int y0, int x1, int y1, Rgba color)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            set(x, y, color);
}

void Picture::verticalGradient(Rgba top, Rgba bottom)
{
    for (int y = 0; y < m_height; ++y) {
        const Rgba c = mix(top, bottom, m_height > 1 ? static_cast<float>(y) / (m_height - 1) : 0.0f);
        fillRect(0, y, m_width, y + 1, c);
    }
}

void Picture::disc(float cx, float cy, float radius, Rgba color)
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const float dx = x + 0.5f - cx;
            const float dy = y + 0.5f - cy;
            if (dx * dx + dy * dy <= radius * radius)
                set(x, y, color);
        }
}

void Picture::roundCorners(int radius)
{
    for (int y = 0; y < radius; ++y)
        for (int x = 0; x < radius; ++x) {
            const float dx = radius - (x + 0.5f);
            const float dy = radius - (y + 0.5f);
            if (dx * dx + dy * dy <= static_cast<float>(radius * radius))
                continue;
            set(x, y, Rgba{0, 0, 0, 0});
            set(m_width - 1 - x, y, Rgba{0, 0, 0, 0});
            set(x, m_height - 1 - y, Rgba{0, 0, 0, 0});
            set(m_width - 1 - x, m_height - 1 - y, Rgba{0, 0, 0, 0});
        }
}

void Picture::bevel(int thickness)
{
    const Rgba light{255, 255, 255, 255};
    const Rgba dark{0, 0, 0, 255};
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            Rgba c = get(x, y);
            if (c.a == 0)
                continue;
            const uint8_t alpha = c.a;
            if (x < thickness || y < thickness)
                c = mix(c, light, 0.35f);
            else if (x >= m_width - thickness || y >= m_height - thickness)
                c = mix(c, dark, 0.35f);
            c.a = alpha;
            set(x, y, c);
        }
}

void Picture::save(const std::string& path) const
{
    const bool opaque = std::all_of(m_pixels.begin(), m_pixels.end(), [](Rgba c) { return c.a == 255; });
    const int channels = opaque ? 3 : 4;
    std::vector<uint8_t> bytes;
    bytes.reserve(m_pixels.size() * channels);
    for (const Rgba& c : m_pixels) {
        bytes.push_back(c.r);
        bytes.push_back(c.g);
        bytes.push_back(c.b);
        if (!opaque)
            bytes.push_back(c.a);
    }
    writeBinaryFile(path, encodePng(m_width, m_height, channels, bytes));
}
