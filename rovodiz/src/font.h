#ifndef ROVODIZ_FONT_H
#define ROVODIZ_FONT_H

#include "color.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class Image;

// The abstract text renderer: the drawing settings every kind shares (text
// colour, shadow, alignment, extra line spacing) and the layout of wrapped,
// aligned and justified lines in a box. A kind supplies the glyph work:
// drawString, hasGlyph, getTextWidth, getLineHeight and clone. Fonts are made
// by class name through the registered factories and shared by reference
// count; a user that needs other settings takes a clone. Texts are 8-bit
// strings (UTF-8 for the TrueType kind).
class Font : public TVK::RefCountedObject {
public:
    // Alignment flags: lines in a box, objects in table cells, hot spots of
    // images.
    enum {
        ALIGN_LEFT = 0x01,
        ALIGN_RIGHT = 0x02,
        ALIGN_HCENTER = 0x04,
        ALIGN_JUSTIFY = 0x07,
        ALIGN_TOP = 0x08,
        ALIGN_BOTTOM = 0x10,
        ALIGN_VCENTER = 0x20,
        ALIGN_CENTER = ALIGN_HCENTER | ALIGN_VCENTER
    };

    Font()
        : m_textColor(255, 255, 255, 255), m_bDrawShadow(true), m_shadowColor(0, 0, 0, 255),
          m_nShadowOffset(1), m_nAlignment(ALIGN_LEFT), m_nExtraLineSpacing(0)
    {
    }
    ~Font() override {}

    // A new font of the same kind with the same glyphs and settings.
    virtual TVK::SmartPtr<Font> clone() = 0;
    // Draws into a copy of the box. Taken by const reference, so that a call
    // with a modifiable box picks the overload below rather than being
    // ambiguous.
    virtual void drawText(TVK::SmartPtr<Image> target, const Rect& box, const char* text);
    // Wraps, aligns and draws; on return box holds the covered box.
    virtual void drawText(TVK::SmartPtr<Image> target, Rect& box, const char* text);
    // One line at the pen position, shadow included.
    virtual void drawString(TVK::SmartPtr<Image> target, int32_t x, int32_t y, const char* text) = 0;
    virtual bool hasGlyph(int32_t character) = 0;
    // The widest line when the text holds line breaks.
    virtual int32_t getTextWidth(const char* text) = 0;
    // Pixels from one line to the next.
    virtual int32_t getLineHeight() = 0;
    virtual void setTextColor(const Color& color) { m_textColor = color; }
    virtual Color getTextColor() const { return m_textColor; }
    virtual void setDrawShadow(bool draw) { m_bDrawShadow = draw; }
    virtual bool getDrawShadow() const { return m_bDrawShadow; }
    virtual void setShadowColor(const Color& color) { m_shadowColor = color; }
    virtual Color getShadowColor() const { return m_shadowColor; }
    virtual void setShadowOffset(int32_t offset) { m_nShadowOffset = offset; }
    virtual int32_t getShadowOffset() const { return m_nShadowOffset; }
    virtual void setAlignment(int32_t flags) { m_nAlignment = flags; }
    virtual int32_t getAlignment() const { return m_nAlignment; }
    virtual int32_t getExtraLineSpacing() const { return m_nExtraLineSpacing; }
    virtual void setExtraLineSpacing(int32_t pixels) { m_nExtraLineSpacing = pixels; }
    // The settings above, through the accessors; the glyphs stay.
    virtual void copySettings(const Font& other)
    {
        setTextColor(other.getTextColor());
        setShadowColor(other.getShadowColor());
        setDrawShadow(other.getDrawShadow());
        setShadowOffset(other.getShadowOffset());
        setAlignment(other.getAlignment());
        setExtraLineSpacing(other.getExtraLineSpacing());
    }
    // The words spread over width; a one-word line is drawn as it is.
    virtual void drawJustifiedLine(TVK::SmartPtr<Image> target, int32_t x, int32_t y, int32_t width,
                                   const char* text);

    // Fills lines with the text wrapped to maxWidth; lines keep the line feed
    // that ended them.
    void wrapText(const char* text, int32_t maxWidth, TVK::List<TVK::String>& lines);
    // The box cut down to the height of the wrapped text.
    Rect getTextRect(Rect box, const char* text);

private:
    Color m_textColor;
    bool m_bDrawShadow;
    Color m_shadowColor;
    int32_t m_nShadowOffset;
    int32_t m_nAlignment;
    int32_t m_nExtraLineSpacing;
};

// Makes fonts of one class from the tokens that follow the class name in a
// font description.
class FontFactory : public TVK::RefCountedObject {
public:
    virtual TVK::SmartPtr<Font> createFont(TVK::List<TVK::String> arguments) = 0;
};

// Files the factory under the lower-cased class name in the process-wide
// registry, replacing one of the same name.
void registerFontFactory(const TVK::String& className, const TVK::SmartPtr<FontFactory>& factory);
// Null when no factory of that class is registered.
TVK::SmartPtr<FontFactory> findFontFactory(const TVK::String& className);
// A font from the class's factory; an unknown class throws
// FatalErrorException "Can't find factory for font class '%s'".
TVK::SmartPtr<Font> createFont(const TVK::String& className, const TVK::List<TVK::String>& arguments);

#endif
