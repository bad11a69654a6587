#include "threads.h"

#include "gameapp.h"
#include "platform.h"

#include "tvk2/error.h"

Mutex::Mutex() : m_pImpl(nullptr)
{
    TVK_TRACE();
    GameApp* app = GameApp::getApp();
    IPlatform* platform = app ? app->getPlatform() : nullptr;
    if (!platform)
        TVK_THROW(TVK::BadStateException, "Mutex::Mutex : no running application with a platform");
    m_pImpl = platform->createMutex();
    if (!m_pImpl)
        TVK_THROW(TVK::BadStateException, "Mutex::Mutex : the platform made no lock");
}

Mutex::~Mutex()
{
    TVK_TRACE();
    delete m_pImpl;
}

// The trace stack is per thread, so tracing here is safe on the audio thread.
void Mutex::lock()
{
    TVK_TRACE();
    m_pImpl->lock();
}

void Mutex::unlock()
{
    TVK_TRACE();
    m_pImpl->unlock();
}
