/*
 * Runs a search scene: the player clicks hidden evidence in a background picture, either through a
 * magnifying lens or with a small square under the pointer, and each hit goes to onEvidenceFound.
 * The mode owns the lens and all evidence, tags and speeches. Sprites that explode are also
 * entered in the lens and listed as transients, which update removes from the lens once they leave
 * the scene. On each frame update shows queued modes first, then pushes at most one tip, then
 * checks the ending and the time limit. The scene's finds are saved as the profile's step state
 * when the mode ends, and a sub-scene's also when it is suspended, and they are restored on the
 * next begin.
 */
#include "evidencemode.h"

#include "clockmanager.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "helptipmode.h"
#include "magglass.h"
#include "tipmode.h"
#include "uimanager.h"

#include "actioncontrollers.h"
#include "animsprite.h"
#include "audiodriver.h"
#include "custombutton.h"
#include "gameapp.h"
#include "image.h"
#include "label.h"
#include "particle.h"
#include "sprite.h"

#include "tvk2/error.h"

namespace {

// The lens: twice the size, its pieces and frame above everything of the
// scene but the list.
const float LENS_ZOOM = 2.0f;
const int LENS_STRIP_RADIUS = 47;
const int LENS_RADIUS = 50;
const int LENS_PIECE_DEPTH = 155;
const int LENS_DEPTH = 160;
const int32_t LENS_HOTSPOT = 50;
// With the lens off only this square around the pointer counts.
const int32_t SMALL_AREA_HALF = 4;

const int32_t FRAME_X = 187;
const int32_t FRAME_Y = 10;
const int32_t FRAME_DEPTH = 9;
const int32_t EXPLOSION_DEPTH = 155;
const int32_t ANIMATION_DEPTH = 7;

// The lens registration values.
const int LENS_PICTURE = 0;
const int LENS_ANIMATION = 1;
const int LENS_FOUND = 2;
const int LENS_FRAME = 3;

const int TIP_STUCK = 3;
const int TIP_FIRST_SCENE = 6;
const int TIP_HAT = 7;
const int TIP_LOOK_AROUND = 52;
const int TIP_SPEECH = 55;
const int32_t TIP_X = 490;
const int32_t TIP_Y = 300;
const float LOOK_AROUND_SECONDS = 15.0f;
// The hat tutorial waits for the fourth find.
const int32_t HAT_TUTORIAL_FINDS = 4;
// The hat tip lets through clicks in a 40 px square: a hat centred at (300, 200) takes clicks from
// (280, 180) to (320, 220).
const int32_t HAT_TARGET_HALF = 20;
// Written into the time since the last find; at far above LOOK_AROUND_SECONDS it also meets that
// tip's threshold.
const float HINT_NO_QUICK_BONUS = 1000.0f;

}  // namespace

const float EvidenceMode::END_DELAY = 4.0f;

Evidence::Evidence()
    : pTag(nullptr), bFound(false), nPoints(0), bAddGlow(false), bEndMapSpeech(false), nId(-1), nKind(0)
{
}

EvidenceTag::EvidenceTag(const TVK::String& name, int32_t kind)
    : sName(name), bPuzzleOpened(false), bPuzzleDone(false), pMultiEvidenceSpeech(nullptr), nKind(kind)
{
}

MultiEvidenceSpeech::MultiEvidenceSpeech(const TVK::String& name) : sName(name), nEvidenceLeft(0), pLinked(nullptr)
{
}

EvidenceMode::EvidenceMode(const char* sceneName, const char* title, const char* text, bool subScene,
                           bool silhouette, int endOfMapCount)
    : PlayMode(gameTypeNames[GAME_TYPE_EVIDENCE], sceneName),
      m_pLens(nullptr),
      m_nNormalLeft(0),
      m_bSilhouetteMode(silhouette),
      m_nEndOfMapCount(endOfMapCount),
      m_nNormalFound(0),
      m_nNextId(0)
{
    // The scene's title, text and sub-scene flag are set here; the scene itself is loaded only in
    // onBeginMode.
    initScene(title, text, subScene);
}

