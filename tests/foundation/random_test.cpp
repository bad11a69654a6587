#include "tvk2/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

using TVK::Random;

TEST(Random, SeedMatchesTheReferenceGenerator)
{
    // The seeds include zero and the largest word, the two ends of the seed range.
    for (uint32_t seed : {0u, 1u, 5489u, 0xFFFFFFFFu}) {
        Random r;
        r.seed(seed);
        std::mt19937 oracle(seed);
        // 2000 outputs cross the twist three times.
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(r.nextU32(), oracle()) << "seed " << seed << " output " << i;
    }
}

TEST(Random, KnownOutputs)
{
    Random r;
    r.seed(5489);
    // Fixed values pin the stream on their own, without relying on the library generator.
    EXPECT_EQ(r.nextU32(), 3499211612u);
    EXPECT_EQ(r.nextU32(), 581869302u);
    r.seed(1);
    EXPECT_EQ(r.nextU32(), 1791095845u);

    const uint32_t key[] = {0x123, 0x234, 0x345, 0x456};
    r.seedArray(key, 4);
    for (uint32_t expected : {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u})
        EXPECT_EQ(r.nextU32(), expected);
}

TEST(Random, SeedArrayWithoutWordsIsThePlainSeed)
{
    Random a, b;
    // An empty key (null pointer, zero words) must give the same stream as a plain seed with the
    // constant given to b.
    a.seedArray(nullptr, 0);
    b.seed(19650218u);
    EXPECT_EQ(a.nextU32(), b.nextU32());
}

TEST(Random, DoubleEdges)
{
    EXPECT_EQ(Random::toDouble(0), 0.0);
    EXPECT_EQ(Random::toDouble(0xFFFFFFFFu), 1.0 - 1.0 / 4294967296.0);
    EXPECT_EQ(Random::toDouble(0x80000000u), 0.5);
}

TEST(Random, RangesStayInsideTheirEnds)
{
    Random r;
    r.seed(42);
    int ones = 0;
    for (int i = 0; i < 20000; ++i) {
        EXPECT_EQ(r.nextInt(3, 3), 3);
        const int32_t bit = r.nextInt(0, 1);
        ASSERT_TRUE(bit == 0 || bit == 1);
        ones += bit;
        const int32_t wide = r.nextInt(INT_MIN, INT_MAX);   // no overflow in the span
        (void)wide;
        const int32_t negative = r.nextInt(-5, -2);
        ASSERT_GE(negative, -5);
        ASSERT_LE(negative, -2);
        const double f = r.nextFloat(-1.5, 2.5);
        ASSERT_GE(f, -1.5);
        ASSERT_LT(f, 2.5);
    }
    // Half of 20000 fair bits is 10000; a margin of 500 leaves room for chance.
    EXPECT_NEAR(ones, 10000, 500);
}

TEST(Random, AStoredSeedRepeatsTheSequence)
{
    // Saved scene layouts rely on seed + nextInt repeating exactly.
    Random a, b;
    a.seed(0xC0FFEE);
    b.seed(0xC0FFEE);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.nextInt(0, 99), b.nextInt(0, 99));
}

TEST(Random, IntScalesTheDouble)
{
    Random a, b;
    a.seed(7);
    b.seed(7);
    for (int i = 0; i < 100; ++i) {
        const double d = b.nextDouble();
        // The span is 19 - 10 + 1 = 10, so d = 0.37 gives 10 + 3 = 13.
        ASSERT_EQ(a.nextInt(10, 19), 10 + static_cast<int32_t>(d * 10));
    }
}
