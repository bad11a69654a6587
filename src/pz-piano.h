#ifndef DRAVONIK_PZ_PIANO_H
#define DRAVONIK_PZ_PIANO_H

#include "pzmode.h"

#include "point.h"
#include "rect.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

#include <cstdint>

class AnimSprite;
class CustomButton;
class Sprite;
class Timer;

// The rule of the toy piano: the tune is played to the player note by note,
// then the player plays it back; a wrong key stops the turn until the tune
// is asked for again. The puzzle sounds the keys the model names.
class PianoTune {
public:
    enum {
        PHASE_MELODY = 0,
        PHASE_PLAYER = 1,
        PHASE_WRONG = 2,
        PHASE_WAIT_RESTART = 3,
        PHASE_SOLVED = 4
    };
    // What a key pressed by the player did.
    enum Press { PRESS_IGNORED, PRESS_RIGHT, PRESS_WRONG, PRESS_COMPLETE };
    enum { KEY_COUNT = 7, MELODY_LENGTH = 11, KEY_TOP = 237, KEY_BOTTOM = 394 };
    static const float NOTE_SECONDS;

    PianoTune();
    ~PianoTune();

    // Key number (0 leftmost) of the tune's note.
    static int melody(int index);
    // Key k's click area relative to the music box's corner.
    static Rect keyArea(int key);
    // The key whose area holds the point (relative to the corner), -1 for none.
    static int keyAt(int x, int y);

    // One frame: the note the tune plays now, -1 for none. Ends the tune
    // (player's turn) and the pause after a wrong key (waiting for restart).
    int tick(float dt);
    // The player's key; only counts in the player's turn.
    Press press(int key);
    // The tune is asked for again.
    void restart();
    // From the first note again, the timer restarted; sets the phase.
    void rewind(int phase);

    int getPhase() const { return m_nPhase; }
    void setPhase(int phase) { m_nPhase = phase; }
    int getPosition() const { return m_nPosition; }

private:
    PianoTune(const PianoTune&) = delete;
    PianoTune& operator=(const PianoTune&) = delete;

    int m_nPhase;
    int m_nPosition;
    TVK::SmartPtr<Timer> m_pTimer;
};

// The toy piano in front of the closed music box ("c11_piano"): the box
// plays a tune on the seven keys and the player plays it back; a wrong key
// jangles all keys and waits for the restart button. The whole tune opens
// the box, which plays its own reward sting instead of the usual one; a
// skip opens it too.
class PuzzlePiano : public PuzzleMode {
public:
    enum { KEY_DEPTH = 3, WRONG_DEPTH = 7, RESTART_DEPTH = 8, RESTART_X = 260, RESTART_Y = 540 };
    enum { SOLVE_LATER_X = 490, SOLVE_LATER_Y = 540, WRONG_NOTE = 7 };

    PuzzlePiano(bool* doneFlag, const char* id);
    ~PuzzlePiano() override;

    void onBeginMode() override;
    // Only the scene's cursor: nothing is kept.
    void onEndMode() override;
    void onBecomeTop() override;
    void update(float dt) override;
    // Any button; always handled.
    bool onMouseButtonDown(int button, int x, int y) override;
    void onCustomMessage(int id) override;
    void onSolved() override;

    const PianoTune& getTune() const { return m_tune; }
    Point getOrigin() const { return m_origin; }
    // Screen click areas, in key order.
    const TVK::List<Rect>& getKeyAreas() const { return m_lKeyAreas; }
    // Keys 0 to 6, then the wrong-note animation.
    const TVK::List<TVK::SmartPtr<AnimSprite>>& getKeys() const { return m_lKeys; }
    TVK::SmartPtr<CustomButton> getRestartButton() const { return m_pRestart; }
    int getKeyChannel() const { return m_nKeyChannel; }
    // The closed box being wiped away over the open one; null before.
    TVK::SmartPtr<Sprite> getOpeningLid() const { return m_pOpeningLid; }

private:
    void playKey(int key, bool stopPrevious);

    PianoTune m_tune;
    TVK::List<TVK::SmartPtr<AnimSprite>> m_lKeys;
    TVK::List<Rect> m_lKeyAreas;
    TVK::SmartPtr<CustomButton> m_pRestart;
    TVK::SmartPtr<Sprite> m_pOpeningLid;
    int m_nKeyChannel;
    Point m_origin;
};

#endif
