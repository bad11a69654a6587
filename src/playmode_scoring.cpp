// Points for found items, the quick-find and speed bonuses, the wrong-click
// penalty, and the texts and flights that show them.
#include "playmode.h"

#include "clockmanager.h"
#include "dvhelpers.h"
#include "dvlimits.h"
#include "dvplayer.h"
#include "tipmode.h"
#include "uimanager.h"

#include "actioncontrollers.h"
#include "audiodriver.h"
#include "color.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "particle.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"

#include <cmath>

namespace {

// Quick-find bonus by the whole seconds since the previous find.
const int32_t QUICK_FIND_BONUS[] = {300, 200, 100};
const int32_t QUICK_FIND_SECONDS = 3;

// The found item's label rises from above the find, its speed bonus 20
// pixels lower.
const int32_t SCORE_LABEL_RAISE = 45;
const int32_t BONUS_LABEL_RAISE = 25;

const int32_t WRONG_CLICKS_PENALISED = 4;
const float WRONG_CLICK_WINDOW = 2.0f;
const float WRONG_CLICK_PENALTY = 180.0f;
const int32_t PENALTY_TEXT_DEPTH = 1000;
const int WRONG_CLICK_TIP = 4;
const int HINT_FOUND_TIP = 5;
const int32_t TIP_X = 490;
const int32_t TIP_Y = 300;

// The flight: a pulse to 1.8 times the size and back, then a parabola whose
// top lies a third of the drop above the higher end.
const float PULSE_SCALE = 1.8f;
const float PULSE_TIME = 0.15f;
const float FLIGHT_TIME = 1.0f;
const float PEAK_FRACTION = 0.33f;
const float FADE_START = 0.9f;
const float FADE_TIME = 0.1f;

// Where the flight arrives: smoke and a "+1" at the score, once the item
// is there.
const int32_t SMOKE_PUFFS = 5;
const int32_t SMOKE_X = 137;
const int32_t SMOKE_Y = 520;
const int32_t PLUS_ONE_Y = 495;
const int32_t ARRIVAL_DEPTH = 151;
const float ARRIVAL_DELAY = 1.0f;
const int32_t TRAIL_DEPTH = 200;
const float TRAIL_TIME = 1.0f;

// The text in the in-game score style on a transparent picture of its own
// size, hot spot in the middle.
TVK::SmartPtr<Image> makeScoreTextImage(GameMode* mode, const char* text)
{
    TVK::SmartPtr<Font> font = mode->getStyle("Dravonik::InGameScore");
    Rect box(0, 0, font->getTextWidth(text), 600);
    box = font->getTextRect(box, text);
    // An empty text still gets a picture the image factory accepts.
    const int32_t width = box.getWidth() > 0 ? box.getWidth() : 1;
    const int32_t height = box.getHeight() > 0 ? box.getHeight() : 1;
    TVK::SmartPtr<Image> image = mode->createImage(width, height, true);
    font->drawString(image, 0, box.top, text);
    image->alignHotspot(Font::ALIGN_CENTER);
    return image;
}

// Hidden now, handed to the mode after the delay.
void attachLater(const TVK::SmartPtr<Sprite>& item, const TVK::SmartPtr<Particle>& particle, GameMode* mode)
{
    particle->getSprite()->setVisible(false);
    item->addController(new SCDelayController(ARRIVAL_DELAY, new SCAttachParticle(particle, mode)));
}

}  // namespace

// The last row takes whatever is beyond the others; its bound is not read.
const PlayMode::SpeedRow PlayMode::SPEED_TABLE[PlayMode::SPEED_ROWS] = {
    {1.0f, 0.5f}, {3.0f, 0.25f}, {5.0f, 0.1f}, {10.0f, 0.0f}, {13.0f, -0.1f}, {15.0f, -0.25f}, {0.0f, -0.5f},
};

