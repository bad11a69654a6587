// The hidden-object scene's script: what each key builds, the hit-test order
// of the objects, sequential groups, layouts and tails, the list's entries,
// and the damaged lines with the script, line and problem they are named by.
#include "evidencemode.h"

#include "scenefixture.h"

#include "casemap.h"

#include "tvk2/error.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Fixture for reading hidden-object scripts straight into a scene. Its helpers flatten a list into
// one string, each entry followed by a separator, so a whole order or set of names can be checked
// with a single EXPECT_EQ. An empty list gives "".
class EvidenceScriptTest : public SceneTest {
protected:
    // Registers every picture the cases name. A script naming an unregistered picture fails with a
    // "no picture" error, as the damaged-line cases show for "nothing".
    EvidenceScriptTest()
    {
        addObject("key", 100, 100);
        addObject("coin", 300, 100);
        addObject("cup", 500, 100);
        addObject("pipe", 100, 400);
        addObject("hat", 300, 400);
        // Three layouts of one object, for the fixed layout.
        addObject("vase", 500, 400, 40, 40, 3);
        // The 60 x 60 silhouette picture. The silhouette test and the damaged case "evidence
        // Key\nsilhouette shape_key\npipes pipe" both rely on it.
        app.cachePicture("shape_key", 60, 60);
        // The suspect the scripts name has its portrait.
        app.cachePicture("c01_s06_sm", 20, 20);
    }

    // Each object's picture name followed by a space, in list order. Read from getItems() this is
    // the hit-test order, e.g. "pipe_1 coin_1 key_1 hat_1 ".
    static std::string names(const TVK::List<Evidence*>& objects)
    {
        std::string out;
        for (const TVK::ListNode<Evidence*>* n = objects.getHead(); n; n = n->next)
            out += std::string(n->value->sImage.c_str()) + " ";
        return out;
    }
    // Each group's name followed by ';', in list order. Groups merged by a case-insensitive name
    // appear once.
    static std::string tagNames(const TVK::List<EvidenceTag*>& tags)
    {
        std::string out;
        for (const TVK::ListNode<EvidenceTag*>* n = tags.getHead(); n; n = n->next)
            out += std::string(n->value->sName.c_str()) + ";";
        return out;
    }
    // Only groups that have a label contribute. A group without one, such as a group shown by a
    // silhouette, adds nothing to the string.
    static std::string entries(EvidenceMode* scene)
    {
        std::string out;
        for (const TVK::ListNode<EvidenceTag*>* n = scene->getTags().getHead(); n; n = n->next)
            if (n->value->pLabel)
                out += std::string(n->value->pLabel->getText().c_str()) + ";";
        return out;
    }
};

