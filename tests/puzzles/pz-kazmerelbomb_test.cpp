// The bomb hub: its three stages in turn through clicks on the bomb, the
// count kept across leaving, a hub with every stage done parking itself, a
// stage's time-out or quit ending the hub, and damaged saved counts.
#include "pz-kazmerelbomb.h"

#include "pz-morse.h"
#include "pz-slider.h"
#include "talkmodes.h"

#include "puzzlefixture.h"

#include <map>
#include <string>
#include <vector>

namespace {

// Inside each stage's part of the bomb, Morse first.
const int ZONE_X[] = {300, 430, 600};
const int ZONE_Y = 150;

class PuzzleKazmerelBombTest : public PuzzleTest {
protected:
    PuzzleKazmerelBombTest()
    {
        app.setStrings("C16_Bomb_Speech1 vek|Speech1\nC16_Bomb_Speech2 vek|Speech2\n"
                       "C16_Bomb_Speech3 rud|Speech3\nC16_Bomb_Speech4 vek|Speech4\n");
        app.cachePicture("c16_bomb_bg", 520, 460);
        for (int s = 0; s < 60; s += 5)
            cacheNamed(TVK::String::format("bomb_needle_second_%02d", s).c_str());
        for (int v = 1; v <= 3; ++v)
            for (const char* look : {"red", "green", "middle"})
                cacheNamed(TVK::String::format("bomb_voltmeter%d_needle_%s", v, look).c_str());
        for (const char* name : {"bomb_state_gears_finished", "bomb_state_slider_finished", "bomb_spark"})
            cacheNamed(name);
        for (int i = 1; i <= 3; ++i)
            app.addFile("bomb_spark" + std::to_string(i) + ".anim",
                        std::string("load bomb_spark\nseq default loop fps 10\nadd bomb_spark\n"));
        // The stages' own pictures.
        app.cachePicture("c16_morse_bg", 560, 460);
        app.cachePicture("c16_morse_mask", 500, 200, Color(60, 40, 20, 255), true);
        for (const char* look : {"disabled", "normal", "pushed"})
            app.cachePicture(std::string("c16_morse_button_") + look, 100, 70);
        for (const char* shape : {"dot", "dash"})
            for (const char* colour : {"", "_green", "_red"})
                app.cachePicture(std::string("c16_morse_tile_") + shape + colour, 30, 34);
        for (const char* state : {"normal", "pressed", "high"})
            app.cachePicture(std::string("pz_btn_restart_") + state, 80, 30);
        app.cachePicture("c16_gears_bg", 550, 570);
        app.cachePicture("c16_gears_peg", 16, 16);
        for (const char* name : {"c16_gears_big", "c16_gears_starter_big"})
            app.cachePicture(name, 148, 148);
        for (const char* name : {"c16_gears_small", "c16_gears_starter_small"})
            app.cachePicture(name, 56, 56);
        app.cachePicture("c16_slider_bg", 610, 530);
        for (const char* name : {"c16_slider_copperpiece", "c16_slider_piece_side"})
            app.cachePicture(name, 60, 120);
        app.cachePicture("c16_slider_piece_top", 120, 60);
    }

    void cacheNamed(const char* name) { pictures[app.cachePicture(name, 40, 40).get()] = name; }
    std::string pictureOf(const TVK::SmartPtr<Sprite>& sprite)
    {
        const auto found = pictures.find(sprite->getImage().get());
        return found == pictures.end() ? "?" : found->second;
    }
    // "r", "g" or "m" for each voltmeter.
    std::string voltmeters(PuzzleKazmerelBomb* hub)
    {
        std::string out;
        for (int i = 0; i < 3; ++i) {
            const std::string name = pictureOf(hub->getVoltmeters().at(i));
            out += name.size() > 4 ? name[name.rfind('_') + 1] : '?';
        }
        return out;
    }

    void saveCount(const std::vector<int>& values)
    {
        MinigameState* state = player.getMinigameState(PuzzleKazmerelBomb::STATE_KEY);
        state->clear();
        for (int v : values)
            state->m_lValues.append(v);
    }
    int savedCount()
    {
        if (!player.hasMinigameState(PuzzleKazmerelBomb::STATE_KEY))
            return -1;
        const TVK::List<int32_t>& values = player.getMinigameState(PuzzleKazmerelBomb::STATE_KEY)->m_lValues;
        return values.size() == 1 ? values.first() : -2;
    }

