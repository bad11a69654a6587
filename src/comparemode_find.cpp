// What finding one difference brings: its puzzle first when it has one, then
// the found pictures, the flight or fade of its patches, the suspect, points,
// the list line, the pipes' hint or the case's hat, the count of what is left
// and the end of the play.
#include "comparemode.h"

#include "casemap.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "magglass.h"
#include "uimanager.h"

#include "actioncontrollers.h"
#include "audiodriver.h"
#include "color.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "label.h"
#include "particle.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"

#include <cmath>

namespace {

const int32_t FOUND_DEPTH = 154;
const int32_t SCORE_DEPTH = 169;
const int32_t LINE_MARKER_DEPTH = 168;
const int32_t LINE_LABEL_DEPTH = 169;
const int32_t HOTSPOT_CENTRE = Font::ALIGN_HCENTER | Font::ALIGN_VCENTER;

// Where the pipes, the hat and a suspect's clue without a portrait fly.
const Point PIPES_TARGET(140.0f, 525.0f);
const Point HAT_TARGET(128.0f, 451.0f);
const Point SUSPECT_TARGET(400.0f, 600.0f);

const float PATCH_FADE_TIME = 1.0f;
const float HAT_DELAY = 1.0f;

}  // namespace

void CompareMode::onClueFound(Clue* pClue)
{
    TVK_TRACE();
    TVK_ASSERT(pClue);
    TVK_ASSERT(!pClue->bFound);
    GameApp* app = getApp();
    DravonikPlayer* player = currentPlayer();

    if (m_lFound.indexOf(pClue) < 0)
        m_lFound.append(pClue);
    ClueIndex* line = pClue->nKind == Clue::KIND_NORMAL ? findLine(pClue->sName) : nullptr;
    const int32_t queuedBefore = m_lPendingModes.size();
    PuzzleReference* puzzle = pClue->pPuzzle;

    if (!pClue->sSpeech.isEmpty()) {
        const bool plain = !puzzle && !pClue->bSpeechLastClue;
        const bool opensPuzzle = puzzle && puzzle->nUsers == 1 && !puzzle->bDone;
        const bool lastOfName = pClue->bSpeechLastClue && line && line->nTotal - line->nFound == 1;
        if ((plain || opensPuzzle || lastOfName) && (player->m_bSpeechOnFind || puzzle))
            queueScriptSpeech(pClue->sSpeech, pClue->sImgSpeech);
    }
    if (puzzle && puzzle->nUsers > 0)
        --puzzle->nUsers;

    // The last difference that names a puzzle waits for it; a puzzle shared
    // by several gates only the last of them clicked.
    if (puzzle && puzzle->nUsers == 0 && !puzzle->bDone) {
        if (!pClue->pGlow) {
            addGlow(pClue);
            for (const TVK::ListNode<Clue*>* n = pClue->lLinked.getHead(); n; n = n->next)
                addGlow(n->value);
        } else {
            // Opened and put aside before: its speech was heard then.
            while (m_lPendingModes.size() > queuedBefore)
                delete m_lPendingModes.takeAt(queuedBefore);
        }
        launchPuzzle(puzzle->sName.c_str(), pClue);
        startQueueTimer(0.0f);
        return;
    }

    TVK::List<Clue*> group(pClue);
    group.appendAll(pClue->lLinked);
    for (const TVK::ListNode<Clue*>* n = group.getHead(); n; n = n->next) {
        n->value->bFound = true;
        dropGlow(n->value);
        const TVK::String found = n->value->sImage + "_f";
        if (n->value->pSprite && app->hasImage(found))
            n->value->pSprite->setImage(loadImage(found));
    }

    bool smoke = false;
    const Point target = flightTarget(pClue, line, &smoke);
    for (const TVK::ListNode<Clue*>* n = group.getHead(); n; n = n->next)
        vanishPatch(n->value, target, smoke);
    implicateByFind(pClue);

    switch (pClue->nKind) {
    case Clue::KIND_NORMAL: {
        // The points rise from where the difference is drawn.
        const Point centre = pClue->rcArea.getCenter();
        addFoundScore(pClue->nPoints, static_cast<int>(centre.x), static_cast<int>(centre.y), SCORE_DEPTH);
        if (line)
            writeLine(line, pClue->sName);
        break;
    }
    case Clue::KIND_PIPES:
        // A replay finds the hint already in the saved count.
        if (!m_bSkipEffects)
            showHintTip();
        break;
    case Clue::KIND_HAT:
        g_bHatFound = true;
        m_bHatFound = true;
        break;
    default:
        break;
    }

    setLeftCount(m_nTotal - getNormalFound());
    if (!m_bSkipEffects)
        app->playSample(getSample("sfx_object_found"), 0, -1);
    if (pClue->nKind == Clue::KIND_NORMAL && getNormalFound() == m_nTotal)
        finishGroup(pClue);
}

