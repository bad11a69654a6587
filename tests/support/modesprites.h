#ifndef TESTSUPPORT_MODESPRITES_H
#define TESTSUPPORT_MODESPRITES_H

#include "gamemode.h"
#include "sprite.h"

#include <vector>

// The mode's sprites of type T, in the mode's order.
template <class T>
std::vector<T*> modeSprites(GameMode* mode)
{
    std::vector<T*> found;
    const TVK::List<TVK::SmartPtr<Sprite>> sprites = mode->getSprites();
    for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = sprites.getHead(); n; n = n->next)
        if (T* sprite = dynamic_cast<T*>(n->value.get()))
            found.push_back(sprite);
    return found;
}

#endif
