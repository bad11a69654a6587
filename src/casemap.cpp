// The city map's case: its start, the step machine, the launches, the case
// end and the case's position in the profile.
#include "casemap.h"

#include "caseinfo.h"
#include "comparemode.h"
#include "cutscenemode.h"
#include "dvhelpers.h"
#include "dvlimits.h"
#include "dvplayer.h"
#include "evidencemode.h"
#include "justpuzzlemode.h"
#include "lineupmode.h"
#include "pz-c11sheet.h"
#include "pzmode.h"
#include "shootingmode.h"
#include "tipmode.h"

#include "custombutton.h"
#include "dialogmode.h"
#include "flashsprite.h"  // the cut-scene mode holds its movie
#include "gameapp.h"
#include "helpers.h"
#include "modetransition.h"

#include "tvk2/error.h"

namespace {

const int32_t MAGNIFIER_COMMAND = 6;
const int32_t MAGNIFIER_DEPTH = 153;
const int32_t MAP_TIP_X = 490;
const int32_t MAP_TIP_Y = 300;

// The launch of these types can hide the case's hat.
bool isCountedType(int32_t type)
{
    return type == LOCATION_EVIDENCE || type == LOCATION_COMPARE || type == LOCATION_SILHOUETTE;
}

// The scenes of these types show the case's suspects row.
bool showsSuspects(int32_t type)
{
    return type == LOCATION_EVIDENCE || type == LOCATION_COMPARE || type == LOCATION_SUSPECTS ||
           type == LOCATION_C11_SHEET || type == LOCATION_SHOOTING;
}

// The step's activation of the place of that name, compared lower-cased.
const Location* activationOf(const CaseStep* step, const TVK::String& name)
{
    for (TVK::ListNode<Location*>* n = step->m_lActivations.getHead(); n; n = n->next)
        if (n->value->m_sName.toLower() == name.toLower())
            return n->value;
    return nullptr;
}

int32_t countedActivations(const CaseStep* step)
{
    int32_t count = 0;
    for (TVK::ListNode<Location*>* n = step->m_lActivations.getHead(); n; n = n->next)
        count += isCountedType(n->value->m_nGameType) ? 1 : 0;
    return count;
}

}  // namespace

CaseMap::CaseMap(CaseBook* record)
    : PlayMode("GT_CASEMAP", TVK::String::format("%d", record ? record->m_nId : 0).c_str()),
      m_pCaseBook(record),
      m_bAwaitingLocations(false),
      m_bRestored(false),
      m_bEndWhenTop(false),
      m_fSkyX(static_cast<float>(MAP_LEFT))
{
    TVK_ASSERT(record);
    g_nCurrentCase = record->m_nId;
}

CaseMap::~CaseMap()
{
    m_lLocations.deleteAll();
    m_lSteps.deleteAll();
    m_lCaseSuspects.deleteAll();
}

void CaseMap::onBeginMode()
{
    TVK_TRACE();
    DravonikPlayer* player = currentPlayer();
    const int32_t id = m_pCaseBook->m_nId;
    // Only this case's own position may be restored into it.
    const bool continuing = player->m_bCaseInProgress && player->m_nCurrentCase == id;
    player->m_nCurrentCase = id;
    g_bQuitCase = false;
    addOuterFrame();

    g_nScore = 0;
    g_nHints = m_pCaseBook->m_nStartHints;
    g_bHatPlaced = false;
    g_nCountedScenes = 0;
    g_fCaseClock = static_cast<float>(m_pCaseBook->m_nTimeLimit);
    g_bHatFound = false;
    // A hat found in an earlier run of the case is not hidden again.
    if (player->m_lHatFound.at(id - 1))
        g_bHatPlaced = true;

    PlayMode::onBeginMode();
    setClockRunning(false);
    buildMapScreen();
    showInstructions("Locations");
    m_pUi->setHintButtonEnabled(false);

    loadCaseScript(id);
    m_bAwaitingLocations = false;
    m_bRestored = false;
    if (continuing)
        restoreState();
    else
        player->resetCase();
    // Until the hat tip has been seen the hat is hidden again, even in a
    // case whose hat was found before.
    if (!player->m_lTipShown.at(TIP_HAT))
        g_bHatPlaced = false;
    m_pUi->createMagnifierButtons(false, MAGNIFIER_COMMAND, MAGNIFIER_DEPTH);
}

