#ifndef ROVODIZ_PLATFORM_H
#define ROVODIZ_PLATFORM_H

#include "tvk2/str.h"

#include <cstdint>

class IAudioDriver;
class IVideoDriver;
class ImageFactory;
class MutexImpl;

// The process's platform: start and stop, the event pump, the clock, the
// mouse, opening a URL, making locks, and the drivers. The application takes
// it (GameApp::setPlatform), starts it and deletes it; the platform owns its
// video driver, audio driver and image factory. Positions are logical pixels.
class IPlatform {
public:
    IPlatform();
    virtual ~IPlatform();

    // Stores the display scale (window pixels per logical pixel) and passes it
    // to the video driver when one is installed; a driver installed later is
    // given the stored value by the platform.
    virtual void setScale(float scale);
    virtual float getScale() const;

    virtual void init() = 0;
    // Shuts the drivers and the platform down.
    virtual void shutdown() = 0;
    virtual const char* getName() const = 0;
    // Pumps every pending window event into the application's input operations.
    virtual void processEvents() = 0;
    // Milliseconds since the platform started.
    virtual uint32_t getTicks() = 0;
    virtual void delay(uint32_t milliseconds) = 0;
    // A button NUMBER (1 left, 2 middle, 3 right), unlike the engine's button
    // bits elsewhere (4 = right); the two agree for the left button only.
    virtual bool isMouseButtonDown(int32_t button) = 0;
    // The system's double-click interval in milliseconds.
    virtual int32_t getDoubleClickTime() = 0;
    virtual void getMousePos(int32_t* x, int32_t* y) = 0;
    virtual void setMousePos(int32_t x, int32_t y) = 0;
    // Hands a URL or document to the system's default handler.
    virtual void openURL(const TVK::String& url) = 0;
    // A new lock; the caller owns it.
    virtual MutexImpl* createMutex() = 0;
    // Null before the driver is installed.
    virtual IVideoDriver* getVideoDriver() = 0;
    virtual IAudioDriver* getAudioDriver() = 0;
    virtual ImageFactory* getImageFactory() = 0;

protected:
    float m_fScale;

private:
    IPlatform(const IPlatform&) = delete;
    IPlatform& operator=(const IPlatform&) = delete;
};

#endif
