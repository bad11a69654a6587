/*
 * A cabinet opened by pressing its pieces in order, followed by a hidden-object scene inside it.
 * CabinetOrder judges each press, and a wrong one lifts every pressed piece. The last right press
 * runs openCabinet, which wipes the closed picture away; after OPEN_DELAY, update pushes a
 * CabinetSubScene over the puzzle. That scene reports being solved, ended or deleted through a
 * borrowed pointer, and onBecomeTop then ends the puzzle, puts it aside or pushes the scene again.
 * Only the stage is saved under STATE_KEY, so a restore in the sub-scene stage builds the scene
 * and onBecomeTop pushes it.
 */
#include "pz-cabinet.h"

#include "clockmanager.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "evidencemode.h"
#include "playmode.h"
#include "uimanager.h"

#include "actioncontrollers.h"
#include "audiodriver.h"
#include "custombutton.h"
#include "gameapp.h"
#include "image.h"
#include "label.h"
#include "point.h"
#include "sprite.h"
#include "timer.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

namespace {

const char* const BACKGROUND = "c14_cabnet_bg";
const char* const PIECE_FORMAT = "c14_cabnet_%02d";
const char* const OPEN_PICTURE = "c14_cabinet_open";
const int32_t CENTRE_X = 487;
const int32_t CENTRE_Y = 300;
const int32_t SCENERY_DEPTH = 0;
const int32_t PIECE_DEPTH = 1;
const int32_t WIPE_DEPTH = 1;
const int32_t WIPE_DIRECTION = 3;
const float WIPE_SECONDS = 1.0f;
const int LEFT_BUTTON = 1;

// The corner that puts the image's centre at (487, 300), using integer halves: a 401 by 300 image
// gets (287, 150).
Point centredCorner(const TVK::SmartPtr<Image>& image)
{
    return Point(static_cast<float>(CENTRE_X - image->getWidth() / 2),
                 static_cast<float>(CENTRE_Y - image->getHeight() / 2));
}

}  // namespace

// The hidden-object scene the cabinet opens: it tells the cabinet how it
// ended, so the cabinet never has to read the launch cookie. Either side's
// destructor cuts the link, whichever of the two goes first.
class CabinetSubScene : public EvidenceMode {
public:
    explicit CabinetSubScene(PuzzleCabinet* cabinet)
        : EvidenceMode(PuzzleCabinet::SUB_SCENE, "", "", true, false, 0), m_pCabinet(cabinet)
    {
    }
    ~CabinetSubScene() override
    {
        if (m_pCabinet)
            m_pCabinet->onSubSceneDeleted();
    }

    // Called by the cabinet's destructor, so the scene's later callbacks and its own destructor no
    // longer reach a freed cabinet.
    void detach() { m_pCabinet = nullptr; }

    // Before the base: completing ends the scene, which makes the cabinet
    // top, and it must know by then.
    void completeScene() override
    {
        if (m_pCabinet)
            m_pCabinet->onSubSceneSolved();
        EvidenceMode::completeScene();
    }
    // The cabinet learns of the end before the base end processing runs, so a later onBecomeTop
    // sees it.
    void onEndMode() override
    {
        if (m_pCabinet)
            m_pCabinet->onSubSceneEnded();
        EvidenceMode::onEndMode();
    }

private:
    PuzzleCabinet* m_pCabinet;  // borrowed; null once the cabinet is gone
};

// A press is right only when it is the piece after the last right one. A wrong press before the
// opening sets m_nLast back to -1, so the order starts again from piece 0. With m_nLast at 1,
// piece 2 gives RIGHT; piece 4 gives WRONG and -1. After the opening every press is WRONG and
// changes nothing.
CabinetOrder::Result CabinetOrder::press(int32_t piece)
{
    if (isOpen() || piece != m_nLast + 1) {
        if (!isOpen())
            m_nLast = -1;
        return WRONG;
    }
    ++m_nLast;
    return isOpen() ? OPENED : RIGHT;
}

