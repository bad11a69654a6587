// The image-glyph fonts: the glyph-sheet reader, BitmapFont, SimpleFont and
// their factories.
#include "bitmapfont.h"

#include "gameapp.h"
#include "image.h"
#include "pixellock.h"

#include "tvk2/error.h"

#include <cstdio>

namespace {

// The characters of the sheet's rows, Latin-1, in sheet order; every row
// opens with its reference 'A'.
const uint8_t ROW_1[] = {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B,
                         0x4C, 0x4D, 0x4E, 0xD1, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55,
                         0x56, 0x57, 0x58, 0x59, 0x5A, 0xC1, 0xC9, 0xCD, 0xD3, 0xDA};
const uint8_t ROW_2[] = {0x41, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A,
                         0x6B, 0x6C, 0x6D, 0x6E, 0xF1, 0x6F, 0x70, 0x71, 0x72, 0x73, 0x74,
                         0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0xE1, 0xE9, 0xED, 0xF3, 0xFA};
const uint8_t ROW_3[] = {0x41, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39,
                         0xE4, 0xF6, 0xC4, 0xD6, 0xE0, 0xE2, 0xC0, 0xC2, 0xE8, 0xEA, 0xC8,
                         0xCA, 0xEE, 0xEF, 0xCE, 0xCF, 0xF4, 0xD4, 0xF9, 0xFB, 0xD9, 0xDB};
const uint8_t ROW_4[] = {0x41, 0x2C, 0x2E, 0x3B, 0x3A, 0x3D, 0x5F, 0x27, 0x22};
const uint8_t ROW_5[] = {0x41, 0xA1, 0x21, 0xBF, 0x3F, 0x28, 0x29, 0x7B, 0x7D, 0x5B, 0x5D};
const uint8_t ROW_6[] = {0x41, 0x40, 0x23, 0x24, 0x25, 0x26, 0x5C, 0x7E, 0x7C};
const uint8_t ROW_7[] = {0x41, 0x2B, 0x2D, 0x2A, 0x2F, 0x3C, 0x3E, 0xAA, 0xBA};

// Pairs each row's codes with their count; sizeof gives the count because each code is one byte,
// and loadGlyphSheet indexes this table with rows 0 to 6.
const struct {
    const uint8_t* codes;
    int32_t count;
} SHEET_ROWS[] = {
    {ROW_1, sizeof ROW_1}, {ROW_2, sizeof ROW_2}, {ROW_3, sizeof ROW_3}, {ROW_4, sizeof ROW_4},
    {ROW_5, sizeof ROW_5}, {ROW_6, sizeof ROW_6}, {ROW_7, sizeof ROW_7},
};

const int32_t NO_GAP_SPACE_WIDTH = 6;
const int32_t LINE_HEIGHT_EXTRA = 5;

// Transparency of a sheet, kept locked while this lives, in canvas
// coordinates (threshold 0: alpha 0 or the colour key); whatever lies
// outside the stored picture is transparent.
class SheetPixels {
public:
    // The pixels are resolved before the lock: resolving may replace the
    // surface that the lock would hold.
    explicit SheetPixels(Image* sheet) : m_pSheet(resolved(sheet)), m_lock(sheet)
    {
        // Offset and size place the stored pixels inside the canvas; the queries subtract the
        // offset, so callers pass canvas coordinates.
        sheet->getPictureOffset(&m_nX, &m_nY);
        sheet->getPictureSize(&m_nW, &m_nH);
    }

    bool isClear(int32_t x, int32_t y) const { return isColumnClear(x, y, y + 1); }
    // Rows y0 .. y1 - 1 of column x.
    bool isColumnClear(int32_t x, int32_t y0, int32_t y1) const
    {
        const int32_t px = x - m_nX;
        if (px < 0 || px >= m_nW)
            return true;
        return m_pSheet->isColumnSpanTransparent(px, y0 - m_nY, y1 - m_nY);
    }
    // Columns x0 .. x1 - 1 of row y.
    bool isRowClear(int32_t y, int32_t x0, int32_t x1) const
    {
        const int32_t py = y - m_nY;
        if (py < 0 || py >= m_nH)
            return true;
        return m_pSheet->isRowSpanTransparent(py, x0 - m_nX, x1 - m_nX);
    }

private:
    SheetPixels(const SheetPixels&) = delete;
    SheetPixels& operator=(const SheetPixels&) = delete;

