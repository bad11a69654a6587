/*
 * Loads named font faces for cairo, then measures, wraps and draws text with them. fontPath maps a
 * face name to a file. fontBytes reads that file once per process under a lock, rewrites its
 * character map so the ten digits reach the lining glyphs when the face has them, and keeps the
 * bytes for the rest of the run. Each thread builds its own FreeType and cairo face over those
 * shared bytes in a FaceCache, and selectFont installs that face with hinting off. textWidth,
 * layoutLines and fitSize work from advance widths; drawTextLine paints one line in layers at a
 * baseline, and drawTextBlock centres a wrapped block on its cap height.
 */
#include "text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace {

// One name a TextStyle can give as its face, paired with the file it loads from.
struct FaceFile {
    const char* name;
    const char* path;
};

// Searched in order by fontPath; a name not in this list makes fontPath throw.
const FaceFile FACES[] = {
    {"serif", "/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Regular.otf"},
    {"serif-bold", "/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Bold.otf"},
    {"serif-italic", "/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Italic.otf"},
    {"sans", "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf"},
    {"sans-semibold", "/usr/share/fonts/truetype/open-sans/OpenSans-Semibold.ttf"},
    {"sans-bold", "/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf"},
    {"fallback", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
};

// ---- Lining figures
// EB Garamond's default figures are old-style ("1,5oo"); its lining figures
// ("zero.lnum" ...) sit behind an OpenType feature that neither SDL_ttf nor
// cairo applies. The face's file is rewritten with a character map that
// sends the ten digits to those glyphs, so that every number the game and
// the pictures show stands on the line at capital height.

uint32_t readU32(const std::vector<uint8_t>& b, size_t at)
{
    // Font tables are big-endian, so the first byte is the most significant: bytes 00 01 00 00
    // read as 0x00010000.
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

uint16_t readU16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint16_t>((b[at] << 8) | b[at + 1]);
}

void putU16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}

void putU32(std::vector<uint8_t>& b, uint32_t v)
{
    putU16(b, v >> 16);
    putU16(b, v & 0xFFFF);
}

void setU32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

uint32_t tableChecksum(const std::vector<uint8_t>& b, size_t at, size_t length)
{
    // The sum wraps modulo 2^32, and a tail shorter than four bytes is padded with zeros; for
    // length 6 the second word is the last two bytes followed by two zero bytes.
    uint32_t sum = 0;
    for (size_t i = 0; i < length; i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < length ? b[at + i + k] : 0);
        sum += word;
    }
    return sum;
}

