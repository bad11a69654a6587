// The differences scene played through the pointer: a find on either
// picture, the lenses and the mirrored cursor, misses and the wrong-click
// penalty, hints, the list lines, a difference with a puzzle, the pipes'
// tutorial and suspects.
#include "comparemode.h"

#include "comparefixture.h"

#include "casemap.h"
#include "helptipmode.h"
#include "magglass.h"
#include "talkmodes.h"

#include "keycodes.h"
#include "particle.h"

#include <functional>
#include <string>

namespace {

// Differences at the top of the pictures; their screen rectangles: the door
// (231, 56, 251, 76) and the cups (431, 56, 451, 76) and (531, 56, 551, 76)
// over picture A, the lamp (331, 319, 351, 339) over picture B.
const char* const FOUR_DIFFERENCES = "pictures pic_a pic_b\nobject 100 door_%c Door\nobject 100 lamp_%c Lamp\n"
                                     "object 100 cup1_%c Cup%Cups\nobject 100 cup2_%c Cup%Cups\n";

class CompareModeTest : public CompareTest {
protected:
    CompareModeTest()
    {
        addPatch("door_b", 100, 100);
        addPatch("lamp_a", 300, 100);
        addPatch("cup1_b", 500, 100);
        addPatch("cup2_b", 700, 100);
        addPatch("pipe_b", 900, 100);
        addPatch("knob_b", 900, 300);
        app.addFile("smoketrail.emitter", std::string("image smoke_2\nemissionrate 4\n"));
    }

    static Point viewCentre(MagnifyingGlass* lens)
    {
        Rect view;
        lens->getViewRect(view);
        return view.getCenter();
    }
};

// Hunts a click that searches only the picture it lands on.
TEST_F(CompareModeTest, AClickOnEitherPictureFindsTheDifference)
{
    const struct {
        const char* image;
        bool twin;
    } cases[] = {{"door", false}, {"door", true}, {"lamp", false}, {"lamp", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.image) + (c.twin ? " twin" : ""));
        player.clearMinigameStates();
        audio->played.clear();
        CompareMode* scene = openCompare(FOUR_DIFFERENCES);
        clickClue(scene, c.image, c.twin);
        EXPECT_TRUE(clueNamed(scene, c.image)->bFound);
        EXPECT_EQ(scene->getNormalFound(), 1);
        EXPECT_EQ(audio->plays(&app, "sfx_object_found"), 1);
        EXPECT_EQ(audio->plays(&app, "sfx_wrong_click"), 0);
        EXPECT_EQ(scene->getLeftLabel()->getText(), "3 differences left");
        scene->endMode();
    }
}

TEST_F(CompareModeTest, TheLensesOrTheMirroredCursorFollowThePointerInBothPictures)
{
    CompareMode* scene = openCompare(FOUR_DIFFERENCES);
    input.moveTo(300, 100);
    EXPECT_TRUE(scene->getLensA()->isActive());
    EXPECT_TRUE(scene->getLensB()->isActive());
    EXPECT_NEAR(viewCentre(scene->getLensA()).y, 100.0f, 1.0f);
    EXPECT_NEAR(viewCentre(scene->getLensB()).y, 363.0f, 1.0f);
    EXPECT_NEAR(viewCentre(scene->getLensB()).x, 300.0f, 1.0f);
    EXPECT_FALSE(scene->getMirrorCursor()->isVisible());
    EXPECT_FALSE(app.isCursorVisible());

    // The right button puts the lenses away: the cursor and its mirror.
    input.click(300, 100, SdlInput::RIGHT);
    EXPECT_FALSE(player.m_bLargeLens);
    EXPECT_FALSE(scene->getLensA()->isActive());
    EXPECT_TRUE(app.isCursorVisible());
    input.moveTo(320, 400);
    EXPECT_TRUE(scene->getMirrorCursor()->isVisible());
    EXPECT_EQ(scene->getMirrorCursor()->getPosition(), Point(320.0f, 137.0f));
    input.moveTo(320, 200);
    EXPECT_EQ(scene->getMirrorCursor()->getPosition(), Point(320.0f, 463.0f));

    input.moveTo(60, 300);  // over the list
    EXPECT_FALSE(scene->getMirrorCursor()->isVisible());
    EXPECT_FALSE(scene->getLensA()->isActive());
}

