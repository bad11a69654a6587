// The image-glyph fonts: cutting glyph sheets (drawn here to measure, and the
// built-in system font), measuring, and drawing with and without tint and
// shadow.
#include "bitmapfont.h"

#include "image.h"
#include "softimage.h"
#include "theme.h"
#include "uifixture.h"

#include "tvk2/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A sheet of seven rows drawn from patterns: '#' is a column opaque from
// line top to the bottom of the strip, '.' a transparent one. Column 0 holds
// the row markers, so every pattern starts with '.'.
TVK::SmartPtr<Image> drawSheet(GameApp& app, const std::vector<std::string>& rows, int32_t stripHeight,
                               int32_t top = 0)
{
    size_t width = 0;
    for (const std::string& row : rows)
        width = std::max(width, row.size());
    // Each strip takes stripHeight lines plus a marker line above and one below, so stripHeight 12
    // gives a pitch of 14. The sheet is seven pitches tall and as wide as the longest pattern. It
    // is made with the third argument true; the "opaque" case in the malformed-sheet test shows
    // that a sheet made with false is refused for having neither an alpha channel nor a colour
    // key.
    const int32_t pitch = stripHeight + 2;
    TVK::SmartPtr<Image> sheet = app.createImage(static_cast<int32_t>(width), pitch * 7, true);
    const Color ink(255, 255, 255, 255);
    // Every setPixel below falls between this lock and the unlock, so the whole sheet is written
    // in one locked pass.
    sheet->lock();
    // Only the given rows get markers. A list shorter than seven leaves the lower strips unmarked,
    // and the "three rows" case relies on that.
    for (size_t r = 0; r < rows.size(); ++r) {
        const int32_t open = static_cast<int32_t>(r) * pitch;
        // The two column-0 markers bound the strip: one on its opening line, one on line open +
        // stripHeight + 1. Glyph pixels fill the lines between them.
        sheet->setPixel(0, open, ink);
        sheet->setPixel(0, open + stripHeight + 1, ink);
        for (size_t x = 0; x < rows[r].size(); ++x) {
            if (rows[r][x] != '#')
                continue;
            // Starting at `top` leaves the strip's first lines clear. The loader still cuts glyphs
            // the full strip height but reports `top` as the hotspot Y. With top 3 and height 12,
            // 'C' is 12 tall with hotspot 3.
            for (int32_t y = top; y < stripHeight; ++y)
                sheet->setPixel(static_cast<int32_t>(x), open + 1 + y, ink);
        }
    }
    sheet->unlock();
    return sheet;
}

// Each row: a 10-pixel reference 'A', then glyphs of 3 and 4 pixels, gaps of
// 4 columns.
std::vector<std::string> threeGlyphRows()
{
    // Width 27. Two gaps of 4 give the space width 8 / 2 = 4 that the width test asserts.
    return std::vector<std::string>(7, ".##########....###....####.");
}

// Records what is drawn into it, as "r,g,b@x,y" with the colour of the
// source's top-left pixel, instead of drawing.
class RecordingImage : public SoftImage {
public:
    // 200 x 50 and made with the third argument false.
    RecordingImage() : SoftImage(200, 50, false) {}

    // Both drawing entry points are overridden, so every glyph and shadow a font draws lands in
    // the journal and no pixel is written.
    void blitRect(Image* source, const Rect&, int32_t x, int32_t y) override { record(source, x, y); }
    void blendRectFrom(Image* source, int32_t, int32_t, int32_t, int32_t, int32_t x, int32_t y) override
    {
        record(source, x, y);
    }

    std::vector<std::string> draws;

private:
    void record(Image* source, int32_t x, int32_t y)
    {
        // The top-left source pixel tells a text draw from a shadow draw by its tint. This works
        // because the glyphs of threeGlyphRows are opaque from their first line.
        const Color c = source->getCanvasPixel(0, 0);
        draws.push_back(std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + "@" +
                        std::to_string(x) + "," + std::to_string(y));
    }
};

