// The differences scene's script: what each key builds, the order and ids of
// the differences, the picture variants and the side each lies on, the list
// lines, and the damaged lines with the script, line and problem they are
// named by.
#include "comparemode.h"

#include "comparefixture.h"

#include "casemap.h"

#include "animsprite.h"

#include "tvk2/error.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace {

// Adds each patch the scripts below name as a half-size-drawn difference, so every case reads its
// script against the same pictures and portraits.
class CompareScriptTest : public CompareTest {
protected:
    CompareScriptTest()
    {
        addPatch("door_b", 100, 100);
        addPatch("lamp_a", 300, 100);
        addPatch("cup1_b", 500, 100);
        addPatch("cup2_a", 700, 100);
        addPatch("knob_b", 120, 160);
        addPatch("pipe_b", 900, 100);
        addPatch("hat_a", 1000, 300);
        // Variant 1 lies over the upper picture, variant 2 (found picture
        // only) over the lower one.
        addPatch("vase_b", 200, 300, 40, 40, 1, true);
        TVK::SmartPtr<Image> second = app.createImage(40, 40, true);
        second->setCanvas(240, 340, PICTURE_WIDTH, PICTURE_HEIGHT);
        app.cacheImage("vase_a_2_f", second, true);
        // Its base holds neither "_a_" nor "_b_", so no side can be read from it; one damaged-line
        // case relies on that.
        addPatch("plaina", 10, 10);
        // The suspects the scripts name have their portraits.
        for (const char* portrait : {"c01_s06_sm", "a_sm", "b_sm"})
            app.cachePicture(portrait, 20, 20);
    }

    // Each difference as "image#id", in the order the scene keeps its list, so a single string
    // checks both the hit-test order and the ids.
    static std::string images(const TVK::List<Clue*>& clues)
    {
        std::string out;
        for (const TVK::ListNode<Clue*>* n = clues.getHead(); n; n = n->next)
            out += std::string(n->value->sImage.c_str()) + "#" + std::to_string(n->value->nId) + " ";
        return out;
    }
    // Each list line as "name/plural/total;", top-down, to check how the differences were merged
    // into lines.
    static std::string lines(CompareMode* scene)
    {
        std::string out;
        for (const TVK::ListNode<ClueIndex*>* n = scene->getLines().getHead(); n; n = n->next)
            out += std::string(n->value->sName.c_str()) + "/" + n->value->sPlural.c_str() + "/" +
                   std::to_string(n->value->nTotal) + ";";
        return out;
    }
};

const char* const PICTURES = "pictures pic_a pic_b\n";

