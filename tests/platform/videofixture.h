#ifndef TESTS_PLATFORM_VIDEOFIXTURE_H
#define TESTS_PLATFORM_VIDEOFIXTURE_H

// The software video driver in a running application: an SDL platform on a
// manual clock, the driver at 800 x 600 in a window of SDL's dummy video,
// and helpers to make pictures and read the back buffer.
#include "gameapp.h"
#include "gamemode.h"
#include "sdl_d3d7video.h"
#include "sdl_image.h"
#include "sdl_platform.h"
#include "sprite.h"

#include "testplatform.h"

#include "tvk2/refcount.h"
#include "tvk2/resource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

// SDL's real platform with the clock under the test's control: frames run
// back to back, nothing sleeps.
class ClockedSDLPlatform : public SDLPlatform {
public:
    uint32_t getTicks() override { return m_nClock; }
    void delay(uint32_t milliseconds) override { m_nClock += milliseconds; }

private:
    uint32_t m_nClock = 1000;
};

// An application on that platform whose video driver is given (the software
// driver when null). Resources come from a memory provider.
class VideoTestApp : public GameApp {
public:
    explicit VideoTestApp(D3D7VideoDriver* driver = nullptr)
        : m_pDriver(driver ? driver : new D3D7VideoDriver()), m_pResources(new TVK::MemoryResourceProvider())
    {
        addResourceProvider(m_pResources, true);
    }

    // The window at 800 x 600 with these mode flags.
    void start(int flags = 0)
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        m_pPlatform = new ClockedSDLPlatform();
        m_pPlatform->setVideoDriver(m_pDriver);
        setPlatform(m_pPlatform);
        initialize(800, 600, flags, TVK::SmartPtr<Image>());
    }
    // A frame drawn and shown whole, as after a change of the window: the
    // pictures of a frame do not depend on what the last one changed.
    void frame()
    {
        m_pDriver->refresh();
        liveFrame();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // A frame as the game runs it: drawn where it differs from the last.
    void liveFrame() { runFrame(m_nLast, m_nNext, false); }
    void addResource(const std::string& name, const std::string& bytes)
    {
        void* data = malloc(bytes.size() ? bytes.size() : 1);
        memcpy(data, bytes.data(), bytes.size());
        m_pResources->addResource(name.c_str(), TVK::SmartPtr<TVK::Resource>(
                                                    new TVK::Resource((int32_t)bytes.size(), data, true)));
    }

    D3D7VideoDriver* driver() const { return m_pDriver; }
    SDL_Surface* back() const { return m_pDriver->getBackBuffer(); }
    // The back buffer's pixel as 0xRRGGBB.
    uint32_t rgb(int x, int y) const
    {
        const SDL_Surface* s = back();
        return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xffffff;
    }
    // A mode pushed on top, with the given extra flags.
    GameMode* push(int extraFlags = 0)
    {
        GameMode* mode = new GameMode(extraFlags);
        pushMode(mode);
        return mode;
    }

private:
    D3D7VideoDriver* m_pDriver;                 // owned by the platform once set
    ClockedSDLPlatform* m_pPlatform = nullptr;  // owned by the application
    TVK::MemoryResourceProvider* m_pResources;  // owned by the application
    uint32_t m_nLast = 1000;
    uint32_t m_nNext = 1000;
};

inline uint32_t packRGB(const Color& c)
{
    return ((uint32_t)c.red << 16) | ((uint32_t)c.green << 8) | c.blue;
}

// A picture in the driver's formats whose picture pixel (x, y) is f(x, y),
// written straight into a new SDL surface.
inline TVK::SmartPtr<Image> makeImage(int w, int h, bool alpha, const std::function<Color(int, int)>& f)
{
    SDL_Surface* surface = createSDLSurface(w, h, getDriverPixelFormat(alpha), "makeImage");
    const int bytes = surface->format->BytesPerPixel;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < w; ++x)
            writePixelValue(row + x * bytes, bytes, colorToPixel(f(x, y), surface->format));
    }
    return TVK::SmartPtr<Image>(new SDLImage(surface, false));
}

inline TVK::SmartPtr<Image> solidImage(int w, int h, const Color& c, bool alpha = false)
{
    TVK::SmartPtr<Image> image(new SDLImage(w, h, alpha, true));
    image->fill(c);
    return image;
}

inline TVK::SmartPtr<Sprite> addSprite(GameMode* mode, const TVK::SmartPtr<Image>& image, float x, float y,
                                      int depth = 0)
{
    TVK::SmartPtr<Sprite> sprite(new Sprite(image, Point(x, y), depth));
    mode->addSprite(sprite);
    return sprite;
}

// The rounded products of the renderer's rule (softraster.h).
inline int mul255(int v, int k)
{
    return (v * k + 127) / 255;
}
inline uint32_t alphaOver(const Color& s, int a, uint32_t d)
{
    const int dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
    const int r = (s.red * a + dr * (255 - a) + 127) / 255;
    const int g = (s.green * a + dg * (255 - a) + 127) / 255;
    const int b = (s.blue * a + db * (255 - a) + 127) / 255;
    return ((uint32_t)r << 16) | ((uint32_t)g << 8) | (uint32_t)b;
}

// Each channel within tolerance.
inline ::testing::AssertionResult nearRGB(uint32_t got, uint32_t want, int tolerance)
{
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = (int)((got >> shift) & 255) - (int)((want >> shift) & 255);
        if (d > tolerance || d < -tolerance)
            return ::testing::AssertionFailure() << std::hex << "0x" << got << " is not within " << std::dec
                                                 << tolerance << " of " << std::hex << "0x" << want;
    }
    return ::testing::AssertionSuccess();
}

// The log and the application of one test.
class VideoTest : public ::testing::Test {
protected:
    TempLog log;
    VideoTestApp app;
};

#endif
