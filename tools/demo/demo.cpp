// A look at the engine on its own: the 800 x 600 window
// through the SDL platform and the software video driver, modes of sprites
// under controllers, a flame animated by an ".anim" script with sparks from
// an ".emitter" file (both texts and their pictures made here), a movie and
// a test video with sound made at start, and text in DejaVu Sans. Escape or
// closing the window quits.
//
//   dravonik-demo [--fullscreen] [--frames N [--screenshot FILE.png]]
//
// --frames N quits after N frames; with --screenshot the last frame is saved
// as a PNG picture first.
#include "demo_media.h"

#include "actioncontrollers.h"
#include "animsprite.h"
#include "font.h"
#include "gameapp.h"
#include "gamemode.h"
#include "keycodes.h"
#include "particle.h"
#include "sdl_audio.h"
#include "sdl_d3d7video.h"
#include "sdl_image.h"
#include "sdl_platform.h"
#include "sdl_truetype.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "pngwrite.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"
#include "tvk2/str.h"

#include "SDL.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const int WIDTH = 800;
const int HEIGHT = 600;
const char* const FONT_FOLDER = "/usr/share/fonts/truetype/dejavu";

// A picture whose pixel (x, y) is f(x, y), with or without alpha.
TVK::SmartPtr<Image> paint(int w, int h, bool alpha, const std::function<Color(int, int)>& f)
{
    SDL_Surface* s = createSDLSurface(w, h, getDriverPixelFormat(alpha), "demo picture");
    const int bytes = s->format->BytesPerPixel;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x)
            writePixelValue(row + x * bytes, bytes, colorToPixel(f(x, y), s->format));
    }
    return TVK::SmartPtr<Image>(new SDLImage(s, false));
}

uint8_t clampByte(float v)
{
    return (uint8_t)std::max(0.0f, std::min(255.0f, v));
}

// Coverage of a disc of radius r at (x, y) of a picture of side w, with a
// one-pixel soft rim.
float discCover(int x, int y, int w, float r)
{
    const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - w / 2.0f;
    return std::max(0.0f, std::min(1.0f, r - std::sqrt(dx * dx + dy * dy)));
}

TVK::SmartPtr<Image> background()
{
    return paint(WIDTH, HEIGHT, false, [](int x, int y) {
        const float t = y / (float)HEIGHT;
        // A few fixed stars over a night gradient.
        const unsigned h = (unsigned)(x * 7919 + y * 104729) * 2654435761u;
        if ((h >> 22) == 0 && y < 420)
            return Color(230, 230, 255);
        const float hill = 470.0f + 30.0f * std::sin(x / 90.0f);
        if (y > hill)
            return Color(20, clampByte(60 - (y - hill) * 0.1f), 40);
        return Color(clampByte(15 + 60 * t), clampByte(20 + 25 * t), clampByte(60 + 50 * t));
    });
}

TVK::SmartPtr<Image> ball(int side, const Color& c)
{
    return paint(side, side, true, [side, c](int x, int y) {
        const float light = 1.0f - 0.6f * std::hypot(x - side * 0.35f, y - side * 0.35f) / side;
        return Color(clampByte(c.red * light + 40), clampByte(c.green * light + 40), clampByte(c.blue * light + 40),
                     clampByte(255.0f * discCover(x, y, side, side / 2.0f - 1.0f)));
    });
}

TVK::SmartPtr<Image> glow(int side, const Color& c)
{
    return paint(side, side, true, [side, c](int x, int y) {
        const float d = std::hypot(x + 0.5f - side / 2.0f, y + 0.5f - side / 2.0f) / (side / 2.0f);
        const float a = std::max(0.0f, 1.0f - d);
        return Color(c.red, c.green, c.blue, clampByte(255.0f * a * a));
    });
}

