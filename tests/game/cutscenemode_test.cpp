// The cut-scene mode on generated movies: steps from the frame labels,
// clicks that go from step to step, the ways a cut-scene ends and the music
// turned down while it plays.
#include "cutscenemode.h"

#include "gamefixture.h"

#include "../sprites/moviefixture.h"

#include "flashsprite.h"
#include "image.h"
#include "keycodes.h"

#include <string>
#include <vector>

namespace {

// An 80 x 60 movie at ten frames a second with one frame per entry of labels
// ("" for no label), each frame a picture of its own grey. With stop the last
// frame stops the movie, else it starts over.
std::vector<uint8_t> movie(const std::vector<std::string>& labels, bool stop)
{
    return movieBytes(storyboardWriter(80, 60, 10.0f, labels, stop), true);
}

class CutsceneTest : public GameTest {
protected:
    // The test audio platform records volume and channel calls in the journal.
    CutsceneTest() : GameTest(GamePlatform::TestAudio)
    {
        // The skip button gets blank 60 x 30 pictures for its three states.
        for (const char* state : {"normal", "pressed", "high"}) {
            TVK::SmartPtr<Image> image = app.createImage(60, 30, false);
            app.cacheImage((std::string("cs_btn_skip_") + state).c_str(), image, true);
        }
        // Full volume makes the cut-scene's third easy to check: 255 / 3 = 85.
        app.setMusicVolume(255);
        map = pushProbe("map");
    }

    // The cut-scene of a movie file, pushed as the city map does.
    FlashCutsceneMode* play(const char* name)
    {
        FlashCutsceneMode* scene = new FlashCutsceneMode(app.getResourceFileName(name).c_str(), 0, 0, 1.0f);
        app.pushMode(scene);
        // The journal is cleared after the push, so tests see only what follows it.
        journal.clear();
        return scene;
    }

    // The frame numbers the scene found for its steps, in order.
    static std::vector<int32_t> steps(FlashCutsceneMode* scene)
    {
        std::vector<int32_t> frames;
        for (const TVK::ListNode<int32_t>* n = scene->getStepFrames().getHead(); n; n = n->next)
            frames.push_back(n->value);
        return frames;
    }

