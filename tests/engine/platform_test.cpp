/*
 * Checks that a TestPlatform keeps the scale it is given, starting at 1. When the platform is
 * built with a RecordingVideoDriver, each new scale is passed on to that driver as well.
 */
#include "platform.h"

#include "probemode.h"
#include "recordingvideo.h"
#include "testplatform.h"

#include <gtest/gtest.h>

TEST(Platform, SetScaleStoresItAndPassesItToAnInstalledDriver)
{
    Journal journal;
    // With null drivers, setScale must still store the value even though there is no driver to
    // pass it to.
    TestPlatform bare(&journal, nullptr, nullptr);
    EXPECT_EQ(bare.getScale(), 1.0f);
    bare.setScale(2.0f);
    EXPECT_EQ(bare.getScale(), 2.0f);

    TestPlatform withVideo(&journal, new RecordingVideoDriver(&journal), nullptr);
    EXPECT_EQ(withVideo.getVideoDriver()->getScale(), 1.0f);
    withVideo.setScale(1.5f);
    EXPECT_EQ(withVideo.getScale(), 1.5f);
    EXPECT_EQ(withVideo.getVideoDriver()->getScale(), 1.5f);
}
