/*
 * Supplies test images read from the application's resources: ResourceImage turns a found picture
 * file into pixels, ResourceImageFactory records and loads images by name, and
 * ResourceImagePlatform with ResourceImageApp wire that factory into a running application.
 */
#include "resourceimages.h"

#include "pngdecode.h"
#include "recordingvideo.h"
#include "resourcechain.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"
#include "tvk2/str.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

void ResourceImage::loadPicture(const PictureSources& found, bool convert, bool companion)
{
    TVK_TRACE();
    const TVK::String& name = found.name;
    if (!found.picture.isFound())
        TVK_THROWF(TVK::ResourceException, "ResourceImage::loadPicture : no picture '%s'", name.c_str());
    TVK::SmartPtr<TVK::Resource> resource = ResourceChain::read(found.picture);

    int32_t width = 0;
    int32_t height = 0;
    DecodedPng png;
    // The file must hold more than the six prefix bytes, so a file of just "blank " goes to the
    // PNG decoder.
    const bool blank = resource->getSize() > 6 && memcmp(resource->getData(), "blank ", 6) == 0;
    if (blank) {
        // Both sizes must be read and be at least 1: "blank 4 3" gives a 4 x 3 picture.
        if (sscanf(resource->asString().c_str(), "blank %d %d", &width, &height) != 2 || width < 1 || height < 1)
            TVK_THROWF(TVK::ResourceException, "ResourceImage::loadPicture : bad blank '%s'", name.c_str());
    } else {
        try {
            png = decodePng(resource->getData(), static_cast<size_t>(resource->getSize()));
        } catch (const std::runtime_error& e) {
            // The decoder's reason is kept in the resource exception, after the picture's name.
            TVK_THROWF(TVK::ResourceException, "ResourceImage::loadPicture : '%s' : %s", name.c_str(), e.what());
        }
        width = png.width;
        height = png.height;
    }
    // An empty image gets its pixels by growing the picture over the canvas.
    setCanvas(0, 0, width, height);
    // On an image without a surface the new surface takes the alpha format and starts zero-filled,
    // so a blank picture stays fully transparent.
    cropPicture(0, 0, width, height);
    if (blank)
        return;
    // setPixel requires the image to be locked.
    lock();
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = &png.rgba[(static_cast<size_t>(y) * width + x) * 4];
            setPixel(x, y, Color(p[0], p[1], p[2], p[3]));
        }
    }
    unlock();
}

TVK::SmartPtr<Image> ResourceImageFactory::loadImage(const TVK::String& name)
{
    TVK_TRACE();
    // The name is recorded before loading, so failed loads appear in loads() too.
    m_loads.push_back(name.c_str());
    TVK::SmartPtr<Image> image(new ResourceImage());
    image->loadByName(requireResourceChain("ResourceImageFactory::loadImage", name), name, false, false);
    return image;
}

bool ResourceImageFactory::hasImage(const TVK::String& name)
{
    TVK_TRACE();
    static const char* const EXTENSIONS[] = {".png", ".subimage", nullptr};
    return !requireResourceChain("ResourceImageFactory::hasImage", name)
                .getResourceFileName(name, EXTENSIONS)
                .isEmpty();
}

TVK::SmartPtr<Image> ResourceImageFactory::loadImageWithFlags(const TVK::String& name, bool convert)
{
    TVK_TRACE();
    // The convert flag is ignored.
    return loadImage(name);
}

ResourceImagePlatform::ResourceImagePlatform(Journal* journal)
    : TestPlatform(journal, new RecordingVideoDriver(journal), nullptr)
{
}

void ResourceImageApp::init()
{
    TVK_TRACE();
    // The pointer is kept so factory() can reach the platform's factory.
    m_pPlatform = new ResourceImagePlatform(m_pJournal);
    setPlatform(m_pPlatform);
    initialize(800, 600, 0, TVK::SmartPtr<Image>());
}
