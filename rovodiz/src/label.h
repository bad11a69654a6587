#ifndef ROVODIZ_LABEL_H
#define ROVODIZ_LABEL_H

#include "control.h"
#include "font.h"
#include "image.h"

#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class Color;
class Point;

// A text sprite: its picture is the text drawn with a font, optionally on a
// background picture, with a margin, a fixed or natural width, a line count
// and an optional mask. It shows the text it is given (string-table lookup is
// the caller's business). Created switched off and not focusable; every
// setter that shows rebuilds the picture.
class Label : public Control {
public:
    // Each copies the current theme's "Theme::Default" font, allows one line,
    // uses the automatic margin and builds the picture. Switched off unless
    // told otherwise.
    explicit Label(const char* text);
    Label(const char* text, int32_t x, int32_t y, int32_t depth);
    // The point's coordinates truncated to integers.
    Label(const char* text, const Point& position, int32_t depth);
    Label(const char* text, int32_t x, int32_t y, int32_t depth, int32_t fixedWidth, bool enabled);
    Label(const char* text, int32_t x, int32_t y, int32_t depth, const TVK::SmartPtr<Image>& background,
          bool enabled);

    // An equal text (bytes) changes nothing; the line count stays as it is.
    virtual void setText(const char* text);
    // The stored margin when 0 or more; else automatic: centred on the
    // background (0 when it is lower than a line), or a sixth of the line
    // height without one.
    virtual int32_t getMargin();
    virtual void setMargin(int32_t margin);
    // The fixed width, or the font's width of the text.
    virtual int32_t getTextWidth();

    void updateImage() override;

    // The real text, never the mask.
    TVK::String getText() const { return m_sText; }
    void setLineCount(int32_t count);
    int32_t getLineCount() const { return m_nLineCount; }
    // width 0: the natural width. fitLines counts the wrapped lines first.
    void setWidth(int32_t width, bool fitLines);
    // One line without a fixed width, else the lines of the text wrapped to it.
    void fitLineCount();
    // The theme's font of that name, shared and fetched again on every rebuild.
    void setStyle(const TVK::String& name);
    // Clears the style name.
    void setFont(const TVK::SmartPtr<Font>& font);
    TVK::SmartPtr<Font> getFont() const { return m_pFont; }
    // These three change a private copy of the font, so labels that shared
    // the old one keep their look; the style name is cleared.
    void setAlignment(int32_t flags);
    void setTextColor(const Color& color);
    // Also switches the shadow on.
    void setShadowColor(const Color& color);
    void setBackground(const TVK::SmartPtr<Image>& background);
    TVK::SmartPtr<Image> getBackground() const { return m_pBackground; }
    // A frame picture of the current theme's style as background.
    void setFrameBackground(int32_t width, int32_t height, const char* styleName, int32_t hotspotX,
                            int32_t hotspotY);
    // Both take effect at the next rebuild.
    void setOpaque(bool opaque) { m_bOpaque = opaque; }
    void setMask(const TVK::String& mask) { m_sMask = mask; }
    // The mask repeated once per code point of the text, or the text.
    TVK::String getDisplayText() const;

protected:
    TVK::String m_sText;
    TVK::SmartPtr<Font> m_pFont;
    TVK::String m_sStyle;
    TVK::SmartPtr<Image> m_pBackground;
    int32_t m_nFixedWidth;
    int32_t m_nLineCount;
    int32_t m_nMargin;
    bool m_bOpaque;
    TVK::String m_sMask;

private:
    void init(int32_t fixedWidth, const TVK::SmartPtr<Image>& background);
};

#endif
