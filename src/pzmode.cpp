#include "pzmode.h"

#include "clockmanager.h"
#include "dvdialogs.h"
#include "dvhelpers.h"
#include "dvmenus.h"
#include "dvplayer.h"
#include "helpmode.h"
#include "playmode.h"
#include "pointerdrag.h"
#include "tipmode.h"
#include "uimanager.h"

#include "audiodriver.h"
#include "custombutton.h"
#include "gameapp.h"
#include "keycodes.h"
#include "slider.h"  // the options dialog holds its sliders
#include "sprite.h"

#include "tvk2/error.h"

#include <cmath>

namespace {

// The bomb hub runs its stages under its own frame: no hint counter, no tip.
const char* const BOMB_HUB_ID = "c16_kazmerelbomb";
const char* const HUB_SOCKET_COVER = "hints_socketcover";
const int32_t HUB_SOCKET_COVER_X = 4;
const int32_t HUB_SOCKET_COVER_Y = 486;
// Above the HUD's own frame round the digits, at 1001.
const int32_t HUB_SOCKET_COVER_DEPTH = 1002;
// Shows its tip itself, later in its play.
const char* const TABLE_ITEMS_ID = "c16_tableitems";

const int32_t CLOCK_DEPTH = 2;
const int32_t UI_DEPTH = 999;
const int32_t UI_EFFECT_DEPTH = 1000;
const int32_t FRAME_DEPTH = 1000;
const int32_t HINT_DIGIT_DEPTH = 1000;
const int32_t HINT_BUTTON_DEPTH = 1001;
const float OVERLAY_OPACITY = 0.8f;
const float SKIP_PENALTY = 300.0f;
// The in-game menu without its "Instructions" entry.
const int32_t MENU_NO_INSTRUCTIONS = 2;
const int32_t TIP_X = 490;
const int32_t TIP_Y = 300;
const int32_t HINT_X = 290;
const int32_t HINT_Y = 300;
const int LEFT_BUTTON = 1;

}  // namespace

PuzzleMode::PuzzleMode(bool* doneFlag, const char* id)
    : GameMode(GameApp::MODE_SEE_THROUGH),
      m_bSolved(false),
      m_nStingChannel(-1),
      m_sId(id),
      m_nHintsFound(0),
      m_nHintsUsed(0),
      m_bReplaying(false),
      m_bSkipped(false),
      m_pDoneFlag(doneFlag),
      m_pHeldPiece(nullptr)
{
    TVK_TRACE();
    TVK_ASSERT(doneFlag);
    *m_pDoneFlag = false;
}

PuzzleMode::~PuzzleMode()
{
}

void PuzzleMode::onBeginMode()
{
    TVK_TRACE();
    GameMode::onBeginMode();
    GameApp* app = getApp();
    DravonikPlayer* player = currentPlayer();
    const bool bombHub = m_sId == BOMB_HUB_ID;

    if (!m_bReplaying)
        app->playSample(getSample("sfx_puzzle_open"), 0, -1);

    m_pClock = new ClockManager(CLOCK_DEPTH, this, true);
    m_pUi = new UiManager(UI_DEPTH, this, g_nScore, UI_EFFECT_DEPTH, &m_nHintsUsed, &m_nHintsFound);
    m_pUi->setShownHintCount(g_nHints);
    if (!bombHub)
        m_pUi->createHintCounter(HINT_DIGIT_DEPTH, MSG_HINT, HINT_BUTTON_DEPTH);
    createPlayAreaOverlay(this, OVERLAY_OPACITY);

    TVK::SmartPtr<Sprite> menu(new CustomButton(MSG_MENU, "menu", "menu_dn", "menu_ov", "menu"));
    menu->setPosition(15, 556);
    menu->setDepth(FRAME_DEPTH);
    addMouseSprite(menu);
    TVK::SmartPtr<Sprite> help(new CustomButton(MSG_HELP, "help", "help_dn", "help_ov", "help"));
    help->setPosition(95, 556);
    help->setDepth(FRAME_DEPTH);
    addMouseSprite(help);
    // The cover leaves the hint pipe's caption and digits to be seen; the
    // bomb hub, which has no pipe, hides the whole socket instead of showing
    // it empty.
    if (bombHub)
        addSprite(new Sprite(HUB_SOCKET_COVER, HUB_SOCKET_COVER_X, HUB_SOCKET_COVER_Y, HUB_SOCKET_COVER_DEPTH));
    else
        addSprite(new Sprite("hints_btnmask", 8, 493, FRAME_DEPTH + 1));

    if (m_bCanSolveLater)
        m_pSolveLaterButton = addPictureButton(this, MSG_SOLVE_LATER, "pz_btn_solvelater_", 380, 540, FRAME_DEPTH);
    m_pSkipButton = createSkipButton(MSG_SKIP);
    m_pSkipButton->setPosition(180, 5);
    m_pSkipButton->setDepth(FRAME_DEPTH);
    addMouseSprite(TVK::SmartPtr<Sprite>(m_pSkipButton.get()));

    app->showCursor(true);
    app->setCursor(loadImage("cursor_default"));
    m_bSolved = false;
    player->m_bSkipUsed = false;

    // A replayed puzzle parks before anything can stand above it: parking
    // needs the puzzle on top, and the tip waits for a real opening.
    if (m_bReplaying) {
        m_bReplaying = false;
        onCustomMessage(MSG_SOLVE_LATER);
        return;
    }
    if (bombHub || m_sId == TABLE_ITEMS_ID)
        return;
    const int tip = puzzleTipNumber(m_sId.c_str());
    if (tip >= 0 && !player->m_lTipShown.at(tip)) {
        app->pushMode(new TipMode(getString(TVK::String::format("TIP_%d", tip).c_str()), TIP_X, TIP_Y));
        player->m_lTipShown.set(tip, true);
    }
}

