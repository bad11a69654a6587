/*
 * Checks that a Mutex can only be built once a GameApp exists and has a platform, and that it
 * forwards each lock and unlock to the MutexImpl the platform creates. It also checks that this
 * impl is deleted when the Mutex dies. A counting platform records each call in plain integers
 * that the test reads afterwards.
 */
#include "threads.h"

#include "gameapp.h"
#include "probemode.h"
#include "testplatform.h"

#include "tvk2/error.h"

#include <gtest/gtest.h>

namespace {

// Counts what reaches the platform's lock.
class CountingMutexImpl : public MutexImpl {
public:
    CountingMutexImpl(int* locks, int* unlocks, int* deletes) : m_pLocks(locks), m_pUnlocks(unlocks), m_pDeletes(deletes) {}
    ~CountingMutexImpl() override { ++*m_pDeletes; }
    void lock() override { ++*m_pLocks; }
    void unlock() override { ++*m_pUnlocks; }

private:
    int* m_pLocks;
    int* m_pUnlocks;
    int* m_pDeletes;
};

class CountingPlatform : public TestPlatform {
public:
    explicit CountingPlatform(Journal* journal) : TestPlatform(journal, nullptr, nullptr) {}
    // Each mutex it makes gets pointers to this platform's counters, so the counts stay readable
    // after the impl is deleted.
    MutexImpl* createMutex() override { return new CountingMutexImpl(&locks, &unlocks, &deletes); }

    int locks = 0;
    int unlocks = 0;
    int deletes = 0;
};

} // namespace

TEST(Mutex, NeedsARunningApplicationWithAPlatform)
{
    ASSERT_EQ(GameApp::getApp(), nullptr);
    EXPECT_THROW(Mutex(), TVK::BadStateException);
    TempLog log;
    // Even with an application present, construction fails until setPlatform has run.
    GameApp app;    // no platform yet
    EXPECT_THROW(Mutex(), TVK::BadStateException);
}

TEST(Mutex, ForwardsToThePlatformsLockAndDeletesIt)
{
    Journal journal;
    TempLog log;
    GameApp app;
    CountingPlatform* platform = new CountingPlatform(&journal);
    app.setPlatform(platform);
    {
        Mutex mutex;
        {
            MutexLock hold(mutex);
            EXPECT_EQ(platform->locks, 1);
            EXPECT_EQ(platform->unlocks, 0);
        }
        // Leaving the MutexLock's scope is what unlocks, giving exactly one lock and one unlock.
        EXPECT_EQ(platform->unlocks, 1);
    }
    EXPECT_EQ(platform->deletes, 1);
}
