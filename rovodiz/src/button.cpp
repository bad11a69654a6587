/*
 * Implements clickable buttons whose picture comes from the current theme for their caption,
 * state, width and style, and is rebuilt whenever one of these changes. Mouse handlers move the
 * state between normal, highlight and pushed. Releasing the left button over an enabled button
 * plays the theme's click sound and sends the command id to the owning mode through
 * onCustomMessage. ToggleButton instead flips and sends on press, staying pushed while checked.
 */
#include "button.h"

#include "gameapp.h"
#include "gamemode.h"
#include "image.h"
#include "theme.h"

#include "tvk2/error.h"

namespace {

const int32_t LEFT_BUTTON = 1;

// Empty when no application runs; every caller then skips the picture or the sound.
TVK::SmartPtr<Theme> currentTheme()
{
    GameApp* app = GameApp::getApp();
    return app ? app->getTheme() : TVK::SmartPtr<Theme>();
}

}  // namespace

Button::Button(const char* caption, int32_t id, int32_t x, int32_t y, int32_t depth, int32_t width)
    : Control(x, y, depth, true), m_sCaption(caption), m_bLiteralCaption(false), m_nCommandId(id),
      m_nState(BUTTON_NORMAL), m_nWidth(width), m_nFlags(0)
{
    TVK_TRACE();
}

Button::Button(const char* caption, int32_t id)
    : Control(0, 0, 0, true), m_sCaption(caption), m_bLiteralCaption(false), m_nCommandId(id),
      m_nState(BUTTON_NORMAL), m_nWidth(-1), m_nFlags(0)
{
    TVK_TRACE();
}

TVK::SmartPtr<Image> Button::getStateImage()
{
    TVK_TRACE();
    TVK::SmartPtr<Theme> theme = currentTheme();
    if (!theme)
        return TVK::SmartPtr<Image>();
    return theme->createButtonImage(m_sCaption.c_str(), m_nState, m_nWidth, m_sStyle.c_str(), m_bLiteralCaption);
}

void Button::updateImage()
{
    TVK_TRACE();
    setImage(getStateImage());
}

void Button::setSize(int32_t width, int32_t height)
{
    TVK_TRACE();
    m_nWidth = width;
    updateImage();
}

void Button::setVisible(bool visible)
{
    TVK_TRACE();
    const bool wasVisible = isVisible();
    Control::setVisible(visible);
    if (visible) {
        // Only a newly shown button in a mode asks the application to refresh the mouse and
        // rebuilds the picture that setState skipped while hidden.
        if (!wasVisible && getMode()) {
            GameApp::getApp()->refreshMouse();
            updateImage();
        }
    } else {
        // Hiding resets an enabled button to normal, so it cannot reappear highlighted.
        onMouseLeave();
    }
}

void Button::setEnabled(bool enabled)
{
    TVK_TRACE();
    if (enabled != isEnabled()) {
        GameMode* mode = getMode();
        TVK::SmartPtr<Sprite> self(this);
        // Leaving happens while still enabled, so the button shows its normal
        // look first; entering happens once enabled, so a button switched on
        // under the pointer is highlighted.
        if (!enabled && mode)
            mode->removeMouseSprite(self);
        Control::setEnabled(enabled);
        m_nState = enabled ? BUTTON_NORMAL : BUTTON_DISABLED;
        if (enabled && mode)
            mode->addMouseSprite(self);
    }
    // Runs even when the enabled flag did not change, so the picture always matches the current
    // state.
    updateImage();
}

void Button::onMouseEnter()
{
    TVK_TRACE();
    if (!isEnabled())
        return;
    // Entering with the left button held shows the pushed look at once and plays no highlight
    // sound.
    if (GameApp::getApp()->isMouseButtonDown(LEFT_BUTTON)) {
        setState(BUTTON_PUSHED);
        return;
    }
    playHighlightSound();
    setState(BUTTON_HIGHLIGHT);
}

