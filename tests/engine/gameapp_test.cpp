// The application object: start-up with its audio fallback, the frame loop on
// the manual clock, run's ending and the shutdown order. Each test runs in a
// process of its own (one ctest entry per case): the application is
// process-wide.
#include "fakeaudio.h"
#include "gameapp.h"
#include "gamemode.h"
#include "probemode.h"
#include "recordingvideo.h"
#include "testplatform.h"

#include "control.h"
#include "dummyaudio.h"
#include "image.h"
#include "theme.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

// Fixture holding the clock pair that runFrame carries from frame to frame. startLoop seeds last
// with the current tick and next with one frame interval later, as run does before its loop; at 30
// fps on a clock at 0 that gives last 0 and next 33.
class GameAppTest : public ::testing::Test {
protected:
    // Runs n frames the way run does, from the current clock.
    void runFrames(GameApp& app, int n)
    {
        // startLoop must have set the pair first. The pair carries over between calls, so a second
        // runFrames continues the same schedule instead of starting a new one.
        for (int i = 0; i < n; ++i)
            app.runFrame(last, next, false);
    }
    void startLoop(GameApp& app)
    {
        last = app.getTicks();
        next = last + static_cast<uint32_t>(app.getFrameInterval());
    }

    TempLog log;        // first in, last out: the log outlives the application
    Journal journal;
    uint32_t last = 0;
    uint32_t next = 0;
};

// A control that journals its refreshes and the theme it saw.
class RefreshProbe : public Control {
public:
    // The depth goes to Control as its third argument; the reload test uses -5, 0 and 5 to check
    // the order of refreshes within one mode.
    RefreshProbe(const char* name, std::vector<std::string>* calls, int32_t depth)
        : Control(0, 0, depth, true), m_sName(name), m_pCalls(calls)
    {
    }
    void refresh() override
    {
        // The theme is read through the application at refresh time, so each journal line shows
        // whether the new theme was already installed when the refresh ran.
        TVK::SmartPtr<Theme> theme = GameApp::getApp()->getTheme();
        m_pCalls->push_back(m_sName + ":" + theme->getName().c_str());
    }

private:
    std::string m_sName;
    std::vector<std::string>* m_pCalls;
};

// Copies the text into a malloc block of exactly its length, with no terminating zero, and
// registers it with the memory provider under the given name.
void addText(TVK::MemoryResourceProvider* texts, const char* name, const std::string& text)
{
    void* data = malloc(text.size());
    memcpy(data, text.data(), text.size());
    texts->addResource(name, TVK::SmartPtr<TVK::Resource>(
                                 new TVK::Resource(static_cast<int32_t>(text.size()), data, true)));
}

// After a good reload, the theme carries the file's name and the style named in it, found even
// when asked for as "Big". Only mouse sprites that are controls are refreshed: the top mode first
// and, within it, depth -5 before 5, then the lower mode. The sprite added only with addSprite is
// never refreshed.
TEST_F(GameAppTest, ReloadingTheThemeInstallsItThenRefreshesTheControlsOfEveryModeTopDown)
{
    TestApp app(&journal);
    app.start();
    TVK::MemoryResourceProvider* texts = new TVK::MemoryResourceProvider();
    addText(texts, "plain.theme", "buttonstyle big\n");
    addText(texts, "broken.theme", "buttonstyle\n");
    app.addResourceProvider(texts, true);
    std::vector<std::string> calls;
    ProbeMode* lower = new ProbeMode("L", &journal);
    ProbeMode* upper = new ProbeMode("U", &journal);
    app.pushMode(lower);
    app.pushMode(upper);
    lower->addMouseSprite(TVK::SmartPtr<Sprite>(new RefreshProbe("l", &calls, 0)));
    upper->addMouseSprite(TVK::SmartPtr<Sprite>(new RefreshProbe("u-deep", &calls, 5)));
    upper->addMouseSprite(TVK::SmartPtr<Sprite>(new RefreshProbe("u-low", &calls, -5)));
    upper->addSprite(TVK::SmartPtr<Sprite>(new RefreshProbe("shown-only", &calls, 0)));
    // A plain Sprite among the mouse sprites, so the refresh walk must step over a sprite that is
    // not a control.
    upper->addMouseSprite(TVK::SmartPtr<Sprite>(new Sprite()));

    app.reloadTheme("plain.theme");
    EXPECT_EQ(app.getTheme()->getName(), "plain.theme");
    EXPECT_TRUE(app.getTheme()->hasButtonStyle("Big"));
    EXPECT_THAT(calls, ElementsAre("u-low:plain.theme", "u-deep:plain.theme", "l:plain.theme"));

    // A theme file that fails to load is not installed and nothing refreshes.
    calls.clear();
    TVK::SmartPtr<Theme> before = app.getTheme();
    // A buttonstyle line with no value makes the load throw. The previous theme object stays
    // installed.
    EXPECT_THROW(app.reloadTheme("broken.theme"), TVK::Exception);
    EXPECT_EQ(app.getTheme(), before);
    EXPECT_TRUE(calls.empty());
}

