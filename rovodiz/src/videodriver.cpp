/*
 * Converts between the depth bits of the video mode flags and bits per pixel, and gives
 * IVideoDriver its scale storage and empty texture-reset hooks for drivers to override.
 */
#include "videodriver.h"

#include "image.h"

#include "tvk2/error.h"

int32_t modeFlagsToBpp(int32_t flags)
{
    TVK_TRACE();
    // Only the depth bits count: flags 13, fullscreen with depth bits 12, give 32.
    switch (flags & VMF_DEPTH_MASK) {
    case 4:
        return 16;
    case 8:
        return 24;
    case 12:
        return 32;
    default:
        return 0;
    }
}

int32_t bppToModeFlags(int32_t bpp)
{
    TVK_TRACE();
    switch (bpp) {
    case 15:
    case 16:
        return 4;
    case 24:
        return 8;
    case 32:
        return 12;
    default:
        return 0;
    }
}

IVideoDriver::IVideoDriver() : m_fScale(1.0f)
{
    TVK_TRACE();
}

IVideoDriver::~IVideoDriver()
{
    TVK_TRACE();
}

void IVideoDriver::setScale(float scale)
{
    TVK_TRACE();
    m_fScale = scale;
}

float IVideoDriver::getScale() const
{
    TVK_TRACE();
    return m_fScale;
}

void IVideoDriver::beginTextureReset()
{
    TVK_TRACE();
}

void IVideoDriver::endTextureReset()
{
    TVK_TRACE();
}