// A square plate with stripes and a hole, so that turning shows.
TVK::SmartPtr<Image> plate(int side)
{
    return paint(side, side, true, [side](int x, int y) {
        const bool stripe = ((x + y) / 12) % 2 == 0;
        const float hole = discCover(x, y, side, side / 6.0f);
        const bool edge = x < 3 || y < 3 || x >= side - 3 || y >= side - 3;
        const Color c = edge ? Color(250, 220, 120) : (stripe ? Color(200, 90, 40) : Color(240, 160, 60));
        return Color(c.red, c.green, c.blue, clampByte(255.0f * (1.0f - hole)));
    });
}

// An arrow with a dark outline; its hot spot is the tip at (0, 0).
TVK::SmartPtr<Image> arrow()
{
    return paint(16, 24, true, [](int x, int y) {
        const bool inside = x <= y && x + y / 2 < 16 && y < 22;
        const bool border = inside && (x == 0 || x == y || x + y / 2 >= 14 || y >= 20);
        if (!inside)
            return Color(0, 0, 0, 0);
        return border ? Color(0, 0, 0) : Color(255, 255, 255);
    });
}

// One line of text on a transparent picture of its own size.
TVK::SmartPtr<Image> text(GameApp& app, const TVK::SmartPtr<Font>& font, const char* line, const Color& colour)
{
    TVK::SmartPtr<Font> f = font->clone();
    f->setTextColor(colour);
    f->setShadowOffset(2);
    TVK::SmartPtr<Image> image = app.createImage(f->getTextWidth(line) + 4, f->getLineHeight() + 4, true);
    f->drawString(image, 0, 0, line);
    return image;
}

TVK::SmartPtr<Sprite> place(GameMode* mode, const TVK::SmartPtr<Image>& image, float x, float y, int depth)
{
    TVK::SmartPtr<Sprite> sprite(new Sprite(image, Point(x, y), depth));
    mode->addSprite(sprite);
    return sprite;
}

// The sky, the title and the hills.
class SceneryMode : public GameMode {
public:
    SceneryMode(GameApp& app, const TVK::SmartPtr<Font>& title, const TVK::SmartPtr<Font>& body)
    {
        place(this, background(), 0, 0, 0);
        TVK::SmartPtr<Sprite> heading = place(this, text(app, title, "Dravonik", Color(255, 235, 170)), 40, 30, 1);
        heading->addController(new SCLinearFade(0.0f, 1.0f, 1.5f));
        place(this, text(app, body, "software renderer: tiles, rotation, scale, fades, tints, additive light",
                         Color(210, 220, 255)),
              42, 95, 1);
    }
};

// Sprites under controllers: turning plates, a bouncing ball, breathing
// glows and a drifting comet.
class ToysMode : public GameMode {
public:
    ToysMode() : GameMode(GameApp::MODE_SEE_THROUGH | GameApp::MODE_UPDATE_BELOW)
    {
        TVK::SmartPtr<Image> plateImage = plate(96);
        plateImage->alignHotspot(Font::ALIGN_CENTER);
        TVK::SmartPtr<Sprite> left = place(this, plateImage, 160, 260, 2);
        left->addController(new SCRotate(45.0f));
        TVK::SmartPtr<Sprite> right = place(this, plateImage, 640, 260, 2);
        right->addController(new SCRotate(-90.0f));
        right->addController(new SCSinusoidScale(0.6f, 1.2f, 0.25f));

        TVK::SmartPtr<Image> ballImage = ball(64, Color(60, 140, 230));
        ballImage->alignHotspot(Font::ALIGN_CENTER);
        m_ball = place(this, ballImage, 300, 430, 3);
        bounce();

        for (int i = 0; i < 3; ++i) {
            TVK::SmartPtr<Image> light = glow(128, i == 0 ? Color(255, 120, 40) : (i == 1 ? Color(80, 255, 120)
                                                                                          : Color(120, 140, 255)));
            light->alignHotspot(Font::ALIGN_CENTER);
            TVK::SmartPtr<Sprite> g = place(this, light, 420.0f + i * 70.0f, 250.0f + (i % 2) * 40.0f, 4);
            g->setBlendMode(Sprite::BLEND_ADD);
            g->addController(new SCSinusoidAlpha(0.2f, 1.0f, 0.3f + 0.15f * i));
        }

        TVK::SmartPtr<Image> cometImage = ball(24, Color(255, 255, 255));
        cometImage->alignHotspot(Font::ALIGN_CENTER);
        m_comet = place(this, cometImage, -30, 160, 5);
        m_comet->addController(new SCPulseColor(Color(200, 200, 120), Color(255, 255, 255), 3.0f));
        fly();
    }