const char* const PuzzleCabinet::STATE_KEY = "pz-cabinet";
const char* const PuzzleCabinet::SUB_SCENE = "14c";
const char* const PuzzleCabinet::SUB_SCENE_STEP = "c14_tesk";
// Seconds between the cabinet opening and the sub-scene being pushed, counted down in update.
const float PuzzleCabinet::OPEN_DELAY = 2.0f;

PuzzleCabinet::PuzzleCabinet(bool* doneFlag, const char* id)
    : PuzzleMode(doneFlag, id),
      m_nPieceUnderPress(-1),
      m_bPressInProgress(false),
      m_nStage(STAGE_PIECES),
      m_pSubScene(nullptr),
      m_bSubSceneOpen(false),
      m_bSubSceneSolved(false),
      m_bSubSceneEnded(false)
{
}

// The scene is detached before any delete, so its destructor does not call back into this
// half-destroyed cabinet.
PuzzleCabinet::~PuzzleCabinet()
{
    if (!m_pSubScene)
        return;
    m_pSubScene->detach();
    // Off the stack and alive (put aside, or made by a restore and never
    // shown): nobody else holds it.
    if (!m_bSubSceneOpen && m_pSubScene->getState() != GameMode::STATE_ENDED)
        delete m_pSubScene;
    m_pSubScene = nullptr;
}

// Each piece gets a normal and a hidden "_p" pressed picture, both at the background's corner. The
// state is reset and the saved stage is read last, so a restore can override STAGE_PIECES.
void PuzzleCabinet::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    TVK::SmartPtr<Image> background = loadImage(BACKGROUND);
    const Point origin = centredCorner(background);
    TVK::SmartPtr<Sprite> closed(new Sprite(background, origin, SCENERY_DEPTH));
    addSprite(closed);
    m_lScenery.append(closed);
    for (int32_t n = 1; n <= CabinetOrder::PIECE_COUNT; ++n) {
        const TVK::String name = TVK::String::format(PIECE_FORMAT, n);
        TVK::SmartPtr<Sprite> piece(new Sprite(name.c_str(), origin, PIECE_DEPTH));
        TVK::SmartPtr<Sprite> pressed(new Sprite((name + "_p").c_str(), origin, PIECE_DEPTH));
        pressed->setVisible(false);
        m_lPieces.append(piece);
        m_lPressedPieces.append(pressed);
        addSprite(piece);
        addSprite(pressed);
    }
    m_order = CabinetOrder();
    m_nPieceUnderPress = -1;
    m_bPressInProgress = false;
    m_nStage = STAGE_PIECES;
    m_pOpenTimer = nullptr;
    if (currentPlayer()->hasMinigameState(STATE_KEY))
        restoreState();
}

void PuzzleCabinet::update(float dt)
{
    TVK_TRACE();
    PuzzleMode::update(dt);
    // A time-out has just ended the puzzle: its timer must not open a
    // sub-scene over the owner.
    if (getState() == STATE_ENDED)
        return;
    // The pointer is cleared before openSubScene, so the timer fires only once.
    if (m_pOpenTimer && m_pOpenTimer->update(dt)) {
        m_pOpenTimer = nullptr;
        openSubScene();
    }
}

// There are three cases. A restored sub-scene not yet shown is pushed. A returning scene that was
// solved or ended, or that returns when time is up, ends the cabinet. Otherwise the cabinet asks
// to be put aside.
void PuzzleCabinet::onBecomeTop()
{
    TVK_TRACE();
    PuzzleMode::onBecomeTop();
    if (m_nStage != STAGE_SUB_SCENE || getState() == STATE_ENDED)
        return;
    if (!m_bSubSceneOpen) {
        GameMode* pPuzzle = m_pSubScene;
        TVK_ASSERT(pPuzzle);
        m_bSubSceneOpen = true;
        getApp()->pushMode(pPuzzle);
        return;
    }
    // The sub-scene has just ended or been put aside.
    m_bSubSceneOpen = false;
    // With no owner, the global case clock decides whether time is up.
    const bool timeUp = m_pOwner ? m_pOwner->isTimeUp() : g_fCaseClock <= 0.0f;
    // Ended unsolved is a quit or a time-out: nothing left to come back to.
    if (m_bSubSceneSolved || m_bSubSceneEnded || timeUp) {
        reportStats();
        endMode();
        return;
    }
    onCustomMessage(MSG_SOLVE_LATER);
    // Not allowed to park: the sub-scene comes back at once rather than
    // leaving the player on an empty cabinet.
    if (getApp()->getTopMode() == this) {
        m_bSubSceneOpen = true;
        getApp()->pushMode(m_pSubScene);
    }
}

