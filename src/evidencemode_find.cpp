// What finding one object of a hidden-object scene brings: its puzzle first
// when it has one, then the found picture, the list entry or silhouette,
// speeches, suspects, the pipes' hint or the case's hat, points, the flight
// and the end of the scene.
#include "evidencemode.h"

#include "casemap.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "magglass.h"
#include "tipmode.h"
#include "uimanager.h"

#include "actioncontrollers.h"
#include "audiodriver.h"
#include "color.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "label.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"

namespace {

// Depth given to a found object's sprite once it is cut, and to each copy made for an extra flight
// target.
const int32_t FOUND_DEPTH = 154;
// Depth of the points that rise from a find.
const int32_t SCORE_DEPTH = 162;
// Value passed to addLensSprite for each flying copy of a found object.
const int LENS_FOUND = 2;
// Index into the player's m_lTipShown, so the hat tip is shown once per player.
const int TIP_HAT = 7;
const int32_t TIP_X = 490;
const int32_t TIP_Y = 300;

// Where the pipes and the hat fly, and where an object with nowhere to go
// flies.
const Point PIPES_TARGET(140.0f, 525.0f);
const Point HAT_TARGET(128.0f, 451.0f);
const Point DEFAULT_TARGET(600.0f, 400.0f);

// Scale at the top of an entry's pulse; ENTRY_EFFECT_TIME times the pulse, its tint and the
// strike's palette fade and growth.
const float ENTRY_PULSE_PEAK = 1.15f;
const float ENTRY_EFFECT_TIME = 1.0f;
const float STRIKE_DELAY = 0.1f;
// A completed silhouette waits this long, then it and the found picture cross-fade over
// SILHOUETTE_FADE.
const float SILHOUETTE_DELAY = 0.9f;
const float SILHOUETTE_FADE = 0.5f;

}  // namespace

