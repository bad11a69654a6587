#include "samplefont.h"

#include "glyphrows.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

// Seven lines per column, bit 0 the top line.
typedef std::array<uint8_t, 5> DotColumns;

const std::map<char, DotColumns>& dotFont()
{
    static const std::map<char, DotColumns> font = {
        {'!', {0x00, 0x00, 0x5F, 0x00, 0x00}}, {'"', {0x00, 0x07, 0x00, 0x07, 0x00}},
        {'#', {0x14, 0x7F, 0x14, 0x7F, 0x14}}, {'$', {0x24, 0x2A, 0x7F, 0x2A, 0x12}},
        {'%', {0x23, 0x13, 0x08, 0x64, 0x62}}, {'&', {0x36, 0x49, 0x55, 0x22, 0x50}},
        {'\'', {0x00, 0x05, 0x03, 0x00, 0x00}}, {'(', {0x00, 0x1C, 0x22, 0x41, 0x00}},
        {')', {0x00, 0x41, 0x22, 0x1C, 0x00}}, {'*', {0x14, 0x08, 0x3E, 0x08, 0x14}},
        {'+', {0x08, 0x08, 0x3E, 0x08, 0x08}}, {',', {0x00, 0x50, 0x30, 0x00, 0x00}},
        {'-', {0x08, 0x08, 0x08, 0x08, 0x08}}, {'.', {0x00, 0x60, 0x60, 0x00, 0x00}},
        {'/', {0x20, 0x10, 0x08, 0x04, 0x02}}, {'0', {0x3E, 0x51, 0x49, 0x45, 0x3E}},
        {'1', {0x00, 0x42, 0x7F, 0x40, 0x00}}, {'2', {0x42, 0x61, 0x51, 0x49, 0x46}},
        {'3', {0x21, 0x41, 0x45, 0x4B, 0x31}}, {'4', {0x18, 0x14, 0x12, 0x7F, 0x10}},
        {'5', {0x27, 0x45, 0x45, 0x45, 0x39}}, {'6', {0x3C, 0x4A, 0x49, 0x49, 0x30}},
        {'7', {0x01, 0x71, 0x09, 0x05, 0x03}}, {'8', {0x36, 0x49, 0x49, 0x49, 0x36}},
        {'9', {0x06, 0x49, 0x49, 0x29, 0x1E}}, {':', {0x00, 0x36, 0x36, 0x00, 0x00}},
        {';', {0x00, 0x56, 0x36, 0x00, 0x00}}, {'<', {0x08, 0x14, 0x22, 0x41, 0x00}},
        {'=', {0x14, 0x14, 0x14, 0x14, 0x14}}, {'>', {0x00, 0x41, 0x22, 0x14, 0x08}},
        {'?', {0x02, 0x01, 0x51, 0x09, 0x06}}, {'@', {0x32, 0x49, 0x79, 0x41, 0x3E}},
        {'A', {0x7E, 0x11, 0x11, 0x11, 0x7E}}, {'B', {0x7F, 0x49, 0x49, 0x49, 0x36}},
        {'C', {0x3E, 0x41, 0x41, 0x41, 0x22}}, {'D', {0x7F, 0x41, 0x41, 0x22, 0x1C}},
        {'E', {0x7F, 0x49, 0x49, 0x49, 0x41}}, {'F', {0x7F, 0x09, 0x09, 0x01, 0x01}},
        {'G', {0x3E, 0x41, 0x41, 0x51, 0x32}}, {'H', {0x7F, 0x08, 0x08, 0x08, 0x7F}},
        {'I', {0x00, 0x41, 0x7F, 0x41, 0x00}}, {'J', {0x20, 0x40, 0x41, 0x3F, 0x01}},
        {'K', {0x7F, 0x08, 0x14, 0x22, 0x41}}, {'L', {0x7F, 0x40, 0x40, 0x40, 0x40}},
        {'M', {0x7F, 0x02, 0x04, 0x02, 0x7F}}, {'N', {0x7F, 0x04, 0x08, 0x10, 0x7F}},
        {'O', {0x3E, 0x41, 0x41, 0x41, 0x3E}}, {'P', {0x7F, 0x09, 0x09, 0x09, 0x06}},
        {'Q', {0x3E, 0x41, 0x51, 0x21, 0x5E}}, {'R', {0x7F, 0x09, 0x19, 0x29, 0x46}},
        {'S', {0x46, 0x49, 0x49, 0x49, 0x31}}, {'T', {0x01, 0x01, 0x7F, 0x01, 0x01}},
        {'U', {0x3F, 0x40, 0x40, 0x40, 0x3F}}, {'V', {0x1F, 0x20, 0x40, 0x20, 0x1F}},
        {'W', {0x7F, 0x20, 0x18, 0x20, 0x7F}}, {'X', {0x63, 0x14, 0x08, 0x14, 0x63}},
        {'Y', {0x03, 0x04, 0x78, 0x04, 0x03}}, {'Z', {0x61, 0x51, 0x49, 0x45, 0x43}},
        {'[', {0x00, 0x7F, 0x41, 0x41, 0x00}}, {'\\', {0x02, 0x04, 0x08, 0x10, 0x20}},
        {']', {0x00, 0x41, 0x41, 0x7F, 0x00}}, {'_', {0x40, 0x40, 0x40, 0x40, 0x40}},
        {'a', {0x20, 0x54, 0x54, 0x54, 0x78}}, {'b', {0x7F, 0x48, 0x44, 0x44, 0x38}},
        {'c', {0x38, 0x44, 0x44, 0x44, 0x20}}, {'d', {0x38, 0x44, 0x44, 0x48, 0x7F}},
        {'e', {0x38, 0x54, 0x54, 0x54, 0x18}}, {'f', {0x08, 0x7E, 0x09, 0x01, 0x02}},
        {'g', {0x08, 0x14, 0x54, 0x54, 0x3C}}, {'h', {0x7F, 0x08, 0x04, 0x04, 0x78}},
        {'i', {0x00, 0x44, 0x7D, 0x40, 0x00}}, {'j', {0x20, 0x40, 0x44, 0x3D, 0x00}},
        {'k', {0x00, 0x7F, 0x10, 0x28, 0x44}}, {'l', {0x00, 0x41, 0x7F, 0x40, 0x00}},
        {'m', {0x7C, 0x04, 0x18, 0x04, 0x78}}, {'n', {0x7C, 0x08, 0x04, 0x04, 0x78}},
        {'o', {0x38, 0x44, 0x44, 0x44, 0x38}}, {'p', {0x7C, 0x14, 0x14, 0x14, 0x08}},
        {'q', {0x08, 0x14, 0x14, 0x18, 0x7C}}, {'r', {0x7C, 0x08, 0x04, 0x04, 0x08}},
        {'s', {0x48, 0x54, 0x54, 0x54, 0x20}}, {'t', {0x04, 0x3F, 0x44, 0x40, 0x20}},
        {'u', {0x3C, 0x40, 0x40, 0x20, 0x7C}}, {'v', {0x1C, 0x20, 0x40, 0x20, 0x1C}},
        {'w', {0x3C, 0x40, 0x30, 0x40, 0x3C}}, {'x', {0x44, 0x28, 0x10, 0x28, 0x44}},
        {'y', {0x0C, 0x50, 0x50, 0x50, 0x3C}}, {'z', {0x44, 0x64, 0x54, 0x4C, 0x44}},
        {'{', {0x00, 0x08, 0x36, 0x41, 0x00}}, {'|', {0x00, 0x00, 0x7F, 0x00, 0x00}},
        {'}', {0x00, 0x41, 0x36, 0x08, 0x00}}, {'~', {0x08, 0x04, 0x08, 0x10, 0x08}},
    };
    return font;
}

