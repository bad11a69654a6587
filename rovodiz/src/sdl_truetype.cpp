// TrueType text through SDL_ttf.
#include "sdl_truetype.h"

#include "gameapp.h"
#include "image.h"
#include "sdl_image.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"
#include "tvk2/resourcefile.h"
#include "tvk2/str.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>

int32_t SDLTTFData::s_nTTFUseCount = 0;

namespace {

// The bytes of the font files in packs that open faces read, by pack and
// name: a theme opens one file at many sizes, and each read would inflate it
// anew. A pack's entries never change while it is mounted, and SDL_ttf only
// reads the bytes. An entry lives while a face holds its bytes; the table is
// never destroyed, so that a face closed during the process's exit finds it.
using FontBytesKey = std::pair<const TVK::ResourceProvider*, std::string>;
using FontBytes = std::map<FontBytesKey, TVK::SmartPtr<TVK::Resource>>;

FontBytes& sharedFontBytes()
{
    static FontBytes* bytes = new FontBytes();
    return *bytes;
}

void forgetUnusedFontBytes()
{
    FontBytes& bytes = sharedFontBytes();
    for (auto it = bytes.begin(); it != bytes.end();) {
        if (it->second->getRefCount() == 1)
            it = bytes.erase(it);
        else
            ++it;
    }
}

} // namespace

// ---- SDLTTFData

SDLTTFData::SDLTTFData() : m_pFont(nullptr), m_pStream(nullptr)
{
    TVK_TRACE();
    if (!TTF_WasInit()) {
        TVK_ASSERT(s_nTTFUseCount == 0);
        if (TTF_Init() < 0)
            TVK_THROWF(TVK::FatalErrorException, "SDLTTFData : TTF_Init failed : %s", TTF_GetError());
    }
    ++s_nTTFUseCount;
}

SDLTTFData::~SDLTTFData()
{
    TVK_TRACE();
    if (m_pFont)
        TTF_CloseFont(m_pFont);
    if (m_pStream)
        SDL_FreeRW(m_pStream);
    m_resource.reset();
    forgetUnusedFontBytes();
    // A destructor must not throw: a broken count is left as it is.
    if (TTF_WasInit() && s_nTTFUseCount > 0) {
        if (--s_nTTFUseCount == 0)
            TTF_Quit();
    }
}

void SDLTTFData::setFace(TTF_Font* font, SDL_RWops* stream, const TVK::SmartPtr<TVK::Resource>& resource)
{
    TVK_TRACE();
    m_pFont = font;
    m_pStream = stream;
    m_resource = resource;
}

// ---- SDLTrueTypeFont

SDLTrueTypeFont::SDLTrueTypeFont() : m_nPointSize(0), m_nStyle(0)
{
    TVK_TRACE();
}

SDLTrueTypeFont::~SDLTrueTypeFont()
{
    TVK_TRACE();
    m_data.reset();
}

TTF_Font* SDLTrueTypeFont::face() const
{
    TVK_TRACE();
    if (!m_data || !m_data->getFont())
        TVK_THROW(TVK::BadStateException, "SDLTrueTypeFont : no font face loaded");
    return m_data->getFont();
}

void SDLTrueTypeFont::load(const TVK::String& name, int32_t pointSize, int32_t style)
{
    TVK_TRACE();
    // Sizes come from theme files; SDL_ttf would divide by a zero size and
    // render glyphs of any size asked for.
    if (pointSize < MIN_POINT_SIZE || pointSize > MAX_POINT_SIZE)
        TVK_THROWF(TVK::BadParmException, "SDLTrueTypeFont::load : point size %d of %s outside %d..%d", pointSize,
                   name.c_str(), (int)MIN_POINT_SIZE, (int)MAX_POINT_SIZE);
    GameApp* app = GameApp::getApp();
    if (!app)
        TVK_THROWF(TVK::BadStateException, "SDLTrueTypeFont::load : no running application to load '%s'",
                   name.c_str());
    TVK::String fullName;
    TVK::ResourceProvider* provider = nullptr;
    app->findResource(fullName, name, &provider, nullptr);
    FontBytes& bytes = sharedFontBytes();
    const bool sharable = !fullName.isEmpty() && dynamic_cast<const TVK::ResourceFile*>(provider);
    const FontBytesKey key(provider, fullName.c_str());
    const auto shared = sharable ? bytes.find(key) : bytes.end();
    TVK::SmartPtr<TVK::Resource> resource;
    if (shared != bytes.end()) {
        resource = shared->second;
    } else {
        resource = app->getResource(name);
        if (!resource)
            TVK_THROW(TVK::AssertFailException, "pResource");
    }
    SDL_RWops* stream = SDL_RWFromMem(resource->getData(), resource->getSize());
    if (!stream)
        TVK_THROW(TVK::AssertFailException, "pRWOps");
    TVK::SmartPtr<SDLTTFData> data(new SDLTTFData());
    TTF_Font* font = TTF_OpenFontRW(stream, 0, pointSize);
    // The face data frees the stream whether or not the face opened.
    data->setFace(font, stream, resource);
    if (!font)
        TVK_THROWF(TVK::ResourceException, "SDLTrueTypeFont::load : Can't open font %s [%s]", name.c_str(),
                   TTF_GetError());
    if (sharable && shared == bytes.end())
        bytes[key] = resource;
    m_data = data;
    m_nPointSize = pointSize;
    if (style != 0)
        TTF_SetFontStyle(font, style & (STYLE_BOLD | STYLE_ITALIC | STYLE_UNDERLINE));
}