void EvidenceMode::onEvidenceFound(Evidence* pEv)
{
    TVK_TRACE();
    TVK_ASSERT(pEv);
    TVK_ASSERT(!pEv->bFound);
    GameApp* app = getApp();
    DravonikPlayer* player = currentPlayer();
    EvidenceTag* tag = pEv->pTag;
    const bool hasPuzzle = !tag->sPuzzle.isEmpty();

    // A solved puzzle or a replay calls this again for the same object, so it is listed only once
    // in the saved progress.
    if (m_lClicked.indexOf(pEv) < 0)
        m_lClicked.append(pEv);
    // Each object that counts toward the puzzle lowers its user count once, never below zero; the
    // puzzle opens when the count reaches zero.
    PuzzleReference* reference = hasPuzzle ? getPuzzleReference(tag->sPuzzle.c_str()) : nullptr;
    if (reference && reference->nUsers > 0)
        --reference->nUsers;

    // The last object of a group waits for the group's puzzle.
    const bool last = tag->lItems.size() == 1 && tag->lItems.first() == pEv;
    if (tag->nKind == EvidenceTag::KIND_NORMAL && last && !tag->bPuzzleDone) {
        const bool opens = reference && reference->nUsers == 0;
        // The queue size before this find, so that what is queued below can be taken back.
        const int32_t queuedBefore = m_lPendingModes.size();
        // A group with a puzzle queues its speech only when the puzzle opens now; a group without
        // one queues it right before the find goes on.
        if (!tag->sSpeech.isEmpty() && (!hasPuzzle || opens) && (player->m_bSpeechOnFind || hasPuzzle))
            queueScriptSpeech(tag->sSpeech, tag->sImgSpeech);
        if (opens) {
            // Glowing already: the puzzle was opened and put aside before,
            // and the group's speech was heard then.
            if (!pEv->pGlow) {
                addGlow(pEv);
            } else {
                // Removes everything queued since queuedBefore, the group's speech among it.
                while (m_lPendingModes.size() > queuedBefore)
                    delete m_lPendingModes.takeAt(queuedBefore);
            }
            // The object is not found yet; once its puzzle is solved and marked done, this method
            // runs again and skips this branch.
            tag->bPuzzleOpened = true;
            launchPuzzle(tag->sPuzzle.c_str(), pEv);
            startQueueTimer(0.0f);
            return;
        }
    }

    pEv->bFound = true;
    dropGlow(pEv);
    // Taken out before finishNormalFind, which treats an empty lItems as the group being complete.
    tag->lItems.takeAt(tag->lItems.indexOf(pEv));
    if (!m_bSkipEffects && m_bSpawnScore)
        app->playSample(getSample("sfx_object_found"), 0, -1);

    // Held here because pEv gives up its sprite at the end while the flight still uses it.
    TVK::SmartPtr<Sprite> sprite = pEv->pSprite;
    TVK_ASSERT(sprite);
    // For an image base "knife_2" the found picture is "knife_2_f"; without one, the sprite's own
    // image is used.
    const TVK::String foundName = pEv->sImage + "_f";
    TVK::SmartPtr<Image> found = app->hasImage(foundName) ? loadImage(foundName)->clone() : sprite->getImage()->clone();
    // The points rise from the centre of the found picture where it is
    // drawn, taken before the picture is cut.
    const Point pictureCentre = found->getPictureRect().getCenter();
    // Half of the centre, as the scene is drawn at half size: a sprite at (300, 200) with a centre
    // of (80, 40) gives points at (340, 220).
    const int32_t scoreX = sprite->getX() + static_cast<int32_t>(pictureCentre.x / 2.0f);
    const int32_t scoreY = sprite->getY() + static_cast<int32_t>(pictureCentre.y / 2.0f);
    if (m_bFlyItems) {
        // Cut to the picture with the hot spot in its middle, so that it
        // pulses and flies about its centre; moved by half the shift, as it
        // is drawn at half size.
        const int32_t oldHotX = found->getHotspotX();
        const int32_t oldHotY = found->getHotspotY();
        const Rect picture = found->getPictureRect();
        // The picture rect is relative to the hot spot, so the hot spot is added to cut from the
        // image's corner.
        TVK::SmartPtr<Image> cut = found->subImage(picture.left + oldHotX, picture.top + oldHotY,
                                                   picture.getWidth(), picture.getHeight());
        cut->alignHotspot(Font::ALIGN_CENTER);
        // Where the new hot spot lies relative to the old one: a rect from -20 and 60 wide gives a
        // hot spot of 30 and a shift of 10, which moves the sprite by 5 at scale 0.5.
        const float shiftX = static_cast<float>(picture.left + cut->getHotspotX());
        const float shiftY = static_cast<float>(picture.top + cut->getHotspotY());
        const Point position = sprite->getPosition();
        sprite->setImage(cut);
        sprite->setPosition(position.x + shiftX * sprite->getScaleX(), position.y + shiftY * sprite->getScaleY());
        sprite->setDepth(FOUND_DEPTH);
        // The cut picture is the one a silhouette reveals.
        found = cut;
    }

    TVK::List<Point> targets;
    switch (tag->nKind) {
    case EvidenceTag::KIND_NORMAL:
        finishNormalFind(pEv, found, targets);
        if (m_bSpawnScore)
            addFoundScore(pEv->nPoints, scoreX, scoreY, SCORE_DEPTH);
        // The last object of a normal group: the clock stops and the end delay starts, 0 on a
        // replay or fast ending, so that updateEnding ends the scene in its next frame.
        if (--m_nNormalLeft == 0) {
            setClockRunning(false);
            m_fEndDelay = m_bSkipEffects || m_bFastEnding ? 0.0f : END_DELAY;
            // The end speech is left out while final puzzles remain, and cleared so that it is
            // queued only once.
            if (!m_sEndSpeech.isEmpty() && m_lPuzzleRefs.isEmpty()) {
                queueScriptSpeech(m_sEndSpeech, "");
                m_sEndSpeech = "";
            }
            playSolvedSting();
        }
        ++m_nNormalFound;
        break;
    case EvidenceTag::KIND_PIPES:
        // A replay finds the hint already in the saved count.
        if (!m_bSkipEffects) {
            app->playSample(getSample("sfx_special_found"), 0, -1);
            // A replay finds the hint already in the saved count, so no tip and no sound.
            showHintTip();
        }
        targets.append(PIPES_TARGET);
        break;
    case EvidenceTag::KIND_HAT:
        // The hat tip is pushed only the first time for this player.
        if (!player->m_lTipShown.at(TIP_HAT)) {
            player->m_lTipShown.set(TIP_HAT, true);
            app->pushMode(new TipMode(getString("TIP_07"), TIP_X, TIP_Y));
        }
        app->playSample(getSample("sfx_special_found"), 0, -1);
        targets.append(HAT_TARGET);
        g_bHatFound = true;
        if (m_pUi)
            m_pUi->showHatFound(1.0f);
        // Cases count from 1, so case 1 sets entry 0.
        player->m_lHatFound.set(g_nCurrentCase - 1, true);
        m_bHatFound = true;
        break;
    default:
        break;
    }

    if (m_bFlyItems) {
        // A find with nowhere to go, such as a silhouette group with no silhouette sprite, flies
        // to DEFAULT_TARGET.
        if (targets.isEmpty())
            targets.append(DEFAULT_TARGET);
        const Point from = sprite->getPosition();
        const bool smoke = tag->nKind == EvidenceTag::KIND_PIPES;
        for (const TVK::ListNode<Point>* n = targets.getHead(); n; n = n->next) {
            TVK::SmartPtr<Sprite> flyer = sprite;
            // Every target but the last gets a new copy of the sprite; the object's own sprite
            // flies to the last one, so two shown suspects send a copy to the first portrait and
            // the sprite to the second.
            if (n->next) {
                flyer = new Sprite(sprite->getImage(), from, FOUND_DEPTH);
                flyer->setScale(sprite->getScaleX(), sprite->getScaleY());
                addSprite(flyer);
                addLensSprite(flyer, LENS_FOUND);
            } else {
                // Registered with the lens since it was made.
                m_lLensTransients.append(flyer);
            }
            flyToScore(flyer, from, n->value, smoke);
        }
    }
    pEv->pSprite = nullptr;
}

