/*
 * Packs the four colour channels into one 32-bit word, which serves colour equality and hashing.
 */
#include "color.h"

#include "tvk2/error.h"

uint32_t Color::pack() const
{
    TVK_TRACE();
    return (static_cast<uint32_t>(red) << 24) | (static_cast<uint32_t>(alpha) << 16) |
           (static_cast<uint32_t>(blue) << 8) | static_cast<uint32_t>(green);
}