// Hunts a hit test that ignores the lens size: the lens takes what it
// covers, without it only the 8 x 8 square under the pointer counts, in
// either picture.
TEST_F(CompareModeTest, WithoutTheLensOnlyTheSquareUnderThePointerCounts)
{
    const struct {
        bool lens;
        int dx;
        bool twin;
        bool found;
    } cases[] = {
        {true, 15, false, true}, {false, 15, false, false}, {false, 13, true, true}, {false, 15, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lens) + " " + std::to_string(c.dx) + " " + std::to_string(c.twin));
        player.m_bLargeLens = c.lens;
        player.clearMinigameStates();
        CompareMode* scene = openCompare(FOUR_DIFFERENCES);
        const Point at = clueCentre(clueNamed(scene, "door"), c.twin);
        input.click(static_cast<int>(at.x) + c.dx, static_cast<int>(at.y));
        EXPECT_EQ(clueNamed(scene, "door")->bFound, c.found);
        scene->endMode();
    }
}

TEST_F(CompareModeTest, OverlappingDifferencesGoToTheOverlapNearestTheCentreThenToTheEarlier)
{
    Clue a;
    Clue b;
    Clue c;
    Clue* linked = new Clue();
    a.rcArea = Rect(0, 0, 30, 30);
    b.rcArea = Rect(20, 0, 60, 30);
    c.rcArea = Rect(200, 200, 210, 210);
    linked->rcArea = Rect(35, 0, 45, 30);
    c.lLinked.append(linked);
    TVK::List<Clue*> clues;
    clues.append(&a);
    clues.append(&b);
    const Rect lens(10, 0, 40, 30);  // centre (25, 15)
    // a's overlap (10..30) is centred at 20, b's (20..40) at 30: a tie.
    EXPECT_EQ(CompareMode::pickNearest(clues, lens), &a);
    EXPECT_EQ(CompareMode::pickNearest(clues, Rect(12, 0, 42, 30)), &b);
    EXPECT_EQ(CompareMode::pickNearest(clues, Rect(60, 0, 70, 30)), nullptr);
    // Only its linked patch under the lens: the overlap counts as the
    // origin, farther than b's.
    clues.prepend(&c);
    EXPECT_EQ(CompareMode::pickNearest(clues, Rect(30, 0, 50, 30)), &b);
    b.bFound = true;
    EXPECT_EQ(CompareMode::pickNearest(clues, Rect(30, 0, 50, 30)), &c);
}

// Four misses within two seconds take three minutes; once everything is
// found a click costs and sounds nothing.
TEST_F(CompareModeTest, QuickMissesCostThreeMinutesUntilEverythingIsFound)
{
    player.m_lTipShown.set(4, true);
    CompareMode* scene = openCompare("pictures pic_a pic_b\nobject 100 door_%c Door\n");
    g_fCaseClock = 900.0f;
    for (int i = 0; i < 4; ++i)
        input.click(600, 200);
    EXPECT_EQ(g_fCaseClock, 720.0f);
    EXPECT_EQ(audio->plays(&app, "sfx_lose_time"), 1);
    EXPECT_EQ(audio->plays(&app, "sfx_wrong_click"), 3);

    clickClue(scene, "door");
    audio->played.clear();
    for (int i = 0; i < 4; ++i)
        input.click(600, 200);
    EXPECT_EQ(g_fCaseClock, 720.0f);
    EXPECT_TRUE(audio->played.empty());
}

TEST_F(CompareModeTest, AHintPointsAtAnUnfoundDifferenceAndIsSpentOnlyThen)
{
    CompareMode* scene = openCompare("pictures pic_a pic_b\nobject 100 door_%c Door\nobject 100 lamp_%c Lamp\n");
    clickClue(scene, "door");
    ASSERT_NO_FATAL_FAILURE(clickHintButton(scene));
    EXPECT_EQ(g_nHints, 1);
    EXPECT_EQ(scene->getHintsUsed(), 1);
    ASSERT_NO_FATAL_FAILURE(expectHintPipeOver(scene, clueNamed(scene, "lamp")->rcArea));
    // Found right after the hint: no quick bonus.
    const int score = g_nScore;
    clickClue(scene, "lamp");
    EXPECT_EQ(g_nScore, score + 150);
    EXPECT_FALSE(scene->showHint());
    scene->getUi()->useHint();
    EXPECT_EQ(g_nHints, 1);
}

// A name found twice counts up on its line; lines take the markers from the
// top in the order of the finds, not of the script.
TEST_F(CompareModeTest, ListLinesCountTheirNameInTheOrderOfTheFinds)
{
    CompareMode* scene = openCompare(FOUR_DIFFERENCES);
    EXPECT_EQ(lineTexts(scene), "-;-;-;");
    clickClue(scene, "cup2");
    EXPECT_EQ(lineTexts(scene), "-;-;1 of 2 Cups;");
    clickClue(scene, "door");
    clickClue(scene, "cup1");
    EXPECT_EQ(lineTexts(scene), "Door;-;2 of 2 Cups;");
    frames(40);
    ClueIndex* cups = scene->findLine("Cup");
    ClueIndex* door = scene->findLine("Door");
    // The first line beside the first marker, the second 17 pixels lower.
    EXPECT_LT(cups->ptLabelPos.y, door->ptLabelPos.y);
    EXPECT_NEAR(door->ptLabelPos.y - cups->ptLabelPos.y, 17.0f, 1.0f);
    EXPECT_EQ(cups->pLabel->getOpacity(), 1.0f);
    EXPECT_EQ(scene->getLeftLabel()->getText(), "1 difference left");
    clickClue(scene, "lamp");
    EXPECT_EQ(scene->getLeftLabel()->getText(), "No differences left");
}