void CaseMap::onBecomeTop()
{
    TVK_TRACE();
    if (m_bEndWhenTop) {
        endMode();
        return;
    }
    GameApp* app = getApp();
    app->purgeAnimationCache();
    app->purgeImageCache();
    // The map runs no HUD update of its own: the count a scene or puzzle
    // spent or found, or the one a continued case restored, shows here.
    if (m_pUi)
        m_pUi->showHintCount();
    // A puzzle hands the magnifier on for a scene; the map is no scene.
    app->setCursor(loadImage("cursor_default"));
    DravonikPlayer* player = currentPlayer();
    if (!player->m_lTipShown.at(TIP_MAP)) {
        app->pushMode(new TipMode(getString("TIP_01"), MAP_TIP_X, MAP_TIP_Y));
        player->m_lTipShown.set(TIP_MAP, true);
    }
    if (g_bHatFound)
        m_pUi->setHatFound();
    if (g_bQuitCase) {
        saveState();
        finishCase();
        return;
    }
    if (player->m_bStepCompleted) {
        player->clearMinigameStates();
        player->m_sLocName = "";
        player->m_bStepCompleted = false;
        rebuildImplicatedList();
    }
    if (!player->m_sLocName.isEmpty()) {
        // The place ended without completing its step. Out of time it would
        // only run out again (a single puzzle relaunched for ever): the case
        // is lost.
        if (g_fCaseClock <= 0.0f) {
            loseCase();
            return;
        }
        Location* location = findLocation(player->m_sLocName);
        if (location) {
            location->m_nGameType = player->m_nLocGameType;
            location->m_sScene = player->m_sLocScene;
            location->m_sDescription = player->m_sLocDesc;
            location->m_sPuzzle = player->m_sLocPuzzle;
            launchLocation(location, false);
            return;
        }
        // A profile from another version of the script: the place is
        // forgotten and the case goes on from the map.
        GameApp::log("Can't find location %s\n", player->m_sLocName.c_str());
    }
    player->m_sLocName = "";
    app->playMusic("st_map_menu", 1);
    while (takeNextStep()) {
    }
}

bool CaseMap::takeNextStep()
{
    TVK_TRACE();
    // Solved only once the last step's places have all been played too.
    if (m_lSteps.isEmpty() && countEnabledLocations() == 0) {
        solveCase();
        return false;
    }
    if (g_fCaseClock <= 0.0f) {
        loseCase();
        return false;
    }
    if (m_pClock)
        m_pClock->update(0.0f);
    setClockRunning(false);
    setScore(getScore());
    if (m_lSteps.isEmpty())
        m_bAwaitingLocations = true;
    if (m_bAwaitingLocations)
        return false;

    CaseStep* step = m_lSteps.takeFirst();
    const bool hadCutscene = !step->m_sCutscene.isEmpty();
    if (hadCutscene)
        playCutscene(step->m_sCutscene);
    if (step->m_bShowMap) {
        for (TVK::ListNode<Location*>* n = step->m_lActivations.getHead(); n; n = n->next) {
            Location* location = applyActivation(n->value);
            if (!m_bRestored)
                setLocationEnabled(location, n->value->m_bEnabled);
        }
        m_bRestored = false;
        m_bAwaitingLocations = !step->m_lActivations.isEmpty();
        delete step;
    } else {
        Location* location = nullptr;
        if (!step->m_lActivations.isEmpty() && !hadCutscene) {
            Location* activation = step->m_lActivations.takeFirst();
            location = applyActivation(activation);
            delete activation;
            m_bAwaitingLocations = false;
        }
        // Back on the list before the launch, which may throw.
        if (step->m_lActivations.isEmpty()) {
            delete step;
        } else {
            step->m_sCutscene = "";
            m_lSteps.prepend(step);
        }
        if (location)
            launchLocation(location, false);
    }
    // A step that brought nothing to see or pick would leave the map waiting
    // for a return to the top that never comes.
    return getApp()->getTopMode() == this && !m_bAwaitingLocations;
}