void Button::onMouseLeave()
{
    TVK_TRACE();
    if (!isEnabled())
        return;
    setState(BUTTON_NORMAL);
}

bool Button::onMouseDown(int32_t button)
{
    TVK_TRACE();
    if (!isEnabled() || button != LEFT_BUTTON)
        return false;
    setState(BUTTON_PUSHED);
    return true;
}

bool Button::onMouseUp(int32_t button)
{
    TVK_TRACE();
    if (!isEnabled() || button != LEFT_BUTTON)
        return false;
    // The pointer is still over the button on release, so it returns to highlight; the click sound
    // plays before the mode gets the command.
    setState(BUTTON_HIGHLIGHT);
    playClickSound();
    sendCommand();
    return true;
}

void Button::onAddedToMode()
{
    TVK_TRACE();
    Control::onAddedToMode();
    setState(BUTTON_NORMAL);
}

void Button::setState(int32_t state)
{
    TVK_TRACE();
    m_nState = state;
    // A hidden button stores the state only; setVisible rebuilds the picture when it is shown in a
    // mode.
    if (isVisible())
        updateImage();
}

void Button::setCaption(const char* caption)
{
    TVK_TRACE();
    m_sCaption = caption;
    m_bLiteralCaption = false;
    updateImage();
}

void Button::setLiteralCaption(const char* text)
{
    TVK_TRACE();
    m_sCaption = text;
    m_bLiteralCaption = true;
    updateImage();
}

void Button::setStyle(const char* name)
{
    TVK_TRACE();
    // Stored lower-case, so the theme receives the same style whatever case the caller used.
    m_sStyle = TVK::String(name).toLower();
    if (isVisible())
        updateImage();
}

void Button::playHighlightSound()
{
    TVK_TRACE();
    if (m_nFlags & FLAG_NO_HIGHLIGHT_SOUND)
        return;
    if (TVK::SmartPtr<Theme> theme = currentTheme())
        theme->playHighlightSound();
}

void Button::playClickSound()
{
    TVK_TRACE();
    if (TVK::SmartPtr<Theme> theme = currentTheme())
        theme->playClickSound();
}

void Button::sendCommand()
{
    TVK_TRACE();
    if (GameMode* mode = getMode())
        mode->onCustomMessage(m_nCommandId);
}

// ---- ToggleButton

ToggleButton::ToggleButton(const char* caption, int32_t id) : Button(caption, id), m_bChecked(false)
{
    TVK_TRACE();
}

ToggleButton::ToggleButton(const char* caption, int32_t id, int32_t x, int32_t y, int32_t depth, int32_t width)
    : Button(caption, id, x, y, depth, width), m_bChecked(false)
{
    TVK_TRACE();
}

void ToggleButton::setChecked(bool checked)
{
    TVK_TRACE();
    m_bChecked = checked;
    // A disabled toggle keeps the flag but shows the disabled look.
    if (!isEnabled())
        setState(BUTTON_DISABLED);
    else
        setState(checked ? BUTTON_PUSHED : BUTTON_NORMAL);
}

void ToggleButton::onMouseEnter()
{
    TVK_TRACE();
    if (m_bChecked)
        return;
    playHighlightSound();
    setState(BUTTON_HIGHLIGHT);
}

void ToggleButton::onMouseLeave()
{
    TVK_TRACE();
    if (!m_bChecked)
        setState(BUTTON_NORMAL);
}

bool ToggleButton::onMouseDown(int32_t button)
{
    TVK_TRACE();
    if (!isEnabled() || button != LEFT_BUTTON)
        return false;
    // A toggle flips and sends its command on press, with no click sound; onMouseUp only consumes
    // the release, so one click sends once.
    setChecked(!m_bChecked);
    sendCommand();
    return true;
}

bool ToggleButton::onMouseUp(int32_t button)
{
    TVK_TRACE();
    if (!isEnabled() || button != LEFT_BUTTON)
        return false;
    return true;
}
