#ifndef DRAVONIK_SUSPENDABLEMODE_H
#define DRAVONIK_SUSPENDABLEMODE_H

#include "tvk2/str.h"

class PlayMode;

// The second base of every mode that a play mode launches on the player's
// behalf (puzzles and sub-scenes): it ties the mode to its owner and launch
// cookie and reports its end to the owner, solved (onNotify NOTIFY_COMPLETED
// with the cookie) or put aside (onNotify NOTIFY_PUT_ASIDE with this
// SuspendableMode part). A put-aside mode leaves the stack alive and belongs
// to its owner's put-aside table, which deletes it through this base. Must be
// mixed into a GameMode (AssertFailException "pMode" otherwise).
class SuspendableMode {
public:
    enum { NOTIFY_COMPLETED = 4, NOTIFY_PUT_ASIDE = 5 };
    // Completions without a skip, in a case not yet solved, that earn one
    // more skip.
    enum { COMPLETIONS_PER_SKIP = 8 };

    SuspendableMode();
    virtual ~SuspendableMode();

    // Adds the mode's hints used and found to the owner, once.
    virtual void reportStats() = 0;
    // Allows or forbids putting the mode aside, showing or hiding its control.
    virtual void setSolveLaterEnabled(bool enabled) = 0;

    // stepName: the lower-cased puzzle id, the key of the owner's table.
    void init(PlayMode* owner, const char* stepName, void* cookie);
    TVK::String getName() const { return m_sStepName; }
    PlayMode* getOwner() const { return m_pOwner; }
    void* getCookie() const { return m_pCookie; }
    bool isSolveLaterEnabled() const { return m_bCanSolveLater; }
    bool isStatsReported() const { return m_bStatsReported; }
    // Top mode only. Puts the mode aside to be solved later: the owner files
    // it, the mode leaves the stack without ending. Nothing while that is
    // forbidden, and nothing without an owner, which alone could hold it.
    void suspend();
    // Top mode only. The mode was solved (or skipped): the step counts as
    // completed and toward a free skip, the owner hears of it and the mode
    // ends.
    void complete();

protected:
    PlayMode* m_pOwner;
    TVK::String m_sStepName;
    void* m_pCookie;
    bool m_bCanSolveLater;
    bool m_bStatsReported;

private:
    SuspendableMode(const SuspendableMode&) = delete;
    SuspendableMode& operator=(const SuspendableMode&) = delete;
};

#endif
