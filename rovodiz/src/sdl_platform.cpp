// The SDL 1.2 platform: start-up, the event pump, the clock and the mouse.
#include "sdl_platform.h"

#include "audiodriver.h"
#include "gameapp.h"
#include "helpers.h"
#include "sdl_image.h"
#include "sdl_threads.h"
#include "sdl_video_base.h"
#include "sdl_truetype.h"
#include "videodriver.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

namespace {

// SDL 1.2 warps to unsigned 16-bit window coordinates.
Uint16 toWindowPixel(float value)
{
    TVK_TRACE();
    // Clamps to SDL 1.2's unsigned 16-bit range and truncates. Examples: -3 gives 0, 70000 gives
    // 65535, 12.7 gives 12.
    const int32_t pixel = value > 0.0f ? (value < 65535.0f ? (int32_t)value : 65535) : 0;
    return (Uint16)pixel;
}

} // namespace

// Keeps the GameApp current at construction, which is why the platform must be made after it; the
// image factory exists from the start.
SDLPlatform::SDLPlatform()
    : m_pApp(GameApp::getApp()), m_pVideoDriver(nullptr), m_pAudioDriver(nullptr),
      m_pImageFactory(new SDLImageFactory())
{
    TVK_TRACE();
    registerFontFactory("TrueType", TVK::SmartPtr<FontFactory>(new SDLTTFFactory()));
}

SDLPlatform::~SDLPlatform()
{
    TVK_TRACE();
    shutdown();
}

void SDLPlatform::setVideoDriver(IVideoDriver* driver)
{
    TVK_TRACE();
    TVK_ASSERT(!m_pVideoDriver);
    m_pVideoDriver = driver;
    // The driver gets the platform's current scale at install time.
    if (m_pVideoDriver)
        m_pVideoDriver->setScale(m_fScale);
    // SDL-based video drivers also get a pointer back to this platform.
    if (SDLVideoDriverBase* sdlVideo = dynamic_cast<SDLVideoDriverBase*>(driver))
        sdlVideo->setPlatform(this);
}

void SDLPlatform::setAudioDriver(IAudioDriver* driver)
{
    TVK_TRACE();
    TVK_ASSERT(!m_pAudioDriver);
    m_pAudioDriver = driver;
}

void SDLPlatform::init()
{
    TVK_TRACE();
    // Starts only SDL's core. SDL_INIT_NOPARACHUTE keeps SDL 1.2 from installing its own handlers
    // for fatal signals.
    if (SDL_Init(SDL_INIT_NOPARACHUTE) < 0)
        TVK_THROWF(TVK::FatalErrorException, "Could not initialize SDL : %s", SDL_GetError());
}

void SDLPlatform::shutdown()
{
    TVK_TRACE();
    // Both drivers are shut down before any of them is deleted. Each pointer is nulled after
    // deletion, so a second call, such as the one from the destructor, does nothing more.
    if (m_pVideoDriver)
        m_pVideoDriver->shutdown();
    if (m_pAudioDriver)
        m_pAudioDriver->shutdown();
    delete m_pImageFactory;
    m_pImageFactory = nullptr;
    delete m_pVideoDriver;
    m_pVideoDriver = nullptr;
    delete m_pAudioDriver;
    m_pAudioDriver = nullptr;
    // SDL_WasInit(0) is non-zero while any subsystem is running; SDL_Quit is skipped when nothing
    // was started.
    if (SDL_WasInit(0))
        SDL_Quit();
}

const char* SDLPlatform::getName() const
{
    TVK_TRACE();
    return "SDL Platform v1.0";
}

uint8_t SDLPlatform::queryAppState()
{
    TVK_TRACE();
    return SDL_GetAppState();
}

float SDLPlatform::effectiveScale() const
{
    TVK_TRACE();
    // A scale of 0 (or a negative one) would divide the pointer away.
    return m_fScale > 0.0f ? m_fScale : 1.0f;
}

