#ifndef DRAVONIK_DVLIMITS_H
#define DRAVONIK_DVLIMITS_H

#include <cmath>
#include <cstdint>
#include <limits>

// What play can reach. A profile or a script may carry any number (a damaged
// or hand-edited file); it is brought into these bounds where it is read, so
// that the sums play makes of it stay far from the int32 edge. Sixteen best
// scores at MAX_SCORE still add up within int32.
namespace Limits {

// A case's score, and so a best score.
const int32_t MAX_SCORE = 99999999;
// The base points of one found item, as a scene script gives them.
const int32_t MAX_POINTS = 99999;
// Hints, swaps, skips and the other counters of play.
const int32_t MAX_COUNT = 99999;
// The case clock shows minutes and seconds in two digits each.
const int32_t MAX_CLOCK_SECONDS = 99 * 60 + 59;

inline int32_t clamp(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : (value > high ? high : value);
}

inline int32_t clampScore(int32_t value)
{
    return clamp(value, 0, MAX_SCORE);
}

inline int32_t clampCount(int32_t value)
{
    return clamp(value, 0, MAX_COUNT);
}

// a + b, held at the int32 edges instead of wrapping.
inline int32_t addSaturated(int32_t a, int32_t b)
{
    const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
    if (sum > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

// A time in seconds that play can hold: finite and within 0..limit.
inline bool isTimeWithin(float seconds, float limit)
{
    return std::isfinite(seconds) && seconds >= 0.0f && seconds <= limit;
}

}  // namespace Limits

#endif
