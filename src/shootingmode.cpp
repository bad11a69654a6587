/*
 * Runs the shooting scene on top of EvidenceMode. loadScene builds the fixed pictures and windows,
 * makes one inactive henchman per saved or default count, puts passers-by in random free windows
 * and sends out the first henchman. Hits arrive through onEvidenceFound: a henchman scores, flies
 * to its list entry and lowers m_nNormalLeft, and the clock stops at zero; a passer-by takes
 * PASSER_BY_PENALTY off the case clock. Only the henchmen-left count is saved, under m_sStepKey,
 * and restoring it before the figures are made decides how many henchmen exist.
 */
#include "shootingmode.h"

#include "clockmanager.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "magglass.h"
#include "tipmode.h"
#include "uimanager.h"

#include "animsprite.h"
#include "audiodriver.h"
#include "gameapp.h"
#include "image.h"
#include "label.h"
#include "sprite.h"
#include "timer.h"

#include "tvk2/error.h"

#include <cstdlib>

namespace {

const int32_t SCENE_TOP = 20;
const int32_t BACK_DEPTH = 4;
const int32_t FRONT_DEPTH = 6;
const int32_t FLY_DEPTH = 154;
const int32_t SCORE_DEPTH = 162;
const int32_t PENALTY_DEPTH = 1000;
// Lens layers for the plain picture and for the found picture.
const int LENS_PICTURE = 0;
const int LENS_FOUND = 2;
const int TIP_SHOOTING = 47;
const int32_t TIP_X = 490;
const int32_t TIP_Y = 300;
const float HINT_NO_QUICK_BONUS = 1000.0f;
// The passers-by's tag takes this name as written, not a localised string.
const char* const GROUP_PASSERS_BY = "distractors";

}  // namespace

// A new figure has no window (-1), enters from the front pose and is active.
ShootingMode::Character::Character()
    : pEvidence(nullptr), nWindow(-1), nPhase(PHASE_IN), nFacing(0), nPose(POSE_FRONT), bActive(true)
{
}

ShootingMode::ShootingMode(const char* sceneName, const char* title, const char* text, bool subScene,
                           bool silhouette, int endOfMapCount)
    : EvidenceMode(sceneName, title, text, subScene, silhouette, endOfMapCount)
{
}

ShootingMode::~ShootingMode()
{
    // The figures' Evidence objects belong to the base, so only the windows and records are freed
    // here.
    m_lWindows.deleteAll();
    m_lCharacters.deleteAll();
}

void ShootingMode::onBeginMode()
{
    TVK_TRACE();
    // The saved state stays under the step key made at construction.
    setGameType(gameTypeNames[GAME_TYPE_SHOOTING]);
    EvidenceMode::onBeginMode();
    DravonikPlayer* player = currentPlayer();
    if (!player->m_lTipShown.at(TIP_SHOOTING)) {
        player->m_lTipShown.set(TIP_SHOOTING, true);
        getApp()->pushMode(new TipMode(getString("TIP_47"), TIP_X, TIP_Y));
    }
}

