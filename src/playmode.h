#ifndef DRAVONIK_PLAYMODE_H
#define DRAVONIK_PLAYMODE_H

#include "gamemode.h"

#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/random.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>
#include <functional>

class AnimSprite;
class ClockManager;
class CustomButton;
class Image;
class Label;
class ParticleEmitter;
class Sample;
class Sprite;
class ScriptLineReader;
class SuspendableMode;
class Timer;
class UiManager;
struct Suspect;

// A puzzle that a scene script names: the scene opens it when the last of its
// users (the objects or clues that lead to it) is found, or at the end as a
// final puzzle while it is still listed. Owned by the play mode's list.
struct PuzzleReference {
    explicit PuzzleReference(const TVK::String& name) : sName(name), bDone(false), nUsers(0) {}

    TVK::String sName;
    bool bDone;
    // Shown when the puzzle is solved, with the picture when there is one.
    TVK::String sPuzzleSpeech;
    TVK::String sPuzzleSprite;
    int32_t nUsers;
};

// The base of every screen on which a case is played: the city map, the
// single-puzzle step and the scenes. It builds the play screen's HUD (case
// clock, score, hint counter, magnifier, menu and help buttons, instruction
// panel), keeps the scene's statistics and their copy in the current
// profile, answers the in-game commands, passes a leave on (the quit flag)
// and ends a finished scene with its summary. The step's saved state lives in
// the profile under the step key "type::scene", fixed at construction. Put-
// aside sub-modes, pending modes not yet pushed and puzzle references are
// owned; the case's suspects are borrowed.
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
    // The clock stands still under the new top: it shows the case's time,
    // not a digit caught turning.
    void onLoseTop(GameMode* newTop) override;
    // Opens the in-game menu over a scene or puzzle, at most one.
    void onAppDeactivate() override;
    void update(float dt) override;
    // Every key release is taken, so none reaches the modes below.
    bool onKeyUp(int key, int modifiers) override;
    void onCustomMessage(int id) override;
    // SuspendableMode::NOTIFY_PUT_ASIDE files the sub-mode (argument: its
    // SuspendableMode part) in the put-aside table; the base ignores other
    // codes.
    void onNotify(int code, intptr_t argument) override;

    // Never called; kept so the hooks below stay in their order.
    virtual void reservedHook();
    // Copies the scene's statistics and the case's score and hints into the
    // current profile; subclasses add their step state under getStepKey().
    virtual void saveState();
    virtual void restoreState();
    // Ends every mode above this one and shows the summary; this mode ends
    // when it is top again. statistics: see SummaryMode.
    virtual void finishScene(int sceneKind, TVK::List<int> statistics);
    // Queues the puzzle or sub-scene of the id (lower-cased): the one put
    // aside under it when there is one, else a new one made by the launcher's
    // table and tied to this mode and the cookie, which comes back with its
    // completion. While effects are skipped a new puzzle replays (it parks
    // itself at once) and a new sub-scene skips effects too. An id without a
    // row or maker shows "Puzzle '<id>' not implemented" at once and queues
    // nothing.
    virtual void launchPuzzle(const char* id, void* cookie);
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
    // The names of the pictures and animations every play screen loads as it
    // begins (the wallpaper, the outer frame, the clock, the find effects),
    // appended (for loading them ahead).
    static void listScreenResources(TVK::List<TVK::String>& images, TVK::List<TVK::String>& animations);
    // The string-table text "Instructions" + key in the left panel.
    void showInstructions(const char* key);

    // ---- The suspects row (playmode_portraits.cpp). Portraits of suspects
    // not yet implicated lie under one silhouette frame per clue; the frame
    // of the n-th clue found against a suspect in the case is frame n - 1.
    // A left click on an implicated suspect's portrait queues its speech.
    bool onMouseButtonUp(int button, int x, int y) override;
    // The case's suspects, borrowed from the city map, in row order.
    void setSuspects(const TVK::List<Suspect*>& suspects);
    // The suspect of that name; an unknown name gets a new record at the end
    // of the row, owned by this mode.
    Suspect* getSuspect(const char* name);
    // getSuspect for a name a scene script gives on the reader's current
    // line: the row draws the portrait "<name>_sm", so a name without one
    // fails there, naming the script and its line, and not in play.
    Suspect* getScriptSuspect(const ScriptLineReader& reader, const TVK::String& name);
    // The suspect of a known name (AssertFailException otherwise).
    Suspect* findSuspect(const char* name);
    // Portraits and frames of the whole row; frames of clues found before
    // the row was built are gone at once.
    void buildSuspectRow();
    int suspectSlotX(Suspect* pSuspect);
    // After the caller lowered the suspect's clues left: fades the frame of
    // the clue just found.
    void fadeSuspect(const char* name);
    // Marks the suspect implicated. Its glow waits for the item in flight to
    // arrive at the score, or comes in the next update when none flies.
    Suspect* implicateSuspect(const char* name);
    // The glow over the portrait (in step with earlier glows) and, unless
    // effects are skipped, its bounce. Nothing without a portrait here.
    void playSuspectImplicated(Suspect* suspect);
    const TVK::List<Suspect*>& getSuspects() const { return m_lSuspects; }

    // ---- Scoring (playmode_scoring.cpp)
    // One row of a speed table: up to and including fMinutes in the scene,
    // the base points are multiplied by fMultiplier.
    struct SpeedRow {
        float fMinutes;
        float fMultiplier;
    };
    enum { SPEED_ROWS = 7 };
    // +50 % up to a minute down to -50 % beyond 15.
    static const SpeedRow SPEED_TABLE[SPEED_ROWS];

    // Scores one found item at (x, y): base points, quick-find bonus and
    // speed share, each shown rising from there. Nothing while effects are
    // skipped.
    void addFoundScore(int basePoints, int x, int y, int depth);
    // 300, 200, 100 or 0 by the whole seconds since the last find, which it
    // restarts.
    int quickFindBonus();
    // basePoints times the multiplier of the scene's current minute,
    // truncated toward zero. The last row's bound is not read.
    int speedMultipliedPoints(int basePoints, int rows, const SpeedRow* table);
    // The prefix (may be null) and the points with "," between thousands.
    void showFloatingScore(int points, int x, int y, int depth, const char* prefix);
    // A quick-find bonus above 0 as text + points, with its sound.
    void showSpeedBonus(int bonus, int x, int y, int depth, const char* text);
    // Counts a wrong click; the fourth within 2 s of the first of a series
    // takes 180 s off the case clock (not below 0), shows "-3:00" at (x, y)
    // for each y, the first time also "TIP_04", and answers true.
    bool registerWrongClick(int x, TVK::List<int> ys);
    // A find ends the series of wrong clicks.
    void resetWrongClicks();
    // Flies the found item from one point to the score and removes it there;
    // withEffects adds the smoke, the "+1" and the smoke trail. While effects
    // are skipped it vanishes at once.
    void flyToScore(const TVK::SmartPtr<Sprite>& item, const Point& from, const Point& to, bool withEffects);
    // A hint item was found: "TIP_05" the first time, then one hint more.
    // Returns the count before.
    int showHintTip();

    // ---- Sub-mode queue, put-aside modes and puzzle references
    // (playmode_submodes.cpp). The queue hands its modes to the stack one at
    // a time, while this mode is on top, paced by the queue timer.
    // Restarts the queue timer with that period; not while effects are
    // skipped.
    void startQueueTimer(float seconds);
    // Pushes the next pending mode once the timer is done; true when it did.
    // Subclasses call it from their update.
    bool showNextQueuedMode(float dt);
    // The speech (shown as given) next in the queue, at once; not while
    // effects are skipped.
    void queueSpeech(const char* text);
    // As queueSpeech with a picture, leaving the timer as it is.
    void queueSpeechWithPicture(const char* text, const char* pictureName);
    // The statistics of every put-aside sub-mode go to this mode; scenes call
    // it before their summary.
    void reportSuspendedStats();
    // By exact name.
    bool hasPuzzleReference(const char* name) const;
    // The first of that name, or a new one appended.
    PuzzleReference* getPuzzleReference(const char* name);
    const TVK::List<GameMode*>& getPendingModes() const { return m_lPendingModes; }
    // The sub-mode put aside under the step name, or null.
    SuspendableMode* findSuspended(const TVK::String& stepName) const;
    int getSuspendedCount() const { return m_hSuspended.size(); }
    const TVK::List<PuzzleReference*>& getPuzzleReferences() const { return m_lPuzzleRefs; }

    const TVK::String& getGameType() const { return m_sGameType; }
    const TVK::String& getSceneName() const { return m_sSceneName; }
    const TVK::String& getStepKey() const { return m_sStepKey; }
    bool isFinished() const { return m_bFinished; }
    bool isAborted() const { return m_bAborted; }
    bool isSkipEffects() const { return m_bSkipEffects; }
    bool isNoSaveOnLeave() const { return m_bNoSaveOnLeave; }
    int getHintsUsed() const { return m_nHintsUsed; }
    int getHintsFound() const { return m_nHintsFound; }
    int getBonusPoints() const { return m_nBonusPoints; }
    float getSceneTime() const { return m_fSceneTime; }
    TVK::Random& getRandom() { return m_random; }
    TVK::SmartPtr<UiManager> getUi() const { return m_pUi; }
    TVK::SmartPtr<ClockManager> getClock() const { return m_pClock; }
    TVK::SmartPtr<Label> getInstructionLabel() const { return m_pInstructionLabel; }
    TVK::SmartPtr<Sprite> getInstructionImage() const { return m_pInstructionImage; }

    // ---- What the scenes share (playmode_scene.cpp): the hidden-object and
    // differences scenes, each a step of the case or a sub-scene that a
    // launcher opened (m_bNoSaveOnLeave).
    // From a speech to the mode queued next.
    static constexpr float SPEECH_DELAY = 2.0f;
    // A saved find: the item's id, and this bit when its puzzle was solved.
    enum { SAVED_ID_MASK = 0xff, SAVED_PUZZLE_DONE = 0x100 };
    bool isSubScene() const { return m_bNoSaveOnLeave; }
    float getEndDelay() const { return m_fEndDelay; }
    int32_t getFinalPhase() const { return m_nFinalPhase; }
    const TVK::String& getEndSpeech() const { return m_sEndSpeech; }
    bool isAnimationPlaying() const { return m_bAnimationPlaying; }
    // Out of line: CustomButton is only declared here.
    TVK::SmartPtr<CustomButton> getSolveLaterButton() const;