    // Launched by the scene; the hub, whatever stands above it.
    PuzzleKazmerelBomb* open()
    {
        scene->launchPuzzle("c16_kazmerelbomb", &cookie);
        frames(1);
        for (GameMode* mode : stack())
            if (PuzzleKazmerelBomb* hub = dynamic_cast<PuzzleKazmerelBomb*>(mode))
                return hub;
        return dynamic_cast<PuzzleKazmerelBomb*>(scene->findSuspended("c16_kazmerelbomb"));
    }
    std::vector<GameMode*> stack()
    {
        std::vector<GameMode*> out;
        for (int i = 0; i < app.getModeCount(); ++i)
            out.push_back(app.getModeAt(i));
        return out;
    }
    // The queued speech comes up the next frame and is closed.
    std::string closeSpeech()
    {
        frames(1);
        SpeechPopup* speech = topAs<SpeechPopup>();
        if (!speech)
            return "";
        const std::string text = speech->getTextLabel()->getText().c_str();
        speech->endMode();
        frames(1);
        return text;
    }
    // Solves the stage on top as its own win would.
    void solveStage()
    {
        PuzzleMode* stage = topAs<PuzzleMode>();
        ASSERT_NE(stage, nullptr);
        stage->onSolved();
        frames(2);
    }

    void failFirstStage(bool timeOut);

    std::map<Image*, std::string> pictures;
};

TEST_F(PuzzleKazmerelBombTest, TheStagesRunInTurnThroughTheirPartsOfTheBomb)
{
    PuzzleKazmerelBomb* hub = open();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->getStages().size(), 3);
    EXPECT_FALSE(hub->getSkipButton()->isVisible());
    EXPECT_FALSE(hub->getSolveLaterButton()->isVisible());
    EXPECT_EQ(hub->getOrigin(), Point(227.0f, 70.0f));
    EXPECT_EQ(closeSpeech(), "Speech1");
    EXPECT_EQ(voltmeters(hub).substr(1), "gg");
    EXPECT_EQ(hub->getFlickers().at(0), true);
    EXPECT_EQ(hub->getOverlays().size(), 0);

    const struct {
        const char* nextSpeech;
        std::string doneVoltmeters;
        int overlays;
    } after[] = {{"Speech2", "r", 0}, {"Speech3", "rr", 1}, {"Speech4", "rrr", 2}};
    const char* stageIds[] = {"c16_morse", "c16_gear", "c16_slider"};
    for (int stage = 0; stage < 3; ++stage) {
        SCOPED_TRACE(stage);
        // The right edge of a part belongs to the next one.
        input.click(hub->getClickZone().right, ZONE_Y);
        input.click(ZONE_X[(stage + 1) % 3], ZONE_Y);
        EXPECT_EQ(app.getTopMode(), hub);
        input.click(ZONE_X[stage], ZONE_Y, 3);
        PuzzleMode* top = topAs<PuzzleMode>();
        ASSERT_NE(top, hub);
        EXPECT_EQ(top->getId(), stageIds[stage]);
        EXPECT_FALSE(top->getSkipButton()->isVisible());
        solveStage();
        ASSERT_EQ(closeSpeech(), after[stage].nextSpeech);
        EXPECT_EQ(hub->getStagesLeft(), 2 - stage);
        EXPECT_EQ(voltmeters(hub).substr(0, stage + 1), after[stage].doneVoltmeters);
        EXPECT_EQ(hub->getOverlays().size(), after[stage].overlays);
        EXPECT_EQ(hub->getSpark() != nullptr, stage < 2);
    }
    // The last speech closed: the hub completes.
    EXPECT_EQ(app.getTopMode(), scene);
    EXPECT_EQ(scene->notes.back(), std::make_pair(static_cast<int>(SuspendableMode::NOTIFY_COMPLETED),
                                                  reinterpret_cast<intptr_t>(&cookie)));
    EXPECT_EQ(savedCount(), 0);
    // The stages each played theirs; the hub plays none.
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 3);
    EXPECT_GE(audio->plays(&app, "sfx_buzz"), 1);
    // Channels of -1 are never stopped: that would halt every channel.
    for (const auto& stop : audio->stopped)
        EXPECT_GE(stop.first, 0);
}

