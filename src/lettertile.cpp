/*
 * Keeps a scrambled word as a row of letters and draws each letter as a tile made of three
 * sprites. LetterRow checks that its letters can spell the target, swaps unlocked places, locks
 * places that already match and proposes the next useful swap. PzKeyLetter keeps a normal, a
 * highlighted and a locked sprite together; the locked one is shifted by an offset. Once the
 * locked sprite shows, showNormal and showHighlighted leave the tile as it is. PzBelLetter builds
 * the same three sprites with centred hot spots and records its width and y.
 */
#include "lettertile.h"

#include "gamemode.h"
#include "image.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"

#include <algorithm>

// ---- LetterRow

LetterRow::LetterRow(const std::string& letters, const std::string& target, const char* what)
    : m_letters(letters), m_target(target), m_locked(letters.size(), false)
{
    // Lengths are compared first, so the sorted comparison below only has to decide whether the
    // letter counts agree.
    if (letters.size() != target.size())
        TVK_THROWF(TVK::BadParmException, "%s: %d letters where the word has %d", what,
                   static_cast<int>(letters.size()), static_cast<int>(target.size()));
    // Sorted copies compare the multisets of letters: "tca" and "cat" both sort to "act" and pass,
    // while "cta" against "cab" throws.
    std::string a = letters;
    std::string b = target;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    // Letters that cannot spell the word would leave the puzzle unsolvable.
    if (a != b)
        TVK_THROWF(TVK::BadParmException, "%s: the letters \"%s\" cannot spell \"%s\"", what, letters.c_str(),
                   target.c_str());
}

bool LetterRow::canSwap(int32_t a, int32_t b) const
{
    // Equal, out-of-range or locked places refuse the swap, so swap can be handed any pair and
    // leaves the row unchanged on a refusal.
    return a != b && a >= 0 && b >= 0 && a < size() && b < size() && !m_locked[a] && !m_locked[b];
}

bool LetterRow::swap(int32_t a, int32_t b)
{
    if (!canSwap(a, b))
        return false;
    std::swap(m_letters[a], m_letters[b]);
    return true;
}

bool LetterRow::lockIfMatching(int32_t place)
{
    // at() throws std::out_of_range for a bad place. A place that is already locked returns false,
    // so true means the place was newly locked.
    if (m_locked.at(place) || !matches(place))
        return false;
    m_locked[place] = true;
    return true;
}

void LetterRow::lockAll()
{
    std::fill(m_locked.begin(), m_locked.end(), true);
}

// For the first place i that neither matches nor is locked, this searches right of i for an
// unlocked, unmatched j holding the letter i needs. It prefers a j whose target is the letter now
// at i, so that one swap fixes both. For letters "tac" and target "cat", i=0 needs 'c', and j=2
// holds 'c' and wants 't', so the result is (0,2). An i with no fitting j is skipped; (-1,-1)
// means no swap was found.
std::pair<int32_t, int32_t> LetterRow::nextSwap() const
{
    for (int32_t i = 0; i < size(); ++i) {
        if (matches(i) || m_locked[i])
            continue;
        int32_t best = -1;
        for (int32_t j = i + 1; j < size(); ++j) {
            if (m_locked[j] || matches(j) || m_letters[j] != m_target[i])
                continue;
            if (best < 0)
                best = j;
            if (m_target[j] == m_letters[i]) {
                best = j;
                break;
            }
        }
        if (best >= 0)
            return std::make_pair(i, best);
    }
    return std::make_pair(-1, -1);
}

// ---- PzKeyLetter

namespace {

Sprite* makeTileSprite(const TVK::String& picture, const Point& position, int32_t depth, bool visible)
{
    Sprite* sprite = new Sprite(picture.c_str(), position, depth);
    sprite->setVisible(visible);
    return sprite;
}

}  // namespace

// Leaves all three sprites null, and the visibility queries below treat null as hidden.
PzKeyLetter::PzKeyLetter() : cLetter(0) {}

// Picture names are prefix, letter and "_n", "_h" or "_l". Tile i stands at x KEY_X + KEY_STEP × i
// on y KEY_Y, with no locked offset.
PzKeyLetter::PzKeyLetter(const char* prefix, char letter, int32_t index, GameMode* mode)
    : PzKeyLetter(letter, TVK::String::format("%s%c_n", prefix, letter), TVK::String::format("%s%c_h", prefix, letter),
                  TVK::String::format("%s%c_l", prefix, letter),
                  Point(static_cast<float>(KEY_X + KEY_STEP * index), static_cast<float>(KEY_Y)), Point(), mode)
{
}

