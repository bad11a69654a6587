// fontsheet: renders the engine's built-in glyph sheet from a TrueType font
// and writes it as a PNG file and as a C++ source holding the same bytes.
//
//   fontsheet FONT.ttf PIXEL-SIZE OUT.png OUT.cpp
//
// The sheet layout is the one the bitmap-font reader cuts: seven glyph rows,
// each enclosed by two opaque marker pixels in column 0 (one on the line
// above the row, one on the line below); within a row the glyphs stand left
// to right in the order of the row's character table, separated by fully
// transparent columns, and every row starts with a reference capital 'A'.
// All glyphs of a row share its baseline. The picture is 8-bit grey with
// alpha: white, the coverage in the alpha channel.
#include "glyphrows.h"
#include "pngwrite.h"

#include <SDL/SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const int RIGHT_MARGIN = 2; // transparent columns after the widest row

// One glyph's coverage, trimmed to its ink; top is relative to the baseline.
struct Glyph {
    int width = 0;
    int height = 0;
    int top = 0;
    std::vector<uint8_t> alpha;
};

Glyph renderGlyph(TTF_Font* font, uint8_t code)
{
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics(font, code, &minx, &maxx, &miny, &maxy, &advance) != 0)
        throw std::runtime_error("no metrics for glyph " + std::to_string(code));
    const SDL_Color white = {255, 255, 255, 0};
    SDL_Surface* s = TTF_RenderGlyph_Blended(font, code, white);
    if (!s)
        throw std::runtime_error("cannot render glyph " + std::to_string(code));
    std::vector<uint8_t> a(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y) {
        const Uint32* line = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, alpha;
            SDL_GetRGBA(line[x], s->format, &r, &g, &b, &alpha);
            a[static_cast<size_t>(y) * s->w + x] = alpha;
        }
    }
    const int w = s->w;
    const int h = s->h;
    SDL_FreeSurface(s);

    int x0 = w, x1 = -1, y0 = h, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (a[static_cast<size_t>(y) * w + x]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        throw std::runtime_error("glyph " + std::to_string(code) + " has no ink");

    Glyph g;
    g.width = x1 - x0 + 1;
    g.height = y1 - y0 + 1;
    g.top = y0 - maxy;      // the bitmap's first line stands maxy lines above the baseline
    g.alpha.resize(static_cast<size_t>(g.width) * g.height);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            g.alpha[static_cast<size_t>(y) * g.width + x] = a[static_cast<size_t>(y + y0) * w + x + x0];
    return g;
}

class Sheet {
public:
    Sheet(int width, int height) : m_width(width), m_height(height), m_alpha(static_cast<size_t>(width) * height) {}

    void set(int x, int y, uint8_t alpha) { m_alpha.at(static_cast<size_t>(y) * m_width + x) = alpha; }
    uint8_t get(int x, int y) const { return m_alpha.at(static_cast<size_t>(y) * m_width + x); }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Grey and alpha per pixel: white, the coverage in the alpha.
    std::vector<uint8_t> greyAlpha() const
    {
        std::vector<uint8_t> out;
        out.reserve(static_cast<size_t>(m_height) * 2 * m_width);
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                out.push_back(255);
                out.push_back(get(x, y));
            }
        }
        return out;
    }

private:
    int m_width;
    int m_height;
    std::vector<uint8_t> m_alpha;
};

