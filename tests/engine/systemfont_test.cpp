// The built-in glyph sheet: it decodes through the image factory and has the
// layout the bitmap-font reader cuts (seven rows between column-0 markers, a
// reference 'A' first in each row, the Latin-1 glyphs of each row).
#include "systemfont.h"

#include "gameapp.h"
#include "image.h"
#include "pngdecode.h"
#include "probemode.h"
#include "resourceimages.h"
#include "testplatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The glyph boxes of one row, cut the way the bitmap-font reader does.
struct Row {
    int32_t top = 0;
    int32_t height = 0;
    std::vector<std::pair<int32_t, int32_t>> glyphs;   // x, width
};

class SheetCutter {
public:
    explicit SheetCutter(Image* sheet) : m_pSheet(sheet), m_nWidth(sheet->getWidth()), m_nHeight(sheet->getHeight()) {}

    bool clear(int32_t x, int32_t y) { return m_pSheet->isTransparentAt(x, y, 0); }
    bool columnClear(const Row& row, int32_t x)
    {
        for (int32_t y = row.top; y < row.top + row.height; ++y) {
            if (!clear(x, y))
                return false;
        }
        return true;
    }
    // The next row below the cursor; false when the markers run out.
    bool nextRow(int32_t& cursor, Row& row)
    {
        int32_t y = cursor + 1;
        while (y < m_nHeight && clear(0, y))
            ++y;
        int32_t e = y + 1;
        while (e < m_nHeight && clear(0, e))
            ++e;
        if (e >= m_nHeight)
            return false;
        row.top = y + 1;
        row.height = e - y - 1;
        cursor = e;
        int32_t x = 0;
        for (;;) {
            while (x < m_nWidth && columnClear(row, x))
                ++x;
            if (x >= m_nWidth)
                return true;
            int32_t end = x + 1;
            while (end < m_nWidth && !columnClear(row, end))
                ++end;
            if (end >= m_nWidth)        // a glyph must end before the right edge
                return true;
            row.glyphs.emplace_back(x, end - x);
            x = end;
        }
    }
    // The glyph's alpha from its first inked line on, line by line.
    std::vector<std::vector<uint8_t>> ink(const Row& row, std::pair<int32_t, int32_t> glyph)
    {
        std::vector<std::vector<uint8_t>> lines;
        for (int32_t y = row.top; y < row.top + row.height; ++y) {
            std::vector<uint8_t> line;
            bool any = false;
            for (int32_t x = glyph.first; x < glyph.first + glyph.second; ++x) {
                line.push_back(m_pSheet->getCanvasPixel(x, y).alpha);
                any = any || line.back() > 1;
            }
            if (any || !lines.empty())
                lines.push_back(line);
        }
        const auto blank = [](const std::vector<uint8_t>& line) {
            return std::all_of(line.begin(), line.end(), [](uint8_t a) { return a <= 1; });
        };
        while (!lines.empty() && blank(lines.back()))
            lines.pop_back();
        return lines;
    }

private:
    Image* m_pSheet;
    int32_t m_nWidth;
    int32_t m_nHeight;
};

TEST(SystemFont, TheSheetIsAGreyAndAlphaPng)
{
    const DecodedPng png = decodePng(SYSTEM_FONT_PNG, static_cast<size_t>(SYSTEM_FONT_PNG_SIZE));
    EXPECT_EQ(png.colorType, 4);
    EXPECT_GT(png.width, 200);
    EXPECT_GT(png.height, 7 * 10);
}

TEST(SystemFont, DecodesThroughTheImageFactoryIntoSevenRowsOfLatinOneGlyphs)
{
    TempLog log;
    Journal journal;
    ResourceImageApp app(&journal);
    app.start();

    TVK::SmartPtr<Image> sheet = app.getImage("RovoDiz::SystemFont");
    const DecodedPng png = decodePng(SYSTEM_FONT_PNG, static_cast<size_t>(SYSTEM_FONT_PNG_SIZE));
    EXPECT_EQ(sheet->getWidth(), png.width);
    EXPECT_EQ(sheet->getHeight(), png.height);
    EXPECT_TRUE(sheet->hasAlpha());

    SheetCutter cutter(sheet.get());
    std::vector<Row> rows;
    int32_t cursor = -1;
    Row row;
    while (cutter.nextRow(cursor, row)) {
        rows.push_back(row);
        row = Row();
    }
    const size_t expected[] = {32, 33, 33, 9, 11, 9, 9};
    ASSERT_EQ(rows.size(), 7u);
    for (size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(rows[r].glyphs.size(), expected[r]);
        ASSERT_FALSE(rows[r].glyphs.empty());
        EXPECT_EQ(rows[r].glyphs[0].second, rows[0].glyphs[0].second);
        EXPECT_EQ(cutter.ink(rows[r], rows[r].glyphs[0]), cutter.ink(rows[0], rows[0].glyphs[0]));
    }
}

} // namespace
