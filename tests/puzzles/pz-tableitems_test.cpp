// The table: the rule of boxes and initials (the model), and through input
// the solve in any order the letters allow, wrong items taken out or pushed
// out, right boxes skipped, the pixel test, the board's edge, and the
// opening speech and tip, also when the clock runs out at once.
#include "pz-tableitems.h"

#include "puzzlefixture.h"

#include "dvplayer.h"
#include "talkmodes.h"
#include "tipmode.h"

#include "label.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Items: 0 apple, 1 egg, 2 envelope, 3 keyring, 4 lamp, 5 mug, 6 rose,
// 7 zither; boxes spell k a z m e r e l.
TEST(TableBoxesTest, InitialsFitTheirLettersAndTheWordIsTheSortedKeys)
{
    std::string word, keys;
    for (int b = 0; b < TableBoxes::COUNT; ++b) {
        word += TableBoxes::targetLetter(b);
        keys += TableBoxes::keyLetter(b);
        EXPECT_EQ(TableBoxes::itemName(b)[0], TableBoxes::keyLetter(b)) << b;
        if (b > 0) {
            EXPECT_LT(std::string(TableBoxes::itemName(b - 1)), std::string(TableBoxes::itemName(b)));
        }
    }
    EXPECT_EQ(word, "kazmerel");
    std::string sorted = word;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(keys, sorted);
    // Both e items fit both e boxes, and nothing else does.
    for (int item : {1, 2})
        for (int box = 0; box < TableBoxes::COUNT; ++box)
            EXPECT_EQ(TableBoxes::fits(item, box), box == 4 || box == 6) << item << " in " << box;
}

TEST(TableBoxesTest, ARightBoxIsFinalAndAWrongOneGivesWay)
{
    TableBoxes boxes;
    EXPECT_EQ(boxes.put(0, 2), -1);  // apple in z: wrong
    EXPECT_TRUE(boxes.isOccupied(2));
    EXPECT_FALSE(boxes.isRight(2));
    EXPECT_EQ(boxes.put(7, 2), 0);  // zither pushes the apple out
    EXPECT_TRUE(boxes.isRight(2));
    EXPECT_EQ(boxes.boxOf(0), -1);
    boxes.takeOut(2);
    EXPECT_EQ(boxes.itemIn(2), 7);
    // An item moved from one box to another leaves the first empty.
    boxes.put(5, 0);
    boxes.put(5, 1);
    EXPECT_FALSE(boxes.isOccupied(0));
    EXPECT_EQ(boxes.itemIn(1), 5);

    // Box under: shrunk by 20 on every side, right boxes skipped.
    TVK::List<Rect> rects;
    for (int b = 0; b < TableBoxes::COUNT; ++b)
        rects.append(Rect(0, 55 * b, 52, 55 * b + 52));
    EXPECT_EQ(boxes.boxUnder(rects, Rect(0, 140, 52, 160)), -1);  // only the margins of 2 and 3
    EXPECT_EQ(boxes.boxUnder(rects, Rect(0, 100, 52, 190)), 3);   // 2 is right: skipped
    EXPECT_EQ(boxes.boxUnder(rects, Rect(32, 20, 40, 32)), -1);   // touching edges only
    EXPECT_EQ(boxes.boxUnder(rects, Rect(31, 20, 40, 32)), 0);
    EXPECT_FALSE(boxes.allRight());
}

class PuzzleTableItemsTest : public PuzzleTest {
protected:
    PuzzleTableItemsTest()
    {
        // Board 460 x 490: corner (257, 55). Items 62 x 72, opaque but for
        // a clear rim of 6 pixels.
        app.cachePicture("c16_tableitems_bg", 460, 490);
        app.cachePicture("c16_tableitems_box", 52, 52);
        for (int i = 0; i < TableBoxes::COUNT; ++i) {
            const std::string name = std::string("c16_tableitems_") + TableBoxes::itemName(i);
            TVK::SmartPtr<Image> picture = app.createImage(62, 72, true);
            TVK::SmartPtr<Image> body = app.createImage(50, 60, true);
            body->fill(Color(150, 110, 60, 255));
            picture->copyFrom(body.get(), 6, 6);
            app.cacheImage(name.c_str(), picture, true);
            app.cachePicture(name + "_c", 135, 38);
            app.cachePicture(name + "_w", 135, 38);
        }
        app.setStrings("C16_table_Speech vek|The table speaks.\nTIP_43 Mind the initials.\n");
    }

