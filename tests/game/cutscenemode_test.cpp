// The cut-scene mode on generated movies: steps from the frame labels,
// clicks that go from step to step, the ways a cut-scene ends and the music
// turned down while it plays.
#include "cutscenemode.h"

#include "fakeaudio.h"
#include "flashsprite.h"
#include "gameapp.h"
#include "image.h"
#include "moviewriter.h"
#include "probemode.h"
#include "testplatform.h"

#include "tvk2/memstream.h"
#include "tvk2/resource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int KEY_ESCAPE = 27;

// A 10-frames-a-second movie with one frame per entry of labels ("" for no
// label), each frame a full-stage picture of its own grey. With stop the last
// frame stops the movie, else it starts over.
std::vector<uint8_t> movie(const std::vector<std::string>& labels, bool stop)
{
    const int32_t w = 80;
    const int32_t h = 60;
    MovieWriter writer(w, h, 10.0f);
    for (size_t i = 0; i < labels.size(); ++i) {
        const uint8_t grey = (uint8_t)(40 + 15 * i);
        std::vector<uint8_t> pixels;
        for (int32_t p = 0; p < w * h; ++p)
            pixels.insert(pixels.end(), {grey, grey, grey, 255});
        const int32_t shape = writer.addBitmapShape(writer.addBitmap(w, h, pixels.data()), w, h);
        if (i > 0)
            writer.remove(1);
        writer.place(1, shape);
        if (!labels[i].empty())
            writer.label(labels[i].c_str());
        if (stop && i + 1 == labels.size())
            writer.stopAction();
        writer.showFrame();
    }
    TVK::MemStream out;
    writer.save(&out, true);
    return std::vector<uint8_t>(out.getData(), out.getData() + out.getSize());
}

class CutsceneTest : public ::testing::Test {
protected:
    CutsceneTest() : resources(new TVK::MemoryResourceProvider())
    {
        app.start();
        app.addResourceProvider(resources, true);
        for (const char* state : {"normal", "pressed", "high"}) {
            TVK::SmartPtr<Image> image = app.createImage(60, 30, false);
            app.cacheImage((std::string("cs_btn_skip_") + state).c_str(), image, true);
        }
        app.setMusicVolume(255);
        map = new ProbeMode("map", &journal);
        app.pushMode(map);
    }

    void addFile(const char* name, const std::vector<uint8_t>& bytes)
    {
        void* data = malloc(bytes.size());
        memcpy(data, bytes.data(), bytes.size());
        resources->addResource(name,
                               TVK::SmartPtr<TVK::Resource>(new TVK::Resource((int32_t)bytes.size(), data, true)));
    }

    // The cut-scene of a movie file, pushed as the city map does.
    FlashCutsceneMode* play(const char* name)
    {
        FlashCutsceneMode* scene = new FlashCutsceneMode(app.getResourceFileName(name).c_str(), 0, 0, 1.0f);
        app.pushMode(scene);
        journal.clear();
        return scene;
    }

    void clickAt(int x, int y)
    {
        app.setMousePos(x, y);
        app.dispatchMouseMove(x, y, true);
        app.dispatchMouseDown(1, x, y);
        app.dispatchMouseUp(1, x, y);
    }

    static std::vector<int32_t> steps(FlashCutsceneMode* scene)
    {
        std::vector<int32_t> frames;
        for (const TVK::ListNode<int32_t>* n = scene->getStepFrames().getHead(); n; n = n->next)
            frames.push_back(n->value);
        return frames;
    }

