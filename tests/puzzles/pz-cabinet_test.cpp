// The cabinet: its press order through the pointer, the opening and the
// sub-scene it then keeps, its saved stage, and the ends a sub-scene can
// have: solved, put aside, quit or out of time.
#include "pz-cabinet.h"

#include "../scenes/scenefixture.h"

#include "keycodes.h"

#include <string>
#include <vector>

namespace {

// The cabinet picture and its nine pieces: a 3 x 3 grid of panels with
// transparent gaps between them.
const int BOARD_W = 480, BOARD_H = 360;
const int ORIGIN_X = 487 - BOARD_W / 2, ORIGIN_Y = 300 - BOARD_H / 2;

Rect pieceRect(int piece)
{
    const int col = piece % 3, row = piece / 3;
    return Rect(20 + col * 150, 20 + row * 110, 150 + col * 150, 110 + row * 110);
}

class PuzzleCabinetTest : public SceneTest {
protected:
    PuzzleCabinetTest()
    {
        for (const char* name : {"ui_hint_bg", "skippuzzle_bg"})
            app.cachePicture(name, 300, 200);
        app.cachePicture("ui_hint_magnifyglass", 60, 60);
        for (const char* state : {"normal", "pressed", "high"})
            app.cachePicture(std::string("cpd_btn_cancel_") + state, 60, 30);
        app.cachePicture("c14_cabnet_bg", BOARD_W, BOARD_H, Color(120, 80, 40, 255));
        app.cachePicture("c14_cabinet_open", BOARD_W, BOARD_H, Color(60, 40, 20, 255));
        for (int piece = 0; piece < CabinetOrder::PIECE_COUNT; ++piece) {
            const std::string name = TVK::String::format("c14_cabnet_%02d", piece + 1).c_str();
            app.cacheImage(name.c_str(), layerPicture(pieceRect(piece)), true);
            app.cacheImage((name + "_p").c_str(), layerPicture(pieceRect(piece)), true);
        }
        // The owner's object opens the cabinet; the sub-scene holds two.
        addObject("box", 100, 100);
        addObject("cup", 500, 100);
        addObject("key", 100, 400);
        addObject("coin", 500, 400);
        app.addFile("evidence14c.txt", std::string("background room\nevidence Key\nitem 100 key\n"
                                                   "evidence Coin\nitem 100 coin\n"));
    }

    TVK::SmartPtr<Image> layerPicture(const Rect& r)
    {
        TVK::SmartPtr<Image> picture = app.createImage(r.getWidth(), r.getHeight(), true);
        picture->fill(Color(150, 110, 60, 255));
        picture->setCanvas(r.left, r.top, BOARD_W, BOARD_H);
        return picture;
    }

    // The owner scene with the object, and the cabinet it opens when the
    // object is clicked.
    PuzzleCabinet* openFromScene()
    {
        owner = openScene("background room\nevidence Box\nitem 100 box\npuzzle c14_cabinet\n"
                          "evidence Cup\nitem 100 cup\n");
        return relaunch();
    }
    PuzzleCabinet* relaunch()
    {
        clickObject(owner, "box");
        frames(1);
        return topAs<PuzzleCabinet>();
    }

    void pressPiece(int piece, int downButton = SdlInput::LEFT, int upButton = SdlInput::LEFT)
    {
        const Point c = pieceRect(piece).getCenter();
        input.moveTo(ORIGIN_X + static_cast<int>(c.x), ORIGIN_Y + static_cast<int>(c.y));
        input.button(SDL_MOUSEBUTTONDOWN, downButton);
        input.button(SDL_MOUSEBUTTONUP, upButton);
    }
    void pressAll()
    {
        for (int piece = 0; piece < CabinetOrder::PIECE_COUNT; ++piece)
            pressPiece(piece);
    }
    // Past the opening delay, with the sub-scene past its first moment.
    EvidenceMode* openSubScene(PuzzleCabinet* cabinet)
    {
        pressAll();
        frames(64);
        EvidenceMode* sub = topAs<EvidenceMode>();
        if (sub == owner || !cabinet->isSubSceneOpen())
            return nullptr;
        frames(4);
        return sub;
    }