    void update(float dt) override
    {
        // The finite paths start again when they end.
        if (m_ball->getControllerCount() == 0)
            bounce();
        if (m_comet->getControllerCount() == 1)
            fly();
    }

private:
    void bounce()
    {
        m_bLeft = !m_bLeft;
        const Point from = m_bLeft ? Point(300, 430) : Point(520, 430);
        const Point to = m_bLeft ? Point(520, 430) : Point(300, 430);
        m_ball->addController(new SCVerticalParabola(from, to, 330, 1.6f));
    }
    void fly()
    {
        m_comet->addController(new SCLinearPath(Point(-30, 160), Point(830, 200), 5.0f, 0));
    }

    TVK::SmartPtr<Sprite> m_ball;
    TVK::SmartPtr<Sprite> m_comet;
    bool m_bLeft = false;
};

// One tongue of a flame, 44 x 64, its base at the bottom centre; sway leans
// the tip sideways and height shortens it, so that four of them flicker.
TVK::SmartPtr<Image> flame(float sway, float height)
{
    return paint(44, 64, true, [sway, height](int x, int y) {
        const float v = (63.5f - y) / (63.0f * height);   // 0 at the base, 1 at the tip
        if (v > 1.0f)
            return Color(0, 0, 0, 0);
        const float centre = 22.0f + sway * v * v;
        const float halfWidth = 18.0f * std::sqrt(std::max(0.0f, 1.0f - v)) * (0.55f + 0.45f * (1.0f - v));
        const float d = std::fabs(x + 0.5f - centre) / std::max(halfWidth, 0.01f);
        if (d >= 1.0f)
            return Color(0, 0, 0, 0);
        const float core = (1.0f - d) * (1.0f - v);
        return Color(255, clampByte(90 + 165 * core), clampByte(20 + 200 * core * core),
                     clampByte(255.0f * std::min(1.0f, 3.0f * (1.0f - d))));
    });
}

// The flame's script: four pictures stood on their base, played forth and
// back, and a mirrored copy of the tallest for variety.
const char* const FLAME_SCRIPT = "# A campfire flame from the pictures flame1 to flame4.\n"
                                 "fps 12\n"
                                 "mload flame 1 4\n"
                                 "clone flame2 flame5\n"
                                 "hflip flame5\n"
                                 "minspos center bottom flame 1 5\n"
                                 "seq default loop\n"
                                 "madd flame 1 4\n"
                                 "add flame5 repeat 2\n"
                                 "madd flame 3 2\n";

// Sparks rising from the fire, white-hot to red as they cool.
const char* const SPARKS_EMITTER = "# Sparks over the campfire.\n"
                                   "image spark\n"
                                   "type rect\n"
                                   "rectsize 30 6\n"
                                   "emissionrate 30\n"
                                   "maxparticles 80\n"
                                   "lifetimerange 0.8 1.8\n"
                                   "fadefracrange 0.1 0.6\n"
                                   "startscalerange 0.8 1.2\n"
                                   "endscalerange 0.3 0.5\n"
                                   "speedrange -20 20 -110 -60\n"
                                   "accelerationrange -10 10 15 30\n"
                                   "blendmode additive\n"
                                   "palette sparkpalette\n";

