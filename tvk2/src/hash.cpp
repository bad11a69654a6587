#include "tvk2/hash.h"

#include <atomic>
#include <cstdio>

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
