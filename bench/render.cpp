// The software renderer on a typical scene, timed in the same run against
// SDL's own blit of the scene's unrotated alpha sprites (from copies in the
// screen's layout, SDL_DisplayFormatAlpha, its fastest case) and against one
// plain copy of an 800 x 600 32-bit frame. Runs headless (SDL's dummy video);
// each figure is the median of FRAMES runs. The renderer's figures come for
// one thread, four, and the machine's default, or only for THREADS.
//
//   bench_render [FRAMES [THREADS]]
#include "headless.h"

#include "gameapp.h"
#include "gamemode.h"
#include "sdl_d3d7video.h"
#include "softbatch.h"
#include "sdl_image.h"
#include "sdl_platform.h"
#include "sprite.h"

#include "tvk2/random.h"

#include "SDL.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

const int WIDTH = 800;
const int HEIGHT = 600;

class BenchApp : public GameApp {
};

// A disc with a soft rim in the driver's alpha format, or a plain gradient.
TVK::SmartPtr<Image> makePicture(int w, int h, bool alpha, uint32_t seed)
{
    SDL_Surface* s = createSDLSurface(w, h, getDriverPixelFormat(alpha), "bench");
    const float cx = w / 2.0f, cy = h / 2.0f, radius = std::min(w, h) / 2.0f - 1.0f;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            const float d = std::sqrt((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy));
            const float a = std::max(0.0f, std::min(1.0f, (radius - d) / 2.0f));
            const Color c((uint8_t)(seed * 37 + x), (uint8_t)(seed * 91 + y), (uint8_t)(seed * 13 + x + y),
                          alpha ? (uint8_t)(a * 255.0f) : 255);
            writePixelValue(row + x * s->format->BytesPerPixel, s->format->BytesPerPixel,
                            colorToPixel(c, s->format));
        }
    }
    return TVK::SmartPtr<Image>(new SDLImage(s, false));
}

// The scene: kinds of sprite by index, positions from a fixed seed.
struct Scene {
    TVK::SmartPtr<Image> background;
    std::vector<TVK::SmartPtr<Sprite>> plain;       // unrotated alpha sprites
    std::vector<TVK::SmartPtr<Sprite>> transformed; // rotated or scaled
    std::vector<TVK::SmartPtr<Sprite>> additive;
    std::vector<TVK::SmartPtr<Sprite>> particles;
};