// A character map of one format 4 subtable (the Basic Multilingual Plane)
// and, when codes lie beyond it, one format 12 subtable.
std::vector<uint8_t> buildCharacterMap(const std::map<uint32_t, uint16_t>& codes, const std::string& path)
{
    // Runs of consecutive codes become one segment, so the codes 0x30 to 0x39 form a single
    // segment from 0x30 to 0x39.
    std::vector<std::pair<uint32_t, uint32_t>> segments;  // first, last code
    bool wide = false;
    for (const auto& c : codes) {
        // Codes from 0xFFFF up stay out of format 4; only codes above 0xFFFF call for the format
        // 12 subtable.
        if (c.first >= 0xFFFF) {
            wide = wide || c.first > 0xFFFF;
            continue;
        }
        if (!segments.empty() && segments.back().second + 1 == c.first)
            segments.back().second = c.first;
        else
            segments.push_back({c.first, c.first});
    }
    // Format 4 must end with a segment for 0xFFFF alone; its delta of 1 makes 0xFFFF + 1 wrap to
    // glyph 0.
    segments.push_back({0xFFFF, 0xFFFF});
    const uint32_t segCount = static_cast<uint32_t>(segments.size());
    std::vector<uint8_t> f4;
    // searchRange becomes twice the largest power of two not above segCount, and entrySelector
    // that power's exponent: segCount 3 gives 4 and 1, segCount 5 gives 8 and 2.
    uint32_t searchRange = 2, entrySelector = 0;
    while (searchRange * 2 <= segCount * 2) {
        searchRange *= 2;
        ++entrySelector;
    }
    std::vector<uint16_t> glyphs;
    std::vector<uint16_t> rangeOffsets;
    for (uint32_t i = 0; i < segCount; ++i) {
        if (segments[i].first == 0xFFFF) {
            rangeOffsets.push_back(0);
            continue;
        }
        // Each offset counts bytes from its own slot in the range-offset array to the segment's
        // first glyph: 2 (segCount - i) bytes reach the end of that array, where the glyph array
        // starts, and 2 per glyph already written go past that.
        rangeOffsets.push_back(static_cast<uint16_t>(2 * (segCount - i) + 2 * glyphs.size()));
        for (uint32_t c = segments[i].first; c <= segments[i].second; ++c)
            glyphs.push_back(codes.at(c));
    }
    // 16 bytes of fixed fields, four arrays of segCount 16-bit values each, then the glyph array;
    // the length field is 16 bits wide, hence the limit.
    const size_t length4 = 16 + 8 * segCount + 2 * glyphs.size();
    if (length4 > 0xFFFF)
        throw std::runtime_error(path + ": too many characters for one character map subtable");
    // Format, length, language 0, segCount x 2, searchRange, entrySelector and rangeShift,
    // followed by the end codes, a zero pad and the start codes.
    putU16(f4, 4);
    putU16(f4, static_cast<uint32_t>(length4));
    putU16(f4, 0);
    putU16(f4, segCount * 2);
    putU16(f4, searchRange);
    putU16(f4, entrySelector);
    putU16(f4, segCount * 2 - searchRange);
    for (const auto& s : segments)
        putU16(f4, s.second);
    putU16(f4, 0);
    for (const auto& s : segments)
        putU16(f4, s.first);
    // The delta is 0 wherever the glyph array gives the glyph, and 1 only for the closing 0xFFFF
    // segment.
    for (const auto& s : segments)
        putU16(f4, s.first == 0xFFFF ? 1 : 0);
    for (uint16_t r : rangeOffsets)
        putU16(f4, r);
    for (uint16_t g : glyphs)
        putU16(f4, g);

    std::vector<uint8_t> f12;
    if (wide) {
        std::vector<std::array<uint32_t, 3>> groups;  // first, last, first glyph
        for (const auto& c : codes) {
            // A group grows only while both the codes and their glyphs run on by one, so the pairs
            // 0x41 to 5, 0x42 to 6 share a group while 0x43 to 9 starts a new one.
            if (!groups.empty() && groups.back()[1] + 1 == c.first &&
                groups.back()[2] + (c.first - groups.back()[0]) == c.second)
                groups.back()[1] = c.first;
            else
                groups.push_back({c.first, c.first, c.second});
        }
        putU16(f12, 12);
        putU16(f12, 0);
        putU32(f12, static_cast<uint32_t>(16 + 12 * groups.size()));
        putU32(f12, 0);
        putU32(f12, static_cast<uint32_t>(groups.size()));
        for (const auto& g : groups)
            for (uint32_t v : g)
                putU32(f12, v);
    }

    // Records sorted by platform and encoding: Unicode BMP and full, then
    // Windows BMP and full.
    std::vector<uint8_t> cmap;
    const uint32_t records = wide ? 4 : 2;
    // The subtables follow the 4-byte header and 8 bytes per record: without format 12 that is 2
    // records, so format 4 sits at 20.
    const uint32_t at4 = 4 + 8 * records;
    const uint32_t at12 = at4 + static_cast<uint32_t>(f4.size());
    putU16(cmap, 0);
    putU16(cmap, records);
    const uint32_t table[][3] = {{0, 3, at4}, {0, 4, at12}, {3, 1, at4}, {3, 10, at12}};
    for (const auto& r : table) {
        if (!wide && (r[1] == 4 || r[1] == 10))
            continue;
        putU16(cmap, r[0]);
        putU16(cmap, r[1]);
        putU32(cmap, r[2]);
    }
    cmap.insert(cmap.end(), f4.begin(), f4.end());
    cmap.insert(cmap.end(), f12.begin(), f12.end());
    return cmap;
}