void spawnScoreText(GameMode* mode, const char* text, int x, int y, int depth)
{
    TVK_TRACE();
    TVK_ASSERT(mode);
    TVK::SmartPtr<Particle> label(new Particle(mode, x, y - 25, makeScoreTextImage(mode, text), depth));
    label->setVelocity(0.0f, -30.0f);
    label->setLifetime(2.0f);
    label->setFade(0.0f, 0.75f);
    mode->addParticle(label);
}

void PlayMode::addFoundScore(int basePoints, int x, int y, int depth)
{
    TVK_TRACE();
    // A resumed step replays its finds without scoring them again.
    if (m_bSkipEffects)
        return;
    // A script's points beyond play's reach would overflow the sums below.
    basePoints = Limits::clamp(basePoints, 0, Limits::MAX_POINTS);
    const int quick = quickFindBonus();
    const int speed = speedMultipliedPoints(basePoints, SPEED_ROWS, SPEED_TABLE);
    showFloatingScore(basePoints + speed, x, y - SCORE_LABEL_RAISE, depth, nullptr);
    showSpeedBonus(quick, x, y - BONUS_LABEL_RAISE, depth, getString("SpeedBonus"));
    m_nBonusPoints = Limits::clamp(Limits::addSaturated(m_nBonusPoints, quick + speed), -Limits::MAX_SCORE,
                                   Limits::MAX_SCORE);
    setScore(Limits::addSaturated(g_nScore, basePoints + speed + quick));
}

int PlayMode::quickFindBonus()
{
    const int seconds = static_cast<int>(m_fSinceLastFind);
    m_fSinceLastFind = 0.0f;
    if (seconds < 0 || seconds >= QUICK_FIND_SECONDS)
        return 0;
    return QUICK_FIND_BONUS[seconds];
}

int PlayMode::speedMultipliedPoints(int basePoints, int rows, const SpeedRow* table)
{
    TVK_ASSERT(table && rows > 0);
    const float minutes = m_fSceneTime / 60.0f;
    float multiplier = table[rows - 1].fMultiplier;
    for (int i = 0; i < rows - 1; ++i) {
        if (minutes <= table[i].fMinutes) {
            multiplier = table[i].fMultiplier;
            break;
        }
    }
    return static_cast<int>(static_cast<float>(basePoints) * multiplier);
}

void PlayMode::showFloatingScore(int points, int x, int y, int depth, const char* prefix)
{
    TVK_TRACE();
    const TVK::String text = TVK::String(prefix ? prefix : "") + TVK::String::formatNumber(points, ",");
    spawnScoreText(this, text.c_str(), x, y, depth);
}

void PlayMode::showSpeedBonus(int bonus, int x, int y, int depth, const char* text)
{
    TVK_TRACE();
    if (bonus < 1)
        return;
    showFloatingScore(bonus, x, y, depth, text);
    getApp()->playSample(getSample("sfx_speed_bonus"), 0, -1);
}

bool PlayMode::registerWrongClick(int x, TVK::List<int> ys)
{
    TVK_TRACE();
    if (m_fWrongClickTime > WRONG_CLICK_WINDOW) {
        m_nWrongClicks = 1;
        m_fWrongClickTime = 0.0f;
        return false;
    }
    // The series keeps the time of its first click.
    if (++m_nWrongClicks < WRONG_CLICKS_PENALISED)
        return false;

    m_fWrongClickTime = 0.0f;
    m_nWrongClicks = 0;
    for (const TVK::ListNode<int>* n = ys.getHead(); n; n = n->next)
        spawnScoreText(this, "-3:00", x, n->value, PENALTY_TEXT_DEPTH);
    g_fCaseClock = g_fCaseClock - WRONG_CLICK_PENALTY > 0.0f ? g_fCaseClock - WRONG_CLICK_PENALTY : 0.0f;
    if (m_pClock)
        m_pClock->update(0.0f);

    DravonikPlayer* player = currentPlayer();
    if (!player->m_lTipShown.at(WRONG_CLICK_TIP)) {
        getApp()->pushMode(new TipMode(getString("TIP_04"), TIP_X, TIP_Y));
        player->m_lTipShown.set(WRONG_CLICK_TIP, true);
    }
    return true;
}

