// The suspects scene's ruling-out phase: every suspect shows an item, and
// turn by turn the player spots the innocent whose item changed, until only
// the culprit is left.
#include "lineupmode.h"

#include "dvhelpers.h"
#include "dvplayer.h"
#include "uimanager.h"

#include "actioncontrollers.h"
#include "audiodriver.h"
#include "custombutton.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "label.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"

#include <algorithm>

namespace {

const float HEADER_FADE = 0.33f;
const float MOVE_SECONDS = 0.5f;
const float ITEM_DELAY = 0.5f;
const float ITEM_FADE = 0.5f;
// Vertical distance from a portrait's target up to its item and magnifier.
const int32_t ITEM_RISE = 110;
const int32_t MAGNIFIER_DEPTH = 14;
const int32_t ITEM_DEPTH = 15;
const int32_t CROSS_DEPTH = 16;
const int32_t TOOLTIP_DEPTH = 17;
const int32_t CONTINUE_DEPTH = 13;
const int32_t CONTINUE_CENTRE_X = 480;
const int32_t CONTINUE_Y = 552;
const int32_t PLACEHOLDER_SIZE = 60;

// A turn: everything in play fades out, the item changes, all fades in.
const float FADE_OUT_AT = 0.6f;
const float FADE_OUT_SECONDS = 0.3f;
const float CHANGE_AT = 0.9f;
const float FADE_IN_AT = 1.5f;
const float FADE_IN_END = 1.75f;
// A right pick restarts the timer here, giving its pick fade time before the turn's fade-out.
const float AFTER_RIGHT_PICK = -0.75f;
const float END_SECONDS = 3.0f;

const float PICK_FADE = 0.3f;
const float PICK_BOUNCE = 0.15f;
const float PICK_GROW = 1.5f;
const int32_t PICK_SCORE_DEPTH = 12;
const float CROSS_DELAY = 0.3f;
const float CROSS_FADE = 0.3f;
const int RIGHT_VOICE_FIRST = 81;
const int RIGHT_VOICE_LAST = 86;
const int WRONG_VOICE_FIRST = 87;
const int WRONG_VOICE_LAST = 90;

const Point CULPRIT_PLACE(482.0f, 310.0f);
const float REVEAL_DELAY = 0.5f;
const float REVEAL_GROW = 1.25f;
const float REVEAL_STEP = 0.5f;

const int TIP_CONTINUE = 12;
const int TIP_ELIMINATE = 13;
const int32_t HELP_ITEM_ARROW_RISE = 20;
const int32_t HELP_TARGET_HALF = 60;
const int32_t HELP_TARGET_BELOW = 100;
// Compared against the id in lower case.
const char* const TUTORIAL_SUSPECT = "c01_s03";

const int32_t TOOLTIP_OFFSET_X = 25;
const int32_t TOOLTIP_OFFSET_Y = 15;
const int32_t TOOLTIP_RIGHT = 795;
const int32_t TOOLTIP_MARGIN = 2;
const int32_t TOOLTIP_ALPHA = 192;

struct ItemRange {
    int32_t from;
    int32_t to;
};

// With 3 columns, x runs 310, 480, 650; with any other count, 260 to 710 in four steps of 150.
ItemRange columnRange(int columns)
{
    return columns == 3 ? ItemRange{310, 650} : ItemRange{260, 710};
}

// With 2 rows, y is 180 and 400; with 3 rows, 110, 292, 474; with any other count, 100 to 475 in
// steps of 125.
ItemRange rowRange(int rows)
{
    if (rows == 2)
        return ItemRange{180, 400};
    return rows == 3 ? ItemRange{110, 475} : ItemRange{100, 475};
}

// Scales from 1 up to peak and back to 1, each half lasting the given seconds.
SpriteController* growAndBack(float peak, float seconds)
{
    SCQueue* queue = new SCQueue();
    queue->add(new SCScale(1.0f, peak, seconds));
    queue->add(new SCScale(peak, 1.0f, seconds));
    return queue;
}

}  // namespace

