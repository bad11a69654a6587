/*
 * Builds each radio option from two partnered picture toggles that copy their checked state to
 * each other. build makes the radio toggle first without a partner, then the caption toggle with
 * the radio as partner, and then points the radio back at the caption, so each is the other's
 * partner. RadioButton's id and checked state are read from and written through the radio toggle,
 * and the caption follows it. setText and setFont redraw the caption picture, and
 * RadioGroup::select sets every option by comparing ids.
 */
#include "radiobutton.h"

#include "font.h"
#include "gameapp.h"
#include "gamemode.h"
#include "image.h"
#include "label.h"
#include "theme.h"

#include "tvk2/error.h"

namespace {

// Both the application and its theme must exist; the asserts check that before the theme is used.
TVK::SmartPtr<Theme> currentTheme()
{
    GameApp* app = GameApp::getApp();
    TVK_ASSERT(app);
    TVK::SmartPtr<Theme> theme = app->getTheme();
    TVK_ASSERT(theme);
    return theme;
}

}  // namespace

// ---- RadioCustomButton

RadioCustomButton::RadioCustomButton(RadioCustomButton* partner, int32_t id, const TVK::SmartPtr<Image>& normal,
                                     const TVK::SmartPtr<Image>& pushed, const TVK::SmartPtr<Image>& highlight,
                                     const TVK::SmartPtr<Image>& disabled)
    : CustomToggleButton(id, normal, pushed, highlight, disabled), m_pPartner(partner)
{
    TVK_TRACE();
    // Inside this constructor the call runs this class's setChecked. It copies the partner's
    // state, so the partner already agrees and nothing is forwarded back.
    if (m_pPartner)
        setChecked(m_pPartner->isChecked());
}

void RadioCustomButton::setChecked(bool checked)
{
    TVK_TRACE();
    // The own state is set before the partner is checked, and that stops the recursion. For
    // example, radio.setChecked(true) sets the radio; the caption differs, so
    // caption.setChecked(true) runs; that call finds the radio already true and stops.
    ToggleButton::setChecked(checked);
    if (m_pPartner && m_pPartner->isChecked() != checked)
        m_pPartner->setChecked(checked);
}

// ---- RadioButton

RadioButton::RadioButton(GameMode* owner, const TVK::SmartPtr<Image>& unchecked, const TVK::SmartPtr<Image>& checked,
                         const TVK::String& key, int32_t id)
    : Table(owner)
{
    TVK_TRACE();
    build(owner, unchecked, checked, key, id);
}

RadioButton::RadioButton(GameMode* owner, const TVK::String& key, int32_t id) : Table(owner)
{
    TVK_TRACE();
    TVK::SmartPtr<Image> unchecked;
    TVK::SmartPtr<Image> checked;
    currentTheme()->getRadioButtonImages(&unchecked, &checked);
    build(owner, unchecked, checked, key, id);
}

void RadioButton::build(GameMode* owner, const TVK::SmartPtr<Image>& unchecked, const TVK::SmartPtr<Image>& checked,
                        const TVK::String& key, int32_t id)
{
    TVK_TRACE();
    TVK_ASSERT(owner);
    GameApp* app = GameApp::getApp();
    setName(TVK::String("Radio::") + key);

    // A key naming an image makes the caption that picture. Otherwise the caption is the key's
    // string, or the key itself when no string exists.
    const bool captionIsPicture = app->hasImage(key);
    TVK::String text;
    if (!captionIsPicture)
        text = app->hasString(key) ? TVK::String(app->getString(key.c_str())) : key;

    newCell(1);
    // The radio toggle shows the unchecked picture as normal and highlight and the checked picture
    // as pushed, with no disabled picture. It has no partner yet because the caption toggle does
    // not exist.
    m_pRadio = new RadioCustomButton(nullptr, id, unchecked, checked, unchecked, TVK::SmartPtr<Image>());
    m_pRadio->setFlags(Button::FLAG_NO_HIGHLIGHT_SOUND);
    owner->addMouseSprite(TVK::SmartPtr<Sprite>(m_pRadio));
    addObject(m_pRadio, Font::ALIGN_VCENTER);

    TVK::SmartPtr<Image> caption;
    if (captionIsPicture) {
        caption = app->getImage(key);
    } else {
        // Stands in until setText draws the caption below.
        TVK::SmartPtr<Font> font = currentTheme()->getFont("Theme::Default");
        caption = app->createImage(font->getTextWidth(""), font->getLineHeight(), true);
    }
    newCell(1);
    // The radio is given as partner, so the caption starts in the radio's state. All four pictures
    // are the same, so the caption looks the same checked or not.
    m_pCaption = new RadioCustomButton(m_pRadio.get(), id, caption, caption, caption, caption);
    m_pCaption->setFlags(Button::FLAG_NO_HIGHLIGHT_SOUND);
    owner->addMouseSprite(TVK::SmartPtr<Sprite>(m_pCaption));
    addObject(m_pCaption, Font::ALIGN_VCENTER);

    // Closes the pair so that a change on either toggle reaches the other, then makes both agree.
    m_pRadio->setPartner(m_pCaption.get());
    m_pRadio->setChecked(m_pCaption->isChecked());
    if (!captionIsPicture)
        setText(text);
}

void RadioButton::setSize(int32_t, int32_t)
{
    TVK_TRACE();
}

int32_t RadioButton::getId() const
{
    TVK_TRACE();
    // Only the radio's id is read; setCommandId keeps both toggles equal.
    return m_pRadio->getCommandId();
}

void RadioButton::setCommandId(int32_t id)
{
    TVK_TRACE();
    m_pRadio->setCommandId(id);
    m_pCaption->setCommandId(id);
}

bool RadioButton::isChecked() const
{
    TVK_TRACE();
    return m_pRadio->isChecked();
}

void RadioButton::setChecked(bool checked)
{
    TVK_TRACE();
    m_pRadio->setChecked(checked);
}

void RadioButton::setText(const TVK::String& text)
{
    TVK_TRACE();
    m_sText = text;
    // A new label is drawn on every call, and its image becomes all four caption pictures.
    TVK::SmartPtr<Label> label(new Label(text.c_str()));
    if (m_pFont)
        label->setFont(m_pFont);
    TVK::SmartPtr<Image> picture = label->getImage();
    m_pCaption->setImages(picture, picture, picture, picture);
}

void RadioButton::setFont(const TVK::SmartPtr<Font>& font)
{
    TVK_TRACE();
    // The stored font also applies to every later setText.
    m_pFont = font;
    setText(m_sText);
}

// ---- RadioGroup

void RadioGroup::select(int32_t id)
{
    TVK_TRACE();
    // Each option's setChecked goes through its radio toggle, so its caption follows.
    for (Node* node = getHead(); node; node = node->next)
        node->value->setChecked(node->value->getId() == id);
}