void EvidenceMode::finishNormalFind(Evidence* pEv, const TVK::SmartPtr<Image>& foundPicture,
                                    TVK::List<Point>& targets)
{
    TVK_TRACE();
    DravonikPlayer* player = currentPlayer();
    EvidenceTag* tag = pEv->pTag;
    // The object was already taken out of lItems, so empty means this find completed the group.
    const bool complete = tag->lItems.isEmpty();

    if (!m_bSilhouetteMode) {
        makeEvidenceLabel(tag);
        if (complete) {
            strikeEntry(tag);
            // Brings in a group waiting for this one's name, in list mode and silhouette mode
            // alike.
            activateSequentialTag(tag->sName);
        } else if (!m_bSkipEffects) {
            pulseEntry(tag);
        }
    } else if (complete) {
        revealSilhouette(tag, foundPicture);
        activateSequentialTag(tag->sName);
    }

    // An end-of-map speech is spoken only when exactly one map place is left.
    if (!pEv->sSpeech.isEmpty() && (!pEv->bEndMapSpeech || m_nEndOfMapCount == 1) && player->m_bSpeechOnFind)
        queueScriptSpeech(pEv->sSpeech, "");
    if (tag->pMultiEvidenceSpeech && complete)
        countSharedSpeech(tag);

    // With no suspects the object flies to the list entry, or to the silhouette when there is one.
    if (tag->lSuspects.isEmpty()) {
        if (!m_bSilhouetteMode)
            targets.append(tag->ptLabelPos);
        else if (tag->pSilhouette)
            targets.append(tag->pSilhouette->getPosition());
    }
    for (const TVK::ListNode<Suspect*>* n = tag->lSuspects.getHead(); n; n = n->next) {
        Suspect* suspect = n->value;
        // A portrait flies as a target only while it belongs to this scene; the clue is counted
        // either way.
        if (suspect->pPortrait && suspect->pPortrait->getMode() == this)
            targets.append(suspect->pPortrait->getBounds().getCenter());
        --suspect->nCluesLeft;
        fadeSuspect(suspect->sName.c_str());
        if (suspect->nCluesLeft != 0)
            continue;
        // The last clue against the suspect implicates them, which the
        // summary and the suspects scene rely on.
        implicateSuspect(suspect->sName.c_str());
        if (!suspect->sSpeech.isEmpty() && player->m_bSpeechOnFind && !m_bSkipEffects) {
            queueSpeechWithPicture(getString(suspect->sSpeech.c_str()), suspect->sName.c_str());
            startQueueTimer(SPEECH_DELAY);
            player->m_bPuzzleSpeechShown = true;
        }
    }
    if (complete && !tag->sPuzzle.isEmpty())
        startQueueTimer(0.0f);
}

void EvidenceMode::pulseEntry(EvidenceTag* tag)
{
    TVK::SmartPtr<Label> label = tag->pLabel;
    if (!label)
        return;
    // Grown about its middle.
    const Rect bounds = label->getBounds();
    // Centred so that the bounce grows the label about its middle, from scale 1 up to 1.15 and
    // back.
    label->setPosition(bounds.getCenter(), true);
    label->addController(new SCGrowBounce(1.0f, ENTRY_PULSE_PEAK, 1.0f, ENTRY_EFFECT_TIME));
    label->addController(
        new SCLinearTint(Color(255, 255, 255, 255), Color(255, 255, 0, 255), ENTRY_EFFECT_TIME));
}

