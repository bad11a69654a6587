// The suspects row on the play-mode base: slots, silhouette frames fading
// clue by clue, the implication glow that waits for the found item, and
// clicks on implicated portraits.
#include "playscenefixture.h"

#include "animsprite.h"
#include "image.h"
#include "sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const int PORTRAIT_WIDTH = 60;

class SuspectsRowTest : public PlaySceneTest {
protected:
    // A suspect of the case with its portraits, and its plain frame unless
    // numbered frames are asked for.
    Suspect* suspect(const char* name, int clues = 1, int numberedFrames = 0)
    {
        records.emplace_back(new Suspect(name));
        Suspect* s = records.back().get();
        s->nCluesLeft = clues;
        s->nCluesTotal = clues;
        s->sSpeech = (std::string("Speech of ") + name).c_str();
        app.cachePicture(std::string(name) + "_sm", PORTRAIT_WIDTH, 70);
        // The picture of its speech.
        app.cachePicture(name, 200, 250);
        if (numberedFrames == 0)
            app.cachePicture(std::string(name) + "_sh", PORTRAIT_WIDTH, 70);
        for (int k = 1; k <= numberedFrames; ++k)
            app.cachePicture(TVK::String::format("%s_sh%02d", name, k).c_str(), PORTRAIT_WIDTH, 70);
        row.append(s);
        return s;
    }
    PlayScene* sceneWithRow()
    {
        PlayScene* scene = pushScene();
        scene->setSuspects(row);
        scene->buildSuspectRow();
        return scene;
    }
    // A clue against the suspect is found, as a scene reports it.
    void findClue(PlayScene* scene, Suspect* s)
    {
        --s->nCluesLeft;
        scene->fadeSuspect(s->sName.c_str());
        if (s->nCluesLeft == 0)
            scene->implicateSuspect(s->sName.c_str());
    }
    std::vector<float> opacities(Suspect* s)
    {
        std::vector<float> result;
        for (int i = 0; i < s->lFrames.size(); ++i)
            result.push_back(s->lFrames.at(i)->getOpacity());
        return result;
    }
    // The glows made so far that stand over the portrait.
    int glowsOver(PlayScene* scene, Suspect* s)
    {
        int count = 0;
        for (int i = 0; i < scene->glows().size(); ++i)
            count += scene->glows().at(i)->getX() == s->pPortrait->getX();
        return count;
    }

    std::vector<std::unique_ptr<Suspect>> records;
    TVK::List<Suspect*> row;
};

TEST_F(SuspectsRowTest, SlotsShareTheRowForOneToSixSuspects)
{
    const char* const names[] = {"ada", "bert", "cora", "dirk", "elsa", "finn"};
    const std::vector<std::vector<int>> expected = {
        {487},
        {333, 640},
        {282, 487, 692},
        {256, 409, 562, 715},
        {241, 364, 487, 610, 733},
        {231, 333, 435, 537, 639, 741},
    };
    for (size_t n = 1; n <= expected.size(); ++n) {
        suspect(names[n - 1]);
        PlayScene* scene = sceneWithRow();
        for (size_t i = 0; i < n; ++i) {
            Suspect* s = row.at(static_cast<int>(i));
            EXPECT_EQ(scene->suspectSlotX(s), expected[n - 1][i]) << n << " suspects, slot " << i;
            // The portrait's hot spot is its centre.
            EXPECT_EQ(s->pPortrait->getBounds().left, expected[n - 1][i] - PORTRAIT_WIDTH / 2);
            EXPECT_EQ(s->pPortrait->getY(), 560);
            EXPECT_EQ(s->pPortrait->getDepth(), 152);
        }
        scene->endMode();
    }
}

TEST_F(SuspectsRowTest, FramesComeFromNumberedPicturesOrOnePerClueLeft)
{
    const struct {
        int clues;
        int numbered;
        int frames;
    } cases[] = {
        {5, 3, 3},  // "_sh01" .. "_sh03" whatever the clues
        {2, 0, 2},  // one "_sh" per clue
        {0, 0, 1},  // and at least one
    };
    int i = 0;
    for (const auto& c : cases) {
        const std::string name = "s" + std::to_string(i++);
        Suspect* s = suspect(name.c_str(), c.clues, c.numbered);
        PlayScene* scene = sceneWithRow();
        ASSERT_EQ(s->lFrames.size(), c.frames) << name;
        for (int k = 0; k < s->lFrames.size(); ++k) {
            EXPECT_EQ(s->lFrames.at(k)->getDepth(), 153);
            EXPECT_EQ(s->lFrames.at(k)->getMode(), scene);
            EXPECT_FLOAT_EQ(s->lFrames.at(k)->getOpacity(), 1.0f);
        }
        if (c.numbered) {
            EXPECT_EQ(s->lFrames.at(2)->getImage(), app.getImage((name + "_sh03").c_str()));
        }
        scene->endMode();
    }
}

