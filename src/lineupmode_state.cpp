// The suspects scene's grid rules, its start shuffle and the arrangement it
// keeps in the profile.
#include "lineupmode.h"

#include "dvhelpers.h"
#include "dvlimits.h"
#include "dvplayer.h"

#include "gameapp.h"

#include "tvk2/error.h"

#include <cstdlib>

namespace {

// A saved cell: row x CELL_ROW + column.
const int32_t CELL_ROW = 256;
// Random swaps made between two looks at the arrangement in shuffleSuspects.
const int32_t SWAPS_PER_ROUND = 20;

// MOVE_BONUS rows rise by ratio: moveBonus takes the factor of the first row whose ratio the
// player's ratio does not exceed, and no factor above a ratio of 1.
struct MoveBonusRow {
    float fRatio;
    float fFactor;
};
const MoveBonusRow MOVE_BONUS[] = {{0.0f, 0.1f},  {0.2f, 0.05f},  {0.4f, 0.025f}, {0.5f, 0.0f},
                                   {0.6f, -0.025f}, {0.8f, -0.05f}, {1.0f, -0.1f}};

}  // namespace

// Minutes in the scene when the points are scored, and their share.
const PlayMode::SpeedRow SuspectsMode::SPEED_TABLE[PlayMode::SPEED_ROWS] = {
    {1.0f, 0.5f}, {2.0f, 0.25f}, {3.0f, 0.1f}, {4.0f, 0.0f}, {5.0f, -0.1f}, {6.0f, -0.25f}, {0.0f, -0.5f},
};

// Screen centre of a cell: 140 pixels per column from 330 for 3 columns or 300 otherwise, and 180
// per row from 150 for 3 rows or 200 otherwise; e.g. column 3, row 1 of a 4 x 2 grid is (720,
// 380).
Point SuspectsMode::gridPosition(int columns, int rows, int column, int row)
{
    const int x = (columns == 3 ? 330 : 300) + 140 * column;
    const int y = (rows == 3 ? 150 : 200) + 180 * row;
    return Point(static_cast<float>(x), static_cast<float>(y));
}

Point SuspectsMode::gridPosition(int column, int row) const
{
    return gridPosition(m_nColumns, m_nRows, column, row);
}

// A cell outside the categories' ranges counts as not placed; otherwise the suspect must carry
// both of its cell's categories.
bool SuspectsMode::isPlaced(const SMSuspect* suspect) const
{
    const int32_t column = suspect->nPos[0];
    const int32_t row = suspect->nPos[1];
    if (column < 0 || column >= m_lCategories[AXIS_COLUMNS].size() || row < 0 ||
        row >= m_lCategories[AXIS_ROWS].size())
        return false;
    return suspect->hasAttribute(m_lCategories[AXIS_COLUMNS].at(column)) &&
           suspect->hasAttribute(m_lCategories[AXIS_ROWS].at(row));
}

int SuspectsMode::countPlacedSuspects() const
{
    int placed = 0;
    for (TVK::ListNode<SMSuspect*>* n = m_lSuspects.getHead(); n; n = n->next)
        placed += isPlaced(n->value) ? 1 : 0;
    return placed;
}

// The asserts hold the rule the other methods keep: the suspect list is in cell order, row by row,
// with each nPos matching its index.
bool SuspectsMode::isGridSolved() const
{
    int32_t k = 0;
    for (TVK::ListNode<SMSuspect*>* n = m_lSuspects.getHead(); n; n = n->next, ++k) {
        const SMSuspect* pSP = n->value;
        TVK_ASSERT(pSP->nPos[0] == k % m_nColumns);
        TVK_ASSERT(pSP->nPos[1] == k / m_nColumns);
        if (!isPlaced(pSP))
            return false;
    }
    return true;
}

// Null when every suspect is placed; otherwise any misplaced one, chosen by rand().
SMSuspect* SuspectsMode::pickMisplacedSuspect() const
{
    TVK::List<SMSuspect*> misplaced;
    for (TVK::ListNode<SMSuspect*>* n = m_lSuspects.getHead(); n; n = n->next)
        if (!isPlaced(n->value))
            misplaced.append(n->value);
    if (misplaced.isEmpty())
        return nullptr;
    return misplaced.at(rand() % misplaced.size());
}