// Header plates and labels fade out over HEADER_FADE and are removed by SCRemoveWhenDone once
// faded, but the scene's lists drop them at once. Wrong and hint markers go immediately. Each
// suspect then slides to a compact layout by its list index k: column k % columns, row k /
// columns. Each gets a magnifier and its base item above it, both fading in after ITEM_DELAY. The
// divisions by columns - 1 and rows - 1 need at least 2 of each.
void SuspectsMode::beginItemsPhase()
{
    TVK_TRACE();
    for (int axis = 0; axis < 2; ++axis) {
        // Plates and labels are gathered into one list so a single loop fades and removes both.
        TVK::List<TVK::SmartPtr<Sprite>> headers = m_lPlates[axis];
        for (TVK::ListNode<TVK::SmartPtr<Label>>* n = m_lHeaderLabels[axis].getHead(); n; n = n->next)
            headers.append(TVK::SmartPtr<Sprite>(n->value.get()));
        for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = headers.getHead(); n; n = n->next) {
            n->value->addController(new SCLinearFade(1.0f, 0.0f, HEADER_FADE));
            n->value->addController(new SCRemoveWhenDone());
        }
        m_lPlates[axis].clear();
        m_lHeaderLabels[axis].clear();
        removeSprites(m_lWrongMarkers[axis]);
        removeSprites(m_lHintMarkers[axis]);
        m_lWrongMarkers[axis].clear();
        m_lHintMarkers[axis].clear();
    }

    const ItemRange xs = columnRange(m_nColumns);
    const ItemRange ys = rowRange(m_nRows);
    // Integer steps between cells. For 4 columns that is (710 - 260) / 3 = 150, and for 3 rows
    // (475 - 110) / 2 = 182.
    const int32_t dx = (xs.to - xs.from) / (m_nColumns - 1);
    const int32_t dy = (ys.to - ys.from) / (m_nRows - 1);
    int32_t k = 0;
    for (TVK::ListNode<SMSuspect*>* n = m_lSuspects.getHead(); n; n = n->next, ++k) {
        SMSuspect* suspect = n->value;
        // Example with 4 columns and 2 rows: k = 5 gives column 1, row 1, so the target is (260 +
        // 150, 180 + 220) = (410, 400).
        const Point target(static_cast<float>(xs.from + (k % m_nColumns) * dx),
                           static_cast<float>(ys.from + (k / m_nColumns) * dy));
        for (Sprite* sprite : {suspect->pPortrait.get(), suspect->pNamePlate.get(),
                               static_cast<Sprite*>(suspect->pNameLabel.get())})
            if (sprite)
                sprite->addController(new SCLinearPath(sprite->getPosition(), target, MOVE_SECONDS, 0));

        // Magnifier and item share this point, ITEM_RISE above the portrait's target. The
        // magnifier's depth keeps it beneath the item.
        const Point above(target.x, target.y - ITEM_RISE);
        suspect->pMagnifier = new Sprite("sg_magnifying_bg", above, MAGNIFIER_DEPTH);
        suspect->pItem = new Sprite(loadItemImage(suspect, SMSuspect::ITEM_BASE), above, ITEM_DEPTH);
        for (const TVK::SmartPtr<Sprite>& sprite : {suspect->pMagnifier, suspect->pItem}) {
            addSprite(sprite);
            sprite->setOpacity(0.0f);
            sprite->addController(new SCDelayController(ITEM_DELAY, new SCLinearFade(0.0f, 1.0f, ITEM_FADE)));
        }
        centreItem(suspect->pItem, above);
    }

    // Centres the continue button on x = 480 by its normal image's width.
    const int32_t width = loadImage("susp_btn_continue_normal")->getWidth();
    m_pContinueButton = addPictureButton(this, MSG_CONTINUE, "susp_btn_continue_", CONTINUE_CENTRE_X - width / 2,
                                         CONTINUE_Y, CONTINUE_DEPTH);
}

