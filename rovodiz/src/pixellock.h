#ifndef ROVODIZ_PIXELLOCK_H
#define ROVODIZ_PIXELLOCK_H

#include "rect.h"

#include <cstdint>

// Keeps a picture or pixel store locked for a scope, so that an exception
// from a pixel access cannot leave it locked. T is anything with lock() and
// unlock(): an Image, a Surface. The target is borrowed and must outlive the
// guard.
template <class T>
class PixelLock {
public:
    explicit PixelLock(T* target) : m_pTarget(target) { m_pTarget->lock(); }
    ~PixelLock() { m_pTarget->unlock(); }

private:
    PixelLock(const PixelLock&) = delete;
    PixelLock& operator=(const PixelLock&) = delete;

    T* m_pTarget;
};

// The same for a rectangle of a Surface (lockRect / unlockRect), with the
// address of its top-left pixel and the bytes per row.
template <class T>
class PixelRectLock {
public:
    PixelRectLock(T& target, const Rect& rect) : m_target(target), m_pPixels(nullptr), m_nPitch(0)
    {
        m_target.lockRect(rect, &m_pPixels, &m_nPitch);
    }
    ~PixelRectLock() { m_target.unlockRect(); }

    uint8_t* getPixels() const { return m_pPixels; }
    int32_t getPitch() const { return m_nPitch; }

private:
    PixelRectLock(const PixelRectLock&) = delete;
    PixelRectLock& operator=(const PixelRectLock&) = delete;

    T& m_target;
    uint8_t* m_pPixels;
    int32_t m_nPitch;
};

#endif