TEST_F(PuzzleKazmerelBombTest, ALeftHubGoesOnWithTheFirstStageNotDone)
{
    saveCount({1});
    PuzzleKazmerelBomb* hub = open();
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(hub->getStages().size(), 1);
    EXPECT_NE(dynamic_cast<PuzzleSlider*>(hub->getStages().first()), nullptr);
    EXPECT_EQ(closeSpeech(), "Speech3");
    EXPECT_EQ(voltmeters(hub).substr(0, 2), "rr");
    EXPECT_TRUE(hub->getFlickers().at(2));
    EXPECT_EQ(hub->getOverlays().size(), 1);
    EXPECT_NE(hub->getSpark(), nullptr);
    input.click(ZONE_X[1], ZONE_Y);
    EXPECT_EQ(app.getTopMode(), hub);
    // Left from the menu before the last stage: the count stays.
    hub->onCustomMessage(PuzzleMode::MSG_QUIT);
    EXPECT_EQ(savedCount(), 1);
}

// Every stage done: the hub parks at once, and opened again shows the last
// speech and completes.
TEST_F(PuzzleKazmerelBombTest, AHubWithEveryStageDoneParksThenCompletesAfterTheLastSpeech)
{
    saveCount({0});
    PuzzleKazmerelBomb* hub = open();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->isFinishedAtStart());
    EXPECT_EQ(app.getTopMode(), scene);
    EXPECT_EQ(scene->notes.back().first, static_cast<int>(SuspendableMode::NOTIFY_PUT_ASIDE));
    EXPECT_EQ(hub->getStages().size(), 0);

    scene->launchPuzzle("c16_kazmerelbomb", &cookie);
    frames(1);
    EXPECT_EQ(closeSpeech(), "Speech4");
    EXPECT_EQ(app.getTopMode(), scene);
    EXPECT_EQ(scene->notes.back().first, static_cast<int>(SuspendableMode::NOTIFY_COMPLETED));
}

// A replaying owner's hub shows itself when progress was saved, else it is
// parked as every replayed puzzle is.
TEST_F(PuzzleKazmerelBombTest, AReplayingHubParksOnlyWithoutSavedProgress)
{
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved);
        if (saved)
            saveCount({2});
        else
            player.clearMinigameStates();
        const int buzzes = audio->plays(&app, "sfx_buzz");
        bool done = false;
        PuzzleKazmerelBomb* hub = new PuzzleKazmerelBomb(&done, "c16_kazmerelbomb");
        hub->init(scene, "c16_kazmerelbomb", &cookie);
        hub->setReplaying(true);
        app.pushMode(hub);
        EXPECT_EQ(app.getTopMode() == hub, saved);
        if (saved) {
            EXPECT_EQ(hub->getStages().size(), 2);
            hub->endMode();
        } else {
            EXPECT_EQ(scene->findSuspended("c16_kazmerelbomb"), hub);
            EXPECT_EQ(audio->plays(&app, "sfx_buzz"), buzzes);
        }
        frames(1);
    }
}

// A stage that times out or is quit ends the hub as a quit; the failed stage
// still counts as to do, and the stages never opened are freed with the hub
// (the failed one belongs to the mode stack).
void PuzzleKazmerelBombTest::failFirstStage(bool timeOut)
{
    PuzzleKazmerelBomb* hub = open();
    ASSERT_NE(hub, nullptr);
    closeSpeech();
    input.click(ZONE_X[0], ZONE_Y);
    PuzzleMorse* morse = topAs<PuzzleMorse>();
    ASSERT_NE(morse, nullptr);
    if (timeOut)
        g_fCaseClock = 0.01f;
    else
        morse->onCustomMessage(PuzzleMode::MSG_QUIT);
    frames(2);
    for (GameMode* mode : stack())
        EXPECT_EQ(dynamic_cast<PuzzleMode*>(mode), nullptr);
    EXPECT_TRUE(g_bQuitCase);
    EXPECT_EQ(savedCount(), 3);
}

TEST_F(PuzzleKazmerelBombTest, AStageTimeOutEndsTheHubKeepingTheStage)
{
    failFirstStage(true);
}

TEST_F(PuzzleKazmerelBombTest, AStageQuitEndsTheHubKeepingTheStage)
{
    failFirstStage(false);
}

