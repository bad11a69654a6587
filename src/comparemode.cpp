/*
 * Runs a compare scene: two pictures, A above B, each with its own magnifying lens, a count of
 * normal clues left and list lines that pulse as clues are found. onBeginMode builds the mirror
 * cursor, lenses and frames, loads the scene, counts KIND_NORMAL clues and restores saved
 * progress; onEndMode saves it. Each update drops lens sprites that left the mode, shows queued
 * modes and tips, renders the lenses while something moves, and checks the ending and time-up.
 * Found clues arrive through onNotify as Clue pointers, matched against the scene's list before
 * use.
 */
#include "comparemode.h"

#include "clockmanager.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "helptipmode.h"
#include "magglass.h"
#include "pzmode.h"
#include "tipmode.h"
#include "uimanager.h"

#include "actioncontrollers.h"
#include "animsprite.h"
#include "audiodriver.h"
#include "color.h"
#include "custombutton.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "label.h"
#include "particle.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"

namespace {

// The lenses: twice the size, their pieces and frames above the pictures and
// below the list.
const float LENS_ZOOM = 2.0f;
// LENS_HOTSPOT, set on the lens picture in createLenses, equals LENS_RADIUS.
const int LENS_STRIP_RADIUS = 47;
const int LENS_RADIUS = 50;
const int LENS_PIECE_DEPTH = 162;
const int LENS_DEPTH = 167;
const int32_t LENS_HOTSPOT = 50;

// A half-opaque copy of the magnifier cursor, hidden until shown.
const int32_t MIRROR_CURSOR_DEPTH = 170;
const float MIRROR_CURSOR_OPACITY = 0.5f;
const int32_t FRAME_DEPTH = 9;
const int32_t EXPLOSION_DEPTH = 155;
const int32_t LEFT_LABEL_X = 89;
const int32_t LEFT_LABEL_Y = 426;
const int32_t LEFT_LABEL_DEPTH = 5;

// Ids for tipShown and markTip; the first-scene one goes to becomeSceneTop.
const int TIP_FIRST_SCENE = 2;
const int TIP_STUCK = 3;
const int TIP_PIPES = 5;
const int TIP_LOOK_AROUND = 52;
const int32_t TIP_X = 490;
const int32_t TIP_Y = 300;
const float LOOK_AROUND_SECONDS = 15.0f;
// The pipes tutorial waits for the fourth find.
const int32_t PIPES_TUTORIAL_FINDS = 4;
// Half the side of the square around the pipes' centre that the help lets clicks through, 40 x 40
// in all.
const int32_t PIPES_TARGET_HALF = 20;
// Also far past LOOK_AROUND_SECONDS, so once the stuck tip has been shown, a hint lets the
// look-around tip come on a following check.
const float HINT_NO_QUICK_BONUS = 1000.0f;

}  // namespace

const float CompareMode::END_DELAY = 4.0f;

// A clue starts unfound, of the normal kind, flying away when found, with no puzzle, suspect or
// id.
Clue::Clue()
    : nPoints(0),
      bSpeechLastClue(false),
      pPuzzle(nullptr),
      pSuspect(nullptr),
      nKind(KIND_NORMAL),
      bFound(false),
      nVanishType(VANISH_FLY),
      nId(-1)
{
}

Clue::~Clue()
{
    lLinked.deleteAll();
}

ClueIndex::ClueIndex(const TVK::String& name, const TVK::String& plural)
    : sName(name), sPlural(plural), nFound(0), nTotal(0)
{
}

// The lenses stay null until onBeginMode; deleting a null pointer in the destructor does nothing.
CompareMode::CompareMode(const char* sceneName, const char* title, const char* text, bool subScene)
    : PlayMode(gameTypeNames[GAME_TYPE_COMPARE], sceneName),
      m_nTotal(0),
      m_pLensA(nullptr),
      m_pLensB(nullptr),
      m_nPictureOffset(PICTURE_OFFSET),
      m_bStrokesPlaying(false),
      m_nNextId(0)
{
    initScene(title, text, subScene);
}

// Retired puzzle references are owned here; retirePuzzle moves each one into that list once.
CompareMode::~CompareMode()
{
    delete m_pLensA;
    delete m_pLensB;
    m_lClues.deleteAll();
    m_lLines.deleteAll();
    m_lRetiredPuzzles.deleteAll();
}