EvidenceMode::~EvidenceMode()
{
    // The mode owns the lens and every entry of these four lists.
    delete m_pLens;
    m_lAllEvidence.deleteAll();
    m_lAllTags.deleteAll();
    m_lSequentialTags.deleteAll();
    m_lSpeeches.deleteAll();
}

void EvidenceMode::onBeginMode()
{
    TVK_TRACE();
    DravonikPlayer* player = currentPlayer();
    // The flag is cleared so that the speech tip reacts only to puzzle speech shown in this scene.
    player->m_bPuzzleSpeechShown = false;
    beginScene();
    TVK::SmartPtr<Image> lensPicture = loadImage("cursor_mag_big");
    lensPicture->setHotspot(LENS_HOTSPOT, LENS_HOTSPOT);
    // The lens starts disabled; onMouseMove switches it on over the scene when the large lens
    // option is set.
    m_pLens = new MagnifyingGlass(this, LENS_ZOOM, LENS_STRIP_RADIUS, LENS_RADIUS, LENS_PIECE_DEPTH, LENS_DEPTH,
                                  lensPicture);
    m_pLens->setEnabled(false);
    // Each of the four frame pictures is added both to the scene and to the lens, so the frame
    // also shows inside the magnified view.
    for (int i = 1; i <= 4; ++i) {
        TVK::SmartPtr<Sprite> frame(
            new Sprite(TVK::String::format("evidence_frame%d", i).c_str(), FRAME_X, FRAME_Y, FRAME_DEPTH));
        frame->setScale(0.5f);
        addSprite(frame);
        m_pLens->addSprite(frame, LENS_FRAME);
    }

    m_sEndSpeech = "";
    loadScene(m_sSceneName.c_str());
    if (m_bShowSuspects)
        buildSuspectRow();
    m_nFinalPhase = 0;

    addSolveLaterButton(MSG_SOLVE_LATER, m_bCanSolveLater);
    // The state is restored only when the profile already holds one for this step;
    // hasMinigameState is used because getMinigameState would file an empty one. This runs after
    // the scene and its button exist.
    if (player->hasMinigameState(m_sStepKey))
        restoreState();
    parkReplayedSubScene(MSG_SOLVE_LATER);
}

void EvidenceMode::onEndMode()
{
    TVK_TRACE();
    // The state is saved before the base ends the mode, while the scene's items still exist.
    saveState();
    getApp()->showCursor(true);
    // Only a scene shows the magnifier: what comes after it shows the arrow.
    getApp()->setCursor(loadImage("cursor_default"));
    PlayMode::onEndMode();
}

void EvidenceMode::onSuspendMode()
{
    TVK_TRACE();
    // Otherwise its finds would die with the owner when the case is left.
    if (isSubScene())
        saveState();
    PlayMode::onSuspendMode();
}

void EvidenceMode::onBecomeTop()
{
    TVK_TRACE();
    // The look-around tip is given the first-scene tip number; finishTopLevel runs only when
    // becomeSceneTop returns true.
    if (becomeSceneTop(TIP_FIRST_SCENE, false))
        finishTopLevel();
}

void EvidenceMode::onLoseTop(GameMode* newTop)
{
    // The lens may not exist yet if the scene is covered before it begins.
    if (m_pLens)
        m_pLens->setEnabled(false);
    // Whatever covers the scene shows the arrow; the scene takes the
    // magnifier back when it is top again.
    getApp()->setCursor(loadImage("cursor_default"));
    PlayMode::onLoseTop(newTop);
}

void EvidenceMode::update(float dt)
{
    TVK_TRACE();
    // The guard counts down each frame; clicks are ignored while it is above 0.
    m_fInputGuard -= dt;
    if (showNextQueuedMode(dt))
        return;
    PlayMode::update(dt);

    // Flown and exploded sprites leave the scene by themselves; the lens
    // must stop showing them.
    for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lLensTransients.getHead(); n;) {
        TVK::ListNode<TVK::SmartPtr<Sprite>>* next = n->next;
        if (n->value->getMode() != this) {
            m_pLens->removeSprite(n->value);
            m_lLensTransients.takeNode(n);
        }
        n = next;
    }

    updateTips();
    // Tips are checked even when covered, but the lens, ending and time limit run only while this
    // mode is on top.
    if (getApp()->getTopMode() != this)
        return;
    // The lens view is drawn again only while an animation plays or an item flies.
    if (m_pLens && m_pLens->isActive() && (m_bAnimationPlaying || m_pFlyingItem))
        m_pLens->render();
    // While the ending runs, the time limit is not checked.
    if (updateEnding(dt))
        return;
    handleTimeUp(*this, MSG_END);
}