    // Launched, up to its speech (the puzzle's first frame pushes it).
    SpeechPopup* launchToSpeech()
    {
        scene->launchPuzzle("c16_tableitems", &cookie);
        for (int i = 0; i < 4 && !topAs<SpeechPopup>(); ++i)
            frames(1);
        return topAs<SpeechPopup>();
    }
    // Launched, with its speech closed.
    PuzzleTableItems* open()
    {
        SpeechPopup* speech = launchToSpeech();
        EXPECT_NE(speech, nullptr);
        if (!speech)
            return nullptr;
        speech->endMode();
        frames(2);
        return topAs<PuzzleTableItems>();
    }

    static Point boxCentre(int box) { return Point(513.0f, static_cast<float>(109 + 55 * box)); }
    static Point home(int item) { return Point(341.0f + 69 * (item % 2), 159.0f + 87 * (item / 2)); }

    // Presses the item where it stands and lets it go at (x, y).
    void dropAt(PuzzleTableItems* table, int item, float x, float y)
    {
        const Point at = table->getItems().at(item)->getPosition();
        input.drag(static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(x), static_cast<int>(y));
    }
    void dropIn(PuzzleTableItems* table, int item, int box)
    {
        dropAt(table, item, boxCentre(box).x, boxCentre(box).y);
    }
    // The label shows the cached picture of that name.
    bool labelIs(PuzzleTableItems* table, int box, const TVK::String& name)
    {
        return table->getMarkers().at(box)->getImage().get() == app.getImage(name).get();
    }
};

TEST_F(PuzzleTableItemsTest, TheTableIsLaidOut)
{
    PuzzleTableItems* table = open();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getOrigin(), Point(257.0f, 55.0f));
    EXPECT_EQ(table->getBoard(), Rect(257, 55, 717, 545));
    for (int i = 0; i < PuzzleTableItems::ITEM_COUNT; ++i) {
        EXPECT_EQ(table->getItems().at(i)->getPosition(), home(i)) << i;
        EXPECT_EQ(table->getBoxSprites().at(i)->getBounds(), Rect(487, 83 + 55 * i, 539, 135 + 55 * i)) << i;
        EXPECT_EQ(table->getMarkers().at(i)->getPosition(), Point(553.0f, 85.0f + 55 * i)) << i;
        EXPECT_EQ(table->getMarkers().at(i)->getOpacity(), 0.0f) << i;
    }
}

// Any order of drops that puts a matching initial in each box solves on the
// eighth; either e item completes either e box.
TEST_F(PuzzleTableItemsTest, MatchingInitialsInEveryBoxSolve)
{
    const std::vector<std::pair<int, int>> orders[] = {
        {{3, 0}, {0, 1}, {7, 2}, {5, 3}, {1, 4}, {6, 5}, {2, 6}, {4, 7}},
        {{4, 7}, {1, 6}, {6, 5}, {2, 4}, {5, 3}, {7, 2}, {0, 1}, {3, 0}},
    };
    for (const auto& order : orders) {
        PuzzleTableItems* table = open();
        ASSERT_NE(table, nullptr);
        const int locksBefore = audio->plays(&app, "sfx_puzzle_piece_lock");
        for (const auto& drop : order) {
            EXPECT_FALSE(table->allBoxesCorrect());
            dropIn(table, drop.first, drop.second);
            ASSERT_TRUE(table->getBoxes().isRight(drop.second)) << drop.first << " in " << drop.second;
            EXPECT_EQ(table->getItems().at(drop.first)->getOpacity(), 0.6f);
            EXPECT_EQ(table->getItems().at(drop.first)->getScaleX(), 0.7f);
            EXPECT_TRUE(labelIs(table, drop.second,
                                TVK::String::format("c16_tableitems_%s_c", TableBoxes::itemName(drop.first))));
        }
        EXPECT_TRUE(table->allBoxesCorrect());
        EXPECT_TRUE(table->isSolved());
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock") - locksBefore, 8);
        ASSERT_NO_FATAL_FAILURE(expectCompletedToScene());
    }
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 2);
}

