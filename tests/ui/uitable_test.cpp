// Table layout: the size computation, placement and depths, the frame table
// kept around a table's content, attached sprites, named objects, taking
// contents out of the mode, and the theme's frame tables.
#include "uitable.h"

#include "animation.h"
#include "animsprite.h"
#include "font.h"
#include "image.h"
#include "sprite.h"
#include "theme.h"
#include "uifixture.h"

#include "tvk2/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A visual object of a fixed natural size that records what the table gives
// it, as a sprite would ignore setSize.
class Box : public IVisualObject {
public:
    // Box never changes its natural size; setSize only records what the table gave, so a test can
    // compare the cell size with the object's own.
    Box(int32_t width, int32_t height) : w(width), h(height) {}

    void getSize(int32_t* width, int32_t* height) override
    {
        *width = w;
        *height = h;
    }
    void setSize(int32_t width, int32_t height) override
    {
        givenW = width;
        givenH = height;
    }
    void getPosition(float* px, float* py) override
    {
        *px = static_cast<float>(x);
        *py = static_cast<float>(y);
    }
    void getPosition(int32_t* px, int32_t* py) override
    {
        *px = x;
        *py = y;
    }
    void setPosition(float px, float py) override { setPosition(static_cast<int32_t>(px), static_cast<int32_t>(py)); }
    void setPosition(int32_t px, int32_t py) override
    {
        x = px;
        y = py;
    }
    int32_t getDepth() override { return depth; }
    void setDepth(int32_t d) override { depth = d; }
    bool isVisible() override { return visible; }
    void setVisible(bool v) override { visible = v; }
    Point getPosition() override { return Point(static_cast<float>(x), static_cast<float>(y)); }
    void setPosition(const Point& p, bool) override { setPosition(p.x, p.y); }

    int32_t w, h;
    // -1 means the table has never called setSize.
    int32_t givenW = -1, givenH = -1;
    // -1 means the table has not placed the box yet.
    int32_t x = -1, y = -1;
    int32_t depth = -1;
    bool visible = true;
};

typedef TVK::SmartPtr<Box> BoxPtr;
typedef TVK::SmartPtr<Table> TablePtr;

// The box goes into the table's current cell as a new layer, with the flags, such as alignment,
// for that object.
BoxPtr add(Table* table, int32_t width, int32_t height, int32_t flags = 0)
{
    BoxPtr box(new Box(width, height));
    table->addObject(box, flags);
    return box;
}

std::vector<int32_t> xy(const BoxPtr& box)
{
    return {box->x, box->y};
}

std::vector<int32_t> sizeOf(IVisualObject* object)
{
    int32_t w = 0, h = 0;
    object->getSize(&w, &h);
    return {w, h};
}

class TableTest : public UiTest {
protected:
    // The mode is pushed first, so that tables built on it have a live mode to add their sprites
    // to.
    TableTest() : mode(new ProbeMode("M", &journal)) { app.pushMode(mode); }

    TablePtr newTable() { return TablePtr(new Table(mode)); }

    // A picture whose pixel (x, y) has red 10 x and green 10 y, so that a
    // piece tells where it was cut from.
    TVK::SmartPtr<Image> gradient(const std::string& name, int32_t width, int32_t height)
    {
        TVK::SmartPtr<Image> picture = app.createImage(width, height, false);
        // Pixels are written between lock and unlock, and the picture is invalidated before it is
        // cached.
        picture->lock();
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x)
                picture->setPixel(x, y, Color(static_cast<uint8_t>(10 * x), static_cast<uint8_t>(10 * y), 0, 255));
        }
        picture->unlock();
        picture->invalidate();
        app.cacheImage(name.c_str(), picture, true);
        return picture;
    }

    // Installs a theme with the style "box": 10 x 10 corners, 8 pixel thick
    // free edges with 30-long middles, a 32 x 32 back and a border of 8.
    void useBoxTheme(const std::string& extra = "")
    {
        // The 8-pixel pieces give the style a border of 8 on every side.
        cachePicture("c8", 8, 8);
        cachePicture("h30", 30, 8);
        cachePicture("v30", 8, 30);
        cachePicture("bk32", 32, 32);
        const std::string box = "frame ul c8\nframe ur c8\nframe ll c8\nframe lr c8\nframe top h30\n"
                                "frame bottom h30\nframe left v30\nframe right v30\nframe back bk32\n";
        // Any extra lines follow "framestyle other", so they belong to that style only.
        app.setTheme(loadTheme("framestyle box\n" + box + "framestyle other\n" + box + extra));
    }

    ProbeMode* mode;
};