// Index is one of ITEM_BASE to ITEM_SIMILAR. startTurn passes the difficulty, 1 to 3, to pick the
// changed picture.
TVK::SmartPtr<Image> SuspectsMode::loadItemImage(SMSuspect* suspect, int index)
{
    const TVK::String& name = suspect->sItemPictures[index];
    GameApp* app = getApp();
    if (app->hasImage(name))
        return loadImage(name);
    // A missing item picture shows its name rather than ending the game.
    TVK::SmartPtr<Image> image = createImage(PLACEHOLDER_SIZE, PLACEHOLDER_SIZE, true);
    image->fill(Color(255, 255, 255, 255));
    getStyle("Dravonik::SmallDebug")->drawText(image, Rect(0, 0, PLACEHOLDER_SIZE, PLACEHOLDER_SIZE), name.c_str());
    image->alignHotspot(Font::ALIGN_CENTER);
    return image;
}

// Shows the continue tip once, only after the first suspect's magnifier has fully faded in and
// while no other mode is on top. The time-out check runs every frame of this state.
void SuspectsMode::updateMemorise(float dt)
{
    SMSuspect* first = m_lSuspects.isEmpty() ? nullptr : m_lSuspects.first();
    if (!tipShown(TIP_CONTINUE) && first && first->pMagnifier && first->pMagnifier->getOpacity() == 1.0f &&
        m_pContinueButton && getApp()->getTopMode() == this) {
        const Rect bounds = m_pContinueButton->getBounds();
        // The arrow points at the button's centre, and the button's bounds are the tip's target.
        const Point centre(static_cast<float>(m_pContinueButton->getX() + m_pContinueButton->getWidth() / 2),
                           static_cast<float>(m_pContinueButton->getY() + m_pContinueButton->getHeight() / 2));
        pushHelpAt("HELP_12", centre, bounds);
        markTip(TIP_CONTINUE);
    }
    timeOutCheck();
}

// Resets the turn timeline so updateChange starts from zero. Clearing the partner makes the first
// frame past the fade-out call startTurn. Sound stage 0 lets both turn sounds play again.
void SuspectsMode::onContinue()
{
    TVK_TRACE();
    if (m_pContinueButton)
        removeSprite(TVK::SmartPtr<Sprite>(m_pContinueButton.get()));
    m_pContinueButton = nullptr;
    m_fTimer = 0.0f;
    m_nState = STATE_CHANGE;
    m_nSoundStage = 0;
    m_pPartner = nullptr;
    showInstructions("SuspectsEliminate");
}

// Ruled-out suspects are skipped, so their own pick fade is never overridden by the turn fades.
// Null sprites are skipped too.
TVK::List<TVK::SmartPtr<Sprite>> SuspectsMode::spritesInPlay() const
{
    TVK::List<TVK::SmartPtr<Sprite>> sprites;
    for (TVK::ListNode<SMSuspect*>* n = m_lSuspects.getHead(); n; n = n->next) {
        const SMSuspect* suspect = n->value;
        if (suspect->bRuledOut)
            continue;
        for (const TVK::SmartPtr<Sprite>& sprite :
             {suspect->pItem, suspect->pMagnifier, suspect->pPortrait, suspect->pNamePlate,
              TVK::SmartPtr<Sprite>(suspect->pNameLabel.get())})
            if (sprite)
                sprites.append(sprite);
    }
    return sprites;
}

