#ifndef TOOLS_GLYPHROWS_H
#define TOOLS_GLYPHROWS_H

#include <cstdint>
#include <vector>

// The rows of a bitmap-font glyph sheet, as Latin-1 codes in sheet order;
// each row opens with its reference 'A', and column 0 holds the markers.
extern const std::vector<std::vector<uint8_t>> GLYPH_SHEET_ROWS;

// The first glyph column of every row.
const int GLYPH_SHEET_LEFT = 2;

#endif
