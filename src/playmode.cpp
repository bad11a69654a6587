/*
 * Runs the shared part of every case screen. onBeginMode builds the HUD sprites and resets the
 * per-visit counters. update advances the scene's timers and the stuck-player check.
 * onCustomMessage answers the HUD and menu commands. saveState and restoreState copy the scene's
 * statistics to and from the current profile. The mode works through shared globals: the score,
 * the hint count, the case clock (which counts down) and the quit flag. A leave or a finished
 * scene is carried out when the mode next becomes top.
 */
#include "playmode.h"

#include "clockmanager.h"
#include "dvhelpers.h"
#include "dvlimits.h"
#include "dvmenus.h"
#include "dvplayer.h"
#include "helpmode.h"
#include "pzmode.h"
#include "summarymode.h"
#include "suspendablemode.h"
#include "tipmode.h"
#include "uimanager.h"

#include "animsprite.h"
#include "audiodriver.h"
#include "custombutton.h"
#include "gameapp.h"
#include "image.h"
#include "label.h"
#include "particle.h"
#include "slider.h"  // the options dialog holds its sliders
#include "sprite.h"
#include "timer.h"

#include "tvk2/error.h"

namespace {

// Each name loaded by onBeginMode or addOuterFrame must also be listed by listScreenResources,
// which appends these same arrays.
const char* const WALLPAPER_IMAGE = "wallpaper";
const char* const OUTER_FRAME_IMAGES[] = {"outerframe_top", "outerframe_right", "outerframe_bottom"};
const char* const LEVEL_BACK_IMAGE = "levelback";
// The effects of a find.
const char* const FIND_ANIMATIONS[] = {"suspect.anim", "puzzle_glow.anim", "item_explosion.anim"};

// The instruction panel on the left of the play area.
const int32_t INSTRUCTION_X = 29;
const int32_t INSTRUCTION_Y = 195;
const int32_t INSTRUCTION_WIDTH = 115;
const int32_t INSTRUCTION_LINES = 10;

// The stuck player's tip: after this much case time in the scene and this
// long without a find.
const int STUCK_TIP = 3;
// Both stuck checks compare against this: the case clock spent since the scene began, and the
// seconds since the last find.
const float STUCK_SECONDS = 15.0f;
// The first find of a visit earns no quick-find bonus.
const float SINCE_LAST_FIND_AT_BEGIN = 3.0f;
// onBeginMode sets the wrong-click time back to this value, so each visit starts from it however
// long the previous one ran.
const float WRONG_CLICK_TIME_AT_BEGIN = 9999.0f;

// The HUD's depths.
const int32_t CLOCK_DEPTH = 6;
const int32_t UI_DEPTH = 5;
const int32_t UI_EFFECT_DEPTH = 150;
const int32_t HINT_DIGIT_DEPTH = 151;
const int32_t HUD_BUTTON_DEPTH = 153;
const int32_t MENU_BUTTON_DEPTH = 3;

// The in-game menu without its "Instructions" entry.
const int32_t MENU_NO_INSTRUCTIONS = 2;

// The case clock as the summary and the stuck tip count it.
int wholeClockSeconds()
{
    // Truncates toward zero, so 584.9 counts as 584. Spent time is the float start clock minus
    // this whole value.
    return static_cast<int>(g_fCaseClock);
}

}  // namespace

