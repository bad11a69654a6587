#include "spritecontroller.h"

#include "sprite.h"

#include "tvk2/error.h"

SpriteController::SpriteController() : m_pTimer(new Timer(0.0f, 0))
{
    TVK_TRACE();
}

SpriteController::~SpriteController()
{
    TVK_TRACE();
}

void SpriteController::onAttach(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
}

bool SpriteController::apply(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    return false;
}

bool SpriteController::update(float dt, TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    m_pTimer->update(dt);
    return apply(sprite);
}

bool SpriteController::finish(TVK::SmartPtr<Sprite> sprite)
{
    TVK_TRACE();
    return update(m_pTimer->getRemaining(), sprite);
}
