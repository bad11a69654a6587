/*
 * Draws the case clock into a play mode and counts the shared case clock g_fCaseClock down. The
 * constructor adds every sprite to the mode and draws once. update reads the time in whole seconds
 * before subtracting dt, so showTime can compare old and new minutes and seconds and let changed
 * digits flip. All four digits share one flip timer, and redraw passes dt 0, so nothing flips
 * then.
 */
#include "clockmanager.h"

#include "dvhelpers.h"

#include "animsprite.h"
#include "audiodriver.h"
#include "gameapp.h"
#include "gamemode.h"
#include "image.h"
#include "sprite.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

namespace {

// Below this many seconds on the case clock, update keeps the warning sample playing.
const float LOW_TIME_SECONDS = 60.0f;
// How long a digit that just changed shows its flip picture.
const float FLIP_SECONDS = 0.2f;

// listResources reports these names; the other digit pictures, digit1_<n> and digit1_<n>a, are
// looked up by name only when setDigit shows them.
const char* const MINUTE_HAND = "minute_hand";
const char* const HOUR_HAND = "hour_hand";
const char* const FIRST_DIGIT = "digit1_0";
const char* const NUMBER_BACK = "number_bg";
const char* const NUMBER_MASK = "number_frame_mask";
const char* const COLON = "digit_colon";
const char* const FACE = "clock";
const char* const GEARS_ANIMATION = "clockgears.anim";

}  // namespace

// Depth order from the back: face and gears at depthBase, number back +2, digits +3, mask and
// colon +4, hands +6 and +7. A channel of -1 means no warning sample has started yet.
ClockManager::ClockManager(int depthBase, GameMode* mode, bool running)
    : m_fFlipTimer(0.0f), m_bRunning(running), m_nLowTimeChannel(-1)
{
    TVK_TRACE();
    TVK_ASSERT(mode);
    GameApp* app = GameApp::getApp();
    TVK_ASSERT(app);

    // On the shared pictures, so the hands turn about these points.
    app->getImage(MINUTE_HAND)->setHotspot(5, 45);
    app->getImage(HOUR_HAND)->setHotspot(6, 33);

    m_pSecondsHand = new Sprite(MINUTE_HAND, 89, 85, depthBase + 6);
    mode->addSprite(m_pSecondsHand);
    m_pMinutesHand = new Sprite(HOUR_HAND, 89, 85, depthBase + 7);
    mode->addSprite(m_pMinutesHand);

    // The gap between 75 and 97 leaves room for the colon drawn at 86.
    static const int DIGIT_X[4] = {65, 75, 97, 108};
    for (int i = 0; i < 4; ++i) {
        m_pDigits[i] = new Sprite(FIRST_DIGIT, DIGIT_X[i], 147, depthBase + 3);
        m_nShownDigit[i] = 0;
        mode->addSprite(m_pDigits[i]);
    }
    mode->addSprite(new Sprite(NUMBER_BACK, 66, 148, depthBase + 2));
    mode->addSprite(new Sprite(NUMBER_MASK, 61, 146, depthBase + 4));
    mode->addSprite(new Sprite(COLON, 86, 146, depthBase + 4));
    mode->addSprite(new Sprite(FACE, 0, 0, depthBase));

    m_pGears = new AnimSprite(app->getAnimation(GEARS_ANIMATION), 0, 0, depthBase);
    mode->addSprite(m_pGears);
    // A screen may be covered by a tip before its first update.
    redraw();
}

// Appends without clearing, so a caller can gather several lists into one.
void ClockManager::listResources(TVK::List<TVK::String>& images, TVK::List<TVK::String>& animations)
{
    for (const char* name : {MINUTE_HAND, HOUR_HAND, FIRST_DIGIT, NUMBER_BACK, NUMBER_MASK, COLON, FACE})
        images.append(name);
    animations.append(GEARS_ANIMATION);
}

