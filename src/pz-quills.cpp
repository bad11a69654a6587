/*
 * Runs the quills puzzle: QuillsText holds the fixed places and which of them are filled, while
 * PuzzleQuills draws the page and the letter palette and turns mouse input into drops. A press
 * copies a palette letter and grabs the copy with the PieceDrag, moves keep it inside the page,
 * and the release moves the copy's bounds into page coordinates for placeUnder and drop. A right
 * drop replaces the copy with an inked letter centred on its place; any other drop sends the copy
 * back to its palette letter and removes it. onBeginMode must run first, since it sets the origin
 * every other handler offsets by.
 */
#include "pz-quills.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "custombutton.h"

#include "actioncontrollers.h"
#include "audiodriver.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

namespace {

const int LEFT_BUTTON = 1;

// Left and right edge of each place relative to the page's corner; places
// 0 to 16 are the first line ("where there is a will"), 17 to 27 the
// second ("there is a way").
const struct {
    // Horizontal extent in page pixels; the top and bottom come from the line the place is on. The
    // letter is the lowercase letter the place accepts.
    int left, right;
    char letter;
} PLACES[QuillsText::PLACE_COUNT] = {
    {62, 88, 'w'},   {91, 114, 'h'},  {119, 140, 'e'}, {146, 167, 'r'}, {172, 193, 'e'}, {206, 227, 't'},
    {232, 253, 'h'}, {257, 280, 'e'}, {285, 306, 'r'}, {311, 332, 'e'}, {348, 369, 'i'}, {374, 394, 's'},
    {407, 428, 'a'}, {443, 465, 'w'}, {471, 492, 'i'}, {503, 514, 'l'}, {525, 546, 'l'}, {133, 155, 't'},
    {161, 182, 'h'}, {190, 211, 'e'}, {217, 239, 'r'}, {246, 268, 'e'}, {286, 308, 'i'}, {312, 335, 's'},
    {364, 386, 'a'}, {404, 426, 'w'}, {432, 453, 'a'}, {459, 481, 'y'}};
// Indices below this use the first line's top and bottom, and the rest use the second line's.
const int FIRST_LINE_PLACES = 17;
const int FIRST_LINE_TOP = 250, FIRST_LINE_BOTTOM = 292, SECOND_LINE_TOP = 351, SECOND_LINE_BOTTOM = 387;

// Letter 0 gives "c7_quills_a"; the suffix picks a variant, such as "l" for the inked picture.
TVK::String letterPicture(int letter, const char* suffix = "")
{
    return TVK::String::format("c7_quills_%c%s", static_cast<char>('a' + letter), suffix);
}

// The picture's hot spot at its centre, so the letter stands on its
// position.
TVK::SmartPtr<Image> centred(GameMode* mode, const TVK::String& name)
{
    TVK::SmartPtr<Image> image = mode->loadImage(name);
    image->setHotspot(image->getWidth() / 2, image->getHeight() / 2);
    return image;
}

}  // namespace

// ---- QuillsText

QuillsText::QuillsText()
{
    for (bool& filled : m_filled)
        filled = false;
}

Rect QuillsText::place(int index)
{
    TVK_ASSERT(index >= 0 && index < PLACE_COUNT);
    // For example, place 17 is on the second line and gives Rect(133, 351, 155, 387).
    const bool first = index < FIRST_LINE_PLACES;
    return Rect(PLACES[index].left, first ? FIRST_LINE_TOP : SECOND_LINE_TOP, PLACES[index].right,
                first ? FIRST_LINE_BOTTOM : SECOND_LINE_BOTTOM);
}

char QuillsText::expected(int index)
{
    TVK_ASSERT(index >= 0 && index < PLACE_COUNT);
    return PLACES[index].letter;
}

int QuillsText::placeUnder(const Rect& picture)
{
    // Places are tried in index order, so a picture that overlaps two places is judged only
    // against the lower-numbered one.
    for (int i = 0; i < PLACE_COUNT; ++i) {
        const Rect r = place(i);
        // A shared area only: touching edges do not count.
        if (r.left < picture.right && picture.left < r.right && r.top < picture.bottom && picture.top < r.bottom)
            return i;
    }
    return -1;
}

bool QuillsText::drop(int letter, int index)
{
    // Out-of-range input, such as the -1 from placeUnder, is refused quietly instead of asserting.
    if (index < 0 || index >= PLACE_COUNT || letter < 0 || letter >= LETTER_COUNT)
        return false;
    if (PLACES[index].letter != 'a' + letter)
        return false;
    // Setting a place that is already filled leaves filledCount unchanged.
    m_filled[index] = true;
    return true;
}

bool QuillsText::isFilled(int index) const
{
    return index >= 0 && index < PLACE_COUNT && m_filled[index];
}

int QuillsText::filledCount() const
{
    int count = 0;
    // Each true adds 1 through the bool-to-int conversion.
    for (bool filled : m_filled)
        count += filled;
    return count;
}

bool QuillsText::isComplete() const
{
    return filledCount() == PLACE_COUNT;
}

// ---- PuzzleQuills

const float PuzzleQuills::RETURN_SECONDS = 0.5f;

PuzzleQuills::PuzzleQuills(bool* doneFlag, const char* id) : PuzzleMode(doneFlag, id), m_nDraggedLetter(-1)
{
}

PuzzleQuills::~PuzzleQuills()
{
}