// The step key is fixed here from both names; setGameType later changes only the kind.
PlayMode::PlayMode(const char* gameType, const char* sceneName)
    : GameMode(GameApp::MODE_ACTIVE),
      m_nStingChannel(-1),
      m_fEndDelay(-1.0f),
      m_nFinalPhase(0),
      m_fInputGuard(0.0f),
      m_bAnimationPlaying(false),
      m_bTutorialShowing(false),
      m_nScriptValue(0),
      m_fClockAtStart(0.0f),
      m_nBonusPoints(0),
      m_nScoreAtStart(0),
      m_nHintsFound(0),
      m_nHintsUsed(0),
      m_bHatFound(false),
      m_bFinished(false),
      m_bAborted(false),
      m_bShowSuspects(true),
      m_bShowSummary(true),
      m_bFlyItems(true),
      m_bShowLabels(true),
      m_bSpawnScore(true),
      m_bFastEnding(false),
      m_nWrongClicks(0),
      m_fWrongClickTime(WRONG_CLICK_TIME_AT_BEGIN),
      m_pQueueTimer(new Timer(0.0f)),
      m_bShowHintCounter(true),
      m_hSuspended(97),
      m_nMusicCount(0),
      m_sGameType(gameType),
      m_sSceneName(sceneName),
      m_bNoSaveOnLeave(false),
      m_bSkipEffects(false),
      m_sStepKey(TVK::String(gameType) + "::" + sceneName),
      m_fSinceLastFind(SINCE_LAST_FIND_AT_BEGIN),
      m_bDifferencesFlag(false),
      m_fSceneTime(0.0f),
      m_hSuspects(97),
      m_pPendingSuspect(nullptr)
{
    // Cleared so a quit flag left by an earlier case does not end this one the first time it
    // becomes top.
    g_bQuitCase = false;
}

PlayMode::~PlayMode()
{
    // Only owned records are freed: sub-modes, pending modes, puzzle references and suspects made
    // for unknown names. The case's borrowed suspects are not touched.
    deleteSubModes();
    deleteMadeSuspects();
}

void PlayMode::onBeginMode()
{
    TVK_TRACE();
    GameApp* app = getApp();
    app->purgeImageCache();
    DravonikPlayer* player = currentPlayer();
    player->m_bSkipUsed = false;
    // Loaded into the engine's cache now so that the first find does not
    // stall on them.
    for (const char* name : FIND_ANIMATIONS)
        app->getAnimation(name);

    // Stored state under the step key means the step was played before. This only sets skipping;
    // nothing here clears it.
    if (player->hasMinigameState(m_sStepKey))
        m_bSkipEffects = true;
    // Stays false until finishScene marks the step completed.
    player->m_bStepCompleted = false;
    g_bQuitCase = false;
    m_pPendingSuspect = nullptr;
    m_pFlyingItem = nullptr;
    m_fSceneTime = 0.0f;
    m_fSinceLastFind = SINCE_LAST_FIND_AT_BEGIN;

    m_pWallpaper = new Sprite(WALLPAPER_IMAGE, 0, 0, 0);
    addSprite(m_pWallpaper);
    m_pClock = new ClockManager(CLOCK_DEPTH, this, true);
    // The UI manager keeps pointers to the two hint counters, so later changes to them show
    // without further calls.
    m_pUi = new UiManager(UI_DEPTH, this, g_nScore, UI_EFFECT_DEPTH, &m_nHintsUsed, &m_nHintsFound);
    m_pUi->setShownHintCount(g_nHints);
    // Read only here, which is why setHintCounterShown waits for the next begin.
    if (m_bShowHintCounter)
        m_pUi->createHintCounter(HINT_DIGIT_DEPTH, CMD_HINT, HUD_BUTTON_DEPTH);
    m_pUi->createMagnifierButtons(true, CMD_LENS, HUD_BUTTON_DEPTH);

    TVK::SmartPtr<Sprite> menu(new CustomButton(CMD_MENU, "menu", "menu_dn", "menu_ov", "menu"));
    menu->setPosition(15, 556);
    menu->setDepth(MENU_BUTTON_DEPTH);
    addMouseSprite(menu);
    TVK::SmartPtr<Sprite> help(new CustomButton(CMD_HELP, "help", "help_dn", "help_ov", "help"));
    help->setPosition(95, 556);
    help->setDepth(MENU_BUTTON_DEPTH);
    addMouseSprite(help);

    m_pInstructionLabel = new Label("", INSTRUCTION_X, INSTRUCTION_Y, UI_DEPTH, INSTRUCTION_WIDTH, true);
    // Hidden after the line count: a new picture shows a sprite again.
    m_pInstructionLabel->setLineCount(INSTRUCTION_LINES);
    m_pInstructionLabel->setVisible(false);
    addSprite(TVK::SmartPtr<Sprite>(m_pInstructionLabel.get()));
    m_pInstructionImage = new Sprite(INSTRUCTION_X, INSTRUCTION_Y, UI_DEPTH);
    m_pInstructionImage->setVisible(false);
    addSprite(m_pInstructionImage);

    // The constructor set the same values. Resetting them here makes each begin start a fresh
    // series of wrong clicks.
    m_fWrongClickTime = WRONG_CLICK_TIME_AT_BEGIN;
    m_bFinished = false;
    m_bAborted = false;
    m_nWrongClicks = 0;
}

