/*
 * Implements the widget base: a mouse press on an enabled control gives it the focus when it is
 * focusable, and switching a control off drops its mode's focus if it held it.
 */
#include "control.h"

#include "gamemode.h"

#include "tvk2/error.h"

Control::Control(int32_t x, int32_t y, int32_t depth, bool enabled)
    : Sprite(x, y, depth), m_bEnabled(enabled), m_bFocusable(false)
{
    TVK_TRACE();
}

bool Control::onMouseDown(int32_t button)
{
    TVK_TRACE();
    if (!m_bEnabled)
        return false;
    if (m_bFocusable)
        takeFocus();
    return true;
}

void Control::refresh()
{
    TVK_TRACE();
    updateImage();
}

void Control::setEnabled(bool enabled)
{
    TVK_TRACE();
    m_bEnabled = enabled;
    // hasFocus is true only when the control has a mode, so getMode() is non-null here.
    if (!enabled && hasFocus())
        getMode()->setFocus(TVK::SmartPtr<Control>());
}

void Control::updateImage()
{
    TVK_TRACE();
}

void Control::takeFocus()
{
    TVK_TRACE();
    // A control in no mode has nothing to focus, so the call does nothing.
    if (GameMode* mode = getMode())
        mode->setFocus(TVK::SmartPtr<Control>(this));
}

bool Control::hasFocus() const
{
    TVK_TRACE();
    GameMode* mode = getMode();
    return mode && mode->getFocus().get() == this;
}
