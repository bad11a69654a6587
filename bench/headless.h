// What the renderer benchmarks share: the game application started
// headless on the software driver, and the median time of repeated runs.
#ifndef BENCH_HEADLESS_H
#define BENCH_HEADLESS_H

#include "gameapp.h"
#include "sdl_d3d7video.h"
#include "sdl_platform.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

struct Headless {
    SDLPlatform* platform;   // owned by the application; call shutdown() when done
    D3D7VideoDriver* driver; // owned by the platform
};

// Starts APP at width x height on the software driver and SDL's dummy
// video (unless SDL_VIDEODRIVER names another), unpaced, without a cursor
// and without writing the player's settings.
inline Headless startHeadless(GameApp& app, int width, int height)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    disableSettingsWrite();
    SDLPlatform* platform = new SDLPlatform();
    D3D7VideoDriver* driver = new D3D7VideoDriver();
    platform->setVideoDriver(driver);
    app.setPlatform(platform);
    app.initialize(width, height, 0, TVK::SmartPtr<Image>());
    app.setFrameRate(0);
    app.showCursor(false);
    return {platform, driver};
}

// The median time of one call, in microseconds.
inline double medianMicros(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

#endif