// Hunts a key read into the wrong field, differences in the wrong hit-test
// order and ids that move with the pipes and the hat.
TEST_F(CompareScriptTest, EachKeyBuildsWhatTheSceneHolds)
{
    // One script and its checks; hatPlaced is written to g_bHatPlaced before reading, because the
    // hat line behaves differently once the case has placed its hat.
    struct Case {
        const char* name;
        const char* script;
        bool hatPlaced;
        std::function<void(CompareMode*)> check;
    };
    const Case cases[] = {
        {"names, plurals and one line per name",
         "object 100 door_%c Door\nobject 50 lamp_%c Lamp % Lamps\nobject 50 cup1_%c Cup%Cups\n"
         "object 50 cup2_%c Cup%Cups\n",
         false,
         [](CompareMode* s) {
             // The list runs in reverse of the script while ids follow the script: the door, read
             // first, is #0 and sits last.
             EXPECT_EQ(images(s->getClues()), "cup2_a_1#3 cup1_b_1#2 lamp_a_1#1 door_b_1#0 ");
             EXPECT_EQ(lines(s), "Door/Door/1;Lamp/Lamps/1;Cup/Cups/2;");
             // last() is the door, the only difference read with 100 points.
             EXPECT_EQ(s->getClues().last()->nPoints, 100);
             // One free marker per line, top-down.
             ASSERT_EQ(s->getFreeMarkers().size(), 3);
             // Three lines give three markers; the first at y 193 and the third at y 227 put them
             // 17 pixels apart.
             EXPECT_EQ(s->getFreeMarkers().at(0)->getPosition(), Point(12.0f, 193.0f));
             EXPECT_EQ(s->getFreeMarkers().at(2)->getPosition(), Point(12.0f, 227.0f));
             EXPECT_EQ(s->getFreeMarkers().at(2)->getDepth(), 168);
         }},
        {"keys are case-insensitive; the pipes stand in front and the hat last, both without a line",
         "Object 100 door_%c Door\nPIPES pipe_%c\ndeerstalkerhat hat_%c\nobject 10 lamp_%c Lamp\n", false,
         [](CompareMode* s) {
             // The pipes take id 1 in script order and stand among the differences, while the hat
             // gets id -1 and goes to the end of the list.
             EXPECT_EQ(images(s->getClues()), "lamp_a_1#2 pipe_b_1#1 door_b_1#0 hat_a_1#-1 ");
             EXPECT_EQ(s->getClues().at(1)->nKind, Clue::KIND_PIPES);
             EXPECT_EQ(s->getClues().at(3)->nKind, Clue::KIND_HAT);
             // Neither the pipes nor the hat get a line; "Lamp" without a plural reuses its name.
             EXPECT_EQ(lines(s), "Door/Door/1;Lamp/Lamp/1;");
             EXPECT_TRUE(g_bHatPlaced);
         }},
        {"linked patches hang on their difference; vanishmode sets the last of them",
         "object 100 door_%c Door\nlink 0 knob_%c Knob\nlink 0 lamp_%c Lamp\nvanishmode 1\n", false,
         [](CompareMode* s) {
             // Linked patches add no difference of their own: both hang on the door and leave a
             // single line.
             ASSERT_EQ(s->getClues().size(), 1);
             Clue* door = s->getClues().first();
             ASSERT_EQ(door->lLinked.size(), 2);
             EXPECT_EQ(door->lLinked.at(0)->sImage, "knob_b_1");
             // Only the last link takes vanishmode 1, so the first link and the door keep fly.
             EXPECT_EQ(door->lLinked.at(0)->nVanishType, Clue::VANISH_FLY);
             EXPECT_EQ(door->lLinked.at(1)->nVanishType, Clue::VANISH_FADE);
             EXPECT_EQ(door->nVanishType, Clue::VANISH_FLY);
             // A linked patch has no id of its own.
             EXPECT_EQ(door->lLinked.at(1)->nId, -1);
             EXPECT_EQ(lines(s), "Door/Door/1;");
         }},
        {"vanishmode without links sets the difference",
         "object 100 door_%c Door\nvanishmode 1\n", false,
         [](CompareMode* s) { EXPECT_EQ(s->getClues().first()->nVanishType, Clue::VANISH_FADE); }},
        {"speeches go to the current difference; a hat not placed leaves it current",
         "object 100 door_%c Door\nspeech vek|A door.\nspeechlastclue\nimgspeech doorpic\n"
         "deerstalkerhat hat_%c\nspeech vek|Not the hat.\n",
         true,
         [](CompareMode* s) {
             // With the hat already placed the hat line adds nothing, so the door stays current
             // and the later speech replaces "vek|A door.".
             ASSERT_EQ(s->getClues().size(), 1);
             Clue* door = s->getClues().first();
             EXPECT_EQ(door->sSpeech, "vek|Not the hat.");
             EXPECT_TRUE(door->bSpeechLastClue);
             EXPECT_EQ(door->sImgSpeech, "doorpic");
         }},
        {"suspects and puzzles are named lower-cased, so every line reaches the same record",
         "object 100 door_%c Door\nsuspect C01_S06\npuzzle C01Collar vek|Opened.\nobject 100 lamp_%c Lamp\n"
         "puzzle c01collar\nsuspectspeech c01_s06 vek|Guilty.\nhiddensuspectspeech C01_S06 vek|Hidden.\n"
         "finalpuzzle c01box\npuzzlespeech C01BOX vek|Now the box.\nendspeech vek|Done.\n",
         false,
         [](CompareMode* s) {
             // last() is the door, read first; first() is the lamp.
             Clue* door = s->getClues().last();
             ASSERT_NE(door->pSuspect, nullptr);
             EXPECT_EQ(door->pSuspect->sName, "c01_s06");
             // The suspect was named in upper case by one line and lower case by the others, yet
             // one record counts the door.
             EXPECT_EQ(door->pSuspect->nCluesLeft, 1);
             EXPECT_EQ(door->pSuspect->nCluesTotal, 1);
             EXPECT_EQ(door->pSuspect->sSpeech, "vek|Guilty.");
             EXPECT_EQ(door->pSuspect->sCaption, "vek|Hidden.");
             ASSERT_EQ(s->getPuzzleReferences().size(), 2);
             PuzzleReference* collar = s->getPuzzleReferences().at(0);
             EXPECT_EQ(collar->sName, "c01collar");
             // Two puzzle lines named the collar, in different case, and both reached one
             // reference.
             EXPECT_EQ(collar->nUsers, 2);
             EXPECT_EQ(collar->sPuzzleSpeech, "vek|Opened.");
             EXPECT_EQ(door->pPuzzle, collar);
             EXPECT_EQ(s->getClues().first()->pPuzzle, collar);
             EXPECT_EQ(s->getPuzzleReferences().at(1)->sPuzzleSpeech, "vek|Now the box.");
             EXPECT_EQ(s->getEndSpeech(), "vek|Done.");
         }},
        {"flags, layout 0 as layout 1, an animation over both pictures",
         "hidesuspects\nrandomfixlayout 0\nanimation pz_brushstroke.anim\nobject 100 door_%c Door\n",
         false,
         [](CompareMode* s) {
             EXPECT_FALSE(s->showsSuspects());
             // randomfixlayout 0 is held as layout 1.
             EXPECT_EQ(s->getFixedLayout(), 1);
             EXPECT_TRUE(s->isAnimationPlaying());
             // The animation plays over both pictures, one sprite each.
             EXPECT_EQ(spritesOf<AnimSprite>(s).size(), 2u);
         }},
    };
    // Each case reads a fresh scene and checks it before the next one starts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_bHatPlaced = c.hatPlaced;
        // readCompare hands over ownership; the unique_ptr deletes the scene after its checks.
        std::unique_ptr<CompareMode> scene(readCompare(std::string(PICTURES) + c.script));
        c.check(scene.get());
    }
}