protected:
    // The title and text go to the summary; the clock and score at the
    // start are taken now.
    void initScene(const char* title, const char* text, bool subScene);
    // A sub-scene's opening sound (not while it is replayed), the outer
    // frame, then PlayMode::onBeginMode; the end delay is not running.
    void beginScene();
    // The solve-later button of a sub-scene that may be put aside; it sends
    // message.
    void addSolveLaterButton(int message, bool canSolveLater);
    // Shows or hides and enables or disables the solve-later button.
    void showSolveLaterButton(bool enabled);
    // The end of onBeginMode: a sub-scene remade while its owner replays
    // puts itself aside (message: its solve-later message). True when it
    // did.
    bool parkReplayedSubScene(int solveLaterMessage);
    // onBecomeTop of a scene: the input guard, the cursor, a pending leave,
    // the first-scene tip (firstSceneTip, text "TIP_%02d"), the HUD and the
    // next queued mode, paced by the queue timer or (paced false) at once.
    // True when a puzzle of a step of the case timed out or was quit: the
    // caller then finishes the scene.
    bool becomeSceneTop(int firstSceneTip, bool paced);
    // Escape: solve later (solveLaterMessage) in a sub-scene that may be
    // put aside, else the menu; then PlayMode::onKeyUp.
    bool sceneKeyUp(int key, int modifiers, bool canSolveLater, int solveLaterMessage);
    // The leave from a sub-scene leaves the case: the owner goes too. False
    // for a step of the case, which leaves as PlayMode does.
    bool leaveSubScene(PlayMode* owner);
    // The music starts again when a sub-mode left it silent.
    void restartSilentMusic();
    // The start of a scene's onNotify: restartSilentMusic, then PlayMode's
    // onNotify for all but NOTIFY_COMPLETED. True when nothing is left to
    // do: also for the completion of a final puzzle, whose cookie is the
    // scene. False for the completion of a find's puzzle (argument: the
    // find).
    bool notifyHandled(int code, intptr_t argument);
    // The case clock ran out: a sub-scene reports (part) and ends with
    // endMessage, a step of the case asks with the out-of-time dialog. False
    // while there is time.
    bool handleTimeUp(SuspendableMode& part, int endMessage);
    // A speech text of the script, looked up in the string table, shown
    // after delay seconds; nothing while effects are skipped.
    void queueScriptSpeech(const TVK::String& text, const TVK::String& picture, float delay = SPEECH_DELAY);
    bool isFlyingOrPending() const;
    // The puzzle glow over a find's sprite (drawn at half size) while it
    // waits for its puzzle; a glow it had is dropped first.
    void startPuzzleGlow(TVK::SmartPtr<ParticleEmitter>& glow, const TVK::SmartPtr<Sprite>& sprite);
    // Drops the glow, if any, its particles fading out as free particles.
    void dropPuzzleGlow(TVK::SmartPtr<ParticleEmitter>& glow);
    // Adds the bonus points and hints to the owner (may be null).
    void addStatsTo(PlayMode* owner) const;
    // A sub-scene's sting on its last find: no longer put aside (part), the
    // music stops.
    void playSubSceneSting(SuspendableMode& part);
    // The index in the pending puzzle references of the one last launched
    // as a final puzzle, or -1.
    int32_t lastFinalPuzzleIndex() const;
    // One frame (dt) of the end delay after the last find, while it runs in
    // a scene without a final phase yet: it runs or waits for what the last
    // find queued (END_WAIT), hands over to the final puzzles, the clock
    // running again (END_FINAL_PUZZLES), or ran out (END_NOW).
    enum EndDelayStep { END_WAIT, END_FINAL_PUZZLES, END_NOW };
    EndDelayStep runEndDelay(float dt);
    // Once the end delay ran out: while a sub-scene's sting plays its end is
    // tried again shortly (true); otherwise the end delay stops (false).
    bool waitForSting();
    // The final puzzles are all played: the end speech first, then (true,
    // the clock stopped) the scene may end once nothing is queued and time
    // is left.
    bool finalPuzzlesPlayed();
    // A step of the case is won: the music stops for the winning sound.
    void playSceneWon();
    // Launches a final puzzle, played to its end, with this mode as cookie.
    void launchAsFinalPuzzle(const TVK::String& name);
    // The summary's statistics: hints found, hints used, and 0 with the hat.
    TVK::List<int> sceneStatistics() const;
    // PlayMode::saveState, then the step's saved values emptied, for the
    // finds to be appended.
    TVK::List<int32_t>& beginSavedFinds();
    // The saved value of a find: id 0 .. 0xff, SAVED_PUZZLE_DONE if solved.
    static int32_t savedFindValue(int32_t id, bool solved);
    // PlayMode::restoreState, then each well-formed saved value through
    // replay, with effects skipped in a step of the case. A value replay
    // refuses (false) or a damaged one is logged as naming no <what> left
    // to find, and skipped.
    void replaySavedFinds(const char* what, const std::function<bool(int32_t id, bool solved)>& replay);

    // The scenes' own. The sting's channel is free for other sounds once
    // the sting ends: the wait is for the sample on it.
    int32_t m_nStingChannel;
    TVK::SmartPtr<Sample> m_pSting;
    TVK::SmartPtr<CustomButton> m_pSolveLaterButton;
    // Seconds to the end of the scene; -1 while not running.
    float m_fEndDelay;
    TVK::String m_sEndSpeech;
    // 1 once the end delay ran out with final puzzles pending.
    int32_t m_nFinalPhase;
    // Clicks are ignored while it is above 0.
    float m_fInputGuard;
    bool m_bAnimationPlaying;
    bool m_bTutorialShowing;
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
    // Owned until pushed: those never pushed die with this mode.
    TVK::List<GameMode*> m_lPendingModes;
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
    // Owned; a scene that drops one takes it out of the list first.
    TVK::List<PuzzleReference*> m_lPuzzleRefs;
    float m_fSinceLastFind;
    bool m_bDifferencesFlag;  // the differences scenes' own
    float m_fSceneTime;
    TVK::Hash<TVK::String, Suspect*> m_hSuspects;  // not owned
    TVK::List<Suspect*> m_lSuspects;               // not owned
    Suspect* m_pPendingSuspect;
    TVK::List<TVK::SmartPtr<AnimSprite>> m_lSuspectGlows;
    // Made by getSuspect for names the case does not know; owned.
    TVK::List<Suspect*> m_lMadeSuspects;

private:
    PlayMode(const PlayMode&) = delete;
    PlayMode& operator=(const PlayMode&) = delete;

    // Shows "TIP_03" once per profile to a player who seems stuck.
    void checkStuckTip();
    // Put-aside and pending sub-modes and the puzzle references.
    void deleteSubModes();
    // Plays a pending suspect's implication once nothing is in flight.
    void updatePendingImplication();
    void deleteMadeSuspects();
};

// A text in the style "Dravonik::InGameScore" that rises from 25 pixels above
// (x, y) and fades out over two seconds, as a free particle of the mode.
void spawnScoreText(GameMode* mode, const char* text, int x, int y, int depth);

#endif