    static Image* resolved(Image* sheet)
    {
        sheet->resolvePixels();
        return sheet;
    }

    // Declared before m_lock, so its initialiser, and with it resolvePixels, runs before the lock
    // is taken; swapping the two declarations would lock first.
    Image* m_pSheet;
    PixelLock<Image> m_lock;
    int32_t m_nX;
    int32_t m_nY;
    int32_t m_nW;
    int32_t m_nH;
};

// Draws the character's glyph with its hot spot at the pen and answers the
// advance: the glyph's width plus the letter spacing, or the space width
// when the table has no glyph for it.
int32_t drawGlyph(Image* target, unsigned char character, int32_t x, int32_t y, const BitmapFontBase& font,
                  const GlyphTable& table)
{
    TVK_TRACE();
    Image* glyph = table.glyph[character].get();
    if (!glyph)
        return font.getSpaceWidth();
    target->drawImage(glyph, x, y);
    return glyph->getWidth() + font.getLetterSpacing();
}

void drawGlyphRun(Image* target, const char* text, int32_t x, int32_t y, const BitmapFontBase& font,
                  const GlyphTable& table)
{
    TVK_TRACE();
    // The pen only moves right; a CR or LF byte advances like any byte without a glyph, so this
    // draws a single line.
    for (const char* p = text; *p; ++p)
        x += drawGlyph(target, static_cast<unsigned char>(*p), x, y, font, table);
}

} // namespace

Image* GlyphTable::find(int32_t character) const
{
    TVK_TRACE();
    // Signed chars map onto their byte by masking: -1 & 0xFF is 255 and -128 & 0xFF is 128, while
    // 0 to 255 pass through unchanged.
    if (character < -128 || character >= SIZE)
        return nullptr;
    return glyph[character & 0xFF].get();
}

// ---- The glyph sheet