void PuzzleQuills::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    // The page is centred on screen point (487, 300) by moving its top-left corner back by half
    // its size.
    TVK::SmartPtr<Image> background = loadImage("c7_quillsbg");
    TVK::SmartPtr<Sprite> page(new Sprite(background, 487 - background->getWidth() / 2,
                                          300 - background->getHeight() / 2, 0));
    addSprite(page);
    // The page's corner is the origin for every page-relative rectangle in QuillsText.
    m_origin = page->getPosition();
    m_dragArea = page->getCanvasBounds();
    // Truncated to whole pixels for the integer rectangle arithmetic below.
    const int32_t ox = static_cast<int32_t>(m_origin.x), oy = static_cast<int32_t>(m_origin.y);

    for (int i = 0; i < QuillsText::LETTER_COUNT; ++i) {
        // Letters sit in a grid of PALETTE_COLUMNS columns. Letter 14 ('o') is in column 1, row 1,
        // at ox + 164, oy + 461.
        TVK::SmartPtr<Sprite> letter(new Sprite(centred(this, letterPicture(i)),
                                                ox + PALETTE_X + PALETTE_STEP_X * (i % PALETTE_COLUMNS),
                                                oy + PALETTE_Y + PALETTE_STEP_Y * (i / PALETTE_COLUMNS), LETTER_DEPTH));
        addSprite(letter);
        m_lPalette.append(letter);
    }
    // A fresh QuillsText clears every place, so progress from an earlier opening does not carry
    // over.
    m_text = QuillsText();
    for (int i = 0; i < QuillsText::PLACE_COUNT; ++i) {
        const Rect r = QuillsText::place(i);
        // The same rectangles shifted into screen coordinates; they are used to centre the inked
        // letters.
        m_lPlaces.append(Rect(r.left + ox, r.top + oy, r.right + ox, r.bottom + oy));
    }
}

void PuzzleQuills::onEndMode()
{
    // Calls GameMode's handler directly, not PuzzleMode's.
    GameMode::onEndMode();
}

bool PuzzleQuills::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    // A press while a copy is already held is ignored, so only one copy is dragged at a time.
    if (button != LEFT_BUTTON || m_bSolved || m_drag.isHolding())
        return true;
    const TVK::SmartPtr<Sprite> picked = PieceDrag::pick(this, x, y, m_lPalette, true);
    if (!picked)
        return true;
    int letter = 0;
    // The letter index is the picked sprite's position in the palette list, which was filled in
    // alphabet order.
    for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lPalette.getHead(); n && n->value != picked; n = n->next)
        ++letter;
    // The copy is taken at the palette letter, so its home and the grab
    // offset are measured from there, then shown at the pointer.
    const Point home = picked->getPosition();
    TVK::SmartPtr<Sprite> copy(new Sprite(centred(this, letterPicture(letter)), home, LETTER_DEPTH));
    addSprite(copy);
    m_drag.grab(copy, x, y, DRAG_DEPTH);
    copy->setPosition(x, y);
    m_nDraggedLetter = letter;
    getApp()->playSample(getSample("sfx_puzzle_piece_pickup"), 0, -1);
    return true;
}

bool PuzzleQuills::onMouseMove(int x, int y)
{
    if (m_drag.isHolding())
        m_drag.followInside(x, y, m_dragArea);
    return true;
}

bool PuzzleQuills::onMouseButtonUp(int button, int x, int y)
{
    TVK_TRACE();
    if (button != LEFT_BUTTON || !m_drag.isHolding())
        return true;
    // Home is the palette letter the copy was taken from; the copy flies back there on a failed
    // drop.
    const Point home = m_drag.getPickupPlace();
    const TVK::SmartPtr<Sprite> copy = m_drag.release();
    const int letter = m_nDraggedLetter;
    m_nDraggedLetter = -1;
    GameApp* app = getApp();

    const Rect bounds = copy->getBounds();
    const int32_t ox = static_cast<int32_t>(m_origin.x), oy = static_cast<int32_t>(m_origin.y);
    // The copy's screen bounds are moved into the page's frame, which is the frame placeUnder and
    // QuillsText::place use.
    const int place =
        QuillsText::placeUnder(Rect(bounds.left - ox, bounds.top - oy, bounds.right - ox, bounds.bottom - oy));
    // Both checks are needed: placeUnder finds a place, and drop decides whether the letter is the
    // one that place waits for.
    if (place >= 0 && m_text.drop(letter, place)) {
        const Rect& r = m_lPlaces.at(place);
        // The inked picture is centred on the place's screen rectangle, and centred puts its
        // hotspot in the picture's middle.
        TVK::SmartPtr<Sprite> inked(new Sprite(centred(this, letterPicture(letter, "l")),
                                               r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2,
                                               LETTER_DEPTH));
        addSprite(inked);
        m_lInked.append(inked);
        // The dragged copy leaves the scene; the palette letter it came from never moves.
        removeSprite(copy);
        app->playSample(getSample("sfx_puzzle_piece_lock"), 0, -1);
        // The puzzle is solved on the drop that fills the last place.
        if (m_text.isComplete() && !m_bSolved)
            onSolved();
        return true;
    }
    app->playSample(getSample("sfx_puzzle_piece_place"), 0, -1);
    TVK::List<SpriteController*> flight;
    // The copy moves from the release point back to its palette letter over RETURN_SECONDS, and
    // then SCRemove takes it out of the scene.
    flight.append(new SCLinearPath(Point(static_cast<float>(x), static_cast<float>(y)), home, RETURN_SECONDS, 0));
    flight.append(new SCRemove());
    copy->addController(new SCQueue(flight));
    // The copy returns to the letters' depth, below DRAG_DEPTH, for the flight home.
    copy->setDepth(LETTER_DEPTH);
    return true;
}
