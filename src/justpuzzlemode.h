#ifndef DRAVONIK_JUSTPUZZLEMODE_H
#define DRAVONIK_JUSTPUZZLEMODE_H

#include "playmode.h"

#include "tvk2/str.h"

// A step of the case that is one puzzle on its own: the play screen's frame
// and HUD without a hint counter, under the puzzle that it launches through
// its own launcher. Its puzzle cannot be put aside. The case clock runs while
// the step itself is on top; the step ends as soon as it is top again with
// nothing left to show, whatever became of the puzzle. Made and pushed by the
// city map, which reads the profile's step-completed flag afterwards.
class JustPuzzleMode : public PlayMode {
public:
    // The reply of the out-of-time dialog, which the step ignores.
    enum { OUT_OF_TIME_REPLY = 1000 };

    explicit JustPuzzleMode(const char* puzzleId);
    ~JustPuzzleMode() override;

    // Frame and HUD, then launches the puzzle with this step as the cookie.
    void onBeginMode() override;
    // Ends the step once the queue is empty; first tells the player when the
    // clock ran out inside the puzzle.
    void onBecomeTop() override;
    // Shows the puzzle; the out-of-time dialog when the clock ran out.
    void update(float dt) override;
    // Escape opens the in-game menu; every key release is taken.
    bool onKeyUp(int key, int modifiers) override;

    const TVK::String& getPuzzleId() const { return m_sPuzzleId; }

private:
    // The out-of-time dialog and its sound.
    void tellOutOfTime();

    TVK::String m_sPuzzleId;
    bool m_bToldOutOfTime;
};

#endif