void loadGlyphSheet(const TVK::SmartPtr<Image>& sheet, GlyphTable& table, int32_t* letterSpacing,
                    int32_t* spaceWidth, int32_t* lineHeight)
{
    TVK_TRACE();
    if (!sheet)
        TVK_THROW(TVK::BadParmException, "loadGlyphSheet : no sheet picture");
    const TVK::String name = sheet->getName().isEmpty() ? TVK::String("(unnamed)") : sheet->getName();
    // Emptied first, so no glyph from an earlier load survives, whether this load succeeds or not.
    for (TVK::SmartPtr<Image>& entry : table.glyph)
        entry.reset();
    // Without alpha or colour key every pixel is opaque: no marker could be
    // told from its column and no glyph from the next.
    if (!sheet->hasAlpha() && !sheet->hasColorKey())
        TVK_THROWF(TVK::BadStreamFormatException,
                   "loadGlyphSheet : sheet '%s' has neither an alpha channel nor a colour key", name.c_str());

    const int32_t width = sheet->getWidth();
    const int32_t height = sheet->getHeight();
    // The lock lasts until the function returns or throws.
    SheetPixels pixels(sheet.get());
    // Gaps are summed over all rows, so the space width is one average for the whole sheet: gaps
    // of 3, 3 and 4 give 10 / 3 = 3 by integer division.
    int32_t gapSum = 0;
    int32_t gapCount = 0;
    int32_t tallestRow = 0;
    int32_t cursor = -1;
    for (int32_t row = 0; row < 7; ++row) {
        // The markers: the search stops at the bottom edge, where a sheet
        // without them would otherwise be searched for ever.
        int32_t open = cursor + 1;
        while (open < height && pixels.isClear(0, open))
            ++open;
        if (open >= height)
            TVK_THROWF(TVK::BadStreamFormatException,
                       "loadGlyphSheet : sheet '%s' row %d: no marker pixel in column 0 from line %d to the bottom",
                       name.c_str(), row, cursor + 1);
        int32_t close = open + 1;
        while (close < height && pixels.isClear(0, close))
            ++close;
        if (close >= height)
            TVK_THROWF(TVK::BadStreamFormatException,
                       "loadGlyphSheet : sheet '%s' row %d: the marker on line %d has no closing marker below it",
                       name.c_str(), row, open);
        const int32_t top = open + 1;
        const int32_t stripHeight = close - open - 1;
        cursor = close;
        if (stripHeight > tallestRow)
            tallestRow = stripHeight;

        int32_t x = 0;
        // Passes any columns opaque within the strip that touch the left edge, so a shape joined
        // to column 0 is not cut as a glyph.
        while (x < width && !pixels.isColumnClear(x, top, close))
            ++x;
        const uint8_t* codes = SHEET_ROWS[row].codes;
        const int32_t count = SHEET_ROWS[row].count;
        int32_t previousEnd = x;
        int32_t rowOffset = 0;
        int32_t k = 0;
        bool lookingForEnd = false;
        // A TVK::Exception inside the row is not rethrown: its message gets the position, a
        // warning goes to stderr, and loading goes on with the next row, keeping the glyphs
        // already filed.
        try {
            for (k = 0; k < count; ++k) {
                lookingForEnd = false;
                while (x < width && pixels.isColumnClear(x, top, close))
                    ++x;
                // Running out of columns ends the row quietly, with fewer than count glyphs filed.
                if (x >= width)
                    break;
                if (k > 0) {
                    // previousEnd is the first clear column after the last glyph: a glyph ending
                    // before column 20 and the next one starting at 23 give a gap of 3.
                    gapSum += x - previousEnd;
                    ++gapCount;
                }
                lookingForEnd = true;
                // end becomes the first clear column after the glyph, so the glyph spans x to end
                // - 1 and is end - x wide.
                int32_t end = x + 1;
                while (end < width && !pixels.isColumnClear(end, top, close))
                    ++end;
                // A glyph must end before the right edge; one touching it is
                // dropped with the rest of the row.
                if (end >= width)
                    break;
                TVK::SmartPtr<Image> glyph = sheet->subImage(x, top, end - x, stripHeight);
                // Only the row's reference 'A' sets the offset: the count of clear lines from the
                // strip top down to its first opaque line within its own columns, for example 3.
                if (k == 0) {
                    rowOffset = 0;
                    while (rowOffset < stripHeight && pixels.isRowClear(top + rowOffset, x, end))
                        ++rowOffset;
                }
                // Every glyph of the row takes that hot spot, so all of them share the reference's
                // top line when drawn at one pen y.
                glyph->setHotspot(0, rowOffset);
                // The first row's reference 'A' stays unfiled; each later
                // row's overwrites slot 'A', so the last row's remains.
                if (row > 0 || k > 0)
                    table.glyph[codes[k]] = glyph;
                previousEnd = end;
                // The next search starts at the clear column after this glyph.
                x = end;
            }
        } catch (TVK::Exception& e) {
            e.setMessage(TVK::String::format("%s\nWhen loading line %d, character %d [%c], looking for %s from %d",
                                             e.getMessage(), row, k, codes[k], lookingForEnd ? "end" : "start",
                                             lookingForEnd ? x : previousEnd)
                             .c_str());
            fprintf(stderr, "WARNING : Loading font : line %d has %d chars, expecting %d\n\n", row, k, count);
        }
    }

    *letterSpacing = 1;
    *spaceWidth = gapCount > 0 ? gapSum / gapCount : NO_GAP_SPACE_WIDTH;
    // 'A' holds the reference of the last row after the first that filed one; with a 14-line 'A'
    // the line height is 14 + 5 = 19.
    const Image* a = table.glyph['A'].get();
    *lineHeight = (a ? a->getHeight() : tallestRow) + LINE_HEIGHT_EXTRA;
}

// ---- BitmapFontBase

BitmapFontBase::BitmapFontBase() : m_nLetterSpacing(0), m_nLineHeight(0), m_nSpaceWidth(0)
{
    TVK_TRACE();
}

const GlyphTable& BitmapFontBase::loadedGlyphs() const
{
    TVK_TRACE();
    // Null until the kind's loadGlyphs has run, which is what turns every measure and draw before
    // loading into a BadStateException.
    const GlyphTable* table = getGlyphTable();
    if (!table)
        TVK_THROW(TVK::BadStateException, "BitmapFontBase : the font has no glyphs loaded");
    return *table;
}

bool BitmapFontBase::hasGlyph(int32_t character)
{
    TVK_TRACE();
    return loadedGlyphs().find(character) != nullptr;
}

