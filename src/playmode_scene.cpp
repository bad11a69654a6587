// What the hidden-object and differences scenes share: their opening and
// parking, their return to the top, leaving and running out of time, the
// end of a sub-scene, the final puzzles and the saved finds.
#include "playmode.h"

#include "clockmanager.h"
#include "dvdialogs.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "suspendablemode.h"
#include "tipmode.h"
#include "uimanager.h"

#include "audiodriver.h"
#include "custombutton.h"
#include "gameapp.h"
#include "image.h"
#include "keycodes.h"
#include "particle.h"
#include "sprite.h"

#include "tvk2/error.h"

namespace {

// Where a sub-scene's solve-later button is placed, and the depth it is drawn at.
const int32_t SOLVE_LATER_X = 380;
const int32_t SOLVE_LATER_Y = 540;
const int32_t SOLVE_LATER_DEPTH = 153;
// Clicks that closed a mode above do not reach the scene.
const float INPUT_GUARD = 0.1f;
// Where the tip shown on a player's first visit to a scene appears.
const int32_t TIP_X = 490;
const int32_t TIP_Y = 300;
// While a sub-scene's sting plays, its end is tried again this much later.
const float STING_RETRY = 0.1f;

}  // namespace

// A null title or text is stored as an empty string. The case clock and score are recorded as the
// scene opens, and only a sub-scene is marked not to save on leaving.
void PlayMode::initScene(const char* title, const char* text, bool subScene)
{
    m_sTitle = title ? title : "";
    m_sDescription = text ? text : "";
    m_bNoSaveOnLeave = subScene;
    m_fClockAtStart = g_fCaseClock;
    m_nScoreAtStart = g_nScore;
}

// The outer frame is added before the mode begins. The end delay of -1 matches what runEndDelay
// and waitForSting leave when no end is pending.
void PlayMode::beginScene()
{
    // Skipped effects here come from the launcher: the sub-scene is being
    // replayed and only parks itself.
    if (isSubScene() && !m_bSkipEffects)
        getApp()->playSample(getSample("sfx_puzzle_open"), 0, -1);
    addOuterFrame();
    PlayMode::onBeginMode();
    m_fEndDelay = -1.0f;
}

TVK::SmartPtr<CustomButton> PlayMode::getSolveLaterButton() const
{
    return m_pSolveLaterButton;
}

// Only a sub-scene that allows solving later gets a button. In every other case the member is not
// touched here.
void PlayMode::addSolveLaterButton(int message, bool canSolveLater)
{
    if (isSubScene() && canSolveLater)
        m_pSolveLaterButton =
            addPictureButton(this, message, "pz_btn_solvelater_", SOLVE_LATER_X, SOLVE_LATER_Y, SOLVE_LATER_DEPTH);
}

void PlayMode::showSolveLaterButton(bool enabled)
{
    if (!m_pSolveLaterButton)
        return;
    // Enabled and visibility are set together, so a hidden button cannot take clicks.
    m_pSolveLaterButton->setEnabled(enabled);
    m_pSolveLaterButton->setVisible(enabled);
}

bool PlayMode::parkReplayedSubScene(int solveLaterMessage)
{
    // Remade while its owner replays saved progress: the player finds the
    // sub-scene put aside, as it was left.
    if (!m_bSkipEffects || !isSubScene())
        return false;
    // The skip flag is cleared before the solve-later message is sent. Returning true tells the
    // caller the sub-scene has parked itself.
    m_bSkipEffects = false;
    onCustomMessage(solveLaterMessage);
    return true;
}