// Uses the default rate, whose interval is 33 ms. Each frame sleeps the full 33 ms on the manual
// clock, so 100 frames end at tick 3300. The mode's dt is 0.033 s, and the frame counter rises by
// two per frame, reaching 200.
TEST_F(GameAppTest, FramesAtThirtyFpsSleepThirtyThreeMillisecondsAndCountByTwo)
{
    TestApp app(&journal);
    app.start();
    ProbeMode* probe = new ProbeMode("A", &journal);
    app.pushMode(probe);
    startLoop(app);

    runFrames(app, 100);

    EXPECT_EQ(app.getFrameInterval(), 33);
    EXPECT_EQ(app.platform()->sleeps(), std::vector<uint32_t>(100, 33));
    EXPECT_FLOAT_EQ(probe->lastDt(), 0.033f);
    EXPECT_EQ(probe->updates(), 100);
    EXPECT_EQ(app.getFrameCount(), 200);
    EXPECT_EQ(app.platform()->getTicks(), 3300u);
}

// Frame 1 sleeps from 0 to 33, and next becomes 66. In frame 2 the update advances the clock by
// 50, to 116, and next becomes 99. Frame 3 finds 99 already passed, so it does not sleep, and it
// sets next to 116 + 33 = 149 rather than 132; lost time is not made up with a burst of short
// frames. Frame 4 then sleeps 33 to reach 149.
TEST_F(GameAppTest, ALateFrameDoesNotSleepAndTheNextIsDueOneIntervalAfterIt)
{
    TestApp app(&journal);
    app.start();
    ProbeMode* probe = new ProbeMode("A", &journal);
    app.pushMode(probe);
    startLoop(app);
    runFrames(app, 1);                                      // now 33, next 66

    // This frame's work takes 50 ms: the next frame is already late.
    probe->on("update", [&](ProbeMode&) { app.platform()->advance(50); });
    runFrames(app, 1);                                      // sleeps to 66, ends at 116, next 99
    probe->on("update", [](ProbeMode&) {});
    runFrames(app, 2);                                      // no sleep at 116; then 116 + 33

    EXPECT_THAT(app.platform()->sleeps(), ElementsAre(33u, 33u, 33u));
    EXPECT_FLOAT_EQ(probe->lastDt(), 0.033f);
    EXPECT_EQ(app.platform()->getTicks(), 149u);
}

TEST_F(GameAppTest, RaisingTheRateToSixtyShortensTheInterval)
{
    TestApp app(&journal);
    app.start();
    app.pushMode(new ProbeMode("A", &journal));
    startLoop(app);
    runFrames(app, 2);

    // Two frames of 33 have left next at 99. The third frame still sleeps 33 to reach it, and only
    // from there is next set 16 ms ahead.
    app.setFrameRate(60);
    runFrames(app, 3);

    EXPECT_EQ(app.getFrameInterval(), 16);
    // The frame that was already scheduled keeps its time; then 16 ms apart.
    EXPECT_THAT(app.platform()->sleeps(), ElementsAre(33u, 33u, 33u, 16u, 16u));
}

// A rate of 0 gives an interval of 0, and not one sleep is recorded over three frames. No mode is
// pushed, so this also runs runFrame on an empty stack.
TEST_F(GameAppTest, ARateOfZeroRunsFramesBackToBack)
{
    TestApp app(&journal);
    app.start();
    app.setFrameRate(0);
    startLoop(app);
    runFrames(app, 3);

    EXPECT_EQ(app.getFrameInterval(), 0);
    EXPECT_TRUE(app.platform()->sleeps().empty());
    // An empty stack: no update and no render, but the counter still moves.
    EXPECT_EQ(app.getFrameCount(), 6);
    EXPECT_TRUE(journal.with("video:renderFrame").empty());
}