Location* CaseMap::applyActivation(const Location* activation)
{
    Location* location = findLocation(activation->m_sName);
    // The reader accepts only declared places.
    TVK_ASSERT(location);
    location->m_nGameType = activation->m_nGameType;
    location->m_sScene = activation->m_sScene;
    location->m_sDescription = activation->m_sDescription;
    location->m_sPuzzle = activation->m_sPuzzle;
    location->m_sCutscene = activation->m_sCutscene;
    return location;
}

void CaseMap::solveCase()
{
    TVK_TRACE();
    DravonikPlayer* player = currentPlayer();
    const int32_t index = m_pCaseBook->m_nId - 1;
    // The live score: the profile's copy is only as fresh as the last save.
    player->m_nScore = g_nScore;
    if (g_nScore > player->m_nBestScore[index])
        player->m_nBestScore[index] = g_nScore;
    const int32_t elapsed = m_pCaseBook->m_nTimeLimit - truncateToInt(g_fCaseClock);
    if (elapsed < player->m_nBestTime[index])
        player->m_nBestTime[index] = elapsed;
    // A best beyond play's reach (a damaged profile) would overflow the sum.
    player->m_nTotalScore = 0;
    for (int32_t i = 0; i < DravonikPlayer::CASE_COUNT; ++i) {
        player->m_nBestScore[i] = Limits::clampScore(player->m_nBestScore[i]);
        player->m_nTotalScore += player->m_nBestScore[i];
    }
    m_pCaseBook->m_bCompleted = true;
    player->resetCase();
    if (g_bHatFound)
        m_pCaseBook->m_bHatFound = true;
    finishCase();
}

void CaseMap::loseCase()
{
    TVK_TRACE();
    currentPlayer()->resetCase();
    finishCase();
}

void CaseMap::finishCase()
{
    if (getApp()->getTopMode() == this)
        endMode();
    else
        m_bEndWhenTop = true;
}

void CaseMap::launchLocation(Location* location, bool fade)
{
    TVK_TRACE();
    TVK_ASSERT(location);
    GameApp* app = getApp();
    app->purgeAnimationCache();
    app->purgeImageCache();
    DravonikPlayer* player = currentPlayer();
    player->m_sLocName = location->m_sName;
    player->m_sLocDesc = location->m_sDescription;
    player->m_nLocGameType = location->m_nGameType;
    player->m_sLocScene = location->m_sScene;
    player->m_sLocPuzzle = location->m_sPuzzle;

    if (isCountedType(location->m_nGameType))
        --g_nCountedScenes;
    PlayMode* mode = nullptr;
    switch (location->m_nGameType) {
    case LOCATION_EVIDENCE:
    case LOCATION_SILHOUETTE:
        mode = new EvidenceMode(location->m_sScene.c_str(), m_pCaseBook->m_sTitle.c_str(),
                                location->m_sDescription.c_str(), false,
                                location->m_nGameType == LOCATION_SILHOUETTE, countEnabledLocations());
        break;
    case LOCATION_COMPARE:
        mode = new CompareMode(location->m_sScene.c_str(), m_pCaseBook->m_sTitle.c_str(),
                               location->m_sDescription.c_str(), false);
        break;
    case LOCATION_C11_SHEET:
        mode = new PuzzleDifferenceCase11(location->m_sScene.c_str(), m_pCaseBook->m_sTitle.c_str(),
                                          location->m_sDescription.c_str(), false);
        break;
    case LOCATION_SHOOTING:
        mode = new ShootingMode("Henchmen", m_pCaseBook->m_sTitle.c_str(), location->m_sDescription.c_str(), false,
                                false, 0);
        break;
    case LOCATION_SUSPECTS:
        mode = new SuspectsMode(location->m_sScene.c_str(), m_pCaseBook->m_sTitle.c_str(),
                                location->m_sDescription.c_str());
        break;
    case LOCATION_PUZZLE:
        mode = new JustPuzzleMode(location->m_sPuzzle.c_str());
        break;
    case LOCATION_CUTSCENE:
        player->m_bStepCompleted = true;
        playCutscene(location->m_sCutscene);
        return;
    default:
        // A type without a mode class here is as unknown as a type no word
        // gives.
        TVK_THROWF(TVK::FatalErrorException, "Unknown game type %d\n", location->m_nGameType);
    }
    if (showsSuspects(location->m_nGameType))
        mode->setSuspects(m_lCaseSuspects);
    if (fade)
        GameApp::switchMode(mode, new TrnFadeToBlack());
    else
        app->pushMode(mode);
}

