// The quills: which place a dropped letter is judged against, the proverb
// inked letter by letter through drags, wrong letters flying home and
// vanishing, a letter inked twice, the drag held inside the page, and the
// right button.
#include "pz-quills.h"

#include "puzzlefixture.h"

#include <string>
#include <vector>

namespace {

// The art's sizes: a palette letter on its slip, an inked letter.
const int LETTER_W = 24, LETTER_H = 34, INKED_W = 20, INKED_H = 30;

class PuzzleQuillsTest : public PuzzleTest {
protected:
    PuzzleQuillsTest()
    {
        app.cachePicture("c7_quillsbg", 600, 520);
        for (char c = 'a'; c <= 'z'; ++c) {
            app.cachePicture(std::string("c7_quills_") + c, LETTER_W, LETTER_H, Color(230, 210, 170, 255), true);
            app.cachePicture(std::string("c7_quills_") + c + "l", INKED_W, INKED_H, Color(30, 20, 40, 255), true);
        }
    }

    PuzzleQuills* open() { return launch<PuzzleQuills>("c07_quills"); }

    Point paletteCentre(PuzzleQuills* quills, char letter)
    {
        return quills->getPalette().at(letter - 'a')->getPosition();
    }
    // Press on the palette letter's centre, move in one step to the point,
    // release there.
    void dropAt(PuzzleQuills* quills, char letter, int x, int y)
    {
        const Point from = paletteCentre(quills, letter);
        input.drag(static_cast<int>(from.x), static_cast<int>(from.y), x, y);
    }
    void dropOnPlace(PuzzleQuills* quills, char letter, int place)
    {
        const Point centre = quills->getPlaces().at(place).getCenter();
        dropAt(quills, letter, static_cast<int>(centre.x), static_cast<int>(centre.y));
    }
    // Sprites of the mode that show the picture.
    int showing(PuzzleQuills* quills, const std::string& picture)
    {
        return static_cast<int>(spritesShowing(quills, app.getImage(picture.c_str())).size());
    }
};

TEST(QuillsTextTest, ALetterIsJudgedAgainstTheFirstPlaceItSharesAnAreaWith)
{
    const struct {
        Rect picture;
        int place;
    } rows[] = {
        {Rect(70, 260, 80, 280), 0},
        // Over places 0 and 1: the first only.
        {Rect(80, 260, 100, 280), 0},
        // Touching edges share no area.
        {Rect(88, 240, 91, 250), -1},
        {Rect(88, 292, 91, 300), -1},
        {Rect(470, 350, 490, 390), 27},
        {Rect(0, 0, 60, 500), -1},
    };
    for (const auto& row : rows)
        EXPECT_EQ(QuillsText::placeUnder(row.picture), row.place) << row.picture.toString().c_str();

    std::string proverb;
    for (int i = 0; i < QuillsText::PLACE_COUNT; ++i)
        proverb += QuillsText::expected(i);
    EXPECT_EQ(proverb, "wherethereisawillthereisaway");
}

TEST_F(PuzzleQuillsTest, EveryPlaceInkedWithItsLetterSolvesTheProverb)
{
    PuzzleQuills* quills = open();
    ASSERT_NE(quills, nullptr);
    EXPECT_EQ(quills->getOrigin(), Point(187.0f, 40.0f));
    EXPECT_EQ(quills->getDragArea(), Rect(187, 40, 787, 560));
    EXPECT_EQ(paletteCentre(quills, 'a'), Point(325.0f, 460.0f));
    EXPECT_EQ(paletteCentre(quills, 'z'), Point(325.0f + 12 * 26, 501.0f));

    for (int place = 0; place < QuillsText::PLACE_COUNT; ++place) {
        EXPECT_FALSE(quills->isSolved()) << place;
        dropOnPlace(quills, QuillsText::expected(place), place);
        EXPECT_TRUE(quills->getText().isFilled(place)) << place;
        EXPECT_FALSE(quills->isDragging());
        EXPECT_EQ(quills->getInked().last()->getPosition(), quills->getPlaces().at(place).getCenter()) << place;
    }
    EXPECT_TRUE(quills->isSolved());
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), QuillsText::PLACE_COUNT);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_pickup"), QuillsText::PLACE_COUNT);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
    // The palette is as it was, and a solved page takes no more letters.
    EXPECT_EQ(quills->getPalette().size(), QuillsText::LETTER_COUNT);
    input.moveTo(static_cast<int>(paletteCentre(quills, 'a').x), static_cast<int>(paletteCentre(quills, 'a').y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    EXPECT_FALSE(quills->isDragging());
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    expectCompletedToScene();
}

// The inked letter's centre on the place's centre, halves rounded down, on a
// page whose corner is (187, 40).
TEST_F(PuzzleQuillsTest, TheInkedLetterStandsCentredOnItsPlace)
{
    const struct {
        int place;
        char letter;
        Rect inked;
    } rows[] = {
        {0, 'w', Rect(262 - 10, 311 - 15, 262 + 10, 311 + 15)},   // 249..275 x 290..332
        {1, 'h', Rect(289 - 10, 311 - 15, 289 + 10, 311 + 15)},   // 278..301: odd width
        {15, 'l', Rect(695 - 10, 311 - 15, 695 + 10, 311 + 15)},  // 690..701
        {17, 't', Rect(331 - 10, 409 - 15, 331 + 10, 409 + 15)},  // 320..342 x 391..427
    };
    PuzzleQuills* quills = open();
    ASSERT_NE(quills, nullptr);
    for (const auto& row : rows) {
        dropOnPlace(quills, row.letter, row.place);
        ASSERT_TRUE(quills->getText().isFilled(row.place)) << row.place;
        EXPECT_EQ(quills->getInked().last()->getBounds(), row.inked) << row.place;
    }
}

TEST_F(PuzzleQuillsTest, AWrongOrMissedLetterFliesHomeAndVanishesCostingNothing)
{
    PuzzleQuills* quills = open();
    const int sprites = quills->getSprites().size();
    const struct {
        char letter;
        int place;  // -1: dropped on the blank page above the lines
    } rows[] = {{'e', 0}, {'w', -1}, {'z', 27}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.letter);
        if (row.place >= 0)
            dropOnPlace(quills, row.letter, row.place);
        else
            dropAt(quills, row.letter, 487, 120);
        EXPECT_EQ(quills->getText().filledCount(), 0);
        EXPECT_TRUE(quills->getInked().isEmpty());
        ASSERT_EQ(quills->getSprites().size(), sprites + 1);
        // Half a second on its way home, then gone; the palette letter stays.
        const std::vector<Sprite*> letters =
            spritesShowing(quills, app.getImage((std::string("c7_quills_") + row.letter).c_str()));
        ASSERT_EQ(letters.size(), 2u);
        Sprite* copy = letters[0] == quills->getPalette().at(row.letter - 'a').get() ? letters[1] : letters[0];
        const Point home = paletteCentre(quills, row.letter);
        const float before = (copy->getPosition() - home).length();
        frames(8);
        EXPECT_LT((copy->getPosition() - home).length(), before);
        EXPECT_EQ(quills->getSprites().size(), sprites + 1);
        frames(10);
        EXPECT_EQ(quills->getSprites().size(), sprites);
    }
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_place"), 3);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), 0);

    // A letter overlapping places 0 and 1 is judged against place 0 only.
    const Rect first = quills->getPlaces().at(0), second = quills->getPlaces().at(1);
    const int between = (first.right + second.left) / 2, y = static_cast<int>(first.getCenter().y);
    dropAt(quills, 'h', between, y);
    EXPECT_FALSE(quills->getText().isFilled(1));
    dropAt(quills, 'w', between, y);
    EXPECT_TRUE(quills->getText().isFilled(0));
}

