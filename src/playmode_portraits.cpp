// The suspects row along the bottom of a play screen: portraits under
// silhouette frames that fade clue by clue, and the glow of an implicated
// suspect.
#include "playmode.h"
#include "scriptlinereader.h"

#include "casemap.h"
#include "clockmanager.h"
#include "uimanager.h"

#include "actioncontrollers.h"
#include "animation.h"
#include "animsprite.h"
#include "audiodriver.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "particle.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"

namespace {

// The row's centre line and the stretch its slots share.
const int32_t ROW_Y = 560;
const int32_t ROW_LEFT = 210;
const int32_t ROW_WIDTH = 615;
// A portrait not yet implicated lies under its frames; implicated portraits
// and their glows lie with the frames.
const int32_t PORTRAIT_DEPTH = 152;
const int32_t FRAME_DEPTH = 153;

// A frame starts fading once the found item has had time to get there.
const float FRAME_FADE_DELAY = 1.0f;
const float FRAME_FADE_TIME = 0.5f;
const float BOUNCE_PEAK = 1.15f;
const float BOUNCE_TIME = 1.0f;

TVK::String portraitName(const Suspect* suspect)
{
    return suspect->sName + "_sm";
}

}  // namespace

void PlayMode::setSuspects(const TVK::List<Suspect*>& suspects)
{
    TVK_TRACE();
    m_lSuspects = suspects;
    for (const TVK::ListNode<Suspect*>* n = m_lSuspects.getHead(); n; n = n->next)
        m_hSuspects.set(n->value->sName, n->value);
}

Suspect* PlayMode::getScriptSuspect(const ScriptLineReader& reader, const TVK::String& name)
{
    TVK_TRACE();
    const TVK::String lower = name.toLower();
    if (!getApp()->hasImage(lower + "_sm"))
        reader.fail(TVK::String::format("\"%s\": no suspect \"%s\": it has no portrait \"%s_sm\"",
                                        reader.token(0).c_str(), name.c_str(), lower.c_str()));
    return getSuspect(lower.c_str());
}

Suspect* PlayMode::getSuspect(const char* name)
{
    TVK_TRACE();
    const TVK::String sName(name);
    if (m_hSuspects.hasKey(sName))
        return m_hSuspects.get(sName);
    Suspect* suspect = new Suspect(sName);
    m_lMadeSuspects.append(suspect);
    m_lSuspects.append(suspect);
    m_hSuspects.set(sName, suspect);
    return suspect;
}

Suspect* PlayMode::findSuspect(const char* name)
{
    TVK_TRACE();
    TVK::setTraceText(name);
    const TVK::String sSuspect(name);
    TVK_ASSERT(m_hSuspects.hasKey(sSuspect));
    return m_hSuspects.get(sSuspect);
}

void PlayMode::deleteMadeSuspects()
{
    // Only this mode and the summary it showed ever saw these records, and
    // the summary is gone before its scene.
    m_lMadeSuspects.deleteAll();
}

int PlayMode::suspectSlotX(Suspect* pSuspect)
{
    TVK_TRACE();
    TVK_ASSERT(pSuspect);
    TVK_ASSERT(m_hSuspects.hasKey(pSuspect->sName));
    const int32_t index = m_lSuspects.indexOf(pSuspect);
    const int32_t step = ROW_WIDTH / m_lSuspects.size();
    const int32_t width = loadImage(portraitName(pSuspect))->getWidth();
    return ROW_LEFT + index * step + step / 2 - width / 2;
}

void PlayMode::buildSuspectRow()
{
    TVK_TRACE();
    GameApp* app = getApp();
    for (const TVK::ListNode<Suspect*>* n = m_lSuspects.getHead(); n; n = n->next) {
        Suspect* suspect = n->value;
        const int32_t x = suspectSlotX(suspect);

        // An earlier build of the row here leaves the mode; the sprites of an
        // ended scene are only dropped.
        for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* f = suspect->lFrames.getHead(); f; f = f->next)
            if (f->value->getMode() == this)
                removeSprite(f->value);
        suspect->lFrames.clear();
        if (suspect->pPortrait && suspect->pPortrait->getMode() == this)
            removeSprite(suspect->pPortrait);

        TVK::SmartPtr<Image> picture = loadImage(portraitName(suspect));
        picture->alignHotspot(Font::ALIGN_CENTER);
        suspect->pPortrait = new Sprite(picture, x, ROW_Y, suspect->bImplicated ? FRAME_DEPTH : PORTRAIT_DEPTH);
        addSprite(suspect->pPortrait);
        if (suspect->bImplicated) {
            playSuspectImplicated(suspect);
            continue;
        }

        TVK::List<TVK::String> frameNames;
        for (int32_t k = 1;; ++k) {
            const TVK::String name = TVK::String::format("%s_sh%02d", suspect->sName.c_str(), k);
            if (!app->hasImage(name))
                break;
            frameNames.append(name);
        }
        // Clue counts add up over the case: the clues found in earlier
        // scenes have their frames in front, already faded.
        const int32_t found = suspect->nCluesTotal > suspect->nCluesLeft
                                  ? suspect->nCluesTotal - suspect->nCluesLeft
                                  : 0;
        if (frameNames.isEmpty()) {
            const int32_t count = found + (suspect->nCluesLeft < 1 ? 1 : suspect->nCluesLeft);
            for (int32_t k = 0; k < count; ++k)
                frameNames.append(suspect->sName + "_sh");
        }
        for (const TVK::ListNode<TVK::String>* f = frameNames.getHead(); f; f = f->next) {
            TVK::SmartPtr<Image> frameImage = loadImage(f->value);
            frameImage->alignHotspot(Font::ALIGN_CENTER);
            TVK::SmartPtr<Sprite> frame(new Sprite(frameImage, x, ROW_Y, FRAME_DEPTH));
            if (suspect->lFrames.size() < found)
                frame->setOpacity(0.0f);
            addSprite(frame);
            suspect->lFrames.append(frame);
        }
    }
}