void EvidenceMode::strikeEntry(EvidenceTag* tag)
{
    TVK_TRACE();
    TVK::SmartPtr<Label> label = tag->pLabel;
    TVK::SmartPtr<Sprite> strike = tag->pStrike;
    if (!label || !strike)
        return;
    // Ends any pulse and puts the label back at its corner position, undoing the centring
    // pulseEntry made.
    label->finishControllers();
    label->removeAllControllers();
    label->getImage()->setHotspot(0, 0);
    label->setPosition(tag->ptLabelPos.x, tag->ptLabelPos.y);

    TVK::SmartPtr<Image> palette = loadImage("label_fade_palette");
    label->addController(new SCApplyPalette(palette, ENTRY_EFFECT_TIME));
    strike->addController(new SCApplyPalette(palette, ENTRY_EFFECT_TIME));
    strike->setOpacity(1.0f);
    strike->setScale(0.0f, 1.0f);
    const int32_t lineWidth = strike->getImage()->getWidth();
    // The line grows to the label's width: a 120-pixel label over a 40-pixel line scales it to 3;
    // a zero-width line keeps scale 1.
    const float width = lineWidth > 0 ? static_cast<float>(label->getWidth()) / static_cast<float>(lineWidth) : 1.0f;
    strike->addController(
        new SCDelayController(STRIKE_DELAY, new SCScale(0.0f, width, 1.0f, 1.0f, ENTRY_EFFECT_TIME)));
    // On a replay, or with labels hidden, the fade and strike jump to their ends.
    if (m_bSkipEffects || !m_bShowLabels) {
        label->finishControllers();
        strike->finishControllers();
    }
    if (!m_bShowLabels) {
        label->setVisible(false);
        strike->setVisible(false);
    }
}

void EvidenceMode::revealSilhouette(EvidenceTag* tag, const TVK::SmartPtr<Image>& foundPicture)
{
    TVK_TRACE();
    TVK::SmartPtr<Sprite> silhouette = tag->pSilhouette;
    if (!silhouette)
        return;
    // Its own copy, centred as the silhouette is.
    const Rect picture = foundPicture->getPictureRect();
    // The found picture is cut and centred the same way as a flying one, so it sits on the
    // silhouette's position.
    TVK::SmartPtr<Image> shown =
        foundPicture->subImage(picture.left + foundPicture->getHotspotX(), picture.top + foundPicture->getHotspotY(),
                               picture.getWidth(), picture.getHeight());
    shown->alignHotspot(Font::ALIGN_CENTER);
    TVK::SmartPtr<Sprite> revealed(new Sprite(shown, silhouette->getPosition(), silhouette->getDepth() - 1));
    revealed->setOpacity(0.0f);
    // Half size, as the scene is drawn.
    revealed->setScale(0.5f);
    addSprite(revealed);
    revealed->addController(new SCDelayController(SILHOUETTE_DELAY, new SCLinearFade(0.0f, 1.0f, SILHOUETTE_FADE)));
    silhouette->addController(
        new SCDelayController(SILHOUETTE_DELAY, new SCLinearFade(1.0f, 0.0f, SILHOUETTE_FADE)));
    if (m_bSkipEffects) {
        revealed->finishControllers();
        silhouette->finishControllers();
    }
}

void EvidenceMode::countSharedSpeech(EvidenceTag* tag)
{
    TVK_TRACE();
    MultiEvidenceSpeech* speech = tag->pMultiEvidenceSpeech;
    // The group must still be counted by the speech.
    const int32_t index = speech->lTags.indexOf(tag);
    TVK_ASSERT(index > -1);
    --speech->nEvidenceLeft;
    speech->lTags.takeAt(index);
    if (speech->nEvidenceLeft != 0)
        return;
    if (currentPlayer()->m_bSpeechOnFind)
        queueScriptSpeech(speech->sSpeech, speech->sSprite);
    // The group was the speech's last, so no link is needed.
    if (speech->lTags.isEmpty()) {
        tag->pMultiEvidenceSpeech = nullptr;
        return;
    }
    // The groups still counting go on toward the linked speech.
    MultiEvidenceSpeech* pReplacingSpeech = speech->pLinked;
    TVK_ASSERT(pReplacingSpeech == NULL || pReplacingSpeech->nEvidenceLeft > 0);
    // For a speech counting 2 of 3 groups, the third group moves to the linked speech, or counts
    // toward none when there is no link.
    while (!speech->lTags.isEmpty()) {
        EvidenceTag* other = speech->lTags.takeFirst();
        other->pMultiEvidenceSpeech = pReplacingSpeech;
        if (pReplacingSpeech)
            pReplacingSpeech->lTags.append(other);
    }
}
