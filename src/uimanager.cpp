/*
 * Builds and drives the play screen's heads-up display: the score label, the two hats, the hint
 * panel with its digits and button, the magnifier button and the hint effect, each added as a
 * sprite to the owning mode. The hint count itself is the global g_nHints. addHint and useHint
 * change it and set m_nShownCount to the count before the change; for COUNTER_DELAY seconds
 * showDigits then gives each digit that differs from that old count its "a" picture. The owner
 * calls update every frame: it steers the button's fade, clears the change marks, ticks the sound
 * timer and runs a pending hat cross-fade.
 */
#include "uimanager.h"

#include "dvhelpers.h"
#include "dvplayer.h"

#include "actioncontrollers.h"
#include "audiodriver.h"
#include "color.h"
#include "font.h"
#include "gameapp.h"
#include "gamemode.h"
#include "image.h"
#include "particle.h"
#include "spritecontroller.h"

#include "tvk2/error.h"
#include "tvk2/random.h"
#include "tvk2/str.h"

namespace {

// Seconds a changed digit shows its "a" picture.
const float COUNTER_DELAY = 0.1f;
// Least time between two hint sounds in playHintEffect, kept by m_pSoundTimer.
const float HINT_SOUND_INTERVAL = 0.5f;
// Opacity of the hint button while no hint is left.
const float DIMMED_OPACITY = 0.25f;
// Length of fadeHintButton's fade between full and dimmed opacity.
const float BUTTON_FADE_SECONDS = 1.0f;
// Length of the cross-fade between the two hats once showHatFound's delay has passed.
const float HAT_FADE_SECONDS = 0.5f;
// Only the digit pictures 0 to 9 exist: a larger count would ask for a
// picture that is not there and end the game.
const int32_t MAX_SHOWN_COUNT = 99;
// The score shows through the window of the frame over it, from x 63 to 119
// and y 462 to 478, while its label stands at (49, 462), 65 wide and set
// right: drawn without a margin, from this size down in the score style's
// face until it is no wider than the window's part of the label, every
// figure and the commas' tails stay inside.
const int32_t SCORE_LABEL_RIGHT = 49 + 65;
// The fit in setScore allows SCORE_LABEL_RIGHT - SCORE_WINDOW_LEFT = 114 - 64 = 50 pixels of text.
const int32_t SCORE_WINDOW_LEFT = 64;
// Sizes are tried from SCORE_START_SIZE down to SCORE_MIN_SIZE; when none fits, the last one
// tried, SCORE_MIN_SIZE, is used.
const int SCORE_START_SIZE = 15;
const int SCORE_MIN_SIZE = 8;
const char* const SCORE_FONT = "garamond.ttf";
// Smoke particles per hint effect.
const int32_t SMOKE_PUFFS = 5;

// Clamps a count to what the two digits can show: -3 gives 0, 123 gives 99.
int32_t shownValue(int32_t count)
{
    if (count < 0)
        return 0;
    return count > MAX_SHOWN_COUNT ? MAX_SHOWN_COUNT : count;
}

}

UiManager::UiManager(int32_t baseDepth, GameMode* owner, int32_t score, int32_t effectDepth, int32_t* hintsUsed,
                     int32_t* hintsFound)
    : m_nEffectDepth(effectDepth),
      m_pOwner(owner),
      m_fCounterDelay(0.0f),
      m_nShownCount(g_nHints),
      m_pHintsUsed(hintsUsed),
      m_pHintsFound(hintsFound),
      m_bMagnifierShown(false)
{
    TVK_TRACE();
    TVK_ASSERT(owner);
    m_nShownDigit[0] = m_nShownDigit[1] = -1;
    // Checked before anything is added, so a HUD outside a case leaves the
    // owner's lists untouched.
    DravonikPlayer* player = g_pCurrentPlayer;
    TVK_ASSERT(player);
    // Cases are numbered from 1 in the profile, so case 1 reads entry 0 of m_lHatFound.
    const bool hatFound = player->m_lHatFound.at(player->m_nCurrentCase - 1);

    // The hot spot is set on the cached image, so every sprite showing "hintpipe", the pipe of
    // playHintEffect among them, is placed by this point.
    GameApp::getApp()->getImage("hintpipe")->setHotspot(10, 17);

    m_pScoreLabel = new Label("", 49, 462, baseDepth, 65, true);
    m_pOwner->addSprite(m_pScoreLabel);
    // The style stands until setScore swaps in a fitted face that copies its settings.
    m_pScoreLabel->setFont(m_pOwner->getStyle("Dravonik::ScoreLabel"));
    setScore(score);

    // Both hats share one place and depth; exactly one is visible, and update's cross-fade turns
    // the found one on.
    m_pUnfoundHat = addPicture("ui_hat_unfound", 128, 451, baseDepth + 2);
    m_pFoundHat = addPicture("ui_hat_found", 128, 451, baseDepth + 2);
    if (hatFound)
        m_pUnfoundHat->setVisible(false);
    else
        m_pFoundHat->setVisible(false);

    // The frame mask stands one level above the score label and the hint frame mask two above the
    // hint panel, so each draws over the picture it frames.
    addPicture("number_frame_mask", 60, 459, baseDepth + 1);
    addPicture("hints", 8, 493, baseDepth);
    addPicture("hint_frame_mask", 71, 512, baseDepth + 2);

    // m_nShownCount already equals g_nHints, so no digit is marked while this delay runs out.
    m_fCounterDelay = COUNTER_DELAY;
    m_pSoundTimer = new Timer(0.0f, 0);
}