// Places every row; a column of a glyph that its ink does not reach gets one
// pixel of alpha 1 on the row's baseline line, invisible when drawn, so that
// the reader does not split a glyph made of separate strokes (a quotation
// mark) at its inner gap.
Sheet layOut(const std::vector<std::vector<Glyph>>& rows, int gap)
{
    struct RowBox {
        int top;        // relative to the baseline
        int bottom;     // exclusive
        int right;
    };
    std::vector<RowBox> boxes;
    int width = 0;
    int height = 0;
    for (const std::vector<Glyph>& row : rows) {
        RowBox box = {0, 1, GLYPH_SHEET_LEFT};
        for (const Glyph& g : row) {
            box.top = std::min(box.top, g.top);
            box.bottom = std::max(box.bottom, g.top + g.height);
            box.right += g.width + gap;
        }
        box.right -= gap;
        width = std::max(width, box.right + RIGHT_MARGIN);
        height += (box.bottom - box.top) + 3;   // the strip, two markers, one line between rows
        boxes.push_back(box);
    }

    Sheet sheet(width, height - 1);
    int y = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        const RowBox& box = boxes[r];
        const int stripTop = y + 1;
        const int stripHeight = box.bottom - box.top;
        sheet.set(0, y, 255);
        sheet.set(0, stripTop + stripHeight, 255);
        const int baseline = stripTop - box.top;
        int x = GLYPH_SHEET_LEFT;
        for (const Glyph& g : rows[r]) {
            for (int gy = 0; gy < g.height; ++gy)
                for (int gx = 0; gx < g.width; ++gx)
                    sheet.set(x + gx, baseline + g.top + gy, g.alpha[static_cast<size_t>(gy) * g.width + gx]);
            for (int gx = 0; gx < g.width; ++gx) {
                bool ink = false;
                for (int sy = stripTop; sy < stripTop + stripHeight && !ink; ++sy)
                    ink = sheet.get(x + gx, sy) != 0;
                if (!ink)
                    sheet.set(x + gx, baseline - 1, 1);
            }
            x += g.width + gap;
        }
        y = stripTop + stripHeight + 2;
    }
    return sheet;
}

std::string cppSource(const std::vector<uint8_t>& png, const std::string& fontPath)
{
    std::string out = "// Generated by tools/fontsheet from " + fontPath + "; do not edit.\n"
                      "#include \"systemfont.h\"\n\n"
                      "const uint8_t SYSTEM_FONT_PNG[] = {";
    char buf[8];
    for (size_t i = 0; i < png.size(); ++i) {
        out += (i % 16 == 0) ? "\n    " : " ";
        snprintf(buf, sizeof buf, "0x%02X,", png[i]);
        out += buf;
    }
    out += "\n};\n\nconst int32_t SYSTEM_FONT_PNG_SIZE = " + std::to_string(png.size()) + ";\n";
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: fontsheet FONT.ttf PIXEL-SIZE OUT.png OUT.cpp\n");
        return 2;
    }
    const int size = atoi(argv[2]);
    if (size < 6 || size > 64) {
        fprintf(stderr, "fontsheet: pixel size %s outside 6..64\n", argv[2]);
        return 2;
    }
    if (TTF_Init() != 0) {
        fprintf(stderr, "fontsheet: %s\n", TTF_GetError());
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(argv[1], size);
    if (!font) {
        fprintf(stderr, "fontsheet: cannot open %s: %s\n", argv[1], TTF_GetError());
        TTF_Quit();
        return 1;
    }
    int status = 0;
    try {
        int minx, maxx, miny, maxy, spaceAdvance;
        if (TTF_GlyphMetrics(font, ' ', &minx, &maxx, &miny, &maxy, &spaceAdvance) != 0)
            throw std::runtime_error("no metrics for the blank");
        // The reader takes the average gap between glyphs as the width of a
        // blank, so the gap is the font's own blank.
        const int gap = std::max(2, spaceAdvance);
        std::vector<std::vector<Glyph>> rows;
        for (const std::vector<uint8_t>& codes : GLYPH_SHEET_ROWS) {
            rows.emplace_back();
            for (uint8_t code : codes)
                rows.back().push_back(renderGlyph(font, code));
        }
        const Sheet sheet = layOut(rows, gap);
        const std::vector<uint8_t> png = encodePng(sheet.width(), sheet.height(), 2, sheet.greyAlpha());
        writeBinaryFile(argv[3], png);
        const std::string source = cppSource(png, argv[1]);
        writeBinaryFile(argv[4], std::vector<uint8_t>(source.begin(), source.end()));
    } catch (const std::exception& e) {
        fprintf(stderr, "fontsheet: %s\n", e.what());
        status = 1;
    }
    TTF_CloseFont(font);
    TTF_Quit();
    return status;
}