void SDLPlatform::refreshMousePos()
{
    TVK_TRACE();
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    const float scale = effectiveScale();
    // Window pixels divided by the scale give logical pixels. Example: scale 2 and window point
    // (300, 201) give (150, 100).
    m_state.mouseX = (int32_t)(x / scale);
    m_state.mouseY = (int32_t)(y / scale);
}

void SDLPlatform::processEvents()
{
    TVK_TRACE();
    // Falls back to the current GameApp when none existed at construction.
    GameApp* app = m_pApp ? m_pApp : GameApp::getApp();
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl)) {
        // Without an application, events are still drained so SDL's queue does not fill up, but
        // nothing is dispatched.
        if (!app)
            continue;
        PlatformEvent event;
        switch (sdl.type) {
        case SDL_ACTIVEEVENT:
            event.type = PlatformEvent::ACTIVE;
            event.gain = sdl.active.gain != 0;
            event.state = sdl.active.state;
            event.appState = queryAppState();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            event.type = sdl.type == SDL_KEYDOWN ? PlatformEvent::KEY_DOWN : PlatformEvent::KEY_UP;
            event.key = sdl.key.keysym.sym;
            event.modifiers = sdl.key.keysym.mod;
            event.unicode = sdl.key.keysym.unicode;
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The refreshed state, not the event's coordinates, so that a
            // button reports where the pointer is now.
            refreshMousePos();
            event.x = m_state.mouseX;
            event.y = m_state.mouseY;
            if (sdl.type == SDL_MOUSEMOTION) {
                event.type = PlatformEvent::MOUSE_MOTION;
            } else {
                event.type = sdl.type == SDL_MOUSEBUTTONDOWN ? PlatformEvent::BUTTON_DOWN : PlatformEvent::BUTTON_UP;
                event.button = sdl.button.button;
            }
            break;
        case SDL_QUIT:
            event.type = PlatformEvent::QUIT;
            break;
        case SDL_VIDEORESIZE:
            event.type = PlatformEvent::VIDEO_RESIZE;
            break;
        default:
            // Other SDL event types are dropped without being dispatched.
            continue;
        }
        dispatchPlatformEvent(*app, event, m_state);
    }
    // Refreshed after the loop too, so getMousePos stays current in a frame with no mouse events.
    refreshMousePos();
}

uint32_t SDLPlatform::getTicks()
{
    TVK_TRACE();
    return SDL_GetTicks();
}

void SDLPlatform::delay(uint32_t milliseconds)
{
    TVK_TRACE();
    SDL_Delay(milliseconds);
}

bool SDLPlatform::isMouseButtonDown(int32_t button)
{
    TVK_TRACE();
    // SDL_BUTTON shifts a bit into SDL 1.2's 8-bit button state, so only buttons 1 to 8 can be
    // tested; others answer false.
    if (button < 1 || button > 8)
        return false;
    return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(button)) != 0;
}

int32_t SDLPlatform::getDoubleClickTime()
{
    TVK_TRACE();
    return 500;
}

void SDLPlatform::getMousePos(int32_t* x, int32_t* y)
{
    TVK_TRACE();
    if (x)
        *x = m_state.mouseX;
    if (y)
        *y = m_state.mouseY;
}

void SDLPlatform::setMousePos(int32_t x, int32_t y)
{
    TVK_TRACE();
    const float scale = effectiveScale();
    // Logical pixels are scaled up for the warp. Example: x 150 at scale 2 warps to window x 300.
    SDL_WarpMouse(toWindowPixel(x * scale), toWindowPixel(y * scale));
    // The logical position is stored at once, so getMousePos answers the new position before any
    // motion event arrives.
    m_state.mouseX = x;
    m_state.mouseY = y;
}

void SDLPlatform::openURL(const TVK::String& url)
{
    TVK_TRACE();
    ::openURL(url);
}

MutexImpl* SDLPlatform::createMutex()
{
    TVK_TRACE();
    // The caller takes ownership of the new mutex.
    return new SDLMutexImpl();
}

ImageFactory* SDLPlatform::getImageFactory()
{
    TVK_TRACE();
    return m_pImageFactory;
}
