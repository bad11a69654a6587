// The text layout every font kind shares: wrapping, alignment, justified
// lines and the covered and text boxes, measured with a font whose every
// character is 10 pixels wide.
#include "font.h"

#include "approx.h"
#include "image.h"

#include "tvk2/list.h"
#include "tvk2/str.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct DrawCall {
    int32_t x;
    int32_t y;
    std::string text;

    bool operator==(const DrawCall& o) const { return x == o.x && y == o.y && text == o.text; }
};

std::ostream& operator<<(std::ostream& os, const DrawCall& c)
{
    return os << "(" << c.x << ", " << c.y << ", \"" << c.text << "\")";
}

// Every byte but a line break advances 10 pixels; drawString records its
// calls instead of drawing.
class FixedFont : public Font {
public:
    explicit FixedFont(int32_t lineHeight = 10) : m_nLineHeight(lineHeight) {}

    TVK::SmartPtr<Font> clone() override { return TVK::SmartPtr<Font>(new FixedFont(m_nLineHeight)); }
    void drawString(TVK::SmartPtr<Image>, int32_t x, int32_t y, const char* text) override
    {
        calls.push_back(DrawCall{x, y, text});
    }
    bool hasGlyph(int32_t) override { return true; }
    int32_t getTextWidth(const char* text) override
    {
        int32_t widest = 0, running = 0;
        for (const char* p = text; *p; ++p) {
            if (*p == '\n' || *p == '\r')
                running = 0;
            else
                running += 10;
            widest = std::max(widest, running);
        }
        return widest;
    }
    int32_t getLineHeight() override { return m_nLineHeight; }

    std::vector<DrawCall> calls;

private:
    int32_t m_nLineHeight;
};

std::vector<std::string> wrapped(Font& font, const char* text, int32_t width)
{
    TVK::List<TVK::String> lines;
    lines.append("left over");
    font.wrapText(text, width, lines);
    std::vector<std::string> out;
    for (auto* n = lines.getHead(); n; n = n->next)
        out.push_back(n->value.c_str());
    return out;
}

TEST(FontLayout, WrapTextFollowsTheWordRules)
{
    struct Case {
        const char* text;
        int32_t width;
        std::vector<std::string> lines;
    } cases[] = {
        {nullptr, 100, {}},
        {"", 100, {}},
        {"ab cd", 100, {"ab cd"}},
        {"   ab     cd", 100, {"ab cd"}},
        {"ab\n\ncd", 100, {"ab\n", "\n", "cd"}},
        {"ab\tcd\r", 100, {"ab\tcd\r"}},
        // Exactly as wide as the box fits; one pixel less breaks the line.
        {"ab cd", 50, {"ab cd"}},
        {"ab cd", 49, {"ab", "cd"}},
        // A word wider than the box stands alone, after an empty line when
        // it comes first in its paragraph.
        {"abcdef", 30, {"", "abcdef"}},
        {"abcd efgh", 30, {"", "abcd", "efgh"}},
        {"ab\nabcdef", 30, {"ab\n", "", "abcdef"}},
    };
    FixedFont font;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(wrapped(font, c.text, c.width), c.lines);
    }
}

