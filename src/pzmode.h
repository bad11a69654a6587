#ifndef DRAVONIK_PZMODE_H
#define DRAVONIK_PZMODE_H

#include "gametypes.h"
#include "suspendablemode.h"

#include "gamemode.h"

#include "tvk2/random.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class ClockManager;
class CustomButton;
class PieceDrag;
class Sample;
class UiManager;

// The base of every logic puzzle: a see-through mode over the scene (or
// single-puzzle step) that opened it through its launcher, or over the puzzle
// that made it. It carries the puzzle's own frame (case clock, hint counter,
// menu, help, solve-later and skip buttons), the first-time tip, the hint
// window, the time-out and the solved sting; a concrete puzzle adds its
// pieces and calls onSolved once, and the base completes it. The creator's
// done flag is borrowed: cleared at construction, set by a time-out or by a
// quit without an owner. Solving later is the SuspendableMode flag: a puzzle
// that may not be put aside ignores every request to park it.
class PuzzleMode : public GameMode, public SuspendableMode, public IClueUser {
public:
    // Messages of onCustomMessage, from the buttons, dialogs and the base.
    enum {
        MSG_HELP = 0,
        MSG_MENU = 1,
        MSG_SOLVE_LATER = 2,
        MSG_TIME_OUT = 3,
        MSG_HINT = 4,
        MSG_COMPLETE = 5,
        MSG_SKIP = 6,
        MSG_SKIP_CONFIRMED = 7,
        MSG_RESTART = 10,
        MSG_OPTIONS = 50000,
        MSG_QUIT = 50003
    };

    // doneFlag: the creator's, cleared here; must outlive the puzzle. id: the
    // puzzle id, also its help page, hint and tip.
    PuzzleMode(bool* doneFlag, const char* id);
    ~PuzzleMode() override;

    // The frame; a replaying puzzle parks itself again at once.
    void onBeginMode() override;
    // saveState, then the scene's cursor.
    void onEndMode() override;
    void onBecomeTop() override;
    // Covered by a menu, tip, hint or dialog, or put aside: the pointer's
    // piece goes home, and the clock shows the case's time while it stands.
    void onLoseTop(GameMode* newTop) override;
    void onSuspendMode() override;
    // Opens the in-game menu, at most one.
    void onAppDeactivate() override;
    // Clock, HUD, the time-out, and the completion once the sting is over.
    void update(float dt) override;
    // Escape parks the puzzle where allowed, else opens the in-game menu.
    // Every key release is taken.
    bool onKeyUp(int key, int modifiers) override;
    void onCustomMessage(int id) override;

    // Reports the statistics and completes (SuspendableMode::complete).
    virtual void completePuzzle();
    // Progress kept in the profile; nothing in the base. The base saves on
    // every end and never restores: a puzzle that keeps progress restores
    // it from its own onBeginMode.
    virtual void saveState();
    virtual void restoreState();
    // Called once by the concrete puzzle when the player has solved it.
    virtual void onSolved();

    // The hint window of the puzzle; always spends the hint.
    bool showHint() override;
    // The hints used and found go to the owner once; nothing without one.
    void reportStats() override;
    void setSolveLaterEnabled(bool enabled) override;

    // Before the puzzle begins: the owner replays saved progress, so the
    // puzzle opens without its sound and is put aside at once.
    void setReplaying(bool replaying) { m_bReplaying = replaying; }
    bool isReplaying() const { return m_bReplaying; }
    bool isSolved() const { return m_bSolved; }
    const TVK::String& getId() const { return m_sId; }
    int32_t getHintsUsed() const { return m_nHintsUsed; }
    int32_t getHintsFound() const { return m_nHintsFound; }
    TVK::Random& getRandom() { return m_random; }
    TVK::SmartPtr<ClockManager> getClock() const { return m_pClock; }
    TVK::SmartPtr<UiManager> getUi() const { return m_pUi; }
    TVK::SmartPtr<CustomButton> getSolveLaterButton() const { return m_pSolveLaterButton; }
    TVK::SmartPtr<CustomButton> getSkipButton() const { return m_pSkipButton; }
    // The drag that holds a piece of this puzzle; PieceDrag keeps it.
    PieceDrag* getHeldPiece() const { return m_pHeldPiece; }
    void setHeldPiece(PieceDrag* drag) { m_pHeldPiece = drag; }

protected:
    // Plays the sound that the puzzle waits for before it completes.
    void playSting(const char* sample);

    TVK::SmartPtr<ClockManager> m_pClock;
    TVK::SmartPtr<UiManager> m_pUi;
    // Only while solving later is allowed.
    TVK::SmartPtr<CustomButton> m_pSolveLaterButton;
    TVK::SmartPtr<CustomButton> m_pSkipButton;
    // Concrete puzzles ignore input while it is set.
    bool m_bSolved;
    // The sting's channel; -1 (unset) counts as not playing. The channel is
    // free for other sounds once the sting ends, so the wait is for the
    // sample on it.
    int32_t m_nStingChannel;
    TVK::SmartPtr<Sample> m_pSting;
    TVK::String m_sId;
    // The HUD counts through pointers to these two.
    int32_t m_nHintsFound;
    int32_t m_nHintsUsed;
    bool m_bReplaying;
    // Skipped: the skip has completed the puzzle, whatever the clock left.
    bool m_bSkipped;
    // Seeded from the time: every opening deals anew.
    TVK::Random m_random;
    bool* m_pDoneFlag;  // borrowed

private:
    // Puts the held piece back where it was picked up and hands the puzzle
    // its own release there, as after a press without a move: what the
    // puzzle does on a drop (depth, flags, cursor, sound) stays its own.
    void letGoOfPiece();

    PieceDrag* m_pHeldPiece;  // a member of the concrete puzzle; null for none

    PuzzleMode(const PuzzleMode&) = delete;
    PuzzleMode& operator=(const PuzzleMode&) = delete;
};

#endif