// Returns true only when a top-level scene was aborted by one of its puzzles, and it clears that
// flag. A false return also covers the cases where another mode was pushed or the scene is
// leaving.
bool PlayMode::becomeSceneTop(int firstSceneTip, bool paced)
{
    GameApp* app = getApp();
    // Closing a tutorial sets no input guard. Any other return to the top blocks clicks for
    // INPUT_GUARD seconds.
    if (m_bTutorialShowing)
        m_bTutorialShowing = false;
    else
        m_fInputGuard = INPUT_GUARD;
    if (app->isCursorVisible())
        app->setCursor(loadImage("cursor_magnifying"));
    // The quit flag set by leaveSubScene makes the owning scene leave as soon as it is on top
    // again.
    if (g_bQuitCase) {
        onCustomMessage(CMD_LEAVE);
        return false;
    }
    // The rest waits for the tip to close.
    DravonikPlayer* player = currentPlayer();
    // Each tip index is shown once per player. For example, index 3 reads the string "TIP_03".
    if (!player->m_lTipShown.at(firstSceneTip)) {
        player->m_lTipShown.set(firstSceneTip, true);
        app->pushMode(new TipMode(getString(TVK::String::format("TIP_%02d", firstSceneTip).c_str()), TIP_X, TIP_Y));
        return false;
    }

    // A zero step redraws the clock without advancing it.
    if (m_pClock)
        m_pClock->update(0.0f);
    refreshScore();
    if (m_bShowHintCounter && m_pUi) {
        m_pUi->refreshHintButton();
        m_pUi->update(0.0f);
    }
    if (!m_bFinished) {
        // A paced scene goes through the timed queue. Otherwise the first pending mode is pushed
        // at once.
        if (paced) {
            if (showNextQueuedMode(0.0f))
                return false;
        } else if (!m_lPendingModes.isEmpty()) {
            app->pushMode(m_lPendingModes.takeFirst());
            return false;
        }
        int x = 0;
        int y = 0;
        app->getMousePos(&x, &y);
        // The current pointer position is replayed so that hover state matches the cursor after
        // the mode above closes.
        onMouseMove(x, y);
    }
    // A puzzle of this scene timed out or was quit.
    if (m_bAborted && !isSubScene()) {
        m_bAborted = false;
        return true;
    }
    if (m_bFinished)
        PlayMode::onBecomeTop();
    return false;
}

// Escape parks a sub-scene that allows it and opens the menu otherwise. The key is still passed on
// to PlayMode::onKeyUp.
bool PlayMode::sceneKeyUp(int key, int modifiers, bool canSolveLater, int solveLaterMessage)
{
    if (key == Key::ESCAPE)
        onCustomMessage(isSubScene() && canSolveLater ? solveLaterMessage : static_cast<int>(CMD_MENU));
    return PlayMode::onKeyUp(key, modifiers);
}

// Marks a non-null owner finished and sets the global quit flag, which the next scene to become
// top acts on.
bool PlayMode::leaveSubScene(PlayMode* owner)
{
    if (!isSubScene())
        return false;
    if (owner)
        owner->setFinished(true);
    g_bQuitCase = true;
    endMode();
    return true;
}

// The playlist restarts only when no music is playing and a playlist is known.
void PlayMode::restartSilentMusic()
{
    IAudioDriver* audio = getApp()->getAudioDriver();
    if (audio && !audio->isMusicPlaying() && m_nMusicCount > 0)
        setMusicPlaylist(m_sMusicFormat.c_str(), m_nMusicCount);
}

// Every notice except completion goes to PlayMode::onNotify and counts as handled. Completion
// counts as handled only after runEndDelay has started the final phase.
bool PlayMode::notifyHandled(int code, intptr_t argument)
{
    restartSilentMusic();
    if (code != SuspendableMode::NOTIFY_COMPLETED) {
        PlayMode::onNotify(code, argument);
        return true;
    }
    return m_nFinalPhase != 0;
}

// The cursor is shown in both branches. A sub-scene reports its stats and ends with endMessage,
// while a top scene hands endMessage to the out-of-time dialog.
bool PlayMode::handleTimeUp(SuspendableMode& part, int endMessage)
{
    if (!isTimeUp())
        return false;
    GameApp* app = getApp();
    app->showCursor(true);
    if (isSubScene()) {
        part.reportStats();
        onCustomMessage(endMessage);
        return true;
    }
    app->pushMode(new DVDlgOutOfTime(this, endMessage));
    app->playSample(getSample("sfx_out_of_time"), 0, -1);
    return true;
}

