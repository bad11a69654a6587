#ifndef DRAVONIK_PLAYMODE_H
#define DRAVONIK_PLAYMODE_H

#include "gamemode.h"

#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/random.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

class AnimSprite;
class ClockManager;
class Image;
class Label;
class ParticleEmitter;
class PuzzleReference;
class Sprite;
class SuspendableMode;
class Timer;
class UiManager;
struct Suspect;

// The base of every screen on which a case is played: the city map, the
// single-puzzle step and the scenes. It builds the play screen's HUD (case
// clock, score, hint counter, magnifier, menu and help buttons, instruction
// panel), keeps the scene's statistics and their copy in the current
// profile, answers the in-game commands, passes a leave on (the quit flag)
// and ends a finished scene with its summary. The step's saved state lives in
// the profile under the step key "type::scene", fixed at construction. Put-
// aside sub-modes in m_hSuspended are owned; pending modes and suspects are
// borrowed.
class PlayMode : public GameMode {
public:
    // Command ids of the HUD and the in-game menu.
    enum {
        CMD_HELP = 1,
        CMD_MENU = 2,
        CMD_HINT = 3,
        CMD_LENS = 6,
        CMD_OPTIONS = 50000,
        CMD_LEAVE = 50003
    };

    PlayMode(const char* gameType, const char* sceneName);
    ~PlayMode() override;

    void onBeginMode() override;
    // Passes a pending leave on; otherwise ends a finished scene.
    void onBecomeTop() override;
    // Opens the in-game menu over a scene or puzzle, at most one.
    void onAppDeactivate() override;
    void update(float dt) override;
    // Every key release is taken, so none reaches the modes below.
    bool onKeyUp(int key, int modifiers) override;
    void onCustomMessage(int id) override;

    // Never called; kept so the hooks below stay in their order.
    virtual void reservedHook();
    // Copies the scene's statistics and the case's score and hints into the
    // current profile; subclasses add their step state under getStepKey().
    virtual void saveState();
    virtual void restoreState();
    // Ends every mode above this one and shows the summary; this mode ends
    // when it is top again. statistics: see SummaryMode.
    virtual void finishScene(int sceneKind, TVK::List<int> statistics);
    // Reveals one unfound item; the base has none and answers false.
    virtual bool showHint();
    virtual void showInstructionImage(const TVK::SmartPtr<Image>& image);
    // The effect at a found item; none in the base.
    virtual void playItemExplosion(const TVK::SmartPtr<Sprite>& item);

    // Changes the kind (and so the help page); the step key stays.
    void setGameType(const char* gameType);
    int getScore() const;
    void setScore(int score);
    void refreshScore();
    void addHintsUsed(int count) { m_nHintsUsed += count; }
    void addHintsFound(int count) { m_nHintsFound += count; }
    void addBonusPoints(int points) { m_nBonusPoints += points; }
    // Takes effect at the next begin.
    void setHintCounterShown(bool shown) { m_bShowHintCounter = shown; }
    void setFinished(bool finished) { m_bFinished = finished; }
    void setSkipEffects(bool skip) { m_bSkipEffects = skip; }
    bool isTimeUp() const;
    void setClockRunning(bool running);
    // Same seed on every visit: the one stored in the profile under key, or
    // a fresh one stored there.
    void seedSceneRandom(const char* key);
    // Plays pattern formatted with 1 .. count as the music playlist.
    void setMusicPlaylist(const char* pattern, int count);
    // Variants base_1, base_2, ... each present as "_%d_p" or "_%d_f";
    // none throws AssertFailException "nTotalImgs > 0".
    int countImageVariants(const char* baseName);
    void addOuterFrame();
    // The string-table text "Instructions" + key in the left panel.
    void showInstructions(const char* key);

    const TVK::String& getGameType() const { return m_sGameType; }
    const TVK::String& getSceneName() const { return m_sSceneName; }
    const TVK::String& getStepKey() const { return m_sStepKey; }
    bool isFinished() const { return m_bFinished; }
    bool isAborted() const { return m_bAborted; }
    bool isSkipEffects() const { return m_bSkipEffects; }
    int getHintsUsed() const { return m_nHintsUsed; }
    int getHintsFound() const { return m_nHintsFound; }
    int getBonusPoints() const { return m_nBonusPoints; }
    float getSceneTime() const { return m_fSceneTime; }
    TVK::Random& getRandom() { return m_random; }
    TVK::SmartPtr<UiManager> getUi() const { return m_pUi; }
    TVK::SmartPtr<ClockManager> getClock() const { return m_pClock; }
    TVK::SmartPtr<Label> getInstructionLabel() const { return m_pInstructionLabel; }
    TVK::SmartPtr<Sprite> getInstructionImage() const { return m_pInstructionImage; }

protected:
    int32_t m_nScriptValue;  // the scene scripts' own
    TVK::String m_sTitle;
    TVK::String m_sDescription;
    float m_fClockAtStart;
    int32_t m_nBonusPoints;
    int32_t m_nScoreAtStart;
    // The HUD counts through pointers to these two.
    int32_t m_nHintsFound;
    int32_t m_nHintsUsed;
    bool m_bHatFound;
    TVK::SmartPtr<Sprite> m_pWallpaper;
    TVK::SmartPtr<ClockManager> m_pClock;
    TVK::SmartPtr<UiManager> m_pUi;
    // Ends the mode the next time it becomes top.
    bool m_bFinished;
    // The given-up flag; its address is the done flag of launched puzzles.
    bool m_bAborted;
    bool m_bShowSuspects;
    bool m_bShowSummary;
    bool m_bFlyItems;
    bool m_bShowLabels;
    bool m_bSpawnScore;
    bool m_bFastEnding;
    int32_t m_nWrongClicks;
    float m_fWrongClickTime;
    TVK::List<TVK::SmartPtr<ParticleEmitter>> m_lEmitters;
    TVK::SmartPtr<Label> m_pInstructionLabel;
    TVK::SmartPtr<Sprite> m_pInstructionImage;
    TVK::SmartPtr<Timer> m_pQueueTimer;
    TVK::List<GameMode*> m_lPendingModes;  // not owned
    bool m_bShowHintCounter;
    TVK::Hash<TVK::String, SuspendableMode*> m_hSuspended;  // owned
    TVK::String m_sMusicFormat;
    int32_t m_nMusicCount;
    TVK::String m_sGameType;
    TVK::String m_sSceneName;
    // A launcher's sub-scene: leaving neither saves nor sets the quit flag.
    bool m_bNoSaveOnLeave;
    // The step was played before: no scoring, speeches or opening sounds.
    bool m_bSkipEffects;
    TVK::SmartPtr<Sprite> m_pFlyingItem;
    TVK::Random m_random;
    TVK::String m_sSceneScript;
    TVK::String m_sStepKey;
    TVK::List<PuzzleReference*> m_lPuzzleRefs;
    float m_fSinceLastFind;
    bool m_bDifferencesFlag;  // the differences scenes' own
    float m_fSceneTime;
    TVK::Hash<TVK::String, Suspect*> m_hSuspects;  // not owned
    TVK::List<Suspect*> m_lSuspects;               // not owned
    Suspect* m_pPendingSuspect;
    TVK::List<TVK::SmartPtr<AnimSprite>> m_lSuspectGlows;

private:
    PlayMode(const PlayMode&) = delete;
    PlayMode& operator=(const PlayMode&) = delete;

    // Shows "TIP_03" once per profile to a player who seems stuck.
    void checkStuckTip();
};

#endif