void PlayMode::resetWrongClicks()
{
    // As when the mode begins: the next wrong click starts a series.
    m_nWrongClicks = 0;
    m_fWrongClickTime = 9999.0f;
}

void PlayMode::flyToScore(const TVK::SmartPtr<Sprite>& item, const Point& from, const Point& to, bool withEffects)
{
    TVK_TRACE();
    TVK_ASSERT(item);
    if (m_bSkipEffects) {
        item->setPosition(to.x, to.y);
        item->setVisible(false);
        item->addController(new SCRemoveWhenDone());
        if (m_pPendingSuspect) {
            playSuspectImplicated(m_pPendingSuspect);
            m_pPendingSuspect = nullptr;
        }
        m_pFlyingItem = nullptr;
        return;
    }

    // The suspects row waits for this one to land.
    m_pFlyingItem = item;
    const float peak = (from.y < to.y ? from.y : to.y) - PEAK_FRACTION * std::fabs(to.y - from.y);
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    item->getScale(&scaleX, &scaleY);
    SCQueue* flight = new SCQueue();
    flight->add(new SCScale(scaleX, PULSE_SCALE * scaleX, scaleY, PULSE_SCALE * scaleY, PULSE_TIME));
    flight->add(new SCScale(PULSE_SCALE * scaleX, scaleX, PULSE_SCALE * scaleY, scaleY, PULSE_TIME));
    flight->add(new SCVerticalParabola(from, to, peak, FLIGHT_TIME));
    item->addController(flight);
    playItemExplosion(item);

    if (withEffects) {
        TVK::SmartPtr<Image> smoke = loadImage("smoke_2");
        smoke->alignHotspot(Font::ALIGN_CENTER);
        for (int32_t i = 0; i < SMOKE_PUFFS; ++i) {
            TVK::SmartPtr<Particle> puff(new Particle(this, SMOKE_X, SMOKE_Y, smoke, ARRIVAL_DEPTH));
            const uint8_t grey = static_cast<uint8_t>(128 + m_random.nextInt(0, 96));
            puff->getSprite()->setColor(Color(grey, grey, grey, 255));
            puff->setVelocity(0.0f, -15.0f);
            puff->setLifetime(3.0f);
            puff->setFade(0.0f, 1.0f);
            puff->setScaleRange(0.5f, 3.0f);
            attachLater(item, puff, this);
        }
        TVK::SmartPtr<Particle> plusOne(
            new Particle(this, SMOKE_X, PLUS_ONE_Y, makeScoreTextImage(this, "+1"), ARRIVAL_DEPTH));
        plusOne->setVelocity(0.0f, -15.0f);
        plusOne->setLifetime(5.0f);
        plusOne->setFade(0.0f, 0.75f);
        attachLater(item, plusOne, this);
        item->addController(new SCAttachEmitter("smoketrail.emitter", TRAIL_TIME, this, TRAIL_DEPTH));
    }

    item->addController(new SCDelayController(FADE_START, new SCLinearFade(1.0f, 0.0f, FADE_TIME)));
    item->addController(new SCRemoveWhenDone());
}

int PlayMode::showHintTip()
{
    TVK_TRACE();
    DravonikPlayer* player = currentPlayer();
    if (!player->m_lTipShown.at(HINT_FOUND_TIP)) {
        getApp()->pushMode(new TipMode(getString("TIP_05"), TIP_X, TIP_Y));
        player->m_lTipShown.set(HINT_FOUND_TIP, true);
    }
    TVK_ASSERT(m_pUi);
    return m_pUi->addHint();
}