// Timeline by m_fTimer. Below 0.6 nothing happens. From 0.6 to 0.9 everything in play fades out.
// At or past 0.9 the turn starts once. Until 1.5 all stays hidden, and it fades in by 1.75. Then
// the state becomes STATE_PICK, or STATE_END when no innocent was left.
void SuspectsMode::updateChange(float dt)
{
    TVK::List<TVK::SmartPtr<Sprite>> sprites = spritesInPlay();
    m_fTimer += dt;
    if (m_fTimer < FADE_OUT_AT)
        return;
    // Taken before startTurn, so the final turn, which only reveals the culprit, plays neither
    // turn sound and leads to STATE_END.
    const bool innocentsLeft = !remainingInnocents().isEmpty();
    GameApp* app = getApp();
    if (m_fTimer < CHANGE_AT) {
        if (m_nSoundStage < 1) {
            m_nSoundStage = 1;
            if (innocentsLeft)
                app->playSample(getSample("sfx_suspect_fade"), 0, -1);
        }
        // Linear from 1 at 0.6 to 0 at 0.9; at 0.75 the opacity is 0.5. The min below keeps
        // sprites that are already dimmer, such as items still fading in, from brightening.
        const float opacity = 1.0f - (m_fTimer - FADE_OUT_AT) / FADE_OUT_SECONDS;
        for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = sprites.getHead(); n; n = n->next)
            n->value->setOpacity(std::min(n->value->getOpacity(), opacity));
        return;
    }
    // Once per turn, also when a long frame jumped past the fade-out.
    if (!m_pPartner) {
        // startTurn always leaves a partner, the culprit when no innocent remains, which keeps it
        // to one call per turn. The sprites are gathered again because startTurn replaced the
        // partner's item sprite.
        startTurn();
        sprites = spritesInPlay();
    }
    if (m_fTimer < FADE_IN_AT) {
        for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = sprites.getHead(); n; n = n->next)
            n->value->setOpacity(0.0f);
        return;
    }
    if (m_fTimer < FADE_IN_END) {
        if (m_nSoundStage < 2) {
            m_nSoundStage = 2;
            if (innocentsLeft)
                app->playSample(getSample("sfx_evidence_appear"), 0, -1);
        }
        for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = sprites.getHead(); n; n = n->next)
            n->value->setOpacity(4.0f * (m_fTimer - FADE_IN_AT));
        return;
    }
    for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = sprites.getHead(); n; n = n->next)
        n->value->setOpacity(1.0f);
    if (innocentsLeft) {
        showEliminateTip();
        m_nState = STATE_PICK;
        return;
    }
    // The timer restarts so updateEnd counts END_SECONDS from here, and the clock stops.
    m_fTimer = 0.0f;
    m_nState = STATE_END;
    m_pPartner = nullptr;
    setClockRunning(false);
}

// Clears the grey left on wrongly picked portraits and resets the wrong picks for the new turn. It
// then picks a random innocent as the partner and gives it a new item, transparent for
// updateChange to fade in. With no innocents left, it reveals the culprit instead. The partner
// must already have a magnifier from beginItemsPhase.
void SuspectsMode::startTurn()
{
    TVK_TRACE();
    for (TVK::ListNode<SMSuspect*>* n = m_lSuspects.getHead(); n; n = n->next)
        n->value->pPortrait->setColor(Color(255, 255, 255, 255));
    m_nWrongPicks = 0;
    TVK::List<SMSuspect*> innocents = remainingInnocents();
    const int32_t q = innocents.size();
    if (q == 0) {
        revealCulprit();
        m_pPartner = findCulprit();
        return;
    }
    const int d = difficulty(q, m_lSuspects.size());
    m_pPartner = pickRandomItem(innocents);
    // Until the eliminate tip has been shown, the tutorial suspect, when still an innocent, is
    // always the one that changes, so the tip points at the right item.
    if (!tipShown(TIP_ELIMINATE))
        for (TVK::ListNode<SMSuspect*>* n = innocents.getHead(); n; n = n->next)
            if (n->value->id.toLower() == TUTORIAL_SUSPECT)
                m_pPartner = n->value;

    SMSuspect* partner = m_pPartner;
    const Point at = partner->pMagnifier->getPosition();
    if (partner->pItem)
        removeSprite(partner->pItem);
    partner->pItem = new Sprite(loadItemImage(partner, d), at, ITEM_DEPTH);
    addSprite(partner->pItem);
    partner->pItem->setOpacity(0.0f);
    centreItem(partner->pItem, at);
}

