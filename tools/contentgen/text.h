// Text on canvases with the packed font files (FreeType through cairo), so
// pictures carry the same faces the game's labels use.
#ifndef CONTENTGEN_TEXT_H
#define CONTENTGEN_TEXT_H

#include "canvas.h"

#include <cstdint>
#include <string>
#include <vector>

// Faces by short name: "serif", "serif-bold", "serif-italic" (EB Garamond),
// "sans", "sans-semibold", "sans-bold" (Open Sans), "fallback" (DejaVu Sans).
// An unknown name throws std::runtime_error. Paths are Debian's.
std::string fontPath(const std::string& face);
// The face's file as the game packs it and the pictures use it: where the
// face has lining figures, the digits are mapped to them. Read once.
const std::vector<uint8_t>& fontBytes(const std::string& face);

struct TextStyle {
    std::string face = "serif";
    double size = 20;
    Rgba fill = rgb(0x2a1a0c);
    // Outline drawn under the fill, width 0 for none.
    Rgba outline = rgb(0x000000, 0.0);
    double outlineWidth = 0;
    // Drop shadow, offset 0 for none.
    Rgba shadow = rgb(0x000000, 0.5);
    double shadowOffset = 0;
    // Engraved look: a light line below and a dark one above the letters.
    bool engraved = false;
    double lineSpacing = 1.15;
};

enum class Align { Left, Centre, Right };

void selectFont(cairo_t* cr, const std::string& face, double size);
double textWidth(cairo_t* cr, const TextStyle& style, const std::string& text);
// Lines split at "\n" and, when maxWidth > 0, wrapped at blanks.
std::vector<std::string> layoutLines(cairo_t* cr, const TextStyle& style, const std::string& text, double maxWidth);
// The largest size from style.size down to minSize at which the text fits
// the box (wrapped to its width).
double fitSize(cairo_t* cr, TextStyle style, const std::string& text, double boxWidth, double boxHeight,
               double minSize = 8);
// Draws the lines with the first baseline placed so that the block's
// vertical centre is cy; x is the left edge, centre or right edge by align.
void drawTextBlock(const Canvas& canvas, const TextStyle& style, const std::string& text, double x, double cy,
                   Align align, double maxWidth = 0);
// One line whose baseline is at y.
void drawTextLine(const Canvas& canvas, const TextStyle& style, const std::string& text, double x, double y,
                  Align align);

#endif
