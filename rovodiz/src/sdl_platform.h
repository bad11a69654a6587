#ifndef ROVODIZ_SDL_PLATFORM_H
#define ROVODIZ_SDL_PLATFORM_H

#include "platform.h"
#include "platformevent.h"

#include "tvk2/str.h"

#include "SDL.h"

#include <cstdint>

class GameApp;
class SDLImageFactory;

// The program's IPlatform on SDL 1.2: starts and stops SDL, owns the video
// driver, the audio driver and the image factory, pumps SDL's events into the
// engine's event translation (dispatchPlatformEvent) and keeps the pointer
// in logical pixels (window pixels / scale). Its constructor registers the
// TrueType font factory. Main thread only; create it after the GameApp.
class SDLPlatform : public IPlatform {
public:
    SDLPlatform();
    ~SDLPlatform() override;

    // Takes ownership; each can be installed once (TVK::AssertFailException
    // "!m_pVideoDriver" / "!m_pAudioDriver").
    void setVideoDriver(IVideoDriver* driver);
    void setAudioDriver(IAudioDriver* driver);

    void init() override;
    // Drivers shut down and deleted, SDL stopped; harmless when repeated.
    void shutdown() override;
    const char* getName() const override;
    void processEvents() override;
    uint32_t getTicks() override;
    void delay(uint32_t milliseconds) override;
    bool isMouseButtonDown(int32_t button) override;
    // The usual desktop default; SDL 1.2 cannot ask the system.
    int32_t getDoubleClickTime() override;
    void getMousePos(int32_t* x, int32_t* y) override;
    void setMousePos(int32_t x, int32_t y) override;
    // The engine's openURL (helpers.h): the desktop's handler, not waited for.
    void openURL(const TVK::String& url) override;
    MutexImpl* createMutex() override;
    IVideoDriver* getVideoDriver() override { return m_pVideoDriver; }
    IAudioDriver* getAudioDriver() override { return m_pAudioDriver; }
    ImageFactory* getImageFactory() override;

protected:
    // SDL_GetAppState; a test under the dummy video driver, where it always
    // answers "active", supplies its own.
    virtual uint8_t queryAppState();

private:
    // The pointer from SDL's mouse state, in logical pixels.
    void refreshMousePos();
    float effectiveScale() const;

    GameApp* m_pApp;
    IVideoDriver* m_pVideoDriver;       // owned
    IAudioDriver* m_pAudioDriver;       // owned
    SDLImageFactory* m_pImageFactory;   // owned
    PlatformInputState m_state;         // pointer position and activation
};

#endif