    std::vector<int> savedStage()
    {
        std::vector<int> values;
        if (!player.hasMinigameState(PuzzleCabinet::STATE_KEY))
            return values;
        const TVK::List<int32_t>& saved = player.getMinigameState(PuzzleCabinet::STATE_KEY)->m_lValues;
        for (int i = 0; i < saved.size(); ++i)
            values.push_back(saved.at(i));
        return values;
    }
    void saveStage(const std::vector<int>& values)
    {
        MinigameState* state = player.getMinigameState(PuzzleCabinet::STATE_KEY);
        state->clear();
        for (int v : values)
            state->m_lValues.append(v);
    }

    // Launched by a plain scene for a cookie that is no object of it.
    PuzzleCabinet* launchWithCookie()
    {
        if (!scene)
            scene = push(new QueueScene("docks"));
        scene->launchPuzzle("c14_cabinet", &cookie);
        frames(1);
        return topAs<PuzzleCabinet>();
    }
    // Ends whatever stands over the probe.
    void backToBelow()
    {
        while (app.getTopMode() != below)
            app.getTopMode()->endMode();
        scene = nullptr;
        g_bQuitCase = false;
    }

    EvidenceMode* owner = nullptr;
    QueueScene* scene = nullptr;
    int cookie = 0;
};

TEST_F(PuzzleCabinetTest, PiecesPressedInOrderStayDownAndAWrongOneReleasesThemAll)
{
    enum { RIGHT_DOWN = -1, LEFT_DOWN_RIGHT_UP = -2, GAP = -3 };
    const struct {
        const char* what;
        std::vector<int> presses;  // pieces 1..9, or one of the above
        int pressedInOrder;
        int locks, wrongs;
    } cases[] = {
        {"in order", {1, 2, 3}, 3, 3, 0},
        {"out of order", {1, 2, 4}, 0, 2, 1},
        {"after a wrong piece, piece 1 again", {1, 2, 4, 1}, 1, 3, 1},
        {"wrong first", {2}, 0, 0, 1},
        {"a pressed piece is not picked", {1, 2, 1}, 2, 2, 0},
        {"the right button presses nothing", {1, RIGHT_DOWN}, 1, 1, 0},
        {"any release completes a press", {1, LEFT_DOWN_RIGHT_UP}, 2, 2, 0},
        {"a gap between the pieces", {1, GAP}, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        audio->played.clear();
        PuzzleCabinet* cabinet = launchWithCookie();
        ASSERT_NE(cabinet, nullptr);
        EXPECT_EQ(cabinet->getPieces().first()->getPosition(), Point(ORIGIN_X, ORIGIN_Y));
        // The special presses go to the piece after the last one pressed.
        int next = 0;
        for (int press : c.presses) {
            if (press == RIGHT_DOWN) {
                pressPiece(next, SdlInput::RIGHT, SdlInput::RIGHT);
            } else if (press == LEFT_DOWN_RIGHT_UP) {
                pressPiece(next, SdlInput::LEFT, SdlInput::RIGHT);
            } else if (press == GAP) {
                input.click(ORIGIN_X + 155, ORIGIN_Y + 115);
            } else {
                pressPiece(press - 1);
                next = press;
            }
        }
        EXPECT_EQ(cabinet->getOrder().getLast(), c.pressedInOrder - 1);
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_lock_move"), c.locks);
        EXPECT_EQ(audio->plays(&app, "sfx_wrong_click"), c.wrongs);
        for (int piece = 0; piece < CabinetOrder::PIECE_COUNT; ++piece) {
            const bool down = piece < c.pressedInOrder;
            EXPECT_EQ(cabinet->getPressedPieces().at(piece)->isVisible(), down) << piece;
            EXPECT_EQ(cabinet->getPieces().at(piece)->isVisible(), !down) << piece;
        }
        EXPECT_EQ(cabinet->getStage(), PuzzleCabinet::STAGE_PIECES);
        cabinet->endMode();
    }
}

TEST_F(PuzzleCabinetTest, TheNinthPressOpensTheCabinetAndTwoSecondsLaterItsSubScene)
{
    PuzzleCabinet* cabinet = launchWithCookie();
    ASSERT_NE(cabinet, nullptr);
    pressAll();
    EXPECT_TRUE(cabinet->isOpening());
    EXPECT_TRUE(cabinet->getPieces().isEmpty());
    EXPECT_EQ(cabinet->getScenery().size(), 1);
    EXPECT_EQ(cabinet->getScenery().first()->getImage(), app.getImage("c14_cabinet_open"));
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
    EXPECT_FALSE(cabinet->getSkipButton()->isVisible());
    EXPECT_TRUE(cabinet->getSolveLaterButton()->isVisible());
    // Presses while it opens do nothing.
    pressPiece(0);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_lock_move"), 9);
    EXPECT_FALSE(cabinet->isSolved());

    frames(63);
    EXPECT_EQ(app.getTopMode(), cabinet);
    frames(1);
    EvidenceMode* sub = topAs<EvidenceMode>();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->getSceneName(), "14c");
    EXPECT_TRUE(sub->isSubScene());
    EXPECT_EQ(sub->getName(), "c14_tesk");
    EXPECT_EQ(sub->getOwner(), scene);
    EXPECT_EQ(sub->getCookie(), &cookie);
    EXPECT_TRUE(cabinet->getScenery().isEmpty());
    EXPECT_EQ(savedStage(), std::vector<int>({1}));
}

// The whole road: the owner's object opens the cabinet, the sub-scene is
// solved, the owner hears of it once and finds its object, and the cabinet
// ends as soon as it is top again.
TEST_F(PuzzleCabinetTest, SolvingTheSubSceneFindsTheOwnersObjectAndEndsTheCabinet)
{
    PuzzleCabinet* cabinet = openFromScene();
    ASSERT_NE(cabinet, nullptr);
    Evidence* box = objectNamed(owner, "box");
    EXPECT_EQ(cabinet->getCookie(), box);
    EvidenceMode* sub = openSubScene(cabinet);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->getOwner(), owner);
    const int progress = player.m_nSkipProgress;
    clickObject(sub, "key");
    clickObject(sub, "coin");
    frames(300);
    EXPECT_EQ(app.getTopMode(), owner);
    EXPECT_TRUE(box->bFound);
    EXPECT_TRUE(box->pTag->bPuzzleDone);
    EXPECT_EQ(player.m_nSkipProgress, progress + 1);
    EXPECT_EQ(savedStage(), std::vector<int>({1}));
    EXPECT_EQ(owner->findSuspended("c14_cabinet"), nullptr);
}