void EvidenceMode::updateTips()
{
    TVK_TRACE();
    GameApp* app = getApp();
    if (isFlyingOrPending())
        return;
    // The hat tip fires only at exactly four normal finds, so a fifth find before the tip can show
    // means the tip is not shown.
    if (!tipShown(TIP_HAT) && m_nNormalFound == HAT_TUTORIAL_FINDS) {
        Evidence* hat = nullptr;
        // The first unfound hat in the item list is taken.
        for (const TVK::ListNode<Evidence*>* n = m_lItems.getHead(); n; n = n->next)
            if (n->value->nKind == EvidenceTag::KIND_HAT && !n->value->bFound && !hat)
                hat = n->value;
        if (hat) {
            const Point centre = hat->rcArea.getCenter();
            // A hat with no area set has its centre at or before the origin and gets no tip.
            if (centre.x > 0.0f && centre.y > 0.0f) {
                const int32_t cx = static_cast<int32_t>(centre.x);
                const int32_t cy = static_cast<int32_t>(centre.y);
                // The help lets the click on the hat through to the scene.
                app->pushMode(new HelpTipMode(getString("HELP_07"), TIP_X, TIP_Y, TVK::List<Point>(centre),
                                              TVK::List<Rect>(Rect(cx - HAT_TARGET_HALF, cy - HAT_TARGET_HALF,
                                                                   cx + HAT_TARGET_HALF, cy + HAT_TARGET_HALF))));
                // A negative guard lets the click on the hat through at once.
                m_fInputGuard = -1.0f;
                m_bTutorialShowing = true;
                markTip(TIP_HAT);
                return;
            }
        }
    }
    // The look-around tip comes only after the stuck tip has been shown and 15 seconds have passed
    // without a find.
    if (!tipShown(TIP_LOOK_AROUND) && m_fSinceLastFind >= LOOK_AROUND_SECONDS && tipShown(TIP_STUCK)) {
        markTip(TIP_LOOK_AROUND);
        app->pushMode(new TipMode(getString("TIP_52"), TIP_X, TIP_Y));
        return;
    }
    // Each tip returns after pushing its mode, so at most one tip opens per frame.
    if (!tipShown(TIP_SPEECH) && currentPlayer()->m_bPuzzleSpeechShown) {
        markTip(TIP_SPEECH);
        app->pushMode(new TipMode(getString("TIP_55"), TIP_X, TIP_Y));
    }
}

bool EvidenceMode::onKeyUp(int key, int modifiers)
{
    return sceneKeyUp(key, modifiers, m_bCanSolveLater, MSG_SOLVE_LATER);
}

bool EvidenceMode::onMouseMove(int x, int y)
{
    if (!m_pLens)
        return false;
    GameApp* app = getApp();
    const bool overScene = m_pBackground && m_pBackground->containsPointInt(x, y);
    // The lens picture replaces the system cursor only over the scene and only with the large lens
    // option.
    const bool lensShown = overScene && currentPlayer()->m_bLargeLens;
    app->showCursor(!lensShown);
    m_pLens->setEnabled(lensShown);
    // Moved also while hidden: the small search square follows it.
    m_pLens->moveTo(x, y);
    // The move is not consumed, so other handlers still see it.
    return false;
}

