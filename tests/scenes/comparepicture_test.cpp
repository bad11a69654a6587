// The picture-pair differences scene: its script's rectangles and damaged
// lines, a find on either picture circled in both, the lens it searches
// with, the circles (brush, stroke template, movie), the sub-scene a
// hidden-object scene opens and hears back from, and leaving and coming back
// with its finds replayed.
#include "comparepicture.h"

#include "comparefixture.h"

#include "magglass.h"
#include "summarymode.h"
#include "talkmodes.h"

#include "animsprite.h"
#include "flashsprite.h"
#include "keycodes.h"
#include "moviewriter.h"

#include "tvk2/error.h"
#include "tvk2/memstream.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The cylinder (229, 27, 259, 52) and the hammer (429, 57, 459, 87) over
// picture A, the hammer's twin given at (439, 325, 469, 355); the grip
// (329, 370, 359, 400) over picture B.
const char* const REVOLVER = "pictures pic_a pic_b\n"
                             "diff -1 0 100 40 160 90\ndesc Cylinder C\n"
                             "diff -1 1 300 200 360 260\ndesc Grip G\n"
                             "diff -1 0 500 100 560 160 520 110 580 170 0 0\ndesc Hammer H\n";

class ComparePictureTest : public CompareTest {
protected:
    ComparePictureTest()
    {
        addObject("key", 100, 100);
        addObject("coin", 300, 100);
        app.addFile("c03revolver.txt", std::string(REVOLVER));
        app.addFile("pp_stroke.template",
                    std::string("params 2\nload brush\nseq default fps 10\nadd brush\nadd brush\n"));
    }

    ComparePicture* readPicture(const std::string& script, const char* fileName = "pp.txt")
    {
        std::unique_ptr<ComparePicture> scene(new ComparePicture("pp", "", "", false));
        scene->readScript(TVK::String(script.c_str()), fileName);
        return scene.release();
    }
    ComparePicture* openPicture(const std::string& script)
    {
        app.addFile("pp.txt", script);
        ComparePicture* scene = push(new ComparePicture("pp", "Title", "Text", false));
        frames(4);
        return scene;
    }
    void clickItem(DifferenceItem* item, bool twin = false, int dx = 0)
    {
        const Point centre = item->rcArea.getCenter();
        const float shift = centre.y < 270.0f ? 263.0f : -263.0f;
        input.click(static_cast<int>(centre.x) + dx, static_cast<int>(twin ? centre.y + shift : centre.y));
    }
    static DifferenceItem* itemDescribed(ComparePicture* scene, const char* desc)
    {
        for (const TVK::ListNode<DifferenceItem*>* n = scene->getItems().getHead(); n; n = n->next)
            if (n->value->sDesc == desc)
                return n->value;
        return nullptr;
    }
    static std::vector<Point> strokePositions(ComparePicture* scene)
    {
        std::vector<Point> out;
        for (const TVK::ListNode<TVK::SmartPtr<AnimSprite>>* n = scene->getStrokes().getHead(); n; n = n->next)
            out.push_back(n->value->getPosition());
        return out;
    }
    static std::vector<std::string> lines(ComparePicture* scene)
    {
        std::vector<std::string> out;
        for (const TVK::ListNode<TVK::SmartPtr<Label>>* n = scene->getLineLabels().getHead(); n; n = n->next)
            out.push_back(n->value->getText().c_str());
        return out;
    }
    // A 40 x 30 movie of three frames.
    void addMovie(const char* name)
    {
        MovieWriter writer(40, 30, 10.0f);
        const std::vector<uint8_t> pixels(40 * 30 * 4, 200);
        writer.place(1, writer.addBitmapShape(writer.addBitmap(40, 30, pixels.data()), 40, 30));
        for (int i = 0; i < 3; ++i)
            writer.showFrame();
        TVK::MemStream out;
        writer.save(&out, false);
        app.addFile(name, out.getData(), static_cast<size_t>(out.getSize()));
    }
    // The evidence scene whose key opens the revolver's picture pair.
    EvidenceMode* openOwner()
    {
        return openScene("background room\nevidence Gun\nitem 100 key\npuzzle c03revolver vek|It was altered.\n"
                         "evidence Coin\nitem 100 coin\n");
    }
};