// The clock is an unsigned 32-bit count: pacing must survive both the sign
// boundary (about 24.8 days of uptime) and the wrap to zero (49.7 days).
TEST_F(GameAppTest, PacingSurvivesTheClockPassingTheSignBitAndWrapping)
{
    // Both starts lie 16 ticks before a boundary, so the 33 ms frames cross it. Differences of
    // unsigned ticks stay 33 across either boundary, and every sleep and the dt must show exactly
    // that.
    for (uint32_t start : {0x7FFFFFF0u, 0xFFFFFFF0u}) {
        SCOPED_TRACE(start);
        Journal j;
        TestApp app(&j);
        app.start();
        ProbeMode* probe = new ProbeMode("A", &j);
        app.pushMode(probe);
        // The clock is set after start and pushMode, and before startLoop reads it, so the
        // schedule begins at the chosen tick.
        app.platform()->setClock(start);
        startLoop(app);
        runFrames(app, 4);

        EXPECT_EQ(app.platform()->sleeps(), std::vector<uint32_t>(4, 33));
        EXPECT_FLOAT_EQ(probe->lastDt(), 0.033f);
    }
}

// Order within one frame: first the top mode's update, which ends that mode. The end and
// top-change notices follow at once, then event processing and rendering. The ended mode is
// deleted only after rendering. Audio lines are filtered out because the fake driver writes to the
// same journal.
TEST_F(GameAppTest, EachFrameUpdatesPumpsRendersThenDeletesTheModesThatEnded)
{
    FakeAudioDriver* audio = new FakeAudioDriver(&journal, true);
    TestApp app(&journal, audio);
    app.start();
    app.pushMode(new ProbeMode("A", &journal));
    ProbeMode* top = new ProbeMode("B", &journal);
    app.pushMode(top);
    top->on("update", [](ProbeMode& self) { self.endMode(); });
    startLoop(app);
    // Drops the start-up and push lines, so only this frame's entries are compared.
    journal.clear();

    runFrames(app, 1);

    EXPECT_THAT(journal.without({"audio:"}),
                ElementsAre("B:update", "B:onEndMode", "A:onBecomeTop", "platform:processEvents",
                            "video:renderFrame", "B:~"));
}

// One row of the audio start-up table. It gives whether the platform offers a driver, whether that
// driver's start works, the flags passed to the application, and the word expected after "Init
// audio :".
struct AudioCase {
    const char* name;
    bool hasPlatformDriver;
    bool startSucceeds;
    int videoFlags;
    const char* status;
};

// Sound that cannot start is no error: the silent driver stands in, and the
// log says why.
TEST_F(GameAppTest, AudioThatCannotStartFallsBackToTheSilentDriver)
{
    // Only a platform driver that starts keeps sound on; a failed start, flag 2 and a missing
    // driver all end on the silent driver. The platform driver's init is tried only when the
    // driver exists and the flags are 0.
    const AudioCase cases[] = {
        {"started", true, true, 0, "OK"},
        {"start fails", true, false, 0, "FAIL"},
        {"switched off by flag 2", true, true, 2, "DISABLED"},
        {"no driver", false, false, 0, "DISABLED"},
    };
    for (const AudioCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TempLog> caseLog(new TempLog());
        Journal j;
        FakeAudioDriver* audio = c.hasPlatformDriver ? new FakeAudioDriver(&j, c.startSucceeds) : nullptr;
        std::unique_ptr<TestApp> app(new TestApp(&j, audio, c.videoFlags));
        app->start();

        const bool silent = std::string(c.status) != "OK";
        EXPECT_EQ(app->isAudioEnabled(), !silent);
        EXPECT_EQ(dynamic_cast<DummyAudioDriver*>(app->getAudioDriver()) != nullptr, silent);
        EXPECT_EQ(j.contains("audio:init ok") || j.contains("audio:init fail"), c.hasPlatformDriver && c.videoFlags == 0);

        std::vector<std::string> expected = {
            "G: Init platform : Test platform\n",
            "G: Init video : Recording video\n",
            std::string("G: Init audio : ") + c.status + "\n",
        };
        if (silent)
            expected.push_back("G: Using dummy audio driver\n");
        expected.push_back("G: Init done\n");
        std::vector<std::string> lines = caseLog->lines();
        ASSERT_GE(lines.size(), 3u + expected.size());
        EXPECT_EQ(lines[0], "G: Init Zentravo RovoDiz 1.4.0\n");
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.begin() + 3 + expected.size()), expected);
        app.reset();
    }
}