TEST(FontLayout, AlignmentPlacesEachLineByThePrecedenceOfTheFlags)
{
    // Box from x 10 to 110; lines "ab" (20 wide) and "abcd" (40 wide).
    struct Case {
        int32_t flags;
        int32_t x1;
        int32_t x2;
    } cases[] = {
        {0, 10, 10},
        {Font::ALIGN_LEFT, 10, 10},
        {Font::ALIGN_TOP, 10, 10},
        {Font::ALIGN_BOTTOM, 10, 10},
        {Font::ALIGN_RIGHT, 90, 70},
        {Font::ALIGN_LEFT | Font::ALIGN_RIGHT, 90, 70},
        {Font::ALIGN_HCENTER, 50, 40},
        {Font::ALIGN_LEFT | Font::ALIGN_HCENTER, 50, 40},
        {Font::ALIGN_RIGHT | Font::ALIGN_HCENTER, 50, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        FixedFont font;
        font.setAlignment(c.flags);
        font.drawText(TVK::SmartPtr<Image>(), Rect(10, 20, 110, 80), "ab\nabcd");
        EXPECT_EQ(font.calls, (std::vector<DrawCall>{{c.x1, 20, "ab"}, {c.x2, 30, "abcd"}}));
    }
}

TEST(FontLayout, JustifiedLinesSpreadTheirWordsExceptAtTheEndOfAParagraph)
{
    FixedFont font;
    font.setAlignment(Font::ALIGN_JUSTIFY);
    // Width 101: the first line's gap is (101 - 60) / 2 = 20 and the odd
    // pixel is lost, so its last word ends one pixel short of the right edge.
    // A line ending in a line feed and a one-word line stay at the left edge;
    // the text's last line is spread like any other.
    font.drawText(TVK::SmartPtr<Image>(), Rect(10, 0, 111, 100), "ab cd ef gh ij kl\nabcdefghij ab cd ef g");
    EXPECT_EQ(font.calls, (std::vector<DrawCall>{{10, 0, "ab"},
                                                 {50, 0, "cd"},
                                                 {90, 0, "ef"},
                                                 {10, 10, "gh ij kl"},
                                                 {10, 20, "abcdefghij"},
                                                 {10, 30, "ab"},
                                                 {40, 30, "cd"},
                                                 {70, 30, "ef"},
                                                 {100, 30, "g"}}));
}

TEST(FontLayout, VerticalCentringStartsTheBlockHalfTheFreeHeightDown)
{
    FixedFont font;
    font.setAlignment(Font::ALIGN_VCENTER);
    font.setExtraLineSpacing(2);
    // (50 - 2 x 2 - 3 x 10) / 2 = 8; a block taller than the box starts
    // above it.
    font.drawText(TVK::SmartPtr<Image>(), Rect(0, 100, 100, 150), "a\nb\nc");
    ASSERT_EQ(font.calls.size(), 3u);
    EXPECT_EQ(font.calls[0].y, 108);
    EXPECT_EQ(font.calls[2].y, 132);
    font.calls.clear();
    font.drawText(TVK::SmartPtr<Image>(), Rect(0, 100, 100, 110), "a\nb\nc");
    EXPECT_EQ(font.calls[0].y, 100 + (10 - 4 - 30) / 2);
}

TEST(FontLayout, TheCoveredBoxReachesTheWidestLineAndItsShadow)
{
    FixedFont font;
    font.setExtraLineSpacing(3);
    Rect box(10, 20, 200, 300);
    font.drawText(TVK::SmartPtr<Image>(), box, "abcd\nabcdef");
    // Widths 40 and 60 from x 10, shadow offset 1; the spacing follows the
    // last line too.
    EXPECT_EQ(box, Rect(10, 20, 71, 20 + 2 * (10 + 3)));

    font.setDrawShadow(false);
    font.setAlignment(Font::ALIGN_JUSTIFY | Font::ALIGN_VCENTER);
    Rect justified(10, 20, 200, 300);
    font.drawText(TVK::SmartPtr<Image>(), justified, "ab cd");
    // Justified text covers the full width; the top stays the box's top.
    EXPECT_EQ(justified.left, 10);
    EXPECT_EQ(justified.right, 200);
    EXPECT_EQ(justified.top, 20);
}

TEST(FontLayout, TheTextBoxIsCutToTheWrappedLinesAndNeverGrows)
{
    FixedFont font(12);
    font.setExtraLineSpacing(3);
    EXPECT_EQ(font.getTextRect(Rect(0, 10, 100, 200), "a\nb\nc").getHeight(), 3 * 12 + 2 * 3);
    EXPECT_EQ(font.getTextRect(Rect(0, 10, 100, 30), "a\nb\nc"), Rect(0, 10, 100, 30));
    // No lines cover no height: the spacing between lines must not reach
    // above the box for an empty text.
    EXPECT_EQ(font.getTextRect(Rect(0, 10, 100, 200), ""), Rect(0, 10, 100, 10));
}

} // namespace