TEST_F(TableTest, ColumnsTakeTheWidestCellAndRowsTheTallest)
{
    TablePtr table = newTable();
    BoxPtr a = add(table.get(), 30, 10);
    table->newCell(1);
    BoxPtr b = add(table.get(), 50, 10);
    table->newRow();
    BoxPtr c = add(table.get(), 40, 20);
    table->newCell(1);
    BoxPtr d = add(table.get(), 20, 20);
    // Column widths are the widest cells, max(30, 40) = 40 and max(50, 20) = 50, giving 90; row
    // heights are 10 and 20, giving 30.
    EXPECT_EQ(sizeOf(table.get()), (std::vector<int32_t>{90, 30}));
    // Each object is given its full column width and row height, so d, 20 wide, gets 50.
    EXPECT_EQ((std::vector<int32_t>{c->givenW, c->givenH, d->givenW, d->givenH}),
              (std::vector<int32_t>{40, 20, 50, 20}));

    table->setPosition(100, 200);
    EXPECT_EQ(xy(a), (std::vector<int32_t>{100, 200}));
    // b starts after the 40-wide first column, and c below the 10-high first row.
    EXPECT_EQ(xy(b), (std::vector<int32_t>{140, 200}));
    EXPECT_EQ(xy(c), (std::vector<int32_t>{100, 210}));
    EXPECT_EQ(xy(d), (std::vector<int32_t>{140, 210}));

    // Spacing goes after every column and row but the last.
    table->setCellSpacing(5);
    // One spacing each way: 90 + 5 and 30 + 5, and d moves to 145, 215.
    EXPECT_EQ(sizeOf(table.get()), (std::vector<int32_t>{95, 35}));
    EXPECT_EQ(xy(d), (std::vector<int32_t>{145, 215}));
}

