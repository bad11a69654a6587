// Pictures drawn at a fixed scale that stays put, as on the differences
// screen: two 1240 x 526 pictures at half scale, four frames over each and
// a dozen patches, on a full-screen background. Times a whole frame on one
// thread with the samples kept from frame to frame against the same frame
// resampled every frame, in the same run, and checks that both give the same
// pixels. Runs headless (SDL's dummy video); each figure is the median of
// FRAMES runs.
//
//   bench_resample [FRAMES]
#include "headless.h"

#include "gameapp.h"
#include "gamemode.h"
#include "sdl_d3d7video.h"
#include "sdl_image.h"
#include "sdl_platform.h"
#include "sprite.h"

#include "SDL.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

const int WIDTH = 800;
const int HEIGHT = 600;
const int PICTURE_W = 1240;
const int PICTURE_H = 526;

class BenchApp : public GameApp {
};

// A gradient picture; with a border, transparent inside it.
TVK::SmartPtr<Image> makePicture(int w, int h, uint32_t seed, int border)
{
    const bool alpha = border > 0;
    SDL_Surface* s = createSDLSurface(w, h, getDriverPixelFormat(alpha), "bench");
    for (int y = 0; y < h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            const bool edge = x < border || y < border || x >= w - border || y >= h - border;
            const Color c((uint8_t)(seed * 37 + x), (uint8_t)(seed * 91 + y), (uint8_t)(seed * 13 + x + y),
                          !alpha || edge ? 255 : 0);
            writePixelValue(row + x * s->format->BytesPerPixel, s->format->BytesPerPixel,
                            colorToPixel(c, s->format));
        }
    }
    return TVK::SmartPtr<Image>(new SDLImage(s, false));
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(5, atoi(argv[1])) : 200;

    BenchApp app;
    const Headless headless = startHeadless(app, WIDTH, HEIGHT);
    SDLPlatform* platform = headless.platform;
    D3D7VideoDriver* driver = headless.driver;
    driver->setRenderThreads(1);

    GameMode* mode = new GameMode();
    mode->addSprite(TVK::SmartPtr<Sprite>(new Sprite(makePicture(WIDTH, HEIGHT, 3, 0), 0, 0, 0)));
    for (int k = 0; k < 2; ++k) {
        const float y = k == 0 ? 6.0f : 269.0f;
        TVK::SmartPtr<Sprite> picture(new Sprite(makePicture(PICTURE_W, PICTURE_H, 10 + k, 0), 181, y, 1));
        picture->setScale(0.5f);
        mode->addSprite(picture);
        for (int j = 0; j < 4; ++j) {
            TVK::SmartPtr<Sprite> frame(new Sprite(makePicture(PICTURE_W, PICTURE_H, 20 + j, 6 + 4 * j), 181, y, 2));
            frame->setScale(0.5f);
            mode->addSprite(frame);
        }
        for (int j = 0; j < 6; ++j) {
            TVK::SmartPtr<Sprite> patch(
                new Sprite(makePicture(90, 70, 30 + j, 8), 200.0f + 90 * j + 0.5f * k, y + 40.0f + 25 * j, 3));
            patch->setScale(0.5f);
            mode->addSprite(patch);
        }
    }
    app.pushMode(mode);
    uint32_t last = app.getTicks(), next = last;
    app.runFrame(last, next, false);    // uploads every picture

    const SDL_Surface* back = driver->getBackBuffer();
    const auto pixels = [back] {
        std::string rgb;
        for (int y = 0; y < back->h; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(back->pixels) + y * back->pitch);
            for (int x = 0; x < back->w; ++x) {
                const uint32_t p = row[x] & 0xffffff;
                rgb.append(reinterpret_cast<const char*>(&p), 3);
            }
        }
        return rgb;
    };
    // Whole frames: an unchanged frame would otherwise draw nothing.
    const auto wholeFrame = [&] {
        driver->refresh();
        driver->renderFrame();
    };
    driver->setResampleCache(false);
    wholeFrame();
    const std::string everyFramePixels = pixels();
    const double everyFrame = medianMicros(runs, wholeFrame);
    driver->setResampleCache(true);
    wholeFrame();
    wholeFrame();
    const std::string keptPixels = pixels();
    const double kept = medianMicros(runs, wholeFrame);

    printf("differences screen: 800x600 background, 2 pictures %dx%d at half scale, 8 frames, 12 patches; 1 thread\n",
           PICTURE_W, PICTURE_H);
    printf("whole frame, resampled every frame  %8.1f us\n", everyFrame);
    printf("whole frame, samples kept           %8.1f us (%d quads, %.1f MB kept)\n", kept,
           driver->getBatch().getCachedCount(), driver->getBatch().getCachedBytes() / 1048576.0);
    printf("ratio kept / resampled every frame : %.2f\n", kept / everyFrame);
    printf("same pixels                        : %s\n", keptPixels == everyFramePixels ? "yes" : "NO");
    platform->shutdown();
    return keptPixels == everyFramePixels ? 0 : 1;
}
