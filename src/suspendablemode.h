#ifndef DRAVONIK_SUSPENDABLEMODE_H
#define DRAVONIK_SUSPENDABLEMODE_H

#include "tvk2/str.h"

class PlayMode;

// The second base of every mode that a play mode launches on the player's
// behalf (puzzles and sub-scenes): it ties the mode to its owner and launch
// cookie and reports its end to the owner, solved (onNotify 4 with the
// cookie) or put aside (onNotify 5 with this object). A put-aside mode leaves
// the stack alive and belongs to its owner's put-aside table, which deletes
// it through this base. Must be mixed into a GameMode (AssertFailException
// "pMode" otherwise).
class SuspendableMode {
public:
    SuspendableMode();
    virtual ~SuspendableMode();

    // Adds the mode's hints used and found to the owner, once.
    virtual void reportStats() = 0;
    // Allows or forbids putting the mode aside, showing or hiding its control.
    virtual void setSolveLaterEnabled(bool enabled) = 0;

    // stepName: the lower-cased puzzle id, the key of the owner's table.
    void init(PlayMode* owner, const char* stepName, void* cookie);
    TVK::String getName() const { return m_sStepName; }
    // Puts the mode aside to be solved later; nothing while that is forbidden.
    void suspend();
    // The mode was solved (or skipped): counts toward a free skip, tells the
    // owner and ends the mode.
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