UiManager::~UiManager()
{
    TVK_TRACE();
}

TVK::SmartPtr<Sprite> UiManager::addPicture(const char* name, int32_t x, int32_t y, int32_t depth)
{
    TVK_TRACE();
    TVK::SmartPtr<Sprite> sprite = new Sprite(name, x, y, depth);
    // The owner's list keeps the sprite; the returned pointer only lets the caller change it
    // later.
    m_pOwner->addSprite(sprite);
    return sprite;
}

void UiManager::setScore(int32_t score)
{
    TVK_TRACE();
    // Example: 1234567 becomes "1,234,567".
    const TVK::String text = TVK::String::formatNumber(score, ",");
    TVK::SmartPtr<Font> style = m_pOwner->getStyle("Dravonik::ScoreLabel");
    TVK::SmartPtr<Font> font;
    // Without the theme or the face (a bare application) the style stands.
    const bool fit = style && GameApp::getApp()->hasResource(SCORE_FONT);
    // Each pass builds the score face at one size, bold, and stops at the first whose text is at
    // most 50 pixels wide; with 15 too wide and 14 fitting, the label gets size 14.
    for (int size = SCORE_START_SIZE; fit && size >= SCORE_MIN_SIZE; --size) {
        TVK::List<TVK::String> arguments;
        arguments.append(TVK::String(SCORE_FONT));
        arguments.append(TVK::String::format("%d", size));
        arguments.append(TVK::String("bold"));
        font = createFont("TrueType", arguments);
        if (font->getTextWidth(text.c_str()) <= SCORE_LABEL_RIGHT - SCORE_WINDOW_LEFT)
            break;
    }
    // The fitted face takes over the style's other settings, so only its size differs.
    if (font && style)
        font->copySettings(*style);
    m_pScoreLabel->setMargin(0);
    // With no fit run (no style or no face file) font stays null and the style is kept.
    m_pScoreLabel->setFont(font ? font : style);
    m_pScoreLabel->setText(text.c_str());
}

void UiManager::setShownHintCount(int32_t count)
{
    TVK_TRACE();
    // Takes effect on the next showDigits: digits that differ from this count show their "a"
    // picture while m_fCounterDelay is not below 0.
    m_nShownCount = count;
}

void UiManager::showHintCount()
{
    TVK_TRACE();
    // Old and new count match, so no digit gets its change mark.
    m_nShownCount = g_nHints;
    showDigits();
}

TVK::SmartPtr<Sprite> UiManager::getDigit(int32_t index) const
{
    TVK_TRACE();
    TVK_ASSERT(index == 0 || index == 1);
    return m_pDigits[index];
}

void UiManager::createHintCounter(int32_t digitDepth, int32_t commandId, int32_t buttonDepth)
{
    TVK_TRACE();
    m_pHintButton = new CustomButton(commandId, "hints_pipe", "hints_pipe_dn", "hints_pipe_ov", "hints_pipe");
    // Placed before it joins the mouse list, whose hover test runs at once.
    m_pHintButton->setPosition(97, 494);
    m_pHintButton->setDepth(buttonDepth);
    m_pOwner->addMouseSprite(m_pHintButton);

    // Both digits start as the unmarked 0, matching m_nShownDigit below, so showDigits loads only
    // what differs.
    m_pDigits[0] = addPicture("digit1_0", 74, 513, digitDepth);
    m_pDigits[1] = addPicture("digit1_0", 84, 513, digitDepth);
    m_nShownDigit[0] = m_nShownDigit[1] = 0;
    // Shows the current count at once and, when no hint is left, starts the button's fade to dim.
    update(0.0f);
}

