// The city map's screen: where places and labels go, which template a place
// gets, the endless sky, and what a click on the map does.
#include "casemap.h"

#include "casefixture.h"

#include "cutscenemode.h"
#include "flashsprite.h"

#include "animsprite.h"
#include "dialogmode.h"
#include "image.h"
#include "label.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A step whose place stays offered, so that the case goes on.
const char* const OPEN_STEP = "location court 500 400\nbegincasestep\nenable court cutscene c01_court\n";

// The scripts below name these movies, and the reader refuses a cut-scene whose movie is missing.
class CaseMapScreenTest : public CaseTest {
protected:
    CaseMapScreenTest()
    {
        for (const char* name : {"c01_court", "c01_harbour", "c01_bakery"})
            addMovie(name);
    }
    // Registers the script as case 1's and returns the map pushed for case 1's record.
    CaseMap* mapOf(const std::string& script)
    {
        addScript(1, script);
        return pushMap(record(1));
    }
    // The label's width comes from the image it is given, so each case can test clamping at a
    // chosen width; it is added to the map so that it is drawn there.
    TVK::SmartPtr<Label> labelOfWidth(CaseMap* map, int32_t width)
    {
        TVK::SmartPtr<Label> label(new Label("", 0, 0, 11, app.createImage(width, 20, false), false));
        map->addSprite(TVK::SmartPtr<Sprite>(label.get()));
        return label;
    }
};

TEST_F(CaseMapScreenTest, LabelsStayOnTheMapTheLeftEdgeFirst)
{
    CaseMap* map = mapOf(OPEN_STEP);
    // From the rows: the label's left edge is kept at 180 or more, and its right edge at 795 or
    // less. A centred label starts at x minus half its width; for example, 400 - 50 = 350.
    const struct {
        int32_t x;
        int32_t width;
        bool centred;
        int32_t expectedX;
    } cases[] = {
        {200, 100, true, 180},   // centred 150: left of the map
        {760, 100, false, 695},  // right edge 860 pulled back to 795
        {100, 700, true, 180},   // too wide either way: the left edge wins
        {400, 100, true, 350},
        {400, 100, false, 400},
    };
    for (const auto& c : cases) {
        TVK::SmartPtr<Label> label = labelOfWidth(map, c.width);
        // The y argument is passed through unchanged.
        map->placeLocationLabel(label, c.x, 77, c.centred);
        EXPECT_EQ(label->getX(), c.expectedX) << c.x << " " << c.width;
        EXPECT_EQ(label->getY(), 77);
    }
}

TEST_F(CaseMapScreenTest, APlaceWithItsOwnFramesGetsTheFullTemplate)
{
    // The lookup ignores case, so "HARBOUR" finds the place declared as "harbour".
    CaseMap* map = mapOf(std::string("location harbour 120 340\nlocation museum 300 100\n") + OPEN_STEP);
    Location* harbour = map->findLocation("HARBOUR");
    Location* museum = map->findLocation("museum");
    ASSERT_TRUE(harbour && museum);
    // Minimal: "<place>_map" (40 x 30); full: the frames "<place>b_01", ...
    // (50 x 36).
    EXPECT_EQ(harbour->m_pSprite->getImage()->getWidth(), 40);
    EXPECT_EQ(museum->m_pSprite->getImage()->getWidth(), 50);
    EXPECT_EQ(museum->m_pSprite->getFrameCount(), 2);
    EXPECT_EQ(harbour->m_pSprite->getSequenceName(), "active");
    // The sprite is drawn 175 to the right of the script's x (120 + 175 = 295), while y stays 340.
    EXPECT_EQ(harbour->m_pSprite->getX(), 295);
    EXPECT_EQ(harbour->m_pSprite->getY(), 340);
    EXPECT_EQ(harbour->m_pSprite->getDepth(), 9);
    // Under the sprite's middle, 10 below its bottom.
    EXPECT_EQ(harbour->m_labelPos.x, 315.0f);
    EXPECT_EQ(harbour->m_labelPos.y, 380.0f);
    // OPEN_STEP offers only the court, so the harbour starts disabled and hidden.
    EXPECT_FALSE(harbour->m_bEnabled);
    EXPECT_FALSE(harbour->m_pSprite->isVisible());
}

TEST_F(CaseMapScreenTest, TheMapIsBuiltRightOfThePanel)
{
    CaseMap* map = mapOf(OPEN_STEP);
    std::vector<std::string> found;
    // Each image name is paired with the x and depth of every sprite showing it. The layers run
    // sky 1, background 6, river 7, decorations 8, place sprites 9, frame 10 and labels 11.
    for (const char* name : {"map_background", "map_frame", "sky_bg", "map_location1a", "map_location22a"}) {
        for (Sprite* sprite : spritesShowing(map, app.getImage(name)))
            found.push_back(std::string(name) + "@" + std::to_string(sprite->getX()) + "," +
                            std::to_string(sprite->getDepth()));
    }
    std::sort(found.begin(), found.end());
    // The second sky tile sits 640 to the right of the first (175 + 640 = 815), so together they
    // cover the map while scrolling.
    EXPECT_EQ(found, (std::vector<std::string>{"map_background@175,6", "map_frame@175,10", "map_location1a@175,8",
                                               "map_location22a@175,8", "sky_bg@175,1", "sky_bg@815,1"}));
    bool river = false;
    for (AnimSprite* sprite : spritesOf<AnimSprite>(map))
        river = river || (sprite->getDepth() == 7 && sprite->getX() == 175);
    EXPECT_TRUE(river);
    // The map shows its instruction, and keeps the hint button disabled and the magnifier hidden.
    EXPECT_EQ(map->getInstructionLabel()->getText(), "Pick a place.");
    EXPECT_FALSE(map->getUi()->getHintButton()->isEnabled());
    EXPECT_FALSE(map->getUi()->isMagnifierShown());
}

