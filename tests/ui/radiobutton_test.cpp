// Radio buttons: the two toggles of an option checking together, the caption
// picture or text, and the group that keeps one option checked.
#include "radiobutton.h"

#include "color.h"
#include "font.h"
#include "gamemode.h"
#include "image.h"
#include "label.h"
#include "theme.h"
#include "uifixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The sample theme, a string table, a caption picture and a probe mode "M"
// with three options: a table text, a picture and a key the table lacks.
class RadioTest : public ::testing::Test {
protected:
    // Strings and the caption picture are set up before the options are built, so each option can
    // find its caption when it is constructed and laid out. The journal is cleared at the end, so
    // each test sees only the messages its own actions cause.
    RadioTest()
    {
        app.start();
        // The theme fills in both radio pictures here. The tests compare the radio toggle's image
        // against them to see which state it draws.
        app.useSampleTheme()->getRadioButtonImages(&unchecked, &checked);
        app.setStrings("OPT_EASY Easy going\n");
        picture = app.createImage(60, 14, false);
        // Caching the picture under "opt_pic" lets the second option's key find a picture instead
        // of a string.
        app.cacheImage("opt_pic", picture, true);
        mode = new ProbeMode("M", &journal);
        app.pushMode(mode);

        const char* keys[] = {"OPT_EASY", "opt_pic", "OPT_MISSING"};
        // Each option gets id 10 + i and sits 40 pixels below the one before it. For example, i =
        // 2 gives id 12 at y 180. Because the bounds do not overlap, a click at one toggle's
        // centre reaches only that toggle.
        for (int32_t i = 0; i < 3; ++i) {
            TVK::SmartPtr<RadioButton> option(new RadioButton(mode, keys[i], 10 + i));
            option->setPosition(100, 100 + 40 * i);
            option->layout();
            group.append(option);
        }
        journal.clear();
    }

    void click(const TVK::SmartPtr<RadioCustomButton>& toggle)
    {
        // The centre is cut to whole pixels before it becomes the pointer position. The move comes
        // before the press so the toggle under the pointer is hovered when button 1 goes down and
        // up.
        const Point c = toggle->getBounds().getCenter();
        const int x = static_cast<int>(c.x);
        const int y = static_cast<int>(c.y);
        app.platform->setMousePos(x, y);
        app.dispatchMouseMove(x, y, true);
        app.dispatchMouseDown(1, x, y);
        app.dispatchMouseUp(1, x, y);
    }

    // Each entry looks like "M:onCustomMessage(10)", with the id the probe mode received in
    // brackets.
    std::vector<std::string> messages() const { return journal.with("M:onCustomMessage"); }

    // Each option's radio and caption toggles as "rc", 1 checked, 0 not.
    std::string checks() const
    {
        std::string s;
        for (TVK::ListNode<TVK::SmartPtr<RadioButton>>* n = group.getHead(); n; n = n->next) {
            if (!s.empty())
                s += " ";
            // A result such as "10" would mean an option's two toggles disagree. Every expected
            // string therefore pairs "00" or "11".
            s += n->value->getRadioToggle()->isChecked() ? "1" : "0";
            s += n->value->getCaptionToggle()->isChecked() ? "1" : "0";
        }
        return s;
    }

    TempLog log;
    Journal journal;
    UiAppOn<> app{&journal};
    ProbeMode* mode = nullptr;
    TVK::SmartPtr<Image> unchecked;
    TVK::SmartPtr<Image> checked;
    TVK::SmartPtr<Image> picture;
    RadioGroup group;
};

typedef std::vector<std::string> Lines;

TEST_F(RadioTest, ClickingEitherToggleChecksBothAndSendsTheIdOnce)
{
    ASSERT_EQ(checks(), "00 00 00");
    click(group.at(0)->getCaptionToggle());
    EXPECT_EQ(checks(), "11 00 00");
    EXPECT_TRUE(group.at(0)->isChecked());
    EXPECT_EQ(group.at(0)->getRadioToggle()->getImage(), checked);
    EXPECT_EQ(messages(), Lines{"M:onCustomMessage(10)"});

    journal.clear();
    // Clicking the third option leaves the first one checked. A click reports its id but does not
    // uncheck the group; only select does that.
    click(group.at(2)->getRadioToggle());
    EXPECT_EQ(checks(), "11 00 11");
    EXPECT_EQ(messages(), Lines{"M:onCustomMessage(12)"});
}

TEST_F(RadioTest, ClickingACheckedOptionUnchecksItUntilTheGroupSelectsItAgain)
{
    group.select(11);
    ASSERT_EQ(checks(), "00 11 00");
    // A click on a checked toggle unchecks both toggles of that option, and the id is still sent.
    click(group.at(1)->getRadioToggle());
    EXPECT_EQ(checks(), "00 00 00");
    EXPECT_EQ(group.at(1)->getRadioToggle()->getImage(), unchecked);
    EXPECT_EQ(messages(), Lines{"M:onCustomMessage(11)"});

    // The owning mode answers the id with select, as the options dialog does.
    mode->on("onCustomMessage", [&](ProbeMode&) { group.select(11); });
    // Each click unchecks the option, and the handler's select(11) checks it again. After two
    // clicks it ends checked.
    click(group.at(1)->getCaptionToggle());
    click(group.at(1)->getCaptionToggle());
    EXPECT_EQ(checks(), "00 11 00");
}

