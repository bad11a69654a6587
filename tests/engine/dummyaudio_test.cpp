/*
 * Checks that the silent audio driver takes every request and does nothing with it. Each play call
 * returns -1 on any channel, nothing ever reports as playing, and the driver keeps no reference to
 * what it was given. Volumes are stored exactly as set, without clamping. Loaders exist only
 * between init and shutdown. Loaded sounds ignore volume changes and stay at 1.0. Each test builds
 * its own driver, so no state passes from one test to the next.
 */
#include "dummyaudio.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(DummyAudioDriver, AcceptsEverySoundRequestAndPlaysNothing)
{
    DummyAudioDriver driver;
    ASSERT_TRUE(driver.init());
    TVK::SmartPtr<Sample> sample = driver.getSampleLoader()->load("click");
    // Negative, ordinary and far out-of-range channels all get the same answer, looped or not, so
    // no channel number changes the result.
    for (int32_t channel : {-1, 0, 7, 15, 1000}) {
        EXPECT_EQ(driver.playSample(sample, false, channel), -1) << channel;
        EXPECT_EQ(driver.playSample(sample, true, channel), -1) << channel;
        EXPECT_FALSE(driver.isChannelPlaying(channel)) << channel;
    }
    // The driver keeps no reference to what it was asked to play.
    EXPECT_EQ(sample->getRefCount(), 1);
    TVK::SmartPtr<Music> music = driver.getMusicLoader()->load("theme");
    driver.playMusic(music, true);
    EXPECT_FALSE(driver.isMusicPlaying());
    EXPECT_EQ(music->getRefCount(), 1);
}

TEST(DummyAudioDriver, VolumesAreStoredUnclamped)
{
    DummyAudioDriver driver;
    EXPECT_EQ(driver.getSoundVolume(), 1.0f);
    EXPECT_EQ(driver.getMusicVolume(), 1.0f);
    driver.setSoundVolume(2.5f);
    driver.setMusicVolume(-0.5f);
    EXPECT_EQ(driver.getSoundVolume(), 2.5f);
    EXPECT_EQ(driver.getMusicVolume(), -0.5f);
}

TEST(DummyAudioDriver, LoadersExistOnlyBetweenInitAndShutdown)
{
    DummyAudioDriver driver;
    EXPECT_EQ(driver.getSampleLoader(), nullptr);
    EXPECT_EQ(driver.getMusicLoader(), nullptr);
    driver.init();
    IResourceLoader<Sample>* samples = driver.getSampleLoader();
    ASSERT_NE(samples, nullptr);
    ASSERT_NE(driver.getMusicLoader(), nullptr);
    // A second init keeps the loaders the caches already hold.
    driver.init();
    EXPECT_EQ(driver.getSampleLoader(), samples);
    driver.shutdown();
    EXPECT_EQ(driver.getSampleLoader(), nullptr);
    EXPECT_EQ(driver.getMusicLoader(), nullptr);
}

TEST(DummyAudioDriver, LoadedSoundsAreSilentWithFullVolume)
{
    DummyAudioDriver driver;
    driver.init();
    // The loaders hand back a fresh object with a reference count of 1 for any name, including one
    // that matches no file and, for music, the empty name.
    TVK::SmartPtr<Sample> sample = driver.getSampleLoader()->load("no such sample anywhere");
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->getRefCount(), 1);
    sample->setVolume(0.25f);
    EXPECT_EQ(sample->getVolume(), 1.0f);
    TVK::SmartPtr<Music> music = driver.getMusicLoader()->load("");
    ASSERT_TRUE(music);
    music->setVolume(0.0f);
    EXPECT_EQ(music->getVolume(), 1.0f);
}