void CaseMap::playCutscene(const TVK::String& name)
{
    TVK_TRACE();
    GameApp* app = getApp();
    const TVK::String file = app->getResourceFileName(name + ".swf");
    if (!file.isEmpty())
        app->pushMode(new FlashCutsceneMode(file.c_str(), 0, 0, 1.0f));
    else
        app->pushMode(new DlgMessage(this, TVK::String::format("Cutscene %s not found", name.c_str()).c_str(), -1));
}

void CaseMap::rebuildImplicatedList()
{
    m_lImplicated.clear();
    int32_t index = 0;
    for (TVK::ListNode<Suspect*>* n = m_lCaseSuspects.getHead(); n; n = n->next, ++index)
        if (n->value->bImplicated)
            m_lImplicated.append(index);
}

void CaseMap::saveState()
{
    TVK_TRACE();
    DravonikPlayer* player = currentPlayer();
    player->m_bCaseInProgress = true;
    player->m_bHatFoundInCase = g_bHatFound;
    player->m_bHatPlaced = g_bHatPlaced;
    player->m_fCaseTimeLeft = g_fCaseClock;
    // The map step whose places are still offered was taken off the list.
    player->m_nStepsLeft = m_lSteps.size() + (countEnabledLocations() > 0 ? 1 : 0);
    player->m_lSuspectIdx = m_lImplicated;
    player->m_lSuspectTexts.clear();
    for (TVK::ListNode<int32_t>* n = m_lImplicated.getHead(); n; n = n->next) {
        const Suspect* suspect = m_lCaseSuspects.at(n->value);
        player->m_lSuspectTexts.append(suspect->sCaption.isEmpty() ? suspect->sSpeech : suspect->sCaption);
    }
    player->m_lOpenLocations.clear();
    int32_t index = 0;
    for (TVK::ListNode<Location*>* n = m_lLocations.getHead(); n; n = n->next, ++index)
        if (n->value->m_bEnabled)
            player->m_lOpenLocations.append(index);
    // Continuing from the map must find the case's score and hints as they
    // were, not as the last scene saved them.
    player->m_nScore = g_nScore;
    player->m_nHints = g_nHints;
}