    bool logMentions(const std::string& text) const
    {
        for (const std::string& line : log.lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    TempLog log;
    Journal journal;
    TestApp app{&journal, new FakeAudioDriver(&journal, true)};
    TVK::MemoryResourceProvider* resources;    // owned by the application
    ProbeMode* map = nullptr;                   // owned by the stack
};

TEST_F(CutsceneTest, StepsComeFromTheLabelsUpToTheFirstMissingNumber)
{
    struct Case {
        const char* name;
        std::vector<std::string> labels;
        std::vector<int32_t> frames;
    };
    const Case cases[] = {
        {"three steps", {"step_01", "", "", "step_02", "", "step_03", ""}, {0, 3, 5}},
        {"none", {"", "intro", ""}, {}},
        {"number 2 missing", {"step_01", "", "step_03", ""}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addFile("labels.swf", movie(c.labels, true));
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
    addFile("steps.swf", movie({"step_01", "", "", "step_02", "", "step_03", "", ""}, true));
    FlashCutsceneMode* scene = play("steps.swf");
    clickAt(100, 100);
    EXPECT_EQ(scene->getMovie()->getCurrentFrame(), 3);
    EXPECT_TRUE(scene->getMovie()->isPlaying());
    clickAt(100, 100);
    EXPECT_EQ(scene->getMovie()->getCurrentFrame(), 5);
    EXPECT_EQ(app.getTopMode(), scene);
    clickAt(100, 100);
    EXPECT_EQ(app.getTopMode(), map);
    EXPECT_TRUE(journal.with("map:onMouse").empty());
}

TEST_F(CutsceneTest, AStepReachedByPlayingCountsAsReached)
{
    addFile("steps.swf", movie({"step_01", "", "", "step_02", "", "step_03", "", ""}, true));
    FlashCutsceneMode* scene = play("steps.swf");
    for (int i = 0; i < 4; ++i)
        app.updateModes(0.1f);
    EXPECT_EQ(scene->getMovie()->getCurrentFrame(), 4);
    EXPECT_EQ(scene->getNextStep(), 2);
    clickAt(100, 100);
    EXPECT_EQ(scene->getMovie()->getCurrentFrame(), 5);
    clickAt(100, 100);
    EXPECT_EQ(app.getTopMode(), map);
}

TEST_F(CutsceneTest, ItEndsByItselfWhenTheMovieStopsOrStartsOver)
{
    for (bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stops" : "loops");
        addFile("plain.swf", movie({"", "", "", ""}, stop));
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
    addFile("plain.swf", movie({"", "", "", ""}, true));
    FlashCutsceneMode* scene = play("plain.swf");
    app.dispatchKeyDown(KEY_ESCAPE, 0);
    app.dispatchKeyUp(KEY_ESCAPE, 0);
    app.dispatchKeyUp('a', 0);
    EXPECT_EQ(app.getTopMode(), scene);
    EXPECT_TRUE(journal.with("app:onUnhandledKeyUp").empty());
    clickAt(10, 10);
    EXPECT_EQ(app.getTopMode(), map);

    addFile("steps.swf", movie({"step_01", "", "step_02", ""}, true));
    play("steps.swf");
    clickAt(712, 474);
    EXPECT_EQ(app.getTopMode(), map);
}

TEST_F(CutsceneTest, TheMusicPlaysAtAThirdWhileItRunsAndSoundsStop)
{
    addFile("plain.swf", movie({"", "", ""}, true));
    FlashCutsceneMode* scene = new FlashCutsceneMode("plain.swf", 0, 0, 1.0f);
    EXPECT_TRUE(journal.contains("audio:stopChannel(-1)"));
    EXPECT_EQ(app.getMusicVolume(), 85);
    app.pushMode(scene);
    clickAt(10, 10);
    EXPECT_EQ(app.getTopMode(), map);
    EXPECT_EQ(app.getMusicVolume(), 255);
}

// A cut-scene whose movie cannot be read is logged and skipped: the case
// goes on instead of the game ending.
TEST_F(CutsceneTest, AMissingOrDamagedMovieIsLoggedAndSkipped)
{
    addFile("broken.swf", std::vector<uint8_t>{'F', 'W', 'S', 8, 1, 0, 0, 0, 9, 9});
    for (const char* name : {"broken.swf", "gone.swf"}) {
        SCOPED_TRACE(name);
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