    ProbeMode* map = nullptr;  // owned by the stack
};

TEST_F(CutsceneTest, StepsComeFromTheLabelsUpToTheFirstMissingNumber)
{
    struct Case {
        const char* name;
        std::vector<std::string> labels;
        std::vector<int32_t> frames;
    };
    // step_01 is at frame 0, step_02 at 3 and step_03 at 5. Collecting stops at the first number
    // with no label, so with step_02 missing only frame 0 counts, even though step_03 exists.
    // Other labels such as "intro" are ignored.
    const Case cases[] = {
        {"three steps", {"step_01", "", "", "step_02", "", "step_03", ""}, {0, 3, 5}},
        {"none", {"", "intro", ""}, {}},
        {"number 2 missing", {"step_01", "", "step_03", ""}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.addFile("labels.swf", movie(c.labels, true));
        FlashCutsceneMode* scene = play("labels.swf");
        EXPECT_EQ(steps(scene), c.frames);
        ASSERT_TRUE(scene->getMovie());
        EXPECT_EQ(scene->getMovie()->getCurrentFrame(), 0);
        EXPECT_TRUE(scene->getMovie()->isPlaying());
        scene->endMode();
    }
}

TEST_F(CutsceneTest, ClicksGoFromStepToStepAndEndAfterTheLast)
{
    // Each click jumps to the next step's frame (0 to 3 to 5). A click after the last step ends
    // the scene, and that click never reaches the map below.
    app.addFile("steps.swf", movie({"step_01", "", "", "step_02", "", "step_03", "", ""}, true));
    FlashCutsceneMode* scene = play("steps.swf");
    app.clickAt(100, 100);
    EXPECT_EQ(scene->getMovie()->getCurrentFrame(), 3);
    EXPECT_TRUE(scene->getMovie()->isPlaying());
    app.clickAt(100, 100);
    EXPECT_EQ(scene->getMovie()->getCurrentFrame(), 5);
    EXPECT_EQ(app.getTopMode(), scene);
    app.clickAt(100, 100);
    EXPECT_EQ(app.getTopMode(), map);
    EXPECT_TRUE(journal.with("map:onMouse").empty());
}

TEST_F(CutsceneTest, AStepReachedByPlayingCountsAsReached)
{
    app.addFile("steps.swf", movie({"step_01", "", "", "step_02", "", "step_03", "", ""}, true));
    FlashCutsceneMode* scene = play("steps.swf");
    // Four tenths of a second at ten frames a second reach frame 4, which is past step_02 at frame
    // 3, so the next step is index 2 (step_03).
    for (int i = 0; i < 4; ++i)
        app.updateModes(0.1f);
    EXPECT_EQ(scene->getMovie()->getCurrentFrame(), 4);
    EXPECT_EQ(scene->getNextStep(), 2);
    app.clickAt(100, 100);
    EXPECT_EQ(scene->getMovie()->getCurrentFrame(), 5);
    app.clickAt(100, 100);
    EXPECT_EQ(app.getTopMode(), map);
}

TEST_F(CutsceneTest, ItEndsByItselfWhenTheMovieStopsOrStartsOver)
{
    // With four frames at ten a second, the scene leaves the stack within three to five updates,
    // whether the movie stops or starts over. The cap of 20 keeps a scene that never ends from
    // hanging the test.
    for (bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stops" : "loops");
        app.addFile("plain.swf", movie({"", "", "", ""}, stop));
        FlashCutsceneMode* scene = play("plain.swf");
        int updates = 0;
        while (app.getTopMode() == scene && updates < 20) {
            app.updateModes(0.1f);
            ++updates;
        }
        EXPECT_EQ(app.getTopMode(), map);
        EXPECT_GE(updates, 3);
        EXPECT_LE(updates, 5);
    }
}

TEST_F(CutsceneTest, AClickWithoutStepsAndTheSkipButtonEndItKeysDoNothing)
{
    app.addFile("plain.swf", movie({"", "", "", ""}, true));
    FlashCutsceneMode* scene = play("plain.swf");
    // Escape and a letter key neither end the scene nor reach the application's unhandled-key
    // handler.
    app.dispatchKeyDown(Key::ESCAPE, 0);
    app.dispatchKeyUp(Key::ESCAPE, 0);
    app.dispatchKeyUp('a', 0);
    EXPECT_EQ(app.getTopMode(), scene);
    EXPECT_TRUE(journal.with("app:onUnhandledKeyUp").empty());
    app.clickAt(10, 10);
    EXPECT_EQ(app.getTopMode(), map);

    app.addFile("steps.swf", movie({"step_01", "", "step_02", ""}, true));
    play("steps.swf");
    // This movie has steps, so a click elsewhere would only go to step_02; the scene ending shows
    // that this click fell on the skip button.
    app.clickAt(712, 474);
    EXPECT_EQ(app.getTopMode(), map);
}

TEST_F(CutsceneTest, TheMusicPlaysAtAThirdWhileItRunsAndSoundsStop)
{
    app.addFile("plain.swf", movie({"", "", ""}, true));
    // Construction alone stops every sound channel (-1) and sets the music to a third; ending the
    // scene brings it back to 255.
    FlashCutsceneMode* scene = new FlashCutsceneMode("plain.swf", 0, 0, 1.0f);
    EXPECT_TRUE(journal.contains("audio:stopChannel(-1)"));
    EXPECT_EQ(app.getMusicVolume(), 85);
    app.pushMode(scene);
    app.clickAt(10, 10);
    EXPECT_EQ(app.getTopMode(), map);
    EXPECT_EQ(app.getMusicVolume(), 255);
}

// A cut-scene whose movie cannot be read is logged and skipped: the case
// goes on instead of the game ending.
TEST_F(CutsceneTest, AMissingOrDamagedMovieIsLoggedAndSkipped)
{
    app.addFile("broken.swf", std::vector<uint8_t>{'F', 'W', 'S', 8, 1, 0, 0, 0, 9, 9});
    for (const char* name : {"broken.swf", "gone.swf"}) {
        SCOPED_TRACE(name);
        // Whether the movie is broken or absent, the scene is made with no movie and logs the
        // name. The first update then removes it and restores the music volume.
        FlashCutsceneMode* scene = new FlashCutsceneMode(name, 0, 0, 1.0f);
        EXPECT_FALSE(scene->getMovie());
        EXPECT_TRUE(logMentions(name));
        app.pushMode(scene);
        app.updateModes(0.1f);
        EXPECT_EQ(app.getTopMode(), map);
        EXPECT_EQ(app.getMusicVolume(), 255);
    }
}

} // namespace
