#ifndef TVK2_RANDOM_H
#define TVK2_RANDOM_H

#include <cstdint>

// The Mersenne Twister MT19937, with the reference generator's seeding and
// output, and ranges scaled from nextDouble rather than taken by remainder.
// The state lives inside the object, so a generator on the stack costs no
// allocation. Reseeding with a stored value repeats a sequence exactly.

namespace TVK {

class Random {
public:
    // Seeded from the calendar time in seconds: two generators made in the
    // same second give the same sequence.
    Random();
    virtual ~Random() {}

    void seed(uint32_t value);
    void seedArray(const uint32_t* words, int32_t count);

    uint32_t nextU32();
    double nextDouble();                     // [0, 1), exactly u / 2^32
    int32_t nextInt(int32_t min, int32_t max); // [min, max]
    double nextFloat(double min, double max);  // [min, max)
    bool nextBool();

    static double toDouble(uint32_t u);

private:
    enum { N = 624, M = 397 };

    void twist();

    uint32_t m_state[N];
    int32_t m_nIndex;
};

} // namespace TVK

#endif