// Ids are compared exactly; findSuspectNoCase below compares them lower-cased.
SMSuspect* SuspectsMode::findSuspect(const char* id) const
{
    for (TVK::ListNode<SMSuspect*>* n = m_lSuspects.getHead(); n; n = n->next)
        if (n->value->id == id)
            return n->value;
    return nullptr;
}

SMSuspect* SuspectsMode::findSuspectNoCase(const char* id) const
{
    const TVK::String wanted = TVK::String(id).toLower();
    for (TVK::ListNode<SMSuspect*>* n = m_lSuspects.getHead(); n; n = n->next)
        if (n->value->id.toLower() == wanted)
            return n->value;
    return nullptr;
}

// The first suspect marked culprit, or null.
SMSuspect* SuspectsMode::findCulprit() const
{
    for (TVK::ListNode<SMSuspect*>* n = m_lSuspects.getHead(); n; n = n->next)
        if (n->value->bCulprit)
            return n->value;
    return nullptr;
}

// Suspects neither ruled out nor the culprit, in list order.
TVK::List<SMSuspect*> SuspectsMode::remainingInnocents() const
{
    TVK::List<SMSuspect*> innocents;
    for (TVK::ListNode<SMSuspect*>* n = m_lSuspects.getHead(); n; n = n->next)
        if (!n->value->bRuledOut && !n->value->bCulprit)
            innocents.append(n->value);
    return innocents;
}

// The ratio measures swaps beyond suspects - 1. For 12 suspects, 16 swaps give 5/11 = 0.45, first
// within the 0.5 row, factor 0; 11 swaps give 0 and factor 0.1, so base 1000 gives 100. Fewer than
// 2 suspects give 0, as does a ratio above 1.
int SuspectsMode::moveBonus(int base, int suspects, int swaps)
{
    if (suspects < 2)
        return 0;
    const float ratio = static_cast<float>(swaps - suspects + 1) / static_cast<float>(suspects - 1);
    for (const MoveBonusRow& row : MOVE_BONUS)
        if (ratio <= row.fRatio)
            return static_cast<int>(static_cast<float>(base) * row.fFactor);
    return 0;
}

// With 12 suspects: 4 or fewer remaining asks for the similar picture, more than 8 for the very
// different one, and 5 to 8 for the different one.
int SuspectsMode::difficulty(int remaining, int suspects)
{
    if (remaining <= suspects / 3)
        return SMSuspect::ITEM_SIMILAR;
    if (remaining > (2 * suspects) / 3)
        return SMSuspect::ITEM_VERY_DIFFERENT;
    return SMSuspect::ITEM_DIFFERENT;
}

// Each pick scores 100 plus a bonus of 50 for each remaining suspect beyond the wrong picks, plus
// 50: 5 remaining and 2 wrong picks give 100 + 200 = 300; the bonus never goes below 0.
int SuspectsMode::pickPoints(int remainingAfter, int wrongPicks)
{
    const int bonus = (remainingAfter - wrongPicks + 1) * 50;
    return 100 + (bonus > 0 ? bonus : 0);
}

void SuspectsMode::shuffleSuspects()
{
    TVK_TRACE();
    const int32_t n = m_lSuspects.size();
    if (n < 2)
        return;
    // A suspect that fits every cell is placed wherever it stands: keep the
    // best start found in a bounded number of rounds.
    TVK::List<SMSuspect*> best;
    // Starting above n makes the first round always the best so far.
    int bestPlaced = n + 1;
    for (int round = 0; round < SHUFFLE_ROUNDS; ++round) {
        for (int i = 0; i < SWAPS_PER_ROUND; ++i) {
            const int32_t a = m_random.nextInt(0, n - 1);
            const int32_t b = m_random.nextInt(0, n - 1);
            if (a != b)
                m_lSuspects.swap(a, b);
        }
        // nPos is rewritten from the list order after each round because isPlaced reads it.
        int32_t k = 0;
        for (TVK::ListNode<SMSuspect*>* node = m_lSuspects.getHead(); node; node = node->next, ++k) {
            node->value->nPos[0] = k % m_nColumns;
            node->value->nPos[1] = k / m_nColumns;
        }
        const int placed = countPlacedSuspects();
        // A start with no suspect in place ends the search at once; otherwise the best start found
        // is restored below.
        if (placed == 0)
            return;
        if (placed < bestPlaced) {
            bestPlaced = placed;
            best = m_lSuspects;
        }
    }
    GameApp::log("WARNING : scene \"%s\": no start with every suspect out of place after %d rounds; %d start in "
                 "place\n",
                 m_sScene.c_str(), static_cast<int>(SHUFFLE_ROUNDS), bestPlaced);
    m_lSuspects = best;
    int32_t k = 0;
    for (TVK::ListNode<SMSuspect*>* node = m_lSuspects.getHead(); node; node = node->next, ++k) {
        node->value->nPos[0] = k % m_nColumns;
        node->value->nPos[1] = k / m_nColumns;
    }
}

