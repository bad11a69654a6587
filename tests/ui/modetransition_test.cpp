/*
 * Tests a fade-to-black transition between game modes. A black cover sprite fades in over the
 * current mode, the target mode begins or the caller ends while the screen is fully black, and a
 * reverse fade uncovers the screen before the next mode becomes top. Time is driven by updateModes
 * with fixed frame lengths, and the probe modes' callbacks are read from the journal.
 */
#include "modetransition.h"

#include "gameapp.h"
#include "image.h"
#include "keycodes.h"
#include "probemode.h"
#include "sprite.h"
#include "testplatform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// 1/32 s is exact in binary and below the one-thirtieth cap: each frame moves
// the fade by exactly 1/16, so the forward fade covers at frame 16.
const float FRAME = 0.03125f;

// Fixture that starts the app. journal is declared before app because app is built with a pointer
// to it.
class FadeToBlackTest : public ::testing::Test {
protected:
    FadeToBlackTest() { app.start(); }

    // The probe calls only.
    std::vector<std::string> calls() const { return journal.without({"platform:", "video:", "audio:", "app:"}); }
    // The cover is the transition mode's first sprite.
    TVK::SmartPtr<Sprite> coverOf(GameMode* transition) const { return transition->getSprites().first(); }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            app.updateModes(FRAME);
    }

    TempLog log;
    Journal journal;
    TestApp app{&journal};
};

// The cover is an 80x60 picture scaled by 10, so it covers 800x600 from the origin. It is opaque
// black and starts at opacity 0.
TEST_F(FadeToBlackTest, TheCoverIsATenthOfTheScreenScaledOverIt)
{
    app.pushMode(new ProbeMode("A", &journal));
    // Never pushed: the fade does not get that far.
    ProbeMode b("B", &journal);
    GameApp::switchMode(&b, new TrnFadeToBlack());
    TVK::SmartPtr<Sprite> cover = coverOf(app.getTopMode());
    EXPECT_EQ(cover->getImage()->getWidth(), 80);
    EXPECT_EQ(cover->getImage()->getHeight(), 60);
    EXPECT_FLOAT_EQ(cover->getScaleX(), 10.0f);
    EXPECT_FLOAT_EQ(cover->getScaleY(), 10.0f);
    EXPECT_EQ(cover->getX(), 0);
    EXPECT_EQ(cover->getY(), 0);
    const Color c = cover->getImage()->getCanvasPixel(40, 30);
    EXPECT_EQ(c, Color(0, 0, 0, 255));
    EXPECT_FLOAT_EQ(cover->getOpacity(), 0.0f);
}

// B begins under a fully black cover, stays under the reverse fade and only
// becomes top once the screen is uncovered again; A stays below it.
TEST_F(FadeToBlackTest, SwitchModeBringsTheTargetInUnderTheBlackCover)
{
    ProbeMode* a = new ProbeMode("A", &journal);
    app.pushMode(a);
    ProbeMode* b = new ProbeMode("B", &journal);
    GameApp::switchMode(b, new TrnFadeToBlack());
    TVK::SmartPtr<Sprite> forward = coverOf(app.getTopMode());
    float opacityAtBegin = -1.0f;
    b->on("onBeginMode", [&](ProbeMode&) { opacityAtBegin = forward->getOpacity(); });
    journal.clear();

    // Eight frames of 1/16 give opacity 0.5. Nothing happens through frame 15, and at frame 16 the
    // cover is full and B begins.
    frames(8);
    EXPECT_FLOAT_EQ(forward->getOpacity(), 0.5f);
    frames(7);
    EXPECT_THAT(calls(), IsEmpty());
    frames(1);
    EXPECT_FLOAT_EQ(opacityAtBegin, 1.0f);
    EXPECT_THAT(calls(), ElementsAre("B:onBeginMode", "B:onLoseTop(?)"));

    // The reverse transition sits above B and starts at full opacity.
    GameMode* reverse = app.getTopMode();
    EXPECT_EQ(app.getModeAt(1), b);
    TVK::SmartPtr<Sprite> back = coverOf(reverse);
    EXPECT_FLOAT_EQ(back->getOpacity(), 1.0f);
    // Fifteen frames take opacity from 1 to 1/16. The sixteenth ends the reverse fade and makes B
    // top, with A under it and no transition left.
    frames(15);
    EXPECT_FLOAT_EQ(back->getOpacity(), 1.0f / 16.0f);
    EXPECT_EQ(app.getTopMode(), reverse);
    frames(1);
    EXPECT_THAT(calls(), ElementsAre("B:onBeginMode", "B:onLoseTop(?)", "B:onBecomeTop"));
    EXPECT_EQ(app.getTopMode(), b);
    EXPECT_EQ(app.getModeAt(1), a);
    EXPECT_EQ(app.getModeCount(), 2);
}

// B ends once the cover is full after 16 frames, and A loses top to the reverse fade. A becomes
// top again after 16 more frames.
TEST_F(FadeToBlackTest, StartTransitionEndsTheCallerUnderTheBlackCover)
{
    ProbeMode* a = new ProbeMode("A", &journal);
    app.pushMode(a);
    ProbeMode* b = new ProbeMode("B", &journal);
    app.pushMode(b);
    b->startTransition(new TrnFadeToBlack());
    journal.clear();

    frames(15);
    EXPECT_THAT(calls(), IsEmpty());
    frames(1);
    EXPECT_THAT(calls(), ElementsAre("B:onEndMode", "A:onLoseTop(?)"));
    frames(16);
    EXPECT_THAT(calls(), ElementsAre("B:onEndMode", "A:onLoseTop(?)", "A:onBecomeTop"));
    EXPECT_EQ(app.getTopMode(), a);
    EXPECT_EQ(app.getModeCount(), 1);
}

// A 0.2 s frame counts as 1/30 s only. At 1/16 per 1/32 s the fade moves 2 per second, so opacity
// becomes 2/30.
TEST_F(FadeToBlackTest, ASlowFrameAdvancesTheFadeByOneThirtiethOfASecondOnly)
{
    app.pushMode(new ProbeMode("A", &journal));
    ProbeMode b("B", &journal);
    GameApp::switchMode(&b, new TrnFadeToBlack());
    TVK::SmartPtr<Sprite> cover = coverOf(app.getTopMode());
    app.updateModes(0.2f);
    EXPECT_FLOAT_EQ(cover->getOpacity(), 0.033333335f * 2.0f);
}

TEST_F(FadeToBlackTest, KeysAndClicksDuringAFadeReachNoScreen)
{
    ProbeMode* a = new ProbeMode("A", &journal);
    app.pushMode(a);
    ProbeMode* b = new ProbeMode("B", &journal);
    GameApp::switchMode(b, new TrnFadeToBlack());
    journal.clear();
    // Ten frames into the forward fade, then ten into the reverse one.
    for (int step : {10, 16}) {
        // The second step of 16 frames finishes the forward fade in 6 and runs 10 into the reverse
        // one.
        frames(step);
        app.dispatchKeyDown(Key::SPACE, 0);
        app.dispatchChar(32);
        app.dispatchKeyUp(Key::SPACE, 0);
        app.dispatchMouseMove(100, 100, true);
        app.dispatchMouseDown(1, 100, 100);
        app.dispatchMouseUp(1, 100, 100);
    }
    // Only B's begin and its loss of top appear; no key, character or mouse event reaches either
    // mode.
    EXPECT_THAT(calls(), ElementsAre("B:onBeginMode", "B:onLoseTop(?)"));
}

} // namespace
