#ifndef ROVODIZ_SDL_THREADS_H
#define ROVODIZ_SDL_THREADS_H

#include "threads.h"

#include "SDL.h"

// The SDL platform's lock: an SDL mutex, made by SDLPlatform::createMutex and
// owned by the engine Mutex that asked for it. Usable from the main and the
// audio thread.
class SDLMutexImpl : public MutexImpl {
public:
    // Throws TVK::FatalErrorException when SDL cannot make a mutex.
    SDLMutexImpl();
    ~SDLMutexImpl() override;

    void lock() override;
    void unlock() override;

private:
    SDLMutexImpl(const SDLMutexImpl&) = delete;
    SDLMutexImpl& operator=(const SDLMutexImpl&) = delete;

    SDL_mutex* m_pMutex;
};

#endif