void ClockManager::update(float dt)
{
    TVK_TRACE();
    GameApp* app = GameApp::getApp();

    if (g_fCaseClock < 0.0f)
        g_fCaseClock = 0.0f;

    // Started again whenever it ends, also while the clock stands still.
    if (g_fCaseClock < LOW_TIME_SECONDS &&
        (m_nLowTimeChannel < 0 || !app->getAudioDriver()->isChannelPlaying(m_nLowTimeChannel)))
        m_nLowTimeChannel = app->playSample(app->getSample("sfx_time_low"), 0, -1);

    m_pGears->update(dt);

    // Taken before counting down. At 60.1 with dt 0.2, old is 1:00 and new is 0:59, so digits 1, 2
    // and 3 change and flip while digit 0 stays 0.
    const int old = static_cast<int>(g_fCaseClock);
    const int oldMinutes = old / 60;
    const int oldSeconds = old % 60;

    if (m_bRunning)
        g_fCaseClock -= dt;

    showTime(oldMinutes, oldSeconds, dt);
}

void ClockManager::redraw()
{
    TVK_TRACE();
    const int t = static_cast<int>(g_fCaseClock);
    showTime(t / 60, t % 60, 0.0f);
}

void ClockManager::showTime(int oldMinutes, int oldSeconds, float dt)
{
    if (g_fCaseClock < 0.0f) {
        // The next update clamps the clock to 0.
        showZero();
        return;
    }

    const int t = static_cast<int>(g_fCaseClock);
    const int minutes = t / 60;
    const int seconds = t % 60;
    setHands(minutes, seconds);

    // Pass 0 sets the tens digits 0 and 2, and pass 1 the units 1 and 3. While a flip shows, each
    // pass takes dt off the timer and skips its digits until the timer drops below zero. With dt 0
    // no pass is skipped.
    for (int i = 0; i < 2; ++i) {
        if (dt > 0.0f) {
            m_fFlipTimer -= dt;
            if (m_fFlipTimer >= 0.0f)
                continue;
        }
        setDigit(i, minutes, oldMinutes, dt);
        setDigit(i + 2, seconds, oldSeconds, dt);
    }
}

void ClockManager::showZero()
{
    for (int i = 0; i < 4; ++i) {
        m_pDigits[i]->setImageByName(FIRST_DIGIT);
        m_nShownDigit[i] = 0;
    }
    m_pMinutesHand->setRotation(0.0f);
    m_pSecondsHand->setRotation(0.0f);
}

void ClockManager::setHands(int minutes, int seconds)
{
    // Six degrees per minute or second, negated, with the minutes hand one mark further on: at
    // 4:30 it gets -30 and the seconds hand -180.
    m_pMinutesHand->setRotation(static_cast<float>(-(minutes + 1) * 6));
    m_pSecondsHand->setRotation(static_cast<float>(-seconds * 6));
}

void ClockManager::setDigit(int index, int newValue, int oldValue, float dt)
{
    TVK_TRACE();
    TVK_ASSERT(index >= 0 && index < 4);
    int newDigit;
    int oldDigit;
    // Indices 0 and 2 take the tens and 1 and 3 the units: 47 gives 4 and 7.
    if (index == 0 || index == 2) {
        newDigit = newValue / 10;
        oldDigit = oldValue / 10;
    } else {
        newDigit = newValue % 10;
        oldDigit = oldValue % 10;
    }
    // A time limit of 100 minutes or more has no picture for its tens: the
    // display stops at 9.
    if (newDigit > 9)
        newDigit = 9;
    if (oldDigit > 9)
        oldDigit = 9;
    const char* suffix = "";
    // Only a change in a frame with time passing flips, and it restarts the timer every digit
    // shares.
    if (newDigit != oldDigit && dt > 0.0f) {
        m_fFlipTimer = FLIP_SECONDS;
        suffix = "a";
    }
    // Most frames show the pictures already shown: no name to make and look
    // up then.
    const int32_t shown = newDigit * 2 + (*suffix ? 1 : 0);
    // Example: 7 with its flip picture is 15, and 7 steady is 14.
    if (m_nShownDigit[index] == shown)
        return;
    m_pDigits[index]->setImageByName(TVK::String::format("digit1_%d%s", newDigit, suffix).c_str());
    m_nShownDigit[index] = shown;
}