Point CompareMode::flightTarget(Clue* pClue, ClueIndex* line, bool* smoke)
{
    GameApp* app = getApp();
    *smoke = false;
    if (pClue->nKind == Clue::KIND_PIPES) {
        // The smoke of the hint belongs to this flight only.
        *smoke = true;
        if (!m_bSkipEffects)
            app->playSample(getSample("sfx_special_found"), 0, -1);
        return PIPES_TARGET;
    }
    if (pClue->nKind == Clue::KIND_HAT) {
        app->playSample(getSample("sfx_special_found"), 0, -1);
        if (m_pUi)
            m_pUi->showHatFound(HAT_DELAY);
        currentPlayer()->m_lHatFound.set(g_nCurrentCase - 1, true);
        return HAT_TARGET;
    }
    if (Suspect* suspect = pClue->pSuspect) {
        if (suspect->pPortrait && suspect->pPortrait->getMode() == this)
            return suspect->pPortrait->getBounds().getCenter();
        return SUSPECT_TARGET;
    }
    if (line && line->pLabel)
        return line->pLabel->getPosition();
    if (!m_lFreeMarkers.isEmpty())
        return m_lFreeMarkers.first()->getPosition();
    return SUSPECT_TARGET;
}

void CompareMode::vanishPatch(Clue* patch, const Point& target, bool smoke)
{
    TVK_TRACE();
    TVK::SmartPtr<Sprite> sprite = patch->pSprite;
    if (!sprite)
        return;
    if (patch->nVanishType == Clue::VANISH_FADE) {
        sprite->addController(new SCLinearFade(1.0f, 0.0f, PATCH_FADE_TIME));
        return;
    }
    // Cut to the picture with the hot spot in its middle, so that it pulses
    // and flies about its centre; moved by half the shift, as it is drawn at
    // half size.
    TVK::SmartPtr<Image> picture = sprite->getImage()->clone();
    const Rect area = picture->getPictureRect();
    TVK::SmartPtr<Image> cut = picture->subImage(area.left + picture->getHotspotX(), area.top + picture->getHotspotY(),
                                                 area.getWidth(), area.getHeight());
    cut->alignHotspot(HOTSPOT_CENTRE);
    const float shiftX = static_cast<float>(area.left + cut->getHotspotX());
    const float shiftY = static_cast<float>(area.top + cut->getHotspotY());
    const Point position = sprite->getPosition();
    sprite->setImage(cut);
    sprite->setPosition(position.x + shiftX * sprite->getScaleX(), position.y + shiftY * sprite->getScaleY());
    sprite->setDepth(FOUND_DEPTH);
    // It leaves the scene at the end of its flight, and so both lenses.
    for (MagnifyingGlass* lens : {m_pLensA, m_pLensB}) {
        if (!lens)
            continue;
        m_lLensTransients.append(sprite);
        m_lTransientLenses.append(lens);
    }
    flyToScore(sprite, sprite->getPosition(), target, smoke);
}

