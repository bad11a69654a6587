/*
 * Runs the table-items puzzle, where eight items are dragged into a column of eight boxes.
 * TableBoxes holds which item sits in each box and whether it fits, decided by matching the item's
 * letter to the box's letter. PuzzleTableItems owns the sprites: items, boxes and a fading label
 * per box. It turns drops into TableBoxes::put calls and sends displaced or unboxed items gliding
 * home. A queued speech popup and a one-time tip are pushed from update, one mode per frame.
 */
#include "pz-tableitems.h"

#include "clockmanager.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "talkmodes.h"
#include "tipmode.h"
#include "uimanager.h"

#include "audiodriver.h"
#include "custombutton.h"

#include "gameapp.h"
#include "image.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

namespace {

const int LEFT_BUTTON = 1;

// By item, in alphabetical order of the names; the initials are the word's
// letters sorted.
const char* const ITEM_NAMES[TableBoxes::COUNT] = {"apple", "egg",  "envelope", "keyring",
                                                   "lamp",  "mug",  "rose",     "zither"};
// Gives each item's letter in the same order as ITEM_NAMES; egg and envelope share 'e'.
const char KEY_LETTERS[] = "aeeklmrz";
// By box, top to bottom.
const char TARGET_LETTERS[] = "kazmerel";

const char* const SPEECH_KEY = "C16_table_Speech";

TVK::String itemPicture(int item)
{
    // Item pictures are named from the item's name.
    return TVK::String::format("c16_tableitems_%s", ITEM_NAMES[item]);
}

TVK::SmartPtr<Image> centred(GameMode* mode, const char* name)
{
    TVK::SmartPtr<Image> image = mode->loadImage(name);
    // A centred hotspot makes sprite positions the picture centres, which homeOf and the box
    // snapping rely on.
    image->setHotspot(image->getWidth() / 2, image->getHeight() / 2);
    return image;
}

}  // namespace

// ---- TableBoxes

TableBoxes::TableBoxes()
{
    for (int b = 0; b < COUNT; ++b) {
        m_right[b] = false;
        // The value -1 marks an empty box.
        m_item[b] = -1;
    }
}

const char* TableBoxes::itemName(int item)
{
    TVK_ASSERT(item >= 0 && item < COUNT);
    return ITEM_NAMES[item];
}

char TableBoxes::keyLetter(int item)
{
    TVK_ASSERT(item >= 0 && item < COUNT);
    return KEY_LETTERS[item];
}

char TableBoxes::targetLetter(int box)
{
    TVK_ASSERT(box >= 0 && box < COUNT);
    return TARGET_LETTERS[box];
}

bool TableBoxes::fits(int item, int box)
{
    // Example: keyring (item 3, 'k') fits box 0 ('k'). Egg and envelope each fit both boxes
    // lettered 'e', boxes 4 and 6.
    return keyLetter(item) == targetLetter(box);
}

int TableBoxes::boxUnder(const TVK::List<Rect>& boxRects, const Rect& item) const
{
    // b follows the list order and stops at COUNT boxes.
    int b = 0;
    for (const TVK::ListNode<Rect>* n = boxRects.getHead(); n && b < COUNT; n = n->next, ++b) {
        // Boxes that already hold their right item cannot receive a drop.
        if (m_right[b])
            continue;
        const Rect& r = n->value;
        const Rect shrunk(r.left + DROP_MARGIN, r.top + DROP_MARGIN, r.right - DROP_MARGIN, r.bottom - DROP_MARGIN,
                          false);
        // A shared area only: touching edges do not count.
        if (shrunk.left < item.right && item.left < shrunk.right && shrunk.top < item.bottom &&
            item.top < shrunk.bottom)
            return b;
    }
    return -1;
}

int TableBoxes::put(int item, int box)
{
    // The target must be a valid box that is not yet right.
    TVK_ASSERT(box >= 0 && box < COUNT && !m_right[box]);
    const int old = m_item[box];
    // An item is in one box at most.
    const int from = boxOf(item);
    if (from >= 0)
        m_item[from] = -1;
    m_item[box] = item;
    m_right[box] = fits(item, box);
    // Returns the displaced item, or -1 when the box was empty or already held this item.
    return old == item ? -1 : old;
}