void PlayMode::onBecomeTop()
{
    // Each PlayMode on the stack that becomes top with the flag set leaves in turn. This unwinds
    // the whole case down to the first mode that does not pass the flag on.
    if (g_bQuitCase) {
        onCustomMessage(CMD_LEAVE);
        return;
    }
    g_bQuitCase = false;
    if (m_bShowHintCounter && m_pUi) {
        m_pUi->refreshHintButton();
        m_pUi->update(0.0f);
    }
    // finishScene set this before pushing the summary. When the summary ends, this mode is top
    // again and ends itself.
    if (m_bFinished) {
        m_bFinished = false;
        endMode();
    }
}

void PlayMode::onLoseTop(GameMode* newTop)
{
    GameMode::onLoseTop(newTop);
    if (m_pClock)
        m_pClock->redraw();
    // A puzzle is drawn over the scene, which stands still below it: the
    // scene's rising scores would stay where they stopped, over the puzzle's
    // pieces and frame. They are finished as it opens.
    if (dynamic_cast<PuzzleMode*>(newTop))
        getParticles().clear();
}

void PlayMode::onAppDeactivate()
{
    // No menu is pushed over an already open in-game menu, or over any top mode that is neither a
    // play nor a puzzle mode.
    GameMode* top = getApp()->getTopMode();
    if (!top || dynamic_cast<DVInGameMenu*>(top))
        return;
    if (dynamic_cast<PlayMode*>(top) || dynamic_cast<PuzzleMode*>(top))
        getApp()->pushMode(new DVInGameMenu(this, "", MENU_NO_INSTRUCTIONS));
}

void PlayMode::update(float dt)
{
    updatePendingImplication();
    // A flying item whose mode is gone has landed and been removed, so the reference is dropped.
    if (m_pFlyingItem && !m_pFlyingItem->getMode())
        m_pFlyingItem = nullptr;
    checkStuckTip();
    m_fWrongClickTime += dt;
    m_fSceneTime += dt;
    m_fSinceLastFind += dt;
    if (m_bShowHintCounter && m_pUi)
        m_pUi->update(dt);
    if (m_pClock)
        m_pClock->update(dt);
    for (int32_t i = 0; i < m_lEmitters.size(); ++i)
        m_lEmitters.at(i)->update(dt);
}

void PlayMode::checkStuckTip()
{
    DravonikPlayer* player = currentPlayer();
    // The tip needs four conditions: it was never shown for this profile, no hint was used in the
    // scene, more than 15 s of case clock was spent, and at least 15 s passed since the last find.
    // Example: start 600, clock 580.5 gives whole 580, so 20 s spent; with 16 s since the last
    // find, the tip shows.
    if (player->m_lTipShown.at(STUCK_TIP) || m_nHintsUsed != 0)
        return;
    if (m_fClockAtStart - wholeClockSeconds() <= STUCK_SECONDS || m_fSinceLastFind < STUCK_SECONDS)
        return;
    getApp()->pushMode(new TipMode(getString("TIP_03"), 490, 300));
    player->m_lTipShown.set(STUCK_TIP, true);
    // Restarting this also restarts the quick-find bonus timer.
    m_fSinceLastFind = 0.0f;
}

bool PlayMode::onKeyUp(int, int)
{
    return true;
}