void PuzzleMode::onEndMode()
{
    TVK_TRACE();
    saveState();
    getApp()->setCursor(loadImage("cursor_magnifying"));
    GameMode::onEndMode();
}

void PuzzleMode::onBecomeTop()
{
    TVK_TRACE();
    GameMode::onBecomeTop();
    getApp()->showCursor(true);
    // A hint or a dialog above may have changed the count or the score.
    if (m_sId == BOMB_HUB_ID || !m_pUi)
        return;
    m_pUi->refreshHintButton();
    m_pUi->update(0.0f);
    m_pUi->setScore(g_nScore);
}

void PuzzleMode::onLoseTop(GameMode* newTop)
{
    GameMode::onLoseTop(newTop);
    // Else the release goes to the mode above, and the piece follows the
    // pointer once the puzzle is back with no button held.
    letGoOfPiece();
    if (m_pClock)
        m_pClock->redraw();
}

void PuzzleMode::onSuspendMode()
{
    letGoOfPiece();
    GameMode::onSuspendMode();
}

void PuzzleMode::letGoOfPiece()
{
    PieceDrag* drag = m_pHeldPiece;
    if (!drag || !drag->isHolding())
        return;
    TVK_TRACE();
    const Point home = drag->getPickupPlace();
    const Point press = drag->getPressPoint();
    const int x = static_cast<int>(std::lround(press.x));
    const int y = static_cast<int>(std::lround(press.y));
    // The puzzle's own move first, so that whatever travels with the piece
    // goes back with it; where its limits refuse the move, the piece is
    // set home directly.
    onMouseMove(x, y);
    if (m_pHeldPiece == drag && drag->isHolding() && drag->getPiece()->getPosition() != home)
        drag->getPiece()->setPosition(home.x, home.y);
    onMouseButtonUp(LEFT_BUTTON, x, y);
    if (m_pHeldPiece == drag && drag->isHolding())
        drag->release();
    getApp()->setCursor(loadImage("cursor_default"));
}

void PuzzleMode::onAppDeactivate()
{
    GameMode* top = getApp()->getTopMode();
    if (!top || dynamic_cast<DVInGameMenu*>(top))
        return;
    if (dynamic_cast<PlayMode*>(top) || dynamic_cast<PuzzleMode*>(top))
        getApp()->pushMode(new DVInGameMenu(this, "", MENU_NO_INSTRUCTIONS));
}

