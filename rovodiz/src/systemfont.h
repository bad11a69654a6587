#ifndef ROVODIZ_SYSTEMFONT_H
#define ROVODIZ_SYSTEMFONT_H

#include <cstdint>

// The built-in glyph sheet "RovoDiz::SystemFont.png": a PNG file rendered at
// build time by tools/fontsheet in the layout the bitmap-font reader cuts
// (seven rows between marker pixels in column 0, a reference 'A' first in
// each row). GameApp::loadSystemFont serves it from memory.
extern const uint8_t SYSTEM_FONT_PNG[];
extern const int32_t SYSTEM_FONT_PNG_SIZE;

#endif
