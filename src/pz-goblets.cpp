/*
 * Turns the memory game into the goblet-cupboard version, with doors that slide to uncover the
 * cards. After the cards are laid, it records each card back's position and full picture in table
 * order. On every card sync after that, it rebuilds the visible strip of each door the table marks
 * as moved.
 */
#include "pz-goblets.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "audiodriver.h"
#include "custombutton.h"
#include "image.h"
#include "sprite.h"

#include "tvk2/error.h"

namespace {

const int32_t BOTTOM_LEFT = 0x11;

}  // namespace

PuzzleGoblets::PuzzleGoblets(bool* doneFlag, const char* id) : PuzzleMemory(doneFlag, id)
{
    m_sBackground = "c10_goblets";
    m_sBack = "c10_goblets_door";
    // Face pictures c10_goblet1_a to c10_goblet10_a, matching m_nPictureCount.
    for (int32_t i = 1; i <= 10; ++i)
        m_lFaceNames.append(TVK::String::format("c10_goblet%d_a", i));
    m_nCardCount = 20;
    m_nPictureCount = 10;
    m_nColumns = 5;
    m_nGridX = 72;
    m_nGridY = 125;
    m_nStepX = 115;
    m_nStepY = 120;
    m_nHotspotFlags = 52;
    m_fJudgeDelay = 1.0f;
    m_bDoors = true;
}

void PuzzleGoblets::onBeginMode()
{
    TVK_TRACE();
    PuzzleMemory::onBeginMode();
    addSprite(new Sprite("c10_goblets_frame", m_backgroundPosition, FRAME_DEPTH));
}

void PuzzleGoblets::onCardsLaid()
{
    // Cleared first, so laying the cards again does not pile up stale doors; entry i belongs to
    // card i.
    m_doors.clear();
    for (int32_t i = 0; i < m_lCards.size(); ++i) {
        const MemoryPiece* card = m_lCards.at(i);
        GobletDoor door;
        door.x = card->back->getX();
        door.y = card->back->getY();
        door.picture = card->back->getImage();
        m_doors.push_back(door);
    }
}

const GobletDoor& PuzzleGoblets::doorOf(const MemoryPiece* card) const
{
    const int32_t i = indexOf(card);
    TVK_ASSERT(i >= 0);
    return m_doors.at(i);
}

void PuzzleGoblets::cutDoor(int32_t card)
{
    const GobletDoor& door = m_doors.at(card);
    const int32_t width = door.picture->getWidth();
    const int32_t height = door.picture->getHeight();
    const int32_t from = static_cast<int32_t>(width * m_pTable->door(card).open);
    // The part beyond the picture's right edge stays empty.
    TVK::SmartPtr<Image> part = door.picture->subImage(from, 0, width, height);
    part->alignHotspot(BOTTOM_LEFT);
    Sprite* back = m_lCards.at(card)->back.get();
    back->setImage(part);
    back->setPosition(door.x - width / 2, door.y);
}

void PuzzleGoblets::syncCards()
{
    PuzzleMemory::syncCards();
    // Doors not flagged as moved keep their current picture.
    for (int32_t i = 0; i < m_pTable->size(); ++i)
        if (m_pTable->door(i).moved)
            cutDoor(i);
}
