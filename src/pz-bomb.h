#ifndef DRAVONIK_PZ_BOMB_H
#define DRAVONIK_PZ_BOMB_H

#include "pzmode.h"

#include "point.h"
#include "timer.h"

#include "tvk2/list.h"
#include "tvk2/random.h"
#include "tvk2/refcount.h"

#include <cstdint>

class CustomButton;
class Sprite;

enum EPzBombColor { PZ_BOMB_BLUE = 0, PZ_BOMB_GREEN = 1, PZ_BOMB_RED = 2, PZ_BOMB_YELLOW = 3 };

// The rule of the bomb, apart from its pictures: a sequence of ten colours
// out of four; level n plays the first n on a grid of ten lights, the player
// enters them back, and ten right in level 10 win. A wrong colour blinks the
// grid red, draws a new sequence and starts again from level 1 after a wait
// the restart ends early. Driven by frame time and presses; what it shows is
// read from its state, and what it does once (sounds, the door, the end) is
// collected as events for the puzzle to act on.
class BombSequence {
public:
    enum { CELLS = 10, COLOURS = 4, ROW_CELLS = 5 };
    enum Phase {
        PHASE_PLAYBACK = 0,
        PHASE_INPUT = 1,
        PHASE_WAITING = 2,
        PHASE_COMPLETE = 3,
        PHASE_FAILED = 4,
        PHASE_WINNING = 5,
        PHASE_WON = 500
    };
    // A cell's light: a colour, or one of these.
    enum { LIGHT_WHITE = 4, LIGHT_BLACK = 5 };
    // What happened once, in order; beeps carry their colour.
    enum EventKind {
        EVENT_BEEP,
        EVENT_INCORRECT,
        // The door closes and opens again a moment later.
        EVENT_DOOR_CYCLE,
        // The restart: the door opens again.
        EVENT_DOOR_OPEN,
        EVENT_WON
    };
    struct Event {
        EventKind kind;
        int32_t colour;
    };
    struct Light {
        int32_t look = LIGHT_WHITE;
        bool blinking = false;
        // Counts the times the cell was given a light, the same or not.
        int32_t serial = 0;
    };

    // random: drawn from for each new sequence; must outlive the model.
    explicit BombSequence(TVK::Random& random);

    // A new sequence at level 1, the grid white, the first colour 2.3 s on.
    void start();
    // One frame of dt seconds.
    void update(float dt);
    // A colour button pressed: queued while in input and there is room for
    // the colours the level still wants; false when ignored.
    bool press(EPzBombColor colour);
    // The restart button: the wait ends at once.
    void restart();

    // The events since the last call, oldest first.
    TVK::List<Event> takeEvents();

    int32_t getPhase() const { return m_nPhase; }
    int32_t getLevel() const { return m_nLevel; }
    int32_t getCorrectInLevel() const { return m_nCorrect; }
    bool isSolved() const { return m_bSolved; }
    bool areButtonsEnabled() const { return m_bButtonsEnabled; }
    // Counts the times the buttons were switched, on or off: each switch
    // also lets a pressed picture up.
    int32_t getButtonsSerial() const { return m_nButtonsSerial; }
    bool isRestartEnabled() const { return m_bRestartEnabled; }
    bool isRestartShown() const { return m_bRestartShown; }
    int32_t getPendingCount() const { return m_lPending.size(); }
    EPzBombColor getColour(int32_t cell) const { return m_sequence[cell]; }
    const Light& getLight(int32_t cell) const { return m_lights[cell]; }

private:
    void newSequence();
    void startLevel();
    bool isComplete() const { return m_nCorrect == CELLS; }
    void setLight(int32_t cell, int32_t look, bool blinking = false);
    void fillGrid();
    void setAll(int32_t look, bool blinking);
    // Row-major: column + 1, at the end of a row the next row's start.
    static int32_t advance(int32_t& row, int32_t& column);
    void playback();
    void judgeInput();
    void endFailure();
    void event(EventKind kind, int32_t colour = 0);

    TVK::Random& m_random;
    EPzBombColor m_sequence[CELLS];
    Light m_lights[CELLS];
    int32_t m_nPhase;
    bool m_bSolved;
    int32_t m_nCorrect;
    int32_t m_nInputRow;
    int32_t m_nInputColumn;
    int32_t m_nPlayed;
    int32_t m_nLevel;
    int32_t m_nPlayRow;
    int32_t m_nPlayColumn;
    bool m_bInputPending;
    bool m_bGridPending;
    bool m_bButtonsEnabled;
    int32_t m_nButtonsSerial;
    bool m_bRestartEnabled;
    bool m_bRestartShown;
    Timer m_step;
    Timer m_leadIn;
    Timer m_end;
    Timer m_restart;
    TVK::List<EPzBombColor> m_lPending;
    TVK::List<Event> m_lEvents;
};

// The bomb ("c09_bomb"): BombSequence on a bomb behind a sliding door, with
// four colour buttons and a restart button. Keeps nothing in the profile; a
// puzzle put aside keeps its state in memory.
class PuzzleBomb : public PuzzleMode {
public:
    enum {
        MSG_BOMB_RESTART = 10,
        BODY_DEPTH = 0,
        LIGHT_DEPTH = 1,
        BUTTON_DEPTH = 2,
        DOOR_DEPTH = 3,
        FRAME_PICTURE_DEPTH = 4
    };

    PuzzleBomb(bool* doneFlag, const char* id);
    ~PuzzleBomb() override;

    void onBeginMode() override;
    void update(float dt) override;
    // Every key press is taken.
    bool onKeyDown(int key, int modifiers) override;
    // A left press on a shown colour button while entering colours.
    bool onMouseButtonDown(int button, int x, int y) override;
    // Any button lets a held colour button up.
    bool onMouseButtonUp(int button, int x, int y) override;
    void onCustomMessage(int id) override;

    // The screen point of a cell's light (its picture's corner).
    static Point lightPosition(int32_t cell);
    static const char* colourName(int32_t colour);

    const BombSequence& getSequence() const { return m_sequence; }
    Point getOrigin() const { return m_origin; }
    // By colour; the normal pictures.
    const TVK::List<TVK::SmartPtr<Sprite>>& getButtons() const { return m_lButtons; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getPressedButtons() const { return m_lPressed; }
    TVK::SmartPtr<Sprite> getLightSprite(int32_t cell) const { return m_lights[cell]; }
    TVK::SmartPtr<Sprite> getDoor() const { return m_pDoor; }
    TVK::SmartPtr<Sprite> getOverlay() const { return m_pOverlay; }
    TVK::SmartPtr<CustomButton> getRestartButton() const { return m_pRestart; }
    int32_t getHeldButton() const { return m_nHeld; }

private:
    // The pictures follow the model: lights, buttons, restart button.
    void syncPictures();
    void moveDoor(float delay, const Point& from, const Point& to);
    void releaseHeld();

    TVK::Random m_bombRandom;
    BombSequence m_sequence;
    Point m_origin;
    TVK::SmartPtr<Sprite> m_pDoor;
    TVK::SmartPtr<Sprite> m_pOverlay;
    TVK::List<TVK::SmartPtr<Sprite>> m_lButtons;
    TVK::List<TVK::SmartPtr<Sprite>> m_lPressed;
    TVK::SmartPtr<Sprite> m_lights[BombSequence::CELLS];
    int32_t m_lightSerials[BombSequence::CELLS];
    int32_t m_nButtonsSerial;
    TVK::SmartPtr<CustomButton> m_pRestart;
    int32_t m_nHeld;
};

#endif