TEST_F(PuzzleQuillsTest, ARightLetterInkedTwiceAddsASecondPictureOnly)
{
    PuzzleQuills* quills = open();
    dropOnPlace(quills, 'w', 0);
    dropOnPlace(quills, 'w', 0);
    EXPECT_EQ(quills->getText().filledCount(), 1);
    EXPECT_EQ(showing(quills, "c7_quills_wl"), 2);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_lock"), 2);
    EXPECT_FALSE(quills->isSolved());
}

TEST_F(PuzzleQuillsTest, OutsideThePageTheLetterWaitsAndIsStillJudgedWhereItStands)
{
    PuzzleQuills* quills = open();
    const Point from = paletteCentre(quills, 'y');
    // Grabbed 3 pixels right of its centre.
    input.moveTo(static_cast<int>(from.x) + 3, static_cast<int>(from.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    ASSERT_TRUE(quills->isDragging());
    EXPECT_EQ(quills->getDraggedLetter(), 'y' - 'a');
    const Point target = quills->getPlaces().at(27).getCenter();
    input.moveTo(static_cast<int>(target.x) + 3, static_cast<int>(target.y));
    EXPECT_EQ(quills->getDragged()->getPosition(), target);
    // Off the page's right edge (x 787): the letter stays where it was.
    input.moveTo(787, static_cast<int>(target.y));
    input.moveTo(795, 590);
    EXPECT_EQ(quills->getDragged()->getPosition(), target);
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    EXPECT_TRUE(quills->getText().isFilled(27));
}

TEST_F(PuzzleQuillsTest, TheRightButtonNeitherTakesNorDropsALetter)
{
    PuzzleQuills* quills = open();
    const Point from = paletteCentre(quills, 'w');
    input.moveTo(static_cast<int>(from.x), static_cast<int>(from.y));
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::RIGHT);
    EXPECT_FALSE(quills->isDragging());
    input.button(SDL_MOUSEBUTTONDOWN, SdlInput::LEFT);
    const Point place = quills->getPlaces().at(0).getCenter();
    input.moveTo(static_cast<int>(place.x), static_cast<int>(place.y));
    input.button(SDL_MOUSEBUTTONUP, SdlInput::RIGHT);
    EXPECT_TRUE(quills->isDragging());
    EXPECT_EQ(quills->getText().filledCount(), 0);
    input.button(SDL_MOUSEBUTTONUP, SdlInput::LEFT);
    EXPECT_TRUE(quills->getText().isFilled(0));
    EXPECT_FALSE(quills->isDragging());
}

}  // namespace