// Hunts corners halved before they are sorted, a twin put in the wrong
// picture, and a picture number other than 0 or 1 that put both areas in the
// lower picture.
TEST_F(ComparePictureTest, DiffLinesGiveTheRectanglesOnScreen)
{
    const struct {
        const char* line;
        Rect own;
        bool hasOther;
        Rect other;
        int dx;
        int dy;
    } cases[] = {
        {"diff -1 0 100 40 160 90", Rect(229, 27, 259, 52), false, Rect(), 0, 0},
        {"diff -1 0 161 91 101 41", Rect(229, 27, 259, 52), false, Rect(), 0, 0},
        {"diff -1 1 100 40 160 90", Rect(229, 290, 259, 315), false, Rect(), 0, 0},
        {"diff -1 1 100 40 160 90 120 40 180 90 5 -3", Rect(229, 290, 259, 315), true, Rect(239, 27, 269, 52), 5,
         -3},
        {"diff -1 0 100 40 160 90 120 40 180 90 0 0", Rect(229, 27, 259, 52), true, Rect(239, 290, 269, 315), 0, 0},
        {"diff -1 2 100 40 160 90 120 40 180 90 0 0", Rect(229, 290, 259, 315), true, Rect(239, 27, 269, 52), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::unique_ptr<ComparePicture> scene(readPicture(std::string("pictures pic_a pic_b\n") + c.line + "\n"));
        ASSERT_EQ(scene->getItems().size(), 1);
        DifferenceItem* item = scene->getItems().first();
        EXPECT_EQ(item->rcArea, c.own);
        ASSERT_EQ(item->pOther != nullptr, c.hasOther);
        if (c.hasOther) {
            EXPECT_EQ(*item->pOther, c.other);
        }
        EXPECT_EQ(item->nOtherDx, c.dx);
        EXPECT_EQ(item->nOtherDy, c.dy);
    }
}

TEST_F(ComparePictureTest, TheScriptNamesEachDifferenceAndTheListMarkers)
{
    std::unique_ptr<ComparePicture> scene(
        readPicture("PICTURES pic_a pic_b\ndiff 2 0 1 2 3 4\nDesc The cylinder C\nflashanimation circle one\n"
                    "centeranimation\ndiff -1 1 5 6 7 8\nendspeech vek|Done.\nfinalpuzzle c01box\n"));
    ASSERT_EQ(scene->getItems().size(), 2);
    DifferenceItem* first = scene->getItems().first();
    EXPECT_EQ(first->sName, "2");
    EXPECT_EQ(first->sDesc, "The cylinder C");
    EXPECT_EQ(first->sFlash, "circle one");
    EXPECT_TRUE(first->bCenter);
    EXPECT_EQ(first->nId, 0);
    EXPECT_EQ(scene->getItems().last()->nId, 1);
    EXPECT_FALSE(scene->getItems().last()->bCenter);
    EXPECT_EQ(scene->getEndSpeech(), "vek|Done.");
    EXPECT_TRUE(scene->hasPuzzleReference("c01box"));
    ASSERT_EQ(scene->getFreeMarkers().size(), 2);
    EXPECT_EQ(scene->getFreeMarkers().at(1)->getPosition(), Point(12.0f, 210.0f));
    EXPECT_EQ(scene->getFreeMarkers().at(1)->getDepth(), 4);
}

TEST_F(ComparePictureTest, DamagedLinesAreNamedByScriptLineAndProblem)
{
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"pictures pic_a pic_b\ndiff -1 0 1 2 3\n",
         "line 2: \"diff\" needs a name, a picture and four corners, or six numbers more for the other picture: "
         "List index out of range : 6 (have 6)"},
        {"pictures pic_a pic_b\ndiff -1 0 1 2 3 4 5\n", "List index out of range : 8 (have 8)"},
        {"pictures pic_a pic_b\ndiff -1 0 1 2 3 4 5 6 7 8 9\n", "List index out of range : 12 (have 12)"},
        {"pictures pic_a pic_b\ndesc Cylinder\n",
         "line 2: \"desc\" needs a difference made by a \"diff\" line before it (pDiffItem)"},
        {"pictures pic_a pic_b\ncenteranimation\n", "line 2: \"centeranimation\" needs a difference"},
        {"pictures pic_a pic_b\ndiff x 0 1 2 3 4\n", "line 2: \"diff\": expected a whole number for the stroke"},
        {"pictures pic_a pic_b\ndiff -1 0 1 2 three 4\n", "line 2: \"diff\": expected a whole number for a corner"},
        {"pictures pic_a pic_b\n\ndiff 4 0 1 2 3 4\n",
         "line 3: \"diff\": stroke 4 needs the template \"pq_stroke.template\""},
        {"diff -1 0 1 2 3 4\n", "no \"pictures\" line names the picture pair"},
        {"pictures pic_a pic_b\n# nothing changed\n", "line 1: no \"diff\" line: the scene has nothing to find"},
        // A script cut off in the middle of a keyword, a misspelt key.
        {"pictures pic_a pic_b\ndiff -1 0 1 2 3 4\ndi\n", "line 3: unknown keyword \"di\""},
        {"pictures pic_a pic_b\ndiff -1 0 1 2 3 4\ndescr Cylinder\n", "line 3: unknown keyword \"descr\""},
        {"pictures pic_a pic_b\ndiff -1 0 1 2 3 4\ndesc\n", "line 3: \"desc\" needs a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            std::unique_ptr<ComparePicture> scene(new ComparePicture("pq", "", "", false));
            scene->readScript(c.script, "pq.txt");
            ADD_FAILURE() << "no error";
        } catch (const TVK::FatalErrorException& e) {
            const std::string message = e.getMessage();
            EXPECT_EQ(message.rfind("scene script \"pq.txt\"", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

// A click on either picture finds the difference and circles it in both;
// a find earns nothing and writes its description into the list.
TEST_F(ComparePictureTest, AClickOnEitherPictureCirclesTheDifferenceInBoth)
{
    ComparePicture* scene = openPicture(REVOLVER);
    EXPECT_EQ(scene->getGameType(), "GT_COMPAREPICTURE");
    EXPECT_EQ(scene->getStepKey(), "GT_COMPARE::pp");
    const int score = g_nScore;
    // Before the first find the count is fitted to 110 pixels at 15 points
    // at most; from then on to 145 pixels at 18 points, so it grows.
    const int countSize = pointSize(scene->getLeftLabel()->getFont());
    EXPECT_LE(countSize, 15);
    clickItem(itemDescribed(scene, "Cylinder C"), true);
    EXPECT_EQ(scene->getItems().size(), 2);
    EXPECT_EQ(strokePositions(scene), (std::vector<Point>{Point(244.0f, 39.0f), Point(244.0f, 302.0f)}));
    EXPECT_EQ(audio->plays(&app, "sfx_circle_item"), 2);
    EXPECT_EQ(audio->plays(&app, "sfx_object_found"), 0);
    EXPECT_EQ(g_nScore, score);
    EXPECT_EQ(lines(scene), (std::vector<std::string>{"Cylinder C"}));
    EXPECT_EQ(scene->getLeftLabel()->getText(), "2 differences left");
    EXPECT_GT(pointSize(scene->getLeftLabel()->getFont()), countSize);
    EXPECT_LE(pointSize(scene->getLeftLabel()->getFont()), 18);

    // The hammer's twin is where its own corners put it, not 263 pixels off.
    DifferenceItem* hammer = itemDescribed(scene, "Hammer H");
    input.click(454, 340);
    EXPECT_EQ(scene->getItems().indexOf(hammer), -1);
    EXPECT_EQ(strokePositions(scene)[3], Point(454.0f, 340.0f));
    EXPECT_EQ(lines(scene), (std::vector<std::string>{"Cylinder C", "Hammer H"}));
    EXPECT_EQ(scene->getFoundIds().size(), 2);
    EXPECT_EQ(scene->getFoundIds().at(1), 2);

    // The brush plays to its end; the lenses follow it meanwhile.
    frames(10);
    EXPECT_FALSE(scene->getStrokes().first()->isPlaying());
}

// The line between the lenses lies at 270; whatever the lens size the
// search covers the whole lens view.
TEST_F(ComparePictureTest, TheLensOfThePictureSearchesWhateverItsSize)
{
    ComparePicture* scene = openPicture(REVOLVER);
    for (const auto& c : {std::make_pair(270, scene->getLensA()), std::make_pair(271, scene->getLensB())}) {
        scene->differenceUnderLens(600, c.first);
        Rect view;
        c.second->getViewRect(view);
        EXPECT_NEAR(view.getCenter().y, static_cast<float>(c.first), 1.0f);
    }
    player.m_bLargeLens = false;
    clickItem(itemDescribed(scene, "Grip G"), false, 20);
    EXPECT_EQ(itemDescribed(scene, "Grip G"), nullptr);
}

TEST_F(ComparePictureTest, StrokesComeFromTheScenesTemplateAndMoviesCircleToo)
{
    addMovie("circle.swf");
    ComparePicture* scene = openPicture("pictures pic_a pic_b\n"
                                        "diff 0 0 100 40 160 90\ndesc Stroke S\n"
                                        "diff 1 0 300 40 360 90\ncenteranimation\ndesc Centred C\n"
                                        "diff -1 0 500 40 560 90\nflashanimation circle\ndesc Movie M\n"
                                        "diff -1 0 700 40 760 90\nflashanimation nomovie\ndesc Missing M\n"
                                        "diff -1 0 900 40 960 90\ndesc Spare S\n");
    clickItem(itemDescribed(scene, "Stroke S"));
    // At the corners of the two pictures.
    EXPECT_EQ(strokePositions(scene), (std::vector<Point>{Point(179.0f, 7.0f), Point(179.0f, 270.0f)}));
    EXPECT_EQ(scene->getStrokes().first()->getAnimation()->getName(), "pp_stroke_0");
    clickItem(itemDescribed(scene, "Centred C"));
    EXPECT_EQ(strokePositions(scene)[2], Point(344.0f, 39.0f));
    EXPECT_EQ(strokePositions(scene)[3], Point(344.0f, 302.0f));

    clickItem(itemDescribed(scene, "Movie M"));
    ASSERT_EQ(scene->getMovies().size(), 2);
    // The middle of its half-size picture on the area's middle.
    EXPECT_EQ(scene->getMovies().first()->getPosition(), Point(444.0f - 10.0f, 39.0f - 7.5f));
    EXPECT_EQ(scene->getMovies().last()->getPosition(), Point(444.0f - 10.0f, 302.0f - 7.5f));
    EXPECT_TRUE(scene->getMovies().first()->isPlaying());

    clickItem(itemDescribed(scene, "Missing M"));
    EXPECT_EQ(scene->getMovies().size(), 2);
    EXPECT_EQ(scene->getStrokes().size(), 6);
    EXPECT_TRUE(logMentions("no movie \"nomovie\""));
}

// The road of a picture pair opened from a hidden-object scene: put aside
// and opened again it is the same; once every difference is found its sting
// plays out, then the object that opened it is found.
TEST_F(ComparePictureTest, APicturePairReportsBackToTheSceneThatOpenedIt)
{
    EvidenceMode* owner = openOwner();
    clickObject(owner, "key");
    frames(1);
    ComparePicture* pair = topAs<ComparePicture>();
    ASSERT_NE(pair, nullptr);
    EXPECT_TRUE(pair->isSubScene());
    EXPECT_EQ(pair->getStepKey(), "GT_COMPARE::c03revolver");
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_open"), 1);
    EXPECT_TRUE(pair->getSolveLaterButton()->isVisible());
    frames(4);
    clickItem(itemDescribed(pair, "Cylinder C"));

    input.pressKey(Key::ESCAPE);
    ASSERT_EQ(app.getTopMode(), owner);
    EXPECT_EQ(owner->findSuspended("c03revolver"), pair);
    frames(4);
    clickObject(owner, "key");
    frames(1);
    ASSERT_EQ(app.getTopMode(), pair);
    EXPECT_EQ(pair->getItems().size(), 2);

    audio->holdChannel = true;
    frames(4);
    clickItem(itemDescribed(pair, "Grip G"));
    clickItem(itemDescribed(pair, "Hammer H"));
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
    EXPECT_FALSE(pair->getSolveLaterButton()->isVisible());
    frames(200);
    EXPECT_EQ(app.getTopMode(), pair);
    audio->playing = false;
    frames(4);
    EXPECT_NE(app.getTopMode(), pair);
    EXPECT_TRUE(objectNamed(owner, "key")->bFound);
    EXPECT_FALSE(owner->hasPuzzleReference("c03revolver"));
}

// Leaving the case with the pair put aside and coming back: the owner's
// replay makes the pair again, which replays its finds silently and puts
// itself aside, to be taken up where it was left.
TEST_F(ComparePictureTest, LeavingAndContinuingReplaysTheFindsWithoutSounds)
{
    EvidenceMode* owner = openOwner();
    clickObject(owner, "key");
    frames(5);
    ComparePicture* pair = topAs<ComparePicture>();
    ASSERT_NE(pair, nullptr);
    clickItem(itemDescribed(pair, "Hammer H"));
    clickItem(itemDescribed(pair, "Cylinder C"));
    input.pressKey(Key::ESCAPE);
    ASSERT_EQ(app.getTopMode(), owner);
    owner->onCustomMessage(PlayMode::CMD_LEAVE);
    frames(1);
    EXPECT_EQ(savedValues("GT_COMPARE::c03revolver"), (std::vector<int>{2, 0}));

    audio->played.clear();
    EvidenceMode* again = push(new EvidenceMode("s1", "Title", "Text", false, false, 2));
    frames(4);
    EXPECT_EQ(app.getTopMode(), again);
    ComparePicture* parked = dynamic_cast<ComparePicture*>(again->findSuspended("c03revolver"));
    ASSERT_NE(parked, nullptr);
    EXPECT_EQ(parked->getItems().size(), 1);
    EXPECT_EQ(lines(parked), (std::vector<std::string>{"Hammer H", "Cylinder C"}));
    EXPECT_FALSE(parked->isSkipEffects());
    EXPECT_EQ(audio->plays(&app, "sfx_circle_item"), 0);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_open"), 0);
    // Shown as they ended.
    EXPECT_FALSE(parked->getStrokes().first()->isPlaying());

    clickObject(again, "key");
    frames(5);
    ASSERT_EQ(app.getTopMode(), parked);
    clickItem(itemDescribed(parked, "Grip G"));
    EXPECT_EQ(audio->plays(&app, "sfx_circle_item"), 2);
    frames(140);
    EXPECT_TRUE(objectNamed(again, "key")->bFound);
}

// Hunts progress lost when every difference was found before leaving: the
// saved finds were as many as the differences and nothing was replayed.
TEST_F(ComparePictureTest, AScenePlayedToTheEndIsReplayedToTheEnd)
{
    ComparePicture* scene = openPicture(REVOLVER);
    for (const char* desc : {"Grip G", "Cylinder C", "Hammer H"})
        clickItem(itemDescribed(scene, desc));
    scene->onCustomMessage(PlayMode::CMD_LEAVE);
    frames(1);
    EXPECT_EQ(savedValues("GT_COMPARE::pp"), (std::vector<int>{1, 0, 2}));

    ComparePicture* again = push(new ComparePicture("pp", "Title", "Text", false));
    EXPECT_TRUE(again->getItems().isEmpty());
    EXPECT_EQ(lines(again), (std::vector<std::string>{"Grip G", "Cylinder C", "Hammer H"}));
    frames(3);
    EXPECT_NE(topAs<SummaryMode>(), nullptr);
}

// Hunts a saved id beyond the differences, which ended the game.
TEST_F(ComparePictureTest, SavedIdsThatNameNoDifferenceLeftAreSkipped)
{
    for (int value : {7, 1, 1})
        player.getMinigameState("GT_COMPARE::pp")->m_lValues.append(value);
    ComparePicture* scene = openPicture(REVOLVER);
    EXPECT_EQ(scene->getItems().size(), 2);
    EXPECT_EQ(itemDescribed(scene, "Grip G"), nullptr);
    EXPECT_EQ(lines(scene), (std::vector<std::string>{"Grip G"}));
    EXPECT_TRUE(logMentions("Scene pp: saved find 7 names no difference left to find; skipped"));
    EXPECT_TRUE(logMentions("Scene pp: saved find 1 names no difference left to find; skipped"));
    EXPECT_FALSE(scene->isSkipEffects());
}

// Hunts an end speech never heard: without final puzzles the end delay led
// straight to the end.
TEST_F(ComparePictureTest, TheEndSpeechIsHeardAfterTheLastFind)
{
    ComparePicture* scene = openPicture(std::string(REVOLVER) + "endspeech vek|The revolver was altered.\n");
    for (const char* desc : {"Grip G", "Cylinder C", "Hammer H"})
        clickItem(itemDescribed(scene, desc));
    frames(64);
    ASSERT_NE(topAs<SpeechPopup>(), nullptr);
    EXPECT_EQ(topAs<SpeechPopup>()->getPageText(), "The revolver was altered.");
}

TEST_F(ComparePictureTest, AHintPointsAtADifferenceLeft)
{
    ComparePicture* scene = openPicture(REVOLVER);
    for (const char* desc : {"Grip G", "Hammer H"})
        clickItem(itemDescribed(scene, desc));
    ASSERT_TRUE(scene->showHint());
    const std::vector<Sprite*> pipes = spritesShowing(scene, app.getImage("hintpipe"));
    ASSERT_EQ(pipes.size(), 1u);
    EXPECT_EQ(pipes[0]->getPosition(), Point(244.0f, 39.0f + 20.0f));
    clickItem(itemDescribed(scene, "Cylinder C"));
    EXPECT_FALSE(scene->showHint());
}

}  // namespace