Scene makeScene()
{
    TVK::Random random;
    random.seed(1234);
    Scene scene;
    scene.background = makePicture(WIDTH, HEIGHT, false, 7);
    std::vector<TVK::SmartPtr<Image>> pictures;
    for (int i = 0; i < 12; ++i) {
        const int side = 64 + (int)random.nextInt(0, 64);
        pictures.push_back(makePicture(side, 64 + (int)random.nextInt(0, 64), true, i));
    }
    TVK::SmartPtr<Image> dot = makePicture(12, 12, true, 99);
    for (int i = 0; i < 150; ++i) {
        TVK::SmartPtr<Image> picture = pictures[i % pictures.size()];
        const int x = random.nextInt(0, WIDTH - 65);
        const int y = random.nextInt(0, HEIGHT - 65);
        TVK::SmartPtr<Sprite> sprite(new Sprite(picture, x, y, 1 + i % 5));
        if (i < 20) {
            sprite->setRotation((float)random.nextInt(0, 359));
            sprite->setScale(0.75f + random.nextInt(0, 59) / 100.0f);
            scene.transformed.push_back(sprite);
        } else if (i < 30) {
            sprite->setBlendMode(Sprite::BLEND_ADD);
            scene.additive.push_back(sprite);
        } else {
            scene.plain.push_back(sprite);
        }
    }
    for (int i = 0; i < 200; ++i) {
        TVK::SmartPtr<Sprite> p(new Sprite(dot, Point(random.nextInt(0, WIDTH * 10 - 1) / 10.0f + 0.3f,
                                                      random.nextInt(0, HEIGHT * 10 - 1) / 10.0f + 0.3f),
                                           10));
        p->setOpacity(0.7f);
        p->setColor(Color(255, 200, 120));
        scene.particles.push_back(p);
    }
    return scene;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(5, atoi(argv[1])) : 200;

    BenchApp app;
    const Headless headless = startHeadless(app, WIDTH, HEIGHT);
    SDLPlatform* platform = headless.platform;
    D3D7VideoDriver* driver = headless.driver;
    // Every frame samples its turned and scaled sprites, as moving ones are:
    // bench_resample times the samples kept for still ones.
    driver->setResampleCache(false);

    Scene scene = makeScene();
    GameMode* full = new GameMode();
    full->addSprite(TVK::SmartPtr<Sprite>(new Sprite(scene.background, 0, 0, 0)));
    for (auto* group : {&scene.plain, &scene.transformed, &scene.additive, &scene.particles}) {
        for (auto& sprite : *group)
            full->addSprite(sprite);
    }
    app.pushMode(full);
    uint32_t last = app.getTicks(), next = last;
    app.runFrame(last, next, false);    // uploads every picture
    std::vector<TVK::SmartPtr<Sprite>> everything;
    const TVK::List<TVK::SmartPtr<Sprite>> all = full->getSprites();
    for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = all.getHead(); n; n = n->next)
        everything.push_back(n->value);

    // A group of sprites alone, drawn as a frame.
    const auto timeGroup = [&](const std::vector<TVK::SmartPtr<Sprite>>& group) {
        full->removeAllSprites();
        for (auto& sprite : group)
            full->addSprite(sprite);
        app.runFrame(last, next, false);
        // Whole frames: an unchanged frame would otherwise draw nothing.
        return medianMicros(runs, [&] {
            driver->refresh();
            driver->renderFrame();
        });
    };
    const std::vector<TVK::SmartPtr<Sprite>> backgroundOnly = {
        TVK::SmartPtr<Sprite>(new Sprite(scene.background, 0, 0, 0))};

    // SDL's blit of the unrotated alpha sprites, and its run-length encoded
    // path (pixel-identical output; the first blit encodes, untimed).
    SDL_Surface* screen = driver->getBackBuffer();
    std::vector<SDL_Surface*> sdlPictures;
    std::vector<SDL_Rect> places;
    for (auto& sprite : scene.plain) {
        SDLImage* image = dynamic_cast<SDLImage*>(sprite->getImage().get());
        sdlPictures.push_back(SDL_DisplayFormatAlpha(image->getSDLSurface()));
        places.push_back(SDL_Rect{(Sint16)sprite->getX(), (Sint16)sprite->getY(), 0, 0});
    }
    const auto blitAll = [&] {
        for (size_t i = 0; i < sdlPictures.size(); ++i) {
            SDL_Rect to = places[i];
            SDL_BlitSurface(sdlPictures[i], nullptr, screen, &to);
        }
    };
    const double sdlBlit = medianMicros(runs, blitAll);
    for (SDL_Surface* s : sdlPictures)
        SDL_SetAlpha(s, SDL_SRCALPHA | SDL_RLEACCEL, SDL_ALPHA_OPAQUE);
    blitAll();
    const double sdlRle = medianMicros(runs, blitAll);
    for (SDL_Surface* s : sdlPictures)
        SDL_FreeSurface(s);

    std::vector<uint32_t> from((size_t)WIDTH * HEIGHT, 0x123456), to((size_t)WIDTH * HEIGHT);
    const double copy = medianMicros(runs, [&] {
        memcpy(to.data(), from.data(), from.size() * 4);
        from[to[7] & 1023] ^= 1;
    });

    printf("scene: 800x600 background, %d sprites (%d rotated or scaled, %d additive), %d particles\n",
           (int)(scene.plain.size() + scene.transformed.size() + scene.additive.size()),
           (int)scene.transformed.size(), (int)scene.additive.size(), (int)scene.particles.size());
    printf("unrotated alpha sprites      %8.1f us (SDL_BlitSurface)\n", sdlBlit);
    printf("unrotated alpha sprites      %8.1f us (SDL_BlitSurface, SDL_RLEACCEL)\n", sdlRle);
    printf("800x600x32 frame copy        %8.1f us\n", copy);

    std::vector<int32_t> counts = {1, 4, softDefaultThreads()};
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    if (argc > 2)
        counts = {std::max(1, atoi(argv[2]))};
    for (int32_t threads : counts) {
        driver->setRenderThreads(threads);
        const double frame = timeGroup(everything);
        const double background = timeGroup(backgroundOnly);
        const double transformed = timeGroup(scene.transformed);
        const double additive = timeGroup(scene.additive);
        const double particles = timeGroup(scene.particles);
        const double subset = timeGroup(scene.plain);
        printf("\n%d thread%s\n", threads, threads == 1 ? "" : "s");
        printf("whole frame                  %8.1f us\n", frame);
        printf("  background                 %8.1f us\n", background);
        printf("  rotated or scaled sprites  %8.1f us\n", transformed);
        printf("  additive sprites           %8.1f us\n", additive);
        printf("  particles                  %8.1f us\n", particles);
        printf("unrotated alpha sprites      %8.1f us (renderer)\n", subset);
        printf("ratio unrotated subset / SDL blit : %.2f\n", subset / sdlBlit);
        printf("ratio unrotated subset / SDL RLE  : %.2f (aim: at most 1)\n", subset / sdlRle);
        printf("ratio whole frame / frame copy    : %.2f (aim: at most %s)\n", frame / copy,
               threads == 1 ? "25 on one core" : "15 on 4 cores");
    }
    platform->shutdown();
    return 0;
}