class BitmapFontTest : public UiTest {};

TEST_F(BitmapFontTest, TheSheetGivesGlyphsRowOffsetsAndMetrics)
{
    // Glyphs 5, 7 and 6 wide with gaps of 2 and 3 in the first row and 3 in
    // the second: space width 8 / 3 = 2. The last row's reference 'A' (3
    // wide) is the one filed at 'A'; the first row's is never filed.
    std::vector<std::string> rows = {".#####..#######...######.", ".#####...#####.", ".#####.", ".#####.",
                                     ".#####.",                   ".#####.",         ".###."};
    GlyphTable table;
    int32_t letterSpacing = 0, spaceWidth = 0, lineHeight = 0;
    // The strips are 12 high with the ink starting 3 lines down. The line height is the strip
    // height plus 5, so 17.
    loadGlyphSheet(drawSheet(app, rows, 12, 3), table, &letterSpacing, &spaceWidth, &lineHeight);
    EXPECT_EQ(letterSpacing, 1);
    EXPECT_EQ(spaceWidth, 2);
    EXPECT_EQ(lineHeight, 12 + 5);
    ASSERT_TRUE(table.glyph['A'] && table.glyph['B'] && table.glyph['C'] && table.glyph['a']);
    EXPECT_EQ(table.glyph['A']->getWidth(), 3);
    EXPECT_EQ(table.glyph['B']->getWidth(), 7);
    EXPECT_EQ(table.glyph['C']->getWidth(), 6);
    EXPECT_EQ(table.glyph['C']->getHeight(), 12);
    EXPECT_EQ(table.glyph['a']->getWidth(), 5);
    EXPECT_EQ(table.glyph['C']->getHotspotY(), 3);
    // Rows hold only the glyphs shown, so no character past those filed gets an entry.
    EXPECT_FALSE(table.glyph['D']);

    // One glyph per row: no gaps, space width 6.
    loadGlyphSheet(drawSheet(app, std::vector<std::string>(7, ".####."), 8), table, &letterSpacing, &spaceWidth,
                   &lineHeight);
    // With no gap to average, a sheet of one 4-wide glyph per row and strips 8 high gives a space
    // width of 6.
    EXPECT_EQ(spaceWidth, 6);
    // Reloading into the same table drops entries the new sheet does not have. Earlier glyphs do
    // not linger.
    EXPECT_FALSE(table.glyph['B']);
}