// A glyph on the strip's lines: bit n of a column is line n of the strip.
typedef std::array<uint16_t, 5> StripColumns;

// Two lines of an accent, bit c for column c.
struct Accent {
    uint8_t line0;
    uint8_t line1;
};

const Accent ACUTE = {0x08, 0x04};
const Accent GRAVE = {0x02, 0x04};
const Accent CIRCUMFLEX = {0x04, 0x0A};
const Accent DIAERESIS = {0x00, 0x0A};
const Accent TILDE = {0x16, 0x09};

StripColumns body(char c)
{
    const auto found = dotFont().find(c);
    if (found == dotFont().end())
        throw std::runtime_error(std::string("no dot glyph for '") + c + "'");
    StripColumns columns;
    for (int x = 0; x < 5; ++x)
        columns[x] = static_cast<uint16_t>(found->second[x] << SAMPLE_FONT_CAP_LINE);
    return columns;
}

// Capitals take the accent above their top line; small letters lose the two
// lines above their x-height (the dot of an i) to it.
StripColumns accented(char base, Accent accent)
{
    StripColumns columns = body(base);
    const bool capital = base >= 'A' && base <= 'Z';
    const int top = capital ? 0 : SAMPLE_FONT_CAP_LINE;
    for (int x = 0; x < 5; ++x) {
        if (!capital)
            columns[x] &= static_cast<uint16_t>(~(3u << top));
        if (accent.line0 & (1 << x))
            columns[x] |= static_cast<uint16_t>(1u << top);
        if (accent.line1 & (1 << x))
            columns[x] |= static_cast<uint16_t>(1u << (top + 1));
    }
    return columns;
}

// Turned over: the inverted exclamation and question marks.
StripColumns turned(char base)
{
    const StripColumns columns = body(base);
    StripColumns out;
    for (int x = 0; x < 5; ++x) {
        uint16_t flipped = 0;
        for (int line = 0; line < 7; ++line) {
            if (columns[4 - x] & (1u << (line + SAMPLE_FONT_CAP_LINE)))
                flipped |= static_cast<uint16_t>(1u << (6 - line + SAMPLE_FONT_CAP_LINE));
        }
        out[x] = flipped;
    }
    return out;
}