TEST_F(TableTest, ASpanningCellWidensItsColumns)
{
    struct Case {
        const char* name;
        int32_t left;  // 0: an empty cell
        std::vector<int32_t> widths;
    } cases[] = {
        {"rescaled in proportion, the last taking the rest", 40, {53, 67}},
        {"an empty column alone takes the need", 0, {120, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TablePtr table = newTable();
        table->newCell(1);
        // A left value of 0 adds no object, leaving the first cell empty.
        BoxPtr left = c.left ? add(table.get(), c.left, 10) : BoxPtr();
        table->newCell(1);
        BoxPtr right = add(table.get(), 50, 10);
        table->newRow();
        table->newCell(2);
        BoxPtr wide = add(table.get(), 120, 10);
        table->layout();
        if (left) {
            // In the empty-cell case there is no left box to check.
            EXPECT_EQ(left->givenW, c.widths[0]);
        }
        EXPECT_EQ(right->givenW, c.widths[1]);
        // The right column starts where the first one ends, at the first width.
        EXPECT_EQ(right->x, c.widths[0]);
        EXPECT_EQ(wide->givenW, c.widths[0] + c.widths[1]);
        EXPECT_EQ(table->getWidth(), c.widths[0] + c.widths[1]);
    }
}

TEST_F(TableTest, StretchingWidensStretchableColumnsAndEveryRow)
{
    struct Case {
        const char* name;
        std::vector<int32_t> cellFlags;  // one column each, two rows: flags of the first and the second row
        int32_t extra;
        std::vector<int32_t> widths;
    } cases[] = {
        {"three columns share 30", {0, 0, 0, 0, 0, 0}, 30, {30, 30, 30}},
        {"two columns share 31, one pixel is lost", {1, 0, 0, 1, 0, 0}, 31, {20, 35, 35}},
        {"a column fixed in every cell keeps its width", {0, 1, 0, 0, 1, 0}, 30, {35, 20, 35}},
        {"one cell without the flag makes it stretch", {0, 1, 0, 0, 0, 0}, 30, {30, 30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TablePtr table = newTable();
        std::vector<BoxPtr> first;
        for (int32_t row = 0; row < 2; ++row) {
            table->newRow();
            for (int32_t column = 0; column < 3; ++column) {
                table->newCell(1);
                BoxPtr box = add(table.get(), 20, 10);
                // Flags apply to the current cell, so they are set after its box.
                table->setCellFlags(c.cellFlags[row * 3 + column]);
                if (row == 0)
                    first.push_back(box);
            }
        }
        // Three 20-wide columns need 60, so the extra width is what the stretchable columns share:
        // 30 over three is 10 each, and 31 over two is 15 each with one pixel left over.
        table->setSize(60 + c.extra, 0);
        table->layout();
        EXPECT_EQ((std::vector<int32_t>{first[0]->givenW, first[1]->givenW, first[2]->givenW}), c.widths);
    }

    // Rows: an empty middle row takes its share of the height too, but
    // placement skips it without a spacing.
    TablePtr table = newTable();
    BoxPtr top = add(table.get(), 10, 10);
    table->newRow();
    table->newRow();
    BoxPtr bottom = add(table.get(), 10, 10);
    table->setRowSpacing(5);
    // Rows of 10, 0 and 10 with two spacings of 5 make 30, and the bottom row starts at 10 + 5 =
    // 15.
    EXPECT_EQ(table->getHeight(), 30);
    EXPECT_EQ(bottom->y, 15);
    table->setSize(0, 36);
    table->setFlags(Table::SET_HEIGHT);
    // Only with SET_HEIGHT does the table take the set height of 36: 6 extra over three rows is 2
    // each, so the top gets 12 and the bottom lands at 12 + 5 = 17, the empty row's 2 not placed.
    table->layout();
    EXPECT_EQ(table->getHeight(), 36);
    EXPECT_EQ(top->givenH, 12);
    EXPECT_EQ(bottom->y, 17);
}

TEST_F(TableTest, AlignmentPlacesAnObjectInsideItsCell)
{
    struct Case {
        int32_t flags;
        int32_t x, y;
    } cases[] = {
        {Font::ALIGN_LEFT | Font::ALIGN_TOP, 0, 0},
        {Font::ALIGN_RIGHT, 30, 0},
        {Font::ALIGN_HCENTER, 15, 0},
        {Font::ALIGN_RIGHT | Font::ALIGN_HCENTER, 30, 0},
        {Font::ALIGN_BOTTOM, 0, 30},
        {Font::ALIGN_VCENTER, 0, 15},
        {Font::ALIGN_BOTTOM | Font::ALIGN_VCENTER, 0, 30},
        {Font::ALIGN_CENTER, 15, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        TablePtr table = newTable();
        // The 50 x 40 box sizes the cell; the 20 x 10 one is a second layer in the same cell,
        // aligned within it.
        add(table.get(), 50, 40);
        BoxPtr box = add(table.get(), 20, 10, c.flags);
        table->setPosition(7, 9);
        // Offsets follow from 50 - 20 = 30 and 40 - 10 = 30, halved for centring; right beats
        // hcenter and bottom beats vcenter.
        EXPECT_EQ(xy(box), (std::vector<int32_t>{7 + c.x, 9 + c.y}));
    }
}

TEST_F(TableTest, LayersStackAboveTheTableDepthAndHotSpotsShiftOnRequest)
{
    TablePtr table = newTable();
    BoxPtr a = add(table.get(), 10, 10);
    BoxPtr b = add(table.get(), 10, 10);
    BoxPtr c = add(table.get(), 10, 10);
    table->setDepth(100);
    // By default the layers sit 3, 13 and 23 above the table's depth of 100.
    EXPECT_EQ((std::vector<int32_t>{a->depth, b->depth, c->depth}), (std::vector<int32_t>{103, 113, 123}));
    table->setLayerDepths(0, 1);
    // The new layer depths apply only after relayout.
    table->relayout();
    EXPECT_EQ((std::vector<int32_t>{a->depth, b->depth, c->depth}), (std::vector<int32_t>{100, 101, 102}));

    TVK::SmartPtr<Image> picture = cachePicture("dot", 16, 16);
    picture->setHotspot(8, 8);
    TablePtr plain = newTable();
    TVK::SmartPtr<Sprite> sprite(new Sprite(picture, 0, 0, 0));
    plain->addObject(sprite, 0);
    EXPECT_TRUE(mode->isSpriteAdded(sprite));  // a sprite in no mode joins the table's
    plain->setPosition(40, 50);
    EXPECT_EQ(sprite->getX(), 40);
    plain->setCellFlags(Cell::FLAG_HOTSPOT_SHIFT);
    plain->relayout();
    // With the flag, the sprite moves by its picture's hotspot, so 40, 50 becomes 48, 58.
    EXPECT_EQ(sprite->getX(), 48);
    EXPECT_EQ(sprite->getY(), 58);
}

TEST_F(TableTest, BuildingMovesNothingUntilTheNextLayout)
{
    TablePtr table = newTable();
    BoxPtr a = add(table.get(), 10, 10);
    table->setPosition(5, 5);
    BoxPtr b = add(table.get(), 30, 10, Font::ALIGN_RIGHT);
    // Adding after a layout places nothing; b is still at -1 until relayout.
    EXPECT_EQ(b->x, -1);
    EXPECT_EQ(xy(a), (std::vector<int32_t>{5, 5}));
    table->relayout();
    // b widens the cell to its own 30, so aligning it right leaves it at the cell's start.
    EXPECT_EQ(xy(b), (std::vector<int32_t>{5, 5}));
    EXPECT_EQ(xy(a), (std::vector<int32_t>{5, 5}));

    // An empty table, even with a row spacing, has no size to take away
    // from a frame or a parent cell.
    TablePtr empty = newTable();
    empty->setRowSpacing(6);
    // No rows means no spacing either, so the size stays 0 x 0.
    EXPECT_EQ(sizeOf(empty.get()), (std::vector<int32_t>{0, 0}));

    EXPECT_EQ(table->getRowCount(), 1);
    EXPECT_EQ(table->getLayerCount(0, 0), 2);
    // getObject takes row, column and layer; b is the second layer of the only cell.
    EXPECT_EQ(table->getObject(0, 0, 1), b);
    EXPECT_THROW(table->getObject(0, 3, 0), TVK::FatalErrorException);
}

TEST_F(TableTest, AFramedTableKeepsOneFrameTableAroundItsContent)
{
    useBoxTheme();
    TablePtr table = newTable();
    add(table.get(), 100, 50);
    table->setFrameStyle("box");
    // A new frame table at the origin is laid out all the same.
    table->setPosition(8, 8);
    TablePtr frame = table->getFrameTable();
    ASSERT_TRUE(frame);
    // The 100 x 50 content plus 8 on each side gives 116 x 66.
    EXPECT_EQ(sizeOf(frame.get()), (std::vector<int32_t>{116, 66}));
    TVK::SmartPtr<Sprite> lowerRight = frame->collectSprites(true).last();
    // The last frame sprite is the lower-right corner, at 116 - 8 and 66 - 8.
    EXPECT_EQ((std::vector<int32_t>{lowerRight->getX(), lowerRight->getY()}), (std::vector<int32_t>{108, 58}));

    table->setPosition(200, 100);
    EXPECT_EQ(table->getFrameTable(), frame);
    int32_t x = 0, y = 0;
    frame->getPosition(&x, &y);
    // The frame follows the table at 8 up and left of it, and it starts at depth 0.
    EXPECT_EQ((std::vector<int32_t>{x, y}), (std::vector<int32_t>{192, 92}));
    EXPECT_EQ(frame->getDepth(), 0);
    const int32_t frameSprites = frame->collectSprites(true).getLength();
    ASSERT_GT(frameSprites, 0);
    EXPECT_EQ(frame->collectSprites(true).at(0)->getX(), 192);

    // Laid out again or moved, the same frame table follows.
    table->relayout();
    table->setPosition(210, 100);
    table->setDepth(20);
    EXPECT_EQ(table->getFrameTable(), frame);
    frame->getPosition(&x, &y);
    EXPECT_EQ((std::vector<int32_t>{x, y}), (std::vector<int32_t>{202, 92}));
    // The same frame table moves with the table and takes the table's new depth.
    EXPECT_EQ(frame->getDepth(), 20);

    // Another content size, and another style of the same border and size,
    // each get a new frame table; the old one's sprites leave the mode.
    TVK::List<TVK::SmartPtr<Sprite>> old = frame->collectSprites(true);
    table->setSize(120, 0);
    table->layout();
    TablePtr wider = table->getFrameTable();
    EXPECT_NE(wider, frame);
    // The content is now 120, so the new frame is 136 wide.
    EXPECT_EQ(wider->getWidth(), 136);
    EXPECT_FALSE(mode->isSpriteAdded(old.at(0)));
    table->setFrameStyle("other");
    table->layout();
    // A different style gets a new frame table even with the same border and size.
    EXPECT_NE(table->getFrameTable(), wider);

    // Switched off, the frame leaves the mode at the next layout.
    old = table->getFrameTable()->collectSprites(true);
    table->setHasFrame(false);
    table->layout();
    EXPECT_FALSE(table->getFrameTable());
    EXPECT_FALSE(mode->isSpriteAdded(old.at(0)));
}

TEST_F(TableTest, FittingShiftsTheFrameByHalfTheExtraSize)
{
    // A top and bottom of fixed 26-long middles: 116 fits up to 120.
    cachePicture("c8", 8, 8);
    cachePicture("f26", 26, 8);
    cachePicture("v30", 8, 30);
    cachePicture("bk32", 32, 32);
    // The corners take 16, leaving 100; the fixed 26-long pieces cover that only as four, 104, so
    // the frame becomes 120.
    app.setTheme(loadTheme("framestyle fit\nframe ul c8\nframe ur c8\nframe ll c8\nframe lr c8\n"
                           "frame top f26 fixed\nframe bottom f26 fixed\nframe left v30\nframe right v30\n"
                           "frame back bk32\nborder_udlr 8 8 8 8\n"));
    TablePtr table = newTable();
    add(table.get(), 100, 50);
    table->setFrameStyle("fit");
    table->setPosition(200, 100);
    TablePtr frame = table->getFrameTable();
    EXPECT_EQ(sizeOf(frame.get()), (std::vector<int32_t>{120, 66}));
    // The 4 extra pixels are split, so the frame sits 8 + 2 left of the table; the height fits, so
    // it is just 8 above.
    EXPECT_EQ(frame->getPosition().x, 190.0f);
    EXPECT_EQ(frame->getPosition().y, 92.0f);
}

TEST_F(TableTest, AFramedTableInACellTakesItsBorderFromTheCell)
{
    useBoxTheme();
    TablePtr outer = newTable();
    TablePtr inner = newTable();
    BoxPtr content = add(inner.get(), 40, 20);
    inner->setFrameStyle("box");
    outer->addObject(inner, 0);
    outer->newCell(1);
    BoxPtr beside = add(outer.get(), 10, 10);
    outer->setPosition(0, 0);
    // The framed inner table takes 40 + 16 by 20 + 16, or 56 x 36, in its cell, and the
    // neighbour's 10 makes 66.
    EXPECT_EQ(sizeOf(outer.get()), (std::vector<int32_t>{66, 36}));
    EXPECT_EQ(xy(content), (std::vector<int32_t>{8, 8}));
    EXPECT_EQ(beside->x, 56);
    // The frame is inside the cell, at the cell's start, and does not stick out of it.
    EXPECT_EQ(inner->getFrameTable()->getPosition().x, 0.0f);
}

TEST_F(TableTest, AFrameDestroyedWithTheContentsCanBeSwitchedOnAgain)
{
    useBoxTheme();
    TablePtr table = newTable();
    TVK::SmartPtr<Sprite> sprite(new Sprite(cachePicture("pic", 20, 20), 0, 0, 0));
    table->addObject(sprite, 0);
    table->setFrameStyle("box");
    table->layout();
    TVK::SmartPtr<Sprite> piece = table->getFrameTable()->collectSprites(true).at(0);
    // destroyContents takes the content and the frame out of the mode and switches the frame off.
    table->destroyContents();
    EXPECT_FALSE(table->hasFrame());
    EXPECT_FALSE(table->getFrameTable());
    EXPECT_FALSE(mode->isSpriteAdded(sprite));
    EXPECT_FALSE(mode->isSpriteAdded(piece));
    // Once failed the frame update's check on the remembered frame.
    table->setFrameStyle("box");
    EXPECT_NO_THROW(table->layout());
    EXPECT_TRUE(table->getFrameTable());
}

TEST_F(TableTest, AttachedSpritesSitOnPointsOfTheContentBox)
{
    TablePtr table = newTable();
    add(table.get(), 100, 60);
    table->setMargins(5, 5, 5, 5);
    // The attach points below use a 100 x 60 box at the table's position, 10, 20; the margins of 5
    // do not move them.
    table->setPosition(10, 20);
    struct Case {
        int32_t flags;
        int32_t x, y;
    } cases[] = {{Font::ALIGN_LEFT | Font::ALIGN_TOP, 10, 20},
                 {Font::ALIGN_RIGHT | Font::ALIGN_BOTTOM, 110, 80},
                 {Font::ALIGN_CENTER, 60, 50},
                 {Font::ALIGN_RIGHT | Font::ALIGN_VCENTER, 110, 50}};
    std::vector<TVK::SmartPtr<Sprite>> sprites;
    for (const Case& c : cases) {
        TVK::SmartPtr<Sprite> sprite(new Sprite(0, 0, 0));
        mode->addSprite(sprite);
        table->attachSprite(sprite, c.flags, 2);
        sprites.push_back(sprite);
    }
    table->setDepth(40);
    for (size_t i = 0; i < sprites.size(); ++i) {
        SCOPED_TRACE(cases[i].flags);
        EXPECT_EQ(sprites[i]->getX(), cases[i].x);
        EXPECT_EQ(sprites[i]->getY(), cases[i].y);
        // Each sprite sits at the table's depth of 40 plus the given 2.
        EXPECT_EQ(sprites[i]->getDepth(), 42);
    }
    // A still sprite is attached without a controller.
    EXPECT_EQ(sprites[0]->getControllerCount(), 0);

    // An animated decoration is played by a controller that leaves it in the
    // mode when its sequence ends.
    TVK::SmartPtr<Animation> animation(new Animation(10.0f));
    animation->createSequence("default", false, 10.0f);
    animation->addFrame("default", cachePicture("f0", 4, 4), 1);
    animation->addFrame("default", cachePicture("f1", 4, 4), 1);
    TVK::SmartPtr<AnimSprite> animated(new AnimSprite(animation, 0, 0, 0));
    mode->addSprite(animated);
    table->attachSprite(animated, 0, 1);
    ASSERT_EQ(animated->getControllerCount(), 1);
    // Five steps of 0.1 at 10 frames per second pass both one-tick frames of the non-looping
    // sequence, so it ends on frame 1.
    for (int32_t i = 0; i < 5; ++i)
        mode->updateControllers(0.1f);
    EXPECT_EQ(animated->getFrame(), 1);
    EXPECT_EQ(animated->getControllerCount(), 0);
    EXPECT_TRUE(mode->isSpriteAdded(animated));

    // Four still sprites and the animated one.
    EXPECT_EQ(table->getAttachedSprites().getLength(), 5);
    table->removeAttachedSprites();
    EXPECT_EQ(table->getAttachedSprites().getLength(), 0);
    EXPECT_FALSE(mode->isSpriteAdded(sprites[0]));
}

TEST_F(TableTest, NamedObjectsAreFoundDepthFirstInOrderOfAddition)
{
    TablePtr root = newTable();
    TablePtr child = newTable();
    TablePtr grandchild = newTable();
    TablePtr second = newTable();
    BoxPtr deep = add(grandchild.get(), 1, 1);
    // setObjectName names the object added last to the table, here the grandchild's box.
    grandchild->setObjectName("ok");
    child->addObject(grandchild, 0);
    BoxPtr shallow = add(second.get(), 1, 1);
    second->setObjectName("ok");
    BoxPtr only = add(second.get(), 1, 1);
    second->setObjectName("only");
    root->addObject(child, 0);
    root->newCell(1);
    root->addObject(second, 0);

    // Both "ok" names exist; the one inside child is found first because child was added to root
    // first and the search goes into it.
    EXPECT_EQ(root->findObject("ok"), deep);
    EXPECT_EQ(root->findObject("only"), only);
    EXPECT_FALSE(root->findObject("none"));
    // Kept after the rows are dropped.
    root->clear();
    EXPECT_EQ(root->getRowCount(), 0);
    EXPECT_EQ(root->findObject("only"), only);
    // A table with no object has nothing to name, so it throws.
    EXPECT_THROW(newTable()->setObjectName("x"), TVK::BadStateException);
}

TEST_F(TableTest, SpritesAreCollectedAndTakenOutInCellOrder)
{
    useBoxTheme();
    TVK::SmartPtr<Image> picture = cachePicture("pic", 10, 10);
    auto sprite = [&]() { return TVK::SmartPtr<Sprite>(new Sprite(picture, 0, 0, 0)); };
    TablePtr table = newTable();
    TablePtr nested = newTable();
    TVK::SmartPtr<Sprite> a = sprite(), b = sprite(), c = sprite(), n = sprite();
    table->addObject(a, 0);
    table->addObject(b, 0);
    nested->addObject(n, 0);
    table->newCell(1);
    table->addObject(nested, 0);
    table->newRow();
    table->addObject(c, 0);
    table->setFrameStyle("box");
    table->layout();

    TVK::List<TVK::SmartPtr<Sprite>> direct = table->collectSprites(false);
    ASSERT_EQ(direct.getLength(), 3);
    // Without recursion only this table's own sprites come back, in cell and layer order; the
    // nested table's sprite is left out.
    EXPECT_EQ(direct.at(0), a);
    EXPECT_EQ(direct.at(1), b);
    EXPECT_EQ(direct.at(2), c);
    TVK::List<TVK::SmartPtr<Sprite>> all = table->collectSprites(true);
    const int32_t frameSprites = table->getFrameTable()->collectSprites(true).getLength();
    ASSERT_EQ(all.getLength(), frameSprites + 4);
    // With recursion the frame's sprites come first, then a, b, the nested n and c.
    EXPECT_EQ(all.at(frameSprites + 2), n);

    // Taken out of the mode, the layers stay, empty; the frame stays.
    table->removeFromMode();
    EXPECT_FALSE(mode->isSpriteAdded(a));
    EXPECT_FALSE(mode->isSpriteAdded(n));
    EXPECT_EQ(table->getLayerCount(0, 0), 2);
    // The layers stay but hold null.
    EXPECT_FALSE(table->getObject(0, 0, 0));
    // The first collected sprite belongs to the frame, which stays in the mode.
    EXPECT_TRUE(mode->isSpriteAdded(all.at(0)));
}

TEST_F(TableTest, OnlyATableThatOwnsItsContentsTakesThemAlongWhenItDies)
{
    TVK::SmartPtr<Image> picture = cachePicture("pic", 10, 10);
    TVK::SmartPtr<Sprite> kept(new Sprite(picture, 0, 0, 0));
    TVK::SmartPtr<Sprite> taken(new Sprite(picture, 0, 0, 0));
    {
        TablePtr table = newTable();
        table->addObject(kept, 0);
        TablePtr owner = newTable();
        owner->addObject(taken, 0);
        // Only the owning table removes its contents from the mode when it is destroyed at the end
        // of the block.
        owner->setOwnsContents(true);
    }
    EXPECT_TRUE(mode->isSpriteAdded(kept));
    EXPECT_FALSE(mode->isSpriteAdded(taken));
}

TEST_F(TableTest, VisibilityReachesObjectsFrameAndAttachedSprites)
{
    useBoxTheme();
    TablePtr table = newTable();
    BoxPtr box = add(table.get(), 20, 20);
    TVK::SmartPtr<Sprite> attached(new Sprite(0, 0, 0));
    table->attachSprite(attached, 0, 1);
    table->setFrameStyle("box");
    table->layout();
    table->setVisible(false);
    EXPECT_FALSE(box->visible);
    EXPECT_FALSE(attached->isVisible());
    // The frame's sprites are hidden as well as the object and the attached sprite.
    EXPECT_FALSE(table->getFrameTable()->collectSprites(true).at(0)->isVisible());
}

// ---- The theme's frame tables

// The pieces of an edge table along it, as "WxH" or "WxH@red,green" of the
// piece's first pixel.
std::vector<std::string> pieces(Table* edge, bool withPixel = false)
{
    std::vector<std::string> out;
    TVK::List<TVK::SmartPtr<Sprite>> sprites = edge->collectSprites(false);
    // Only the edge's own sprites, in their order along it.
    for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = sprites.getHead(); n; n = n->next) {
        Image* image = n->value->getImage().get();
        std::string text = std::to_string(image->getWidth()) + "x" + std::to_string(image->getHeight());
        if (withPixel) {
            const Color c = image->getCanvasPixel(0, 0);
            text += "@" + std::to_string(c.red) + "," + std::to_string(c.green);
        }
        out.push_back(text);
    }
    return out;
}

TEST_F(TableTest, FrameEdgesTileTheirMiddleOrRunSidesAroundIt)
{
    gradient("g10", 10, 10);
    gradient("g30", 30, 10);
    gradient("g8", 8, 10);
    cachePicture("back", 16, 16);
    const std::string corners = "frame ul g10\nframe ur g10\nframe ll g10\nframe lr g10\nframe back back\n";
    TVK::SmartPtr<Theme> theme =
        loadTheme("framestyle free\n" + corners + "frame top g30\n" + "framestyle sides\n" + corners +
                  "frame top g30 fixed\nframe tl g8 fixed\nframe tr g8 fixed\n");

    TablePtr free = theme->buildFrameEdge(mode, false, 100, 10, FRAME_UL, FRAME_TL, FRAME_TOP, FRAME_TR, FRAME_UR,
                                          "free");
    // The corners take 20 of 100; the free middle is tiled as 30, 30 and a 20-long cut piece.
    EXPECT_EQ(pieces(free.get()), (std::vector<std::string>{"10x10", "30x10", "30x10", "20x10", "10x10"}));
    EXPECT_EQ(sizeOf(free.get()), (std::vector<int32_t>{100, 10}));

    // Span 80, less the middle: 50; each half 25 = three whole side pieces
    // and one pixel, cut at 8 - 1 - 1 on the first side, from the start on
    // the second.
    TablePtr sides = theme->buildFrameEdge(mode, false, 100, 10, FRAME_UL, FRAME_TL, FRAME_TOP, FRAME_TR, FRAME_UR,
                                           "sides");
    EXPECT_EQ(pieces(sides.get(), true),
              (std::vector<std::string>{"10x10@0,0", "1x10@60,0", "8x10@0,0", "8x10@0,0", "8x10@0,0", "30x10@0,0",
                                        "8x10@0,0", "8x10@0,0", "8x10@0,0", "1x10@0,0", "10x10@0,0"}));
    EXPECT_EQ(sides->getWidth(), 100);
}

TEST_F(TableTest, AFrameLowerThanItsEdgesTrimsThemOnTheInnerSide)
{
    gradient("k12", 12, 12);
    gradient("t12", 30, 12);
    gradient("s12", 12, 30);
    cachePicture("back", 16, 16);
    TVK::SmartPtr<Theme> theme = loadTheme(
        "framestyle low\nframe ul k12\nframe ur k12\nframe ll k12\nframe lr k12\nframe top t12\n"
        "frame bottom t12\nframe left s12\nframe right s12\nframe back back\n");
    // The frame is 20 high, less than the 12-high corners on top and bottom together.
    TablePtr frame = theme->buildFrameTable(mode, 100, 20, "low");
    // The frame table's rows are the top edge, the middle and the bottom edge.
    TablePtr top = frame->getObject(0, 0, 0).cast<Table>();
    TablePtr bottom = frame->getObject(2, 0, 0).cast<Table>();
    ASSERT_TRUE(top && bottom);
    // The top edge keeps rows 0 to 9, the bottom edge rows 2 to 11.
    EXPECT_EQ(pieces(top.get(), true).front(), "12x10@0,0");
    EXPECT_EQ(pieces(bottom.get(), true).front(), "12x10@0,20");
    EXPECT_EQ(pieces(bottom.get(), true).at(1), "30x10@0,20");
    EXPECT_EQ(sizeOf(frame.get()), (std::vector<int32_t>{100, 20}));
}

TEST_F(TableTest, TheCentreIsTiledWithTheBackAndItsCutPieces)
{
    useBoxTheme();
    // 70 x 45 inside 8-pixel edges.
    TablePtr frame = app.getTheme()->buildFrameTable(mode, 86, 61, "box");
    TablePtr centre = frame->getObject(1, 1, 0).cast<Table>();
    ASSERT_TRUE(centre);
    // Inside 8-pixel edges, 70 = 32 + 32 + 6 and 45 = 32 + 13, filled row by row.
    EXPECT_EQ(pieces(centre.get()),
              (std::vector<std::string>{"32x32", "32x32", "6x32", "32x13", "32x13", "6x13"}));
    EXPECT_EQ(sizeOf(centre.get()), (std::vector<int32_t>{70, 45}));
    frame->setPosition(100, 50);
    // The centre starts 8 inside the frame.
    EXPECT_EQ(centre->getPosition().x, 108.0f);
    EXPECT_EQ(sizeOf(frame.get()), (std::vector<int32_t>{86, 61}));
}

TEST_F(TableTest, DecorationsThatDoNotFitAreSkipped)
{
    cachePicture("huge", 400, 400);
    cachePicture("tiny", 4, 4);
    // The decorations go to the style "other".
    useBoxTheme("decoration ur huge\ndecoration ur tiny\ndecoration lr huge\ndecoration ll huge ignoresize\n");
    // Each of four builds gets the same decorations, so a skipped one does not change later
    // builds.
    for (int32_t i = 0; i < 4; ++i) {
        TablePtr frame = app.getTheme()->buildFrameTable(mode, 100, 60, "other");
        TVK::List<TVK::SmartPtr<Sprite>> decorations = frame->getAttachedSprites();
        // The 400-pixel pictures do not fit a 100 x 60 frame and are skipped, except the one
        // marked ignoresize; the tiny one fits.
        ASSERT_EQ(decorations.getLength(), 2);
        EXPECT_EQ(decorations.at(0)->getImage(), app.getImage("tiny"));
        EXPECT_EQ(decorations.at(1)->getImage(), app.getImage("huge"));
        frame->setPosition(10, 10);
        // The upper-right decoration starts at the frame's right edge, 10 + 100; the lower-left
        // one at its bottom, 10 + 60.
        EXPECT_EQ(decorations.at(0)->getX(), 110);
        EXPECT_EQ(decorations.at(0)->getY(), 10);
        EXPECT_EQ(decorations.at(1)->getY(), 70);
        EXPECT_EQ(decorations.at(0)->getDepth(), 1);
        EXPECT_TRUE(mode->isSpriteAdded(decorations.at(0)));
    }
}

TEST_F(TableTest, AFrameStyleWithoutABackFailsNamingItsLine)
{
    cachePicture("c8", 8, 8);
    cachePicture("h30", 30, 8);
    TVK::SmartPtr<Theme> theme =
        loadTheme("\nframestyle bare\nframe ul c8\nframe ur c8\nframe ll c8\nframe lr c8\nframe top h30\n"
                  "frame bottom h30\nframe left h30\nframe right h30\n");
    try {
        // Loading succeeds; the missing back is only found when a frame is built.
        theme->buildFrameTable(mode, 100, 60, "bare");
        FAIL() << "no error";
    } catch (const TVK::BadStateException& e) {
        EXPECT_NE(std::string(e.getMessage()).find("line 2: Theme : frame style 'bare' has no usable back picture"),
                  std::string::npos)
            << e.getMessage();
    }
}

} // namespace
