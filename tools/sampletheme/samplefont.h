// The sample theme's glyph sheets: a 5 x 7 dot font laid out as the bitmap
// font reader cuts it. The user-interface tests read these constants to
// check the metrics the reader derives.
#ifndef TOOLS_SAMPLETHEME_SAMPLEFONT_H
#define TOOLS_SAMPLETHEME_SAMPLEFONT_H

#include "picture.h"

// Transparent columns between two glyphs of a row: the reader's space width.
const int SAMPLE_FONT_GAP = 4;
// Two lines for the accents of capitals above the seven lines of the body:
// every row's strip height, so the reader's line height is this plus 5.
const int SAMPLE_FONT_STRIP_HEIGHT = 9;
// The capitals' top line within a strip: the reader's row offset.
const int SAMPLE_FONT_CAP_LINE = 2;

// The sheet with every glyph of the layout; ink(row, line) gives each glyph
// pixel's colour (line counted from the strip's top).
Picture drawSampleFontSheet(Rgba (*ink)(int row, int line));

#endif