void ShootingMode::loadScene(const char*)
{
    TVK_TRACE();
    GameApp* app = getApp();
    int32_t henchmen = HENCHMEN;
    // The saved count decides how many henchmen are made. m_nNormalLeft is then zeroed because
    // each counting addCharacter adds one; for example, a saved 5 makes 5 henchmen and leaves the
    // count at 5 again.
    if (currentPlayer()->hasMinigameState(m_sStepKey)) {
        restoreState();
        henchmen = m_nNormalLeft;
    }
    m_nNormalLeft = 0;

    m_pBackground = new Sprite("c16_henchmen_scene", SCENE_X, SCENE_TOP, FRONT_DEPTH);
    // The pictures have twice the screen's pixels, so they are shown at half scale.
    m_pBackground->setScale(0.5f);
    addSprite(m_pBackground);
    TVK::SmartPtr<Sprite> inside(new Sprite("c16_henchmen_bg", SCENE_X, SCENE_TOP, BACK_DEPTH));
    inside->setScale(0.5f);
    addSprite(inside);
    if (m_pLens) {
        m_pLens->addSprite(m_pBackground, LENS_FOUND);
        m_pLens->addSprite(inside, LENS_PICTURE);
    }
    addMouseSprite(TVK::SmartPtr<Sprite>(new Sprite("c16_shooting_bg_mask", 0, 0, FRONT_DEPTH)));
    // The figures' sprites start from this and take their picture at once;
    // kept through the purges of the image cache while the scene lives.
    if (!app->hasImage("emptypixel"))
        app->cacheImage("emptypixel", app->createImage(1, 1, true), true);

    setMusicPlaylist("st_gameplay_%02d", 6);
    buildWindows();

    const TVK::String name = getString("Shootingmode_Henchman");
    // An existing tag with the localised name is reused, and its plural label is set either way.
    EvidenceTag* henchmenGroup = findTag(name);
    if (!henchmenGroup)
        henchmenGroup = makeGroup(name, EvidenceTag::KIND_NORMAL);
    henchmenGroup->sPlural = getString("Shootingmode_Henchmen");
    for (int32_t i = 0; i < henchmen; ++i)
        addCharacter(henchmenGroup, FIGURE_POINTS, true)->bActive = false;
    showNextHenchman();

    EvidenceTag* passersBy = makeGroup(GROUP_PASSERS_BY, KIND_PASSER_BY);
    for (int32_t i = 0; i < PASSERS_BY; ++i) {
        const int32_t window = pickFreeWindow();
        // The window is marked before the next pick, so the 8 passers-by take 8 different windows
        // of the 37.
        m_lWindows.at(window)->bOccupied = true;
        Character* passerBy = addCharacter(passersBy, FIGURE_POINTS, false);
        passerBy->nWindow = window;
        // rand() % 3 picks one of the three poses.
        createFigures(passerBy, rand() % 3);
        // Anywhere in its appearance: the street is busy from the start.
        startPhase(passerBy, rand() % 3);
    }
    refreshEvidenceList();
}

EvidenceTag* ShootingMode::makeGroup(const TVK::String& name, int32_t kind)
{
    // The tag joins both the full list of tags and the shown list.
    EvidenceTag* tag = new EvidenceTag(name, kind);
    m_lAllTags.append(tag);
    m_lTags.append(tag);
    return tag;
}

ShootingMode::Character* ShootingMode::addCharacter(EvidenceTag* tag, int points, bool counts)
{
    TVK_ASSERT(tag);
    Evidence* pEv = new Evidence();
    pEv->pTag = tag;
    pEv->nKind = tag->nKind;
    // Ids are handed out in order from m_nNextId.
    pEv->nId = m_nNextId++;
    m_lAllEvidence.append(pEv);
    tag->lItems.append(pEv);
    m_lItems.append(pEv);
    // Only counting figures get points and raise the number the end waits for.
    if (counts) {
        pEv->nPoints = points;
        ++m_nNormalLeft;
    }
    Character* pCharacter = new Character();
    pCharacter->pEvidence = pEv;
    pCharacter->pTimer = new Timer(0.0f, Timer::CLAMP);
    m_lCharacters.append(pCharacter);
    return pCharacter;
}

ShootingMode::Character* ShootingMode::findCharacter(const Evidence* pEv) const
{
    for (const TVK::ListNode<Character*>* n = m_lCharacters.getHead(); n; n = n->next)
        if (n->value->pEvidence == pEv)
            return n->value;
    return nullptr;
}

bool ShootingMode::isHenchman(const Character* pCharacter)
{
    return pCharacter->pEvidence->pTag->nKind == EvidenceTag::KIND_NORMAL;
}

void ShootingMode::onEvidenceFound(Evidence* pEv)
{
    TVK_TRACE();
    TVK_ASSERT(pEv);
    TVK_ASSERT(!pEv->bFound);
    // Between two appearances a figure cannot be hit.
    if (!pEv->pSprite || !pEv->pSprite->isVisible())
        return;
    getApp()->playSample(getSample("sfx_object_found"), 0, -1);
    if (pEv->pTag->nKind == EvidenceTag::KIND_NORMAL)
        hitHenchman(pEv);
    else
        hitPasserBy(pEv);
}