// The file with its character map replaced; tables keep their order and
// checksums, the whole-file adjustment in "head" is made again.
std::vector<uint8_t> replaceCharacterMap(const std::vector<uint8_t>& font, const std::vector<uint8_t>& cmap,
                                         const std::string& path)
{
    if (font.size() < 12)
        throw std::runtime_error(path + ": not a font file");
    // The number of tables is the 16-bit value at byte 4 of the file header; the header and the
    // 16-byte directory records are copied first and their offsets, lengths and checksums
    // overwritten below.
    const uint32_t tables = readU16(font, 4);
    if (font.size() < 12 + 16 * size_t(tables))
        throw std::runtime_error(path + ": table directory cut short");
    std::vector<uint8_t> out(font.begin(), font.begin() + 12 + 16 * tables);
    size_t headAt = 0;
    for (uint32_t i = 0; i < tables; ++i) {
        const size_t record = 12 + 16 * i;
        const uint32_t tag = readU32(font, record);
        const uint32_t offset = readU32(font, record + 8), length = readU32(font, record + 12);
        // Checked before any copy, so a directory pointing past the file throws rather than
        // reading beyond the buffer.
        if (size_t(offset) + length > font.size())
            throw std::runtime_error(path + ": a table lies past the end of the file");
        const bool isMap = tag == 0x636D6170;  // "cmap"
        const size_t at = out.size();
        if (isMap)
            out.insert(out.end(), cmap.begin(), cmap.end());
        else
            out.insert(out.end(), font.begin() + offset, font.begin() + offset + length);
        const uint32_t newLength = static_cast<uint32_t>(out.size() - at);
        if (tag == 0x68656164) {  // "head": its adjustment is summed as 0
            headAt = at;
            setU32(out, at + 8, 0);
        }
        // Every table starts on a 4-byte boundary; padding after the length is measured keeps the
        // zero bytes out of the recorded length while the checksum, which pads with zeros anyway,
        // comes out the same.
        while (out.size() % 4)
            out.push_back(0);
        setU32(out, record + 4, tableChecksum(out, at, newLength));
        setU32(out, record + 8, static_cast<uint32_t>(at));
        setU32(out, record + 12, newLength);
    }
    // With the adjustment zeroed while every checksum was taken, setting it to the constant minus
    // the file's sum makes the whole file sum to that constant; headAt stays 0 only when no head
    // table exists, since offset 0 is the file header.
    if (headAt)
        setU32(out, headAt + 8, 0xB1B0AFBA - tableChecksum(out, 0, out.size()));
    return out;
}

std::vector<uint8_t> withLiningFigures(const std::vector<uint8_t>& font, const std::string& path)
{
    static const char* const LINING[] = {"zero.lnum", "one.lnum", "two.lnum",   "three.lnum", "four.lnum",
                                         "five.lnum", "six.lnum", "seven.lnum", "eight.lnum", "nine.lnum"};
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library))
        throw std::runtime_error("FreeType cannot start");
    std::map<uint32_t, uint16_t> codes;
    bool lining = true;
    if (FT_New_Memory_Face(library, font.data(), static_cast<FT_Long>(font.size()), 0, &face) ||
        FT_Select_Charmap(face, FT_ENCODING_UNICODE)) {
        FT_Done_FreeType(library);
        throw std::runtime_error(path + ": no Unicode character map");
    }
    FT_UInt glyph = 0;
    // Copies the face's whole Unicode map, so the rewritten map keeps every character the file
    // already had.
    for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph; code = FT_Get_Next_Char(face, code, &glyph))
        codes[static_cast<uint32_t>(code)] = static_cast<uint16_t>(glyph);
    for (int d = 0; d < 10; ++d) {
        // Glyphs are found by name, so a face without glyph names, or missing any of the ten
        // names, leaves lining false.
        const FT_UInt g = FT_HAS_GLYPH_NAMES(face) ? FT_Get_Name_Index(face, const_cast<char*>(LINING[d])) : 0;
        lining = lining && g != 0;
        if (g)
            codes['0' + d] = static_cast<uint16_t>(g);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    // A face without lining glyphs keeps its figures.
    if (!lining)
        return font;
    return replaceCharacterMap(font, buildCharacterMap(codes, path), path);
}

// Reads the whole file as raw bytes; a missing file throws naming its path.
std::vector<uint8_t> readFontFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("font file " + path + " cannot be read (is its package installed?)");
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One FreeType library and cairo face per thread: FreeType faces are not
// shared across threads.
struct FaceCache {
    // Created per thread and never released, together with the faces it made.
    FT_Library library = nullptr;
    std::map<std::string, cairo_font_face_t*> faces;