// The ordinal indicators: the small letter raised over a bar.
StripColumns ordinal(char base)
{
    StripColumns columns = body(base);
    for (uint16_t& column : columns)
        column = static_cast<uint16_t>((column >> 2) | (1u << (6 + SAMPLE_FONT_CAP_LINE)));
    return columns;
}

StripColumns glyphFor(uint8_t code)
{
    switch (code) {
    case 0xC0: return accented('A', GRAVE);
    case 0xC1: return accented('A', ACUTE);
    case 0xC2: return accented('A', CIRCUMFLEX);
    case 0xC4: return accented('A', DIAERESIS);
    case 0xC8: return accented('E', GRAVE);
    case 0xC9: return accented('E', ACUTE);
    case 0xCA: return accented('E', CIRCUMFLEX);
    case 0xCD: return accented('I', ACUTE);
    case 0xCE: return accented('I', CIRCUMFLEX);
    case 0xCF: return accented('I', DIAERESIS);
    case 0xD1: return accented('N', TILDE);
    case 0xD3: return accented('O', ACUTE);
    case 0xD4: return accented('O', CIRCUMFLEX);
    case 0xD6: return accented('O', DIAERESIS);
    case 0xD9: return accented('U', GRAVE);
    case 0xDA: return accented('U', ACUTE);
    case 0xDB: return accented('U', CIRCUMFLEX);
    case 0xE0: return accented('a', GRAVE);
    case 0xE1: return accented('a', ACUTE);
    case 0xE2: return accented('a', CIRCUMFLEX);
    case 0xE4: return accented('a', DIAERESIS);
    case 0xE8: return accented('e', GRAVE);
    case 0xE9: return accented('e', ACUTE);
    case 0xEA: return accented('e', CIRCUMFLEX);
    case 0xED: return accented('i', ACUTE);
    case 0xEE: return accented('i', CIRCUMFLEX);
    case 0xEF: return accented('i', DIAERESIS);
    case 0xF1: return accented('n', TILDE);
    case 0xF3: return accented('o', ACUTE);
    case 0xF4: return accented('o', CIRCUMFLEX);
    case 0xF6: return accented('o', DIAERESIS);
    case 0xF9: return accented('u', GRAVE);
    case 0xFA: return accented('u', ACUTE);
    case 0xFB: return accented('u', CIRCUMFLEX);
    case 0xA1: return turned('!');
    case 0xBF: return turned('?');
    case 0xAA: return ordinal('a');
    case 0xBA: return ordinal('o');
    default: return body(static_cast<char>(code));
    }
}

const int ROW_PITCH = SAMPLE_FONT_STRIP_HEIGHT + 2;
const int BASELINE = SAMPLE_FONT_CAP_LINE + 6;

// The glyph's columns that have ink.
void inkRange(const StripColumns& columns, int* first, int* last)
{
    *first = 5;
    *last = -1;
    for (int x = 0; x < 5; ++x) {
        if (columns[x]) {
            *first = std::min(*first, x);
            *last = x;
        }
    }
}

} // namespace

Picture drawSampleFontSheet(Rgba (*ink)(int row, int line))
{
    int width = 0;
    for (const std::vector<uint8_t>& row : GLYPH_SHEET_ROWS) {
        int x = GLYPH_SHEET_LEFT;
        for (uint8_t code : row) {
            int first, last;
            inkRange(glyphFor(code), &first, &last);
            x += last - first + 1 + SAMPLE_FONT_GAP;
        }
        width = std::max(width, x);
    }
    Picture sheet(width, static_cast<int>(GLYPH_SHEET_ROWS.size()) * ROW_PITCH);
    const Rgba marker{255, 255, 255, 255};
    // Barely visible: keeps a glyph with an empty inner column in one piece.
    const Rgba filler{255, 255, 255, 1};
    for (size_t r = 0; r < GLYPH_SHEET_ROWS.size(); ++r) {
        const int top = static_cast<int>(r) * ROW_PITCH + 1;
        sheet.set(0, top - 1, marker);
        sheet.set(0, top + SAMPLE_FONT_STRIP_HEIGHT, marker);
        int x = GLYPH_SHEET_LEFT;
        for (uint8_t code : GLYPH_SHEET_ROWS[r]) {
            const StripColumns columns = glyphFor(code);
            int first, last;
            inkRange(columns, &first, &last);
            for (int c = first; c <= last; ++c) {
                if (!columns[c])
                    sheet.set(x + c - first, top + BASELINE, filler);
                for (int line = 0; line < SAMPLE_FONT_STRIP_HEIGHT; ++line) {
                    if (columns[c] & (1u << line))
                        sheet.set(x + c - first, top + line, ink(static_cast<int>(r), line));
                }
            }
            x += last - first + 1 + SAMPLE_FONT_GAP;
        }
    }
    return sheet;
}
