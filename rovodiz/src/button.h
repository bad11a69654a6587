#ifndef ROVODIZ_BUTTON_H
#define ROVODIZ_BUTTON_H

#include "control.h"

#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class Image;

// The push button: a control whose picture the current theme draws for its
// caption, visual state (BUTTON_NORMAL..BUTTON_DISABLED), width and button
// style. It plays the theme's button sounds and reports a left-button release
// to its owning mode as onCustomMessage(command id). A theme-drawn button gets
// its first picture when it is added to a mode; it takes part in input only
// through its mode's mouse list, which setEnabled keeps up to date.
class Button : public Control {
public:
    enum { FLAG_NO_HIGHLIGHT_SOUND = 0x100 };

    // Switched on; width -1: the theme's natural width.
    Button(const char* caption, int32_t id, int32_t x, int32_t y, int32_t depth, int32_t width);
    Button(const char* caption, int32_t id);

    // The current theme's picture for the state, or null without a theme.
    virtual TVK::SmartPtr<Image> getStateImage();

    void updateImage() override;
    // The width becomes the requested width; the height is ignored.
    void setSize(int32_t width, int32_t height) override;
    // Shown in a mode: the pointer is re-sent, so a button shown under it is
    // entered at once. Hidden: it leaves, so it shows its normal picture when
    // shown again.
    void setVisible(bool visible) override;
    // Moves the button into or out of its mode's mouse list (a button in no
    // mode has no list to update), then state 0 or 3.
    void setEnabled(bool enabled) override;
    void onMouseEnter() override;
    void onMouseLeave() override;
    bool onMouseDown(int32_t button) override;
    bool onMouseUp(int32_t button) override;
    // State 0, which builds the picture.
    void onAddedToMode() override;

    // Rebuilds the picture when visible.
    void setState(int32_t state);
    int32_t getState() const { return m_nState; }
    // Always rebuilds. The caption is a string-table key or a picture name
    // (Theme::createButtonImage).
    void setCaption(const char* caption);
    // A caption shown as it is, never looked up: for texts the player typed.
    void setLiteralCaption(const char* text);
    TVK::String getCaption() const { return m_sCaption; }
    // Stored lower-cased; rebuilds when visible.
    void setStyle(const char* name);
    TVK::String getStyle() const { return m_sStyle; }
    void setFlags(int32_t flags) { m_nFlags = flags; }
    int32_t getFlags() const { return m_nFlags; }
    int32_t getCommandId() const { return m_nCommandId; }
    void setCommandId(int32_t id) { m_nCommandId = id; }
    int32_t getRequestedWidth() const { return m_nWidth; }

protected:
    // The highlight sound unless FLAG_NO_HIGHLIGHT_SOUND is set.
    void playHighlightSound();
    void playClickSound();
    void sendCommand();

private:
    TVK::String m_sCaption;
    bool m_bLiteralCaption;
    int32_t m_nCommandId;
    int32_t m_nState;
    int32_t m_nWidth;
    TVK::String m_sStyle;
    int32_t m_nFlags;
};

// A button with a checked flag that flips on the left press, which also sends
// the command; it rests pushed while checked and normal while not.
class ToggleButton : public Button {
public:
    ToggleButton(const char* caption, int32_t id);
    ToggleButton(const char* caption, int32_t id, int32_t x, int32_t y, int32_t depth, int32_t width);

    // State 3 when switched off, else 1 checked and 0 not.
    virtual void setChecked(bool checked);
    bool isChecked() const { return m_bChecked; }

    void onMouseEnter() override;
    void onMouseLeave() override;
    bool onMouseDown(int32_t button) override;
    bool onMouseUp(int32_t button) override;

private:
    bool m_bChecked;
};

#endif
