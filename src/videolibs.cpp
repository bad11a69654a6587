/*
 * Loads FFmpeg's five libraries with dlopen and fills one process-wide VideoLibs table with dlsym,
 * at most once per process. A single Loader holds the state: get and the thread preload starts
 * both call load under its mutex, so whichever comes second waits for, then reuses, the first's
 * result. loaded is set only after every function was found, which lets get and ifLoaded read it
 * without the lock; a failure leaves it null and keeps its message for every later get.
 */
#include "videolibs.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace {

enum Library { AVUTIL, AVCODEC, AVFORMAT, SWRESAMPLE, SWSCALE, LIBRARY_COUNT };

// The versions the game was built against: another major version is
// another binary interface.
const char* const LIBRARY_FILES[LIBRARY_COUNT] = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
    "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
};

// The libraries are the process's, so their entry points are too.
struct Loader {
    std::mutex mutex;
    bool tried = false;
    std::string error;
    VideoLibs libs{};
    std::atomic<const VideoLibs*> loaded{nullptr};
    std::thread thread;

    // Destroying a joinable std::thread calls std::terminate, so the preload thread is joined when
    // the process ends.
    ~Loader()
    {
        if (thread.joinable())
            thread.join();
    }

    // Under the mutex.
    void load()
    {
        if (tried)
            return;
        // Set before the first dlopen, so a failed load is never tried again.
        tried = true;
        void* handles[LIBRARY_COUNT];
        for (int i = 0; i < LIBRARY_COUNT; ++i) {
            // Bound at once, here, rather than call by call on the main thread.
            handles[i] = dlopen(LIBRARY_FILES[i], RTLD_NOW | RTLD_LOCAL);
            if (!handles[i]) {
                const char* why = dlerror();
                error = std::string("Can't load ") + LIBRARY_FILES[i] + " [" + (why ? why : "?") + "]";
                return;
            }
        }
// Each function of DRAVONIK_VIDEO_FUNCTIONS is looked up in its library and cast to its own
// pointer type; the first one missing stops the load with its name.
#define DRAVONIK_VIDEO_LOOKUP(library, name)                                                                       \
    if (void* found = dlsym(handles[library], #name)) {                                                            \
        libs.name = reinterpret_cast<decltype(libs.name)>(found);                                                  \
    } else {                                                                                                       \
        error = std::string("Can't find ") + #name + " in " + LIBRARY_FILES[library];                              \
        return;                                                                                                    \
    }
        DRAVONIK_VIDEO_FUNCTIONS(DRAVONIK_VIDEO_LOOKUP)
#undef DRAVONIK_VIDEO_LOOKUP
        loaded = &libs;
    }
};

Loader s_loader;

} // namespace

const VideoLibs& VideoLibs::get()
{
    TVK_TRACE();
    // Lock-free once loaded.
    if (const VideoLibs* libs = s_loader.loaded.load())
        return *libs;
    std::lock_guard<std::mutex> lock(s_loader.mutex);
    s_loader.load();
    if (!s_loader.loaded.load())
        TVK_THROWF(TVK::FatalErrorException, "VideoLibs::get : %s", s_loader.error.c_str());
    return s_loader.libs;
}

const VideoLibs* VideoLibs::ifLoaded()
{
    return s_loader.loaded.load();
}

void VideoLibs::preload()
{
    TVK_TRACE();
    std::lock_guard<std::mutex> lock(s_loader.mutex);
    if (s_loader.tried || s_loader.thread.joinable())
        return;
    // The thread takes the mutex itself; a get meanwhile blocks on it until the load is done.
    s_loader.thread = std::thread([] {
        std::lock_guard<std::mutex> inner(s_loader.mutex);
        s_loader.load();
    });
}