void PlayMode::onCustomMessage(int id)
{
    switch (id) {
    case CMD_HELP:
        getApp()->pushMode(new HelpMode(m_sGameType, m_sSceneName));
        break;
    case CMD_MENU:
        getApp()->pushMode(new DVInGameMenu(this, "", MENU_NO_INSTRUCTIONS));
        break;
    case CMD_HINT:
        if (m_pUi)
            m_pUi->useHint();
        break;
    case CMD_LENS: {
        DravonikPlayer* player = currentPlayer();
        player->m_bLargeLens = !player->m_bLargeLens;
        if (m_pUi)
            m_pUi->createMagnifierButtons(true, CMD_LENS, HUD_BUTTON_DEPTH);
        // The scene's lens takes its new size where the pointer is.
        int x = 0;
        int y = 0;
        getApp()->getMousePos(&x, &y);
        // Sending the current pointer position through onMouseMove redraws the lens at its new
        // size without waiting for the mouse to move.
        onMouseMove(x, y);
        break;
    }
    case CMD_OPTIONS:
        getApp()->pushMode(new DVGameOptionsDialog());
        break;
    case CMD_LEAVE:
        // A launcher's sub-scene leaves without saving or setting the quit flag, so its owner
        // stays open.
        if (!m_bNoSaveOnLeave) {
            g_bQuitCase = true;
            saveState();
        }
        endMode();
        break;
    default:
        break;
    }
}

void PlayMode::reservedHook()
{
}

void PlayMode::saveState()
{
    // restoreState reads these same fields back, clamping each one.
    DravonikPlayer* player = currentPlayer();
    player->m_nScore = g_nScore;
    player->m_nHints = g_nHints;
    player->m_fSceneStartTime = m_fClockAtStart;
    player->m_nSceneHintsUsed = m_nHintsUsed;
    player->m_nSceneBonus = m_nBonusPoints;
    player->m_nSceneStartScore = m_nScoreAtStart;
    player->m_nSceneHintsFound = m_nHintsFound;
}

void PlayMode::restoreState()
{
    DravonikPlayer* player = currentPlayer();
    setScore(player->m_nScore);
    g_nHints = Limits::clampCount(player->m_nHints);
    if (m_pUi)
        m_pUi->setShownHintCount(g_nHints);
    // A damaged profile may hold anything; the scene's statistics subtract
    // and convert these, so they are brought within play's reach. The scene
    // began at the present clock or earlier, within the clock's range.
    m_fClockAtStart = player->m_fSceneStartTime;
    // Example: a saved start of 250 with the clock now at 300 would give negative spent time, so
    // the start becomes 300 and spent time starts at 0.
    if (!Limits::isTimeWithin(m_fClockAtStart, static_cast<float>(Limits::MAX_CLOCK_SECONDS)) ||
        m_fClockAtStart < g_fCaseClock)
        m_fClockAtStart = g_fCaseClock;
    m_nHintsUsed = Limits::clampCount(player->m_nSceneHintsUsed);
    m_nHintsFound = Limits::clampCount(player->m_nSceneHintsFound);
    // The bonus may be negative, so it is clamped on both sides.
    m_nBonusPoints = Limits::clamp(player->m_nSceneBonus, -Limits::MAX_SCORE, Limits::MAX_SCORE);
    m_nScoreAtStart = Limits::clampScore(player->m_nSceneStartScore);
}

void PlayMode::finishScene(int sceneKind, TVK::List<int> statistics)
{
    TVK_TRACE();
    GameApp* app = getApp();
    // Off the stack the loop below would end every mode there is.
    bool onStack = false;
    for (int i = 0; i < app->getModeCount() && !onStack; ++i)
        onStack = app->getModeAt(i) == this;
    // The assertion comes before the loop. Without it, the loop would end every mode on the stack,
    // since this one would never become top.
    TVK_ASSERT(onStack);
    while (app->getTopMode() != this)
        app->getTopMode()->endMode();
    m_bFinished = true;
    const int clock = wholeClockSeconds();
    const float timeSpent = m_fClockAtStart - clock;
    // Example: a start score of 1000, a score now of 2500 and a bonus of 300 give 1200 points from
    // items.
    const int itemScore = g_nScore - m_nScoreAtStart - m_nBonusPoints;
    app->pushMode(new SummaryMode(m_sTitle.c_str(), m_sDescription.c_str(), sceneKind, timeSpent,
                                  static_cast<float>(clock), itemScore, m_nBonusPoints, g_nScore, m_lSuspects,
                                  statistics));
    // The mode itself ends later, in onBecomeTop, once the summary closes.
    currentPlayer()->m_bStepCompleted = true;
}

bool PlayMode::showHint()
{
    return false;
}