bool EvidenceMode::onMouseButtonUp(int button, int x, int y)
{
    TVK_TRACE();

    if (m_fInputGuard > 0.0f)
        return false;
    // The right button toggles the lens through the same command as its button.
    if (button == RIGHT_BUTTON) {
        onCustomMessage(CMD_LENS);
        return false;
    }
    // A suspect's portrait.
    if (PlayMode::onMouseButtonUp(button, x, y))
        return false;
    if (button != LEFT_BUTTON || !m_pBackground || !m_pBackground->containsPointInt(x, y))
        return false;
    // With no normal evidence left, clicks in the scene do nothing.
    if (m_nNormalLeft == 0)
        return false;

    if (Evidence* pEv = evidenceAt(x, y)) {
        resetWrongClicks();
        onEvidenceFound(pEv);
        return false;
    }
    const char* sound = "sfx_wrong_click";
    // A wrong click costs time only when score spawning is on and registerWrongClick returns true;
    // otherwise the plain wrong-click sound plays.
    if (m_bSpawnScore && registerWrongClick(x, TVK::List<int>(y)))
        sound = "sfx_lose_time";
    getApp()->playSample(getSample(sound), 0, -1);
    return false;
}

Evidence* EvidenceMode::evidenceAt(int x, int y)
{
    Rect area(x - SMALL_AREA_HALF, y - SMALL_AREA_HALF, x + SMALL_AREA_HALF, y + SMALL_AREA_HALF);
    if (m_pLens) {
        // The lens is moved to the click first so that its view rect belongs to this point.
        m_pLens->moveTo(x, y);
        m_pLens->getViewRect(area);
        // With the small lens only a square around the view's centre is searched; with the large
        // lens the whole view rect is searched.
        if (!currentPlayer()->m_bLargeLens) {
            const Point centre = area.getCenter();
            const int32_t cx = static_cast<int32_t>(centre.x);
            const int32_t cy = static_cast<int32_t>(centre.y);
            area = Rect(cx - SMALL_AREA_HALF, cy - SMALL_AREA_HALF, cx + SMALL_AREA_HALF, cy + SMALL_AREA_HALF);
        }
    }
    return pickNearest(m_lItems, area);
}

Evidence* EvidenceMode::pickNearest(const TVK::List<Evidence*>& items, const Rect& area)
{
    const Point centre = area.getCenter();
    Evidence* best = nullptr;
    float bestDistance = 0.0f;
    for (const TVK::ListNode<Evidence*>* n = items.getHead(); n; n = n->next) {
        Evidence* pEv = n->value;
        const Rect& r = pEv->rcArea;
        // Found items and items that only touch the area's edge are skipped, because the overlap
        // test is strict.
        if (pEv->bFound || !(area.left < r.right && r.left < area.right && area.top < r.bottom && r.top < area.bottom))
            continue;
        // The distance is squared, from the area's centre to the centre of the overlap. With the
        // area (96, 96)-(104, 104) and an item at (102, 90)-(120, 110), the overlap (102,
        // 96)-(104, 104) has centre (103, 100), which gives 9.
        const Point overlap = Rect::intersection(area, r).getCenter();
        const float dx = overlap.x - centre.x;
        const float dy = overlap.y - centre.y;
        const float distance = dx * dx + dy * dy;
        if (!best || distance < bestDistance) {
            best = pEv;
            bestDistance = distance;
        }
    }
    return best;
}

void EvidenceMode::onCustomMessage(int id)
{
    TVK_TRACE();
    switch (id) {
    case MSG_END:
        // A sub-scene closes back to its owner; a top scene runs its own finish.
        if (isSubScene())
            endMode();
        else
            finishTopLevel();
        return;
    case MSG_SOLVE_LATER:
        // A top scene ignores solve-later.
        if (isSubScene())
            suspend();
        return;
    case CMD_LEAVE:
        // When leaveSubScene does not handle the leave, the base treats it as a normal leave.
        if (leaveSubScene(m_pOwner))
            return;
        break;
    default:
        break;
    }
    PlayMode::onCustomMessage(id);
}

void EvidenceMode::onNotify(int code, intptr_t argument)
{
    TVK_TRACE();
    if (notifyHandled(code, argument))
        return;
    // The argument is taken as an evidence pointer only after notifyHandled declines it, and it is
    // used only if this mode owns it and it is still unfound.
    Evidence* pEv = reinterpret_cast<Evidence*>(argument);
    if (m_lAllEvidence.indexOf(pEv) < 0 || pEv->bFound)
        return;
    EvidenceTag* tag = pEv->pTag;
    // The tag is marked done and its speech is queued before the find, and markPuzzleDone runs
    // after the find is handled.
    tag->bPuzzleDone = true;
    if (!tag->sPuzzleSpeech.isEmpty())
        queueScriptSpeech(tag->sPuzzleSpeech, tag->sPuzzleSprite);
    onEvidenceFound(pEv);
    markPuzzleDone(tag);
}

