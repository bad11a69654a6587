// The theme object: what a theme holds before any file, font lookup, styles,
// sounds and the pictures made on first use.
#include "theme.h"

#include "bitmapfont.h"
#include "font.h"
#include "image.h"
#include "uifixture.h"

#include "tvk2/error.h"

#include <gtest/gtest.h>

namespace {

// A started UiApp for each test, whose fake audio driver writes "audio:" lines to the journal that
// the sound checks read.
class ThemeTest : public UiTest {};

TEST_F(ThemeTest, ANewThemeHoldsTheDefaultFontAndFrameStyleOnly)
{
    Theme theme;
    TVK::SmartPtr<Font> font = theme.getFont("System::DefaultFont");
    ASSERT_TRUE(dynamic_cast<SimpleFont*>(font.get()));
    EXPECT_GT(font->getLineHeight(), 5);
    EXPECT_TRUE(theme.hasFrameStyle("System::DefaultFrame"));
    // Frame style names match in any case, so the lower-case spelling finds the same default
    // style.
    EXPECT_TRUE(theme.hasFrameStyle("system::defaultframe"));
    EXPECT_EQ(theme.getFrameBorder("System::DefaultFrame"), Rect(5, 5, 5, 5));
    EXPECT_TRUE(theme.hasFrameEdges("System::DefaultFrame"));
    EXPECT_FALSE(theme.hasFrameStyle(""));
    EXPECT_FALSE(theme.hasButtonStyle(""));
    EXPECT_FALSE(theme.getDefaultCursor());
    // The journal is cleared so that only the two play calls could add audio lines; with no sounds
    // loaded, neither one reaches the driver.
    journal.clear();
    theme.playClickSound();
    theme.playHighlightSound();
    EXPECT_TRUE(journal.with("audio:").empty());
}

TEST_F(ThemeTest, AnUnknownFontFallsBackToTheSharedDefaultFont)
{
    Theme theme;
    TVK::SmartPtr<Font> fallback = theme.getFont("Theme::Missing");
    // The fallback is one shared object, so repeated lookups of any unknown name return the same
    // pointer, while hasFont still answers false.
    EXPECT_EQ(fallback, theme.getFont("System::DefaultFont"));
    EXPECT_EQ(theme.getFont("Theme::Missing"), fallback);
    EXPECT_FALSE(theme.hasFont("Theme::Missing"));
}

TEST_F(ThemeTest, FontNamesAreExactAndTheSuffixIsTriedFirst)
{
    Theme theme;
    TVK::SmartPtr<Font> button = theme.getFont("System::DefaultFont")->clone();
    TVK::SmartPtr<Font> wide = theme.getFont("System::DefaultFont")->clone();
    theme.addFont("Theme::Button", button);
    theme.addFont("Theme::Button.wide", wide);
    EXPECT_EQ(theme.getFont("Theme::Button"), button);
    // Font names, unlike style names, are case-sensitive: the lower-case spelling misses and gets
    // the default font.
    EXPECT_EQ(theme.getFont("theme::button"), theme.getFont("System::DefaultFont"));
    theme.setFontSuffix(".wide");
    // With the suffix set, "Theme::Button" is first tried as "Theme::Button.wide", which exists,
    // so the suffixed font wins over the plain one.
    EXPECT_EQ(theme.getFont("Theme::Button"), wide);
    EXPECT_TRUE(theme.hasFont("Theme::Button"));
}

TEST_F(ThemeTest, ButtonStylesAreFoundInAnyCaseAndAnUnknownOneIsRefused)
{
    // loadTheme stores the text as "test.theme" among the memory resources and loads it; a bare
    // buttonstyle line yields the defaults checked below.
    TVK::SmartPtr<Theme> theme = loadTheme("buttonstyle tooltip\n");
    EXPECT_TRUE(theme->hasButtonStyle("Tooltip"));
    ButtonStyle* style = theme->getButtonStyle("TOOLTIP");
    EXPECT_EQ(style, theme->getButtonStyle("tooltip"));
    EXPECT_EQ(style->lTextOffsetX[BUTTON_PUSHED], 3);
    EXPECT_EQ(style->nTextMargin, 20);
    // The two lookups fail in different ways: an unknown button style raises a fatal error naming
    // it, while an unknown frame style fails an assertion on the map check.
    try {
        theme->getButtonStyle("Nope");
        ADD_FAILURE() << "no exception";
    } catch (const TVK::FatalErrorException& e) {
        EXPECT_STREQ(e.getMessage(), "Unknown button style 'Nope'");
    }
    try {
        theme->getFrameStyle("nope");
        ADD_FAILURE() << "no exception";
    } catch (const TVK::AssertFailException& e) {
        EXPECT_STREQ(e.getMessage(), "m_hFrmStyle.hasKey(sKey)");
    }
}

TEST_F(ThemeTest, TextOffsetsChangeOneStateOrAllFour)
{
    TVK::SmartPtr<Theme> theme = loadTheme("buttonstyle tooltip\n");
    // State 4 sets all four states at once; a state from 0 to 3 changes only that one, and 5 or -1
    // is refused.
    theme->setButtonTextOffset(4, 5, 4, "Tooltip");
    ButtonStyle* style = theme->getButtonStyle("tooltip");
    for (int32_t state = 0; state < 4; ++state) {
        EXPECT_EQ(style->lTextOffsetX[state], 4);
        EXPECT_EQ(style->lTextOffsetY[state], 5);
    }
    theme->setButtonTextOffset(-1, 2, BUTTON_DISABLED, "tooltip");
    EXPECT_EQ(style->lTextOffsetX[BUTTON_DISABLED], -1);
    EXPECT_EQ(style->lTextOffsetX[BUTTON_NORMAL], 4);
    EXPECT_THROW(theme->setButtonTextOffset(0, 0, 5, "tooltip"), TVK::BadParmException);
    EXPECT_THROW(theme->setButtonTextOffset(0, 0, -1, "tooltip"), TVK::BadParmException);
}

TEST_F(ThemeTest, PicturesNotGivenAreMadeOnceAndKept)
{
    Theme theme;
    // Pictures the theme does not give are made on first request and kept, and the short separator
    // is the same picture as the long one.
    TVK::SmartPtr<Image> separator = theme.getLongSeparator();
    EXPECT_EQ(separator->getWidth(), 10);
    EXPECT_EQ(theme.getShortSeparator(), separator);
    EXPECT_EQ(theme.getLongSeparator(), separator);

    TVK::SmartPtr<Image> empty, full, thumb, unchecked, checked;
    theme.getSliderImages(&empty, &full, &thumb);
    EXPECT_EQ(empty->getWidth(), 100);
    EXPECT_EQ(thumb->getHeight(), 25);
    EXPECT_NE(empty, full);
    theme.getRadioButtonImages(&unchecked, &checked);
    EXPECT_EQ(checked->getWidth(), 35);
    TVK::SmartPtr<Image> again, unused;
    theme.getRadioButtonImages(&again, &unused);
    EXPECT_EQ(again, unchecked);

    int32_t start = 0, end = 0;
    // Without a range in the theme, getSliderRange returns false and writes -1 to both outputs.
    EXPECT_FALSE(theme.getSliderRange(&start, &end));
    EXPECT_EQ(start, -1);
    EXPECT_EQ(end, -1);
}

TEST_F(ThemeTest, ButtonSoundsPlayOneSampleOfTheirEvent)
{
    TVK::SmartPtr<Theme> theme = loadTheme("buttonsound Clicked click_a\nbuttonsound clicked click_b\n");
    journal.clear();
    theme->playClickSound();
    theme->playHighlightSound();
    // Event names match in any case, so both lines add a sample to the click event; one click
    // plays exactly one of them, and the highlight event plays nothing.
    EXPECT_EQ(journal.with("audio:playSample"), std::vector<std::string>{"audio:playSample(-1)"});
}

TEST_F(ThemeTest, FontsAreMadeByTheRegisteredClasses)
{
    TVK::List<TVK::String> arguments;
    arguments.append("RovoDiz::SystemFont");
    try {
        createFont("Outline", arguments);
        ADD_FAILURE() << "no exception";
    } catch (const TVK::FatalErrorException& e) {
        // The failing class name comes back in lower case in the message.
        EXPECT_STREQ(e.getMessage(), "Can't find factory for font class 'outline'");
    }
    for (const char* name : {"SimpleFont", "BitmapFont", "TrueType"})
        EXPECT_TRUE(findFontFactory(name)) << name;
}

} // namespace