// Puts the flame's script, the sparks' file and their pictures where the
// application finds them: a memory provider and the image cache.
void addEffectContent(GameApp& app)
{
    TVK::MemoryResourceProvider* files = new TVK::MemoryResourceProvider();
    const char* const texts[][2] = {{"demo/flame.anim", FLAME_SCRIPT}, {"demo/sparks.emitter", SPARKS_EMITTER}};
    for (const auto& entry : texts) {
        const size_t size = strlen(entry[1]);
        void* bytes = malloc(size + 1);
        memcpy(bytes, entry[1], size + 1);
        files->addResource(entry[0], TVK::SmartPtr<TVK::Resource>(new TVK::Resource((int32_t)size, bytes, true)));
    }
    app.addResourceProvider(files, true);
    const float sways[] = {0.0f, 5.0f, -3.0f, 2.0f};
    const float heights[] = {0.8f, 1.0f, 0.9f, 0.7f};
    for (int i = 0; i < 4; ++i)
        app.cacheImage(TVK::String::format("flame%d", i + 1), flame(sways[i], heights[i]), true);
    app.cacheImage("spark", glow(12, Color(255, 255, 255)), true);
    const Color cooling[] = {Color(255, 255, 220), Color(255, 210, 90), Color(255, 120, 30), Color(200, 40, 20)};
    app.cacheImage("sparkpalette", paint(4, 1, false, [&cooling](int x, int) { return cooling[x]; }), true);
}

// A campfire on the hill: the scripted flame, and sparks from an emitter
// that the mode advances every frame.
class CampfireMode : public GameMode {
public:
    explicit CampfireMode(GameApp& app) : GameMode(GameApp::MODE_SEE_THROUGH | GameApp::MODE_UPDATE_BELOW)
    {
        TVK::SmartPtr<AnimSprite> fire(new AnimSprite(app.getAnimation("demo/flame.anim"), 90, 478, 6));
        addSprite(fire);
        // The animation plays for as long as the sprite lives.
        fire->addController(new SCPlayAnimation(false));
        m_sparks = new ParticleEmitter(this);
        m_sparks->load("demo/sparks.emitter");
        m_sparks->setPosition(90, 456);
        m_sparks->setDepth(7);
    }

    void update(float dt) override { m_sparks->update(dt); }

private:
    TVK::SmartPtr<ParticleEmitter> m_sparks;
};

// The caption line, a frame counter redrawn every second, the screenshot
// and Escape.
class OverlayMode : public GameMode {
public:
    OverlayMode(GameApp& app, const TVK::SmartPtr<Font>& font, int frames, const std::string& screenshot)
        : GameMode(GameApp::MODE_SEE_THROUGH | GameApp::MODE_UPDATE_BELOW), m_app(app), m_font(font),
          m_nFrames(frames), m_sScreenshot(screenshot)
    {
        place(this, text(app, font, "Escape quits", Color(255, 255, 255)), 40, 555, 10);
        m_counter = place(this, TVK::SmartPtr<Image>(), 640, 555, 10);
    }

    void update(float dt) override
    {
        ++m_nFrame;
        if (m_nFrame % 30 == 1)
            m_counter->setImage(text(m_app, m_font, TVK::String::format("frame %d", m_nFrame).c_str(),
                                     Color(180, 255, 180)));
        if (m_nFrames > 0 && m_nFrame > m_nFrames) {
            if (!m_sScreenshot.empty())
                save();
            m_app.quit(0);
        }
    }

