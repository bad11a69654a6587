// The explorer's box: the chart stood upright triangle by triangle through
// clicks, which triangle a click turns (the pixel test), the clicks that turn
// nothing, and the box opening once when a skip comes amid a turn.
#include "pz-triangles.h"

#include "puzzlefixture.h"

#include <cstdlib>

namespace {

const int W = 86, H = 74;
// Frames that see a 0.3 s turn through.
const int TURN_FRAMES = 11;

class TrianglesTest : public PuzzleTest {
protected:
    TrianglesTest()
    {
        for (const char* name :
             {"c08_box_bg", "c08_boxtop_blank", "c08_box_bg_frame", "c08_boxopen", "c08_boxtop_wipe"})
            app.cachePicture(name, 614, 496);
        // Triangles of the lattice: opaque inside their three edges.
        for (int k = 0; k < TriangleLid::COUNT; ++k) {
            TVK::SmartPtr<Image> picture = app.createImage(W, H, true);
            const bool top = TriangleLid::baseAtTop(k);
            picture->lock();
            for (int y = 0; y < H; ++y) {
                const int depth = top ? H - 1 - y : y;  // rows from the apex
                const double half = W / 2.0 * depth / H;
                for (int x = 0; x < W; ++x) {
                    const bool inside = x >= W / 2.0 - half && x < W / 2.0 + half;
                    picture->setPixel(x, y, inside ? Color(150, 110, 60, 255) : Color(0, 0, 0, 0));
                }
            }
            picture->unlock();
            app.cacheImage(TVK::String::format("c08_box_piece%d", k + 1).c_str(), picture, true);
        }
    }

    PuzzleRotateTriangle* open(unsigned seed)
    {
        srand(seed);
        return launch<PuzzleRotateTriangle>("c08_box");
    }
    void clickAt(const Point& p, int button = SdlInput::LEFT)
    {
        input.click(static_cast<int>(p.x), static_cast<int>(p.y), button);
    }
    // A click on triangle k and the turn seen through.
    void turn(PuzzleRotateTriangle* box, int k)
    {
        clickAt(box->triangleCentre(k));
        frames(TURN_FRAMES);
    }
    // Every triangle at rest shows its thirds.
    static void expectShown(PuzzleRotateTriangle* box)
    {
        for (int k = 0; k < TriangleLid::COUNT; ++k)
            EXPECT_EQ(box->getTriangles().at(k)->getRotation(), 120.0f * box->getLid().steps(k)) << k;
    }
    int countSprites(PuzzleRotateTriangle* box, const char* picture)
    {
        int count = 0;
        const TVK::List<TVK::SmartPtr<Sprite>> sprites = box->getSprites();
        for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = sprites.getHead(); n; n = n->next)
            count += n->value->getImage().get() == app.getImage(picture).get();
        return count;
    }
    // The clicks that stand the lid upright, the last one apart.
    std::vector<int> solution(PuzzleRotateTriangle* box)
    {
        std::vector<int> clicks;
        for (int k = 0; k < TriangleLid::COUNT; ++k)
            for (int i = 0; i < box->getLid().clicksToUpright(k); ++i)
                clicks.push_back(k);
        return clicks;
    }
};

TEST_F(TrianglesTest, EachTriangleTurnedUprightByItsClicksOpensTheBoxAfterTheLastTurn)
{
    for (unsigned seed : {1u, 7u, 2024u}) {
        PuzzleRotateTriangle* box = open(seed);
        ASSERT_NE(box, nullptr);
        audio->holdChannel = true;
        EXPECT_EQ(box->getOrigin(), Point(180.0f, 52.0f));
        // Each picture's centre on its lattice point; the pivot a third up
        // from the base.
        for (int k = 0; k < TriangleLid::COUNT; ++k) {
            const TVK::SmartPtr<Sprite> t = box->getTriangles().at(k);
            const Point c = box->triangleCentre(k);
            EXPECT_EQ(t->getPosition(), Point(c.x, c.y + (TriangleLid::baseAtTop(k) ? -12.0f : 12.0f))) << k;
            EXPECT_EQ(t->getImage()->getHotspotY(), TriangleLid::baseAtTop(k) ? 24 : 49) << k;
        }
        expectShown(box);
        std::vector<int> clicks = solution(box);
        ASSERT_FALSE(clicks.empty()) << seed;
        for (size_t i = 0; i < clicks.size(); ++i) {
            EXPECT_FALSE(box->PuzzleMode::isSolved()) << "before click " << i;
            clickAt(box->triangleCentre(clicks[i]));
            if (i + 1 == clicks.size()) {
                // The last turn under way: not solved until it ends.
                frames(TURN_FRAMES - 3);
                EXPECT_FALSE(box->PuzzleMode::isSolved());
                frames(3);
            } else {
                frames(TURN_FRAMES);
            }
            expectShown(box);
        }
        EXPECT_TRUE(box->getLid().isUpright());
        EXPECT_TRUE(box->PuzzleMode::isSolved());
        EXPECT_EQ(countSprites(box, "c08_boxopen"), 1);
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_slide"), static_cast<int>(clicks.size()));
        // Solved: a click turns nothing.
        clickAt(box->triangleCentre(0));
        EXPECT_FALSE(box->isTurning());
        audio->playing = false;
        expectCompletedToScene();
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
        audio->played.clear();
    }
}