// Hunts a key or tail read into the wrong field, objects in the wrong
// hit-test order and ids that shift with the hat.
TEST_F(EvidenceScriptTest, EachKeyBuildsWhatTheSceneHolds)
{
    // Each case carries its own check callback, so the loop below can share the setup while every
    // script asserts what it builds.
    struct Case {
        const char* name;
        const char* script;
        std::function<void(EvidenceMode*)> check;
    };
    const Case cases[] = {
        {"keys and group names are case-insensitive",
         "EVIDENCE Key\nItem 100 key\nevidence KEY\nitem 50 coin\nPLURAL Keys\n",
         [](EvidenceMode* s) {
             // "evidence KEY" reopens the group "Key" instead of making a second one. Its coin
             // therefore joins the key, giving 2 left and the entry "2 Keys" from the PLURAL line.
             EXPECT_EQ(tagNames(s->getTags()), "Key;");
             EXPECT_EQ(s->getTags().first()->sPlural, "Keys");
             EXPECT_EQ(s->getNormalLeft(), 2);
             EXPECT_EQ(entries(s), "2 Keys;");
         }},
        {"objects stand in reverse script order, the pipes in front, the hat last",
         "evidence A\nitem 10 key\ndeerstalkerhat hat\nevidence B\nitem 20 coin\npipes pipe\n",
         [](EvidenceMode* s) {
             // Script order is key, hat, coin, pipe. The list puts the pipe in front, the items in
             // reverse, and the hat last.
             EXPECT_EQ(names(s->getItems()), "pipe_1 coin_1 key_1 hat_1 ");
             // Creation numbers in script order, the hat without one.
             std::string ids;
             for (const TVK::ListNode<Evidence*>* n = s->getAllEvidence().getHead(); n; n = n->next)
                 ids += std::to_string(n->value->nId) + " ";
             // getAllEvidence keeps script order: key 0, hat -1, coin 1, pipe 2. Only the key and
             // the coin are counted among the two left.
             EXPECT_EQ(ids, "0 -1 1 2 ");
             EXPECT_EQ(s->getNormalLeft(), 2);
             EXPECT_TRUE(g_bHatPlaced);
             EXPECT_EQ(s->getAllEvidence().at(0)->nPoints, 10);
         }},
        {"a sequential group waits outside the list and its objects outside the hit test",
         "evidence Letter\nitem 10 key\nsequentialevidence Letter%Envelope\nsequentialitem 20 coin AddGlow\n",
         [](EvidenceMode* s) {
             EXPECT_EQ(tagNames(s->getTags()), "Letter;");
             ASSERT_EQ(s->getSequentialTags().size(), 1);
             EXPECT_EQ(s->getSequentialTags().first()->tag->sName, "Envelope");
             EXPECT_EQ(s->getSequentialTags().first()->sParentName, "Letter");
             // The sequential coin stays out of the hit test yet counts toward the two left. Its
             // AddGlow tail is recorded, but no glow is built, unlike the item line at 727.
             EXPECT_EQ(names(s->getItems()), "key_1 ");
             Evidence* coin = objectNamed(s, "coin");
             EXPECT_TRUE(coin->bAddGlow);
             EXPECT_FALSE(coin->pGlow);
             EXPECT_EQ(s->getNormalLeft(), 2);
             EXPECT_EQ(entries(s), "Letter;");
         }},
        {"one name makes a child group of its own beside its parent",
         "evidence Key\nitem 10 key\nsequentialevidence Key\nsequentialitem 10 coin\n",
         [](EvidenceMode* s) {
             EXPECT_EQ(tagNames(s->getTags()), "Key;");
             ASSERT_EQ(s->getSequentialTags().size(), 1);
             // Naming the parent again makes a distinct child tag, not a pointer back to the
             // parent.
             EXPECT_NE(s->getSequentialTags().first()->tag, s->getTags().first());
         }},
        {"tails give speeches, end-of-map speeches and glows",
         "evidence A\nitem 10 key EndMapSpeech vek|The last place.\nitem 10 coin AddGlow\n"
         "item 10 cup vek|A cup.\n",
         [](EvidenceMode* s) {
             Evidence* key = objectNamed(s, "key");
             EXPECT_EQ(key->sSpeech, "vek|The last place.");
             EXPECT_TRUE(key->bEndMapSpeech);
             EXPECT_TRUE(objectNamed(s, "coin")->pGlow);
             EXPECT_EQ(objectNamed(s, "cup")->sSpeech, "vek|A cup.");
             EXPECT_FALSE(objectNamed(s, "cup")->bEndMapSpeech);
         }},
        {"a fixed layout picks that variant of every object",
         "randomfixlayout 3\nevidence A\nitem 10 vase\n",
         [](EvidenceMode* s) {
             // The chosen layout depends on the seed, so only its range 1 to 3 and the matching
             // "vase_<n>" picture are checked.
             ASSERT_GE(s->getFixedLayout(), 1);
             ASSERT_LE(s->getFixedLayout(), 3);
             EXPECT_EQ(objectNamed(s, "vase")->sImage, TVK::String::format("vase_%d", s->getFixedLayout()));
         }},
        {"a fixed layout of 0 or 1 is layout 1",
         "randomfixlayout 0\nevidence A\nitem 10 vase\n",
         [](EvidenceMode* s) {
             // A layout count of 0 still yields layout 1 and picture "vase_1".
             EXPECT_EQ(s->getFixedLayout(), 1);
             EXPECT_EQ(objectNamed(s, "vase")->sImage, "vase_1");
         }},
        {"flags",
         "hidesuspects\nnosummaryscreen\nnospawnscore\nfastending\nnoflyitems\nnoshowlabels\n"
         "evidence A\nitem 10 key\n",
         [](EvidenceMode* s) {
             EXPECT_FALSE(s->showsSuspects());
             EXPECT_FALSE(s->showsSummary());
             EXPECT_FALSE(s->spawnsScore());
             EXPECT_TRUE(s->endsFast());
             EXPECT_FALSE(s->fliesItems());
             EXPECT_FALSE(s->showsLabels());
         }},
        {"a puzzle counts the objects of every group that opens it",
         "evidence A\nitem 10 key\nitem 10 coin\npuzzle c01collar vek|Solved.\npuzzlespeechsprite pic\n"
         "evidence B\nitem 10 cup\npuzzle c01collar\nfinalpuzzle c01box vek|Now the box.\n"
         "finalpuzzlespeech c01box boxpic\n",
         [](EvidenceMode* s) {
             ASSERT_EQ(s->getPuzzleReferences().size(), 2);
             EXPECT_EQ(s->getPuzzleReferences().at(0)->sName, "c01collar");
             // Group A's two objects plus group B's one give three users of c01collar. The final
             // puzzle c01box is the second reference.
             EXPECT_EQ(s->getPuzzleReferences().at(0)->nUsers, 3);
             EXPECT_EQ(s->getPuzzleReferences().at(1)->sPuzzleSpeech, "vek|Now the box.");
             EXPECT_EQ(s->getPuzzleReferences().at(1)->sPuzzleSprite, "boxpic");
             EvidenceTag* a = s->getTags().first();
             EXPECT_EQ(a->sPuzzle, "c01collar");
             EXPECT_EQ(a->sPuzzleSpeech, "vek|Solved.");
             EXPECT_EQ(a->sPuzzleSprite, "pic");
         }},
        {"speeches of groups, the scene and the suspects",
         "evidence A\nspeech vek|Two.\nimgspeech keypic\nitem 10 key\nitem 10 coin\nsuspect C01_S06\n"
         "suspectspeech c01_s06 vek|Guilty.\nhiddensuspectspeech c01_s06 vek|Hidden.\nendspeech vek|Done.\n",
         [](EvidenceMode* s) {
             EvidenceTag* a = s->getTags().first();
             EXPECT_EQ(a->sSpeech, "vek|Two.");
             EXPECT_EQ(a->sImgSpeech, "keypic");
             ASSERT_EQ(a->lSuspects.size(), 1);
             Suspect* suspect = a->lSuspects.first();
             EXPECT_EQ(suspect->sName, "c01_s06");
             // The suspect name is stored lowercased. Its two clues match the two objects of group
             // A, the group it was attached to.
             EXPECT_EQ(suspect->nCluesLeft, 2);
             EXPECT_EQ(suspect->nCluesTotal, 2);
             EXPECT_EQ(suspect->sSpeech, "vek|Guilty.");
             EXPECT_EQ(suspect->sCaption, "vek|Hidden.");
             EXPECT_EQ(s->getEndSpeech(), "vek|Done.");
         }},
        {"shared speeches count their groups and link on",
         "evidencespeechmark Pair vek|Both.\nevidencespeechsprite pair pairpic\nevidencespeechmark next vek|Next.\n"
         "evidence A\nitem 10 key\nevidencespeech pair\nevidence B\nitem 10 coin\nevidencespeech PAIR\n"
         "evidence C\nitem 10 cup\nevidencespeechnocount pair\nevidencespeechaddcount next 2\n"
         "evidencespeechlink pair next\n",
         [](EvidenceMode* s) {
             ASSERT_EQ(s->getSpeeches().size(), 2);
             MultiEvidenceSpeech* pair = s->getSpeeches().first();
             EXPECT_EQ(pair->sName, "pair");
             EXPECT_EQ(pair->sSprite, "pairpic");
             // Groups A and B count toward "pair", while C joins it through evidencespeechnocount
             // without counting. That gives 2 left but 3 tags. "next" gets its 2 from
             // evidencespeechaddcount.
             EXPECT_EQ(pair->nEvidenceLeft, 2);
             EXPECT_EQ(pair->lTags.size(), 3);
             EXPECT_EQ(pair->pLinked, s->getSpeeches().at(1));
             EXPECT_EQ(s->getSpeeches().at(1)->nEvidenceLeft, 2);
         }},
        {"an empty group has no entry; entries read plural counts",
         "evidence Empty\nevidence Key\nitem 10 key\nitem 10 coin\nitem 10 cup\nevidence Cup\nitem 10 vase\n",
         [](EvidenceMode* s) {
             EXPECT_EQ(tagNames(s->getTags()), "Key;Cup;");
             // Key has no plural line, so its entry reads "3 <Pl. Key>". A single-object group
             // shows its name without a count. The empty group gets neither a tag nor an entry.
             EXPECT_EQ(entries(s), "3 <Pl. Key>;Cup;");
             EXPECT_EQ(s->getTags().at(1)->ptLabelPos.y, 212.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hat placement is a global. Clearing it before each case keeps the deerstalkerhat case
        // from depending on the cases read before it.
        g_bHatPlaced = false;
        std::unique_ptr<EvidenceMode> scene(readScene(c.script));
        c.check(scene.get());
    }
}

// Over many seeds a fixed layout of 3 takes each of the vase's three
// variants, the last one too.
TEST_F(EvidenceScriptTest, AFixedLayoutReachesEveryVariant)
{
    std::set<std::string> seen;
    for (int seed = 1; seed <= 60; ++seed) {
        // The layout draw follows the seed stored in the scene's minigame state, so each pass of
        // the loop reads with a different seed.
        player.getMinigameState("test")->m_nSeed = seed;
        g_bHatPlaced = false;
        std::unique_ptr<EvidenceMode> scene(readScene("randomfixlayout 3\nevidence A\nitem 10 vase\n"));
        seen.insert(objectNamed(scene.get(), "vase")->sImage.c_str());
    }
    // All three variants must appear, so a draw that never reaches the last variant fails here.
    EXPECT_EQ(seen, (std::set<std::string>{"vase_1", "vase_2", "vase_3"}));
}

TEST_F(EvidenceScriptTest, ObjectsAreHitWhereTheirPictureIsDrawn)
{
    // Worked example: (100, 100) at half size from (187, 17) gives 187 + 50 = 237 and 17 + 50 =
    // 67. The 40 x 40 picture halves to 20, giving a right and bottom edge of 257 and 87.
    std::unique_ptr<EvidenceMode> scene(readScene("evidence A\nitem 10 key\n"));
    // The picture lies at (100, 100) of the scene picture, 40 x 40, drawn at
    // half size from (187, 17).
    EXPECT_EQ(objectNamed(scene.get(), "key")->rcArea, Rect(237, 67, 257, 87));
}

// Hunts the hat hidden in a second scene of the case, or never hidden.
TEST_F(EvidenceScriptTest, TheHatHidesInOneSceneOfTheCase)
{
    // Resets the case's scene count, so the first read is the first scene of the case and gets the
    // hat. The second read does not.
    g_nCountedScenes = 0;
    std::unique_ptr<EvidenceMode> first(readScene("evidence A\nitem 10 key\ndeerstalkerhat hat\n"));
    ASSERT_NE(objectNamed(first.get(), "hat"), nullptr);
    std::unique_ptr<EvidenceMode> second(readScene("evidence A\nitem 10 key\ndeerstalkerhat hat\n"));
    EXPECT_EQ(objectNamed(second.get(), "hat"), nullptr);
}

TEST_F(EvidenceScriptTest, DamagedLinesAreNamedByScriptLineAndProblem)
{
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"item 10 key\n", "line 1: \"item\" needs a group named by an \"evidence\" line before it (pEvTag)"},
        {"# a comment\n\nevidence A\nitem 10\n",
         "line 4: \"item\" needs points and a picture: List index out of range : 2 (have 2)"},
        {"evidence A\nitem ten key\n", "line 2: \"item\": expected a whole number for the points, found \"ten\""},
        {"evidence A\nitem 10 nothing\n", "line 2: \"item\": no picture \"nothing_1_p\" or \"nothing_1_f\" "
                                          "(nTotalImgs > 0)"},
        {"evidence A\nitem 10 key\nsequentialevidence A%B\nitem 10 coin\n",
         "line 4: \"item\": the group \"B\" waits for its parent; its objects are \"sequentialitem\" lines "
         "(evidenceTagExists(pEvTag->sName))"},
        {"evidence A\nsequentialitem 10 coin\n", "line 2: \"sequentialitem\": the group \"A\" is not a "
                                                 "\"sequentialevidence\" group"},
        {"sequentialevidence X%Y\n", "line 1: \"sequentialevidence\": no group \"X\" before it"},
        {"evidence A\nsequentialevidence A%B%C\n", "line 2: \"sequentialevidence\": expected <parent>%<child>, "
                                                   "found 3 names (lObjectData.size() == 2)"},
        {"evidence\n", "line 1: \"evidence\" needs a group name: List index out of range : 1 (have 1)"},
        {"evidence A\npuzzlespeechsprite pic\n", "line 2: \"puzzlespeechsprite\": the group's puzzle has no "
                                                 "speech (pEvTag->sPuzzleSpeech != \"\")"},
        {"evidencespeechmark one vek|One.\nevidencespeechlink one two\n",
         "line 2: \"evidencespeechlink\": \"two\" has no text (pEvidenceLinked->sSpeech != \"\")"},
        {"finalpuzzle c01box\nfinalpuzzlespeech c01box pic\n",
         "line 2: \"finalpuzzlespeech\": the final puzzle \"c01box\" has no speech"},
        {"background nothing\n", "line 1: \"background\": no picture \"nothing\""},
        {"music st_%02d\n", "line 1: \"music\" needs the count: List index out of range : 2 (have 2)"},
        {"randomfixlayout many\n", "line 1: \"randomfixlayout\": expected a whole number"},
        {"evidence Key\nsilhouette shape_key\npipes pipe\n",
         "line 3: no \"item\" or \"sequentialitem\" line: the scene has nothing to find"},
        {"", "line 1: no \"item\" or \"sequentialitem\" line: the scene has nothing to find"},
        {"evidence A\nitem 10 key\npuzzle c99nothing vek|Open it.\n",
         "line 3: \"puzzle\": no puzzle \"c99nothing\" in the launch table"},
        {"finalpuzzle C99none\n", "line 1: \"finalpuzzle\": no puzzle \"C99none\" in the launch table"},
        // A script cut off in the middle of a keyword, a misspelt key.
        {"evidence A\nitem 10 key\nite\n", "line 3: unknown keyword \"ite\""},
        {"evidence A\nitem 10 key\nunknownkey 1 2\n", "line 3: unknown keyword \"unknownkey\""},
        {"evidence A\nitem -5 key\n", "line 2: \"item\": the points -5 are outside 0 to 99999"},
        {"evidence A\nitem 100000 key\n", "line 2: \"item\": the points 100000 are outside 0 to 99999"},
        {"evidence A\nitem 10 key\nsequentialevidence A%B\nsequentialitem 99999999999 coin\n",
         "line 4: \"sequentialitem\": the points 99999999999 are outside 0 to 99999"},
        {"evidence A\nitem 10 key\nsuspect Nobody\n",
         "line 3: \"suspect\": no suspect \"Nobody\": it has no portrait \"nobody_sm\""},
        // Lines cut after their key or name.
        {"evidence A\nitem 10 key\nspeech\n", "line 3: \"speech\" needs a text"},
        {"evidence A\nitem 10 key\nplural\n", "line 3: \"plural\" needs a text"},
        {"evidence A\nitem 10 key\nendspeech\n", "line 3: \"endspeech\" needs a text"},
        {"startspeech\nevidence A\nitem 10 key\n", "line 1: \"startspeech\" needs a text"},
        {"evidence A\nitem 10 key\nevidencespeechmark two\n", "line 3: \"evidencespeechmark\" needs a text"},
        {"evidence A\nitem 10 key\nsuspectspeech c01_s06\n", "line 3: \"suspectspeech\" needs a text"},
        {"evidence A\nitem 10 key\nsuspectspeech nobody vek|Hi.\n",
         "line 3: \"suspectspeech\": no suspect \"nobody\": it has no portrait \"nobody_sm\""},
    };
    // Each damaged script must throw. Reading one without an error is reported as "no error".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            std::unique_ptr<EvidenceMode> scene(readScene(c.script, "evidencebad.txt"));
            ADD_FAILURE() << "no error";
        } catch (const TVK::FatalErrorException& e) {
            const std::string message = e.getMessage();
            // The prefix check with rfind(…, 0) requires the message to begin with the script's
            // name. The find below requires the case's line and problem text somewhere after it.
            EXPECT_EQ(message.rfind("scene script \"evidencebad.txt\" ", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

// Silhouettes are only exercised on a scene built directly with these constructor arguments. The
// script is read under its own file name so the error text can be matched.
TEST_F(EvidenceScriptTest, SilhouettesStandDownTheLeftAndEachGroupNeedsOne)
{
    app.cachePicture("shape_coin", 60, 60);
    std::unique_ptr<EvidenceMode> scene(new EvidenceMode("test", "", "", false, true, 2));
    scene->readScript("evidence Key\nsilhouette shape_key\nitem 10 key\nevidence Coin\nsilhouette shape_coin\n"
                      "item 10 coin\n",
                      "evidenceshapes.txt");
    EvidenceTag* key = scene->getTags().at(0);
    EvidenceTag* coin = scene->getTags().at(1);
    ASSERT_TRUE(key->pSilhouette && coin->pSilhouette);
    // The second silhouette stands 120 pixels below the first, in the same column.
    EXPECT_EQ(key->pSilhouette->getPosition(), Point(88.0f, 219.0f));
    EXPECT_EQ(coin->pSilhouette->getPosition(), Point(88.0f, 339.0f));
    // With silhouettes, groups get no text label, so entries() would be empty for this scene.
    EXPECT_FALSE(key->pLabel);

    std::unique_ptr<EvidenceMode> bad(new EvidenceMode("test", "", "", false, true, 2));
    try {
        // The second group lacks a silhouette line. The error must name both the script file and
        // the group "Coin".
        bad->readScript("evidence Key\nsilhouette shape_key\nitem 10 key\nevidence Coin\nitem 10 coin\n",
                        "evidenceshapes.txt");
        FAIL() << "a group without a silhouette must be named";
    } catch (const TVK::FatalErrorException& e) {
        EXPECT_NE(std::string(e.getMessage()).find("\"evidenceshapes.txt\": the group \"Coin\" has no \"silhouette\""),
                  std::string::npos)
            << e.getMessage();
    }
}

}  // namespace