    FaceCache() { FT_Init_FreeType(&library); }
    ~FaceCache()
    {
        // Faces stay alive with the thread's cairo caches; the process ends
        // soon after the painting.
    }

    // The first request for a name on a thread reads the bytes through fontBytes, which may block
    // on its lock; later requests on that thread are map lookups.
    cairo_font_face_t* get(const std::string& name)
    {
        auto it = faces.find(name);
        if (it != faces.end())
            return it->second;
        // FreeType reads the bytes in place: they live as long as the face.
        const std::vector<uint8_t>& bytes = fontBytes(name);
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face))
            throw std::runtime_error("font file " + fontPath(name) + " cannot be read");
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

const std::vector<uint8_t>& fontBytes(const std::string& face)
{
    // Entries are never erased, and std::map keeps references to its values valid across later
    // insertions, so the references handed to FreeType stay good while other faces are added.
    static std::mutex lock;
    static std::map<std::string, std::vector<uint8_t>> files;
    std::lock_guard<std::mutex> guard(lock);
    auto it = files.find(face);
    if (it == files.end()) {
        const std::string path = fontPath(face);
        // The rewrite runs while the lock is held, so threads asking for the same face wait rather
        // than doing it twice.
        it = files.emplace(face, withLiningFigures(readFontFile(path), path)).first;
    }
    return it->second;
}

void selectFont(cairo_t* cr, const std::string& face, double size)
{
    cairo_set_font_face(cr, faceCache().get(face));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    // With hinting and metric hinting off, advances are not snapped to whole pixels, so a string's
    // width tracks the font size instead of jumping as it changes.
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
    // The advance, not the inked extent, so spaces and side bearings count, matching how
    // drawTextLine aligns.
    return ext.x_advance;
}

std::vector<std::string> layoutLines(cairo_t* cr, const TextStyle& style, const std::string& text, double maxWidth)
{
    std::vector<std::string> lines;
    std::string paragraph;
    std::istringstream in(text);
    while (std::getline(in, paragraph, '\n')) {
        // A width of zero or less turns wrapping off, and each paragraph is kept exactly, spacing
        // included; a blank paragraph still gives an empty line, so "a\n\nb" lays out as "a", ""
        // and "b".
        if (maxWidth <= 0) {
            lines.push_back(paragraph);
            continue;
        }
        std::istringstream words(paragraph);
        std::string word;
        std::string line;
        while (words >> word) {
            const std::string candidate = line.empty() ? word : line + " " + word;
            // A word is always put on an empty line, so a word wider than maxWidth stands alone on
            // an overlong line rather than being split.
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
    // Shrinks by half a point until the wrapped text fits both ways; a size at or below minSize is
    // returned without being tested, so 9 with a minimum of 5 tries 9, 8.5 and so on down to 5.5
    // and then gives 5.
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
    // x is the left end, the centre or the right end of the advance, depending on align; y is the
    // baseline.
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
    // The layers go from the bottom up: shadow, the two engraving edges, outline, and the fill
    // last, so the fill covers everything beneath it.
    if (style.shadowOffset != 0) {
        path(style.shadowOffset, style.shadowOffset);
        cairo_set_source_rgba(cr, style.shadow.r, style.shadow.g, style.shadow.b, style.shadow.a);
        cairo_fill(cr);
    }
    // A pale copy one pixel down and a dark copy 0.8 up, both faded with the fill's alpha, so the
    // text reads as cut into the surface.
    if (style.engraved) {
        path(0, 1);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35 * style.fill.a);
        cairo_fill(cr);
        path(0, -0.8);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45 * style.fill.a);
        cairo_fill(cr);
    }
    // The stroke is twice outlineWidth because the fill laid on top covers its inner half.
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
    // 0.72 of the ascent stands for the capital height: with size 10, lineSpacing 1.2 and ascent
    // 10, two lines make 12 + 7.2 = 19.2.
    const double blockHeight = step * (lines.size() - 1) + fext.ascent * 0.72;
    // Centre the cap height of the block, which looks centred to the eye.
    double y = cy - blockHeight / 2 + fext.ascent * 0.72;
    for (const std::string& line : lines) {
        drawTextLine(canvas, style, line, x, y, align);
        y += step;
    }
}