void PlayMode::showInstructionImage(const TVK::SmartPtr<Image>& image)
{
    if (m_pInstructionLabel)
        m_pInstructionLabel->setVisible(false);
    if (m_pInstructionImage) {
        m_pInstructionImage->setVisible(true);
        m_pInstructionImage->setImage(image);
    }
}

void PlayMode::playItemExplosion(const TVK::SmartPtr<Sprite>&)
{
}

void PlayMode::setGameType(const char* gameType)
{
    m_sGameType = gameType;
}

int PlayMode::getScore() const
{
    return g_nScore;
}

void PlayMode::setScore(int score)
{
    // Held within play's reach, so that the next addition cannot overflow.
    g_nScore = Limits::clampScore(score);
    refreshScore();
}

void PlayMode::refreshScore()
{
    if (m_pUi)
        m_pUi->setScore(g_nScore);
}

bool PlayMode::isTimeUp() const
{
    return g_fCaseClock <= 0.0f;
}

void PlayMode::setClockRunning(bool running)
{
    if (m_pClock)
        m_pClock->setRunning(running);
}

void PlayMode::seedSceneRandom(const char* key)
{
    DravonikPlayer* player = currentPlayer();
    // A stored seed replays the same random sequence on every visit.
    if (player->hasMinigameState(key)) {
        m_random.seed(static_cast<uint32_t>(player->getMinigameState(key)->m_nSeed));
        return;
    }
    // The fresh seed is drawn from the generator itself and stored through an int32_t cast. The
    // cast back when reseeding gives the same bits.
    const uint32_t seed = m_random.nextU32();
    m_random.seed(seed);
    player->getMinigameState(key)->m_nSeed = static_cast<int32_t>(seed);
}

void PlayMode::setMusicPlaylist(const char* pattern, int count)
{
    m_sMusicFormat = pattern;
    m_nMusicCount = count;
    TVK::List<TVK::String> names;
    for (int i = 1; i <= count; ++i)
        names.append(formatTableText(pattern, "d", i));
    // Without an audio driver nothing plays, but the pattern and count are still stored.
    if (IAudioDriver* audio = getApp()->getAudioDriver())
        audio->playPlaylist(names);
}

int PlayMode::countImageVariants(const char* baseName)
{
    GameApp* app = getApp();
    int nTotalImgs = 0;
    // Counting stops at the first missing number. With base_1, base_2 and base_4 present, the
    // result is 2.
    for (int n = 1;; ++n) {
        const TVK::String base = TVK::String(baseName) + TVK::String::format("_%d", n);
        if (!app->hasImage(base + "_p") && !app->hasImage(base + "_f"))
            break;
        nTotalImgs = n;
    }
    TVK_ASSERT(nTotalImgs > 0);
    return nTotalImgs;
}

void PlayMode::addOuterFrame()
{
    // The three frame parts are added at depth 1 and the level back at depth 2.
    for (const char* name : OUTER_FRAME_IMAGES)
        addSprite(new Sprite(name, 0, 0, 1));
    addSprite(new Sprite(LEVEL_BACK_IMAGE, 0, 0, 2));
}

void PlayMode::listScreenResources(TVK::List<TVK::String>& images, TVK::List<TVK::String>& animations)
{
    images.append(WALLPAPER_IMAGE);
    for (const char* name : OUTER_FRAME_IMAGES)
        images.append(name);
    images.append(LEVEL_BACK_IMAGE);
    for (const char* name : FIND_ANIMATIONS)
        animations.append(name);
    // The clock's own pictures and animations are appended last.
    ClockManager::listResources(images, animations);
}

void PlayMode::showInstructions(const char* key)
{
    // The panel shows one thing at a time: the text here hides the image, and showInstructionImage
    // hides the text.
    if (m_pInstructionImage)
        m_pInstructionImage->setVisible(false);
    if (!m_pInstructionLabel)
        return;
    // The font is set again on every call before the new text replaces the old.
    m_pInstructionLabel->setFont(getStyle("Dravonik::ClueList"));
    m_pInstructionLabel->setText(getString((TVK::String("Instructions") + key).c_str()));
    m_pInstructionLabel->setVisible(true);
}