void UiManager::createMagnifierButtons(bool show, int32_t commandId, int32_t depth)
{
    TVK_TRACE();
    // The old button leaves the owner's lists first, so repeated calls never stack buttons.
    if (m_pMagnifierButton) {
        m_pOwner->removeSprite(m_pMagnifierButton);
        m_pMagnifierButton = nullptr;
    }
    m_bMagnifierShown = show;
    if (!show)
        return;
    // The button offers the other lens size.
    const char* size = g_pCurrentPlayer && g_pCurrentPlayer->m_bLargeLens ? "mag_small_" : "mag_large_";
    const TVK::String normal = TVK::String(size) + "normal";
    m_pMagnifierButton = new CustomButton(commandId, normal.c_str(), (TVK::String(size) + "pressed").c_str(),
                                          (TVK::String(size) + "high").c_str(), normal.c_str());
    m_pMagnifierButton->setPosition(20, 508);
    m_pMagnifierButton->setDepth(depth);
    m_pOwner->addMouseSprite(m_pMagnifierButton);
}

int32_t UiManager::addHint()
{
    TVK_TRACE();
    const int32_t old = g_nHints;
    // The count before the change: for COUNTER_DELAY seconds each digit that differs from it shows
    // its "a" picture. Example: 9 to 10 marks both digits, 10 to 11 only the units.
    m_nShownCount = g_nHints;
    ++g_nHints;
    if (m_pHintsFound)
        ++*m_pHintsFound;
    // Restarts the mark period even while an earlier change is still shown.
    m_fCounterDelay = COUNTER_DELAY;
    return old;
}

void UiManager::useHint()
{
    TVK_TRACE();
    IClueUser* pMode = dynamic_cast<IClueUser*>(m_pOwner);
    TVK_ASSERT(pMode);
    // With no hint left the owner is not asked to reveal anything.
    if (g_nHints <= 0)
        return;
    // A hint is spent only when showHint returns true and the hint counter exists.
    if (!pMode->showHint() || !m_pHintButton)
        return;
    // As in addHint, the count before the spend is kept for the change marks; 10 to 9 marks both
    // digits.
    m_nShownCount = g_nHints;
    m_fCounterDelay = COUNTER_DELAY;
    --g_nHints;
    if (m_pHintsUsed)
        ++*m_pHintsUsed;
}

void UiManager::refreshHintButton()
{
    TVK_TRACE();
    if (!m_pHintButton)
        return;
    // The isEnabled checks make a call act only when the count has crossed zero; otherwise the
    // button is left as it is.
    if (g_nHints <= 0 && m_pHintButton->isEnabled()) {
        m_pHintButton->setEnabled(false);
        m_pHintButton->setOpacity(DIMMED_OPACITY);
    } else if (g_nHints > 0 && !m_pHintButton->isEnabled()) {
        m_pHintButton->setEnabled(true);
        m_pHintButton->setOpacity(1.0f);
    }
}

void UiManager::fadeHintButton()
{
    TVK_TRACE();
    if (!m_pHintButton)
        return;
    // update calls this every frame; the isEnabled checks add a fade only when the count crosses
    // zero, not once per frame.
    if (g_nHints <= 0 && m_pHintButton->isEnabled()) {
        m_pHintButton->setEnabled(false);
        m_pHintButton->addController(new SCLinearFade(1.0f, DIMMED_OPACITY, BUTTON_FADE_SECONDS));
    } else if (g_nHints > 0 && !m_pHintButton->isEnabled()) {
        m_pHintButton->setEnabled(true);
        m_pHintButton->addController(new SCLinearFade(DIMMED_OPACITY, 1.0f, BUTTON_FADE_SECONDS));
    }
}

void UiManager::setHintButtonEnabled(bool enabled)
{
    TVK_TRACE();
    if (m_pHintButton)
        m_pHintButton->setEnabled(enabled);
}