void ShootingMode::hitHenchman(Evidence* pEv)
{
    TVK_TRACE();
    EvidenceTag* tag = pEv->pTag;
    TVK::SmartPtr<Sprite> sprite = pEv->pSprite;
    pEv->bFound = true;
    // Taking the object out of its tag's items makes the label show the rest, and an empty tag is
    // struck off.
    const int32_t index = tag->lItems.indexOf(pEv);
    if (index >= 0)
        tag->lItems.takeAt(index);
    if (m_lClicked.indexOf(pEv) < 0)
        m_lClicked.append(pEv);
    makeEvidenceLabel(tag);
    if (tag->lItems.isEmpty())
        strikeEntry(tag);
    addFoundScore(pEv->nPoints, sprite->getX(), sprite->getY(), SCORE_DEPTH);
    ++m_nNormalFound;
    // Worked example: with one henchman left, this brings the count to 0 and starts the end.
    if (--m_nNormalLeft == 0) {
        setClockRunning(false);
        // Four seconds to see the last one fall, whatever the fast ending.
        m_fEndDelay = END_DELAY;
        if (!m_sEndSpeech.isEmpty()) {
            queueScriptSpeech(m_sEndSpeech, "");
            m_sEndSpeech = "";
        }
        playSolvedSting();
    }
    sprite->setDepth(FLY_DEPTH);
    // Registered with the lens since it was made; the lens lets go of it
    // once it has flown.
    m_lLensTransients.append(sprite);
    flyToScore(sprite, sprite->getPosition(), tag->ptLabelPos, false);
    // With no sprite, showHint and later hits skip this object.
    pEv->pSprite = nullptr;
    if (Character* pCharacter = findCharacter(pEv))
        pCharacter->pAnim = nullptr;
    showNextHenchman();
}

void ShootingMode::hitPasserBy(Evidence* pEv)
{
    TVK_TRACE();
    const TVK::SmartPtr<Sprite> sprite = pEv->pSprite;
    spawnScoreText(this, "-1:00", sprite->getX(), sprite->getY(), PENALTY_DEPTH);
    g_fCaseClock -= PASSER_BY_PENALTY;
    // Worked example: 45 seconds left minus 60 gives 0, not a negative time; the clock is then
    // redrawn.
    if (g_fCaseClock < 0.0f)
        g_fCaseClock = 0.0f;
    if (m_pClock)
        m_pClock->update(0.0f);
}

bool ShootingMode::showHint()
{
    TVK_TRACE();
    bool any = false;
    // This check is what lets the random retry loop below finish; without a valid target it would
    // never end.
    for (const TVK::ListNode<Evidence*>* n = m_lItems.getHead(); n && !any; n = n->next)
        any = n->value->nKind == EvidenceTag::KIND_NORMAL && !n->value->bFound && n->value->pSprite;
    if (!any)
        return false;
    Evidence* pEv = nullptr;
    do {
        pEv = m_lItems.at(rand() % m_lItems.size());
    } while (pEv->nKind != EvidenceTag::KIND_NORMAL || pEv->bFound || !pEv->pSprite);
    const Point centre = pEv->rcArea.getCenter();
    if (m_pUi)
        m_pUi->playHintEffect(static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y));
    m_fSinceLastFind = HINT_NO_QUICK_BONUS;
    return true;
}

void ShootingMode::saveState()
{
    TVK_TRACE();
    MinigameState* state = currentPlayer()->getMinigameState(m_sStepKey);
    state->clear();
    state->m_lValues.append(m_nNormalLeft);
}

void ShootingMode::restoreState()
{
    TVK_TRACE();
    m_bSkipEffects = false;
    const TVK::List<int32_t>& values = currentPlayer()->getMinigameState(m_sStepKey)->m_lValues;
    if (values.isEmpty())
        return;
    int32_t left = values.first();
    // Worked example: a saved 15 becomes 12 and a saved -3 becomes 0, and both are logged.
    if (left < 0 || left > HENCHMEN) {
        GameApp::log("Scene %s: saved henchmen left %d out of 0..%d; taken as %d\n", m_sSceneName.c_str(), left,
                     static_cast<int32_t>(HENCHMEN), left < 0 ? 0 : static_cast<int32_t>(HENCHMEN));
        left = left < 0 ? 0 : static_cast<int32_t>(HENCHMEN);
    }
    m_nNormalLeft = left;
    if (left == 0)
        startEnd();
}

void ShootingMode::startEnd()
{
    setClockRunning(false);
    // A restored end has no delay, whereas a last hit waits END_DELAY.
    m_fEndDelay = 0.0f;
}
