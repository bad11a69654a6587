// The fuzz build renders no glyph sheet (that needs SDL_ttf): the built-in
// font is empty there, and no fuzz target loads it.
#include "systemfont.h"

const uint8_t SYSTEM_FONT_PNG[] = {0};
const int32_t SYSTEM_FONT_PNG_SIZE = 0;
