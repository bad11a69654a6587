// The hidden-object scene played through the pointer: hits and misses under
// both lens sizes, points and bonuses, the wrong-click penalty, hints and the
// pipes, the puzzle an object opens, suspects and sequential groups.
#include "evidencemode.h"

#include "scenefixture.h"

#include "casemap.h"
#include "dvmenus.h"
#include "talkmodes.h"

#include "keycodes.h"
#include "particle.h"
#include "slider.h"  // the menus hold sliders

#include <functional>
#include <string>
#include <vector>

namespace {

// Three objects side by side on the scene picture's top row; their screen
// rectangles are (237, 67, 257, 87), (337, 67, 357, 87) and (437, 67, 457, 87).
const char* const THREE_OBJECTS = "background room\nevidence Key\nitem 100 key\nevidence Coin\nitem 100 coin\n"
                                  "evidence Cup\nitem 100 cup\n";

class EvidenceModeTest : public SceneTest {
protected:
    EvidenceModeTest()
    {
        addObject("key", 100, 100);
        addObject("coin", 300, 100);
        addObject("cup", 500, 100);
        addObject("pipe", 100, 400);
        app.addFile("smoketrail.emitter", std::string("image smoke_2\nemissionrate 4\n"));
    }
};

// Hunts a hit test that ignores the lens size: the large lens takes what it
// covers, the small one only what lies under the input.
TEST_F(EvidenceModeTest, AClickFindsWhatTheLensCovers)
{
    const struct {
        bool largeLens;
        int x;
        bool found;
    } cases[] = {
        {true, 266, true},    // 19 pixels right of the key's middle, inside the lens
        {false, 266, false},  // the same click with the small lens misses
        {false, 256, true},   // the small lens on the key's edge
        {false, 262, false},  // the small lens 5 pixels right of the key's edge
        {true, 300, false},   // nothing under the large lens
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.largeLens) + " " + std::to_string(c.x));
        player.m_bLargeLens = c.largeLens;
        player.clearMinigameStates();
        audio->played.clear();
        EvidenceMode* scene = openScene(THREE_OBJECTS);
        input.moveTo(c.x, 77);
        EXPECT_EQ(scene->getLens()->isActive(), c.largeLens);
        input.click(c.x, 77);
        Evidence* key = objectNamed(scene, "key");
        EXPECT_EQ(key->bFound, c.found);
        EXPECT_EQ(audio->plays(&app, "sfx_object_found"), c.found ? 1 : 0);
        EXPECT_EQ(audio->plays(&app, "sfx_wrong_click"), c.found ? 0 : 1);
        EXPECT_EQ(scene->getNormalLeft(), c.found ? 2 : 3);
        scene->endMode();
    }
}

TEST_F(EvidenceModeTest, OverlappingObjectsGoToTheOverlapNearestTheCentreThenToTheEarlier)
{
    Evidence a;
    Evidence b;
    a.rcArea = Rect(0, 0, 30, 30);
    b.rcArea = Rect(20, 0, 60, 30);
    TVK::List<Evidence*> items;
    items.append(&a);
    items.append(&b);
    const Rect lens(10, 0, 40, 30);  // centre (25, 15)
    // a overlaps (10..30): centre 20; b overlaps (20..40): centre 30. A tie.
    EXPECT_EQ(EvidenceMode::pickNearest(items, lens), &a);
    EXPECT_EQ(EvidenceMode::pickNearest(items, Rect(12, 0, 42, 30)), &b);
    // Edges that only touch do not count; found objects are not there.
    EXPECT_EQ(EvidenceMode::pickNearest(items, Rect(60, 0, 70, 30)), nullptr);
    b.bFound = true;
    EXPECT_EQ(EvidenceMode::pickNearest(items, Rect(41, 0, 50, 30)), nullptr);
}

TEST_F(EvidenceModeTest, FindsScoreTheirPointsWithTheSpeedShareAndTheQuickBonus)
{
    EvidenceMode* scene = openScene(THREE_OBJECTS);
    frames(1);
    clickObject(scene, "key");  // 3 seconds after the start: no quick bonus
    EXPECT_EQ(g_nScore, 1000 + 100 + 50);
    frames(16);  // half a second
    clickObject(scene, "coin");
    EXPECT_EQ(g_nScore, 1150 + 150 + 300);
    frames(80);  // two and a half seconds
    clickObject(scene, "cup");
    EXPECT_EQ(g_nScore, 1600 + 150 + 100);
    EXPECT_EQ(scene->getBonusPoints(), 50 + 350 + 150);
    EXPECT_EQ(audio->plays(&app, "sfx_speed_bonus"), 2);
}

