#ifndef DRAVONIK_MASTERMINDMODE_H
#define DRAVONIK_MASTERMINDMODE_H

#include "color.h"
#include "gamemode.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"

class AnimSprite;
class Sprite;
class Timer;

// The bonus game of the case shelf: a hidden code of four colours out of six
// is found by pouring test tubes into a beaker, four per try; each try is
// marked colour by colour and the player has twelve tries. After a win or
// the last failed try a result window is pushed, and once it closes a new
// code is drawn. No clock, score, hints or saved state: only the first-time
// tips reach the profile. Runs until Escape or the menu button.
class MasterMindMode : public GameMode {
public:
    // The steps of one game.
    enum { STATE_NEW_CODE = 0, STATE_WAITING = 1, STATE_POURING = 2, STATE_JUDGING = 3, STATE_RESET = 4 };
    // The marks of one poured colour.
    enum { MARK_RIGHT = 1, MARK_PRESENT = 2, MARK_ABSENT = 3 };
    enum { COLOUR_COUNT = 6, CODE_LENGTH = 4, MAX_TRIES = 12 };
    // Commands of the buttons.
    enum { CMD_HELP = 0, CMD_MENU = 1 };

    MasterMindMode();
    ~MasterMindMode() override;

    void onBeginMode() override;
    void onEndMode() override;
    void onBecomeTop() override;
    void update(float dt) override;
    // Escape ends the game.
    bool onKeyDown(int key, int modifiers) override;
    // Pours the tube under the pointer while a tube is awaited.
    bool onMouseButtonDown(int button, int x, int y) override;
    void onCustomMessage(int id) override;

    bool codeHasColor(int colour) const;
    // Marks the current try on the board; true when all four are right.
    bool evaluateGuess();

    // The marks of a try, position by position: right, present elsewhere or
    // absent, where a "present" colour that the guess holds more often than
    // the code counts as absent.
    static TVK::List<int> scoreGuess(const TVK::List<int>& code, const TVK::List<int>& guess);

    int getGameState() const { return m_nState; }
    const TVK::List<int>& getCode() const { return m_lCode; }
    const TVK::List<int>& getGuess() const { return m_lGuess; }
    int getTries() const { return m_nTries; }
    bool hasWon() const { return m_bWon; }
    // The marks of every try judged in this game, four per try.
    const TVK::List<int>& getJudged() const { return m_lJudged; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getTubes() const { return m_lTubes; }
    const TVK::List<TVK::SmartPtr<Sprite>>& getMarks() const { return m_lMarks; }
    TVK::SmartPtr<Sprite> getBeakerContent() const { return m_pBeakerContent; }
    TVK::SmartPtr<AnimSprite> getSmoke() const { return m_pSmoke; }

private:
    MasterMindMode(const MasterMindMode&) = delete;
    MasterMindMode& operator=(const MasterMindMode&) = delete;

    void showFirstTimeTips();
    void drawCode();
    // A judged try's pour is over: judge it, or wait for the next tube.
    void finishPour();
    // The judging's delay is over: a result window, or the next try.
    void finishJudging();
    void pour(int tube);
    TVK::SmartPtr<Sprite> addMark(const char* picture, int x, int y);
    // Once, on any free channel.
    void play(const char* sample);

    TVK::List<TVK::SmartPtr<Sprite>> m_lTubes;
    TVK::List<TVK::SmartPtr<Sprite>> m_lPouringTubes;
    TVK::List<int> m_lCode;
    TVK::List<int> m_lGuess;
    TVK::SmartPtr<Sprite> m_pBeaker;
    TVK::SmartPtr<Sprite> m_pBeakerContent;
    TVK::SmartPtr<AnimSprite> m_pExplosion;
    TVK::SmartPtr<AnimSprite> m_pSmoke;
    int m_nState;
    TVK::List<Color> m_lColors;
    TVK::SmartPtr<Timer> m_pTimer;
    TVK::List<TVK::SmartPtr<Sprite>> m_lMarks;
    int m_nTries;
    bool m_bWon;
    TVK::List<int> m_lJudged;
};

#endif
