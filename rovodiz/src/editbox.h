#ifndef ROVODIZ_EDITBOX_H
#define ROVODIZ_EDITBOX_H

#include "label.h"

#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class Image;

// A one-line text entry: a focusable label with a caret counted in code
// points. Typed characters are accepted under a length limit, a pixel-width
// limit (the label's fixed width, 0 = none) and optional allowed and
// forbidden character sets; every edit calls the owning mode's
// onCustomMessage with the change id. Tab, Return, keypad Enter and Escape go
// on to the owning mode's onKeyDown; other keys the box does not use stop
// here unhandled.
class EditBox : public Label {
public:
    // Switched on, no width limit, at (0, 0), depth 0.
    EditBox();
    EditBox(int32_t x, int32_t y, int32_t depth, int32_t maxWidth, bool enabled);
    EditBox(int32_t x, int32_t y, int32_t depth, const TVK::SmartPtr<Image>& background, bool enabled);

    // The caret goes back to the end when it lies beyond the new text.
    void setText(const char* text) override;
    // While focused, wider by "__" so that the caret has room at the end.
    int32_t getTextWidth() override;
    // The label's picture, and the caret "_" while focused.
    void updateImage() override;

    void onFocusGained() override;
    void onFocusLost() override;
    bool onKeyDown(int32_t key, int32_t modifiers) override;
    // Answers whether the character was taken; refusals are silent.
    bool onChar(int32_t character) override;

    int32_t getCaret() const { return m_nCaret; }
    // Clamped to the text.
    void setCaret(int32_t caret);
    // -1: no limit.
    void setMaxLength(int32_t maxLength) { m_nMaxLength = maxLength; }
    // UTF-8 texts; empty: no such filter.
    void setAllowedChars(const char* chars) { m_sAllowedChars = chars; }
    void setForbiddenChars(const char* chars) { m_sForbiddenChars = chars; }
    // -1: no change message.
    void setChangeCommand(int32_t id) { m_nChangeId = id; }

private:
    void init();
    bool showsCaret() const;
    void sendChange();
    void removeAt(int32_t position);

    int32_t m_nCaret;
    int32_t m_nChangeId;
    int32_t m_nMaxLength;
    TVK::String m_sAllowedChars;
    TVK::String m_sForbiddenChars;
    // Set while onFocusLost rebuilds: a mode may still name this box as its
    // focus when it tells it that the focus is gone.
    bool m_bLosingFocus;
};

#endif