void TableBoxes::takeOut(int box)
{
    // A right box keeps its item; out-of-range boxes are ignored.
    if (box >= 0 && box < COUNT && !m_right[box])
        m_item[box] = -1;
}

int TableBoxes::boxOf(int item) const
{
    for (int b = 0; b < COUNT; ++b)
        if (m_item[b] == item)
            return b;
    return -1;
}

bool TableBoxes::allRight() const
{
    for (bool right : m_right)
        if (!right)
            return false;
    return true;
}

// ---- PuzzleTableItems

const float PuzzleTableItems::BOXED_SCALE = 0.7f;
const float PuzzleTableItems::RIGHT_OPACITY = 0.6f;
const float PuzzleTableItems::FADE_SECONDS = 0.5f;

PuzzleTableItems::PuzzleTableItems(bool* doneFlag, const char* id) : PuzzleMode(doneFlag, id)
{
}

PuzzleTableItems::~PuzzleTableItems()
{
    // Pushed modes belong to the stack; these never were.
    while (!m_lPendingModes.isEmpty())
        delete m_lPendingModes.takeFirst();
}

Point PuzzleTableItems::homeOf(int item) const
{
    const int32_t ox = static_cast<int32_t>(m_origin.x), oy = static_cast<int32_t>(m_origin.y);
    // Two columns, 69 apart, with rows 87 apart. Item 3 gets (ox + 153, oy + 191).
    return Point(static_cast<float>(ox + 84 + 69 * (item % 2)), static_cast<float>(oy + 104 + 87 * (item / 2)));
}

void PuzzleTableItems::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    TVK::SmartPtr<Image> background = loadImage("c16_tableitems_bg");
    TVK::SmartPtr<Sprite> table(
        new Sprite(background, 487 - background->getWidth() / 2, 300 - background->getHeight() / 2, 0));
    addSprite(table);
    m_origin = table->getPosition();
    m_rcBoard = table->getBounds();
    const int32_t ox = static_cast<int32_t>(m_origin.x), oy = static_cast<int32_t>(m_origin.y);

    TVK::SmartPtr<Image> boxPicture = centred(this, "c16_tableitems_box");
    m_boxes = TableBoxes();
    for (int i = 0; i < ITEM_COUNT; ++i) {
        // The boxes form one column, 55 pixels apart.
        TVK::SmartPtr<Sprite> box(new Sprite(boxPicture, ox + 256, oy + 54 + 55 * i, BOX_DEPTH));
        addSprite(box);
        m_lBoxes.append(box);

        TVK::SmartPtr<Sprite> item(new Sprite(centred(this, itemPicture(i).c_str()), homeOf(i), ITEM_DEPTH));
        addSprite(item);
        m_lItems.append(item);

        // Labels start as blank transparent images and get their picture from showLabel.
        TVK::SmartPtr<Sprite> label(
            new Sprite(getApp()->createImage(LABEL_W, LABEL_H, true), ox + 296, oy + 30 + 55 * i, LABEL_DEPTH));
        label->setOpacity(0.0f);
        addSprite(label);
        m_lMarkers.append(label);
    }
    // The speech is only queued here; update pushes it.
    m_lPendingModes.append(new SpeechPopup(getString(SPEECH_KEY)));
}

void PuzzleTableItems::onEndMode()
{
    GameMode::onEndMode();
}

void PuzzleTableItems::update(float dt)
{
    PuzzleMode::update(dt);
    // Timed out: nothing may come up over the scene any more.
    if (getState() == STATE_ENDED)
        return;
    GameApp* app = getApp();
    if (!m_lPendingModes.isEmpty()) {
        // The clock gets a zero-length update just before a mode is pushed.
        if (m_pClock)
            m_pClock->update(0.0f);
        // One pending mode is pushed per update, and the tip waits until the queue is empty.
        app->pushMode(m_lPendingModes.takeFirst());
        return;
    }
    DravonikPlayer* player = currentPlayer();
    // The tip flag is set per player, so each player sees it once.
    if (player && !player->m_lTipShown.at(TIP)) {
        app->pushMode(new TipMode(getString(TVK::String::format("TIP_%d", static_cast<int>(TIP)).c_str()), TIP_X,
                                  TIP_Y));
        player->m_lTipShown.set(TIP, true);
    }
}

