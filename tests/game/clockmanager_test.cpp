// The case clock: counting down, the digits and hands it shows, the flip
// pictures of changing digits and the low-time warning sound.
#include "clockmanager.h"

#include "dvhelpers.h"

#include "gamefixture.h"

#include "animsprite.h"
#include "fakeaudio.h"
#include "image.h"

#include <string>
#include <vector>

namespace {

// 1/16 s is exact in binary, so the flip timer's steps are predictable.
const float FRAME = 0.0625f;

// Plays on the channel it is told and reports it busy as told.
class ChannelAudio : public FakeAudioDriver {
public:
    explicit ChannelAudio(Journal* journal) : FakeAudioDriver(journal, true) { setPlayChannel(3); }
    bool isChannelPlaying(int32_t channel) override { return channel == 3 && busy; }

    bool busy = false;
};

class ClockTest : public GameTest {
protected:
    ClockTest() : GameTest([](Journal* journal) -> IAudioDriver* { return new ChannelAudio(journal); })
    {
        audio = static_cast<ChannelAudio*>(app.getPlatform()->getAudioDriver());
        for (const char* name : {"minute_hand", "hour_hand", "number_bg", "number_frame_mask", "digit_colon",
                                 "clock", "gear"})
            app.cacheImage(name, app.createImage(12, 50, true), true);
        app.cacheDigits();
        app.addFile("clockgears.anim", std::string("load gear\nseq default loop fps 10\nadd gear\n"));
        owner = pushProbe("owner");
        g_fCaseClock = 1500.0f;
    }
    ~ClockTest() override { g_fCaseClock = 1500.0f; }

    TVK::SmartPtr<ClockManager> makeClock(bool running)
    {
        TVK::SmartPtr<ClockManager> clock(new ClockManager(10, owner, running));
        journal.clear();
        return clock;
    }
    TVK::SmartPtr<Sprite> spriteShowing(const char* picture)
    {
        const std::vector<Sprite*> found = spritesShowing(owner, app.getImage(picture));
        return found.empty() ? nullptr : found.front();
    }
    // "0 2 0 5a": the pictures of the four digits, left to right.
    std::string digits()
    {
        static const int X[4] = {65, 75, 97, 108};
        std::string text;
        TVK::List<TVK::SmartPtr<Sprite>> sprites = owner->getSprites();
        for (int i = 0; i < 4; ++i) {
            std::string name = "?";
            for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = sprites.getHead(); n; n = n->next)
                if (n->value->getX() == X[i] && n->value->getY() == 147)
                    name = nameOf(n->value->getImage().get());
            text += (i ? " " : "") + name;
        }
        return text;
    }
    // "5a" for "digit1_5a".
    std::string nameOf(Image* image)
    {
        const std::string name = app.digitName(image);
        return name == "?" ? name : name.substr(7);
    }
    float minutesHand() { return spriteShowing("hour_hand")->getRotation(); }
    float secondsHand() { return spriteShowing("minute_hand")->getRotation(); }
    size_t warnings() const { return journal.with("audio:playSample").size(); }

    ChannelAudio* audio = nullptr;  // owned by the platform
    ProbeMode* owner = nullptr;     // owned by the application
};

TEST_F(ClockTest, BuildsTheFaceIntoTheMode)
{
    TVK::SmartPtr<ClockManager> clock = makeClock(false);
    const struct {
        const char* picture;
        int x, y, depth;
    } cases[] = {{"minute_hand", 89, 85, 16}, {"hour_hand", 89, 85, 17},       {"number_bg", 66, 148, 12},
                 {"number_frame_mask", 61, 146, 14}, {"digit_colon", 86, 146, 14}, {"clock", 0, 0, 10}};
    for (const auto& c : cases) {
        TVK::SmartPtr<Sprite> sprite = spriteShowing(c.picture);
        ASSERT_TRUE(sprite.get() != nullptr) << c.picture;
        EXPECT_EQ(sprite->getX(), c.x) << c.picture;
        EXPECT_EQ(sprite->getY(), c.y) << c.picture;
        EXPECT_EQ(sprite->getDepth(), c.depth) << c.picture;
    }
    int gears = 0;
    TVK::List<TVK::SmartPtr<Sprite>> sprites = owner->getSprites();
    for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = sprites.getHead(); n; n = n->next)
        gears += dynamic_cast<AnimSprite*>(n->value.get()) && n->value->getDepth() == 10 ? 1 : 0;
    EXPECT_EQ(gears, 1);
    EXPECT_EQ(app.getImage("minute_hand")->getHotspotX(), 5);
    EXPECT_EQ(app.getImage("minute_hand")->getHotspotY(), 45);
    EXPECT_EQ(app.getImage("hour_hand")->getHotspotX(), 6);
    EXPECT_EQ(app.getImage("hour_hand")->getHotspotY(), 33);
    // The case's time from the start: a tip may cover the screen before the
    // clock's first update.
    EXPECT_EQ(digits(), "2 5 0 0");
    EXPECT_EQ(minutesHand(), -156.0f);
    EXPECT_EQ(secondsHand(), 0.0f);
}