    bool onKeyDown(int key, int modifiers) override
    {
        if (key != Key::ESCAPE)
            return false;
        m_app.quit(0);
        return true;
    }

private:
    // The back buffer holds the frame drawn last.
    void save()
    {
        D3D7VideoDriver* video = dynamic_cast<D3D7VideoDriver*>(m_app.getVideoDriver());
        SDL_Surface* frame = video ? video->getBackBuffer() : nullptr;
        if (!frame)
            return;
        std::vector<uint8_t> rgb;
        rgb.reserve((size_t)frame->w * frame->h * 3);
        for (int y = 0; y < frame->h; ++y) {
            const uint8_t* bytes = static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch;
            const uint32_t* row = reinterpret_cast<const uint32_t*>(bytes);
            for (int x = 0; x < frame->w; ++x) {
                rgb.push_back((uint8_t)(row[x] >> 16));
                rgb.push_back((uint8_t)(row[x] >> 8));
                rgb.push_back((uint8_t)row[x]);
            }
        }
        writeBinaryFile(m_sScreenshot, encodePng(frame->w, frame->h, 3, rgb));
        printf("saved %s (%dx%d)\n", m_sScreenshot.c_str(), frame->w, frame->h);
    }

    GameApp& m_app;
    TVK::SmartPtr<Font> m_font;
    TVK::SmartPtr<Sprite> m_counter;
    int m_nFrames;
    int m_nFrame = 0;
    std::string m_sScreenshot;
};

TVK::SmartPtr<Font> loadFont(const char* name, int size)
{
    SDLTrueTypeFont* font = new SDLTrueTypeFont();
    TVK::SmartPtr<Font> held(font);
    font->load(name, size, 0);
    return held;
}

class DemoApp : public GameApp {
public:
    DemoApp(bool fullscreen, int frames, const std::string& screenshot)
        : m_bFullscreen(fullscreen), m_nFrames(frames), m_sScreenshot(screenshot)
    {
    }

    void init() override
    {
        SDLPlatform* platform = new SDLPlatform();
        platform->setVideoDriver(new D3D7VideoDriver());
        platform->setAudioDriver(new SDLAudioDriver());
        setPlatform(platform);
        initialize(WIDTH, HEIGHT, m_bFullscreen ? VMF_FULLSCREEN : 0, TVK::SmartPtr<Image>());
        setCaption("Dravonik demo");
        addResourceFolder(FONT_FOLDER, false);
        TVK::SmartPtr<Image> pointer = arrow();
        pointer->setHotspot(0, 0);
        setCursor(pointer);

        const TVK::SmartPtr<Font> title = loadFont("DejaVuSans-Bold.ttf", 48);
        const TVK::SmartPtr<Font> body = loadFont("DejaVuSans.ttf", 18);
        pushMode(new SceneryMode(*this, title, body));
        pushMode(new ToysMode());
        addEffectContent(*this);
        pushMode(new CampfireMode(*this));
        pushMode(createMediaDemoMode(*this));
        pushMode(new OverlayMode(*this, body, m_nFrames, m_sScreenshot));
    }

    // Closing the window quits without asking.
    void onQuitRequest() override { quit(0); }

private:
    bool m_bFullscreen;
    int m_nFrames;
    std::string m_sScreenshot;
};

} // namespace

int main(int argc, char** argv)
{
    bool fullscreen = false;
    int frames = 0;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--fullscreen") {
            fullscreen = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            frames = atoi(argv[++i]);
        } else if (arg == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            fprintf(stderr, "usage: dravonik-demo [--fullscreen] [--frames N [--screenshot FILE.png]]\n");
            return 2;
        }
    }
    if (!screenshot.empty() && frames <= 0)
        frames = 60;
    // The demo keeps no settings.
    disableSettingsWrite();
    try {
        DemoApp app(fullscreen, frames, screenshot);
        TVK::List<TVK::String> args;
        for (int i = 0; i < argc; ++i)
            args.append(argv[i]);
        app.setArgs(args);
        return app.run();
    } catch (const TVK::Exception& e) {
        fprintf(stderr, "dravonik-demo: %s: %s\n", e.className(), e.getMessage());
    } catch (const std::exception& e) {
        fprintf(stderr, "dravonik-demo: %s\n", e.what());
    }
    return 1;
}