TEST_F(RadioTest, SelectChecksTheOptionsWithTheIdAndUnchecksTheRest)
{
    // Checking the first option beforehand shows that select(12) unchecks it. Ids 99 and -1 match
    // no option, so every option ends unchecked.
    group.at(0)->setChecked(true);
    struct Case {
        int32_t id;
        const char* checks;
    } cases[] = {{12, "00 00 11"}, {10, "11 00 00"}, {99, "00 00 00"}, {-1, "00 00 00"}};
    for (const Case& c : cases) {
        group.select(c.id);
        EXPECT_EQ(checks(), c.checks) << c.id;
    }
    // Selecting sends nothing: only the user's clicks report.
    EXPECT_EQ(messages(), Lines{});
}

TEST_F(RadioTest, ANewCommandIdReachesBothToggles)
{
    // After the change, both toggles send 77, getId reports 77, and select finds the option by 77.
    group.at(1)->setCommandId(77);
    EXPECT_EQ(group.at(1)->getId(), 77);
    click(group.at(1)->getCaptionToggle());
    click(group.at(1)->getRadioToggle());
    EXPECT_EQ(messages(), (Lines{"M:onCustomMessage(77)", "M:onCustomMessage(77)"}));
    group.select(77);
    EXPECT_EQ(checks(), "00 11 00");
}

TEST_F(RadioTest, TheCaptionIsTheKeysPictureItsStringOrTheKeyItself)
{
    // The option's name is its key with "Radio::" in front.
    EXPECT_EQ(group.at(0)->getName(), "Radio::OPT_EASY");
    EXPECT_EQ(group.at(0)->getText(), "Easy going");
    EXPECT_EQ(group.at(0)->getCaptionToggle()->getWidth(), Label("Easy going").getWidth());
    EXPECT_EQ(group.at(1)->getCaptionToggle()->getImage(), picture);
    // A key that names a picture gives a picture caption with no text.
    EXPECT_EQ(group.at(1)->getText(), "");
    EXPECT_EQ(group.at(2)->getText(), "OPT_MISSING");
    EXPECT_EQ(group.at(2)->getCaptionToggle()->getWidth(), Label("OPT_MISSING").getWidth());

    // The caption looks the same checked or not.
    group.select(10);
    EXPECT_EQ(group.at(1)->getCaptionToggle()->getImage(), picture);
    group.select(11);
    EXPECT_EQ(group.at(1)->getCaptionToggle()->getImage(), picture);

    // The option sits beside its caption, one row, sized by its own content.
    RadioButton* option = group.at(0).get();
    int32_t w = 0;
    int32_t h = 0;
    option->getSize(&w, &h);
    EXPECT_EQ(option->getRowCount(), 1);
    EXPECT_EQ(option->getCellCount(0), 2);
    // The width is the radio picture's width plus the caption's width. The forced 500 by 300 size
    // below does not survive relayout.
    EXPECT_EQ(w, unchecked->getWidth() + option->getCaptionToggle()->getWidth());
    option->setSize(500, 300);
    option->relayout();
    int32_t w2 = 0;
    int32_t h2 = 0;
    option->getSize(&w2, &h2);
    EXPECT_EQ(w2, w);
    EXPECT_EQ(h2, h);
}

// The pixels of the picture in the colour.
int32_t pixelsOf(Image* image, const Color& color)
{
    int32_t count = 0;
    for (int32_t y = 0; y < image->getHeight(); ++y)
        for (int32_t x = 0; x < image->getWidth(); ++x) {
            const Color c = image->getCanvasPixel(x, y);
            // A pixel counts only on an exact red, green and blue match with some opacity. Blended
            // edge pixels are therefore left out.
            count += c.red == color.red && c.green == color.green && c.blue == color.blue && c.alpha > 0;
        }
    return count;
}

TEST_F(RadioTest, ANewFontOrTextDrawsTheCaptionAgain)
{
    const Color red(255, 0, 0, 255);
    RadioButton* option = group.at(0).get();
    TVK::SmartPtr<Font> font = app.getTheme()->getFont("Theme::Default")->clone();
    font->setTextColor(red);
    // With the shadow off, the glyphs keep the plain red that pixelsOf matches exactly.
    font->setDrawShadow(false);
    // No red before the change means any red afterwards comes from the caption being redrawn in
    // the new font.
    ASSERT_EQ(pixelsOf(option->getCaptionToggle()->getImage().get(), red), 0);
    option->setFont(font);
    EXPECT_GT(pixelsOf(option->getCaptionToggle()->getImage().get(), red), 0);
    EXPECT_EQ(option->getText(), "Easy going");

    option->setText("Harder");
    EXPECT_EQ(option->getCaptionToggle()->getWidth(), Label("Harder").getWidth());
    // Red is still present after the text change, so the new text is drawn in the font set
    // earlier.
    EXPECT_GT(pixelsOf(option->getCaptionToggle()->getImage().get(), red), 0);
    // Checking keeps the new caption.
    option->setChecked(true);
    EXPECT_EQ(option->getCaptionToggle()->getWidth(), Label("Harder").getWidth());
}

TEST_F(RadioTest, GivenPicturesReplaceTheThemesRadioPictures)
{
    TVK::SmartPtr<Image> off = app.createImage(8, 8, false);
    TVK::SmartPtr<Image> on = app.createImage(8, 8, false);
    // This option, with id 5, stays outside the group. Its radio toggle shows the given pictures
    // instead of the theme's.
    TVK::SmartPtr<RadioButton> option(new RadioButton(mode, off, on, "OPT_EASY", 5));
    EXPECT_EQ(option->getRadioToggle()->getImage(), off);
    option->setChecked(true);
    EXPECT_EQ(option->getRadioToggle()->getImage(), on);
    EXPECT_TRUE(option->getCaptionToggle()->isChecked());
    option->setChecked(false);
    EXPECT_FALSE(option->getCaptionToggle()->isChecked());
    EXPECT_EQ(option->getRadioToggle()->getImage(), off);
}

}  // namespace
