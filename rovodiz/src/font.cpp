// The process-wide registry of font factories.
#include "font.h"

#include "tvk2/error.h"
#include "tvk2/hash.h"

namespace {

// Built on first use, so that a factory may register before main runs.
TVK::Hash<TVK::String, TVK::SmartPtr<FontFactory>>& registry()
{
    TVK_TRACE();
    static TVK::Hash<TVK::String, TVK::SmartPtr<FontFactory>> factories(97);
    return factories;
}

} // namespace

void registerFontFactory(const TVK::String& className, const TVK::SmartPtr<FontFactory>& factory)
{
    TVK_TRACE();
    registry().set(className.toLower(), factory);
}

TVK::SmartPtr<FontFactory> findFontFactory(const TVK::String& className)
{
    TVK_TRACE();
    const TVK::Hash<TVK::String, TVK::SmartPtr<FontFactory>>::Node* node = registry().findNode(className.toLower());
    return node ? node->value : TVK::SmartPtr<FontFactory>();
}

TVK::SmartPtr<Font> createFont(const TVK::String& className, const TVK::List<TVK::String>& arguments)
{
    TVK_TRACE();
    const TVK::String key = className.toLower();
    TVK::SmartPtr<FontFactory> factory = findFontFactory(key);
    if (!factory)
        TVK_THROWF(TVK::FatalErrorException, "Can't find factory for font class '%s'", key.c_str());
    return factory->createFont(arguments);
}