EvidenceTag* EvidenceMode::findTag(const TVK::String& name) const
{
    const TVK::String lower = name.toLower();
    // Only normal tags match, compared case-insensitively.
    for (const TVK::ListNode<EvidenceTag*>* n = m_lTags.getHead(); n; n = n->next)
        if (n->value->nKind == EvidenceTag::KIND_NORMAL && n->value->sName.toLower() == lower)
            return n->value;
    return nullptr;
}

bool EvidenceMode::showHint()
{
    TVK_TRACE();
    bool any = false;
    // This check makes sure at least one item qualifies, so the random pick below ends.
    for (const TVK::ListNode<Evidence*>* n = m_lItems.getHead(); n && !any; n = n->next)
        any = !n->value->bFound && n->value->nKind == EvidenceTag::KIND_NORMAL && !n->value->pGlow;
    if (!any)
        return false;
    Evidence* pEv = nullptr;
    do {
        pEv = pickRandomItem(m_lItems);
    } while (pEv->bFound || pEv->nKind != EvidenceTag::KIND_NORMAL || pEv->pGlow);
    const Point centre = pEv->rcArea.getCenter();
    if (m_pUi)
        m_pUi->playHintEffect(static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y));
    // A find the hint pointed at earns no quick-find bonus.
    m_fSinceLastFind = HINT_NO_QUICK_BONUS;
    return true;
}

void EvidenceMode::playItemExplosion(const TVK::SmartPtr<Sprite>& item)
{
    TVK_TRACE();
    TVK::SmartPtr<AnimSprite> explosion(
        new AnimSprite(getApp()->getAnimation("item_explosion.anim"), item->getPosition(), EXPLOSION_DEPTH));
    // The explosion plays once; registered as a transient, it leaves the lens when update sees it
    // gone from the scene.
    explosion->addController(new SCPlayAnimation(true));
    TVK::SmartPtr<Sprite> sprite(explosion.get());
    addSprite(sprite);
    addLensSprite(sprite, LENS_FOUND);
}

void EvidenceMode::addLensSprite(const TVK::SmartPtr<Sprite>& sprite, int value)
{
    if (!m_pLens)
        return;
    m_pLens->addSprite(sprite, value);
    // Listed so that update can take the sprite out of the lens once it leaves the scene.
    m_lLensTransients.append(sprite);
}

void EvidenceMode::setSolveLaterEnabled(bool enabled)
{
    // Only a sub-scene has a solve-later button to show.
    if (!isSubScene())
        return;
    m_bCanSolveLater = enabled;
    showSolveLaterButton(enabled);
}

void EvidenceMode::playSceneAnimation(const char* name)
{
    TVK_TRACE();
    m_bAnimationPlaying = true;
    // The depth given to the constructor is replaced by ANIMATION_DEPTH just after.
    TVK::SmartPtr<AnimSprite> animation(new AnimSprite(getApp()->getAnimation(name), SCENE_X, SCENE_Y, 1000));
    animation->addController(new SCPlayAnimation(false));
    animation->setDepth(ANIMATION_DEPTH);
    animation->setScale(0.5f);
    TVK::SmartPtr<Sprite> sprite(animation.get());
    addSprite(sprite);
    if (m_pLens)
        m_pLens->addSprite(sprite, LENS_ANIMATION);
}

void EvidenceMode::addGlow(Evidence* pEv)
{
    TVK_TRACE();
    // A glow needs both the evidence and its sprite.
    TVK_ASSERT(pEv && pEv->pSprite);
    startPuzzleGlow(pEv->pGlow, pEv->pSprite);
}

void EvidenceMode::dropGlow(Evidence* pEv)
{
    dropPuzzleGlow(pEv->pGlow);
}
