/*
 * Produces pseudo-random numbers from a fixed-size table of 32-bit words. Seeding fills the table
 * and sets the index to its end. The first nextU32 then regenerates the whole table with twist and
 * hands out its words one by one through a bit-mixing step. Every other generator method derives
 * from nextU32.
 */
#include "tvk2/random.h"

#include <cstring>
#include <ctime>

namespace TVK {

Random::Random()
{
    // Seeded from the current time in seconds, so generators created within the same second give
    // the same sequence.
    seed(static_cast<uint32_t>(time(nullptr)));
}

void Random::seed(uint32_t value)
{
    m_state[0] = value;
    for (int32_t i = 1; i < N; ++i)
        m_state[i] = 1812433253u * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + static_cast<uint32_t>(i);
    m_nIndex = N;
}

void Random::seedArray(const uint32_t* words, int32_t count)
{
    // The fixed seed makes the result depend only on the words given; with no words, the generator
    // stays in that fixed-seed state.
    seed(19650218u);
    if (count <= 0 || !words)
        return;
    int32_t i = 1;
    int32_t j = 0;
    // Runs over the larger of the table size and the word count, so every word is mixed in and
    // every slot touched; both indices wrap.
    for (int32_t k = (N > count ? N : count); k; --k) {
        m_state[i] = (m_state[i] ^ ((m_state[i - 1] ^ (m_state[i - 1] >> 30)) * 1664525u)) + words[j] +
                     static_cast<uint32_t>(j);
        ++i;
        ++j;
        if (i >= N) {
            m_state[0] = m_state[N - 1];
            i = 1;
        }
        if (j >= count)
            j = 0;
    }
    for (int32_t k = N - 1; k; --k) {
        m_state[i] = (m_state[i] ^ ((m_state[i - 1] ^ (m_state[i - 1] >> 30)) * 1566083941u)) -
                     static_cast<uint32_t>(i);
        ++i;
        if (i >= N) {
            m_state[0] = m_state[N - 1];
            i = 1;
        }
    }
    // An all-zero table would stay zero through twist; a set top bit here rules that out.
    m_state[0] = 0x80000000u;
}

void Random::twist()
{
    static const uint32_t mag01[2] = {0u, 0x9908B0DFu};
    int32_t k = 0;
    for (; k < N - M; ++k) {
        const uint32_t y = (m_state[k] & 0x80000000u) | (m_state[k + 1] & 0x7FFFFFFFu);
        m_state[k] = m_state[k + M] ^ (y >> 1) ^ mag01[y & 1u];
    }
    for (; k < N - 1; ++k) {
        const uint32_t y = (m_state[k] & 0x80000000u) | (m_state[k + 1] & 0x7FFFFFFFu);
        m_state[k] = m_state[k + (M - N)] ^ (y >> 1) ^ mag01[y & 1u];
    }
    const uint32_t y = (m_state[N - 1] & 0x80000000u) | (m_state[0] & 0x7FFFFFFFu);
    m_state[N - 1] = m_state[M - 1] ^ (y >> 1) ^ mag01[y & 1u];
    m_nIndex = 0;
}

uint32_t Random::nextU32()
{
    if (m_nIndex >= N)
        twist();
    uint32_t y = m_state[m_nIndex++];
    y ^= (y >> 11);
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= (y >> 18);
    return y;
}

// The 32 bits become the top of the mantissa of a double in [1, 2); minus one
// leaves exactly u / 2^32.
double Random::toDouble(uint32_t u)
{
    const uint64_t bits = (uint64_t(0x3FF) << 52) | (uint64_t(u) << 20);
    double d;
    memcpy(&d, &bits, sizeof d);
    return d - 1.0;
}

double Random::nextDouble()
{
    return toDouble(nextU32());
}

int32_t Random::nextInt(int32_t min, int32_t max)
{
    // The span in 64 bits: max - min + 1 overflows 32 bits for wide ranges.
    const int64_t span = int64_t(max) - int64_t(min) + 1;
    // For min 1 and max 6, a double of 0.999 gives 1 + floor(5.994) = 6; the clamp keeps r at most
    // max.
    int64_t r = int64_t(min) + static_cast<int64_t>(nextDouble() * static_cast<double>(span));
    if (r > max)
        r = max;
    return static_cast<int32_t>(r);
}

double Random::nextFloat(double min, double max)
{
    return min + nextDouble() * (max - min);
}

bool Random::nextBool()
{
    return nextDouble() < 0.5;
}

} // namespace TVK
