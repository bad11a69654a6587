#ifndef ROVODIZ_THREADS_H
#define ROVODIZ_THREADS_H

// The platform's lock primitive, made by IPlatform::createMutex; the caller
// owns it.
class MutexImpl {
public:
    virtual ~MutexImpl() {}
    virtual void lock() = 0;
    virtual void unlock() = 0;
};

// The engine's lock, for data shared between the main thread and the audio
// thread. Made on the main thread while the application runs with a platform;
// lock and unlock may be called from either thread.
class Mutex {
public:
    // Throws TVK::BadStateException when there is no running application with
    // a platform, or the platform makes no lock.
    Mutex();
    virtual ~Mutex();

    virtual void lock();
    virtual void unlock();

private:
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    MutexImpl* m_pImpl;     // owned
};

// Holds a Mutex for the length of a scope, released on every way out.
class MutexLock {
public:
    explicit MutexLock(Mutex& mutex) : m_mutex(mutex) { m_mutex.lock(); }
    ~MutexLock() { m_mutex.unlock(); }

private:
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

    Mutex& m_mutex;
};

#endif
