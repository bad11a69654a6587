// GameApp: the resource operations, forwarded to the resource chain, and the
// image, sample and music caches.
#include "gameapp.h"

#include "animation.h"
#include "audiodriver.h"
#include "image.h"
#include "platform.h"
#include "resourceloader.h"
#include "systemfont.h"
#include "videodriver.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"
#include "tvk2/str.h"

#include <cstdlib>
#include <cstring>

void GameApp::addResourceProvider(TVK::ResourceProvider* provider, bool front)
{
    TVK_TRACE();
    // With front set, the provider is searched before those already added; loadSystemFont relies
    // on this.
    m_resources.addProvider(provider, front);
}

void GameApp::addResourceFile(const TVK::String& path, bool front)
{
    TVK_TRACE();
    log("G: +%s\n", path.c_str());
    m_resources.addFile(path, front);
}

void GameApp::addResourceFolder(const TVK::String& folder, bool front)
{
    TVK_TRACE();
    log("G: +%s\n", folder.c_str());
    m_resources.addFolder(folder, front);
}

void GameApp::loadAliases(TVK::ResourceProvider* provider)
{
    TVK_TRACE();
    m_resources.loadAliases(provider);
}

void GameApp::readAliasFile(const TVK::SmartPtr<TVK::Resource>& resource, const TVK::String& name,
                            TVK::Hash<TVK::String, TVK::String>& table)
{
    TVK_TRACE();
    // This only forwards to the static ResourceChain reader, which fills table from the resource.
    ResourceChain::readAliasFile(resource, name, table);
}

void GameApp::findResource(TVK::String& fullName, const TVK::String& name, TVK::ResourceProvider** pResFile,
                           const char* const* extensions) const
{
    TVK_TRACE();
    // fullName and pResFile are outputs filled by the chain.
    m_resources.findResource(fullName, name, pResFile, extensions);
}

TVK::String GameApp::getResourceFileName(const TVK::String& name, const char* const* extensions) const
{
    TVK_TRACE();
    return m_resources.getResourceFileName(name, extensions);
}

bool GameApp::hasResource(const TVK::String& name) const
{
    TVK_TRACE();
    return m_resources.hasResource(name);
}

TVK::SmartPtr<TVK::Resource> GameApp::getResource(const TVK::String& name) const
{
    TVK_TRACE();
    return m_resources.getResource(name);
}

TVK::List<TVK::String> GameApp::listResourceNames() const
{
    TVK_TRACE();
    return m_resources.listResourceNames();
}

void GameApp::dumpResourceNames() const
{
    TVK_TRACE();
    log("U: ----- Resource names -----\n");
    const TVK::List<TVK::String> names = listResourceNames();
    for (TVK::List<TVK::String>::Node* n = names.getHead(); n; n = n->next)
        log("U: %s\n", n->value.c_str());
    log("U: --------------------------\n");
}

void GameApp::reportMissing(const TVK::String& text)
{
    // The text is ignored here; nothing is reported.
    TVK_TRACE();
}

// ---- Images

TVK::SmartPtr<Image> GameApp::getImage(const TVK::String& name)
{
    TVK_TRACE();
    // A crash while loading then names the picture.
    TVK::setTraceText(name.c_str());
    // The name is lower-cased and resolved through one alias step. The alias target is used
    // exactly as stored, without lower-casing it again.
    TVK::String key = name.toLower();
    if (const TVK::Hash<TVK::String, TVK::String>::Node* alias = m_resources.getImageAliases().findNode(key))
        key = alias->value;
    return m_imageCache.get(key);
}

// Lower-cases the name for every lookup and stores under the lower-cased
// name, as getImage does; an alias redirects only to a picture already cached.
TVK::SmartPtr<Image> GameApp::loadImage(const TVK::String& name, int flags)
{
    TVK_TRACE();
    const TVK::String key = name.toLower();
    if (const TVK::Hash<TVK::String, TVK::String>::Node* alias = m_resources.getImageAliases().findNode(key)) {
        if (m_imageCache.has(alias->value))
            return m_imageCache.get(alias->value);
    }
    if (m_imageCache.has(key))
        return m_imageCache.get(key);
    // The factory receives the name in its original case. Any non-zero flags value is passed as
    // true.
    if (!m_pPlatform || !m_pPlatform->getImageFactory())
        TVK_THROWF(TVK::BadStateException, "GameApp::loadImage : no image factory for '%s'", name.c_str());
    TVK::SmartPtr<Image> image = m_pPlatform->getImageFactory()->loadImageWithFlags(name, flags != 0);
    // Loaded pictures are cached with keep set to false; loadSystemFont caches its overlay with
    // true.
    cacheImage(key, image, false);
    return image;
}