// The "_b_" patches lie over the upper picture, the "_a_" ones over the
// lower one, each hit where its picture is drawn.
TEST_F(CompareScriptTest, PatchesAreHitWhereTheirPictureIsDrawn)
{
    std::unique_ptr<CompareMode> scene(
        readCompare(std::string(PICTURES) + "object 100 door_%c Door\nobject 100 lamp_%c Lamp\n"));
    // The door patch at canvas (100, 100), 40 x 40 at half size, spans (50, 50) to (70, 70); from
    // the upper picture's origin (181, 6) that gives (231, 56) to (251, 76).
    EXPECT_EQ(clueNamed(scene.get(), "door")->rcArea, Rect(231, 56, 251, 76));
    EXPECT_EQ(clueNamed(scene.get(), "door")->pSprite->getPosition(), Point(181.0f, 6.0f));
    // The lamp, an "_a_" patch, uses the lower origin (181, 269): (300, 100) halves to (150, 50)
    // and moves to (331, 319).
    EXPECT_EQ(clueNamed(scene.get(), "lamp")->rcArea, Rect(331, 319, 351, 339));
    EXPECT_EQ(clueNamed(scene.get(), "lamp")->pSprite->getPosition(), Point(181.0f, 269.0f));
    EXPECT_EQ(scene->getPictureA()->getPosition(), Point(181.0f, 6.0f));
    EXPECT_EQ(scene->getPictureB()->getPosition(), Point(181.0f, 269.0f));
}