TEST_F(PuzzleTableItemsTest, AWrongItemIsLabelledAndMayBeTakenOutButARightOneNot)
{
    PuzzleTableItems* table = open();
    dropIn(table, 0, 0);  // apple in k
    const TVK::SmartPtr<Sprite> apple = table->getItems().at(0);
    EXPECT_TRUE(table->getBoxes().isOccupied(0));
    EXPECT_FALSE(table->getBoxes().isRight(0));
    EXPECT_TRUE(labelIs(table, 0, "c16_tableitems_apple_w"));
    EXPECT_EQ(apple->getOpacity(), 1.0f);
    EXPECT_EQ(apple->getScaleX(), 0.7f);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_place"), 1);
    frames(20);
    EXPECT_EQ(table->getMarkers().at(0)->getOpacity(), 1.0f);

    // Taken out: full size again, the box empty, the label fading out.
    input.moveTo(513, 109);
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_TRUE(table->isDragging());
    EXPECT_EQ(apple->getScaleX(), 1.0f);
    EXPECT_FALSE(table->getBoxes().isOccupied(0));
    input.moveTo(400, 300);
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    frames(20);
    EXPECT_EQ(table->getMarkers().at(0)->getOpacity(), 0.0f);
    EXPECT_EQ(apple->getPosition(), home(0));

    // The keyring locks in k and stays, however it is pressed.
    dropIn(table, 3, 0);
    input.drag(513, 109, 400, 300);
    EXPECT_FALSE(table->isDragging());
    EXPECT_EQ(table->getItems().at(3)->getPosition(), boxCentre(0));
    EXPECT_TRUE(table->getBoxes().isRight(0));
}

TEST_F(PuzzleTableItemsTest, AnOccupantIsPushedOutAndARightBoxIsPassedOver)
{
    PuzzleTableItems* table = open();
    dropIn(table, 0, 2);  // apple in z: wrong
    dropIn(table, 7, 2);  // the zither takes its place
    EXPECT_EQ(table->getBoxes().itemIn(2), 7);
    EXPECT_TRUE(table->getBoxes().isRight(2));
    frames(20);
    EXPECT_EQ(table->getItems().at(0)->getPosition(), home(0));
    EXPECT_EQ(table->getItems().at(0)->getScaleX(), 1.0f);

    // Halfway between two open boxes the upper one takes the item ...
    dropAt(table, 5, 513, 109 + 55 * 3 + 27);
    EXPECT_EQ(table->getBoxes().itemIn(3), 5);
    // ... and with the upper one right, the lower one does.
    dropIn(table, 3, 0);
    dropAt(table, 0, 513, 109 + 27);
    EXPECT_EQ(table->getBoxes().itemIn(1), 0);
    EXPECT_TRUE(table->getBoxes().isRight(1));
    EXPECT_EQ(table->getBoxes().itemIn(0), 3);
    // Dropped on a box's margin only: home again.
    dropAt(table, 6, 513 + 48, 109 + 55 * 5);
    frames(20);
    EXPECT_EQ(table->getItems().at(6)->getPosition(), home(6));
    EXPECT_FALSE(table->getBoxes().isOccupied(5));
}

// An item sent home glides from where the pointer let go: an occupant
// pushed out of its box, and an item taken off-centre and dropped on the
// table.
TEST_F(PuzzleTableItemsTest, AnItemGoesHomeFromThePointer)
{
    PuzzleTableItems* table = open();
    ASSERT_NE(table, nullptr);
    dropIn(table, 0, 2);          // apple in z: wrong
    dropAt(table, 7, 523, 227);   // the zither, 10 right and 8 below z's centre
    frames(8);                    // halfway from (523, 227) to (341, 159)
    EXPECT_EQ(table->getItems().at(0)->getPosition(), Point(432.0f, 193.0f));

    input.drag(410 + 10, 333, 380, 500);  // the mug, taken 10 right of its centre
    frames(8);                            // halfway from (380, 500) to (410, 333)
    EXPECT_EQ(table->getItems().at(5)->getPosition(), Point(395.0f, 416.5f));
}