// The points rise from the middle of the found picture as drawn, at
// (247, 77), whether the object flies or stays.
TEST_F(EvidenceModeTest, ThePointsRiseAboveTheMiddleOfTheFoundPicture)
{
    for (const char* flag : {"", "noflyitems\n"}) {
        SCOPED_TRACE(flag);
        player.clearMinigameStates();
        EvidenceMode* scene = openScene(std::string(flag) + THREE_OBJECTS);
        frames(1);
        clickObject(scene, "key");
        std::vector<Point> labels;
        for (const TVK::ListNode<TVK::SmartPtr<Particle>>* n = scene->getParticles().getHead(); n; n = n->next)
            if (n->value->getSprite() && n->value->getSprite()->getDepth() == 162)
                labels.push_back(n->value->getPosition());
        // The points label stands 45 pixels above that, and its text 25 more.
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_FLOAT_EQ(labels[0].x, 247.0f);
        EXPECT_FLOAT_EQ(labels[0].y, 77.0f - 45.0f - 25.0f);
        scene->endMode();
    }
}

TEST_F(EvidenceModeTest, TheHatFliesToTheHatOnTheShelf)
{
    player.m_lTipShown.set(7, true);
    addObject("hat", 300, 400);
    EvidenceMode* scene = openScene(std::string(THREE_OBJECTS) + "deerstalkerhat hat\n");
    Evidence* hat = objectNamed(scene, "hat");
    ASSERT_NE(hat, nullptr);
    const TVK::SmartPtr<Sprite> flying = hat->pSprite;
    clickObject(scene, "hat");
    ASSERT_TRUE(hat->bFound);
    frames(200);
    EXPECT_FLOAT_EQ(flying->getPosition().x, 128.0f);
    EXPECT_FLOAT_EQ(flying->getPosition().y, 451.0f);
}

