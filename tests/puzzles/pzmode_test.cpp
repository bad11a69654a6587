// The puzzle base: its frame, the first-time tip, Escape, the solved sting
// and the completion after it, skipping, solving later, the hint window, the
// time-out and quitting, on a puzzle without pieces of its own.
#include "pzmode.h"

#include "puzzlefixture.h"

#include "dvdialogs.h"
#include "dvmenus.h"
#include "tipmode.h"

#include "keycodes.h"
#include "slider.h"  // the menu's options dialog holds its sliders

#include <string>
#include <utility>

namespace {

class PuzzleModeTest : public PuzzleTest {
protected:
    TestPuzzle* open() { return launch<TestPuzzle>("c01collar"); }
    void clickSprite(const TVK::SmartPtr<CustomButton>& button)
    {
        const Point centre = button->getBounds().getCenter();
        input.click(static_cast<int>(centre.x), static_cast<int>(centre.y));
    }
    // "1 2 3 4a": the pictures of the clock's four digits, left to right.
    std::string clockDigits(PuzzleMode* puzzle)
    {
        static const int X[4] = {65, 75, 97, 108};
        std::string text;
        for (int i = 0; i < 4; ++i) {
            std::string name = "?";
            for (Sprite* sprite : spritesOf<Sprite>(puzzle))
                if (sprite->getX() == X[i] && sprite->getY() == 147)
                    name = app.digitName(sprite->getImage().get()).substr(7);
            text += (i ? " " : "") + name;
        }
        return text;
    }
    float handAngle(PuzzleMode* puzzle, const char* picture)
    {
        return spritesShowing(puzzle, app.getImage(picture)).front()->getRotation();
    }
    bool completedWithCookie() const
    {
        return !scene->notes.empty() &&
               scene->notes.back() == std::make_pair(static_cast<int>(SuspendableMode::NOTIFY_COMPLETED),
                                                     reinterpret_cast<intptr_t>(&cookie));
    }
};

TEST_F(PuzzleModeTest, TheFrameCarriesItsButtonsOverTheDimmedScene)
{
    TestPuzzle* puzzle = open();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_open"), 1);
    EXPECT_TRUE(puzzle->getUi()->getHintButton());
    ASSERT_TRUE(puzzle->getSolveLaterButton());
    EXPECT_EQ(puzzle->getSolveLaterButton()->getPosition(), Point(380.0f, 540.0f));
    ASSERT_TRUE(puzzle->getSkipButton());
    EXPECT_EQ(puzzle->getSkipButton()->getPosition(), Point(180.0f, 5.0f));
    EXPECT_EQ(spritesShowing(puzzle, app.getImage("menu")).size(), 1u);
    EXPECT_EQ(spritesShowing(puzzle, app.getImage("hints_btnmask")).size(), 1u);
    EXPECT_TRUE(app.isCursorVisible());
}

// The cover over the scene's hint socket leaves the pipe's caption and
// digits open: over the bomb hub, which has no pipe, it stood as an empty
// box. There the whole socket is covered.
TEST_F(PuzzleModeTest, APuzzleShowsItsHintPipeOrNoHintSocketAtAll)
{
    const struct {
        const char* id;
        bool pipe;
    } cases[] = {{"c01collar", true}, {"c16_morse", true}, {"c16_kazmerelbomb", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        bool done = false;
        TestPuzzle* puzzle = new TestPuzzle(&done, c.id);
        puzzle->init(scene, c.id, nullptr);
        push(puzzle);
        // Its first-time tip, if any, closed.
        while (app.getTopMode() != puzzle)
            app.getTopMode()->endMode();
        EXPECT_EQ(puzzle->getUi()->getHintButton() != nullptr, c.pipe);
        EXPECT_EQ(spritesShowing(puzzle, app.getImage("hints_btnmask")).size(), c.pipe ? 1u : 0u);
        const std::vector<Sprite*> covers = spritesShowing(puzzle, app.getImage("hints_socketcover"));
        ASSERT_EQ(covers.size(), c.pipe ? 0u : 1u);
        // Just above and left of the socket the panel draws at (6, 488); the
        // content test holds that the cover is large enough.
        if (!c.pipe) {
            EXPECT_EQ(covers[0]->getPosition(), Point(4.0f, 486.0f));
            // Nothing of the HUD's hint counter shows through it.
            for (const char* part : {"hints", "hint_frame_mask"})
                for (Sprite* sprite : spritesShowing(puzzle, app.getImage(part)))
                    EXPECT_LT(sprite->getDepth(), covers[0]->getDepth()) << part;
        }
        puzzle->endMode();
    }
}

TEST_F(PuzzleModeTest, TheFirstTimeTipShowsOncePerProfile)
{
    player.m_lTipShown.set(14, false);
    const struct {
        const char* id;
        bool tip;
    } cases[] = {{"c01collar", true}, {"c01collar", false}, {"c16_tableitems", false}, {"c16_kazmerelbomb", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        bool done = false;
        TestPuzzle* puzzle = new TestPuzzle(&done, c.id);
        puzzle->init(scene, c.id, nullptr);
        push(puzzle);
        TipMode* tip = topAs<TipMode>();
        EXPECT_EQ(tip != nullptr, c.tip);
        if (tip) {
            EXPECT_EQ(tip->getText(), "TIP_14");
            tip->endMode();
        }
        ASSERT_EQ(app.getTopMode(), puzzle);
        puzzle->endMode();
    }
    EXPECT_TRUE(player.m_lTipShown.at(14));
}

// Escape must not park a puzzle that may not be parked: the single-puzzle
// step would end with its puzzle unsolved.
TEST_F(PuzzleModeTest, EscapeParksThePuzzleWhereAllowedElseOpensTheMenu)
{
    TestPuzzle* puzzle = open();
    // A key the puzzle has no use for is still the puzzle's.
    journal.clear();
    input.pressKey('a');
    EXPECT_EQ(app.getTopMode(), puzzle);
    EXPECT_TRUE(journal.with("app:onUnhandledKeyUp").empty());
    puzzle->setSolveLaterEnabled(false);
    EXPECT_FALSE(puzzle->getSolveLaterButton()->isVisible());
    input.pressKey(Key::ESCAPE);
    ASSERT_NE(topAs<DVInGameMenu>(), nullptr);
    app.getTopMode()->endMode();

    puzzle->setSolveLaterEnabled(true);
    journal.clear();
    input.pressKey(Key::ESCAPE);
    EXPECT_EQ(app.getTopMode(), scene);
    EXPECT_EQ(scene->findSuspended("c01collar"), puzzle);
    EXPECT_EQ(scene->notes.back().first, static_cast<int>(SuspendableMode::NOTIFY_PUT_ASIDE));
    // Every key release is the puzzle's.
    EXPECT_TRUE(journal.with("app:onUnhandledKeyUp").empty());
}

TEST_F(PuzzleModeTest, TheSolveLaterButtonParksThePuzzleAndTheSceneBringsItBack)
{
    TestPuzzle* puzzle = open();
    clickSprite(puzzle->getSolveLaterButton());
    ASSERT_EQ(app.getTopMode(), scene);
    const int opened = audio->plays(&app, "sfx_puzzle_open");
    scene->launchPuzzle("c01collar", &cookie);
    frames(1);
    EXPECT_EQ(app.getTopMode(), puzzle);
    EXPECT_EQ(TestPuzzle::made, 1);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_open"), opened + 1);
}

// A scene replaying saved progress parks its puzzle again unseen and
// unheard.
TEST_F(PuzzleModeTest, AReplayingPuzzleParksItselfWithoutTheOpeningSound)
{
    scene->setSkipEffects(true);
    scene->launchPuzzle("c01collar", &cookie);
    frames(1);
    EXPECT_EQ(app.getTopMode(), scene);
    ASSERT_NE(TestPuzzle::last, nullptr);
    EXPECT_EQ(scene->findSuspended("c01collar"), TestPuzzle::last);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_open"), 0);
}

TEST_F(PuzzleModeTest, ASolvedPuzzleCompletesOnceItsStingHasStopped)
{
    audio->holdChannel = true;
    TestPuzzle* puzzle = open();
    const int progress = player.m_nSkipProgress;
    app.playMusic("st_case", true);
    ASSERT_EQ(app.getMusicName(), "st_case");
    puzzle->onSolved();
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
    EXPECT_EQ(app.getMusicName(), "");
    EXPECT_FALSE(puzzle->getSolveLaterButton()->isVisible());
    EXPECT_FALSE(puzzle->getSkipButton()->isVisible());
    EXPECT_FALSE(puzzle->isSolveLaterEnabled());
    frames(30);
    EXPECT_EQ(app.getTopMode(), puzzle);
    audio->playing = false;
    frames(1);
    EXPECT_EQ(app.getTopMode(), scene);
    EXPECT_TRUE(completedWithCookie());
    EXPECT_TRUE(player.m_bStepCompleted);
    EXPECT_EQ(player.m_nSkipProgress, progress + 1);
}

// Under a minute the clock's warning starts again on whatever channel is
// free, often the one the sting has just left.
TEST_F(PuzzleModeTest, TheStingIsWaitedForItselfNotForItsChannel)
{
    audio->holdChannel = true;
    g_fCaseClock = 50.0f;
    TestPuzzle* puzzle = open();
    puzzle->onSolved();
    frames(5);
    EXPECT_EQ(app.getTopMode(), puzzle);
    // The sting ends; the warning takes its channel in the next frame.
    audio->playing = false;
    const int warnings = audio->plays(&app, "sfx_time_low");
    frames(1);
    EXPECT_EQ(audio->plays(&app, "sfx_time_low"), warnings + 1);
    EXPECT_EQ(app.getTopMode(), scene);
    EXPECT_TRUE(completedWithCookie());
}

// A mode above the puzzle keeps its clock from updating: the clock shows the
// case's time, also before the first update and one frame into a new minute.
TEST_F(PuzzleModeTest, TheClockShowsTheCaseTimeUnderWhatCoversThePuzzle)
{
    app.cachePicture("c01collar_hint", 100, 80);
    const struct {
        const char* cover;
        float clock;
        const char* digits;
        float minutesHand, secondsHand;
    } cases[] = {{"the first-time tip", 754.9f, "1 2 3 4", -78.0f, -204.0f},
                 {"the hint window", 1500.0f, "2 4 5 9", -150.0f, -354.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cover);
        g_fCaseClock = c.clock;
        const bool tip = c.cover == std::string("the first-time tip");
        player.m_lTipShown.set(14, !tip);
        open();
        TestPuzzle* puzzle = TestPuzzle::last;
        if (tip) {
            ASSERT_NE(topAs<TipMode>(), nullptr);
        } else {
            frames(1);
            clickSprite(puzzle->getUi()->getHintButton());
            ASSERT_NE(topAs<PuzzleHint>(), nullptr);
        }
        EXPECT_EQ(clockDigits(puzzle), c.digits);
        EXPECT_EQ(handAngle(puzzle, "hour_hand"), c.minutesHand);
        EXPECT_EQ(handAngle(puzzle, "minute_hand"), c.secondsHand);
        app.getTopMode()->endMode();
        puzzle->endMode();
        frames(1);
    }
}

TEST_F(PuzzleModeTest, SkippingCostsASkipAndFiveMinutesAndCompletes)
{
    const struct {
        int skips;
        bool skipped;
    } cases[] = {{1, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skips);
        player.m_nSkips = c.skips;
        const int progress = player.m_nSkipProgress;
        TestPuzzle* puzzle = open();
        g_fCaseClock = 200.0f;
        clickSprite(puzzle->getSkipButton());
        if (!c.skipped) {
            EXPECT_EQ(app.getTopMode(), puzzle);
            puzzle->endMode();
            continue;
        }
        ASSERT_NE(topAs<DVSkipPuzzle>(), nullptr);
        input.pressKey(Key::RETURN);
        EXPECT_EQ(app.getTopMode(), scene);
        EXPECT_EQ(player.m_nSkips, 0);
        // Below zero: the scene meets the expired clock itself.
        EXPECT_EQ(g_fCaseClock, -100.0f);
        EXPECT_TRUE(player.m_bSkipUsed);
        EXPECT_EQ(player.m_nSkipProgress, progress);
        EXPECT_TRUE(completedWithCookie());
    }
}

TEST_F(PuzzleModeTest, TheHintButtonOpensTheHintWindowAndSpendsAHint)
{
    app.cachePicture("c01collar_hint", 100, 80);
    TestPuzzle* puzzle = open();
    clickSprite(puzzle->getUi()->getHintButton());
    PuzzleHint* hint = topAs<PuzzleHint>();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getPictureName(), "c01collar_hint");
    EXPECT_EQ(g_nHints, 1);
    EXPECT_EQ(puzzle->getHintsUsed(), 1);
    // The clock stands while the window is up.
    const float clock = g_fCaseClock;
    frames(10);
    EXPECT_EQ(g_fCaseClock, clock);
}

// Hunts a puzzle ended twice in one frame: its time-out and its completion
// after the sting.
TEST_F(PuzzleModeTest, RunningOutOfTimeEndsThePuzzleThroughTheDoneFlagOnly)
{
    for (bool solved : {false, true}) {
        SCOPED_TRACE(solved);
        scene->notes.clear();
        TestPuzzle* puzzle = open();
        puzzle->setHints(1, 0);
        if (solved)
            puzzle->onSolved();
        const int used = scene->getHintsUsed();
        g_fCaseClock = 0.01f;
        frames(1);
        EXPECT_EQ(app.getTopMode(), scene);
        EXPECT_TRUE(scene->isAborted());
        EXPECT_TRUE(scene->notes.empty());
        EXPECT_EQ(scene->getHintsUsed(), used + 1);
        g_fCaseClock = 900.0f;
    }
}

TEST_F(PuzzleModeTest, QuittingLeavesTheCaseThroughTheOwnerOrTheDoneFlag)
{
    TestPuzzle* puzzle = open();
    puzzle->onCustomMessage(PuzzleMode::MSG_QUIT);
    EXPECT_TRUE(g_bQuitCase);
    EXPECT_TRUE(scene->notes.empty());
    // The scene, top again, leaves in turn.
    EXPECT_EQ(app.getTopMode(), below);

    g_bQuitCase = false;
    bool done = false;
    TestPuzzle* orphan = push(new TestPuzzle(&done, "c01box"));
    orphan->onCustomMessage(PuzzleMode::MSG_QUIT);
    EXPECT_TRUE(done);
    EXPECT_TRUE(g_bQuitCase);
}

}  // namespace