// Caught on its way home, an item follows the pointer, not the glide.
TEST_F(PuzzleTableItemsTest, AnItemGlidingHomeCanBeTakenFromTheGlide)
{
    PuzzleTableItems* table = open();
    dropIn(table, 0, 2);
    dropIn(table, 7, 2);
    frames(4);
    const TVK::SmartPtr<Sprite> apple = table->getItems().at(0);
    const Point midway = apple->getPosition();
    ASSERT_NE(midway, home(0));
    ASSERT_NE(midway, boxCentre(2));
    input.moveTo(static_cast<int>(midway.x), static_cast<int>(midway.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    ASSERT_EQ(table->getDragged(), apple);
    input.moveTo(420, 480);
    frames(20);
    EXPECT_EQ(apple->getPosition(), Point(420.0f, 480.0f));
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    frames(20);
    EXPECT_EQ(apple->getPosition(), home(0));
}

TEST_F(PuzzleTableItemsTest, TheClearRimPicksNothingAndTheBoardEdgeHoldsTheItem)
{
    PuzzleTableItems* table = open();
    const Point apple = home(0);
    input.moveTo(static_cast<int>(apple.x) - 28, static_cast<int>(apple.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_FALSE(table->isDragging());
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);

    input.moveTo(static_cast<int>(apple.x) - 20, static_cast<int>(apple.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    ASSERT_TRUE(table->isDragging());
    EXPECT_EQ(table->getDragged()->getDepth(), 3);
    input.moveTo(716, 300);
    EXPECT_EQ(table->getDragged()->getPosition(), Point(736.0f, 300.0f));
    input.moveTo(717, 320);
    EXPECT_EQ(table->getDragged()->getPosition(), Point(736.0f, 300.0f));
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    EXPECT_FALSE(table->isDragging());
}

TEST_F(PuzzleTableItemsTest, TheSpeechComesFirstThenTheTipOncePerProfile)
{
    player.m_lTipShown.set(PuzzleTableItems::TIP, false);
    SpeechPopup* speech = launchToSpeech();
    ASSERT_NE(speech, nullptr);
    EXPECT_EQ(std::string(speech->getTextLabel()->getText().c_str()), "The table speaks.");
    EXPECT_FALSE(player.m_lTipShown.at(PuzzleTableItems::TIP));
    speech->endMode();
    frames(2);
    TipMode* tip = topAs<TipMode>();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(player.m_lTipShown.at(PuzzleTableItems::TIP));
    tip->endMode();
    frames(2);
    PuzzleTableItems* table = topAs<PuzzleTableItems>();
    ASSERT_NE(table, nullptr);
    table->endMode();
    frames(2);
    EXPECT_EQ(app.getTopMode(), scene);

    // Started anew: the speech again, the tip no more.
    PuzzleTableItems* again = open();
    ASSERT_NE(again, nullptr);
    frames(2);
    EXPECT_EQ(app.getTopMode(), again);
}

// Out of time on the first frame: the puzzle ends and nothing comes up
// over the scene, the tip still unseen.
TEST_F(PuzzleTableItemsTest, ATimedOutTablePushesNeitherSpeechNorTip)
{
    player.m_lTipShown.set(PuzzleTableItems::TIP, false);
    scene->launchPuzzle("c16_tableitems", &cookie);
    g_fCaseClock = 0.01f;
    frames(3);
    EXPECT_EQ(topAs<SpeechPopup>(), nullptr);
    EXPECT_EQ(topAs<TipMode>(), nullptr);
    EXPECT_EQ(app.getTopMode(), scene);
    EXPECT_FALSE(player.m_lTipShown.at(PuzzleTableItems::TIP));
}

}  // namespace