TEST_F(SuspectsRowTest, FramesFadeClueByClue)
{
    Suspect* s = suspect("ada", 3);
    PlayScene* scene = sceneWithRow();
    findClue(scene, s);
    frames(30);  // the fade waits a second for the item
    EXPECT_EQ(opacities(s), (std::vector<float>{1.0f, 1.0f, 1.0f}));
    frames(20);  // and takes half a second
    EXPECT_EQ(opacities(s), (std::vector<float>{0.0f, 1.0f, 1.0f}));
    findClue(scene, s);
    frames(50);
    EXPECT_EQ(opacities(s), (std::vector<float>{0.0f, 0.0f, 1.0f}));

    // Replayed in a resumed scene, a clue's frame is gone at once.
    scene->setSkipEffects(true);
    findClue(scene, s);
    EXPECT_EQ(opacities(s), (std::vector<float>{0.0f, 0.0f, 0.0f}));
}

// Clue counts add up over the case: a suspect with clues found in an earlier
// scene must not show those frames again, and must lose every frame by the
// time the last clue is found.
TEST_F(SuspectsRowTest, FramesOfCluesFoundInEarlierScenesAreGone)
{
    const struct {
        int total;
        int left;
        int numbered;
        std::vector<float> built;
    } cases[] = {
        {5, 3, 0, {0.0f, 0.0f, 1.0f, 1.0f, 1.0f}},
        {3, 2, 3, {0.0f, 1.0f, 1.0f}},
    };
    int i = 0;
    for (const auto& c : cases) {
        Suspect* s = suspect(("s" + std::to_string(i++)).c_str(), c.total, c.numbered);
        s->nCluesLeft = c.left;
        PlayScene* scene = sceneWithRow();
        EXPECT_EQ(opacities(s), c.built) << s->sName.c_str();
        while (s->nCluesLeft > 0)
            findClue(scene, s);
        frames(50);
        EXPECT_EQ(opacities(s), std::vector<float>(c.built.size(), 0.0f)) << s->sName.c_str();
        scene->endMode();
    }
}

TEST_F(SuspectsRowTest, TheImplicationGlowWaitsForTheFlyingItemToLand)
{
    Suspect* ada = suspect("ada");
    Suspect* bert = suspect("bert");
    suspect("cora");
    PlayScene* scene = sceneWithRow();

    findClue(scene, ada);
    EXPECT_TRUE(ada->bImplicated);
    TVK::SmartPtr<Sprite> item = scene->addSprite(new Sprite("gear", 600, 300, 154));
    scene->flyToScore(item, Point(600, 300), Point(ada->pPortrait->getX(), 560), false);
    frames(40);  // 1.25 s: still on its way
    EXPECT_TRUE(scene->glows().isEmpty());
    EXPECT_EQ(plays("sfx_suspect_implicated"), 0);
    frames(24);
    ASSERT_FALSE(item->getMode());
    ASSERT_EQ(scene->glows().size(), 1);
    EXPECT_EQ(glowsOver(scene, ada), 1);
    EXPECT_EQ(scene->glows().at(0)->getDepth(), 153);
    EXPECT_EQ(plays("sfx_suspect_implicated"), 1);

    // A second implication glows in step with the first, here with nothing
    // in flight (a scene whose items do not fly).
    frames(8);
    ASSERT_NE(scene->glows().at(0)->getFrame(), 0);
    findClue(scene, bert);
    frames(1);
    ASSERT_EQ(scene->glows().size(), 2);
    EXPECT_EQ(glowsOver(scene, bert), 1);
    frames(3);
    EXPECT_EQ(scene->glows().at(1)->getFrame(), scene->glows().at(0)->getFrame());
    EXPECT_FLOAT_EQ(scene->glows().at(1)->getFrameTimeLeft(), scene->glows().at(0)->getFrameTimeLeft());
    EXPECT_EQ(plays("sfx_suspect_implicated"), 2);

    // Implicated again by a later clue: no second glow.
    scene->implicateSuspect("ada");
    frames(2);
    EXPECT_EQ(scene->glows().size(), 2);
}