// Nothing is queued while effects are skipped or when the text is empty.
void PlayMode::queueScriptSpeech(const TVK::String& text, const TVK::String& picture, float delay)
{
    if (m_bSkipEffects || text.isEmpty())
        return;
    // A script may hold the text itself or a key of the string table.
    const char* shown = getString(text.c_str());
    if (picture.isEmpty())
        queueSpeech(shown);
    else
        queueSpeechWithPicture(shown, picture.c_str());
    startQueueTimer(delay);
    currentPlayer()->m_bPuzzleSpeechShown = true;
}

bool PlayMode::isFlyingOrPending() const
{
    return m_pFlyingItem || !m_lPendingModes.isEmpty();
}

// Any earlier glow in this slot is dropped first, so a slot holds one emitter. The emitter sits
// one depth above its sprite.
void PlayMode::startPuzzleGlow(TVK::SmartPtr<ParticleEmitter>& glow, const TVK::SmartPtr<Sprite>& sprite)
{
    dropPuzzleGlow(glow);
    TVK::SmartPtr<ParticleEmitter> made(new ParticleEmitter(this));
    made->load("puzzle_glow.emitter");
    made->setDepth(sprite->getDepth() + 1);
    // Half the picture's centre: the sprite is drawn at half size.
    const Point centre = sprite->getImage()->getPictureRect().getCenter();
    const Point position = sprite->getPosition();
    // For a picture centred at (100,60) and a sprite at (300,200), the glow goes to (350,230).
    made->setPosition(Point(position.x + centre.x / 2.0f, position.y + centre.y / 2.0f));
    m_lEmitters.append(made);
    glow = made;
}

// The emitter leaves the list if it is there, its particles pass to addParticles, and the caller's
// slot is reset.
void PlayMode::dropPuzzleGlow(TVK::SmartPtr<ParticleEmitter>& glow)
{
    if (!glow)
        return;
    const int32_t index = m_lEmitters.indexOf(glow);
    if (index >= 0)
        m_lEmitters.takeAt(index);
    // Its particles fade out on their own.
    addParticles(glow->takeParticles());
    glow = nullptr;
}

// A null owner gets nothing.
void PlayMode::addStatsTo(PlayMode* owner) const
{
    if (!owner)
        return;
    owner->addBonusPoints(m_nBonusPoints);
    owner->addHintsUsed(m_nHintsUsed);
    owner->addHintsFound(m_nHintsFound);
}

// The sting plays only when effects run, but the music stops either way. Its channel is kept for
// waitForSting.
void PlayMode::playSubSceneSting(SuspendableMode& part)
{
    TVK_TRACE();
    if (!isSubScene())
        return;
    // Solved, it is no longer put aside: its end would wait for the player.
    part.setSolveLaterEnabled(false);
    GameApp* app = getApp();
    if (!m_bSkipEffects) {
        m_pSting = getSample("sfx_puzzle_solved_sting");
        m_nStingChannel = app->playSample(m_pSting, 0, -1);
    }
    app->stopMusic();
}

// For example, a delay of 0.5 with dt 0.2 leaves 0.3 and waits. Pending modes hold the delay at 0
// so the next frame checks again.
PlayMode::EndDelayStep PlayMode::runEndDelay(float dt)
{
    m_fEndDelay -= dt;
    if (m_fEndDelay > 0.0f)
        return END_WAIT;
    // What the last find queued is shown before the scene ends.
    if (!m_lPendingModes.isEmpty()) {
        m_fEndDelay = 0.0f;
        return END_WAIT;
    }
    // Remaining final puzzles stop the countdown, restart the clock and enter phase 1.
    if (!m_lPuzzleRefs.isEmpty()) {
        m_fEndDelay = -1.0f;
        setClockRunning(true);
        m_nFinalPhase = 1;
        return END_FINAL_PUZZLES;
    }
    return END_NOW;
}

// While the sting plays, the end is tried again STING_RETRY seconds later.
bool PlayMode::waitForSting()
{
    IAudioDriver* audio = getApp()->getAudioDriver();
    if (isSubScene() && m_nStingChannel >= 0 && audio && audio->isSamplePlaying(m_nStingChannel, m_pSting)) {
        m_fEndDelay = STING_RETRY;
        return true;
    }
    m_fEndDelay = -1.0f;
    return false;
}

