// GameApp: the resource provider chain and the image, sample and music caches.
#include "gameapp.h"

#include "audiodriver.h"
#include "image.h"
#include "platform.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"
#include "tvk2/str.h"
#include "tvk2/tokenfilereader.h"

#include <memory>

void GameApp::addResourceProvider(TVK::ResourceProvider* provider, bool front)
{
    TVK_TRACE();
    TVK_ASSERT(provider);
    if (front)
        m_lProviders.prepend(provider);
    else
        m_lProviders.append(provider);
    loadAliases(provider);
}

void GameApp::loadAliases(TVK::ResourceProvider* provider)
{
    TVK_TRACE();
    if (provider->hasResource("image-alias.txt"))
        readAliasFile(TVK::SmartPtr<TVK::Resource>(provider->getResource("image-alias.txt")), m_hImageAliases);
    if (provider->hasResource("resource-alias.txt"))
        readAliasFile(TVK::SmartPtr<TVK::Resource>(provider->getResource("resource-alias.txt")),
                      m_hResourceAliases);
}

// One alias a line, lower-cased as a whole: the name code asks for, then the
// name it stands for. '#' starts a comment; blank lines are ignored.
void GameApp::readAliasFile(const TVK::SmartPtr<TVK::Resource>& resource,
                            TVK::Hash<TVK::String, TVK::String>& table)
{
    TVK_TRACE();
    TVK::TokenFileReader reader(resource->asString().toLower());
    std::unique_ptr<TVK::Hash<TVK::String, TVK::String>> aliases(reader.readHash());
    table.merge(*aliases);
    table.rehash();
}

void GameApp::findResource(TVK::String& fullName, const TVK::String& name, TVK::ResourceProvider** pResFile,
                           const char* const* extensions) const
{
    TVK_TRACE();
    TVK_ASSERT(pResFile);
    *pResFile = nullptr;
    TVK::String requested = name;
    // Aliases are stored lower case, so only lower-case requests match.
    if (const TVK::Hash<TVK::String, TVK::String>::Node* alias = m_hResourceAliases.findNode(name))
        requested = alias->value;
    static const char* const bareName[] = {"", nullptr};
    if (!extensions || !extensions[0])
        extensions = bareName;
    for (TVK::List<TVK::ResourceProvider*>::Node* n = m_lProviders.getHead(); n; n = n->next) {
        *pResFile = n->value;
        for (const char* const* ext = extensions; *ext; ++ext) {
            const TVK::String candidate = requested + *ext;
            if (n->value->hasResource(candidate)) {
                fullName = n->value->getPath(candidate);
                return;
            }
        }
    }
    fullName = "";
}

TVK::String GameApp::getResourceFileName(const TVK::String& name, const char* const* extensions) const
{
    TVK_TRACE();
    TVK::String fullName;
    TVK::ResourceProvider* provider = nullptr;
    findResource(fullName, name, &provider, extensions);
    return fullName;
}

bool GameApp::hasResource(const TVK::String& name) const
{
    TVK_TRACE();
    return !getResourceFileName(name, nullptr).isEmpty();
}

TVK::SmartPtr<TVK::Resource> GameApp::getResource(const TVK::String& name) const
{
    TVK_TRACE();
    TVK::String fullName;
    TVK::ResourceProvider* provider = nullptr;
    findResource(fullName, name, &provider, nullptr);
    TVK::SmartPtr<TVK::Resource> resource;
    if (!fullName.isEmpty())
        resource = provider->getResource(fullName);
    if (!resource)
        TVK_THROWF(TVK::ResourceException, "GameApp::getResource() : Resource '%s' not found", name.c_str());
    return resource;
}

void GameApp::reportMissing(const TVK::String& text)
{
    TVK_TRACE();
}

// ---- Images

TVK::SmartPtr<Image> GameApp::getImage(const TVK::String& name)
{
    TVK_TRACE();
    // A crash while loading then names the picture.
    TVK::setTraceText(name.c_str());
    TVK::String key = name.toLower();
    if (const TVK::Hash<TVK::String, TVK::String>::Node* alias = m_hImageAliases.findNode(key))
        key = alias->value;
    return m_imageCache.get(key);
}

void GameApp::cacheImage(const TVK::String& name, const TVK::SmartPtr<Image>& image, bool keep)
{
    TVK_TRACE();
    m_imageCache.put(name.toLower(), image, keep);
}

bool GameApp::isImageCached(const TVK::String& name) const
{
    TVK_TRACE();
    return m_imageCache.has(name.toLower());
}

bool GameApp::purgeImage(const TVK::String& name)
{
    TVK_TRACE();
    return m_imageCache.purge(name.toLower());
}

void GameApp::purgeImageCache()
{
    TVK_TRACE();
    m_imageCache.purgeAll();
}

TVK::List<TVK::String> GameApp::getCachedImageNames() const
{
    TVK_TRACE();
    return m_imageCache.getNames();
}

bool GameApp::setImageCacheEnabled(bool enabled)
{
    TVK_TRACE();
    const bool wasEnabled = !m_imageCache.isStoringDisabled();
    m_imageCache.setStoringDisabled(!enabled);
    return wasEnabled;
}

TVK::SmartPtr<Image> GameApp::createImage(int width, int height, bool alpha)
{
    TVK_TRACE();
    return m_pPlatform->getImageFactory()->createImage(width, height, alpha);
}

TVK::SmartPtr<Image> GameApp::createImageFromPixels(void* pixels, int width, int height, int bitsPerPixel,
                                                    int pitch, uint32_t redMask, uint32_t greenMask,
                                                    uint32_t blueMask, uint32_t alphaMask)
{
    TVK_TRACE();
    return m_pPlatform->getImageFactory()->createImageFromPixels(pixels, width, height, bitsPerPixel, pitch,
                                                                 redMask, greenMask, blueMask, alphaMask);
}

void GameApp::loadSystemFont()
{
    TVK_TRACE();
    // Modes tile this half-transparent patch to grey out what lies below.
    TVK::SmartPtr<Image> patch = createImage(80, 60, false);
    patch->setAlpha(128);
    cacheImage("greyoverlaypatch", patch, true);
    // The built-in resources are searched before every pack and folder; the
    // system-font glyph sheet joins them once the engine ships one.
    addResourceProvider(new TVK::MemoryResourceProvider(), true);
}

DisableImageCache::DisableImageCache() : m_bWasEnabled(GameApp::getApp()->setImageCacheEnabled(false))
{
    TVK_TRACE();
}

DisableImageCache::~DisableImageCache()
{
    TVK_TRACE();
    GameApp::getApp()->setImageCacheEnabled(m_bWasEnabled);
}

// ---- Samples and music

TVK::SmartPtr<Sample> GameApp::getSample(const TVK::String& name)
{
    TVK_TRACE();
    return m_sampleCache.get(name);
}

TVK::SmartPtr<Music> GameApp::getMusic(const TVK::String& name)
{
    TVK_TRACE();
    return m_musicCache.get(name);
}
