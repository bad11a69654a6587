/*
 * Table-driven checks of Timer. update adds frame times to the elapsed time, and CLAMP holds
 * elapsed between 0 and the period. Progress is elapsed over period. Restarting with REPEAT keeps
 * only the part past whole periods. Each case builds a fresh timer, so no state carries over
 * between rows.
 */
#include "timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

const float INF = std::numeric_limits<float>::infinity();

} // namespace

TEST(Timer, UpdateAccumulatesClampsAndReportsDone)
{
    // Frame times are binary fractions so that sums are exact.
    const struct {
        const char* what;
        float period;
        int32_t flags;
        std::vector<float> dts;
        bool done;
        float elapsed;
        float progress;
    } cases[] = {
        {"clamped, before the period", 1.0f, Timer::CLAMP, {0.625f}, false, 0.625f, 0.625f},
        {"clamped, past the period", 1.0f, Timer::CLAMP, {0.625f, 0.625f}, true, 1.0f, 1.0f},
        {"unclamped overshoot", 1.0f, 0, {0.625f, 0.625f}, true, 1.25f, 1.25f},
        {"clamped negative time", 1.0f, Timer::CLAMP, {-0.5f}, false, 0.0f, 0.0f},
        {"unclamped negative time", 1.0f, 0, {-0.5f}, false, -0.5f, -0.5f},
        {"frames reach the period exactly", 0.5f, Timer::CLAMP, {0.125f, 0.125f, 0.125f, 0.125f}, true, 0.5f, 1.0f},
        {"paused frames add nothing", 1.0f, Timer::CLAMP, {0.25f, 0.0f, 0.0f}, false, 0.25f, 0.25f},
        {"done stays done without repeat", 0.5f, 0, {0.5f, 0.25f, 0.0f}, true, 0.75f, 1.5f},
        {"zero period is done at once", 0.0f, 0, {}, true, 0.0f, 1.0f},
        {"zero period before zero", 0.0f, 0, {-0.25f}, false, -0.25f, 0.0f},
    };
    for (const auto& c : cases) {
        Timer t(c.period, c.flags);
        // Starting from isDone() lets a row with no frames, like the zero-period one, still check
        // an answer.
        bool answer = t.isDone();
        for (float dt : c.dts)
            answer = t.update(dt);
        EXPECT_EQ(answer, c.done) << c.what;
        EXPECT_EQ(t.isDone(), c.done) << c.what;
        EXPECT_EQ(t.getElapsed(), c.elapsed) << c.what;
        // Progress is elapsed divided by period: 0.75 / 0.5 gives 1.5 in the unclamped row. A zero
        // period gives 1 from elapsed 0 and 0 from elapsed -0.25.
        EXPECT_EQ(t.getProgress(), c.progress) << c.what;
    }
}

TEST(Timer, RemainingTimeAndFraction)
{
    Timer t(4.0f, 0);
    t.setElapsed(1.0f);
    // Remaining is period minus elapsed (4 - 1 = 3) and its fraction is 3 / 4. setRemaining(1)
    // then sets elapsed to 4 - 1 = 3.
    EXPECT_EQ(t.getRemaining(), 3.0f);
    EXPECT_EQ(t.getRemainingFraction(), 0.75f);
    t.setRemaining(1.0f);
    EXPECT_EQ(t.getElapsed(), 3.0f);

    Timer zero(0.0f, 0);
    EXPECT_EQ(zero.getRemainingFraction(), 0.0f);
    // A controller's finish feeds the remaining time: an endless timer winds back to 0.
    zero.update(2.5f);
    // With period 0 and elapsed 2.5, getRemaining() is 0 - 2.5 = -2.5, which cancels the elapsed
    // time.
    zero.update(zero.getRemaining());
    EXPECT_EQ(zero.getElapsed(), 0.0f);
}

TEST(Timer, SetFlagsClampsAtOnce)
{
    Timer t(1.0f, 0);
    t.update(3.0f);
    // Turning CLAMP on pulls the overshoot of 3 down to the period 1 at once, not at the next
    // update.
    t.setFlags(Timer::CLAMP);
    EXPECT_EQ(t.getFlags(), Timer::CLAMP);
    EXPECT_EQ(t.getElapsed(), 1.0f);
}

TEST(Timer, RestartStartsOverOrKeepsThePhaseWithRepeat)
{
    const struct {
        const char* what;
        float period;
        int32_t flags;
        float elapsed;
        float after;
    } cases[] = {
        {"no repeat", 2.0f, 0, 5.0f, 0.0f},
        {"repeat keeps the overshoot", 2.0f, Timer::REPEAT, 5.0f, 1.0f},
        {"repeat, whole periods", 1.0f, Timer::REPEAT, 3.0f, 0.0f},
        {"repeat subtracts step by step", 1.0f, Timer::REPEAT, 2.3f, 2.3f - 1.0f - 1.0f},
        {"repeat before the period", 2.0f, Timer::REPEAT, 0.5f, 0.5f},
        {"repeat keeps a negative time", 2.0f, Timer::REPEAT, -0.5f, -0.5f},
        {"repeat with zero period", 0.0f, Timer::REPEAT, 5.0f, 0.0f},
        {"repeat with negative period", -1.0f, Timer::REPEAT, 5.0f, 0.0f},
        {"no repeat, clamped", 2.0f, Timer::CLAMP, 2.0f, 0.0f},
    };
    for (const auto& c : cases) {
        // Every row starts at period 1, then sets its own period with a restart, so the restart
        // measures against the new period.
        Timer t(1.0f, c.flags);
        t.setElapsed(c.elapsed);
        t.setPeriod(c.period, true);
        EXPECT_EQ(t.getPeriod(), c.period) << c.what;
        // Expected values follow repeated subtraction, e.g. 5 - 2 - 2 = 1. The 2.3 row is written
        // as 2.3 - 1 - 1 so its float rounding matches. A zero or negative period, or no REPEAT,
        // restarts at 0, while a negative elapsed is kept.
        EXPECT_EQ(t.getElapsed(), c.after) << c.what;
    }

    Timer kept(1.0f, 0);
    kept.setElapsed(5.0f);
    kept.setPeriod(2.0f, false);
    // With false the period changes but elapsed stays at 5, past the new period of 2.
    EXPECT_EQ(kept.getElapsed(), 5.0f);
}

TEST(Timer, RestartEndsForHugeAndInfiniteElapsedTimes)
{
    // Subtracting the period while elapsed >= period never ended here: at
    // 4096 - 1e-4 the difference rounds back to 4096, and infinity minus
    // anything is infinity.
    const struct {
        float period;
        float elapsed;
        float after;
    } cases[] = {
        {1e-4f, 4096.0f, fmodf(4096.0f, 1e-4f)},
        {1.0f, 1e30f, 0.0f},   // 1e30 is a multiple of the float 1
        {0.25f, 1000000.5f, 0.0f},
        {0.25f, 1000000.125f, 0.125f},
        {1.0f, INF, 0.0f},
        {1.0f, -INF, 0.0f},
        {1.0f, NAN, 0.0f},
    };
    for (const auto& c : cases) {
        Timer t(c.period, Timer::REPEAT);
        t.setElapsed(c.elapsed);
        // Every row must end in [0, period): huge values end at their float remainder, as fmodf
        // gives for the first row. Infinity, minus infinity and NaN restart at 0.
        t.restart();
        EXPECT_EQ(t.getElapsed(), c.after) << c.elapsed << " / " << c.period;
        EXPECT_GE(t.getElapsed(), 0.0f);
        EXPECT_LT(t.getElapsed(), c.period);
    }
}
