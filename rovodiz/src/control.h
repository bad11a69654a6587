#ifndef ROVODIZ_CONTROL_H
#define ROVODIZ_CONTROL_H

#include "sprite.h"

#include <cstdint>

// The base of every widget: a sprite that can be switched off, can hold its
// mode's keyboard focus and rebuilds its own picture (updateImage). A widget
// reports a user action through its mode's onCustomMessage with the command
// id it was given. Shared through TVK::SmartPtr like any sprite.
class Control : public Sprite {
public:
    // A sprite at (x, y) and depth without a picture.
    Control(int32_t x, int32_t y, int32_t depth, bool enabled);

    // When enabled: takes the focus if focusable, and answers handled for
    // any button. When not enabled: not handled.
    bool onMouseDown(int32_t button) override;

    // Rebuilds the picture from the current theme.
    virtual void refresh();
    // Switching off the focused control clears its mode's focus.
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return m_bEnabled; }
    // Builds the picture from the control's state; nothing here.
    virtual void updateImage();

    void setFocusable(bool focusable) { m_bFocusable = focusable; }
    bool isFocusable() const { return m_bFocusable; }
    // Becomes the focused control of its mode.
    void takeFocus();
    bool hasFocus() const;

private:
    bool m_bEnabled;
    bool m_bFocusable;
};

#endif
