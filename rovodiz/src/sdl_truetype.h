#ifndef ROVODIZ_SDL_TRUETYPE_H
#define ROVODIZ_SDL_TRUETYPE_H

#include "font.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include "SDL.h"
#include "SDL_ttf.h"

#include <cstdint>

namespace TVK {
class Resource;
}

class Image;

// One open TrueType face, shared by a font and its clones. It holds the font
// resource and the read stream SDL_ttf reads the face from, and keeps SDL_ttf
// initialised: the first live face starts it, the last one shuts it down.
class SDLTTFData : public TVK::RefCountedObject {
public:
    // Starts SDL_ttf when no face is open (TVK::AssertFailException
    // "s_nTTFUseCount == 0" when someone else started it meanwhile).
    SDLTTFData();
    ~SDLTTFData() override;

    // Takes the handle, the stream over the resource's bytes and the resource.
    void setFace(TTF_Font* font, SDL_RWops* stream, const TVK::SmartPtr<TVK::Resource>& resource);
    TTF_Font* getFont() const { return m_pFont; }

    // The live faces of the process.
    static int32_t getUseCount() { return s_nTTFUseCount; }

private:
    SDLTTFData(const SDLTTFData&) = delete;
    SDLTTFData& operator=(const SDLTTFData&) = delete;

    TTF_Font* m_pFont;
    SDL_RWops* m_pStream;
    TVK::SmartPtr<TVK::Resource> m_resource;

    static int32_t s_nTTFUseCount;
};

// The platform's TrueType font: draws UTF-8 lines with SDL_ttf into images
// and measures them. Clones share the face (and so its size and style).
class SDLTrueTypeFont : public Font {
public:
    // Style bits, SDL_ttf's own.
    enum { STYLE_BOLD = 1, STYLE_ITALIC = 2, STYLE_UNDERLINE = 4 };
    // Point sizes outside this range are refused.
    enum { MIN_POINT_SIZE = 1, MAX_POINT_SIZE = 512 };

    SDLTrueTypeFont();
    ~SDLTrueTypeFont() override;

    // Opens the resource at the point size with the style bits. A missing
    // resource or bytes that are no font throw TVK::ResourceException; a size
    // outside MIN_POINT_SIZE..MAX_POINT_SIZE TVK::BadParmException.
    void load(const TVK::String& name, int32_t pointSize, int32_t style);

    TVK::SmartPtr<Font> clone() override;
    // The shadow (when on) at (x + offset, y + offset), then the text at
    // (x, y), the line's top-left corner.
    void drawString(TVK::SmartPtr<Image> target, int32_t x, int32_t y, const char* text) override;
    bool hasGlyph(int32_t character) override;
    // The widest of the lines split at "\n".
    int32_t getTextWidth(const char* text) override;
    int32_t getLineHeight() override;
    // Font::copySettings, then point size and style; the face stays.
    virtual void copyTrueTypeSettings(const SDLTrueTypeFont& other);

    // Stored only: the style that draws is the shared face's.
    void setStyle(int32_t style) { m_nStyle = style; }
    int32_t getStyle() const { return m_nStyle; }
    int32_t getPointSize() const { return m_nPointSize; }
    // The shared SDL_ttf handle; null before load.
    TTF_Font* getHandle() const { return m_data ? m_data->getFont() : nullptr; }

private:
    // The open face; a font never loaded throws TVK::BadStateException.
    TTF_Font* face() const;
    void drawLine(Image* target, int32_t x, int32_t y, const char* text, const Color& color);

    TVK::SmartPtr<SDLTTFData> m_data;
    int32_t m_nPointSize;
    int32_t m_nStyle;
};

// Makes TrueType fonts from a font description's arguments: resource name,
// point size, then any of the words "bold", "italic", "underline". Registered
// by the SDL platform under the class name "TrueType".
class SDLTTFFactory : public FontFactory {
public:
    // Fewer than two arguments: the list's index error for index 1.
    TVK::SmartPtr<Font> createFont(TVK::List<TVK::String> arguments) override;
};

#endif
