/*
 * Checks that modeFlagsToBpp reads only the flag bits 4 and 8: 4, 8 and 4|8 give 16, 24 and 32,
 * and other bits are ignored. bppToModeFlags maps 15 and 16 to 4, 24 to 8, 32 to 12, and any other
 * depth to 0.
 */
#include "videodriver.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(VideoModeFlags, DepthBitsTranslateBothWays)
{
    struct Case {
        int32_t flags, bpp;
    };
    const Case toBpp[] = {
        {0, 0}, {4, 16}, {8, 24}, {12, 32}, {13, 32}, {16, 0}, {1 | 2 | 16, 0}, {8 | 16 | 1, 24}, {-1, 32},
    };
    for (const Case& c : toBpp)
        EXPECT_EQ(modeFlagsToBpp(c.flags), c.bpp) << "flags " << c.flags;

    const Case toFlags[] = {
        {4, 15}, {4, 16}, {8, 24}, {12, 32}, {0, 8}, {0, 0}, {0, 17}, {0, -32},
    };
    for (const Case& c : toFlags)
        EXPECT_EQ(bppToModeFlags(c.bpp), c.flags) << "bpp " << c.bpp;
}