// Put aside, the sub-scene takes the cabinet with it; the owner files the
// cabinet alone, and opening it again brings back the same sub-scene with
// its finds.
TEST_F(PuzzleCabinetTest, PuttingTheSubSceneAsideParksTheCabinetWithIt)
{
    PuzzleCabinet* cabinet = openFromScene();
    ASSERT_NE(cabinet, nullptr);
    EvidenceMode* sub = openSubScene(cabinet);
    ASSERT_NE(sub, nullptr);
    clickObject(sub, "key");
    input.pressKey(Key::ESCAPE);
    EXPECT_EQ(app.getTopMode(), owner);
    EXPECT_EQ(owner->findSuspended("c14_cabinet"), cabinet);
    EXPECT_EQ(owner->findSuspended("c14_tesk"), nullptr);
    EXPECT_FALSE(cabinet->isSubSceneOpen());

    frames(4);
    EXPECT_EQ(relaunch(), nullptr);
    EXPECT_EQ(app.getTopMode(), sub);
    EXPECT_EQ(sub->getNormalLeft(), 1);
    EXPECT_TRUE(cabinet->isSubSceneOpen());
}

// A quit inside the sub-scene ended it: the cabinet must end too, not park
// itself with a sub-scene that is gone.
TEST_F(PuzzleCabinetTest, AQuitInsideTheSubSceneEndsTheCabinet)
{
    PuzzleCabinet* cabinet = openFromScene();
    ASSERT_NE(cabinet, nullptr);
    EvidenceMode* sub = openSubScene(cabinet);
    ASSERT_NE(sub, nullptr);
    testing::internal::CaptureStdout();
    sub->onCustomMessage(PuzzleMode::MSG_QUIT);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("Puzzle c14_cabinet suspended"), std::string::npos) << out;
    // The stage it keeps goes to the log; the game prints nothing else.
    EXPECT_EQ(out.find("Saved state"), std::string::npos) << out;
    EXPECT_TRUE(logMentions("Saved state : 1"));
    EXPECT_EQ(topAs<PuzzleCabinet>(), nullptr);
    EXPECT_EQ(topAs<EvidenceMode>(), nullptr);
}

