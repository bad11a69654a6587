/*
 * A text control that draws its text into a picture with a font. Each setter stores its value and
 * calls updateImage. updateImage picks the font, from the theme when a style name is set, and
 * measures the shown text. It then draws onto a clone of the background or onto a new picture,
 * which becomes the control's image. Colour and alignment changes clone the font first, so the
 * font they started from is left unchanged. The text can be shown masked, with one mask string for
 * each UTF-8 character.
 */
#include "label.h"

#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "point.h"
#include "rect.h"
#include "theme.h"

#include "tvk2/error.h"

#include <algorithm>

namespace {

// The current theme's font of that name; null without a theme.
TVK::SmartPtr<Font> themeFont(const TVK::String& name)
{
    // Without a running app or theme the label has no font, and updateImage then draws nothing.
    GameApp* app = GameApp::getApp();
    TVK::SmartPtr<Theme> theme = app ? app->getTheme() : TVK::SmartPtr<Theme>();
    if (!theme)
        return TVK::SmartPtr<Font>();
    return theme->getFont(name);
}

}  // namespace

Label::Label(const char* text) : Control(0, 0, 0, false), m_sText(text)
{
    TVK_TRACE();
    init(0, TVK::SmartPtr<Image>());
}

Label::Label(const char* text, int32_t x, int32_t y, int32_t depth) : Control(x, y, depth, false), m_sText(text)
{
    TVK_TRACE();
    init(0, TVK::SmartPtr<Image>());
}

Label::Label(const char* text, const Point& position, int32_t depth)
    : Control((int32_t)position.x, (int32_t)position.y, depth, false), m_sText(text)
{
    TVK_TRACE();
    init(0, TVK::SmartPtr<Image>());
}

Label::Label(const char* text, int32_t x, int32_t y, int32_t depth, int32_t fixedWidth, bool enabled)
    : Control(x, y, depth, enabled), m_sText(text)
{
    TVK_TRACE();
    init(fixedWidth, TVK::SmartPtr<Image>());
}

Label::Label(const char* text, int32_t x, int32_t y, int32_t depth, const TVK::SmartPtr<Image>& background,
             bool enabled)
    : Control(x, y, depth, enabled), m_sText(text)
{
    TVK_TRACE();
    init(0, background);
}

void Label::init(int32_t fixedWidth, const TVK::SmartPtr<Image>& background)
{
    TVK_TRACE();
    m_pBackground = background;
    m_nFixedWidth = fixedWidth;
    m_nLineCount = 1;
    // -1 means no margin was set, so getMargin works one out.
    m_nMargin = -1;
    m_bOpaque = false;
    TVK::SmartPtr<Font> font = themeFont("Theme::Default");
    if (font)
        m_pFont = font->clone();
    setFocusable(false);
    updateImage();
}

void Label::setText(const char* text)
{
    TVK_TRACE();
    // An unchanged text skips the rebuild.
    if (m_sText == text)
        return;
    m_sText = text;
    updateImage();
}

int32_t Label::getMargin()
{
    TVK_TRACE();
    if (m_nMargin >= 0)
        return m_nMargin;
    const int32_t lineHeight = m_pFont ? m_pFont->getLineHeight() : 0;
    if (m_pBackground) {
        // Half the spare height centres one line on the background: a 40-high background and
        // 24-high lines give 8, and no spare height gives 0.
        const int32_t spare = m_pBackground->getHeight() - lineHeight;
        return spare > 0 ? spare / 2 : 0;
    }
    // With no background, for example, 24-high lines give 4.
    return lineHeight / 6;
}

void Label::setMargin(int32_t margin)
{
    TVK_TRACE();
    m_nMargin = margin;
    updateImage();
}

int32_t Label::getTextWidth()
{
    TVK_TRACE();
    // A fixed width replaces the measured one. It is 0 when unset.
    if (m_nFixedWidth != 0)
        return m_nFixedWidth;
    return m_pFont ? m_pFont->getTextWidth(m_sText.c_str()) : 0;
}

void Label::setLineCount(int32_t count)
{
    TVK_TRACE();
    m_nLineCount = count;
    updateImage();
}

void Label::setWidth(int32_t width, bool fitLines)
{
    TVK_TRACE();
    m_nFixedWidth = width;
    if (fitLines)
        fitLineCount();
    updateImage();
}

void Label::fitLineCount()
{
    TVK_TRACE();
    if (m_nFixedWidth == 0 || !m_pFont) {
        setLineCount(1);
        return;
    }
    TVK::List<TVK::String> lines;
    m_pFont->wrapText(m_sText.c_str(), m_nFixedWidth, lines);
    // Text that wraps to no lines still gets one.
    setLineCount(lines.size() > 1 ? lines.size() : 1);
}