void UiManager::playHintEffect(int32_t x, int32_t y)
{
    TVK_TRACE();
    GameApp* app = GameApp::getApp();

    // The pipe shows for a second, fades out and goes.
    TVK::SmartPtr<Sprite> pipe = addPicture("hintpipe", x, y + 20, m_nEffectDepth);
    SCQueue* queue = new SCQueue();
    queue->add(new SCDelayController(1.0f, new SCLinearFade(1.0f, 0.0f, 0.75f)));
    queue->add(new SCRemoveWhenDone());
    pipe->addController(queue);

    TVK::SmartPtr<Image> smoke = app->getImage("smoke_2");
    // Centring the cached smoke image's hot spot puts each puff's middle on its point.
    smoke->alignHotspot(Font::ALIGN_CENTER);

    // The timer gates the sound: a second hint within HINT_SOUND_INTERVAL shows its smoke but
    // plays nothing.
    if (m_pSoundTimer->isDone()) {
        app->playSample(app->getSample("sfx_hint_used"), 0, -1);
        m_pSoundTimer->setPeriod(HINT_SOUND_INTERVAL, true);
    }

    TVK::Random random;
    for (int32_t i = 0; i < SMOKE_PUFFS; ++i) {
        // Each puff lands within 5 pixels of a point 10 below the hinted one, takes a random grey
        // from 128 upward, and moves at -15 pixels a second in y for three seconds with fade and
        // scale ranges (0, 1) and (0.5, 3).
        const int32_t dy = random.nextInt(-5, 5);
        const int32_t dx = random.nextInt(-5, 5);
        TVK::SmartPtr<Particle> puff = new Particle(m_pOwner, x + dx, y + 10 + dy, smoke, m_nEffectDepth + 1);
        const uint8_t grey = static_cast<uint8_t>(128 + random.nextInt(0, 96));
        puff->getSprite()->setColor(Color(grey, grey, grey, 255));
        puff->setVelocity(0.0f, -15.0f);
        puff->setLifetime(3.0f);
        puff->setFade(0.0f, 1.0f);
        puff->setScaleRange(0.5f, 3.0f);
        m_pOwner->addParticle(puff);
    }
}

void UiManager::showHatFound(float delay)
{
    TVK_TRACE();
    // A later call replaces a waiting timer, so only the last delay counts.
    m_pHatTimer = new Timer(delay, 0);
}

void UiManager::setHatFound()
{
    TVK_TRACE();
    // Returns when the found hat already shows, whether from the constructor, an earlier call or a
    // cross-fade.
    if (m_pFoundHat->isVisible())
        return;
    m_pUnfoundHat->setVisible(false);
    m_pFoundHat->setVisible(true);
}

void UiManager::showDigits()
{
    TVK_TRACE();
    // Both counts are clamped to 0..99, then split into tens and units: 37 gives {3, 7}.
    const int32_t count = shownValue(g_nHints);
    const int32_t shown = shownValue(m_nShownCount);
    const int32_t current[2] = {count / 10, count % 10};
    const int32_t old[2] = {shown / 10, shown % 10};
    for (int32_t i = 0; i < 2; ++i) {
        // Most frames show the pictures already shown: no name to make and
        // look up then.
        const int32_t picture = current[i] * 2 + (current[i] == old[i] ? 0 : 1);
        // A digit without a sprite (before createHintCounter) is skipped.
        if (!m_pDigits[i] || m_nShownDigit[i] == picture)
            continue;
        const TVK::String name =
            TVK::String::format("digit1_%d%s", current[i], current[i] == old[i] ? "" : "a");
        m_pDigits[i]->setImage(GameApp::getApp()->getImage(name));
        m_nShownDigit[i] = picture;
    }
}

void UiManager::update(float dt)
{
    TVK_TRACE();
    // Runs first so the button follows any count change since the last frame.
    fadeHintButton();

    // Once the delay is below 0 the shown count follows g_nHints every frame and the marks go; the
    // delay stays negative until addHint or useHint resets it, so marks last about COUNTER_DELAY
    // plus one frame.
    if (m_fCounterDelay < 0.0f)
        m_nShownCount = g_nHints;
    else
        m_fCounterDelay -= dt;
    showDigits();

    m_pSoundTimer->update(dt);

    // The timer fires once; clearing it afterwards keeps the cross-fade from starting again.
    if (m_pHatTimer && m_pHatTimer->update(dt)) {
        m_pUnfoundHat->addController(new SCLinearFade(1.0f, 0.0f, HAT_FADE_SECONDS));
        m_pFoundHat->setVisible(true);
        m_pFoundHat->addController(new SCLinearFade(0.0f, 1.0f, HAT_FADE_SECONDS));
        m_pHatTimer = nullptr;
    }
}
