#ifndef ROVODIZ_RADIOBUTTON_H
#define ROVODIZ_RADIOBUTTON_H

#include "custombutton.h"
#include "uitable.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class Font;
class GameMode;
class Image;

// A picture toggle that keeps one partner toggle in the same checked state,
// so that the radio picture and the caption of an option check together. The
// partner is borrowed; partners point at each other.
class RadioCustomButton : public CustomToggleButton {
public:
    // With a partner, starts in the partner's checked state.
    RadioCustomButton(RadioCustomButton* partner, int32_t id, const TVK::SmartPtr<Image>& normal,
                      const TVK::SmartPtr<Image>& pushed, const TVK::SmartPtr<Image>& highlight,
                      const TVK::SmartPtr<Image>& disabled);

    // Passes a change on to the partner; the partner, then agreeing, stops
    // there.
    void setChecked(bool checked) override;

    void setPartner(RadioCustomButton* partner) { m_pPartner = partner; }
    RadioCustomButton* getPartner() const { return m_pPartner; }

private:
    RadioCustomButton* m_pPartner;
};

// One option of a set of mutually exclusive options: a one-row table of a
// radio picture and a caption (the key's picture, or its string drawn as
// text), two toggles that check together. Clicking either flips both and
// sends the option's id to the owning mode once; the mode then calls
// RadioGroup::select. The table is named "Radio::" + key; its toggles live in
// the owning mode's mouse list, which must outlive the table.
class RadioButton : public Table {
public:
    RadioButton(GameMode* owner, const TVK::SmartPtr<Image>& unchecked, const TVK::SmartPtr<Image>& checked,
                const TVK::String& key, int32_t id);
    // With the current theme's radio pictures.
    RadioButton(GameMode* owner, const TVK::String& key, int32_t id);

    // The table sizes itself.
    void setSize(int32_t width, int32_t height) override;

    int32_t getId() const;
    // On both toggles.
    void setCommandId(int32_t id);
    bool isChecked() const;
    // The caption follows as the radio toggle's partner.
    void setChecked(bool checked);
    // Draws the text as the caption's picture, in the caption font when set.
    void setText(const TVK::String& text);
    TVK::String getText() const { return m_sText; }
    // Draws the caption text again in the font.
    void setFont(const TVK::SmartPtr<Font>& font);

    TVK::SmartPtr<RadioCustomButton> getRadioToggle() const { return m_pRadio; }
    TVK::SmartPtr<RadioCustomButton> getCaptionToggle() const { return m_pCaption; }

private:
    void build(GameMode* owner, const TVK::SmartPtr<Image>& unchecked, const TVK::SmartPtr<Image>& checked,
               const TVK::String& key, int32_t id);

    TVK::SmartPtr<RadioCustomButton> m_pRadio;
    TVK::SmartPtr<RadioCustomButton> m_pCaption;
    TVK::SmartPtr<Font> m_pFont;
    TVK::String m_sText;
};

// The options of one choice, in order. The group holds them; select checks
// one and unchecks the rest.
class RadioGroup : public TVK::List<TVK::SmartPtr<RadioButton>> {
public:
    // Checks every option whose id is id and unchecks all others; an id that
    // no option has unchecks them all.
    void select(int32_t id);
};

#endif
