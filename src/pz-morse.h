#ifndef DRAVONIK_PZ_MORSE_H
#define DRAVONIK_PZ_MORSE_H

#include "pzmode.h"

#include "point.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

#include <cstdint>

class CustomButton;
class Sprite;
class Timer;

// The rules of the telegraph: a five-letter message in dots and dashes, one
// more letter each round. The model knows what was played and what the
// player keyed; the puzzle moves the tiles and asks it what comes next.
class MorseGame {
public:
    enum { DOT = 0, DASH = 1 };
    enum {
        PHASE_WAITING_TO_PLAY = 0,
        PHASE_PLAYER = 1,
        PHASE_WAITING_FOR_RESTART = 2,
        PHASE_RISING = 3,
        PHASE_SINKING = 4
    };
    typedef TVK::List<int> Letter;
    typedef TVK::List<Letter> Message;

    MorseGame();

    // N O W I N.
    static Message message();

    // One empty letter keyed, phase 0, the puzzle's own playback next.
    void resetInput();
    // Appends the keyed symbol where it belongs: to the last letter while it
    // is shorter than its target letter, else as a new letter. True when the
    // keys are still the start of the message.
    bool judge(int symbol);
    bool isPrefix() const;
    // A prefix holding exactly the symbols of letters 0 to the letter index.
    bool isComplete() const;
    // The round's letters all keyed, the last one in full.
    bool isRoundDone() const;
    bool isMessageDone() const { return m_input.size() == m_target.size(); }

    // The queue's one entry: the symbols of letters 0 to the letter index,
    // or the one symbol just keyed.
    void queueRound();
    void queueSymbol(int symbol);
    bool hasQueuedSymbol() const;
    int takeSymbol();
    void clearQueue() { m_queue.clear(); }
    int queueEntries() const { return m_queue.size(); }
    // Drops the front entry.
    void dropEntry();

    int getPhase() const { return m_nPhase; }
    void setPhase(int phase) { m_nPhase = phase; }
    bool isDemo() const { return m_bDemo; }
    void setDemo(bool demo) { m_bDemo = demo; }
    int getLetterIndex() const { return m_nLetterIndex; }
    void setLetterIndex(int index) { m_nLetterIndex = index; }
    const Message& getInput() const { return m_input; }
    const Message& getTarget() const { return m_target; }
    // The symbols still to be shown, front first; empty when none.
    Letter getQueued() const;
    // How many symbols rounds 0 to index hold together.
    int roundLength(int index) const;

private:
    Message m_input;
    Message m_target;
    Message m_queue;
    int m_nPhase;
    bool m_bDemo;
    int m_nLetterIndex;
};

// The telegraph ("c16_morse"), the bomb's first stage: the key plays the
// message's first letters as rising tiles, and the player repeats them with
// the dot and dash buttons. A wrong symbol sinks the row and waits for the
// restart button, which starts again from the first letter. It cannot be
// skipped.
class PuzzleMorse : public PuzzleMode {
public:
    enum { TILE_X = 330, TILE_Y = 284, TILE_TOP_Y = 256, TILE_STEP = 35 };
    enum { DOT_X = 319, DASH_X = 435, BUTTON_Y = 351, BUTTON_DEPTH = 3, TILE_DEPTH = 1 };
    enum { RESTART_X = 370, RESTART_Y = 500 };
    // The six button pictures, in the order they are kept.
    enum { DOT_DISABLED, DOT_NORMAL, DOT_PUSHED, DASH_DISABLED, DASH_NORMAL, DASH_PUSHED, BUTTON_COUNT };
    static const float START_SECONDS;
    static const float MOVE_SECONDS;
    static const float PAUSE_SECONDS;

    PuzzleMorse(bool* doneFlag, const char* id);
    ~PuzzleMorse() override;

    void onBeginMode() override;
    void update(float dt) override;
    // Always handled; only the left button in the player's turn counts.
    bool onMouseButtonDown(int button, int x, int y) override;
    void onCustomMessage(int id) override;

    const MorseGame& getGame() const { return m_game; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getTiles() const { return m_lTiles; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getButtons() const { return m_lButtons; }
    TVK::SmartPtr<CustomButton> getRestartButton() const { return m_pRestart; }
    Point getOrigin() const { return m_origin; }
    int getTileColumn() const { return m_nTileColumn; }

private:
    void showNextSymbol();
    void sink();
    void setButtonsEnabled(bool enabled);
    void releaseHeldButton();

    MorseGame m_game;
    TVK::List<TVK::SmartPtr<Sprite>> m_lTiles;
    TVK::SmartPtr<Sprite> m_pCurrentTile;
    TVK::List<TVK::SmartPtr<Sprite>> m_lButtons;
    // The normal and pushed pictures of the button pressed last.
    TVK::SmartPtr<Sprite> m_pHeldNormal;
    TVK::SmartPtr<Sprite> m_pHeldPushed;
    TVK::SmartPtr<Timer> m_pStartTimer;
    TVK::SmartPtr<Timer> m_pPauseTimer;
    TVK::SmartPtr<CustomButton> m_pRestart;
    int m_nTileColumn;
    Point m_origin;
};

#endif
