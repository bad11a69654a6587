// The text sprite: picture size from the text, margin, width and lines, the
// mask, and fonts that are copied before they are changed.
#include "label.h"

#include "font.h"
#include "image.h"
#include "point.h"
#include "theme.h"
#include "uifixture.h"

#include <gtest/gtest.h>

namespace {

// Fixture holding the theme's default font and its line height; every expected size below is built
// from these two.
class LabelTest : public UiTest {
protected:
    // lineHeight is read from font in the initializer list, which works only because font is
    // declared first.
    LabelTest() : font(app.getTheme()->getFont("Theme::Default")), lineHeight(font->getLineHeight()) {}

    int32_t widthOf(const char* text) { return font->getTextWidth(text); }

    TVK::SmartPtr<Font> font;
    int32_t lineHeight;
};

// A Point position is truncated toward zero (10.9 gives 10, -3.7 gives -3). The default label is
// disabled and not focusable, and the six-argument form with true enables it.
TEST_F(LabelTest, ConstructorsPlaceALabelSwitchedOffAndNotFocusable)
{
    TVK::SmartPtr<Label> at(new Label("x", Point(10.9f, -3.7f), 4));
    EXPECT_EQ(at->getX(), 10);
    EXPECT_EQ(at->getY(), -3);
    EXPECT_EQ(at->getDepth(), 4);
    EXPECT_FALSE(at->isEnabled());
    EXPECT_FALSE(at->isFocusable());
    // A private copy of the theme's font, so changing it touches no other label.
    EXPECT_NE(at->getFont(), font);

    TVK::SmartPtr<Label> wide(new Label("x", 1, 2, 3, 90, true));
    EXPECT_TRUE(wide->isEnabled());
    EXPECT_EQ(wide->getTextWidth(), 90);
    // The automatic margin is a sixth of the line height, added on each side. With a line height
    // of 18 the margin is 3, so the picture is 96 wide.
    EXPECT_EQ(wide->getImage()->getWidth(), 90 + 2 * (lineHeight / 6));
}

// Empty text still measures one line: the width is the two margins alone, and the height is one
// line plus both margins. At margin 0 the picture is exactly the text's size.
TEST_F(LabelTest, AnEmptyTextGivesOneLineAndTwiceTheAutomaticMargin)
{
    TVK::SmartPtr<Label> label(new Label(""));
    const int32_t margin = lineHeight / 6;
    EXPECT_EQ(label->getMargin(), margin);
    EXPECT_EQ(label->getImage()->getWidth(), 2 * margin);
    EXPECT_EQ(label->getImage()->getHeight(), lineHeight + 2 * margin);

    label->setText("Hello");
    EXPECT_EQ(label->getImage()->getWidth(), widthOf("Hello") + 2 * margin);
    label->setMargin(0);
    EXPECT_EQ(label->getMargin(), 0);
    EXPECT_EQ(label->getImage()->getWidth(), widthOf("Hello"));
    EXPECT_EQ(label->getImage()->getHeight(), lineHeight);
}

// A background gives the picture its size and hot spot, even when the text is wider. The automatic
// margin is (backHeight - lineHeight) / 2, rounded down and never below 0: +10 and +11 give 5,
// while 0 and -3 give 0.
TEST_F(LabelTest, ABackgroundSetsThePictureSizeHotSpotAndAutomaticMargin)
{
    struct Case {
        int32_t backHeight;
        int32_t margin;
    } cases[] = {{lineHeight + 10, 5}, {lineHeight + 11, 5}, {lineHeight, 0}, {lineHeight - 3, 0}};
    for (const Case& c : cases) {
        TVK::SmartPtr<Image> back = app.createImage(30, c.backHeight, false);
        back->fill(Color(0, 0, 255, 255));
        back->setHotspot(7, 2);
        TVK::SmartPtr<Label> label(new Label("A long text that does not fit", 0, 0, 0, back, false));
        EXPECT_EQ(label->getMargin(), c.margin) << c.backHeight;
        TVK::SmartPtr<Image> picture = label->getImage();
        EXPECT_EQ(picture->getWidth(), 30);
        EXPECT_EQ(picture->getHeight(), c.backHeight);
        EXPECT_EQ(picture->getHotspotX(), 7);
        EXPECT_EQ(picture->getHotspotY(), 2);
        // The text went into a copy: the background keeps its pixels.
        for (int32_t x = 0; x < 30; ++x)
            ASSERT_EQ(pixelAt(back.get(), x, c.backHeight / 2), "0,0,255,255") << x;
    }
}

// A frame background takes the size and hot spot passed in. The margin follows the same rule as a
// background: (30 - lineHeight) / 2.
TEST_F(LabelTest, AFrameBackgroundIsTheThemesFramePictureWithTheHotSpotGiven)
{
    TVK::SmartPtr<Label> label(new Label("a"));
    label->setFrameBackground(60, 30, "System::DefaultFrame", 30, 15);
    TVK::SmartPtr<Image> picture = label->getImage();
    EXPECT_EQ(picture->getWidth(), 60);
    EXPECT_EQ(picture->getHeight(), 30);
    EXPECT_EQ(picture->getHotspotX(), 30);
    EXPECT_EQ(picture->getHotspotY(), 15);
    EXPECT_EQ(label->getMargin(), (30 - lineHeight) / 2);
}

// Setting an equal text keeps the same image object. A different text rebuilds it, but leaves the
// line count set earlier in place.
TEST_F(LabelTest, OnlyAnotherTextRebuildsAndTheLineCountStays)
{
    TVK::SmartPtr<Label> label(new Label("one"));
    label->setLineCount(2);
    TVK::SmartPtr<Image> before = label->getImage();
    label->setText("one");
    EXPECT_EQ(label->getImage(), before);
    label->setText("two");
    EXPECT_NE(label->getImage(), before);
    EXPECT_EQ(label->getLineCount(), 2);
    EXPECT_EQ(label->getText(), "two");
}

TEST_F(LabelTest, FittingTheLinesCountsTheWrappedLines)
{
    TVK::SmartPtr<Label> label(new Label("aaa bbb ccc"));
    label->setMargin(0);
    // The width holds "aaa" plus half a space, so no two words fit on one line: three lines, 3 *
    // lineHeight high.
    const int32_t width = widthOf("aaa") + widthOf(" ") / 2;
    ASSERT_LT(width, widthOf("aaa bbb"));
    label->setWidth(width, true);
    EXPECT_EQ(label->getLineCount(), 3);
    EXPECT_EQ(label->getImage()->getWidth(), width);
    EXPECT_EQ(label->getImage()->getHeight(), 3 * lineHeight);

    // Width 0 with fitting means no wrapping: one line as wide as the whole text.
    label->setWidth(0, true);
    EXPECT_EQ(label->getLineCount(), 1);
    EXPECT_EQ(label->getImage()->getWidth(), widthOf("aaa bbb ccc"));
}

// The mask stands for each character, not each byte, so three two-byte characters give "***". The
// picture is measured on the mask, getText keeps the original bytes, and an empty mask shows the
// text itself.
TEST_F(LabelTest, AMaskShowsOneMaskPerCharacterAndIsMeasuredAsShown)
{
    // Three two-byte characters.
    TVK::SmartPtr<Label> label(new Label("\xc3\xa9\xc3\xa9\xc3\xa9"));
    label->setMargin(0);
    label->setMask("*");
    EXPECT_EQ(label->getDisplayText(), "***");
    label->refresh();
    EXPECT_EQ(label->getImage()->getWidth(), widthOf("***"));
    EXPECT_EQ(label->getText(), "\xc3\xa9\xc3\xa9\xc3\xa9");
    label->setMask("");
    EXPECT_EQ(label->getDisplayText(), label->getText());
}

// setTextColor, setAlignment and setShadowColor each work on a copy of the font, so the shared
// font and the other label keep their look. Setting a shadow colour also switches the shadow on.
TEST_F(LabelTest, ChangingTheLookCopiesTheFontSoSharersKeepTheirs)
{
    TVK::SmartPtr<Font> shared = font->clone();
    shared->setTextColor(Color(1, 2, 3, 255));
    TVK::SmartPtr<Label> first(new Label("a"));
    TVK::SmartPtr<Label> second(new Label("b"));
    first->setFont(shared);
    second->setFont(shared);

    first->setTextColor(Color(255, 0, 0, 255));
    first->setAlignment(Font::ALIGN_HCENTER);
    second->setShadowColor(Color(0, 255, 0, 255));
    EXPECT_EQ(first->getFont()->getTextColor(), Color(255, 0, 0, 255));
    EXPECT_EQ(first->getFont()->getAlignment(), Font::ALIGN_HCENTER);
    EXPECT_TRUE(second->getFont()->getDrawShadow());
    EXPECT_EQ(second->getFont()->getShadowColor(), Color(0, 255, 0, 255));
    EXPECT_EQ(shared->getTextColor(), Color(1, 2, 3, 255));
    EXPECT_EQ(shared->getAlignment(), Font::ALIGN_LEFT);
    EXPECT_NE(shared->getShadowColor(), Color(0, 255, 0, 255));
    EXPECT_EQ(second->getFont()->getTextColor(), Color(1, 2, 3, 255));
}

// A style holds the theme's font object itself, and each refresh looks the style up again in the
// current theme. An unknown style gives System::DefaultFont. Once the look is changed, the label's
// own setting survives a refresh.
TEST_F(LabelTest, AStyleSharesTheThemesFontUntilAFontIsSet)
{
    TVK::SmartPtr<Font> big = font->clone();
    app.getTheme()->addFont("Theme::Big", big);
    TVK::SmartPtr<Label> label(new Label("a"));
    label->setStyle("Theme::Big");
    EXPECT_EQ(label->getFont(), big);
    // Each rebuild fetches the style again, so a new theme's font takes over.
    TVK::SmartPtr<Theme> other(new Theme());
    TVK::SmartPtr<Font> bigger = font->clone();
    other->addFont("Theme::Big", bigger);
    app.setTheme(other);
    label->refresh();
    EXPECT_EQ(label->getFont(), bigger);
    // An unknown style falls back to the theme's default font.
    label->setStyle("Theme::Nowhere");
    EXPECT_EQ(label->getFont(), app.getTheme()->getFont("System::DefaultFont"));
    label->setTextColor(Color(9, 9, 9, 255));
    label->refresh();
    EXPECT_EQ(label->getFont()->getTextColor(), Color(9, 9, 9, 255));
}

// setOpaque takes effect only at the next rebuild, so the alpha channel is still there until
// refresh.
TEST_F(LabelTest, AnOpaqueLabelHasNoAlphaChannel)
{
    TVK::SmartPtr<Label> label(new Label("a"));
    EXPECT_TRUE(label->getImage()->hasAlpha());
    label->setOpaque(true);
    EXPECT_TRUE(label->getImage()->hasAlpha());
    label->refresh();
    EXPECT_FALSE(label->getImage()->hasAlpha());
}

}  // namespace