bool PuzzleCabinet::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    // Only a left press in the pieces stage, one at a time, starts a press; every other button
    // press is still consumed.
    if (button != LEFT_BUTTON || m_nStage != STAGE_PIECES || m_bPressInProgress)
        return true;
    TVK::SmartPtr<Sprite> piece = pickSprite(Point(static_cast<float>(x), static_cast<float>(y)), m_lPieces, true, 0);
    if (!piece)
        return true;
    const int32_t index = m_lPieces.indexOf(piece);
    m_bPressInProgress = true;
    piece->setVisible(false);
    m_lPressedPieces.at(index)->setVisible(true);
    m_nPieceUnderPress = index;
    return true;
}

// Any button ends the press. The last right piece is read before press(), which resets it on a
// wrong piece. Example: with pieces 0 and 1 right, pressing 3 lifts piece 3 and then pieces 0 and
// 1. A right press leaves its piece shown down.
bool PuzzleCabinet::onMouseButtonUp(int, int, int)
{
    TVK_TRACE();
    if (m_nStage != STAGE_PIECES || !m_bPressInProgress)
        return true;
    const int32_t index = m_nPieceUnderPress;
    const int32_t released = m_order.getLast();
    m_nPieceUnderPress = -1;
    m_bPressInProgress = false;
    GameApp* app = getApp();
    switch (m_order.press(index)) {
    case CabinetOrder::RIGHT:
        app->playSample(getSample("sfx_puzzle_lock_move"), 0, -1);
        break;
    case CabinetOrder::OPENED:
        app->playSample(getSample("sfx_puzzle_lock_move"), 0, -1);
        openCabinet();
        break;
    case CabinetOrder::WRONG:
        app->playSample(getSample("sfx_wrong_click"), 0, -1);
        m_lPieces.at(index)->setVisible(true);
        m_lPressedPieces.at(index)->setVisible(false);
        resetPresses(released);
        break;
    }
    return true;
}

void PuzzleCabinet::onCustomMessage(int id)
{
    TVK_TRACE();
    if (id != MSG_COMPLETE) {
        PuzzleMode::onCustomMessage(id);
        return;
    }
    // Once: a skip after the opening would start it over.
    if (m_nStage == STAGE_PIECES && !m_pOpenTimer)
        openCabinet();
}

// Removes the pieces and the closed picture and starts the open timer. It lays the open picture at
// the scenery depth and a copy of the closed one just above it, which the wipe clears to reveal
// the open cabinet. The skip button is hidden so it cannot open the cabinet twice.
void PuzzleCabinet::openCabinet()
{
    TVK_TRACE();
    removeAllPieces();
    m_bPressInProgress = false;
    m_nPieceUnderPress = -1;
    m_pOpenTimer = new Timer(OPEN_DELAY);

    TVK::SmartPtr<Image> open = loadImage(OPEN_PICTURE);
    TVK::SmartPtr<Sprite> opened(new Sprite(open, centredCorner(open), SCENERY_DEPTH));
    addSprite(opened);
    m_lScenery.append(opened);
    TVK::SmartPtr<Image> closed = loadImage(BACKGROUND);
    TVK::SmartPtr<Sprite> wiping(new Sprite(closed, centredCorner(closed), WIPE_DEPTH));
    addSprite(wiping);
    // Owned by the sprite; the wipe takes it out of the mode at its end.
    wiping->addController(new SCWipe(WIPE_DIRECTION, true, WIPE_SECONDS));

    if (!m_bReplaying)
        getApp()->playSample(getSample("sfx_puzzle_solved_sting"), 0, -1);
    if (m_pSkipButton) {
        m_pSkipButton->setEnabled(false);
        m_pSkipButton->setVisible(false);
    }
}