void Label::setStyle(const TVK::String& name)
{
    TVK_TRACE();
    TVK::SmartPtr<Font> font = themeFont(name);
    if (font)
        m_pFont = font;
    m_sStyle = name;
    updateImage();
}

void Label::setFont(const TVK::SmartPtr<Font>& font)
{
    TVK_TRACE();
    m_pFont = font;
    // Clearing the style keeps updateImage from swapping this font for the theme's.
    m_sStyle = "";
    updateImage();
}

void Label::setAlignment(int32_t flags)
{
    TVK_TRACE();
    if (!m_pFont)
        return;
    // The change goes to a clone, so the original font object is untouched. setFont also clears
    // the style.
    TVK::SmartPtr<Font> font = m_pFont->clone();
    font->setAlignment(flags);
    setFont(font);
}

void Label::setTextColor(const Color& color)
{
    TVK_TRACE();
    if (!m_pFont)
        return;
    TVK::SmartPtr<Font> font = m_pFont->clone();
    font->setTextColor(color);
    setFont(font);
}

void Label::setShadowColor(const Color& color)
{
    TVK_TRACE();
    if (!m_pFont)
        return;
    TVK::SmartPtr<Font> font = m_pFont->clone();
    font->setDrawShadow(true);
    font->setShadowColor(color);
    setFont(font);
}

void Label::setBackground(const TVK::SmartPtr<Image>& background)
{
    TVK_TRACE();
    m_pBackground = background;
    updateImage();
}

void Label::setFrameBackground(int32_t width, int32_t height, const char* styleName, int32_t hotspotX,
                               int32_t hotspotY)
{
    TVK_TRACE();
    TVK::SmartPtr<Theme> theme = GameApp::getApp()->getTheme();
    // A theme is required here.
    TVK_ASSERT(theme);
    TVK::SmartPtr<Image> back = theme->createFrameImage(width, height, styleName);
    back->setHotspot(hotspotX, hotspotY);
    m_pBackground = back;
    updateImage();
}

TVK::String Label::getDisplayText() const
{
    TVK_TRACE();
    // An empty mask shows the real text.
    if (m_sMask.length() == 0)
        return m_sText;
    TVK::String shown;
    const int32_t count = m_sText.utf8Length();
    // For example, "abc" with the mask "*" shows "***".
    for (int32_t i = 0; i < count; ++i)
        shown += m_sMask;
    return shown;
}

void Label::updateImage()
{
    TVK_TRACE();
    // A style looks up its font again on every rebuild, so a change of theme is picked up.
    if (m_sStyle.length()) {
        TVK::SmartPtr<Font> font = themeFont(m_sStyle);
        if (font)
            m_pFont = font;
    }
    GameApp* app = GameApp::getApp();
    if (!m_pFont || !app)
        return;

    // The virtual getTextWidth must measure what is shown, so the text field
    // holds the display text until the picture is built.
    struct TextSwap {
        TVK::String& field;
        TVK::String real;
        TextSwap(TVK::String& f, const TVK::String& shown) : field(f), real(f) { field = shown; }
        ~TextSwap() { field = real; }
    } swap(m_sText, getDisplayText());

    const int32_t margin = getMargin();
    const int32_t textWidth = getTextWidth();
    const int32_t lineHeight = m_pFont->getLineHeight();
    // For example, 2 lines of 20 with a margin of 3 give 46, and a 40-high background cuts that to
    // 40.
    int32_t height = m_nLineCount * lineHeight + 2 * margin;
    if (m_pBackground && height > m_pBackground->getHeight())
        height = m_pBackground->getHeight();

    const Rect fitted = m_pFont->getTextRect(Rect(0, 0, textWidth, height), m_sText.c_str());
    // Shifts the fitted rect by the margin without shrinking it.
    const Rect box(fitted.left + margin, fitted.top + margin, fitted.right + margin, fitted.bottom + margin);
    // A fitted rect of zero height, as with empty text, still makes one line of room.
    const int32_t textHeight = box.getHeight() != 0 ? box.getHeight() : lineHeight;

    // A text read from a file may be wider or taller than any picture a
    // video driver can make; what lies beyond could never be seen anyway.
    const int32_t MAX_PICTURE_SIDE = 16383;
    TVK::SmartPtr<Image> picture;
    if (m_pBackground)
        picture = m_pBackground->clone();
    else
        picture = app->createImage(std::min(textWidth + 2 * margin, MAX_PICTURE_SIDE),
                                   std::min(textHeight + 2 * margin, MAX_PICTURE_SIDE), !m_bOpaque);
    m_pFont->drawText(picture, box, m_sText.c_str());
    setImage(picture);
}