void CompareMode::onBeginMode()
{
    TVK_TRACE();
    beginScene();
    createMirrorCursor();
    createLenses();
    // Each of the four frame pictures is added twice at half scale, once per picture. Each copy
    // goes to that picture's lens as a frame, so the lenses must exist first.
    for (int j = 1; j <= 4; ++j) {
        const TVK::String name = TVK::String::format("comparison_frames%d", j);
        for (MagnifyingGlass* lens : {m_pLensA, m_pLensB}) {
            TVK::SmartPtr<Sprite> frame(
                new Sprite(name.c_str(), PICTURE_X, lens == m_pLensA ? PICTURE_A_Y : PICTURE_B_Y, FRAME_DEPTH));
            frame->setScale(0.5f);
            addSprite(frame);
            lens->addSprite(frame, LENS_FRAME);
        }
    }

    setUpScene();

    // Only KIND_NORMAL clues count toward the label; clues of any other kind, such as pipes, do
    // not.
    m_nTotal = 0;
    for (const TVK::ListNode<Clue*>* n = m_lClues.getHead(); n; n = n->next)
        m_nTotal += n->value->nKind == Clue::KIND_NORMAL ? 1 : 0;
    makeLeftLabel(m_nTotal, LEFT_LABEL_WIDTH, LEFT_LABEL_FONT_SIZE);

    // Saved progress is restored only when the player has some under this step's key.
    if (currentPlayer()->hasMinigameState(m_sStepKey))
        restoreState();
    parkIfReplayed();
}

void CompareMode::createMirrorCursor()
{
    m_pMirrorCursor = new Sprite("cursor_magnifying", 0, 0, MIRROR_CURSOR_DEPTH);
    m_pMirrorCursor->setOpacity(MIRROR_CURSOR_OPACITY);
    m_pMirrorCursor->setVisible(false);
    addSprite(m_pMirrorCursor);
}

// A second call replaces both lenses; they share one picture and start disabled.
void CompareMode::createLenses()
{
    TVK::SmartPtr<Image> lensPicture = loadImage("cursor_mag_big");
    lensPicture->setHotspot(LENS_HOTSPOT, LENS_HOTSPOT);
    delete m_pLensA;
    delete m_pLensB;
    m_pLensA = new MagnifyingGlass(this, LENS_ZOOM, LENS_STRIP_RADIUS, LENS_RADIUS, LENS_PIECE_DEPTH, LENS_DEPTH,
                                   lensPicture);
    m_pLensB = new MagnifyingGlass(this, LENS_ZOOM, LENS_STRIP_RADIUS, LENS_RADIUS, LENS_PIECE_DEPTH, LENS_DEPTH,
                                   lensPicture);
    m_pLensA->setEnabled(false);
    m_pLensB->setEnabled(false);
}

void CompareMode::addSolveLaterButton()
{
    PlayMode::addSolveLaterButton(MSG_SOLVE_LATER, m_bCanSolveLater);
}

void CompareMode::setUpScene()
{
    m_sEndSpeech = "";
    loadScene(m_sSceneName.c_str());
    if (m_bShowSuspects)
        buildSuspectRow();
    getApp()->showCursor(false);
    m_nFinalPhase = 0;
    addSolveLaterButton();
}

// The text image is centred on its hotspot, so the label's position is the middle of the text.
void CompareMode::makeLeftLabel(int count, int width, int fontSize)
{
    m_pLeftLabel = new Label("", LEFT_LABEL_X, LEFT_LABEL_Y, LEFT_LABEL_DEPTH);
    setFittedText(m_pLeftLabel.get(), leftText(count), width, fontSize);
    if (m_pLeftLabel->getImage())
        m_pLeftLabel->getImage()->alignHotspot(Font::ALIGN_HCENTER | Font::ALIGN_VCENTER);
    addSprite(TVK::SmartPtr<Sprite>(m_pLeftLabel.get()));
}