TEST_F(BitmapFontTest, AMalformedSheetIsRejectedInsteadOfSearchedForEver)
{
    struct Case {
        const char* what;
        TVK::SmartPtr<Image> sheet;
        const char* message;
    };
    TVK::SmartPtr<Image> unmarked = app.createImage(30, 40, true);
    TVK::SmartPtr<Image> threeRows = drawSheet(app, {".#.", ".#.", ".#."}, 4);
    TVK::SmartPtr<Image> unclosed = app.createImage(10, 20, true);
    unclosed->lock();
    unclosed->setPixel(0, 5, Color(255, 255, 255, 255));
    unclosed->unlock();
    const Case cases[] = {
        {"opaque", app.createImage(30, 40, false),
         "loadGlyphSheet : sheet '(unnamed)' has neither an alpha channel nor a colour key"},
        {"no markers", unmarked,
         "loadGlyphSheet : sheet '(unnamed)' row 0: no marker pixel in column 0 from line 0 to the bottom"},
        {"three rows", threeRows,
         "loadGlyphSheet : sheet '(unnamed)' row 3: no marker pixel in column 0 from line 18 to the bottom"},
        {"unclosed", unclosed,
         "loadGlyphSheet : sheet '(unnamed)' row 0: the marker on line 5 has no closing marker below it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlyphTable table;
        int32_t letterSpacing, spaceWidth, lineHeight;
        // ADD_FAILURE is reached only when loading returns normally. An exception of another type
        // escapes the loop and fails the test on its own.
        try {
            loadGlyphSheet(c.sheet, table, &letterSpacing, &spaceWidth, &lineHeight);
            ADD_FAILURE() << "no exception";
        } catch (const TVK::BadStreamFormatException& e) {
            EXPECT_STREQ(e.getMessage(), c.message);
        }
    }
}

TEST_F(BitmapFontTest, WidthsAddGlyphsLetterSpacingAndSpacesPerLine)
{
    BitmapFont font;
    font.loadGlyphs(drawSheet(app, threeGlyphRows(), 10));
    ASSERT_EQ(font.getSpaceWidth(), 4);
    // 'A' (10) plus the letter spacing, then a character without a glyph.
    EXPECT_EQ(font.getTextWidth("A "), 15);
    // Each glyph adds its width plus the letter spacing, and the result is the widest line. "AAA"
    // is 3 * (10 + 1) = 33, beating "A" (11) and "AA" (22).
    EXPECT_EQ(font.getTextWidth("AAA\nA\nAA"), 33);
    // A carriage return before each newline adds no width.
    EXPECT_EQ(font.getTextWidth("AAA\r\nA\r\nAA"), 33);
    EXPECT_EQ(font.getTextWidth(""), 0);

    struct Case {
        int32_t character;
        bool has;
    } cases[] = {{'A', true}, {'a', true}, {'b', true}, {' ', false}, {0xE7, false}, {-25, false},
                 {'c', false}, {0x141, false}, {-200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        EXPECT_EQ(font.hasGlyph(c.character), c.has);
    }
}

TEST_F(BitmapFontTest, AFontWithoutGlyphsRefusesToMeasureOrDraw)
{
    SimpleFont simple;
    BitmapFont bitmap;
    // Measuring, drawing and glyph queries all throw BadStateException until a sheet is loaded. A
    // clone of an empty font is empty too.
    EXPECT_THROW(simple.getTextWidth("a"), TVK::BadStateException);
    EXPECT_THROW(bitmap.drawString(app.createImage(4, 4, false), 0, 0, "a"), TVK::BadStateException);
    EXPECT_THROW(simple.clone()->hasGlyph('a'), TVK::BadStateException);
}

TEST_F(BitmapFontTest, EachShadowIsDrawnJustBeforeItsGlyph)
{
    SimpleFont font;
    font.loadGlyphs(drawSheet(app, threeGlyphRows(), 10));
    font.setTextColor(Color(255, 0, 0, 255));
    font.setShadowColor(Color(0, 0, 255, 255));
    font.setShadowOffset(2);
    TVK::SmartPtr<RecordingImage> target(new RecordingImage());
    // The shadow sits 2 to the right and 2 down from each glyph. The pen at 5,7 puts A's shadow at
    // 7,9, and 'b' at 5 + 11 = 16 puts its shadow at 18,9. Each shadow goes out just before its
    // own glyph, not all shadows first.
    font.drawString(target, 5, 7, "Ab");
    // 'A' is 10 wide, plus the letter spacing 1.
    EXPECT_EQ(target->draws,
              (std::vector<std::string>{"0,0,255@7,9", "255,0,0@5,7", "0,0,255@18,9", "255,0,0@16,7"}));
}

TEST_F(BitmapFontTest, ClonesShareOneTintCacheAndKeepTheirOwnColours)
{
    SimpleFont red;
    red.loadGlyphs(drawSheet(app, threeGlyphRows(), 10));
    red.setDrawShadow(false);
    // The colour's own alpha has no effect: the glyph is drawn opaque.
    red.setTextColor(Color(255, 0, 0, 10));
    // The clone takes its own colour. Setting green leaves the original red.
    TVK::SmartPtr<Font> green = red.clone();
    green->setTextColor(Color(0, 255, 0, 255));
    EXPECT_EQ(red.getTextColor(), Color(255, 0, 0, 10));

    TVK::SmartPtr<Image> target = app.createImage(40, 12, false);
    red.drawString(target, 1, 0, "A");
    // The pen at x 1 puts A's 10 columns on 1 to 10, so 3,5 falls inside the glyph.
    EXPECT_EQ(pixelAt(target.get(), 3, 5), "255,0,0,255");
    TVK::SmartPtr<Image> other = app.createImage(40, 12, false);
    green->drawString(other, 1, 0, "A");
    EXPECT_EQ(pixelAt(other.get(), 3, 5), "0,255,0,255");
    // One tinted table per colour, shared by the font and its clone. Red and green make 2, and
    // drawing red again, even with a new character, adds none.
    EXPECT_EQ(red.getCore()->getTintedTableCount(), 2);
    red.drawString(target, 1, 0, "Ab");
    EXPECT_EQ(red.getCore()->getTintedTableCount(), 2);
}

TEST_F(BitmapFontTest, ABitmapFontDrawsItsGlyphsWhateverItsColourAndShadow)
{
    BitmapFont plain;
    plain.loadGlyphs(drawSheet(app, threeGlyphRows(), 10));
    TVK::SmartPtr<Font> styled = plain.clone();
    styled->setTextColor(Color(0, 0, 255, 255));
    styled->setShadowOffset(3);
    // The clone shares the loaded glyph table rather than owning a copy.
    EXPECT_EQ(static_cast<BitmapFont*>(styled.get())->getGlyphTable(), plain.getGlyphTable());

    TVK::SmartPtr<Image> a = app.createImage(40, 16, false);
    TVK::SmartPtr<Image> b = app.createImage(40, 16, false);
    plain.drawString(a, 2, 1, "Aab");
    styled->drawString(b, 2, 1, "Aab");
    // Every pixel of the 40 x 16 targets must match, so neither the blue colour nor the shadow
    // offset of 3 shows anywhere.
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 40; ++x)
            ASSERT_EQ(pixelAt(a.get(), x, y), pixelAt(b.get(), x, y)) << x << "," << y;
    // The ink starts on the strip's first line, so the hotspot is 0 and the pen point itself is
    // inked white.
    EXPECT_EQ(pixelAt(a.get(), 2, 1), "255,255,255,255");
}

TEST_F(BitmapFontTest, CopyingSettingsKeepsTheReceiversGlyphsAndLineHeight)
{
    SimpleFont receiver;
    receiver.loadGlyphs(drawSheet(app, threeGlyphRows(), 10));
    BitmapFont source;
    source.loadGlyphs(drawSheet(app, std::vector<std::string>(7, ".###."), 20));
    source.setTextColor(Color(1, 2, 3, 255));
    source.setAlignment(Font::ALIGN_RIGHT);
    const GlyphTable* glyphs = receiver.getGlyphTable();
    receiver.copySettings(source);
    // 10 + 5 from the receiver's own strips, not the 20 + 5 of the source.
    EXPECT_EQ(receiver.getLineHeight(), 15);
    EXPECT_EQ(receiver.getGlyphTable(), glyphs);
    EXPECT_EQ(receiver.getTextColor(), Color(1, 2, 3, 255));
    EXPECT_EQ(receiver.getAlignment(), Font::ALIGN_RIGHT);
}

TEST_F(BitmapFontTest, TheSystemFontHoldsTheLatinOneGlyphsOfItsRows)
{
    // The theme serves the built-in font under this name. It must be a SimpleFont for the glyph
    // table to be reached.
    TVK::SmartPtr<Font> font = app.getTheme()->getFont("System::DefaultFont");
    SimpleFont* simple = dynamic_cast<SimpleFont*>(font.get());
    ASSERT_TRUE(simple);
    const char* const rows =
        "ABCDEFGHIJKLMN\xD1OPQRSTUVWXYZ\xC1\xC9\xCD\xD3\xDA"
        "abcdefghijklmn\xF1opqrstuvwxyz\xE1\xE9\xED\xF3\xFA"
        "0123456789\xE4\xF6\xC4\xD6\xE0\xE2\xC0\xC2\xE8\xEA\xC8\xCA\xEE\xEF\xCE\xCF\xF4\xD4\xF9\xFB\xD9\xDB"
        ",.;:=_'\"\xA1!\xBF?(){}[]@#$%&\\~|+-*/<>\xAA\xBA";
    for (const char* p = rows; *p; ++p)
        EXPECT_TRUE(font->hasGlyph(*p)) << "code " << (static_cast<int>(*p) & 0xFF);
    EXPECT_FALSE(font->hasGlyph(' '));
    EXPECT_FALSE(font->hasGlyph(0xE7));
    const Image* a = simple->getGlyphTable()->glyph['A'].get();
    // As with sheets drawn here, the line height is the glyph height plus 5.
    EXPECT_EQ(font->getLineHeight(), a->getHeight() + 5);
}

TEST_F(BitmapFontTest, ATintedSystemFontDrawsInItsColour)
{
    TVK::SmartPtr<Font> font = app.getTheme()->getFont("System::DefaultFont")->clone();
    font->setTextColor(Color(255, 0, 0, 255));
    font->setDrawShadow(false);
    const int32_t width = font->getTextWidth("Hello");
    // The target is exactly as wide as the measured text and one line high, so any overflow would
    // be cut off rather than counted.
    TVK::SmartPtr<Image> target = app.createImage(width, font->getLineHeight(), false);
    // The pen names the cap line, which lies the row offset below the strip's top.
    const int32_t capLine = dynamic_cast<SimpleFont*>(font.get())->getGlyphTable()->glyph['H']->getHotspotY();
    font->drawString(target, 0, capLine, "Hello");
    int32_t inked = 0, full = 0;
    for (int32_t y = 0; y < target->getHeight(); ++y)
        for (int32_t x = 0; x < width; ++x) {
            const Color c = target->getCanvasPixel(x, y);
            // Any green or blue anywhere means something other than the red tint reached the
            // target.
            ASSERT_EQ(c.green, 0);
            ASSERT_EQ(c.blue, 0);
            inked += c.red > 0;
            full += c.red == 255;
        }
    // inked counts pixels with any red at all, and full counts those at 255. Requiring both
    // asserts that the text was drawn and that at least some of it reached the full tint.
    EXPECT_GT(inked, 20);
    EXPECT_GT(full, 0);
}

TEST_F(BitmapFontTest, TheFactoriesLoadTheSheetTheirArgumentNames)
{
    TVK::List<TVK::String> arguments;
    arguments.append("RovoDiz::SystemFont");
    arguments.append("ignored");
    // The first argument names the sheet; the second is not used. The type name matches without
    // regard to case, as "simplefont", "BITMAPFONT" and "SimpleFont" all show.
    TVK::SmartPtr<Font> simple = createFont("simplefont", arguments);
    TVK::SmartPtr<Font> bitmap = createFont("BITMAPFONT", arguments);
    EXPECT_TRUE(dynamic_cast<SimpleFont*>(simple.get()));
    EXPECT_TRUE(dynamic_cast<BitmapFont*>(bitmap.get()));
    EXPECT_EQ(simple->getLineHeight(), bitmap->getLineHeight());
    // An empty argument list throws FatalErrorException. A sheet name that cannot be loaded only
    // needs to throw some TVK::Exception.
    EXPECT_THROW(createFont("SimpleFont", TVK::List<TVK::String>()), TVK::FatalErrorException);
    TVK::List<TVK::String> missing;
    missing.append("no_such_sheet");
    EXPECT_THROW(createFont("BitmapFont", missing), TVK::Exception);
}

} // namespace