TEST_F(CaseMapScreenTest, TheSkyScrollsForEver)
{
    CaseMap* map = mapOf(OPEN_STEP);
    // 106 time units move the sky 636 pixels left, which is 6 per unit.
    map->update(106.0f);
    EXPECT_EQ(map->getSkyX(), 175.0f - 636.0f);
    map->update(1.0f);
    // Below 175 - 640 it jumps back by the sky's width.
    EXPECT_EQ(map->getSkyX(), 175.0f - 642.0f + 640.0f);
    EXPECT_EQ(map->getSky(0)->getPosition().x, map->getSkyX());
    // The second tile always follows the first by one width.
    EXPECT_EQ(map->getSky(1)->getPosition().x, map->getSkyX() + 640.0f);
}

TEST_F(CaseMapScreenTest, OfferingOrHidingAPlaceRebuildsEveryLabel)
{
    // The town hall's label position is set by the script, and its puzzle text becomes its label.
    // The harbour's cut-scene gives no text, so its label is its name.
    CaseMap* map = mapOf("location harbour 120 340\nlocation townhall 430 110\nlocationlabelpos townhall 520 90\n"
                         "begincasestep\nenable harbour cutscene c01_harbour\n"
                         "enable townhall puzzle c01collar The town hall\n");
    ASSERT_EQ(map->getLabels().size(), 2);
    EXPECT_EQ(map->getLabels().at(0)->getText(), "harbour");
    EXPECT_EQ(map->getLabels().at(1)->getText(), "The town hall");
    // Centred under the harbour; the town hall's anchor as the script set it.
    const TVK::SmartPtr<Label> harbour = map->getLabels().at(0);
    // A label at the default anchor is centred under the sprite.
    EXPECT_EQ(harbour->getX(), 315 - harbour->getWidth() / 2);
    EXPECT_EQ(harbour->getY(), 380);
    // A label anchor set by the script is used as the left edge, not centred.
    EXPECT_EQ(map->getLabels().at(1)->getX(), 520);
    EXPECT_EQ(map->getLabels().at(1)->getDepth(), 11);

    // Disabling a place rebuilds the label list from the places still enabled.
    map->setLocationEnabled(map->findLocation("harbour"), false);
    ASSERT_EQ(map->getLabels().size(), 1);
    EXPECT_EQ(map->getLabels().at(0)->getText(), "The town hall");
    const std::vector<std::string> texts = labelTexts(map);
    // Counts over every label on the map, so the old harbour label must not linger as a sprite
    // either.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "harbour"), 0);
}

TEST_F(CaseMapScreenTest, OnlyAnOfferedPlaceAnswersAClick)
{
    // The court is declared but not enabled in the step.
    CaseMap* map = mapOf("location harbour 120 340\nlocation bakery 300 200\nlocation court 500 400\n"
                         "begincasestep\nenable harbour cutscene c01_harbour\nenable bakery cutscene c01_bakery\n");
    ASSERT_TRUE(map->isAwaitingLocations());
    // Beside every place, and on a place that is not offered.
    EXPECT_FALSE(map->onMouseButtonUp(1, 250, 100));
    EXPECT_FALSE(map->onMouseButtonUp(1, 680, 410));
    EXPECT_EQ(map->locationAt(680, 410), nullptr);
    EXPECT_EQ(app.getTopMode(), map);
    EXPECT_EQ(plays("sfx_map_select"), 0);

    // The right and bottom edges are outside.
    EXPECT_EQ(map->locationAt(334, 369), map->findLocation("harbour"));
    EXPECT_EQ(map->locationAt(335, 350), nullptr);
    // An accepted click plays the select sound and takes the place off the map. The bakery stays
    // offered, so the map still awaits a pick.
    EXPECT_TRUE(map->onMouseButtonUp(1, 300, 345));
    EXPECT_EQ(plays("sfx_map_select"), 1);
    EXPECT_FALSE(map->findLocation("harbour")->m_bEnabled);
    EXPECT_TRUE(map->isAwaitingLocations());
    endTop<FlashCutsceneMode>();

    // The bakery is drawn at 475, 200. Picking the step's last offered place ends the wait and
    // leaves no labels.
    EXPECT_TRUE(map->onMouseButtonUp(1, 480, 210));
    EXPECT_FALSE(map->isAwaitingLocations());
    EXPECT_EQ(map->getLabels().size(), 0);
}

}  // namespace