// Drawing the variant chooses the picture: variant 1 exists only with the
// letter b and shows its lying picture, variant 2 only with a and shows its
// found picture. Scenes of other seeds draw other layouts.
TEST_F(CompareScriptTest, TheVariantDrawnChoosesThePictureTheDifferenceLiesOn)
{
    std::set<int> layouts;
    // Twenty-four seeds, each under its own scene name, so that both layouts are expected to be
    // drawn at least once.
    for (int i = 0; i < 24; ++i) {
        const std::string name = "layouts" + std::to_string(i);
        // The layout drawn follows the seed kept in the minigame state under the scene's name, so
        // it is set before the scene is built.
        player.getMinigameState(name.c_str())->m_nSeed = i;
        std::unique_ptr<CompareMode> scene(new CompareMode(name.c_str(), "", "", false));
        scene->readScript((std::string(PICTURES) + "randomfixlayout 2\nobject 100 vase_%c Vase\n").c_str(),
                          "comparevase.txt");
        Clue* vase = scene->getClues().first();
        const int layout = scene->getFixedLayout();
        layouts.insert(layout);
        SCOPED_TRACE(layout);
        if (layout == 1) {
            EXPECT_EQ(vase->sImage, "vase_b_1");
            EXPECT_EQ(vase->pSprite->getImage(), app.getImage("vase_b_1_p"));
            // The lying vase_b picture sits at canvas y 300, which is 150 at half size, below the
            // upper picture's top at 6.
            EXPECT_EQ(vase->rcArea.top, 6 + 150);
        } else {
            EXPECT_EQ(vase->sImage, "vase_a_2");
            EXPECT_EQ(vase->pSprite->getImage(), app.getImage("vase_a_2_f"));
            // Variant 2 sits at canvas y 340, which is 170 at half size, below the lower picture's
            // top at 269.
            EXPECT_EQ(vase->rcArea.top, 269 + 170);
        }
    }
    // Both variants must occur across the seeds, or the draw would not be tested at all.
    EXPECT_EQ(layouts, (std::set<int>{1, 2}));

    // A layout beyond the variants leaves the drawn one.
    std::unique_ptr<CompareMode> scene(readCompare(std::string(PICTURES) + "randomfixlayout 1\nobject 1 door_%c Door\n"
                                                                           "object 1 vase_%c Vase\n"));
    // With the layout fixed at 1 the vase is read as its variant 1, the "_b_" one.
    EXPECT_EQ(clueNamed(scene.get(), "vase")->sImage, "vase_b_1");
}

TEST_F(CompareScriptTest, TheHatHidesInOneSceneOfTheCase)
{
    const std::string script = std::string(PICTURES) + "object 100 door_%c Door\ndeerstalkerhat hat_%c\n";
    // The first read places the hat, which sets g_bHatPlaced as the pipes-and-hat case shows, so
    // the second read of the same script leaves it out.
    std::unique_ptr<CompareMode> first(readCompare(script));
    EXPECT_NE(clueNamed(first.get(), "hat"), nullptr);
    std::unique_ptr<CompareMode> second(readCompare(script));
    EXPECT_EQ(clueNamed(second.get(), "hat"), nullptr);
}