// Does nothing before makeLeftLabel has built the label; otherwise refits the text to the same
// width and size.
void CompareMode::setLeftCount(int count)
{
    if (!m_pLeftLabel)
        return;
    setFittedText(m_pLeftLabel.get(), leftText(count), LEFT_LABEL_WIDTH, LEFT_LABEL_FONT_SIZE);
    if (m_pLeftLabel->getImage())
        m_pLeftLabel->getImage()->alignHotspot(Font::ALIGN_HCENTER | Font::ALIGN_VCENTER);
}

// Tints from yellow to white and bounces in size over the same time. The label is moved to its
// bounds' centre before the bounce starts.
void CompareMode::pulseListLine(Label* label)
{
    label->addController(new SCLinearTint(Color(255, 255, 0, 255), Color(255, 255, 255, 255), LINE_EFFECT_TIME));
    label->setPosition(label->getBounds().getCenter(), true);
    label->addController(new SCGrowBounce(1.0f, LINE_PULSE_PEAK, 1.0f, LINE_EFFECT_TIME));
}

// The font is whatever size fitFontToWidth returns for the text to fit the width.
void CompareMode::setFittedText(Label* label, const TVK::String& text, int width, int fontSize)
{
    TVK::SmartPtr<Font> font = fitFontToWidth(text.c_str(), width, fontSize, LIST_FONT);
    font->setAlignment(Font::ALIGN_HCENTER);
    label->setFont(font);
    label->setText(text.c_str());
}

// Example: 5 uses CLUES_LEFT_FMT with 5, 1 uses the singular format, and 0 or less uses the
// none-left format with no number.
TVK::String CompareMode::leftText(int n)
{
    // Translated formats are checked before they read their number.
    if (n >= 2)
        return formatTableText(getString("CLUES_LEFT_FMT"), "d", n);
    if (n == 1)
        return formatTableText(getString("SINGLE_CLUE_LEFT_FMT"), "d", 1);
    return formatTableText(getString("NO_CLUES_LEFT_FMT"), "");
}

bool CompareMode::parkIfReplayed()
{
    return parkReplayedSubScene(MSG_SOLVE_LATER);
}

// Progress is saved before the base mode ends.
void CompareMode::onEndMode()
{
    TVK_TRACE();
    saveState();
    getApp()->showCursor(true);
    // Only a scene shows the magnifier: what comes after it shows the arrow.
    getApp()->setCursor(loadImage("cursor_default"));
    PlayMode::onEndMode();
}

void CompareMode::onBecomeTop()
{
    TVK_TRACE();
    if (becomeSceneTop(TIP_FIRST_SCENE, true))
        finishTopLevel();
}

// Lenses and the mirror cursor are turned off while the scene is covered.
void CompareMode::onLoseTop(GameMode* newTop)
{
    if (m_pLensA)
        m_pLensA->setEnabled(false);
    if (m_pLensB)
        m_pLensB->setEnabled(false);
    if (m_pMirrorCursor)
        m_pMirrorCursor->setVisible(false);
    // Whatever covers the scene shows the arrow; the scene takes the
    // magnifier back when it is top again.
    getApp()->setCursor(loadImage("cursor_default"));
    // The scene stands still under a puzzle: lines caught fading in or
    // pulsing would stay half drawn beside their markers in the panel the
    // puzzle leaves open. They are shown as they end.
    if (dynamic_cast<PuzzleMode*>(newTop)) {
        for (const TVK::ListNode<ClueIndex*>* n = m_lLines.getHead(); n; n = n->next) {
            if (!n->value->pLabel)
                continue;
            n->value->pLabel->finishControllers();
            n->value->pLabel->removeAllControllers();
        }
    }
    PlayMode::onLoseTop(newTop);
}