// The hub's own time-out with a speech queued: nothing comes up over the
// scene afterwards.
TEST_F(PuzzleKazmerelBombTest, ATimedOutHubPushesNoSpeech)
{
    scene->launchPuzzle("c16_kazmerelbomb", &cookie);
    g_fCaseClock = 0.01f;
    frames(3);
    EXPECT_EQ(topAs<SpeechPopup>(), nullptr);
    EXPECT_EQ(app.getTopMode(), scene);
    EXPECT_EQ(savedCount(), 3);
}

// The buzz runs on without pause: it starts again in the frame after it
// ended, and neither bomb sound starts again while it still plays. (The
// log plays every sample on one channel, so the buzz taking it over keeps
// the time-low sound counted as playing.)
TEST_F(PuzzleKazmerelBombTest, TheBombSoundsStartAgainOnlyOnceTheyHaveEnded)
{
    audio->holdChannel = true;
    PuzzleKazmerelBomb* hub = open();
    ASSERT_NE(hub, nullptr);
    closeSpeech();
    ASSERT_EQ(app.getTopMode(), hub);
    frames(1);
    const int buzz = audio->plays(&app, "sfx_buzz"), low = audio->plays(&app, "sfx_time_low");
    frames(5);
    EXPECT_EQ(audio->plays(&app, "sfx_buzz"), buzz);
    EXPECT_EQ(audio->plays(&app, "sfx_time_low"), low);
    audio->playing = false;  // the samples ran out
    frames(1);
    EXPECT_EQ(audio->plays(&app, "sfx_buzz"), buzz + 1);
    frames(5);
    EXPECT_EQ(audio->plays(&app, "sfx_buzz"), buzz + 1);
    EXPECT_EQ(audio->plays(&app, "sfx_time_low"), low);
}

// Every tenth of a second the next stage's voltmeter is drawn anew: red
// nine times in ten, else in the middle; the others keep their look.
TEST_F(PuzzleKazmerelBombTest, TheNextVoltmeterFlickersRedNineTimesInTen)
{
    PuzzleKazmerelBomb* hub = open();
    ASSERT_NE(hub, nullptr);
    closeSpeech();
    hub->getRandom().seed(20261213);
    const int draws = 1000;
    int red = 0, middle = 0;
    for (int i = 0; i < draws; ++i) {
        app.updateModes(0.1f);
        const std::string look = pictureOf(hub->getVoltmeters().at(0));
        red += look == "bomb_voltmeter1_needle_red";
        middle += look == "bomb_voltmeter1_needle_middle";
    }
    EXPECT_EQ(red + middle, draws);
    EXPECT_NEAR(red, 900, 40);
    EXPECT_EQ(voltmeters(hub).substr(1), "gg");
}

TEST_F(PuzzleKazmerelBombTest, TheSecondsNeedleShowsTheSecondsRoundedDownToFive)
{
    const std::pair<float, const char*> rows[] = {
        {1234.7f, "bomb_needle_second_30"}, {59.9f, "bomb_needle_second_55"}, {0.0f, "bomb_needle_second_00"},
        {-0.5f, "bomb_needle_second_00"},   {-7.0f, "bomb_needle_second_00"}, {65.0f, "bomb_needle_second_05"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(PuzzleKazmerelBomb::needleName(row.first), row.second) << row.first;
}

// A damaged profile never ends the game with a range error: the count is
// refused with a log line and read as a fresh start or clamped.
TEST_F(PuzzleKazmerelBombTest, ADamagedSavedCountIsRefusedAndLogged)
{
    // The last row parks the hub (no stage left), so it stays in the scene.
    const std::pair<std::vector<int>, int> rows[] = {{{}, 3}, {{7}, 3}, {{2, 9}, 2}, {{-1}, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first.size());
        saveCount(row.first);
        PuzzleKazmerelBomb* hub = open();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->getStages().size(), row.second);
        EXPECT_TRUE(logMentions("saved state \"C16-kazmerelbomb\" holds"));
        if (row.second == 0) {
            EXPECT_EQ(scene->findSuspended("c16_kazmerelbomb"), hub);
            continue;
        }
        closeSpeech();
        ASSERT_EQ(app.getTopMode(), hub);
        hub->endMode();
        frames(1);
    }
}

}  // namespace