// Hunts the pattern used as a printf format (a "%s" read an argument that is
// not there) and the assertions that ended the game on a bad line.
TEST_F(CompareScriptTest, DamagedLinesAreNamedByScriptLineAndProblem)
{
    // Each damaged script and a part of the error it must raise; the error is matched as a
    // substring, so only the distinguishing part is given.
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"pictures pic_a pic_b\nobject 100 door_%c\n",
         "line 2: \"object\" needs points, a picture pattern and a name: List index out of range : 3 (have 3)"},
        {"pictures pic_a pic_b\nobject ten door_%c Door\n",
         "line 2: \"object\": expected a whole number for the points, found \"ten\""},
        {"pictures pic_a pic_b\nobject 100 door_%s Door\n",
         "line 2: \"object\": the picture pattern \"door_%s\" must hold one \"%c\""},
        {"pictures pic_a pic_b\nobject 100 door_%c_%c Door\n", "line 2: \"object\": the picture pattern"},
        {"pictures pic_a pic_b\nobject 100 door_b Door\n", "line 2: \"object\": the picture pattern"},
        {"pictures pic_a pic_b\nobject 100 nothing_%c Nothing\n",
         "line 2: \"object\": Images not found for nothing_%c: no \"nothing_a_1_p\""},
        {"pictures pic_a pic_b\nobject 100 plain%c Plain\n",
         "line 2: \"object\": Difference image 'plaina_1' doesn't contain _a_ or _b_"},
        {"pictures pic_a pic_b\n# a comment\n\nobject 100 door_%c Door%Doors%Knobs\n",
         "line 4: \"object\": expected <name> or <name>%<plural>, found 3 names (lObjectData.size() == 2)"},
        {"pictures pic_a pic_b\nlink 0 knob_%c Knob\n",
         "line 2: \"link\" needs a difference made by an \"object\" line before it (pClue)"},
        {"pictures pic_a pic_b\nspeech vek|Hello.\n", "line 2: \"speech\" needs a difference"},
        {"pictures pic_a pic_b\nobject 100 door_%c Door\nvanishmode 2\n",
         "line 3: \"vanishmode\": expected 0 (fly) or 1 (fade), found 2 (nVanishType < VT_COUNT)"},
        {"pictures pic_a pic_b\npipes pipe_%c\npipes pipe_%c\n",
         "line 3: \"pipes\": the scene has its pipes from line 2 already"},
        {"pictures pic_a pic_b\nobject 100 door_%c Door\nsuspect a\nsuspect b\n",
         "line 4: \"suspect\": the difference already implicates \"a\""},
        {"pictures pic_a nothing\n", "line 1: \"pictures\": no picture \"nothing\""},
        {"pictures pic_a\n", "line 1: \"pictures\" needs two pictures: List index out of range : 2 (have 2)"},
        {"pictures pic_a pic_b\nanimation nothing.anim\n", "line 2: \"animation\": no animation \"nothing.anim\""},
        {"pictures pic_a pic_b\nrandomfixlayout many\n", "line 2: \"randomfixlayout\": expected a whole number"},
        {"object 100 door_%c Door\n", "no \"pictures\" line names the picture pair"},
        {"pictures pic_a pic_b\npipes pipe_%c\n", "line 2: no \"object\" line: the scene has nothing to find"},
        {"pictures pic_a pic_b\nobject 100 door_%c Door\npuzzle c99nothing\n",
         "line 3: \"puzzle\": no puzzle \"c99nothing\" in the launch table"},
        {"pictures pic_a pic_b\npuzzlespeech c99nothing vek|Hi.\n",
         "line 2: \"puzzlespeech\": no puzzle \"c99nothing\" in the launch table"},
        // A script cut off in the middle of a keyword, a misspelt key.
        {"pictures pic_a pic_b\nobject 100 door_%c Door\nobj\n", "line 3: unknown keyword \"obj\""},
        {"pictures pic_a pic_b\nobject 100 door_%c Door\nsuspekt a\n", "line 3: unknown keyword \"suspekt\""},
        {"pictures pic_a pic_b\nobject -1 door_%c Door\n", "line 2: \"object\": the points -1 are outside 0 to 99999"},
        {"pictures pic_a pic_b\nobject 100 door_%c Door\nlink 99999999999 knob_%c Knob\n",
         "line 3: \"link\": the points 99999999999 are outside 0 to 99999"},
        // Lines cut after their key.
        {"pictures pic_a pic_b\nobject 100 door_%c Door\nspeech\n", "line 3: \"speech\" needs a text"},
        {"pictures pic_a pic_b\nstartspeech\nobject 100 door_%c Door\n", "line 2: \"startspeech\" needs a text"},
        {"pictures pic_a pic_b\nobject 100 door_%c Door\nendspeech\n", "line 3: \"endspeech\" needs a text"},
        {"pictures pic_a pic_b\nobject 100 door_%c Door\nsuspect Nobody\n",
         "line 3: \"suspect\": no suspect \"Nobody\": it has no portrait \"nobody_sm\""},
        {"pictures pic_a pic_b\nobject 100 door_%c Door\nhiddensuspectspeech nobody vek|Hi.\n",
         "line 3: \"hiddensuspectspeech\": no suspect \"nobody\": it has no portrait \"nobody_sm\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // A script that reads without throwing is itself a failure.
        try {
            std::unique_ptr<CompareMode> scene(readCompare(c.script, "comparebad.txt"));
            ADD_FAILURE() << "no error";
        } catch (const TVK::FatalErrorException& e) {
            const std::string message = e.getMessage();
            // Every message starts with the script's file name, here the one passed to
            // readCompare, ahead of the line and the problem.
            EXPECT_EQ(message.rfind("scene script \"comparebad.txt\"", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

}  // namespace
