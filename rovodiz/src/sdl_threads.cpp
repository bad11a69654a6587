/*
 * Wraps one SDL mutex: the constructor makes it or throws, the destructor destroys it, and lock
 * and unlock pass straight to SDL.
 */
#include "sdl_threads.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

SDLMutexImpl::SDLMutexImpl() : m_pMutex(SDL_CreateMutex())
{
    TVK_TRACE();
    // No object is left holding a null mutex.
    if (!m_pMutex)
        TVK_THROWF(TVK::FatalErrorException, "SDLMutexImpl : SDL_CreateMutex failed : %s", SDL_GetError());
}

SDLMutexImpl::~SDLMutexImpl()
{
    TVK_TRACE();
    SDL_DestroyMutex(m_pMutex);
}

// Traced like Mutex::lock: the trace stack is per thread.
void SDLMutexImpl::lock()
{
    TVK_TRACE();
    SDL_mutexP(m_pMutex);
}

void SDLMutexImpl::unlock()
{
    TVK_TRACE();
    SDL_mutexV(m_pMutex);
}
