// The in-game HUD: score, hint counter and button, hat, magnifier button and
// the hint effect, driven frame by frame as a play screen drives it.
#include "uimanager.h"

#include "dvhelpers.h"
#include "dvplayer.h"

#include "gamefixture.h"

#include "image.h"
#include "particle.h"

#include "tvk2/error.h"

#include <string>

namespace {

// 1/32 s is exact in binary, so whole numbers of frames add up exactly.
const float FRAME = 0.03125f;

const char* const PICTURES[] = {
    "hintpipe",         "number_frame_mask", "ui_hat_unfound",   "ui_hat_found",     "hints",
    "hint_frame_mask",  "hints_pipe",        "hints_pipe_dn",    "hints_pipe_ov",    "smoke_2",
    "mag_small_normal", "mag_small_pressed", "mag_small_high",   "mag_large_normal", "mag_large_pressed",
    "mag_large_high",
};

// A play screen that answers the hint button as told and drives its HUD from
// its own update, as the play modes do.
class ClueMode : public GameMode, public IClueUser {
public:
    bool showHint() override
    {
        ++asked;
        return reveals;
    }
    void update(float dt) override
    {
        if (hud)
            hud->update(dt);
    }

    TVK::SmartPtr<UiManager> hud;
    bool reveals = true;
    int asked = 0;
};

class UiManagerTest : public GameTest {
protected:
    UiManagerTest() : GameTest(GamePlatform::TestAudio)
    {
        for (const char* name : PICTURES)
            app.cacheImage(name, app.createImage(20, 20, true), true);
        app.cacheDigits();
        player.m_nCurrentCase = 3;
        g_pCurrentPlayer = &player;
        g_nHints = 0;
        owner = new ClueMode();
        app.pushMode(owner);
    }
    ~UiManagerTest() override
    {
        owner->hud = nullptr;
        g_pCurrentPlayer = nullptr;
        g_nHints = 0;
    }

    // The HUD of a play screen: base 5, effect depth 150, digits 151, buttons
    // 153, hint command 3, magnifier command 6.
    UiManager* makeHud(int32_t score = 0)
    {
        owner->hud = new UiManager(5, owner, score, 150, &hintsUsed, &hintsFound);
        owner->hud->setShownHintCount(g_nHints);
        owner->hud->createHintCounter(151, 3, 153);
        return owner->hud.get();
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            app.updateModes(FRAME);
    }
    // "digit1_1 digit1_0a": the cached names of the two digit pictures.
    std::string digits()
    {
        std::string text;
        for (int i = 0; i < 2; ++i) {
            if (i)
                text += " ";
            text += app.digitName(owner->hud->getDigit(i)->getImage().get());
        }
        return text;
    }
    int spritesShowing(const char* picture)
    {
        return static_cast<int>(::spritesShowing(owner, app.getImage(picture)).size());
    }

    DravonikPlayer player;
    ClueMode* owner = nullptr;  // owned by the application
    int32_t hintsUsed = 0;
    int32_t hintsFound = 0;
};

TEST_F(UiManagerTest, TheScoreShowsWithThousandsSeparators)
{
    UiManager* hud = makeHud(12345);
    EXPECT_EQ(hud->getScoreLabel()->getText(), "12,345");
    const struct {
        int32_t score;
        const char* text;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}};
    for (const auto& c : cases) {
        hud->setScore(c.score);
        EXPECT_EQ(hud->getScoreLabel()->getText(), c.text) << c.score;
    }
    EXPECT_TRUE(owner->isSpriteAdded(TVK::SmartPtr<Sprite>(hud->getScoreLabel().get())));
    int32_t x = 0;
    int32_t y = 0;
    app.getImage("hintpipe")->getHotspot(&x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 17);
}

TEST_F(UiManagerTest, TheHatOfTheCaseInProgressShowsFoundOrNot)
{
    for (bool found : {false, true}) {
        player.m_lHatFound.set(2, found);
        UiManager* hud = makeHud();
        EXPECT_EQ(hud->getFoundHat()->isVisible(), found);
        EXPECT_EQ(hud->getUnfoundHat()->isVisible(), !found);
    }
}

