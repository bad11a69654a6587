/*
 * Sets up the cellar bottle memory game: 24 cards made from twelve faces, c13_bottle1 to
 * c13_bottle12. They lie in eight columns, so three rows, stepped 70 by 150 pixels from (25, 25).
 */
#include "pz-bottles.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "audiodriver.h"
#include "custombutton.h"

PuzzleBottles::PuzzleBottles(bool* doneFlag, const char* id) : PuzzleMemory(doneFlag, id)
{
    m_sBackground = "c13_bottle_bottom";
    m_sBack = "c13_blank_bottle";
    for (int32_t i = 1; i <= 12; ++i)
        m_lFaceNames.append(TVK::String::format("c13_bottle%d", i));
    m_nCardCount = 24;
    m_nPictureCount = 12;
    m_nColumns = 8;
    m_nGridX = 25;
    m_nGridY = 25;
    m_nStepX = 70;
    m_nStepY = 150;
    m_nHotspotFlags = 9;
    m_fJudgeDelay = 1.0f;
}