// The scene shares the cabinet's owner and cookie and is launched as SUB_SCENE_STEP; its result
// flags start clear.
void PuzzleCabinet::makeSubScene()
{
    m_pSubScene = new CabinetSubScene(this);
    m_pSubScene->init(m_pOwner, SUB_SCENE_STEP, m_pCookie);
    // A cabinet that may not be put aside could not follow its sub-scene.
    m_pSubScene->setSolveLaterEnabled(m_bCanSolveLater);
    m_bSubSceneSolved = false;
    m_bSubSceneEnded = false;
}

// The stage is saved before the push, so a restore returns to the sub-scene rather than the
// pieces. A scene already built by a restore is reused.
void PuzzleCabinet::openSubScene()
{
    TVK_TRACE();
    removeSprites(m_lScenery);
    m_lScenery.clear();
    m_nStage = STAGE_SUB_SCENE;
    saveState();
    if (!m_pSubScene)
        makeSubScene();
    m_bSubSceneOpen = true;
    getApp()->pushMode(m_pSubScene);
}

// Lifts pieces 0 through last, bounded by the list size; a last of -1 lifts none.
void PuzzleCabinet::resetPresses(int32_t last)
{
    for (int32_t i = 0; i <= last && i < m_lPieces.size(); ++i) {
        m_lPieces.at(i)->setVisible(true);
        m_lPressedPieces.at(i)->setVisible(false);
    }
}

void PuzzleCabinet::removeAllPieces()
{
    removeSprites(m_lPieces);
    removeSprites(m_lPressedPieces);
    removeSprites(m_lScenery);
    m_lPieces.clear();
    m_lPressedPieces.clear();
    m_lScenery.clear();
}

// Clearing first leaves exactly one value, the stage, which is the form restoreState accepts.
void PuzzleCabinet::saveState()
{
    TVK_TRACE();
    MinigameState* state = currentPlayer()->getMinigameState(STATE_KEY);
    state->clear();
    state->m_lValues.append(m_nStage);
    GameApp::log("Saved state : %d\n", m_nStage);
}

void PuzzleCabinet::restoreState()
{
    TVK_TRACE();
    const MinigameState* state = currentPlayer()->getMinigameState(STATE_KEY);
    const TVK::List<int32_t>& values = state->m_lValues;
    // Anything other than a single value equal to one of the two stages is logged and treated as a
    // closed cabinet.
    if (values.size() != 1 || (values.first() != STAGE_PIECES && values.first() != STAGE_SUB_SCENE)) {
        GameApp::log("Puzzle %s: saved state \"%s\" holds %d values, first %d; expected one stage 0 or 1; "
                     "starting closed\n",
                     m_sId.c_str(), STATE_KEY, values.size(), values.isEmpty() ? -1 : values.first());
        m_nStage = STAGE_PIECES;
        return;
    }
    m_nStage = values.first();
    GameApp::log("Loaded state : %d\n", m_nStage);
    // The scene is built but not pushed; onBecomeTop pushes it because m_bSubSceneOpen is false.
    if (m_nStage == STAGE_SUB_SCENE && !m_pSubScene) {
        makeSubScene();
        m_bSubSceneOpen = false;
    }
}

void PuzzleCabinet::reportStats()
{
    TVK_TRACE();
    // The scene's stats are added only when it was left neither solved nor ended.
    if (m_nStage == STAGE_SUB_SCENE && m_pSubScene && !m_bSubSceneSolved && !m_bSubSceneEnded)
        m_pSubScene->reportStats();
    PuzzleMode::reportStats();
}
