#ifndef ROVODIZ_COLOR_H
#define ROVODIZ_COLOR_H

#include <cstdint>

// Four 8-bit channels; alpha 0 is transparent, 255 opaque. A plain value
// type that can key a TVK::Hash. The drivers convert from the four fields;
// the packed form serves equality and hashing only.
class Color {
public:
    Color() : red(0), green(0), blue(0), alpha(255) {}
    Color(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : red(r), green(g), blue(b), alpha(a) {}

    // red, alpha, blue, green from the top byte down (not RGBA order): hash
    // tables keyed by colour depend on this value.
    uint32_t pack() const;

    bool operator==(const Color& c) const { return pack() == c.pack(); }
    bool operator!=(const Color& c) const { return pack() != c.pack(); }

    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t alpha;
};

// The key hash TVK::Hash finds by argument-dependent lookup: the packed form,
// as integer keys hash to themselves.
inline uint32_t hashKey(const Color& c) { return c.pack(); }

#endif