TEST_F(ClockTest, ShowsTheTimeLeftOnDigitsAndHands)
{
    TVK::SmartPtr<ClockManager> clock = makeClock(false);
    const struct {
        float seconds;
        const char* digits;
        float minutes, secondsHand;
    } cases[] = {{125.0f, "0 2 0 5", -18.0f, -30.0f},
                 {1500.0f, "2 5 0 0", -156.0f, 0.0f},
                 {59.9f, "0 0 5 9", -6.0f, -354.0f},
                 {0.0f, "0 0 0 0", -6.0f, 0.0f}};
    for (const auto& c : cases) {
        g_fCaseClock = c.seconds;
        clock->update(0.0f);
        EXPECT_EQ(digits(), c.digits) << c.seconds;
        EXPECT_FLOAT_EQ(minutesHand(), c.minutes) << c.seconds;
        EXPECT_FLOAT_EQ(secondsHand(), c.secondsHand) << c.seconds;
        EXPECT_EQ(g_fCaseClock, c.seconds);
    }
}

TEST_F(ClockTest, OnlyARunningClockCountsDown)
{
    g_fCaseClock = 125.0f;
    TVK::SmartPtr<ClockManager> clock = makeClock(false);
    clock->update(1.0f);
    EXPECT_EQ(g_fCaseClock, 125.0f);
    clock->setRunning(true);
    clock->update(1.0f);
    EXPECT_EQ(g_fCaseClock, 124.0f);
    EXPECT_EQ(digits(), "0 2 0 4a");
}

TEST_F(ClockTest, RunningOutShowsZeroAndTheNextUpdateClamps)
{
    g_fCaseClock = 0.05f;
    TVK::SmartPtr<ClockManager> clock = makeClock(true);
    clock->update(0.1f);
    EXPECT_LT(g_fCaseClock, 0.0f);
    EXPECT_EQ(digits(), "0 0 0 0");
    EXPECT_EQ(minutesHand(), 0.0f);
    EXPECT_EQ(secondsHand(), 0.0f);

    clock->setRunning(false);
    clock->update(0.1f);
    EXPECT_EQ(g_fCaseClock, 0.0f);
    EXPECT_EQ(digits(), "0 0 0 0");
}

// The run-out face sets the digits itself: a time shown after it must
// replace all four.
TEST_F(ClockTest, ATimeShownAfterTheRunOutFaceReplacesItsDigits)
{
    g_fCaseClock = 125.0f;
    TVK::SmartPtr<ClockManager> clock = makeClock(false);
    clock->update(0.0f);
    EXPECT_EQ(digits(), "0 2 0 5");
    g_fCaseClock = -1.0f;
    clock->redraw();
    EXPECT_EQ(digits(), "0 0 0 0");
    g_fCaseClock = 125.0f;
    clock->redraw();
    EXPECT_EQ(digits(), "0 2 0 5");
}

TEST_F(ClockTest, AChangedDigitHoldsItsFlipPictureUntilTheTimerRunsOut)
{
    g_fCaseClock = 125.0f;
    TVK::SmartPtr<ClockManager> clock = makeClock(true);
    clock->update(0.0f);
    clock->update(FRAME);  // 124.94: the seconds' units change
    EXPECT_EQ(digits(), "0 2 0 4a");
    // The timer (0.2) loses a frame for each of the two positions.
    clock->update(FRAME);
    EXPECT_EQ(digits(), "0 2 0 4a");
    clock->update(FRAME);  // 0.2 - 5 frames < 0 at the second position only
    EXPECT_EQ(digits(), "0 2 0 4");

    // update(0) redraws every digit in its steady picture and counts nothing.
    g_fCaseClock = 124.0f;
    clock->update(FRAME);  // 123.94: flips again
    EXPECT_EQ(digits(), "0 2 0 3a");
    const float left = g_fCaseClock;
    clock->setRunning(false);
    clock->update(0.0f);
    EXPECT_EQ(digits(), "0 2 0 3");
    EXPECT_EQ(g_fCaseClock, left);
}

TEST_F(ClockTest, TheWarningPlaysBelowAMinuteEvenWhenStopped)
{
    const struct {
        float seconds;
        bool running;
        size_t plays;
    } cases[] = {{60.0f, false, 0}, {59.9f, false, 1}, {59.9f, true, 1}, {0.0f, false, 1}, {300.0f, true, 0}};
    for (const auto& c : cases) {
        g_fCaseClock = c.seconds;
        TVK::SmartPtr<ClockManager> clock = makeClock(c.running);
        clock->update(0.0f);
        EXPECT_EQ(warnings(), c.plays) << c.seconds;
    }
}

TEST_F(ClockTest, TheWarningRestartsOnlyWhenItsChannelHasStopped)
{
    g_fCaseClock = 30.0f;
    TVK::SmartPtr<ClockManager> clock = makeClock(true);
    clock->update(FRAME);
    EXPECT_EQ(warnings(), 1u);
    audio->busy = true;
    clock->update(FRAME);
    clock->update(FRAME);
    EXPECT_EQ(warnings(), 1u);
    audio->busy = false;
    clock->update(FRAME);
    EXPECT_EQ(warnings(), 2u);
}

TEST_F(ClockTest, AHundredMinutesOrMoreShowNineTens)
{
    // There is no picture for a tens digit above 9; a long time limit from
    // the case list must not end the game.
    g_fCaseClock = 6125.0f;
    TVK::SmartPtr<ClockManager> clock = makeClock(false);
    clock->update(0.0f);
    EXPECT_EQ(digits(), "9 2 0 5");
}

}  // namespace
