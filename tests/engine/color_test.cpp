/*
 * Checks that Color packs into one 32-bit word that also serves as its hash key, that all four
 * channels count in equality, and that TVK::Hash keeps colors differing only in alpha as separate
 * keys.
 */
#include "color.h"

#include "approx.h"

#include "tvk2/hash.h"

#include <gtest/gtest.h>

TEST(Color, PackedFormIsRedAlphaBlueGreenFromTheTopByte)
{
    // Color(1, 2, 3, 4) packs as 0x01040302: red 01, alpha 04, blue 03, green 02; a color given
    // three channels gets alpha 0xFF.
    const struct {
        Color c;
        uint32_t packed;
    } cases[] = {
        {Color(), 0x00FF0000u},          // opaque black
        {Color(1, 2, 3, 4), 0x01040302u},
        {Color(0xAB, 0xCD, 0xEF), 0xABFFEFCDu},
        {Color(255, 255, 255, 0), 0xFF00FFFFu},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.c.pack(), c.packed) << c.c;
        EXPECT_EQ(hashKey(c.c), c.packed) << c.c;
    }
}

TEST(Color, EveryChannelTakesPartInEquality)
{
    const Color base(10, 20, 30, 40);
    EXPECT_TRUE(base == Color(10, 20, 30, 40));
    for (const Color& other : {Color(11, 20, 30, 40), Color(10, 21, 30, 40), Color(10, 20, 31, 40),
                               Color(10, 20, 30, 41)}) {
        EXPECT_TRUE(base != other) << other;
        EXPECT_FALSE(base == other) << other;
    }
}

TEST(Color, KeysAHashTable)
{
    TVK::Hash<Color, int> names(5);
    names.set(Color(255, 0, 0), 1);
    names.set(Color(255, 0, 0, 128), 2);
    names.set(Color(0, 0, 255), 3);
    // Setting an existing key replaces its value, so the size stays 3.
    names.set(Color(255, 0, 0), 4);
    EXPECT_EQ(names.size(), 3);
    EXPECT_EQ(names.get(Color(255, 0, 0)), 4);
    EXPECT_EQ(names.get(Color(255, 0, 0, 128)), 2);
    EXPECT_EQ(names.get(Color(0, 0, 255)), 3);
    EXPECT_FALSE(names.hasKey(Color()));
}