void CompareMode::update(float dt)
{
    TVK_TRACE();
    PlayMode::update(dt);
    m_fInputGuard -= dt;

    // Flown and exploded sprites leave the scene by themselves; their lens
    // must stop showing them.
    TVK::ListNode<MagnifyingGlass*>* lens = m_lTransientLenses.getHead();
    // addLensSprite keeps the two transient lists in step: each sprite node pairs with the lens
    // node at the same place, and both are taken out together.
    for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lLensTransients.getHead(); n;) {
        TVK::ListNode<TVK::SmartPtr<Sprite>>* next = n->next;
        TVK::ListNode<MagnifyingGlass*>* nextLens = lens->next;
        // A sprite that no longer belongs to this mode has left the scene.
        if (n->value->getMode() != this) {
            lens->value->removeSprite(n->value);
            m_lLensTransients.takeNode(n);
            m_lTransientLenses.takeNode(lens);
        }
        n = next;
        lens = nextLens;
    }

    // A queued mode shown this frame ends the update. Tips may push a mode too, hence the second
    // top check.
    if (showNextQueuedMode(dt))
        return;
    if (getApp()->getTopMode() != this)
        return;
    updateTips();
    if (getApp()->getTopMode() != this)
        return;
    // Lenses are rendered only while an animation, strokes or a flying item is moving.
    if (m_bAnimationPlaying || m_bStrokesPlaying || m_pFlyingItem)
        renderLenses();
    if (updateEnding(dt))
        return;
    handleTimeUp(*this, MSG_END);
}

void CompareMode::renderLenses()
{
    for (MagnifyingGlass* lens : {m_pLensA, m_pLensB})
        if (lens && lens->isActive())
            lens->render();
}

void CompareMode::updateTips()
{
    TVK_TRACE();
    GameApp* app = getApp();
    // No tip while something is flying or pending.
    if (isFlyingOrPending())
        return;
    // Only a scene with pipes left to find shows where they are: an arrow at
    // nothing would be a help no click could close.
    if (!tipShown(TIP_PIPES) && getNormalFound() >= PIPES_TUTORIAL_FINDS) {
        Clue* pipes = nullptr;
        for (const TVK::ListNode<Clue*>* n = m_lClues.getHead(); n && !pipes; n = n->next)
            if (n->value->nKind == Clue::KIND_PIPES && !n->value->bFound)
                pipes = n->value;
        if (pipes) {
            // Example: an area from 100,200 to 140,260 has its centre at 120,230 and a target from
            // 100,210 to 140,250.
            const int32_t cx = (pipes->rcArea.left + pipes->rcArea.right) / 2;
            const int32_t cy = (pipes->rcArea.top + pipes->rcArea.bottom) / 2;
            // The help lets the click on the pipes, in either picture,
            // through to the scene.
            app->pushMode(new HelpTipMode(
                getString("HELP_05"), TIP_X, TIP_Y,
                TVK::List<Point>(Point(static_cast<float>(cx), static_cast<float>(cy))),
                TVK::List<Rect>(Rect(cx - PIPES_TARGET_HALF, cy - PIPES_TARGET_HALF, cx + PIPES_TARGET_HALF,
                                     cy + PIPES_TARGET_HALF)),
                true));
            m_fInputGuard = -1.0f;
            m_bTutorialShowing = true;
            markTip(TIP_PIPES);
            return;
        }
    }
    // Shown once, only after the stuck tip, and after 15 seconds without a find.
    if (!tipShown(TIP_LOOK_AROUND) && m_fSinceLastFind >= LOOK_AROUND_SECONDS && tipShown(TIP_STUCK)) {
        markTip(TIP_LOOK_AROUND);
        app->pushMode(new TipMode(getString("TIP_52"), TIP_X, TIP_Y));
    }
}

bool CompareMode::onKeyUp(int key, int modifiers)
{
    return sceneKeyUp(key, modifiers, m_bCanSolveLater, MSG_SOLVE_LATER);
}

void CompareMode::onCustomMessage(int id)
{
    TVK_TRACE();
    switch (id) {
    // A sub-scene just ends; a top-level scene goes through finishTopLevel.
    case MSG_END:
        if (isSubScene())
            endMode();
        else
            finishTopLevel();
        return;
    case MSG_COMPLETE:
        completeScene();
        return;
    // Only a sub-scene can be left to solve later: it saves and suspends. A top-level scene passes
    // the message on to PlayMode.
    case MSG_SOLVE_LATER:
        if (isSubScene()) {
            saveState();
            suspend();
            return;
        }
        break;
    case CMD_LEAVE:
        // leaveSubScene returns true when it has handled the leave.
        if (leaveSubScene(m_pOwner))
            return;
        break;
    default:
        break;
    }
    PlayMode::onCustomMessage(id);
}

