#include "suspendablemode.h"

#include "clockmanager.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "playmode.h"
#include "uimanager.h"

#include "gamemode.h"
#include "label.h"
#include "sprite.h"

#include "tvk2/error.h"

#include <cstdint>

SuspendableMode::SuspendableMode()
    : m_pOwner(nullptr), m_pCookie(nullptr), m_bCanSolveLater(true), m_bStatsReported(false)
{
}

SuspendableMode::~SuspendableMode()
{
}

void SuspendableMode::init(PlayMode* owner, const char* stepName, void* cookie)
{
    m_pOwner = owner;
    m_sStepName = stepName;
    m_pCookie = cookie;
}

void SuspendableMode::suspend()
{
    TVK_TRACE();
    // A mode parked without an owner would be off the stack and in nobody's
    // table: lost for good.
    if (!m_bCanSolveLater || !m_pOwner)
        return;
    GameMode* pMode = dynamic_cast<GameMode*>(this);
    TVK_ASSERT(pMode);
    m_pOwner->onNotify(NOTIFY_PUT_ASIDE, reinterpret_cast<intptr_t>(this));
    pMode->suspendMode();
}

void SuspendableMode::complete()
{
    TVK_TRACE();
    GameMode* pMode = dynamic_cast<GameMode*>(this);
    TVK_ASSERT(pMode);
    DravonikPlayer* player = g_pCurrentPlayer;
    TVK_ASSERT(player);
    player->m_bStepCompleted = true;

    // A case counts as solved once the next one is open; the last case has
    // no next one and a flag of its own.
    const bool solved = g_nCurrentCase >= DravonikPlayer::CASE_COUNT ? player->m_bLastCaseSolved
                                                                      : player->m_lCaseUnlocked.at(g_nCurrentCase);
    if (!player->m_bSkipUsed && !solved)
        ++player->m_nSkipProgress;
    // At or above: a stored count past the mark still earns its skip.
    if (player->m_nSkipProgress >= COMPLETIONS_PER_SKIP) {
        player->m_nSkipProgress = 0;
        ++player->m_nSkips;
    }

    if (m_pOwner)
        m_pOwner->onNotify(NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(m_pCookie));
    pMode->endMode();
}