void PuzzleMode::update(float dt)
{
    TVK_TRACE();
    GameMode::update(dt);
    if (m_pClock)
        m_pClock->update(dt);
    if (m_pUi && m_sId != BOMB_HUB_ID)
        m_pUi->update(dt);

    // Time-out and completion both end the mode: whichever comes first acts
    // alone, since a second end of a mode off the stack is an error.
    // A skip taken with less than its cost left still completes: a puzzle
    // that opens on it waits for its sting like a solved one.
    if (g_fCaseClock < 0.0f && !(m_bSkipped && m_bSolved)) {
        reportStats();
        getApp()->showCursor(true);
        onCustomMessage(MSG_TIME_OUT);
        return;
    }
    IAudioDriver* audio = getApp()->getAudioDriver();
    if (m_bSolved && !(m_nStingChannel >= 0 && audio && audio->isSamplePlaying(m_nStingChannel, m_pSting)))
        completePuzzle();
}

bool PuzzleMode::onKeyUp(int key, int)
{
    if (key == Key::ESCAPE)
        onCustomMessage(m_bCanSolveLater && m_pOwner ? MSG_SOLVE_LATER : MSG_MENU);
    return true;
}

void PuzzleMode::onCustomMessage(int id)
{
    TVK_TRACE();
    GameApp* app = getApp();
    switch (id) {
    case MSG_HELP:
        app->pushMode(new HelpMode(m_sId));
        break;
    case MSG_MENU:
        app->pushMode(new DVInGameMenu(this, "", MENU_NO_INSTRUCTIONS));
        break;
    case MSG_SOLVE_LATER:
        suspend();
        break;
    case MSG_TIME_OUT:
        *m_pDoneFlag = true;
        endMode();
        break;
    case MSG_HINT:
        if (m_pUi)
            m_pUi->useHint();
        break;
    case MSG_COMPLETE:
        completePuzzle();
        break;
    case MSG_SKIP:
        if (currentPlayer()->m_nSkips > 0)
            app->pushMode(new DVSkipPuzzle(this, MSG_SKIP_CONFIRMED));
        break;
    case MSG_SKIP_CONFIRMED: {
        DravonikPlayer* player = currentPlayer();
        player->m_bSkipUsed = true;
        --player->m_nSkips;
        m_bSkipped = true;
        if (m_pClock)
            m_pClock->update(SKIP_PENALTY);
        onCustomMessage(MSG_COMPLETE);
        break;
    }
    case MSG_OPTIONS:
        app->pushMode(new DVGameOptionsDialog());
        break;
    case MSG_QUIT:
        if (m_pOwner)
            m_pOwner->setFinished(true);
        else
            *m_pDoneFlag = true;
        g_bQuitCase = true;
        endMode();
        break;
    default:
        break;
    }
}

void PuzzleMode::completePuzzle()
{
    TVK_TRACE();
    reportStats();
    complete();
}

void PuzzleMode::saveState()
{
}

void PuzzleMode::restoreState()
{
}

void PuzzleMode::onSolved()
{
    TVK_TRACE();
    // Also forbids parking: a solved puzzle put aside during its sting would
    // wait for the player to open it again before it completes.
    setSolveLaterEnabled(false);
    if (m_pSkipButton) {
        m_pSkipButton->setEnabled(false);
        m_pSkipButton->setVisible(false);
    }
    m_bSolved = true;
    GameApp* app = getApp();
    if (!m_bReplaying)
        playSting("sfx_puzzle_solved_sting");
    app->stopMusic();
}

void PuzzleMode::playSting(const char* sample)
{
    m_pSting = getSample(sample);
    m_nStingChannel = getApp()->playSample(m_pSting, 0, -1);
}

bool PuzzleMode::showHint()
{
    TVK_TRACE();
    getApp()->pushMode(new PuzzleHint(m_sId.c_str(), HINT_X, HINT_Y));
    return true;
}

void PuzzleMode::reportStats()
{
    TVK_TRACE();
    if (m_bStatsReported || !m_pOwner)
        return;
    m_pOwner->addHintsUsed(m_nHintsUsed);
    m_pOwner->addHintsFound(m_nHintsFound);
    m_bStatsReported = true;
}

void PuzzleMode::setSolveLaterEnabled(bool enabled)
{
    TVK_TRACE();
    m_bCanSolveLater = enabled;
    if (m_pSolveLaterButton) {
        m_pSolveLaterButton->setEnabled(enabled);
        m_pSolveLaterButton->setVisible(enabled);
    }
}
