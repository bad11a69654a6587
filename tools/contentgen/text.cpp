#include "text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace {

struct FaceFile {
    const char* name;
    const char* path;
};

const FaceFile FACES[] = {
    {"serif", "/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Regular.otf"},
    {"serif-bold", "/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Bold.otf"},
    {"serif-italic", "/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Italic.otf"},
    {"sans", "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf"},
    {"sans-semibold", "/usr/share/fonts/truetype/open-sans/OpenSans-Semibold.ttf"},
    {"sans-bold", "/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf"},
    {"fallback", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
};

// One FreeType library and cairo face per thread: FreeType faces are not
// shared across threads.
struct FaceCache {
    FT_Library library = nullptr;
    std::map<std::string, cairo_font_face_t*> faces;

    FaceCache() { FT_Init_FreeType(&library); }
    ~FaceCache()
    {
        // Faces stay alive with the thread's cairo caches; the process ends
        // soon after the painting.
    }

    cairo_font_face_t* get(const std::string& name)
    {
        auto it = faces.find(name);
        if (it != faces.end())
            return it->second;
        const std::string path = fontPath(name);
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), 0, &face))
            throw std::runtime_error("font file " + path + " cannot be read (is its package installed?)");
        cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
        faces[name] = cairoFace;
        return cairoFace;
    }
};

FaceCache& faceCache()
{
    thread_local FaceCache cache;
    return cache;
}

void setupFont(cairo_t* cr, const TextStyle& style)
{
    selectFont(cr, style.face, style.size);
}

}  // namespace

std::string fontPath(const std::string& face)
{
    for (const FaceFile& f : FACES)
        if (face == f.name)
            return f.path;
    throw std::runtime_error("unknown font face \"" + face + "\"");
}

void selectFont(cairo_t* cr, const std::string& face, double size)
{
    cairo_set_font_face(cr, faceCache().get(face));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

double textWidth(cairo_t* cr, const TextStyle& style, const std::string& text)
{
    setupFont(cr, style);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    return ext.x_advance;
}

std::vector<std::string> layoutLines(cairo_t* cr, const TextStyle& style, const std::string& text, double maxWidth)
{
    std::vector<std::string> lines;
    std::string paragraph;
    std::istringstream in(text);
    while (std::getline(in, paragraph, '\n')) {
        if (maxWidth <= 0) {
            lines.push_back(paragraph);
            continue;
        }
        std::istringstream words(paragraph);
        std::string word;
        std::string line;
        while (words >> word) {
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && textWidth(cr, style, candidate) > maxWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

double fitSize(cairo_t* cr, TextStyle style, const std::string& text, double boxWidth, double boxHeight,
               double minSize)
{
    for (; style.size > minSize; style.size -= 0.5) {
        const std::vector<std::string> lines = layoutLines(cr, style, text, boxWidth);
        double widest = 0;
        for (const std::string& line : lines)
            widest = std::max(widest, textWidth(cr, style, line));
        const double height = lines.size() * style.size * style.lineSpacing;
        if (widest <= boxWidth && height <= boxHeight)
            break;
    }
    return style.size;
}

void drawTextLine(const Canvas& canvas, const TextStyle& style, const std::string& text, double x, double y,
                  Align align)
{
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    setupFont(cr, style);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    double left = x;
    if (align == Align::Centre)
        left = x - ext.x_advance / 2;
    else if (align == Align::Right)
        left = x - ext.x_advance;

    auto path = [&](double dx, double dy) {
        cairo_new_path(cr);
        cairo_move_to(cr, left + dx, y + dy);
        cairo_text_path(cr, text.c_str());
    };
    if (style.shadowOffset != 0) {
        path(style.shadowOffset, style.shadowOffset);
        cairo_set_source_rgba(cr, style.shadow.r, style.shadow.g, style.shadow.b, style.shadow.a);
        cairo_fill(cr);
    }
    if (style.engraved) {
        path(0, 1);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35 * style.fill.a);
        cairo_fill(cr);
        path(0, -0.8);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45 * style.fill.a);
        cairo_fill(cr);
    }
    if (style.outlineWidth > 0) {
        path(0, 0);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_source_rgba(cr, style.outline.r, style.outline.g, style.outline.b, style.outline.a);
        cairo_stroke(cr);
    }
    path(0, 0);
    cairo_set_source_rgba(cr, style.fill.r, style.fill.g, style.fill.b, style.fill.a);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawTextBlock(const Canvas& canvas, const TextStyle& style, const std::string& text, double x, double cy,
                   Align align, double maxWidth)
{
    cairo_t* cr = canvas.cr();
    const std::vector<std::string> lines = layoutLines(cr, style, text, maxWidth);
    setupFont(cr, style);
    cairo_font_extents_t fext;
    cairo_font_extents(cr, &fext);
    const double step = style.size * style.lineSpacing;
    const double blockHeight = step * (lines.size() - 1) + fext.ascent * 0.72;
    // Centre the cap height of the block, which looks centred to the eye.
    double y = cy - blockHeight / 2 + fext.ascent * 0.72;
    for (const std::string& line : lines) {
        drawTextLine(canvas, style, line, x, y, align);
        y += step;
    }
}