void CompareMode::implicateByFind(Clue* pClue)
{
    Suspect* suspect = pClue->pSuspect;
    if (!suspect)
        return;
    --suspect->nCluesLeft;
    fadeSuspect(suspect->sName.c_str());
    if (suspect->nCluesLeft != 0)
        return;
    // The last clue against the suspect implicates them, which the summary
    // and the suspects scene rely on.
    implicateSuspect(suspect->sName.c_str());
    if (!suspect->sSpeech.isEmpty() && currentPlayer()->m_bSpeechOnFind && !m_bSkipEffects) {
        queueSpeechWithPicture(getString(suspect->sSpeech.c_str()), suspect->sName.c_str());
        startQueueTimer(SPEECH_DELAY);
        currentPlayer()->m_bPuzzleSpeechShown = true;
    }
}

void CompareMode::writeLine(ClueIndex* line, const TVK::String& name)
{
    TVK_TRACE();
    const int32_t count = line->nTotal;
    const TVK::String shownName = getString(name.c_str());
    const TVK::String plural = getString(line->sPlural.c_str());
    TVK::SmartPtr<Label> label = line->pLabel;
    if (!label) {
        // The lines fill the markers top-down in the order of the finds.
        TVK_ASSERT(!m_lFreeMarkers.isEmpty());
        TVK::SmartPtr<Sprite> marker = m_lFreeMarkers.takeFirst();
        const Point at = marker->getPosition();
        TVK::SmartPtr<Sprite> used(new Sprite("mag_glass_list_active", at, LINE_MARKER_DEPTH));
        addSprite(used);
        removeSprite(marker);

        const TVK::String text =
            count > 1 ? formatTableText(getString("CMPR_Item_Of"), "dd", line->nFound + 1, count) + " " + plural
                      : shownName;
        label = new Label("", static_cast<int32_t>(at.x) + LINE_TEXT_GAP,
                          static_cast<int32_t>(at.y) - LINE_TEXT_RISE, LINE_LABEL_DEPTH);
        setFittedText(label.get(), text, LINE_WIDTH, LINE_FONT_SIZE);
        const int32_t width = label->getImage() ? label->getImage()->getWidth() : 0;
        const int32_t height = label->getImage() ? label->getImage()->getHeight() : 0;
        const int32_t markerHeight = used->getImage() ? used->getImage()->getHeight() : 0;
        label->setPosition(static_cast<int32_t>(at.x) + (width + 1) / 2 + LINE_TEXT_GAP,
                           static_cast<int32_t>(at.y) + markerHeight / 2 - height / 2 - LINE_TEXT_RISE);
        label->setOpacity(0.0f);
        label->addController(new SCDelayController(LINE_FADE_DELAY, new SCLinearFade(0.0f, 1.0f, LINE_EFFECT_TIME)));
        addSprite(TVK::SmartPtr<Sprite>(label.get()));
        line->pLabel = label;
        line->ptLabelPos = label->getPosition();
        ++line->nFound;
        if (m_bSkipEffects) {
            label->finishControllers();
            used->finishControllers();
        }
    } else {
        ++line->nFound;
        const TVK::String text = formatTableText(getString("CMPR_Item_Of"), "dd", line->nFound, count) + " " + plural;
        setFittedText(label.get(), text, LINE_WIDTH, LINE_FONT_SIZE);
        label->finishControllers();
        label->removeAllControllers();
    }

    if (label->getImage())
        label->getImage()->alignHotspot(Font::ALIGN_HCENTER);
    label->setPosition(line->ptLabelPos.x, line->ptLabelPos.y);
    if (m_bSkipEffects)
        return;
    pulseListLine(label.get());
}

void CompareMode::finishGroup(Clue*)
{
    TVK_TRACE();
    setClockRunning(false);
    m_fEndDelay = m_bSkipEffects ? 0.0f : END_DELAY;
    if (!m_sEndSpeech.isEmpty() && m_lPuzzleRefs.isEmpty()) {
        queueScriptSpeech(m_sEndSpeech, "");
        m_sEndSpeech = "";
    }
    playSolvedSting();
}

void CompareMode::addGlow(Clue* pClue)
{
    TVK_TRACE();
    TVK_ASSERT(pClue && pClue->pSprite);
    startPuzzleGlow(pClue->pGlow, pClue->pSprite);
}

void CompareMode::dropGlow(Clue* pClue)
{
    dropPuzzleGlow(pClue->pGlow);
}