TEST_F(PuzzleCabinetTest, RunningOutOfTimeInTheSubSceneEndsTheCabinet)
{
    PuzzleCabinet* cabinet = openFromScene();
    ASSERT_NE(cabinet, nullptr);
    EvidenceMode* sub = openSubScene(cabinet);
    ASSERT_NE(sub, nullptr);
    g_fCaseClock = 0.01f;
    frames(2);
    EXPECT_EQ(topAs<PuzzleCabinet>(), nullptr);
    EXPECT_NE(app.getTopMode(), sub);
    EXPECT_EQ(owner->findSuspended("c14_cabinet"), nullptr);
    EXPECT_EQ(savedStage(), std::vector<int>({1}));
}

TEST_F(PuzzleCabinetTest, ASavedOpenCabinetGoesStraightToItsSubScene)
{
    saveStage({1});
    PuzzleCabinet* cabinet = launchWithCookie();
    EvidenceMode* sub = topAs<EvidenceMode>();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(cabinet, nullptr);
    EXPECT_EQ(sub->getSceneName(), "14c");
    EXPECT_EQ(sub->getName(), "c14_tesk");
}

// A cabinet left in its first stage, by a quit or the clock, is closed when
// it is opened again. The clock runs out in the very frame in which the
// opening delay ends: the ended cabinet must not push its sub-scene over the
// owner.
TEST_F(PuzzleCabinetTest, ACabinetLeftInItsFirstStageSavesItClosed)
{
    const char* const ways[] = {"quit", "time-out while opening"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        g_fCaseClock = 900.0f;
        PuzzleCabinet* cabinet = launchWithCookie();
        ASSERT_NE(cabinet, nullptr);
        pressPiece(0);
        if (std::string(way) == "quit") {
            cabinet->onCustomMessage(PuzzleMode::MSG_QUIT);
        } else {
            pressAll();
            g_fCaseClock = 63.5f * SUBMODE_FRAME;
            frames(64);
        }
        EXPECT_EQ(topAs<PuzzleCabinet>(), nullptr);
        EXPECT_EQ(savedStage(), std::vector<int>({0}));
        frames(70);
        EXPECT_EQ(topAs<EvidenceMode>(), nullptr);
        backToBelow();
    }
    g_fCaseClock = 900.0f;
    PuzzleCabinet* again = launchWithCookie();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getStage(), PuzzleCabinet::STAGE_PIECES);
    EXPECT_EQ(again->getPieces().size(), 9);
}

// A damaged profile must not crash the cabinet with a range error: the
// stage is refused, logged, and the cabinet starts closed.
TEST_F(PuzzleCabinetTest, ADamagedSavedStageIsRefusedAndLogged)
{
    const std::vector<int> damaged[] = {{}, {2}, {-1}, {1, 1}};
    for (const std::vector<int>& values : damaged) {
        SCOPED_TRACE(values.size());
        saveStage(values);
        PuzzleCabinet* cabinet = launchWithCookie();
        ASSERT_NE(cabinet, nullptr);
        EXPECT_EQ(cabinet->getStage(), PuzzleCabinet::STAGE_PIECES);
        EXPECT_EQ(cabinet->getPieces().size(), 9);
        EXPECT_TRUE(logMentions("saved state \"pz-cabinet\" holds"));
        cabinet->endMode();
    }
}

// The skip takes its time, opens the cabinet and still leads into the
// sub-scene.
TEST_F(PuzzleCabinetTest, ASkipOpensTheCabinet)
{
    player.m_nSkips = 1;
    PuzzleCabinet* cabinet = launchWithCookie();
    ASSERT_NE(cabinet, nullptr);
    const float clock = g_fCaseClock;
    cabinet->onCustomMessage(PuzzleMode::MSG_SKIP_CONFIRMED);
    EXPECT_EQ(player.m_nSkips, 0);
    EXPECT_FLOAT_EQ(g_fCaseClock, clock - 300.0f);
    EXPECT_TRUE(cabinet->isOpening());
    EXPECT_FALSE(cabinet->getSkipButton()->isVisible());
    frames(64);
    EXPECT_NE(topAs<EvidenceMode>(), nullptr);
}

}  // namespace
