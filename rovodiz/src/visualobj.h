#ifndef ROVODIZ_VISUALOBJ_H
#define ROVODIZ_VISUALOBJ_H

#include "point.h"

#include "tvk2/refcount.h"

#include <cstdint>

// What can be placed and laid out: a size, a float or integer position, a
// depth and a visibility. Implemented by Sprite and by the user interface's
// table layout; shared through TVK::SmartPtr.
class IVisualObject : public TVK::RefCountedObject {
public:
    virtual void getSize(int32_t* width, int32_t* height) = 0;
    virtual void setSize(int32_t width, int32_t height) = 0;
    // The first and the second value of getSize.
    virtual int32_t getWidth()
    {
        int32_t w = 0, h = 0;
        getSize(&w, &h);
        return w;
    }
    virtual int32_t getHeight()
    {
        int32_t w = 0, h = 0;
        getSize(&w, &h);
        return h;
    }
    virtual void getPosition(float* x, float* y) = 0;
    virtual void getPosition(int32_t* x, int32_t* y) = 0;
    virtual void setPosition(float x, float y) = 0;
    virtual void setPosition(int32_t x, int32_t y) = 0;
    virtual int32_t getDepth() = 0;
    virtual void setDepth(int32_t depth) = 0;
    virtual bool isVisible() = 0;
    virtual void setVisible(bool visible) = 0;
    virtual Point getPosition() = 0;
    // keepImage: the picture stays where it is on the screen (see Sprite).
    virtual void setPosition(const Point& position, bool keepImage) = 0;
};

#endif