// An end speech is queued once and cleared, and that call returns false. The clock stops only when
// time is not up and nothing is pending.
bool PlayMode::finalPuzzlesPlayed()
{
    if (!m_sEndSpeech.isEmpty()) {
        queueScriptSpeech(m_sEndSpeech, "", 0.0f);
        m_sEndSpeech = "";
        return false;
    }
    if (isTimeUp() || !m_lPendingModes.isEmpty())
        return false;
    setClockRunning(false);
    return true;
}

void PlayMode::playSceneWon()
{
    GameApp* app = getApp();
    app->stopMusic();
    app->playSample(getSample("sfx_mini_game_won"), 0, -1);
}

// Returns the position of the puzzle recorded as pending for the player, or -1 when none of the
// references has that name.
int32_t PlayMode::lastFinalPuzzleIndex() const
{
    const TVK::String last = currentPlayer()->m_sPendingPuzzle;
    for (int32_t i = 0; i < m_lPuzzleRefs.size(); ++i)
        if (m_lPuzzleRefs.at(i)->sName == last)
            return i;
    return -1;
}

void PlayMode::launchAsFinalPuzzle(const TVK::String& name)
{
    TVK_TRACE();
    currentPlayer()->m_sPendingPuzzle = name;
    // The queue size before launching shows whether launchPuzzle queued a mode. Only the last
    // queued mode, if suspendable, loses its solve-later option.
    const int32_t queued = m_lPendingModes.size();
    launchPuzzle(name.c_str(), this);
    // What it queued, if anything: a final puzzle is played to its end.
    if (m_lPendingModes.size() > queued) {
        if (SuspendableMode* mode = dynamic_cast<SuspendableMode*>(m_lPendingModes.last()))
            mode->setSolveLaterEnabled(false);
    }
}

TVK::List<int> PlayMode::sceneStatistics() const
{
    TVK::List<int> statistics;
    statistics.append(m_nHintsFound);
    statistics.append(m_nHintsUsed);
    // A found hat adds a third entry, 0.
    if (m_bHatFound)
        statistics.append(0);
    return statistics;
}

// The state is saved first. The step's stored values are then cleared, and that list is returned
// for the caller to fill.
TVK::List<int32_t>& PlayMode::beginSavedFinds()
{
    PlayMode::saveState();
    MinigameState* state = currentPlayer()->getMinigameState(m_sStepKey);
    state->clear();
    return state->m_lValues;
}

// Ids run from 0 to 255. A solved find also carries the SAVED_PUZZLE_DONE bit, while unsolved id 5
// is stored as 5.
int32_t PlayMode::savedFindValue(int32_t id, bool solved)
{
    TVK_ASSERT(id >= 0);
    TVK_ASSERT(id < 0x100);
    return id | (solved ? SAVED_PUZZLE_DONE : 0);
}

void PlayMode::replaySavedFinds(const char* what, const std::function<bool(int32_t id, bool solved)>& replay)
{
    TVK_TRACE();
    PlayMode::restoreState();
    const bool topLevel = !isSubScene();
    // Only a top-level scene switches effects off for the replay. A sub-scene keeps the flag its
    // launcher gave it.
    if (topLevel)
        m_bSkipEffects = true;
    const TVK::List<int32_t> values = currentPlayer()->getMinigameState(m_sStepKey)->m_lValues;
    for (const TVK::ListNode<int32_t>* n = values.getHead(); n; n = n->next) {
        const int32_t value = n->value;
        // A value with bits outside the id mask and done flag, or one the callback rejects, is
        // logged and skipped.
        const bool wellFormed = (value & ~(SAVED_ID_MASK | SAVED_PUZZLE_DONE)) == 0;
        if (!wellFormed || !replay(value & SAVED_ID_MASK, (value & SAVED_PUZZLE_DONE) != 0))
            GameApp::log("Scene %s: saved find %d names no %s left to find; skipped\n", m_sSceneName.c_str(), value,
                         what);
    }
    if (topLevel)
        m_bSkipEffects = false;
}
