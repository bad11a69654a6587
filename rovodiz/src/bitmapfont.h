#ifndef ROVODIZ_BITMAPFONT_H
#define ROVODIZ_BITMAPFONT_H

#include "color.h"
#include "font.h"

#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class Image;

// 256 glyph pictures indexed by byte value; an empty entry has no glyph. Each
// glyph's hot spot is its row's cap line, so a pen y names the cap line.
struct GlyphTable {
    enum { SIZE = 256 };

    // The glyph of a character code: signed chars (-128..-1) stand for their
    // byte; null for a code without a glyph or outside -128..255.
    Image* find(int32_t character) const;

    TVK::SmartPtr<Image> glyph[SIZE];
};

// Cuts a glyph sheet into table (emptied first): seven rows enclosed by
// opaque marker pixels in column 0, glyphs separated by fully transparent
// columns, each row's characters in the fixed order of the sheet layout
// (every row starts with a reference 'A'). Letter spacing becomes 1, the space
// width the average gap between glyphs of a row (6 without gaps), the line
// height the height of the glyph filed at 'A' plus 5 (the tallest row plus 5
// when no row filed one). A sheet without transparent pixels (neither alpha
// nor colour key) or whose column 0 runs out before a row's marker throws
// TVK::BadStreamFormatException naming the sheet and the row.
void loadGlyphSheet(const TVK::SmartPtr<Image>& sheet, GlyphTable& table, int32_t* letterSpacing,
                    int32_t* spaceWidth, int32_t* lineHeight);

// The image-glyph fonts' common part: letter spacing, line height and the
// space width (the advance of a character without a glyph), and measuring
// and glyph lookup over the kind's glyph table. A font measures and draws
// only after loadGlyphs; before that it throws TVK::BadStateException.
class BitmapFontBase : public Font {
public:
    BitmapFontBase();

    bool hasGlyph(int32_t character) override;
    // Glyph widths plus the letter spacing, the space width for other bytes;
    // CR and LF start a new line.
    int32_t getTextWidth(const char* text) override;
    int32_t getLineHeight() override { return m_nLineHeight; }

    virtual void loadGlyphs(const TVK::SmartPtr<Image>& sheet) = 0;
    virtual int32_t getLetterSpacing() const { return m_nLetterSpacing; }
    virtual void setLetterSpacing(int32_t pixels) { m_nLetterSpacing = pixels; }
    virtual void setSpaceWidth(int32_t pixels) { m_nSpaceWidth = pixels; }
    virtual int32_t getSpaceWidth() const { return m_nSpaceWidth; }
    // copySettings, then space width, letter spacing and line height.
    virtual void copyBitmapSettings(const BitmapFontBase& other);
    // Null before loadGlyphs.
    virtual const GlyphTable* getGlyphTable() const = 0;

protected:
    void setLineHeight(int32_t pixels) { m_nLineHeight = pixels; }
    // The loaded table, else TVK::BadStateException.
    const GlyphTable& loadedGlyphs() const;

private:
    int32_t m_nLetterSpacing;
    int32_t m_nLineHeight;
    int32_t m_nSpaceWidth;
};

// One glyph table, shared by a BitmapFont and its clones and released with
// the last of them.
class ImagePtrArrayWrapper : public TVK::RefCountedObject {
public:
    GlyphTable table;
};

// Draws the glyph pictures as they are: their own colours, no shadow; the
// colour and shadow settings are not used.
class BitmapFont : public BitmapFontBase {
public:
    TVK::SmartPtr<Font> clone() override;
    void drawString(TVK::SmartPtr<Image> target, int32_t x, int32_t y, const char* text) override;
    void loadGlyphs(const TVK::SmartPtr<Image>& sheet) override;
    const GlyphTable* getGlyphTable() const override;

private:
    TVK::SmartPtr<ImagePtrArrayWrapper> m_glyphs;
};

class SimpleFont;

// The glyphs of a SimpleFont and its clones, with the silhouettes tinted per
// colour: each colour's table is made on its first use and kept (owned)
// until the core is released with its last font.
class SimpleFontCore : public TVK::RefCountedObject {
public:
    SimpleFontCore();
    ~SimpleFontCore() override;

    virtual int32_t getLineHeight() const { return m_nLineHeight; }
    virtual int32_t getLetterSpacing() const { return m_nLetterSpacing; }
    virtual int32_t getSpaceWidth() const { return m_nSpaceWidth; }
    // One line in font's text colour; with font's shadow on, each glyph's
    // shadow goes just before the glyph at (x + offset, y + offset). Advances
    // come from font's letter spacing and space width.
    virtual void drawString(const TVK::SmartPtr<Image>& target, int32_t x, int32_t y, const char* text,
                            BitmapFontBase& font);

    void loadGlyphs(const TVK::SmartPtr<Image>& sheet);
    // Each glyph becomes a picture of the colour's red, green and blue with
    // the glyph's opacity (its alpha, or its red without alpha); the colour's
    // own alpha has no effect. Nothing happens for a colour already made.
    void makeTintedGlyphs(const Color& color);
    // The colour's table, made first when needed.
    const GlyphTable& getTintedGlyphs(const Color& color);
    const GlyphTable& getGlyphTable() const { return m_glyphs; }
    int32_t getTintedTableCount() const { return m_hTinted.size(); }

private:
    SimpleFontCore(const SimpleFontCore&) = delete;
    SimpleFontCore& operator=(const SimpleFontCore&) = delete;

    TVK::Hash<Color, GlyphTable*> m_hTinted;
    GlyphTable m_glyphs;
    int32_t m_nLetterSpacing;
    int32_t m_nLineHeight;
    int32_t m_nSpaceWidth;
};

// Draws each glyph as a silhouette in the text colour, with a shadow in the
// shadow colour behind it. Clones share the core (glyphs and tint cache) and
// keep their own settings.
class SimpleFont : public BitmapFontBase {
public:
    TVK::SmartPtr<Font> clone() override;
    void drawString(TVK::SmartPtr<Image> target, int32_t x, int32_t y, const char* text) override;
    // A new core cut from the sheet, then attachCore.
    void loadGlyphs(const TVK::SmartPtr<Image>& sheet) override;
    // The core's untinted table.
    const GlyphTable* getGlyphTable() const override;

    // Shares the core and takes its letter spacing, space width and line
    // height.
    void attachCore(const TVK::SmartPtr<SimpleFontCore>& core);
    TVK::SmartPtr<SimpleFontCore> getCore() const { return m_core; }

private:
    TVK::SmartPtr<SimpleFontCore> m_core;
};

// Font description arguments: the sheet picture's name (GameApp::getImage);
// further arguments are ignored. No argument: the list's index error.
class SimpleFontFactory : public FontFactory {
public:
    TVK::SmartPtr<Font> createFont(TVK::List<TVK::String> arguments) override;
};

class BitmapFontFactory : public FontFactory {
public:
    TVK::SmartPtr<Font> createFont(TVK::List<TVK::String> arguments) override;
};

// Register the factories under "SimpleFont" and "BitmapFont"; the
// application's initialisation calls them once.
void registerSimpleFontFactory();
void registerBitmapFontFactory();

#endif