// The road of a difference with a puzzle: it glows and opens the puzzle; put
// aside and clicked again the same puzzle comes back without the speech;
// solving it finds the difference.
TEST_F(CompareModeTest, ADifferenceWithAPuzzleIsFoundWhenThePuzzleIsSolved)
{
    CompareMode* scene = openCompare("pictures pic_a pic_b\nobject 100 door_%c Door\nspeech vek|A locked door.\n"
                                     "puzzle c01collar vek|Open.\nobject 100 lamp_%c Lamp\n");
    clickClue(scene, "door", true);
    Clue* door = clueNamed(scene, "door");
    EXPECT_FALSE(door->bFound);
    EXPECT_TRUE(door->pGlow);
    frames(1);
    SpeechPopup* speech = topAs<SpeechPopup>();
    ASSERT_NE(speech, nullptr);
    EXPECT_EQ(speech->getPageText(), "A locked door.");
    speech->endMode();
    frames(1);
    TestPuzzle* puzzle = TestPuzzle::last;
    ASSERT_EQ(app.getTopMode(), puzzle);
    EXPECT_EQ(puzzle->getCookie(), door);

    input.pressKey(Key::ESCAPE);
    ASSERT_EQ(app.getTopMode(), scene);
    EXPECT_EQ(scene->findSuspended("c01collar"), puzzle);
    frames(4);
    clickClue(scene, "door");
    frames(1);
    ASSERT_EQ(app.getTopMode(), puzzle);
    EXPECT_EQ(TestPuzzle::made, 1);

    const int score = g_nScore;
    puzzle->onSolved();
    frames(1);
    EXPECT_TRUE(door->bFound);
    EXPECT_FALSE(door->pGlow);
    EXPECT_TRUE(door->pPuzzle->bDone);
    EXPECT_FALSE(scene->hasPuzzleReference("c01collar"));
    EXPECT_GT(g_nScore, score);
    // The puzzle's speech follows the find.
    frames(64);
    ASSERT_NE(topAs<SpeechPopup>(), nullptr);
    EXPECT_EQ(topAs<SpeechPopup>()->getPageText(), "Open.");
}

// The scene stands still under a puzzle: a line still fading in and pulsing
// as the puzzle opened stayed half drawn in the panel the puzzle leaves open.
TEST_F(CompareModeTest, AListLineCaughtInItsEffectsStandsWholeUnderAPuzzle)
{
    CompareMode* scene = openCompare("pictures pic_a pic_b\nobject 100 lamp_%c Lamp\nobject 100 door_%c Door\n"
                                     "puzzle c01collar\n");
    clickClue(scene, "lamp");
    clickClue(scene, "door");
    frames(1);
    ASSERT_EQ(app.getTopMode(), TestPuzzle::last);
    ClueIndex* lamp = scene->findLine("Lamp");
    ASSERT_TRUE(lamp && lamp->pLabel);
    float scaleX = 0.0f, scaleY = 0.0f;
    lamp->pLabel->getScale(&scaleX, &scaleY);
    EXPECT_EQ(lamp->pLabel->getOpacity(), 1.0f);
    EXPECT_EQ(lamp->pLabel->getColor(), Color(255, 255, 255, 255));
    EXPECT_NEAR(scaleX, 1.0f, 0.001f);
    EXPECT_NEAR(scaleY, 1.0f, 0.001f);
}