void PlayMode::fadeSuspect(const char* name)
{
    TVK_TRACE();
    TVK::setTraceText(name);
    const TVK::String sSuspect(name);
    TVK_ASSERT(m_hSuspects.hasKey(sSuspect));
    Suspect* suspect = m_hSuspects.get(sSuspect);
    const int32_t nIdx = suspect->nCluesTotal - suspect->nCluesLeft - 1;
    TVK_ASSERT(nIdx >= 0);
    if (nIdx >= suspect->lFrames.size())
        return;
    TVK::SmartPtr<Sprite> frame = suspect->lFrames.at(nIdx);
    frame->addController(new SCDelayController(FRAME_FADE_DELAY, new SCLinearFade(1.0f, 0.0f, FRAME_FADE_TIME)));
    // A resumed scene shows the frames of replayed clues gone at once.
    if (m_bSkipEffects)
        frame->finishControllers();
}

Suspect* PlayMode::implicateSuspect(const char* name)
{
    TVK_TRACE();
    TVK::setTraceText(name);
    const TVK::String sSuspect(name);
    TVK_ASSERT(m_hSuspects.hasKey(sSuspect));
    Suspect* suspect = m_hSuspects.get(sSuspect);
    // A suspect implicated before already glows: a second glow would double
    // it.
    const bool glowing = suspect->bImplicated;
    suspect->bImplicated = true;
    if (!m_bSkipEffects && !glowing)
        m_pPendingSuspect = suspect;
    return suspect;
}

void PlayMode::updatePendingImplication()
{
    if (!m_pPendingSuspect)
        return;
    // The glow waits for the item on its way; a scene whose items do not fly
    // gets it at once.
    if (m_pFlyingItem && m_pFlyingItem->getMode() && m_pFlyingItem->getControllerCount() > 0)
        return;
    getApp()->playSample(getSample("sfx_suspect_implicated"), 0, -1);
    playSuspectImplicated(m_pPendingSuspect);
    m_pPendingSuspect = nullptr;
    m_pFlyingItem = nullptr;
}

void PlayMode::playSuspectImplicated(Suspect* suspect)
{
    TVK_TRACE();
    TVK_ASSERT(suspect);
    TVK::SmartPtr<Sprite> portrait = suspect->pPortrait;
    // A scene without the row (or before it is built) has nothing to light.
    if (!portrait || portrait->getMode() != this)
        return;
    TVK::SmartPtr<Animation> animation = getApp()->getAnimation("suspect.anim");
    int32_t x = 0;
    int32_t y = 0;
    portrait->getPosition(&x, &y);
    TVK::SmartPtr<AnimSprite> glow(new AnimSprite(animation, x, y, FRAME_DEPTH));
    addSprite(TVK::SmartPtr<Sprite>(glow.get()));
    glow->play("find_glow", 0.0f, -1);
    if (!m_bSkipEffects) {
        portrait->addController(new SCGrowBounce(1.0f, BOUNCE_PEAK, 1.0f, BOUNCE_TIME));
        glow->addController(new SCGrowBounce(1.0f, BOUNCE_PEAK, 1.0f, BOUNCE_TIME));
    }
    glow->addController(new SCPlayAnimation(true));
    // Every glow pulses in step with the first.
    if (!m_lSuspectGlows.isEmpty()) {
        TVK::SmartPtr<AnimSprite> first = m_lSuspectGlows.first();
        glow->setFrame(first->getFrame(), first->getFrameTimeLeft());
    }
    m_lSuspectGlows.append(glow);
}

bool PlayMode::onMouseButtonUp(int button, int x, int y)
{
    TVK_TRACE();
    if (button != 1 || !m_bShowSuspects)
        return false;
    for (const TVK::ListNode<Suspect*>* n = m_lSuspects.getHead(); n; n = n->next) {
        Suspect* suspect = n->value;
        // A portrait left over from an earlier scene is not on this screen.
        if (!suspect->bImplicated || !suspect->pPortrait || suspect->pPortrait->getMode() != this)
            continue;
        if (suspect->pPortrait->containsPointInt(x, y)) {
            queueSpeechWithPicture(suspect->sSpeech.c_str(), suspect->sName.c_str());
            return true;
        }
    }
    return false;
}