TEST_F(GameAppTest, RunReturnsTheQuitCodeAfterClearingTheScreenToOpaqueBlack)
{
    TestApp app(&journal);
    // onStart runs during run's start-up. The mode pushed there is updated once per frame, and its
    // third update asks to quit with code 7.
    app.onStart([&](TestApp& a) {
        ProbeMode* probe = new ProbeMode("A", &journal);
        probe->on("update", [&a](ProbeMode& self) {
            if (self.updates() == 3)
                a.quit(7);
        });
        a.pushMode(probe);
    });

    EXPECT_EQ(app.run(), 7);

    // The frame that quit still finishes; no further frame starts.
    EXPECT_EQ(journal.with("video:renderFrame").size(), 3u);
    EXPECT_THAT(journal.with("video:"), ::testing::IsSupersetOf({"video:clearToColor(0,0,0,255)"}));
    // Mode lines are left out, so the tail holds only engine lines; its last three must be the
    // final render, the opaque black clear and the flush.
    const std::vector<std::string> tail = journal.without({"A:"});
    ASSERT_GE(tail.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(tail.end() - 3, tail.end()),
                ElementsAre("video:renderFrame", "video:clearToColor(0,0,0,255)", "video:flush"));
}

// A quit during start-up is seen before the first frame, so no events are processed, but the
// closing clear and flush still happen.
TEST_F(GameAppTest, QuitDuringStartUpRunsNoFrameButStillClearsTheScreen)
{
    TestApp app(&journal);
    app.onStart([](TestApp& a) { a.quit(3); });

    EXPECT_EQ(app.run(), 3);

    EXPECT_TRUE(journal.with("platform:processEvents").empty());
    EXPECT_TRUE(journal.contains("video:clearToColor(0,0,0,255)"));
    EXPECT_TRUE(journal.contains("video:flush"));
}

// The application is created on the heap, so deleting it directly shows the teardown; afterwards
// getApp returns null.
TEST_F(GameAppTest, DeletingTheApplicationShutsDownModesThenProvidersThenPlatform)
{
    TestApp* app = new TestApp(&journal, new FakeAudioDriver(&journal, true));
    app->start();
    app->pushMode(new ProbeMode("A", &journal));
    app->pushMode(new ProbeMode("B", &journal));
    // The log position is taken after start-up, so only the teardown lines are compared.
    const size_t logStart = log.lines().size();
    journal.clear();

    delete app;

    EXPECT_EQ(GameApp::getApp(), nullptr);
    // Modes top first, then the platform with its drivers.
    EXPECT_THAT(journal.lines(), ElementsAre("B:~", "A:~", "video:shutdown", "audio:shutdown", "video:~",
                                             "audio:~", "platform:~"));
    std::vector<std::string> lines = log.lines();
    lines.erase(lines.begin(), lines.begin() + logStart);
    // Seven lines: a blank line, Shutdown, the RAM figures as two integers, one line for each
    // stage, then Quit.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "\n");
    EXPECT_EQ(lines[1], "G: Shutdown\n");
    EXPECT_THAT(lines[2], ::testing::MatchesRegex("G: RAM [0-9]+/[0-9]+\n"));
    EXPECT_THAT(std::vector<std::string>(lines.begin() + 3, lines.end()),
                ElementsAre("G: ...modes\n", "G: ...resources\n", "G: ...platform\n", "G: Quit\n"));
}

TEST_F(GameAppTest, InitializeWithoutAPlatformFails)
{
    // A local subclass whose init calls initialize before any platform is set; run must turn this
    // into a fatal error with a fixed message.
    struct NoPlatformApp : GameApp {
        void init() override { initialize(800, 600, 0, TVK::SmartPtr<Image>()); }
    } app;
    try {
        app.run();
        FAIL() << "initialize without a platform must throw";
    } catch (const TVK::FatalErrorException& e) {
        EXPECT_STREQ(e.getMessage(), "No platform specified");
    }
}

// The fake hands out channel -1 by default, and that play is followed by no panning call. Once it
// hands out channel 3, the play is followed by setPanning(3,255,255). setChannelPan maps 0 to the
// side values (255,0) and 255 to (0,255).
TEST_F(GameAppTest, PlaySamplePansOnlyAChannelItGot)
{
    FakeAudioDriver* audio = new FakeAudioDriver(&journal, true);
    TestApp app(&journal, audio);
    app.start();
    TVK::SmartPtr<Sample> sample = app.getSample("click");
    journal.clear();

    EXPECT_EQ(app.playSample(sample, 0, -1), -1);
    audio->setPlayChannel(3);
    EXPECT_EQ(app.playSample(sample, 0, -1), 3);
    app.setChannelPan(3, 0);
    app.setChannelPan(3, 255);

    EXPECT_THAT(journal.lines(), ElementsAre("audio:playSample(-1)", "audio:playSample(-1)",
                                             "audio:setPanning(3,255,255)", "audio:setPanning(3,255,0)",
                                             "audio:setPanning(3,0,255)"));
    // A second request for the same name returns the same object, so samples are cached by name.
    EXPECT_EQ(app.getSample("click"), sample);
}

} // namespace