void CompareMode::onNotify(int code, intptr_t argument)
{
    TVK_TRACE();
    if (notifyHandled(code, argument))
        return;
    // Used only if the list holds the pointer and the clue is unfound, so a stale or repeated
    // notice does nothing.
    Clue* pClue = reinterpret_cast<Clue*>(argument);
    if (m_lClues.indexOf(pClue) < 0 || pClue->bFound)
        return;
    // A clue found through its puzzle marks the puzzle done, retires it and queues its speech
    // before onClueFound runs.
    if (PuzzleReference* reference = pClue->pPuzzle) {
        reference->bDone = true;
        retirePuzzle(reference);
        queueScriptSpeech(reference->sPuzzleSpeech, reference->sPuzzleSprite);
    }
    onClueFound(pClue);
}

void CompareMode::retirePuzzle(PuzzleReference* reference)
{
    // Retiring twice leaves one entry: the reference is taken from the active list if it is there,
    // and appended to the retired list only if absent.
    const int32_t index = m_lPuzzleRefs.indexOf(reference);
    if (index >= 0)
        m_lPuzzleRefs.takeAt(index);
    if (m_lRetiredPuzzles.indexOf(reference) < 0)
        m_lRetiredPuzzles.append(reference);
}

bool CompareMode::showHint()
{
    TVK_TRACE();
    TVK::List<Clue*> candidates;
    // Candidates are unfound normal clues not already glowing; the result is false when none is
    // left.
    for (const TVK::ListNode<Clue*>* n = m_lClues.getHead(); n; n = n->next)
        if (n->value->nKind == Clue::KIND_NORMAL && !n->value->bFound && !n->value->pGlow)
            candidates.append(n->value);
    if (candidates.isEmpty())
        return false;
    const Rect& r = pickRandomItem(candidates)->rcArea;
    if (m_pUi)
        m_pUi->playHintEffect((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // A find the hint pointed at earns no quick-find bonus.
    m_fSinceLastFind = HINT_NO_QUICK_BONUS;
    return true;
}

void CompareMode::playItemExplosion(const TVK::SmartPtr<Sprite>& item)
{
    TVK_TRACE();
    TVK::SmartPtr<AnimSprite> explosion(
        new AnimSprite(getApp()->getAnimation("item_explosion.anim"), item->getPosition(), EXPLOSION_DEPTH));
    explosion->addController(new SCPlayAnimation(true));
    TVK::SmartPtr<Sprite> sprite(explosion.get());
    addSprite(sprite);
    // An item above picture B's top is in picture A. The explosion is transient, so update drops
    // it from the lens once it leaves.
    addLensSprite(item->getY() < PICTURE_B_Y ? m_pLensA : m_pLensB, sprite, LENS_FOUND, true);
}

void CompareMode::addLensSprite(MagnifyingGlass* lens, const TVK::SmartPtr<Sprite>& sprite, int value,
                                bool transient)
{
    // A null lens is ignored. Transient sprites go into both parallel lists together, so update
    // can pair them.
    if (!lens)
        return;
    lens->addSprite(sprite, value);
    if (!transient)
        return;
    m_lLensTransients.append(sprite);
    m_lTransientLenses.append(lens);
}

void CompareMode::setSolveLaterEnabled(bool enabled)
{
    if (!isSubScene())
        return;
    m_bCanSolveLater = enabled;
    showSolveLaterButton(enabled);
}

Clue* CompareMode::findClueById(int32_t id) const
{
    // The first clue with the id, or null.
    for (const TVK::ListNode<Clue*>* n = m_lClues.getHead(); n; n = n->next)
        if (n->value->nId == id)
            return n->value;
    return nullptr;
}

ClueIndex* CompareMode::findLine(const TVK::String& name) const
{
    // The first line with exactly this name, or null.
    for (const TVK::ListNode<ClueIndex*>* n = m_lLines.getHead(); n; n = n->next)
        if (n->value->sName == name)
            return n->value;
    return nullptr;
}

int32_t CompareMode::getNormalFound() const
{
    int32_t found = 0;
    // Counts found clues of the normal kind only.
    for (const TVK::ListNode<Clue*>* n = m_lClues.getHead(); n; n = n->next)
        found += n->value->nKind == Clue::KIND_NORMAL && n->value->bFound ? 1 : 0;
    return found;
}
