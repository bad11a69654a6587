/*
 * Hashes NUL-terminated strings two ways: a simple multiply-by-31 sum, and a faster mix of word
 * reads meant for lookups. It also picks bucket counts from a fixed prime table and prints a
 * one-time warning about an old stored hash format.
 */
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
        // Each char is sign-extended, and the loop also folds in the terminating NUL, so "" hashes
        // to 0 and "a" to 97 * 31 = 3007.
        h = h * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*p)));
    } while (*p++);
    return h;
}

namespace {
inline uint64_t mix(uint64_t a, uint64_t b)
{
    // The 128-bit product, a GCC and Clang extension, is folded by xoring its two halves.
    const __uint128_t r = static_cast<__uint128_t>(a) * b;
    return static_cast<uint64_t>(r) ^ static_cast<uint64_t>(r >> 64);
}
inline uint64_t read8(const char* p)
{
    uint64_t v;
    memcpy(&v, p, 8);
    return v;
}
inline uint64_t read4(const char* p)
{
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}
}  // namespace

// Every read is a whole word inside the text: the tail is taken as words
// that overlap bytes already read, never gathered byte by byte into a word,
// which would stall the word's load until those byte stores retire.
uint32_t lookupHashString(const char* text)
{
    const size_t length = strlen(text);
    const uint64_t k0 = 0xa0761d6478bd642full, k1 = 0xe7037ed1a0b428dbull;
    const char* p = text;
    uint64_t h = k0, a = 0, b = 0;
    if (length <= 16) {
        if (length >= 4) {
            // mid is 0 for lengths 4 to 7 and 4 for lengths 8 to 16. For example, length 12 reads
            // at offsets 0, 4, 8 and 4 again, covering every byte with 4-byte words without going
            // past the end.
            const size_t mid = (length >> 3) << 2;
            a = read4(p) << 32 | read4(p + mid);
            b = read4(p + length - 4) << 32 | read4(p + length - 4 - mid);
        } else if (length > 0) {
            a = static_cast<uint64_t>(static_cast<uint8_t>(p[0])) << 16 |
                static_cast<uint64_t>(static_cast<uint8_t>(p[length / 2])) << 8 |
                static_cast<uint8_t>(p[length - 1]);
        }
    } else {
        size_t left = length;
        // Leaves 1 to 16 bytes. For example, length 20 mixes bytes 0..15, then a and b read bytes
        // 4..11 and 12..19, overlapping the block.
        for (; left > 16; left -= 16, p += 16)
            h = mix(read8(p) ^ k1, read8(p + 8) ^ h);
        a = read8(p + left - 16);
        b = read8(p + left - 8);
    }
    h = mix(k1 ^ length, mix(a ^ k1, b ^ h));
    return static_cast<uint32_t>(h ^ (h >> 32));
}

int32_t hashBucketCountFor(int32_t n)
{
    static const int32_t primes[] = {5, 11, 23, 47, 97, 197, 397, 797, 1597, 3203, 6421};
    for (int32_t p : primes) {
        // Returns the smallest listed prime of at least n, so 100 gives 197; anything above 6421
        // still gets 6421.
        if (p >= n)
            return p;
    }
    return 6421;
}

void warnOldHashFormat()
{
    static std::atomic<bool> warned(false);
    // exchange lets only the first caller in the process print, even across threads.
    if (!warned.exchange(true))
        fprintf(stderr, "WARNING : %s\n", "Hash::persistFrom : reading old format version 1");
}

} // namespace TVK