TEST_F(EvidenceModeTest, FourQuickMissesCostThreeMinutesUnlessTheSceneDoesNotScore)
{
    player.m_lTipShown.set(4, true);
    const struct {
        const char* flag;
        float clock;
        int loseTime;
    } cases[] = {{"", 720.0f, 1}, {"nospawnscore\n", 900.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        audio->played.clear();
        EvidenceMode* scene = openScene(std::string(c.flag) + THREE_OBJECTS);
        g_fCaseClock = 900.0f;
        for (int i = 0; i < 4; ++i)
            input.click(300, 200);
        EXPECT_EQ(g_fCaseClock, c.clock);
        EXPECT_EQ(audio->plays(&app, "sfx_lose_time"), c.loseTime);
        EXPECT_EQ(audio->plays(&app, "sfx_wrong_click"), 4 - c.loseTime);
        scene->endMode();
    }
}

TEST_F(EvidenceModeTest, AHintPointsAtAnUnfoundObjectAndIsSpentOnlyThen)
{
    EvidenceMode* scene = openScene("background room\nevidence Key\nitem 100 key\nevidence Coin\nitem 100 coin\n");
    clickObject(scene, "key");
    ASSERT_NO_FATAL_FAILURE(clickHintButton(scene));
    EXPECT_EQ(g_nHints, 1);
    EXPECT_EQ(scene->getHintsUsed(), 1);
    // The pipe stands over the only object left.
    ASSERT_NO_FATAL_FAILURE(expectHintPipeOver(scene, objectNamed(scene, "coin")->rcArea));
    // Found right after the hint: no quick bonus.
    const int score = g_nScore;
    clickObject(scene, "coin");
    EXPECT_EQ(g_nScore, score + 150);
    // Nothing left to point at: the hint is kept.
    EXPECT_FALSE(scene->showHint());
    scene->getUi()->useHint();
    EXPECT_EQ(g_nHints, 1);
}

TEST_F(EvidenceModeTest, ThePipesGiveAHint)
{
    player.m_lTipShown.set(5, true);
    EvidenceMode* scene = openScene(std::string(THREE_OBJECTS) + "pipes pipe\n");
    clickObject(scene, "pipe");
    EXPECT_EQ(g_nHints, 3);
    EXPECT_EQ(audio->plays(&app, "sfx_special_found"), 1);
    EXPECT_EQ(scene->getNormalLeft(), 3);
}

// The road of one object with a puzzle: it glows and opens the puzzle, a
// puzzle put aside comes back as it was, and solving it finds the object.
// The scene's magnifier used to stay on the screens over it and after it.
TEST_F(EvidenceModeTest, OnlyTheSceneShowsTheMagnifier)
{
    app.cachePicture("quit_bg", 300, 200);
    for (const char* prefix : {"quit_btn_yes_", "quit_btn_no_"})
        for (const char* state : {"normal", "pressed", "high"})
            app.cachePicture(std::string(prefix) + state, 100, 40);
    player.m_bLargeLens = false;
    EvidenceMode* scene = openScene(THREE_OBJECTS);
    EXPECT_EQ(app.cursorName(), "cursor_magnifying");
    const struct {
        const char* cover;
        std::function<void()> open;
    } covers[] = {
        {"its menu", [this] { input.pressKey(Key::ESCAPE); }},
        {"the quit question", [this] { app.pushMode(new DVExitConfirmMode()); }},
    };
    for (const auto& c : covers) {
        SCOPED_TRACE(c.cover);
        c.open();
        ASSERT_NE(app.getTopMode(), scene);
        EXPECT_EQ(app.cursorName(), "cursor_default");
        app.getTopMode()->endMode();
        ASSERT_EQ(app.getTopMode(), scene);
        EXPECT_EQ(app.cursorName(), "cursor_magnifying");
    }
    // Left: the screen below.
    scene->onCustomMessage(PlayMode::CMD_LEAVE);
    ASSERT_EQ(app.getTopMode(), below);
    EXPECT_EQ(app.cursorName(), "cursor_default");
}

TEST_F(EvidenceModeTest, AnObjectWithAPuzzleIsFoundWhenThePuzzleIsSolved)
{
    EvidenceMode* scene = openScene("background room\nevidence Box\nspeech vek|A locked box.\nitem 100 key\n"
                                    "puzzle c01collar vek|Open.\nevidence Coin\nitem 100 coin\n");
    clickObject(scene, "key");
    Evidence* key = objectNamed(scene, "key");
    EXPECT_FALSE(key->bFound);
    EXPECT_TRUE(key->pGlow);
    EXPECT_TRUE(key->pTag->bPuzzleOpened);
    frames(1);
    SpeechPopup* speech = topAs<SpeechPopup>();
    ASSERT_NE(speech, nullptr);
    speech->endMode();
    frames(1);
    TestPuzzle* puzzle = TestPuzzle::last;
    ASSERT_EQ(app.getTopMode(), puzzle);
    EXPECT_EQ(puzzle->getCookie(), key);

    // Put aside: the object still glows; clicking it again brings the same
    // puzzle back without the group's speech.
    input.pressKey(Key::ESCAPE);
    ASSERT_EQ(app.getTopMode(), scene);
    EXPECT_EQ(scene->findSuspended("c01collar"), puzzle);
    frames(4);
    clickObject(scene, "key");
    frames(1);
    ASSERT_EQ(app.getTopMode(), puzzle);
    EXPECT_EQ(TestPuzzle::made, 1);

    const int score = g_nScore;
    puzzle->onSolved();
    frames(1);
    ASSERT_NE(app.getTopMode(), puzzle);
    EXPECT_TRUE(key->bFound);
    EXPECT_FALSE(key->pGlow);
    EXPECT_TRUE(key->pTag->bPuzzleDone);
    EXPECT_FALSE(scene->hasPuzzleReference("c01collar"));
    EXPECT_GT(g_nScore, score);
    // The puzzle's speech comes next.
    frames(1);
    ASSERT_NE(topAs<SpeechPopup>(), nullptr);
    EXPECT_EQ(topAs<SpeechPopup>()->getPageText(), "Open.");
}

// The scene stands still under its puzzle: the points of the find before,
// still rising as the puzzle opened, stood over the puzzle, its skip button
// and its clock.
TEST_F(EvidenceModeTest, ThePointsOfEarlierFindsAreGoneOnceAPuzzleCoversTheScene)
{
    EvidenceMode* scene = openScene("background room\nevidence Box\nitem 100 key\npuzzle c01collar vek|Open.\n"
                                    "evidence Coin\nitem 100 coin\n");
    clickObject(scene, "coin");
    std::vector<TVK::SmartPtr<Sprite>> popups;
    for (const TVK::ListNode<TVK::SmartPtr<Particle>>* n = scene->getParticles().getHead(); n; n = n->next)
        if (n->value->getSprite())
            popups.push_back(n->value->getSprite());
    ASSERT_FALSE(popups.empty());
    clickObject(scene, "key");
    frames(1);
    ASSERT_EQ(app.getTopMode(), TestPuzzle::last);
    for (const TVK::SmartPtr<Sprite>& popup : popups)
        EXPECT_FALSE(scene->isSpriteAdded(popup) && popup->isVisible() && popup->getOpacity() > 0.0f)
            << "a pop-up at " << popup->getX() << ", " << popup->getY() << " shows under the puzzle";
}

// Hunts the suspect line written before the group's items: the clue count
// fell behind and the first find failed the suspects row's assertion.
TEST_F(EvidenceModeTest, ASuspectNamedBeforeTheItemsCountsEveryClue)
{
    app.cachePicture("c01_s06_sm", 40, 40);
    app.cachePicture("c01_s06_sh", 40, 40);
    EvidenceMode* scene = openScene("background room\nevidence Keys\nsuspect c01_s06\nitem 100 key\nitem 100 coin\n"
                                    "evidence Cup\nitem 100 cup\n");
    Suspect* suspect = scene->findSuspect("c01_s06");
    EXPECT_EQ(suspect->nCluesTotal, 2);
    EXPECT_EQ(suspect->nCluesLeft, 2);
    clickObject(scene, "key");
    clickObject(scene, "coin");
    EXPECT_EQ(suspect->nCluesLeft, 0);
    EXPECT_TRUE(suspect->bImplicated);
}

TEST_F(EvidenceModeTest, ASequentialGroupJoinsTheListWhenItsParentIsComplete)
{
    EvidenceMode* scene = openScene("background room\nevidence Letter\nitem 100 key\n"
                                    "sequentialevidence Letter%Envelope\nsequentialitem 100 coin AddGlow\n");
    input.click(347, 77);  // the envelope is not there yet
    EXPECT_FALSE(objectNamed(scene, "coin")->bFound);
    clickObject(scene, "key");
    ASSERT_EQ(scene->getTags().size(), 2);
    EvidenceTag* envelope = scene->getTags().at(1);
    EXPECT_EQ(envelope->sName, "Envelope");
    ASSERT_TRUE(envelope->pLabel);
    EXPECT_EQ(envelope->pLabel->getText(), "Envelope");
    EXPECT_TRUE(objectNamed(scene, "coin")->pGlow);
    clickObject(scene, "coin");
    EXPECT_TRUE(objectNamed(scene, "coin")->bFound);
    EXPECT_EQ(scene->getNormalLeft(), 0);
}

TEST_F(EvidenceModeTest, InTheSilhouetteVariantAFoundGroupFadesIntoItsPicture)
{
    app.cachePicture("shape_key", 60, 60);
    app.addFile("evidenceshapes.txt", std::string("background room\nevidence Keys\nsilhouette shape_key\n"
                                                  "item 100 key\nitem 100 coin\nevidence Cup\nsilhouette shape_key\n"
                                                  "item 100 cup\n"));
    EvidenceMode* scene = push(new EvidenceMode("shapes", "Title", "Text", false, true, 2));
    frames(4);
    TVK::SmartPtr<Sprite> silhouette = scene->getTags().first()->pSilhouette;
    ASSERT_TRUE(silhouette);
    clickObject(scene, "key");
    EXPECT_EQ(silhouette->getOpacity(), 1.0f);
    clickObject(scene, "coin");
    // The found picture comes in under the silhouette, which fades.
    frames(45);
    EXPECT_EQ(silhouette->getOpacity(), 0.0f);
    bool revealed = false;
    const TVK::List<TVK::SmartPtr<Sprite>> shown = scene->getSprites();
    for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = shown.getHead(); n; n = n->next)
        revealed = revealed || (n->value->getDepth() == silhouette->getDepth() - 1 &&
                                n->value->getPosition() == silhouette->getPosition() && n->value->getOpacity() == 1.0f);
    EXPECT_TRUE(revealed);
}

// Hunts the speech tip shown on entry: the scene's opening speech counted as
// one that a find brought, so the tip came before anything was found.
TEST_F(EvidenceModeTest, TheSpeechTipWaitsForASpeechThatAFindBrings)
{
    player.m_lTipShown.set(55, false);
    EvidenceMode* scene = openScene("background room\nstartspeech vek|Let us look about.\nevidence Key\n"
                                    "speech vek|A key.\nitem 100 key\nevidence Coin\nitem 100 coin\n");
    ASSERT_NO_FATAL_FAILURE(closeTopSpeech("Let us look about."));
    frames(8);
    EXPECT_EQ(app.getTopMode(), scene);
    EXPECT_FALSE(player.m_lTipShown.at(55));

    clickObject(scene, "key");
    for (int i = 0; i < 200 && !topAs<SpeechPopup>(); ++i)
        frames(1);
    ASSERT_NO_FATAL_FAILURE(closeTopSpeech("A key."));
    frames(1);
    TipMode* tip = topAs<TipMode>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getText(), "TIP_55");
    EXPECT_TRUE(player.m_lTipShown.at(55));
}

}  // namespace