void CaseMap::restoreState()
{
    TVK_TRACE();
    DravonikPlayer* player = currentPlayer();
    // A value this case cannot hold (a damaged or hand-edited profile, or
    // one saved by another version of the script) is logged and left out:
    // the case goes on from its last good step instead of ending the game.
    auto refuse = [player](const char* field, const TVK::String& value, const TVK::String& problem) {
        GameApp::log("WARNING : profile \"%s\": saved %s %s ignored: %s\n", player->m_sName.c_str(), field,
                     value.c_str(), problem.c_str());
    };
    // The clock is held within the case's time: a clock run out stays run
    // out; one past the limit, or no number at all, starts again.
    const float limit = static_cast<float>(m_pCaseBook->m_nTimeLimit);
    const float saved = player->m_fCaseTimeLeft;
    g_fCaseClock = saved < 0.0f ? 0.0f : (Limits::isTimeWithin(saved, limit) ? saved : limit);
    if (g_fCaseClock != saved)
        refuse("case time", TVK::String::format("%g", saved),
               TVK::String::format("not a time from 0 to %g seconds; read as %g", limit, g_fCaseClock));
    g_bHatFound = player->m_bHatFoundInCase;
    g_bHatPlaced = player->m_bHatPlaced;

    // The steps left place the position in the script: the steps before it
    // are done, and the saved place belongs to the first step left or to the
    // one just before it. Without them nothing else of the position holds.
    const int32_t stepCount = m_lSteps.size();
    int32_t stepsLeft = player->m_nStepsLeft;
    const bool positionKnown = stepsLeft >= 0 && stepsLeft <= stepCount;
    if (!positionKnown) {
        refuse("steps left", TVK::String::format("%d", stepsLeft),
               TVK::String::format("the case has %d steps; it continues from its first step", stepCount));
        stepsLeft = stepCount;
    }
    if (!player->m_sLocName.isEmpty() && !restoreSavedPlace(positionKnown, stepCount - stepsLeft))
        player->m_sLocName = "";

    while (m_lSteps.size() > stepsLeft) {
        CaseStep* done = m_lSteps.takeFirst();
        g_nCountedScenes -= countedActivations(done);
        delete done;
    }
    for (TVK::ListNode<Location*>* n = m_lLocations.getHead(); n; n = n->next)
        setLocationEnabled(n->value, false);
    // Offered places come from the map step that is first now; any other
    // place would be offered without a type to launch it with.
    const CaseStep* offering = m_lSteps.isEmpty() ? nullptr : m_lSteps.first();
    int32_t open = 0;
    for (TVK::ListNode<int32_t>* n = player->m_lOpenLocations.getHead(); n; n = n->next) {
        const TVK::String value = TVK::String::format("%d", n->value);
        if (!positionKnown) {
            refuse("open place", value, "the steps left are not known");
            continue;
        }
        if (n->value < 0 || n->value >= m_lLocations.size()) {
            refuse("open place", value, TVK::String::format("the case has %d places", m_lLocations.size()));
            continue;
        }
        Location* location = m_lLocations.at(n->value);
        if (!offering || !offering->m_bShowMap || !activationOf(offering, location->m_sName)) {
            refuse("open place", value,
                   TVK::String::format("the step left does not offer \"%s\"", location->m_sName.c_str()));
            continue;
        }
        setLocationEnabled(location, true);
        ++open;
    }
    // With places still offered, the first step left is the map step they
    // came from: its counted places already played are no longer ahead (a
    // step not yet begun counts whole, as the script read it). Its cut-scene
    // was seen.
    if (open > 0) {
        CaseStep* current = m_lSteps.first();
        for (TVK::ListNode<Location*>* n = current->m_lActivations.getHead(); n; n = n->next) {
            const Location* place = findLocation(n->value->m_sName);
            if (isCountedType(n->value->m_nGameType) && place && !place->m_bEnabled)
                --g_nCountedScenes;
        }
        current->m_sCutscene = "";
        m_bRestored = true;
    }
    // The place resumed was counted off with its step, and is again as it
    // is launched: its scene hides the hat with the chance it first had.
    if (!player->m_sLocName.isEmpty() && isCountedType(player->m_nLocGameType))
        ++g_nCountedScenes;

    m_lImplicated.clear();
    int32_t i = 0;
    for (TVK::ListNode<int32_t>* n = player->m_lSuspectIdx.getHead(); n; n = n->next, ++i) {
        if (n->value < 0 || n->value >= m_lCaseSuspects.size()) {
            refuse("suspect", TVK::String::format("%d", n->value),
                   TVK::String::format("the case has %d suspects", m_lCaseSuspects.size()));
            continue;
        }
        Suspect* suspect = m_lCaseSuspects.at(n->value);
        suspect->bImplicated = true;
        if (i < player->m_lSuspectTexts.size()) {
            suspect->sCaption = player->m_lSuspectTexts.at(i);
            suspect->sSpeech = suspect->sCaption;
        }
        m_lImplicated.append(n->value);
    }

    // Numbers beyond play's reach are held at its edge.
    auto held = [player](const char* field, int32_t value, int32_t bounded) {
        if (bounded != value)
            GameApp::log("WARNING : profile \"%s\": saved %s %d held at %d\n", player->m_sName.c_str(), field, value,
                         bounded);
        return bounded;
    };
    // A case that starts again from its first step starts with its first
    // step's score: the saved one was earned on steps now played again.
    if (positionKnown)
        setScore(held("score", player->m_nScore, Limits::clampScore(player->m_nScore)));
    else if (player->m_nScore != 0)
        refuse("score", TVK::String::format("%d", player->m_nScore), "the case starts again from its first step");
    g_nHints = held("hints", player->m_nHints, Limits::clampCount(player->m_nHints));
    if (m_pUi)
        m_pUi->setShownHintCount(g_nHints);
}