TVK::SmartPtr<Font> SDLTrueTypeFont::clone()
{
    TVK_TRACE();
    SDLTrueTypeFont* copy = new SDLTrueTypeFont();
    TVK::SmartPtr<Font> result(copy);
    copy->m_data = m_data;
    copy->copyTrueTypeSettings(*this);
    return result;
}

void SDLTrueTypeFont::drawLine(Image* target, int32_t x, int32_t y, const char* text, const Color& color)
{
    TVK_TRACE();
    SDL_Color c = {color.red, color.green, color.blue, 0};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(face(), text, c);
    // SDL_ttf renders no surface for a text without width (only zero-width
    // characters): nothing to draw rather than a failure. Any other missing
    // surface fails in the image's constructor.
    int w = 0, h = 0;
    if (!rendered && TTF_SizeUTF8(face(), text, &w, &h) == 0 && w == 0)
        return;
    // A text wider than a surface may be (16383 pixels) comes only from a
    // file, a long name say: it is drawn a half at a time, split between
    // characters.
    const size_t length = strlen(text);
    size_t half = length / 2;
    while (half > 0 && (static_cast<uint8_t>(text[half]) & 0xC0) == 0x80)
        --half;
    if (!rendered && half > 0) {
        const std::string first(text, half);
        drawLine(target, x, y, first.c_str(), color);
        int firstWidth = 0;
        if (TTF_SizeUTF8(face(), first.c_str(), &firstWidth, &h) == 0)
            drawLine(target, x + firstWidth, y, text + half, color);
        return;
    }
    TVK::SmartPtr<Image> line(new SDLImage(rendered, false));
    target->drawImage(line.get(), x, y);
}

void SDLTrueTypeFont::drawString(TVK::SmartPtr<Image> target, int32_t x, int32_t y, const char* text)
{
    TVK_TRACE();
    if (!text || !*text)
        return;
    TVK_ASSERT(target);
    if (getDrawShadow()) {
        const int32_t d = getShadowOffset();
        drawLine(target.get(), x + d, y + d, text, getShadowColor());
    }
    drawLine(target.get(), x, y, text, getTextColor());
}

bool SDLTrueTypeFont::hasGlyph(int32_t character)
{
    TVK_TRACE();
    return true;
}

int32_t SDLTrueTypeFont::getTextWidth(const char* text)
{
    TVK_TRACE();
    if (!text)
        return 0;
    TTF_Font* font = face();
    int32_t width = 0;
    TVK::String line;
    const char* rest = text;
    while (*rest) {
        const char* end = strchr(rest, '\n');
        if (end) {
            line.assign(rest, (int32_t)(end - rest));
            rest = end + 1;
        } else {
            line.assign(rest);
            rest += strlen(rest);
        }
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, line.c_str(), &w, &h) < 0)
            TVK_THROWF(TVK::FatalErrorException, "TTF_SizeUTF8 failed : %s\n", SDL_GetError());
        if (w > width)
            width = w;
    }
    return width;
}

int32_t SDLTrueTypeFont::getLineHeight()
{
    TVK_TRACE();
    return TTF_FontHeight(face());
}

void SDLTrueTypeFont::copyTrueTypeSettings(const SDLTrueTypeFont& other)
{
    TVK_TRACE();
    copySettings(other);
    m_nPointSize = other.m_nPointSize;
    m_nStyle = other.m_nStyle;
}

// ---- SDLTTFFactory

TVK::SmartPtr<Font> SDLTTFFactory::createFont(TVK::List<TVK::String> arguments)
{
    TVK_TRACE();
    // Bits, not sums: a word given twice must not turn into another style.
    int32_t style = 0;
    for (int32_t i = 2; i < arguments.getLength(); ++i) {
        const TVK::String word = arguments.at(i);
        if (word == "bold")
            style |= SDLTrueTypeFont::STYLE_BOLD;
        else if (word == "italic")
            style |= SDLTrueTypeFont::STYLE_ITALIC;
        else if (word == "underline")
            style |= SDLTrueTypeFont::STYLE_UNDERLINE;
    }
    // The size first: with fewer than two arguments its index is the one
    // the error names.
    const int32_t size = arguments.at(1).toInt();
    const TVK::String name = arguments.at(0);
    SDLTrueTypeFont* font = new SDLTrueTypeFont();
    TVK::SmartPtr<Font> result(font);
    font->load(name, size, style);
    return result;
}