void GameApp::cacheImage(const TVK::String& name, const TVK::SmartPtr<Image>& image, bool keep)
{
    TVK_TRACE();
    // Every cache key is lower-cased here, so entries stored directly through this method still
    // match getImage lookups.
    m_imageCache.put(name.toLower(), image, keep);
}

bool GameApp::hasImage(const TVK::String& name)
{
    TVK_TRACE();
    TVK::String key = name.toLower();
    if (const TVK::Hash<TVK::String, TVK::String>::Node* alias = m_resources.getImageAliases().findNode(key))
        key = alias->value;
    // The cache is checked first. Only on a miss is the factory asked, with the lower-cased,
    // alias-resolved key; with no platform or factory, this returns false.
    if (isImageCached(key))
        return true;
    ImageFactory* factory = m_pPlatform ? m_pPlatform->getImageFactory() : nullptr;
    return factory && factory->hasImage(key);
}

bool GameApp::isImageCached(const TVK::String& name) const
{
    TVK_TRACE();
    // Unlike hasImage, no alias is resolved here.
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

// Purges every cached picture whose name the snapshot lacks. The snapshot is
// looked up as a set, so a name purged since it was taken cannot make the
// pictures after it go too.
void GameApp::purgeImagesExcept(const TVK::List<TVK::String>& keep)
{
    TVK_TRACE();
    TVK::Hash<TVK::String, bool> kept(97);
    for (TVK::List<TVK::String>::Node* n = keep.getHead(); n; n = n->next)
        kept.set(n->value, true);
    // The names are taken before any purge, so purging does not disturb the loop.
    const TVK::List<TVK::String> names = getCachedImageNames();
    for (TVK::List<TVK::String>::Node* n = names.getHead(); n; n = n->next) {
        if (!kept.hasKey(n->value))
            purgeImage(n->value);
    }
}

TVK::List<TVK::String> GameApp::getCachedImageNames() const
{
    TVK_TRACE();
    return m_imageCache.getNames();
}

bool GameApp::setImageCacheEnabled(bool enabled)
{
    TVK_TRACE();
    // The previous state is returned, so a caller can put it back; DisableImageCache does this.
    const bool wasEnabled = !m_imageCache.isStoringDisabled();
    m_imageCache.setStoringDisabled(!enabled);
    return wasEnabled;
}

TVK::SmartPtr<Image> GameApp::createImage(int width, int height, bool alpha)
{
    TVK_TRACE();
    // This requires a platform with an image factory; unlike loadImage, there is no check here.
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

void GameApp::dumpCacheStats()
{
    TVK_TRACE();
    log("========== Image cache stats ==========\n");
    int64_t total = 0;
    const TVK::List<TVK::String> names = getCachedImageNames();
    for (TVK::List<TVK::String>::Node* n = names.getHead(); n; n = n->next) {
        TVK::SmartPtr<Image> image = getImage(n->value);
        int32_t w, h;
        image->getPictureSize(&w, &h);
        const int32_t bytesPerPixel = image->getPixelFormat().bitsPerPixel / 8;
        // Bytes per pixel come from truncating division, so a 15-bit format counts 1 byte. For
        // example, 256x128 at 32 bits is 256*4*128 = 131072 bytes, shown as 128 KB.
        const int64_t size = static_cast<int64_t>(w) * bytesPerPixel * h;
        log("%5d KB %30s  %3dx%3d  %2d BPP [%d refs]\n", static_cast<int32_t>(size / 1024), n->value.c_str(), w, h,
            bytesPerPixel * 8, image->getRefCount() - 2);
        total += size;
    }
    log("Total size = %d KB\n", static_cast<int32_t>(total / 1024));
    log("\n\n");

    // The animation section empties the animation cache as it reports it.
    log("========== Animation cache stats ==========\n");
    total = 0;
    int64_t unique = 0;
    // Holds the pictures, so that no address is reused within the pass.
    TVK::Hash<TVK::SmartPtr<Image>, bool> seen(97);
    const TVK::List<TVK::String> keys = getCachedAnimationNames();
    for (TVK::List<TVK::String>::Node* n = keys.getHead(); n; n = n->next) {
        // The cache key is passed as the name, and with no parameters the key equals the name, so
        // this hits the cache instead of loading.
        const TVK::List<TVK::SmartPtr<Image>> images = getAnimation(n->value)->getAllImages();
        int64_t size = 0;
        for (TVK::List<TVK::SmartPtr<Image>>::Node* i = images.getHead(); i; i = i->next) {
            int32_t w, h;
            i->value->getPictureSize(&w, &h);
            const int64_t bytes =
                static_cast<int64_t>(w) * (i->value->getPixelFormat().bitsPerPixel / 8) * h;
            size += bytes;
            // Total counts a picture shared by several animations once per animation. Unique
            // counts each picture only once.
            if (!seen.hasKey(i->value)) {
                seen.set(i->value, true);
                unique += bytes;
            }
        }
        log("%5d KB %30s\n", static_cast<int32_t>(size / 1024), n->value.c_str());
        total += size;
        // Only the cache's reference is dropped. An animation still held elsewhere lives on.
        purgeAnimation(n->value);
    }
    log("Total size = %d KB (%d KB unique)\n", static_cast<int32_t>(total / 1024),
        static_cast<int32_t>(unique / 1024));
    log("\n\n");
}

void GameApp::loadSystemFont()
{
    TVK_TRACE();
    // Modes tile this half-transparent patch to grey out what lies below.
    TVK::SmartPtr<Image> patch = createImage(80, 60, false);
    patch->setAlpha(128);
    cacheImage("greyoverlaypatch", patch, true);
    // The built-in resources are searched before every pack and folder. The
    // sheet is copied: a resource's bytes are writable, the built-in ones are
    // not.
    TVK::MemoryResourceProvider* builtIn = new TVK::MemoryResourceProvider();
    addResourceProvider(builtIn, true);
    // The Resource is built over the malloc copy, not over the built-in array.
    void* sheet = malloc(SYSTEM_FONT_PNG_SIZE);
    memcpy(sheet, SYSTEM_FONT_PNG, SYSTEM_FONT_PNG_SIZE);
    builtIn->addResource("RovoDiz::SystemFont.png",
                         TVK::SmartPtr<TVK::Resource>(new TVK::Resource(SYSTEM_FONT_PNG_SIZE, sheet, true)));
}

// Storing is turned off and the previous state recorded; the destructor restores it. Nesting
// therefore works: an outer guard records true and an inner one records false, so the inner
// destructor leaves storing off and the outer one turns it back on.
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
    // Samples and music are keyed by the name exactly as given, with no lower-casing or aliases,
    // unlike images.
    return m_sampleCache.get(name);
}

TVK::SmartPtr<Music> GameApp::getMusic(const TVK::String& name)
{
    TVK_TRACE();
    return m_musicCache.get(name);
}

bool GameApp::hasSample(const TVK::String& name)
{
    TVK_TRACE();
    // A hit in the cache or a loader that reports the name counts as present. With no loader, only
    // cached samples count.
    return m_sampleCache.has(name) || (m_sampleCache.getLoader() && m_sampleCache.getLoader()->exists(name));
}

bool GameApp::hasMusic(const TVK::String& name)
{
    TVK_TRACE();
    // Music is checked the same way as samples: in the cache, then through the loader.
    return m_musicCache.has(name) || (m_musicCache.getLoader() && m_musicCache.getLoader()->exists(name));
}

bool GameApp::purgeSample(const TVK::String& name)
{
    TVK_TRACE();
    return m_sampleCache.purge(name);
}

bool GameApp::purgeMusic(const TVK::String& name)
{
    TVK_TRACE();
    return m_musicCache.purge(name);
}

void GameApp::purgeSampleCache()
{
    TVK_TRACE();
    m_sampleCache.purgeAll();
}

void GameApp::purgeMusicCache()
{
    TVK_TRACE();
    m_musicCache.purgeAll();
}
