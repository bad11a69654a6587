// The toy piano: the tune played to the player, played back through clicks
// (any button), a wrong key and the restart, the edges of the keys, and a
// skip that opens the box with its own sting.
#include "pz-piano.h"

#include "puzzlefixture.h"

#include "animsprite.h"

#include <string>
#include <vector>

namespace {

const int TUNE[] = {1, 1, 4, 5, 6, 5, 4, 5, 6, 4, 4};

class PuzzlePianoTest : public PuzzleTest {
protected:
    PuzzlePianoTest()
    {
        app.cachePicture("c11_piano_bg", 600, 540);
        for (const char* name : {"c11_music_box_base", "c11_musicbox_open"})
            app.cachePicture(name, 578, 474, Color(120, 60, 30, 255), true);
        for (int key = 0; key <= PuzzlePiano::WRONG_NOTE; ++key)
            for (const char* look : {"_up", "_down"})
                app.cachePicture("c11_piano_key" + std::to_string(key) + look, 60, 150, Color(240, 230, 200, 255),
                                 true);
        app.addFile("c11_piano.template", std::string("load c11_piano_key(0)_up\nload c11_piano_key(0)_down\n"
                                                      "seq normal\nadd c11_piano_key(0)_up\n"
                                                      "seq play fps 10\nadd c11_piano_key(0)_down repeat 3\n"
                                                      "add c11_piano_key(0)_up\n"));
        for (const char* state : {"normal", "pressed", "high"})
            app.cachePicture(std::string("pz_btn_restart_") + state, 150, 42);
    }

    PuzzlePiano* open() { return launch<PuzzlePiano>("c11_piano"); }

    bool waitFor(PuzzlePiano* piano, int phase, int maxFrames = 320)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (piano->getTune().getPhase() == phase)
                return true;
            frames(1);
        }
        return piano->getTune().getPhase() == phase;
    }
    // A click at the point relative to the music box's corner.
    void clickAt(PuzzlePiano* piano, int x, int y, int button = SdlInput::LEFT)
    {
        input.click(static_cast<int>(piano->getOrigin().x) + x, static_cast<int>(piano->getOrigin().y) + y, button);
    }
    void clickKey(PuzzlePiano* piano, int key, int button = SdlInput::LEFT)
    {
        const Point centre = piano->getKeyAreas().at(key).getCenter();
        input.click(static_cast<int>(centre.x), static_cast<int>(centre.y), button);
    }
    // The keys sounded, in order, from the samples played.
    std::vector<int> notesPlayed()
    {
        std::vector<int> notes;
        for (Sample* played : audio->played)
            for (int key = 0; key < PianoTune::KEY_COUNT; ++key)
                if (played == app.getSample(("sfx_c11_piano_" + std::to_string(key)).c_str()).get())
                    notes.push_back(key);
        return notes;
    }
};

TEST(PianoTuneTest, KeyAreasIncludeTheirLeftAndTopEdgesOnly)
{
    const struct {
        int x, y, key;
    } rows[] = {{43, 237, 0},  {42, 300, -1}, {111, 393, 0}, {112, 300, 1}, {244, 300, 2}, {245, 300, 3},
                {509, 393, 6}, {510, 300, -1}, {300, 394, -1}, {300, 236, -1}};
    for (const auto& row : rows)
        EXPECT_EQ(PianoTune::keyAt(row.x, row.y), row.key) << row.x << ", " << row.y;
}

TEST_F(PuzzlePianoTest, TheTunePlaysItsElevenNotesThenHandsTheKeysOver)
{
    PuzzlePiano* piano = open();
    ASSERT_NE(piano, nullptr);
    EXPECT_EQ(piano->getOrigin(), Point(198.0f, 63.0f));
    EXPECT_EQ(piano->getKeyAreas().at(0), Rect(241, 300, 310, 457));
    EXPECT_FALSE(piano->getRestartButton()->isEnabled());
    ASSERT_TRUE(piano->getSolveLaterButton());
    EXPECT_EQ(piano->getSolveLaterButton()->getPosition(), Point(490.0f, 540.0f));

    // Clicks while the tune plays count for nothing.
    frames(2);
    clickKey(piano, 1);
    EXPECT_TRUE(notesPlayed().empty());

    // A note about every 0.4 s; the turn 0.4 s after the last.
    frames(4 * 32);
    EXPECT_EQ(piano->getTune().getPhase(), PianoTune::PHASE_MELODY);
    ASSERT_TRUE(waitFor(piano, PianoTune::PHASE_PLAYER, 48));
    EXPECT_EQ(notesPlayed(), std::vector<int>(std::begin(TUNE), std::end(TUNE)));
    EXPECT_EQ(piano->getTune().getPosition(), 0);
    // The key that sounded last went down and came up again.
    EXPECT_EQ(piano->getKeys().at(4)->getSequenceName(), TVK::String("play"));
}