TEST_F(SuspectsRowTest, ARowBuiltLaterShowsTheImplicatedGlowing)
{
    Suspect* ada = suspect("ada");
    ada->bImplicated = true;
    ada->nCluesLeft = 0;
    // A resumed scene: the glow without the bounce.
    player.getMinigameState("GT_EVIDENCE::docks");
    PlayScene* scene = sceneWithRow();
    ASSERT_TRUE(scene->isSkipEffects());
    EXPECT_EQ(ada->pPortrait->getDepth(), 153);
    EXPECT_TRUE(ada->lFrames.isEmpty());
    EXPECT_EQ(glowsOver(scene, ada), 1);
    frames(10);
    EXPECT_FLOAT_EQ(ada->pPortrait->getScaleX(), 1.0f);
}

TEST_F(SuspectsRowTest, ASceneWithoutTheRowImplicatesWithoutAGlow)
{
    Suspect* ada = suspect("ada");
    PlayScene* scene = pushScene();
    scene->setShowSuspects(false);
    scene->setSuspects(row);
    findClue(scene, ada);
    frames(2);
    EXPECT_TRUE(ada->bImplicated);
    EXPECT_TRUE(scene->glows().isEmpty());
    EXPECT_EQ(plays("sfx_suspect_implicated"), 1);
}

TEST_F(SuspectsRowTest, OnlyALeftClickOnAnImplicatedPortraitHereQueuesItsSpeech)
{
    Suspect* ada = suspect("ada");
    Suspect* bert = suspect("bert");
    ada->bImplicated = true;
    const struct {
        const char* what;
        int button;
        Suspect* target;
        bool shown;
        bool taken;
    } clicks[] = {
        {"left on the implicated", 1, ada, true, true},
        {"right on the implicated", 4, ada, true, false},
        {"left on one not implicated", 1, bert, true, false},
        {"left while the row is hidden", 1, ada, false, false},
    };
    for (const auto& c : clicks) {
        PlayScene* scene = sceneWithRow();
        scene->setShowSuspects(c.shown);
        const int x = c.target->pPortrait->getX();
        EXPECT_EQ(scene->onMouseButtonUp(c.button, x, 560), c.taken) << c.what;
        EXPECT_EQ(scene->getPendingModes().size(), c.taken ? 1 : 0) << c.what;
        scene->endMode();
    }

    // The portrait an earlier scene built is not on this screen.
    PlayScene* later = pushScene();
    later->setSuspects(row);
    EXPECT_FALSE(later->onMouseButtonUp(1, ada->pPortrait->getX(), 560));
    EXPECT_TRUE(later->getPendingModes().isEmpty());
}

TEST_F(SuspectsRowTest, UnknownNamesJoinTheRowOrFailTheirAssertion)
{
    suspect("ada");
    PlayScene* scene = pushScene();
    scene->setSuspects(row);
    Suspect* stranger = scene->getSuspect("stranger");
    EXPECT_EQ(scene->getSuspect("stranger"), stranger);
    EXPECT_EQ(scene->getSuspects().size(), 2);
    EXPECT_EQ(scene->findSuspect("stranger"), stranger);
    EXPECT_EQ(stranger->nCluesTotal, 0);
    EXPECT_FALSE(stranger->bImplicated);

    Suspect outsider("outsider");
    const struct {
        const char* message;
        std::function<void()> call;
    } failures[] = {
        {"m_hSuspects.hasKey(sSuspect)", [&] { scene->fadeSuspect("nobody"); }},
        {"m_hSuspects.hasKey(sSuspect)", [&] { scene->implicateSuspect("nobody"); }},
        {"m_hSuspects.hasKey(sSuspect)", [&] { scene->findSuspect("nobody"); }},
        {"m_hSuspects.hasKey(pSuspect->sName)", [&] { scene->suspectSlotX(&outsider); }},
        // No clue found yet: there is no frame to fade.
        {"nIdx >= 0", [&] { scene->fadeSuspect("ada"); }},
    };
    for (const auto& f : failures) {
        try {
            f.call();
            ADD_FAILURE() << "no exception for " << f.message;
        } catch (const TVK::AssertFailException& e) {
            EXPECT_NE(std::string(e.getMessage()).find(f.message), std::string::npos) << e.getMessage();
        }
    }
}

}  // namespace