PzKeyLetter::PzKeyLetter(char letter, const TVK::String& normal, const TVK::String& highlighted,
                         const TVK::String& locked, const Point& position, const Point& offset, GameMode* mode)
    : cLetter(letter), lockedOffset(offset)
{
    // Only the normal sprite starts visible; the locked one sits at position + offset.
    pNormal = makeTileSprite(normal, position, NORMAL_DEPTH, true);
    pHighlighted = makeTileSprite(highlighted, position, HIGHLIGHTED_DEPTH, false);
    pLocked = makeTileSprite(locked, position + offset, LOCKED_DEPTH, false);
    // Without a mode the sprites are made but not added to any mode.
    if (mode) {
        mode->addSprite(pHighlighted);
        mode->addSprite(pLocked);
        mode->addSprite(pNormal);
    }
}

PzKeyLetter::~PzKeyLetter()
{
    pLocked = nullptr;
    pHighlighted = nullptr;
    pNormal = nullptr;
}

bool PzKeyLetter::isNormalVisible() const
{
    return pNormal && pNormal->isVisible();
}

bool PzKeyLetter::isHighlightedVisible() const
{
    return pHighlighted && pHighlighted->isVisible();
}

// Locked status is read from the locked sprite's visibility alone, so a null locked sprite counts
// as unlocked.
bool PzKeyLetter::isLocked() const
{
    return pLocked && pLocked->isVisible();
}

void PzKeyLetter::showNormal()
{
    if (isLocked())
        return;
    pNormal->setVisible(true);
    pHighlighted->setVisible(false);
}

void PzKeyLetter::showHighlighted()
{
    if (isLocked())
        return;
    pHighlighted->setVisible(true);
    pNormal->setVisible(false);
}

void PzKeyLetter::showLocked()
{
    // Unlike the two calls above, this checks nothing, and it needs all three sprites to be
    // non-null.
    pNormal->setVisible(false);
    pHighlighted->setVisible(false);
    pLocked->setVisible(true);
}

// Falls back to the locked sprite when neither of the others is visible, even if the locked sprite
// is hidden too.
TVK::SmartPtr<Sprite> PzKeyLetter::getVisibleSprite() const
{
    if (isNormalVisible())
        return pNormal;
    if (isHighlightedVisible())
        return pHighlighted;
    return pLocked;
}

// Returns the normal sprite's position, which does not include the locked offset.
Point PzKeyLetter::getPosition() const
{
    return pNormal->getPosition();
}

void PzKeyLetter::setPosition(const Point& position)
{
    pNormal->setPosition(position.x, position.y);
    pHighlighted->setPosition(position.x, position.y);
    pLocked->setPosition(position.x + lockedOffset.x, position.y + lockedOffset.y);
}

void PzKeyLetter::slide(const Point& from, const Point& to, float seconds)
{
    pNormal->addController(new SCLinearPath(from, to, seconds, 0));
    pHighlighted->addController(new SCLinearPath(from, to, seconds, 0));
    // The locked path is shifted by the same offset, so the locked sprite keeps its place relative
    // to the others while sliding.
    pLocked->addController(new SCLinearPath(from + lockedOffset, to + lockedOffset, seconds, 0));
}

// ---- PzBelLetter

PzBelLetter::PzBelLetter(const char* prefix, char letter, int32_t, int32_t y, GameMode* mode)
    : PzKeyLetter(letter, TVK::String::format("%s%c", prefix, letter), TVK::String::format("%s%c_h", prefix, letter),
                  TVK::String::format("%s%c_l", prefix, letter), Point(), Point(), nullptr),
      nY(y), nWidth(0)
{
    // Hot spots at the centres: the row places tiles by their centres.
    for (Sprite* sprite : {pNormal.get(), pHighlighted.get(), pLocked.get()}) {
        TVK::SmartPtr<Image> image = sprite->getImage();
        // A sprite without an image keeps its hot spot unchanged.
        if (image)
            image->setHotspot(image->getWidth() / 2, image->getHeight() / 2);
    }
    // The tile's width is taken from the normal picture only.
    nWidth = pNormal->getWidth();
    // The base was given a null mode, so the sprites are added here, after their hot spots have
    // been centred.
    if (mode) {
        mode->addSprite(pHighlighted);
        mode->addSprite(pLocked);
        mode->addSprite(pNormal);
    }
}
