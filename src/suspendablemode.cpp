#include "suspendablemode.h"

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