// Hunts a double click on a puzzle's object: both clicks, handled before the
// next frame, launched the puzzle, and its copy came up once it was solved.
TEST_F(CompareModeTest, ADoubleClickOnEitherScenesPuzzleObjectOpensThePuzzleOnce)
{
    addObject("key", 100, 100);
    addObject("coin", 300, 100);
    const struct {
        const char* kind;
        std::function<PlayMode*()> open;
        std::function<Point(PlayMode*)> object;
    } scenes[] = {
        {"hidden-object scene",
         [this] {
             return openScene("background room\nevidence Box\nitem 100 key\npuzzle c01collar\nevidence Coin\n"
                              "item 100 coin\n");
         },
         [](PlayMode* scene) { return objectNamed(static_cast<EvidenceMode*>(scene), "key")->rcArea.getCenter(); }},
        {"differences scene",
         [this] {
             return openCompare("pictures pic_a pic_b\nobject 100 door_%c Door\npuzzle c01collar\n"
                                "object 100 lamp_%c Lamp\n");
         },
         [](PlayMode* scene) { return clueCentre(clueNamed(static_cast<CompareMode*>(scene), "door")); }},
    };
    for (const auto& c : scenes) {
        SCOPED_TRACE(c.kind);
        TestPuzzle::made = 0;
        PlayMode* scene = c.open();
        const Point at = c.object(scene);
        input.click(static_cast<int>(at.x), static_cast<int>(at.y));
        input.click(static_cast<int>(at.x), static_cast<int>(at.y));
        frames(1);
        EXPECT_EQ(TestPuzzle::made, 1);
        TestPuzzle* puzzle = topAs<TestPuzzle>();
        ASSERT_NE(puzzle, nullptr);
        puzzle->onSolved();
        frames(8);
        EXPECT_EQ(app.getTopMode(), scene);
        while (app.getTopMode() != below)
            app.getTopMode()->endMode();
        frames(1);
    }
}

// Linked patches are found with their difference; one fades where it lies
// while the others fly.
TEST_F(CompareModeTest, LinkedPatchesAreFoundTogether)
{
    CompareMode* scene = openCompare("pictures pic_a pic_b\nobject 100 door_%c Door\nlink 0 knob_%c Knob\n"
                                     "vanishmode 1\nobject 100 lamp_%c Lamp\n");
    Clue* door = clueNamed(scene, "door");
    Clue* knob = door->lLinked.first();
    const Point knobAt = knob->pSprite->getPosition();
    clickClue(scene, "door");
    EXPECT_TRUE(knob->bFound);
    frames(40);
    EXPECT_EQ(knob->pSprite->getOpacity(), 0.0f);
    EXPECT_EQ(knob->pSprite->getPosition(), knobAt);
    EXPECT_NE(door->pSprite->getPosition(), Point(181.0f, 6.0f));
    EXPECT_EQ(scene->getNormalFound(), 1);
}

// The pipes give a hint; after the fourth find the help points at them, and
// a click on them through the help finds them. A scene without pipes shows
// no help that no click could close.
TEST_F(CompareModeTest, ThePipesTutorialPointsAtThePipesOnlyWhenThereAreAny)
{
    for (bool withPipes : {true, false}) {
        SCOPED_TRACE(withPipes);
        player.clearMinigameStates();
        player.m_lTipShown.set(5, false);
        const std::string script = std::string(FOUR_DIFFERENCES) + "object 100 knob_%c Knob\n" +
                                   (withPipes ? "pipes pipe_%c\n" : "");
        CompareMode* scene = openCompare(script);
        for (const char* image : {"door", "lamp", "cup1", "cup2"})
            clickClue(scene, image);
        frames(50);
        HelpTipMode* help = topAs<HelpTipMode>();
        if (!withPipes) {
            EXPECT_EQ(help, nullptr);
            EXPECT_FALSE(player.m_lTipShown.at(5));
            scene->endMode();
            continue;
        }
        ASSERT_NE(help, nullptr);
        Clue* pipes = clueNamed(scene, "pipe");
        const Point centre = pipes->rcArea.getCenter();
        EXPECT_EQ(help->getArrowPoints().first(), centre);
        const int hints = g_nHints;
        clickClue(scene, "pipe", true);
        EXPECT_TRUE(pipes->bFound);
        EXPECT_EQ(g_nHints, hints + 1);
        EXPECT_EQ(audio->plays(&app, "sfx_special_found"), 1);
        frames(2);
        EXPECT_EQ(app.getTopMode(), scene);
        scene->endMode();
    }
}

// Hunts a last clue that never implicated its suspect: the summary and the
// suspects scene count on it.
TEST_F(CompareModeTest, TheLastDifferenceAgainstASuspectImplicatesThem)
{
    app.cachePicture("c01_s06_sm", 40, 40);
    app.cachePicture("c01_s06_sh", 40, 40);
    CompareMode* scene = openCompare("pictures pic_a pic_b\nobject 100 door_%c Door\nsuspect c01_s06\n"
                                     "object 100 lamp_%c Lamp\nsuspect c01_s06\nobject 100 cup1_%c Cup\n");
    Suspect* suspect = scene->findSuspect("c01_s06");
    EXPECT_EQ(suspect->nCluesTotal, 2);
    clickClue(scene, "door");
    EXPECT_FALSE(suspect->bImplicated);
    clickClue(scene, "lamp");
    EXPECT_EQ(suspect->nCluesLeft, 0);
    EXPECT_TRUE(suspect->bImplicated);
}

}  // namespace
