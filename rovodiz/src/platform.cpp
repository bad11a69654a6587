/*
 * Keeps the display scale on the platform and forwards each change to the video driver when one is
 * installed.
 */
#include "platform.h"

#include "videodriver.h"

#include "tvk2/error.h"

IPlatform::IPlatform() : m_fScale(1.0f)
{
    TVK_TRACE();
}

IPlatform::~IPlatform()
{
    TVK_TRACE();
}

void IPlatform::setScale(float scale)
{
    TVK_TRACE();
    m_fScale = scale;
    IVideoDriver* driver = getVideoDriver();
    if (driver)
        driver->setScale(scale);
}

float IPlatform::getScale() const
{
    TVK_TRACE();
    return m_fScale;
}