int32_t BitmapFontBase::getTextWidth(const char* text)
{
    TVK_TRACE();
    const GlyphTable& table = loadedGlyphs();
    int32_t widest = 0;
    int32_t running = 0;
    // A null text measures as empty, 0 wide.
    for (const char* p = text ? text : ""; *p; ++p) {
        // With glyphs 5, 5 and 4 wide and spacing 1, the text A, B, LF, C gives 6 + 6 = 12 and
        // then 5, so 12; the spacing after each line's last glyph counts too.
        if (*p == '\r' || *p == '\n') {
            if (running > widest)
                widest = running;
            running = 0;
        } else if (const Image* glyph = table.glyph[static_cast<unsigned char>(*p)].get()) {
            running += glyph->getWidth() + getLetterSpacing();
        } else {
            running += getSpaceWidth();
        }
    }
    // The last line has no terminator, so it is compared here.
    return running > widest ? running : widest;
}

void BitmapFontBase::copyBitmapSettings(const BitmapFontBase& other)
{
    TVK_TRACE();
    copySettings(other);
    setSpaceWidth(other.getSpaceWidth());
    setLetterSpacing(other.getLetterSpacing());
    m_nLineHeight = other.m_nLineHeight;
}

// ---- BitmapFont

TVK::SmartPtr<Font> BitmapFont::clone()
{
    TVK_TRACE();
    BitmapFont* copy = new BitmapFont();
    TVK::SmartPtr<Font> result(copy);
    // The clone shares the wrapper with this font rather than copying 256 pictures.
    copy->m_glyphs = m_glyphs;
    copy->copyBitmapSettings(*this);
    return result;
}

void BitmapFont::drawString(TVK::SmartPtr<Image> target, int32_t x, int32_t y, const char* text)
{
    TVK_TRACE();
    const GlyphTable& table = loadedGlyphs();
    // A null text draws nothing, but loadedGlyphs has already thrown if no glyphs are loaded.
    if (text)
        drawGlyphRun(target.get(), text, x, y, *this, table);
}

void BitmapFont::loadGlyphs(const TVK::SmartPtr<Image>& sheet)
{
    TVK_TRACE();
    TVK::SmartPtr<ImagePtrArrayWrapper> glyphs(new ImagePtrArrayWrapper());
    int32_t letterSpacing, spaceWidth, lineHeight;
    // Cut into a fresh wrapper that is swapped in only after loadGlyphSheet returns, so a failing
    // sheet leaves the font's glyphs and settings as they were, and clones keep the old wrapper.
    loadGlyphSheet(sheet, glyphs->table, &letterSpacing, &spaceWidth, &lineHeight);
    m_glyphs = glyphs;
    setLetterSpacing(letterSpacing);
    setSpaceWidth(spaceWidth);
    setLineHeight(lineHeight);
}

const GlyphTable* BitmapFont::getGlyphTable() const
{
    TVK_TRACE();
    return m_glyphs ? &m_glyphs->table : nullptr;
}

// ---- SimpleFontCore

SimpleFontCore::SimpleFontCore() : m_hTinted(97), m_nLetterSpacing(0), m_nLineHeight(0), m_nSpaceWidth(0)
{
    TVK_TRACE();
}

SimpleFontCore::~SimpleFontCore()
{
    TVK_TRACE();
    m_hTinted.deleteAll();
}

void SimpleFontCore::loadGlyphs(const TVK::SmartPtr<Image>& sheet)
{
    TVK_TRACE();
    loadGlyphSheet(sheet, m_glyphs, &m_nLetterSpacing, &m_nSpaceWidth, &m_nLineHeight);
}

void SimpleFontCore::makeTintedGlyphs(const Color& color)
{
    TVK_TRACE();
    // One table per colour: the text colour and the shadow colour each build theirs once.
    if (m_hTinted.hasKey(color))
        return;
    GameApp* app = GameApp::getApp();
    // Held raw until stored; the catch deletes it, so a failing createImage leaves no partial
    // table in the cache.
    GlyphTable* tinted = new GlyphTable();
    try {
        for (int32_t i = 0; i < GlyphTable::SIZE; ++i) {
            Image* glyph = m_glyphs.glyph[i].get();
            if (!glyph)
                continue;
            TVK::SmartPtr<Image> silhouette = app->createImage(glyph->getWidth(), glyph->getHeight(), false);
            silhouette->fill(color);
            // Filling first and masking second keeps the colour's red, green and blue and takes
            // the opacity from the glyph.
            silhouette->applyAlphaMask(glyph);
            silhouette->setHotspot(glyph->getHotspotX(), glyph->getHotspotY());
            tinted->glyph[i] = silhouette;
        }
    } catch (...) {
        delete tinted;
        throw;
    }
    m_hTinted.set(color, tinted);
}

