/*
 * Shows a help book over the current screen. onBeginMode lays the book picture, a close button, a
 * title label and a text page whose font is fitted to the page box. The title and text are read
 * from the string table by keys that getTitleKey and getTextKey build from the two names. Both
 * keys take the second name as a suffix only when hasScenePage finds the combined text key in the
 * table, so the title and the page switch together. The close message plays a sound and ends the
 * mode.
 */
#include "helpmode.h"

#include "audiodriver.h"
#include "color.h"
#include "custombutton.h"
#include "dvhelpers.h"
#include "font.h"
#include "gameapp.h"
#include "label.h"
#include "rect.h"
#include "sprite.h"

#include "tvk2/error.h"

namespace {

const int32_t ID_CLOSE = 0;
const char* const PAGE_FONT_FILE = "garamondpremrpro-smbd.otf";
const int32_t PAGE_START_SIZE = 21;
const int32_t PAGE_WIDTH = 326;
const int32_t PAGE_HEIGHT = 450;
const int32_t LABEL_WIDTH = 320;

} // namespace

HelpMode::HelpMode(const TVK::String& name)
    : GameMode(GameApp::MODE_ACTIVE | GameApp::MODE_SEE_THROUGH), m_sName(name)
{
    TVK_TRACE();
}

HelpMode::HelpMode(const TVK::String& name, const TVK::String& secondName)
    : GameMode(GameApp::MODE_ACTIVE | GameApp::MODE_SEE_THROUGH), m_sName(name), m_sSecondName(secondName)
{
    TVK_TRACE();
}

bool HelpMode::hasScenePage() const
{
    TVK_TRACE();
    // An empty second name never queries the table. The names are joined with no separator:
    // "GT_EVIDENCE" and "park" probe "HT_GT_EVIDENCEpark".
    return m_sSecondName.length() > 0 && getApp()->hasString("HT_" + m_sName + m_sSecondName);
}

TVK::String HelpMode::getTitleKey() const
{
    TVK_TRACE();
    // The choice rests on the text key alone, so a scene with its own page but no own title still
    // asks for "HT_TITLE_" followed by both names.
    return hasScenePage() ? "HT_TITLE_" + m_sName + m_sSecondName : "HT_TITLE_" + m_sName;
}

TVK::String HelpMode::getTextKey() const
{
    TVK_TRACE();
    return hasScenePage() ? "HT_" + m_sName + m_sSecondName : "HT_" + m_sName;
}

void HelpMode::onBeginMode()
{
    TVK_TRACE();
    GameMode::onBeginMode();
    addSprite(TVK::SmartPtr<Sprite>(new Sprite("help_book", 0, 0, 0)));

    TVK::SmartPtr<Sprite> close(
        new CustomButton(ID_CLOSE, "close_active", "close_pushed", "close_highlight", "close_active"));
    close->setDepth(1);
    close->setPosition(692, 27);
    addMouseSprite(close);

    getApp()->playSample(getSample("sfx_pop_up_open"), 0, -1);

    // The keys are built before the strings are looked up, so title and page always come from the
    // same choice of hasScenePage.
    const TVK::String titleKey = getTitleKey();
    const TVK::String textKey = getTextKey();
    const TVK::String title = getString(titleKey.c_str());
    const TVK::String text = getString(textKey.c_str());

    // Both labels start at their fixed width: a page built first at its
    // natural width would be one line as wide as the whole text, more than a
    // surface may be.
    TVK::SmartPtr<Label> titleLabel(new Label(title.c_str(), 49, 60, 1, LABEL_WIDTH, false));
    titleLabel->setStyle("Theme::HelpMode");
    titleLabel->setWidth(LABEL_WIDTH, true);
    addSprite(titleLabel);

    // The font starts at size 21 and is fitted by fitFontToRect against the 326 by 450 page box
    // before the page label uses it.
    TVK::SmartPtr<Font> pageFont =
        fitFontToRect(text.c_str(), Rect(0, 0, PAGE_WIDTH, PAGE_HEIGHT), PAGE_START_SIZE, PAGE_FONT_FILE);
    pageFont->setTextColor(Color(0, 0, 0, 255));
    pageFont->setShadowColor(Color(128, 128, 128, 255));
    pageFont->setDrawShadow(true);
    // The page sits 5 pixels right of and 40 below the title, at the same fixed width of 320.
    TVK::SmartPtr<Label> page(new Label(text.c_str(), 54, 100, 1, LABEL_WIDTH, false));
    page->setFont(pageFont);
    page->setWidth(LABEL_WIDTH, true);
    page->setAlignment(Font::ALIGN_LEFT);
    addSprite(page);
}

void HelpMode::onBecomeTop()
{
    TVK_TRACE();
}

void HelpMode::onCustomMessage(int id)
{
    TVK_TRACE();
    if (id != ID_CLOSE)
        return;
    getApp()->playSample(getSample("sfx_pop_up_close"), 0, -1);
    endMode();
}

bool HelpMode::onKeyUp(int key, int modifiers)
{
    TVK_TRACE();
    return false;
}