void PuzzleTableItems::sendItemHome(const TVK::SmartPtr<Sprite>& item, int x, int y)
{
    const int index = m_lItems.indexOf(item);
    TVK_ASSERT(index >= 0);
    item->removeAllControllers();
    // Glides from the given point to the item's home over FADE_SECONDS, replacing any running
    // motion.
    item->addController(new SCLinearPath(Point(static_cast<float>(x), static_cast<float>(y)), homeOf(index),
                                         FADE_SECONDS, 0));
}

void PuzzleTableItems::showLabel(int box, int item, bool right)
{
    const TVK::SmartPtr<Sprite>& label = m_lMarkers.at(box);
    // The label picture is the item's picture name plus "_c" when right or "_w" when wrong.
    label->setImageByName(TVK::String::format("%s%s", itemPicture(item).c_str(), right ? "_c" : "_w").c_str());
    label->removeAllControllers();
    label->addController(new SCLinearFade(0.0f, 1.0f, FADE_SECONDS));
}

bool PuzzleTableItems::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    if (button != LEFT_BUTTON || m_bSolved || m_drag.isHolding())
        return true;
    const TVK::SmartPtr<Sprite> picked = PieceDrag::pick(this, x, y, m_lItems, true);
    if (!picked)
        return true;
    const int item = m_lItems.indexOf(picked);
    const int box = m_boxes.boxOf(item);
    // An item locked in its right box cannot be picked up.
    if (box >= 0 && m_boxes.isRight(box))
        return true;
    // A glide home still running would fight the pointer.
    picked->removeAllControllers();
    m_drag.grab(picked, x, y, DRAG_DEPTH);
    getApp()->playSample(getSample("sfx_puzzle_piece_pickup"), 0, -1);
    if (box >= 0) {
        // Taking an item from a wrong box restores its full size and fades that box's label out.
        picked->setScale(1.0f);
        const TVK::SmartPtr<Sprite>& label = m_lMarkers.at(box);
        label->removeAllControllers();
        label->addController(new SCLinearFade(1.0f, 0.0f, FADE_SECONDS));
        m_boxes.takeOut(box);
    }
    return true;
}

bool PuzzleTableItems::onMouseMove(int x, int y)
{
    if (m_drag.isHolding())
        m_drag.followInside(x, y, m_rcBoard);
    return true;
}

bool PuzzleTableItems::onMouseButtonUp(int button, int x, int y)
{
    TVK_TRACE();
    if (button != LEFT_BUTTON || !m_drag.isHolding())
        return true;
    const TVK::SmartPtr<Sprite> item = m_drag.release();
    const int index = m_lItems.indexOf(item);
    GameApp* app = getApp();

    TVK::List<Rect> boxRects;
    for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lBoxes.getHead(); n; n = n->next)
        boxRects.append(n->value->getBounds());
    // Finds the first non-right box whose inset rectangle shares area with the item.
    const int box = m_boxes.boxUnder(boxRects, item->getBounds());
    // A drop outside every box sends the item home.
    if (box < 0) {
        item->setDepth(ITEM_DEPTH);
        sendItemHome(item, x, y);
        app->playSample(getSample("sfx_puzzle_piece_place"), 0, -1);
        return true;
    }

    // An item that was already in the box is sent home at full size.
    const int pushedOut = m_boxes.put(index, box);
    if (pushedOut >= 0) {
        const TVK::SmartPtr<Sprite>& occupant = m_lItems.at(pushedOut);
        occupant->setScale(1.0f);
        sendItemHome(occupant, x, y);
    }
    // Box sprites are centred too, so the item's centre lands on the box's centre.
    const Point at = m_lBoxes.at(box)->getPosition();
    item->setPosition(at.x, at.y);
    item->setScale(BOXED_SCALE);
    item->setDepth(ITEM_DEPTH);
    const bool right = m_boxes.isRight(box);
    if (right) {
        app->playSample(getSample("sfx_puzzle_piece_lock"), 0, -1);
        item->setOpacity(RIGHT_OPACITY);
    }
    showLabel(box, index, right);
    // A right item plays the lock sound (above) and may solve the puzzle; a wrong one plays the
    // place sound.
    if (!right)
        app->playSample(getSample("sfx_puzzle_piece_place"), 0, -1);
    else if (allBoxesCorrect() && !m_bSolved)
        onSolved();
    return true;
}