// Outside a case the hat cannot be read: an exception, not a crash, and the
// owner gets no half-built HUD.
TEST_F(UiManagerTest, AHudOutsideACaseThrowsBeforeAddingAnything)
{
    player.m_nCurrentCase = 0;
    EXPECT_THROW(UiManager(5, owner, 0, 150, &hintsUsed, &hintsFound), TVK::Exception);
    g_pCurrentPlayer = nullptr;
    EXPECT_THROW(UiManager(5, owner, 0, 150, &hintsUsed, &hintsFound), TVK::AssertFailException);
    EXPECT_EQ(owner->getSprites().size(), 0);
}

TEST_F(UiManagerTest, HatFoundCrossFadesAfterTheDelay)
{
    UiManager* hud = makeHud();
    hud->showHatFound(1.0f);
    frames(31);
    EXPECT_FALSE(hud->getFoundHat()->isVisible());
    frames(1);
    EXPECT_TRUE(hud->getFoundHat()->isVisible());
    frames(16);
    EXPECT_FLOAT_EQ(hud->getFoundHat()->getOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(hud->getUnfoundHat()->getOpacity(), 0.0f);

    // The jump without a fade, as the city map uses it.
    UiManager* again = makeHud();
    again->setHatFound();
    EXPECT_TRUE(again->getFoundHat()->isVisible());
    EXPECT_FALSE(again->getUnfoundHat()->isVisible());
}

// Both digits change from 10 to 9: each shows its "a" picture for about a
// tenth of a second, then its plain one.
TEST_F(UiManagerTest, ChangedDigitsFlipBrieflyAfterAHintIsSpent)
{
    g_nHints = 10;
    UiManager* hud = makeHud();
    EXPECT_EQ(digits(), "digit1_1 digit1_0");
    frames(5);

    hud->useHint();
    EXPECT_EQ(g_nHints, 9);
    frames(1);
    EXPECT_EQ(digits(), "digit1_0a digit1_9a");
    frames(4);
    EXPECT_EQ(digits(), "digit1_0 digit1_9");

    // A found hint turns only the units digit.
    EXPECT_EQ(hud->addHint(), 9);
    frames(1);
    EXPECT_EQ(digits(), "digit1_1a digit1_0a");
    g_nHints = 11;
    hud->setShownHintCount(10);
    frames(1);
    EXPECT_EQ(digits(), "digit1_1 digit1_1a");
    EXPECT_EQ(hintsFound, 1);
}

// Only the digit pictures 0 to 9 exist: a count of 100 or more must not ask
// for "digit1_10" (which would end the game).
TEST_F(UiManagerTest, CountsAbove99ShowAs99)
{
    g_nHints = 99;
    UiManager* hud = makeHud();
    hud->addHint();
    EXPECT_EQ(g_nHints, 100);
    EXPECT_NO_THROW(frames(5));
    EXPECT_EQ(digits(), "digit1_9 digit1_9");
}

TEST_F(UiManagerTest, AHintIsSpentOnlyWhenTheScreenRevealsOne)
{
    const struct {
        int32_t count;
        bool reveals;
        int asked;
        int32_t countAfter;
        int32_t usedAfter;
    } cases[] = {
        {3, true, 1, 2, 1},
        {3, false, 1, 3, 0},
        {0, true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        g_nHints = c.count;
        hintsUsed = 0;
        UiManager* hud = makeHud();
        owner->reveals = c.reveals;
        owner->asked = 0;
        hud->useHint();
        EXPECT_EQ(owner->asked, c.asked) << c.count << " " << c.reveals;
        EXPECT_EQ(g_nHints, c.countAfter) << c.count << " " << c.reveals;
        EXPECT_EQ(hintsUsed, c.usedAfter) << c.count << " " << c.reveals;
    }

    // Without a hint button nothing is spent either.
    g_nHints = 2;
    UiManager bare(5, owner, 0, 150, &hintsUsed, &hintsFound);
    bare.useHint();
    EXPECT_EQ(g_nHints, 2);
}

TEST_F(UiManagerTest, UsingAHintOnAScreenWithoutCluesIsRefused)
{
    ProbeMode* plain = new ProbeMode("plain", &journal);
    app.pushMode(plain);
    g_nHints = 3;
    UiManager hud(5, plain, 0, 150, &hintsUsed, &hintsFound);
    try {
        hud.useHint();
        FAIL() << "no exception";
    } catch (const TVK::AssertFailException& e) {
        EXPECT_STREQ(e.getMessage(), "pMode");
    }
    EXPECT_EQ(g_nHints, 3);
}

TEST_F(UiManagerTest, TheHintButtonDimsWhenNoHintIsLeft)
{
    g_nHints = 1;
    UiManager* hud = makeHud();
    TVK::SmartPtr<CustomButton> button = hud->getHintButton();
    EXPECT_TRUE(button->isEnabled());

    hud->useHint();
    frames(1);
    EXPECT_FALSE(button->isEnabled());
    frames(32);
    EXPECT_FLOAT_EQ(button->getOpacity(), 0.25f);

    // A found hint brings it back over a second.
    hud->addHint();
    frames(16);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_NEAR(button->getOpacity(), 0.625f, 0.05f);
    frames(17);
    EXPECT_FLOAT_EQ(button->getOpacity(), 1.0f);

    // The jump, when a screen comes back on top.
    g_nHints = 0;
    hud->refreshHintButton();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FLOAT_EQ(button->getOpacity(), 0.25f);
    g_nHints = 4;
    hud->refreshHintButton();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FLOAT_EQ(button->getOpacity(), 1.0f);
}

TEST_F(UiManagerTest, TwoHintsWithinHalfASecondPlayOneSound)
{
    UiManager* hud = makeHud();
    journal.clear();
    hud->playHintEffect(300, 200);
    frames(4);
    hud->playHintEffect(320, 240);
    EXPECT_EQ(spritesShowing("hintpipe"), 2);
    EXPECT_EQ(owner->getParticles().size(), 10);
    EXPECT_EQ(journal.with("audio:playSample").size(), 1u);

    // Every puff starts within its square around the point, in grey.
    const TVK::SmartPtr<Particle> puff = owner->getParticles().at(0);
    EXPECT_NEAR(puff->getPosition().x, 300, 5);
    EXPECT_NEAR(puff->getPosition().y, 210, 7);  // it has risen for four frames
    const Color tint = puff->getSprite()->getColor();
    EXPECT_TRUE(tint.red == tint.green && tint.green == tint.blue && tint.red >= 128 && tint.red <= 224);

    frames(12);
    hud->playHintEffect(300, 200);
    EXPECT_EQ(journal.with("audio:playSample").size(), 2u);

    // Each pipe shows for a second, fades and is gone.
    frames(64);
    EXPECT_EQ(spritesShowing("hintpipe"), 0);
}

TEST_F(UiManagerTest, TheMagnifierButtonOffersTheOtherLensSize)
{
    UiManager* hud = makeHud();
    for (bool large : {false, true}) {
        player.m_bLargeLens = large;
        hud->createMagnifierButtons(true, 6, 153);
        TVK::SmartPtr<CustomButton> button = hud->getMagnifierButton();
        ASSERT_TRUE(button);
        EXPECT_EQ(button->getStateImage(), app.getImage(large ? "mag_small_normal" : "mag_large_normal"));
        EXPECT_EQ(button->getX(), 20);
        EXPECT_EQ(button->getY(), 508);
    }
    EXPECT_EQ(spritesShowing("mag_small_normal") + spritesShowing("mag_large_normal"), 1);

    TVK::SmartPtr<CustomButton> shown = hud->getMagnifierButton();
    hud->createMagnifierButtons(false, 6, 153);
    EXPECT_FALSE(hud->getMagnifierButton());
    EXPECT_FALSE(hud->isMagnifierShown());
    EXPECT_FALSE(owner->isSpriteAdded(TVK::SmartPtr<Sprite>(shown.get())));
}

}
