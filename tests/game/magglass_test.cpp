// The large lens: its disc of cut-out rectangles, the view rectangle for hit
// tests, and the pieces it cuts 1:1 from the half-size scene sprites.
#include "magglass.h"

#include "gamefixture.h"

#include "image.h"

#include <memory>
#include <vector>

namespace {

// The scenes' values.
const float ZOOM = 2.0f;
// Passed straight to the lens; the tests below show a piece's depth as PIECE_DEPTH plus the layer
// given to addSprite.
const int STRIP_RADIUS = 47;
const int LENS_RADIUS = 50;
const int PIECE_DEPTH = 155;
const int LENS_DEPTH = 160;

// Builds a lens inside a probe scene and one half-size picture sprite for the lens to cut pieces
// from.
class MagnifyingGlassTest : public GameTest {
protected:
    MagnifyingGlassTest()
    {
        owner = pushProbe("scene");
        TVK::SmartPtr<Image> lensPicture = app.createImage(100, 100, true);
        // The hot spot at the picture's centre puts the frame's middle on the lens position.
        lensPicture->setHotspot(50, 50);
        lens.reset(new MagnifyingGlass(owner, ZOOM, STRIP_RADIUS, LENS_RADIUS, PIECE_DEPTH, LENS_DEPTH, lensPicture));

        // A 200 x 160 picture whose pixels tell their own coordinates, drawn
        // at half size from (100, 100).
        TVK::SmartPtr<Image> picture = app.createImage(200, 160, true);
        // Red holds x and green holds y, so a piece's first pixel tells where in the picture it
        // was cut; 200 and 160 both fit in a uint8_t.
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 200; ++x)
                picture->setCanvasPixel(x, y, Color(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 255));
        // At half size from (100, 100), the picture covers the screen from (100, 100) to (200,
        // 180).
        scene = new Sprite(picture, 100, 100, 20);
        scene->setScale(0.5f);
        owner->addSprite(scene);
    }

    // Copies the pieces in list order, so tests can compare the very same sprites before and after
    // a change.
    std::vector<Sprite*> pieces() const
    {
        std::vector<Sprite*> out;
        for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = lens->getPieces().getHead(); n; n = n->next)
            out.push_back(n->value.get());
        return out;
    }
    // The shape's rectangles that still hold a pixel of the 200 x 160
    // picture when centred on its point (cx, cy).
    int rectsInside(int cx, int cy) const
    {
        int count = 0;
        for (TVK::ListNode<Rect>* q = lens->getLensShape().getHead(); q; q = q->next)
            count += Rect(q->value.left + cx, q->value.top + cy, q->value.right + cx, q->value.bottom + cy)
                             .intersects(Rect(0, 0, 200, 160))
                         ? 1
                         : 0;
        return count;
    }
    // Counts every sprite in the scene: the scene picture, the lens frame and any pieces.
    int spritesInOwner() const { return owner->getSprites().getLength(); }

    ProbeMode* owner = nullptr;  // owned by the application
    // Held apart from the scene, so a test can delete the lens and watch what it takes out.
    std::unique_ptr<MagnifyingGlass> lens;
    TVK::SmartPtr<Sprite> scene;
};

TEST_F(MagnifyingGlassTest, TheLensShapeIsADiscOfOneTinyStripPerRow)
{
    const TVK::List<Rect>& shape = lens->getLensShape();
    // One centre square plus four strips for each of the sixteen distances 33 to 48: 1 + 16 × 4 =
    // 65.
    ASSERT_EQ(shape.getLength(), 65);
    EXPECT_EQ(shape.at(0), Rect(-33, -33, 33, 33));
    const int halfLengths[16] = {36, 35, 34, 33, 32, 30, 29, 28, 26, 25, 23, 21, 19, 16, 13, 9};
    for (int i = 0; i < 16; ++i) {
        const int d = 33 + i;
        const int h = halfLengths[i];
        // For each distance the order is right, left, bottom, top; the strips shorten from 36 to 9
        // as the distance grows.
        EXPECT_EQ(shape.at(1 + 4 * i), Rect(d, -h, d + 1, h)) << "d " << d;
        EXPECT_EQ(shape.at(2 + 4 * i), Rect(-(d + 1), -h, -d, h)) << "d " << d;
        EXPECT_EQ(shape.at(3 + 4 * i), Rect(-h, d, h, d + 1)) << "d " << d;
        EXPECT_EQ(shape.at(4 + 4 * i), Rect(-h, -(d + 1), h, -d)) << "d " << d;
    }
}