const GlyphTable& SimpleFontCore::getTintedGlyphs(const Color& color)
{
    TVK_TRACE();
    makeTintedGlyphs(color);
    return *m_hTinted.get(color);
}

void SimpleFontCore::drawString(const TVK::SmartPtr<Image>& target, int32_t x, int32_t y, const char* text,
                                BitmapFontBase& font)
{
    TVK_TRACE();
    if (!text)
        return;
    const GlyphTable& glyphs = getTintedGlyphs(font.getTextColor());
    if (!font.getDrawShadow()) {
        drawGlyphRun(target.get(), text, x, y, font, glyphs);
        return;
    }
    const GlyphTable& shadows = getTintedGlyphs(font.getShadowColor());
    const int32_t offset = font.getShadowOffset();
    // Both passes use the same pen: the shadow's advance is dropped and only the glyph's moves x,
    // so each glyph is drawn over its own shadow.
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        drawGlyph(target.get(), c, x + offset, y + offset, font, shadows);
        x += drawGlyph(target.get(), c, x, y, font, glyphs);
    }
}

// ---- SimpleFont

TVK::SmartPtr<Font> SimpleFont::clone()
{
    TVK_TRACE();
    SimpleFont* copy = new SimpleFont();
    TVK::SmartPtr<Font> result(copy);
    // A clone of a font that was never loaded stays without a core.
    if (m_core)
        copy->attachCore(m_core);
    // Applied after attachCore, so this font's own settings replace the ones taken from the core.
    copy->copyBitmapSettings(*this);
    return result;
}

void SimpleFont::drawString(TVK::SmartPtr<Image> target, int32_t x, int32_t y, const char* text)
{
    TVK_TRACE();
    // Called for its throw: it stops a font without a core before m_core is used.
    loadedGlyphs();
    m_core->drawString(target, x, y, text, *this);
}

void SimpleFont::loadGlyphs(const TVK::SmartPtr<Image>& sheet)
{
    TVK_TRACE();
    // Each load makes a new core, so clones keep drawing with the old one.
    TVK::SmartPtr<SimpleFontCore> core(new SimpleFontCore());
    core->loadGlyphs(sheet);
    attachCore(core);
}

const GlyphTable* SimpleFont::getGlyphTable() const
{
    TVK_TRACE();
    return m_core ? &m_core->getGlyphTable() : nullptr;
}

void SimpleFont::attachCore(const TVK::SmartPtr<SimpleFontCore>& core)
{
    TVK_TRACE();
    m_core = core;
    setLetterSpacing(core->getLetterSpacing());
    setSpaceWidth(core->getSpaceWidth());
    setLineHeight(core->getLineHeight());
}

// ---- Factories

TVK::SmartPtr<Font> SimpleFontFactory::createFont(TVK::List<TVK::String> arguments)
{
    TVK_TRACE();
    TVK::SmartPtr<Image> sheet = GameApp::getApp()->getImage(arguments.at(0));
    SimpleFont* font = new SimpleFont();
    // The result owns the font before loading, so a failing sheet releases it.
    TVK::SmartPtr<Font> result(font);
    font->loadGlyphs(sheet);
    return result;
}

TVK::SmartPtr<Font> BitmapFontFactory::createFont(TVK::List<TVK::String> arguments)
{
    TVK_TRACE();
    TVK::SmartPtr<Image> sheet = GameApp::getApp()->getImage(arguments.at(0));
    BitmapFont* font = new BitmapFont();
    TVK::SmartPtr<Font> result(font);
    font->loadGlyphs(sheet);
    return result;
}

void registerSimpleFontFactory()
{
    TVK_TRACE();
    registerFontFactory("SimpleFont", TVK::SmartPtr<FontFactory>(new SimpleFontFactory()));
}

void registerBitmapFontFactory()
{
    TVK_TRACE();
    registerFontFactory("BitmapFont", TVK::SmartPtr<FontFactory>(new BitmapFontFactory()));
}