// Moves the culprit to the centre spot and hides its item and magnifier. After REVEAL_DELAY its
// portrait, plate and label grow to 1.25 and back, each half taking 0.5 seconds.
void SuspectsMode::revealCulprit()
{
    TVK_TRACE();
    SMSuspect* pCulprit = findCulprit();
    TVK_ASSERT(pCulprit);
    placeSuspect(pCulprit, CULPRIT_PLACE);
    getApp()->stopMusic();
    getApp()->playSample(getSample("sfx_culprit_reveal"), 0, -1);
    if (pCulprit->pItem)
        pCulprit->pItem->setVisible(false);
    if (pCulprit->pMagnifier)
        pCulprit->pMagnifier->setVisible(false);
    for (Sprite* sprite : {pCulprit->pPortrait.get(), pCulprit->pNamePlate.get(),
                           static_cast<Sprite*>(pCulprit->pNameLabel.get())})
        if (sprite)
            sprite->addController(new SCDelayController(REVEAL_DELAY, growAndBack(REVEAL_GROW, REVEAL_STEP)));
}

// The tip is marked as shown even when the tutorial suspect is absent, so this is tried only once.
// The arrow points 20 above the item, and the target spans 60 either side of the portrait, from 60
// above to 100 below.
void SuspectsMode::showEliminateTip()
{
    if (tipShown(TIP_ELIMINATE))
        return;
    SMSuspect* suspect = findSuspectNoCase(TUTORIAL_SUSPECT);
    if (suspect && suspect->pItem) {
        const Point i = suspect->pItem->getPosition();
        const int32_t px = suspect->pPortrait->getX();
        const int32_t py = suspect->pPortrait->getY();
        pushHelpAt("HELP_13", Point(i.x, i.y - HELP_ITEM_ARROW_RISE),
                   Rect(px - HELP_TARGET_HALF, py - HELP_TARGET_HALF, px + HELP_TARGET_HALF, py + HELP_TARGET_BELOW));
    }
    markTip(TIP_ELIMINATE);
}

// Returns false when the click misses every suspect still in play. A right pick rules the suspect
// out and scores. Its timer starts at -0.75, so the picked suspect finishes fading before the next
// fade-out begins at 0.6, 1.35 seconds later. A wrong pick greys the portrait and shows a fading
// cross.
bool SuspectsMode::clickPick(int x, int y)
{
    TVK_TRACE();
    SMSuspect* hit = suspectAt(x, y);
    if (!hit || hit->bRuledOut)
        return false;
    GameApp* app = getApp();
    if (hit == m_pPartner) {
        // Set before counting, so the points use the innocents left after this pick.
        hit->bRuledOut = true;
        const int points = pickPoints(remainingInnocents().size(), m_nWrongPicks);
        showFloatingScore(points, hit->pPortrait->getX(), hit->pPortrait->getY(), PICK_SCORE_DEPTH, nullptr);
        setScore(g_nScore + points);
        for (const TVK::SmartPtr<Sprite>& sprite :
             {hit->pPortrait, hit->pNamePlate, TVK::SmartPtr<Sprite>(hit->pNameLabel.get()), hit->pMagnifier,
              hit->pItem})
            if (sprite)
                sprite->addController(new SCLinearFade(1.0f, 0.0f, PICK_FADE));
        if (hit->pItem)
            hit->pItem->addController(growAndBack(PICK_GROW, PICK_BOUNCE));
        const int voice = m_random.nextInt(RIGHT_VOICE_FIRST, RIGHT_VOICE_LAST);
        app->playSample(getSample(TVK::String::format("rud%d", voice)), 0, -1);
        app->playSample(getSample("sfx_suspect_right"), 0, -1);
        m_fTimer = AFTER_RIGHT_PICK;
        // A null partner makes updateChange call startTurn for the next turn.
        m_pPartner = nullptr;
        m_nState = STATE_CHANGE;
        m_nSoundStage = 0;
        return true;
    }
    IAudioDriver* audio = app->getAudioDriver();
    // A wrong pick counts, and a new voice plays, only when no earlier wrong voice is still
    // playing. Rapid clicks during one voice cost a single wrong pick.
    if (m_nWrongVoiceChannel == -1 || !audio || !audio->isChannelPlaying(m_nWrongVoiceChannel)) {
        ++m_nWrongPicks;
        const int voice = m_random.nextInt(WRONG_VOICE_FIRST, WRONG_VOICE_LAST);
        m_nWrongVoiceChannel = app->playSample(getSample(TVK::String::format("rud%d", voice)), 0, -1);
    }
    hit->pPortrait->setColor(Color(128, 128, 128, 255));
    // The cross goes on the magnifier, or on the portrait when there is none.
    const Point at = hit->pMagnifier ? hit->pMagnifier->getPosition() : hit->pPortrait->getPosition();
    TVK::SmartPtr<Sprite> cross(new Sprite("wrong_cross", at, CROSS_DEPTH));
    addSprite(cross);
    cross->addController(new SCDelayController(CROSS_DELAY, new SCLinearFade(1.0f, 0.0f, CROSS_FADE)));
    return true;
}