TEST_F(MagnifyingGlassTest, TheViewRectIsTheInnerSquareShrunkByTheZoom)
{
    EXPECT_EQ(lens->getViewSquare(), Rect(-35, -35, 35, 35));
    Rect view;
    lens->getViewRect(view);
    // The inner square of ±35 halved by the zoom of 2 gives ±17.
    EXPECT_EQ(view, Rect(-17, -17, 17, 17));
    lens->moveTo(400, 300);
    lens->getViewRect(view);
    EXPECT_EQ(view, Rect(382, 282, 417, 317));
}

TEST_F(MagnifyingGlassTest, PiecesShowThePictureAtFullSizeAroundThePointUnderTheLens)
{
    lens->addSprite(scene, 3);
    // A lens centred at (0, 0) lies over picture pixel (-200, -200), so every rectangle misses.
    EXPECT_TRUE(lens->getPieces().isEmpty());  // nothing is under a lens at (0, 0)

    // The centre (150, 140) lies over the picture's pixel (100, 80).
    lens->moveTo(150, 140);
    const std::vector<Sprite*> shown = pieces();
    ASSERT_EQ(shown.size(), 65u);
    for (size_t i = 0; i < shown.size(); ++i) {
        const Rect q = lens->getLensShape().at(static_cast<int32_t>(i));
        Sprite* piece = shown[i];
        EXPECT_TRUE(owner->isSpriteAdded(piece));
        // Layer 3 given to addSprite is added to PIECE_DEPTH.
        EXPECT_EQ(piece->getDepth(), PIECE_DEPTH + 3);
        EXPECT_EQ(piece->getX(), 150 + q.left);
        EXPECT_EQ(piece->getY(), 140 + q.top);
        const Color c = piece->getImage()->getCanvasPixel(0, 0);
        // Pieces are cut 1:1: the centre square's left of −33 starts at picture pixel 67.
        EXPECT_EQ(c.red, 100 + q.left) << i;
        EXPECT_EQ(c.green, 80 + q.top) << i;
    }
}

TEST_F(MagnifyingGlassTest, PiecesAreCutToThePictureAndFarSpritesGetNone)
{
    lens->addSprite(scene, 0);
    // Far from everything: a picture more than 100 of its pixels away.
    TVK::SmartPtr<Sprite> far = new Sprite(app.createImage(20, 20, true), 600, 400, 20);
    far->setScale(0.5f);
    owner->addSprite(far);
    lens->addSprite(far, 1);

    const struct {
        int x, y;
    } cases[] = {{150, 140}, {95, 140}, {110, 100}, {205, 175}, {40, 140}, {400, 400}};
    for (const auto& c : cases) {
        lens->moveTo(c.x, c.y);
        // Screen to picture pixels; (40, 140) gives (−120, 80), beyond the widest strip's reach of
        // 49, so no pieces.
        const int cx = (c.x - 100) * 2;
        const int cy = (c.y - 100) * 2;
        EXPECT_EQ(lens->getPieces().getLength(), rectsInside(cx, cy)) << c.x << "," << c.y;
        for (Sprite* piece : pieces())
            EXPECT_EQ(piece->getDepth(), PIECE_DEPTH) << c.x << "," << c.y;
    }
}