bool CaseMap::restoreSavedPlace(bool positionKnown, int32_t firstLeft)
{
    TVK_TRACE();
    DravonikPlayer* player = currentPlayer();
    const TVK::String name = player->m_sLocName;
    auto refuse = [player, &name](const TVK::String& problem) {
        GameApp::log("WARNING : profile \"%s\": saved place \"%s\" ignored: %s; the case goes on from the map\n",
                     player->m_sName.c_str(), name.c_str(), problem.c_str());
    };
    if (!positionKnown) {
        refuse("the steps left are not known");
        return false;
    }
    // The step it was launched from: still first when it has more places,
    // else already taken off the list.
    const Location* found = nullptr;
    bool nameKnown = false;
    bool typeKnown = false;
    for (int32_t s = firstLeft - 1; s <= firstLeft && !found; ++s) {
        if (s < 0 || s >= m_lSteps.size())
            continue;
        for (TVK::ListNode<Location*>* n = m_lSteps.at(s)->m_lActivations.getHead(); n && !found; n = n->next) {
            const Location* activation = n->value;
            if (activation->m_sName.toLower() != name.toLower())
                continue;
            nameKnown = true;
            if (activation->m_nGameType != player->m_nLocGameType)
                continue;
            typeKnown = true;
            if (activation->m_sScene.toLower() == player->m_sLocScene.toLower() &&
                activation->m_sPuzzle.toLower() == player->m_sLocPuzzle.toLower())
                found = activation;
        }
    }
    if (!found) {
        if (!nameKnown)
            refuse(TVK::String::format("Can't find location %s in the steps left", name.c_str()));
        else if (!typeKnown)
            refuse(TVK::String::format("its type %d is not the script's", player->m_nLocGameType));
        else if (player->m_nLocGameType == LOCATION_PUZZLE)
            refuse(TVK::String::format("its puzzle \"%s\" is not the script's", player->m_sLocPuzzle.c_str()));
        else
            refuse(TVK::String::format("its scene \"%s\" is not the script's", player->m_sLocScene.c_str()));
        return false;
    }
    // As the script spells them: the launch builds resource names of them.
    player->m_sLocName = found->m_sName;
    player->m_sLocScene = found->m_sScene;
    player->m_sLocPuzzle = found->m_sPuzzle;
    return true;
}

void CaseMap::onSaveSettings()
{
    TVK_TRACE();
    GameApp* app = getApp();
    // A case already over keeps no position.
    if (!app->isQuitting() || m_bEndWhenTop)
        return;
    // As the leave chain does, from the top down to the map.
    for (int32_t i = 0; i < app->getModeCount(); ++i) {
        GameMode* mode = app->getModeAt(i);
        if (mode == this)
            break;
        if (PlayMode* play = dynamic_cast<PlayMode*>(mode)) {
            if (!play->isNoSaveOnLeave())
                play->saveState();
        } else if (PuzzleMode* puzzle = dynamic_cast<PuzzleMode*>(mode)) {
            puzzle->saveState();
        }
    }
    saveState();
    if (g_pPlayerManager)
        g_pPlayerManager->savePlayers();
}