TEST_F(PuzzlePianoTest, PlayingTheTuneBackOpensTheBoxARightKeyAtATime)
{
    // Rows are played in turn on the same piano: a wrong key, asked for
    // again with the restart button, the next row from the first note.
    const struct {
        std::vector<int> keys;
        int phase;
    } rows[] = {
        {{4}, PianoTune::PHASE_WRONG},
        {{1, 1, 4, 5, 6, 5, 4, 5, 6, 4, 5}, PianoTune::PHASE_WRONG},
        {{1, 1, 4, 5, 6, 5, 4, 5, 6, 4, 4}, PianoTune::PHASE_SOLVED},
    };
    audio->holdChannel = true;
    PuzzlePiano* piano = open();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keys.size());
        ASSERT_TRUE(waitFor(piano, PianoTune::PHASE_PLAYER));
        audio->played.clear();
        audio->stopped.clear();
        int button = SdlInput::LEFT;
        for (int key : row.keys) {
            // Any button plays a key.
            clickKey(piano, key, button);
            button = button == SdlInput::LEFT ? SdlInput::RIGHT : SdlInput::LEFT;
        }
        EXPECT_EQ(piano->getTune().getPhase(), row.phase);
        EXPECT_EQ(piano->isSolved(), row.phase == PianoTune::PHASE_SOLVED);
        if (row.phase != PianoTune::PHASE_WRONG)
            continue;
        // The wrong key sounds all seven together, cutting none of them.
        const std::vector<int> notes = notesPlayed();
        ASSERT_EQ(notes.size(), row.keys.size() - 1 + PianoTune::KEY_COUNT);
        EXPECT_EQ(audio->stopped.size(), row.keys.size() - 1);
        EXPECT_EQ(piano->getKeys().at(PuzzlePiano::WRONG_NOTE)->getSequenceName(), TVK::String("play"));
        // Nothing plays during the pause or while the restart waits.
        clickKey(piano, 1);
        frames(24);
        EXPECT_EQ(piano->getTune().getPhase(), PianoTune::PHASE_WRONG);
        EXPECT_FALSE(piano->getRestartButton()->isEnabled());
        frames(2);
        ASSERT_EQ(piano->getTune().getPhase(), PianoTune::PHASE_WAIT_RESTART);
        EXPECT_EQ(piano->getKeyChannel(), 0);
        clickKey(piano, 1);
        frames(64);
        EXPECT_EQ(notesPlayed().size(), notes.size());
        EXPECT_EQ(piano->getTune().getPhase(), PianoTune::PHASE_WAIT_RESTART);
        ASSERT_TRUE(piano->getRestartButton()->isEnabled());
        const Point restart = piano->getRestartButton()->getBounds().getCenter();
        input.click(static_cast<int>(restart.x), static_cast<int>(restart.y));
        EXPECT_EQ(piano->getTune().getPhase(), PianoTune::PHASE_MELODY);
        EXPECT_FALSE(piano->getRestartButton()->isEnabled());
    }
    // The box opens behind the wiped lid and plays the reward, not the
    // usual sting; the puzzle completes when the reward has finished.
    EXPECT_FALSE(piano->getRestartButton()->isVisible());
    ASSERT_TRUE(piano->getOpeningLid());
    EXPECT_EQ(piano->getOpeningLid()->getControllerCount(), 1);
    EXPECT_EQ(audio->plays(&app, "sfx_1812_reward_sting"), 1);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 0);
    clickKey(piano, 1);
    frames(40);
    EXPECT_EQ(app.getTopMode(), piano);
    audio->playing = false;
    expectCompletedToScene();
}

TEST_F(PuzzlePianoTest, PointsJustOutsideTheKeysAreNeitherRightNorWrong)
{
    PuzzlePiano* piano = open();
    ASSERT_TRUE(waitFor(piano, PianoTune::PHASE_PLAYER));
    audio->played.clear();
    for (const Point& p : {Point(510, 300), Point(300, 394), Point(42, 300), Point(300, 236)})
        clickAt(piano, static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_EQ(piano->getTune().getPhase(), PianoTune::PHASE_PLAYER);
    EXPECT_TRUE(audio->played.empty());
    // The top-left corner of key 1 is on the key.
    clickAt(piano, 112, 237);
    EXPECT_EQ(piano->getTune().getPosition(), 1);
    EXPECT_EQ(notesPlayed(), std::vector<int>{1});
}

TEST_F(PuzzlePianoTest, ASkipOpensTheBoxWithTheRewardOnce)
{
    audio->holdChannel = true;
    PuzzlePiano* piano = open();
    frames(3);
    piano->onCustomMessage(PuzzleMode::MSG_COMPLETE);
    EXPECT_TRUE(piano->isSolved());
    EXPECT_EQ(piano->getTune().getPhase(), PianoTune::PHASE_SOLVED);
    ASSERT_TRUE(piano->getOpeningLid());
    EXPECT_FALSE(piano->getSkipButton()->isVisible());
    // A second completion would play the reward again over the first.
    piano->onCustomMessage(PuzzleMode::MSG_COMPLETE);
    EXPECT_EQ(audio->plays(&app, "sfx_1812_reward_sting"), 1);
    // The closed lid over the open box wipes away from its left edge: half
    // a second on, its right half stands where it stood.
    const TVK::SmartPtr<Sprite> lid = piano->getOpeningLid();
    EXPECT_EQ(lid->getDepth(), 6);
    EXPECT_EQ(lid->getBounds(), Rect(198, 63, 198 + 578, 63 + 474));
    frames(16);
    EXPECT_EQ(lid->getBounds(), Rect(198 + 289, 63, 198 + 578, 63 + 474));
    // The tune stopped: no more notes.
    const size_t played = audio->played.size();
    frames(64);
    EXPECT_EQ(audio->played.size(), played);
    audio->playing = false;
    expectCompletedToScene();
}

}  // namespace