TEST_F(MagnifyingGlassTest, ASpriteWithAHotSpotIsCutWhereItIsDrawn)
{
    // The point under the lens is in canvas coordinates; testing it against
    // the hot-spot-relative picture rectangle would drop the edge pieces.
    TVK::SmartPtr<Image> centred = scene->getImage()->clone();
    centred->setHotspot(100, 80);
    TVK::SmartPtr<Sprite> sprite = new Sprite(centred, 150, 140, 20);
    sprite->setScale(0.5f);
    owner->addSprite(sprite);
    lens->addSprite(sprite, 0);
    // The sprite is drawn where the scene is, so the point under the lens is canvas (210, 80),
    // past the right edge of 200.
    lens->moveTo(205, 140);  // just right of the picture: canvas (210, 80)
    EXPECT_EQ(lens->getPieces().getLength(), rectsInside(210, 80));
    EXPECT_GT(lens->getPieces().getLength(), 0);
    const Color c = pieces().front()->getImage()->getCanvasPixel(0, 0);
    // The first piece is the centre square, whose left of −33 starts at 177.
    EXPECT_EQ(c.red, 210 - 33);
}

TEST_F(MagnifyingGlassTest, PiecesKeepTheLookTheirSpriteHadAtTheLastRender)
{
    scene->setOpacity(0.5f);
    scene->setColor(Color(255, 0, 0, 200));
    lens->addSprite(scene, 3);
    lens->moveTo(150, 140);
    // Pieces already cut keep the earlier opacity and colour; only the next move cuts them afresh.
    scene->setOpacity(1.0f);
    scene->setColor(Color(255, 255, 255, 255));
    for (Sprite* piece : pieces()) {
        EXPECT_FLOAT_EQ(piece->getOpacity(), 0.5f);
        EXPECT_EQ(piece->getColor().green, 0);
        EXPECT_EQ(piece->getColor().alpha, 200);
    }
    lens->moveTo(151, 140);
    for (Sprite* piece : pieces())
        EXPECT_FLOAT_EQ(piece->getOpacity(), 1.0f);
}

TEST_F(MagnifyingGlassTest, AHiddenLensMovesButKeepsItsOldPieces)
{
    lens->addSprite(scene, 3);
    lens->moveTo(150, 140);
    const std::vector<Sprite*> before = pieces();
    ASSERT_FALSE(before.empty());

    lens->setEnabled(false);
    // Disabled, the lens still tracks its position, as the view rect shows, but neither cuts nor
    // moves its pieces.
    EXPECT_FALSE(lens->isActive());
    for (Sprite* piece : before)
        EXPECT_FALSE(piece->isVisible());
    lens->moveTo(400, 300);
    Rect view;
    lens->getViewRect(view);
    EXPECT_EQ(view, Rect(382, 282, 417, 317));
    EXPECT_EQ(pieces(), before);

    lens->setEnabled(true);
    EXPECT_TRUE(lens->isActive());
    EXPECT_EQ(pieces(), before);
    EXPECT_TRUE(before.front()->isVisible());
    // Shown again where they were cut: 150 plus the centre square's left of −33.
    EXPECT_EQ(before.front()->getX(), 150 - 33);
    lens->moveTo(150, 141);
    // Any move while active cuts a new set.
    EXPECT_NE(pieces(), before);
}

TEST_F(MagnifyingGlassTest, RemovingASpriteDropsItsPiecesAndAStrangerChangesNothing)
{
    lens->addSprite(scene, 3);
    lens->moveTo(150, 140);
    const std::vector<Sprite*> before = pieces();

    TVK::SmartPtr<Sprite> stranger = new Sprite(app.createImage(10, 10, true), 150, 140, 20);
    lens->removeSprite(stranger);
    // An unknown sprite leaves the very same piece sprites in place.
    EXPECT_EQ(pieces(), before);  // not even rebuilt

    lens->removeSprite(scene);
    EXPECT_TRUE(lens->getPieces().isEmpty());
    // The scene sprite and the lens frame are all the owner has left.
    EXPECT_EQ(spritesInOwner(), 2);
    lens->removeSprite(scene);
    EXPECT_TRUE(lens->getPieces().isEmpty());
}

TEST_F(MagnifyingGlassTest, DeletingTheLensTakesItsSpritesOutOfTheScene)
{
    lens->addSprite(scene, 3);
    lens->moveTo(150, 140);
    // Scene sprite and lens frame plus the 65 pieces.
    EXPECT_EQ(spritesInOwner(), 2 + 65);
    lens.reset();
    EXPECT_EQ(spritesInOwner(), 1);
    EXPECT_TRUE(owner->isSpriteAdded(scene));
}

}  // namespace