TEST_F(TrianglesTest, AClickTurnsOnlyTheTriangleShowingUnderThePointer)
{
    PuzzleRotateTriangle* box = open(3);
    const Point c0 = box->triangleCentre(0);
    const struct {
        const char* where;
        Point at;
        int button;
        int turned;  // -1: none
    } rows[] = {
        {"centre", box->triangleCentre(9), SdlInput::LEFT, 9},
        // Triangle 0 points down: the lower right corner of its picture
        // shows triangle 4, which points up beside it.
        {"clear corner over a neighbour", Point(c0.x + 34, c0.y + 30), SdlInput::LEFT, 4},
        // The lower left corner lies outside the lattice.
        {"clear corner over nothing", Point(c0.x - 34, c0.y + 30), SdlInput::LEFT, -1},
        {"right button", box->triangleCentre(9), SdlInput::RIGHT, -1},
    };
    for (const auto& row : rows) {
        int before[TriangleLid::COUNT];
        for (int k = 0; k < TriangleLid::COUNT; ++k)
            before[k] = box->getLid().steps(k);
        const int slides = audio->plays(&app, "sfx_puzzle_piece_slide");
        clickAt(row.at, row.button);
        EXPECT_EQ(box->isTurning(), row.turned >= 0) << row.where;
        frames(TURN_FRAMES);
        for (int k = 0; k < TriangleLid::COUNT; ++k)
            EXPECT_EQ(box->getLid().steps(k), k == row.turned ? (before[k] + 1) % 3 : before[k])
                << row.where << ", triangle " << k;
        EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_slide"), slides + (row.turned >= 0)) << row.where;
        expectShown(box);
    }
    // Three clicks bring a triangle round to where it was, an upright one
    // away again on the first.
    const int start = box->getLid().steps(5);
    for (int i = 1; i <= 3; ++i) {
        turn(box, 5);
        EXPECT_EQ(box->getLid().steps(5), (start + i) % 3);
        EXPECT_EQ(box->getTriangles().at(5)->getRotation(), 120.0f * ((start + i) % 3));
    }
}

TEST_F(TrianglesTest, AClickAmidATurnIsRefused)
{
    PuzzleRotateTriangle* box = open(11);
    const int s2 = box->getLid().steps(2), s3 = box->getLid().steps(3);
    clickAt(box->triangleCentre(2));
    frames(4);
    // Midway, between thirds.
    const float midway = box->getTriangles().at(2)->getRotation();
    EXPECT_GT(midway, 120.0f * s2);
    EXPECT_LT(midway, 120.0f * s2 + 120.0f);
    clickAt(box->triangleCentre(2));
    clickAt(box->triangleCentre(3));
    frames(TURN_FRAMES);
    EXPECT_EQ(box->getLid().steps(2), (s2 + 1) % 3);
    EXPECT_EQ(box->getLid().steps(3), s3);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_piece_slide"), 1);
    expectShown(box);
}

// A skip confirmed while the last turn is under way opens the box; the turn
// then ends upright and must not open it again or play a second sting.
TEST_F(TrianglesTest, ASkipAmidTheLastTurnOpensTheBoxOnceBeforeItCompletes)
{
    PuzzleRotateTriangle* box = open(5);
    std::vector<int> clicks = solution(box);
    ASSERT_FALSE(clicks.empty());
    for (size_t i = 0; i + 1 < clicks.size(); ++i)
        turn(box, clicks[i]);
    audio->holdChannel = true;
    clickAt(box->triangleCentre(clicks.back()));
    frames(2);
    box->onCustomMessage(PuzzleMode::MSG_COMPLETE);
    EXPECT_TRUE(box->PuzzleMode::isSolved());
    // The lid wipes away over the open box while the sting plays.
    EXPECT_EQ(countSprites(box, "c08_boxopen"), 1);
    frames(TURN_FRAMES);
    EXPECT_TRUE(box->getLid().isUpright());
    EXPECT_EQ(app.getTopMode(), box);
    EXPECT_EQ(countSprites(box, "c08_boxopen"), 1);
    EXPECT_EQ(audio->plays(&app, "sfx_puzzle_solved_sting"), 1);
    audio->playing = false;
    expectCompletedToScene();
    EXPECT_EQ(scene->notes.size(), 1u);
}

}  // namespace