void SuspectsMode::updateEnd(float dt)
{
    m_fTimer += dt;
    if (m_fTimer >= END_SECONDS)
        completeScene();
}

// Removes the label from the scene only while it still belongs to this mode, then drops the
// reference either way.
void SuspectsMode::removeItemTooltip()
{
    if (!m_pItemTooltip)
        return;
    if (m_pItemTooltip->getMode() == this)
        removeSprite(TVK::SmartPtr<Sprite>(m_pItemTooltip.get()));
    m_pItemTooltip = nullptr;
}

// The text comes from the first suspect in play whose item bounds hold the point, with right and
// bottom exclusive, and whose lower-cased picture name is in the table. With no text the tooltip
// goes away. A new label is built only when the text changes; otherwise the existing one just
// follows the cursor.
void SuspectsMode::updateItemTooltip(int x, int y)
{
    TVK::String text;
    for (TVK::ListNode<SMSuspect*>* n = m_lSuspects.getHead(); n && text.isEmpty(); n = n->next) {
        const SMSuspect* suspect = n->value;
        if (suspect->bRuledOut || !suspect->pItem || !suspect->pItem->getImage())
            continue;
        const Rect r = suspect->pItem->getBounds();
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom)
            continue;
        // Cached pictures may keep the name as written; the table is
        // lower-cased.
        const TVK::String name = suspect->pItem->getImage()->getName().toLower();
        if (!name.isEmpty() && m_hItemTexts.hasKey(name))
            text = m_hItemTexts.get(name);
    }
    if (text.isEmpty()) {
        removeItemTooltip();
        return;
    }
    if (!m_pItemTooltip || m_pItemTooltip->getText() != text) {
        removeItemTooltip();
        TVK::SmartPtr<Label> label(new Label("", x, y, TOOLTIP_DEPTH));
        label->setFont(getStyle("Dravonik::CurLocation"));
        label->setText(text.c_str());
        // The background is 2 pixels larger on every side, and its hotspot is offset by that
        // margin so it frames the label.
        TVK::SmartPtr<Image> background =
            createImage(label->getWidth() + 2 * TOOLTIP_MARGIN, label->getHeight() + 2 * TOOLTIP_MARGIN, false);
        background->fill(Color(0, 0, 0, 255));
        background->setHotspot(TOOLTIP_MARGIN, TOOLTIP_MARGIN);
        background->setAlpha(TOOLTIP_ALPHA);
        label->setBackground(background);
        addSprite(TVK::SmartPtr<Sprite>(label.get()));
        m_pItemTooltip = label;
    }
    // Placed 25 right and 15 below the cursor, then pulled left so its right edge stays within
    // 795. For a width of 200 at x = 700, the left edge 725 would end at 925, so it becomes 595.
    int32_t left = x + TOOLTIP_OFFSET_X;
    if (left + m_pItemTooltip->getWidth() > TOOLTIP_RIGHT)
        left = TOOLTIP_RIGHT - m_pItemTooltip->getWidth();
    m_pItemTooltip->setPosition(left, y + TOOLTIP_OFFSET_Y);
}
