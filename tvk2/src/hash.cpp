#include "tvk2/hash.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace TVK {

uint32_t hashString(const char* text)
{
    uint32_t h = 0;
    const char* p = text;
    do {
        h = h * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*p)));
    } while (*p++);
    return h;
}

namespace {
inline uint64_t mix(uint64_t a, uint64_t b)
{
    const __uint128_t r = static_cast<__uint128_t>(a) * b;
    return static_cast<uint64_t>(r) ^ static_cast<uint64_t>(r >> 64);
}
}  // namespace

uint32_t lookupHashString(const char* text)
{
    const size_t length = strlen(text);
    const uint64_t k0 = 0xa0761d6478bd642full, k1 = 0xe7037ed1a0b428dbull;
    uint64_t h = k0 ^ length;
    const char* p = text;
    size_t left = length;
    for (; left >= 8; left -= 8, p += 8) {
        uint64_t word;
        memcpy(&word, p, 8);
        h = mix(h ^ word, k1);
    }
    uint64_t tail = 0;
    memcpy(&tail, p, left);
    h = mix(h ^ tail, k1 ^ length);
    return static_cast<uint32_t>(h ^ (h >> 32));
}

int32_t hashBucketCountFor(int32_t n)
{
    static const int32_t primes[] = {5, 11, 23, 47, 97, 197, 397, 797, 1597, 3203, 6421};
    for (int32_t p : primes) {
        if (p >= n)
            return p;
    }
    return 6421;
}

void warnOldHashFormat()
{
    static std::atomic<bool> warned(false);
    if (!warned.exchange(true))
        fprintf(stderr, "WARNING : %s\n", "Hash::persistFrom : reading old format version 1");
}

} // namespace TVK