void SuspectsMode::saveState()
{
    TVK_TRACE();
    PlayMode::saveState();
    MinigameState* state = currentPlayer()->getMinigameState(m_sStepKey);
    state->clear();
    for (TVK::ListNode<SMSuspect*>* n = m_lSuspects.getHead(); n; n = n->next) {
        // e.g. column 2 of row 1 is saved as 1 x 256 + 2 = 258.
        state->m_lValues.append(n->value->nPos[1] * CELL_ROW + n->value->nPos[0]);
        state->m_lStrings.append(n->value->id);
    }
    // The swaps of this scene follow its cells; the profile's field keeps the
    // last scene's count.
    state->m_lValues.append(m_nSwaps);
    currentPlayer()->m_nSuspectMoves = m_nSwaps;
}

void SuspectsMode::restoreState()
{
    TVK_TRACE();
    PlayMode::restoreState();
    // Cleared first so it stays false whenever the saved arrangement is ignored.
    m_bArrangementRestored = false;
    m_nState = STATE_HEADERS;
    DravonikPlayer* player = currentPlayer();
    const MinigameState* state = player->getMinigameState(m_sStepKey);
    const int32_t n = m_lSuspects.size();
    const int32_t cells = m_nColumns * m_nRows;
    const TVK::List<int32_t>& values = state->m_lValues;
    const TVK::List<TVK::String>& ids = state->m_lStrings;

    // One cell per id; the swap count follows when this scene wrote it.
    TVK::String problem;
    // Checking the counts first keeps the loop below inside both lists.
    if (ids.size() != n || (values.size() != n && values.size() != n + 1))
        problem = TVK::String::format("%d ids and %d values for %d suspects", ids.size(), values.size(), n);
    // One slot per cell, filled by cell index; n equals the cell count once the script has been
    // checked.
    TVK::List<SMSuspect*> order;
    for (int32_t c = 0; c < cells; ++c)
        order.append(nullptr);
    for (int32_t k = 0; k < n && problem.isEmpty(); ++k) {
        SMSuspect* suspect = findSuspect(ids.at(k).c_str());
        const int32_t v = values.at(k);
        // Decodes the saved value: 258 gives column 2, row 1.
        const int32_t column = v % CELL_ROW;
        const int32_t row = v / CELL_ROW;
        if (!suspect)
            problem = TVK::String::format("no suspect \"%s\" in the script", ids.at(k).c_str());
        else if (order.indexOf(suspect) >= 0)
            problem = TVK::String::format("suspect \"%s\" twice", ids.at(k).c_str());
        else if (v < 0 || column >= m_nColumns || row >= m_nRows)
            problem = TVK::String::format("cell %d of \"%s\" is outside the grid", v, ids.at(k).c_str());
        else if (order.at(column + row * m_nColumns))
            problem = TVK::String::format("cell %d taken twice", v);
        else
            order.set(column + row * m_nColumns, suspect);
    }
    // Any problem leaves the script's order in place and starts the swap count again from 0.
    if (!problem.isEmpty()) {
        GameApp::log("WARNING : scene \"%s\": saved arrangement under \"%s\" ignored: %s\n", m_sScene.c_str(),
                     m_sStepKey.c_str(), problem.c_str());
        m_nSwaps = 0;
        return;
    }
    m_lSuspects = order;
    int32_t k = 0;
    // Positions follow the restored order, keeping the cell-order rule isGridSolved asserts.
    for (TVK::ListNode<SMSuspect*>* node = m_lSuspects.getHead(); node; node = node->next, ++k) {
        node->value->nPos[0] = k % m_nColumns;
        node->value->nPos[1] = k / m_nColumns;
    }
    // Within play's reach: the move bonus subtracts from it.
    m_nSwaps = Limits::clampCount(values.size() == n + 1 ? values.last() : player->m_nSuspectMoves);
    m_bArrangementRestored = true;
}
