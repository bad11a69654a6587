/*
 * Drives a hub mode that holds three sub-puzzles in m_lStages and pushes the front one onto the
 * app's mode stack when its part of the bomb is clicked. Each return to the top lands in
 * onBecomeTop. That call drops the finished front stage, redraws the bomb for the stages done and
 * queues a speech, which update pushes on a later frame. The speech's own return runs onBecomeTop
 * once more, and m_bSpeechDue tells these two returns apart. The count of stages still listed is
 * saved on each end and read back on begin, so stages already done are not built again.
 */
#include "pz-kazmerelbomb.h"

#include "clockmanager.h"
#include "dvhelpers.h"
#include "dvplayer.h"
#include "pz-gear.h"
#include "pz-morse.h"
#include "pz-slider.h"
#include "talkmodes.h"
#include "uimanager.h"

#include "animsprite.h"
#include "audiodriver.h"
#include "custombutton.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "label.h"
#include "sprite.h"

#include "tvk2/error.h"

const char* const PuzzleKazmerelBomb::STATE_KEY = "C16-kazmerelbomb";
const char* const PuzzleKazmerelBomb::STAGE_IDS[STAGE_COUNT] = {"c16_morse", "c16_gear", "c16_slider"};

namespace {

const int32_t BOMB_CENTRE_X = 487;
const int32_t BOMB_CENTRE_Y = 300;
const int32_t BG_DEPTH = 0;
const int32_t NEEDLE_DEPTH = 1;
const int32_t STATE_DEPTH = 2;
const int32_t VOLTMETER_DEPTH = 3;
const float FLICKER_SECONDS = 0.1f;
const double FLICKER_RED_CHANCE = 0.9;

// By stages left, 3 down to 1: the speech before the stage and its part of
// the bomb (left, top, right, bottom; right and bottom excluded).
struct StageRow {
    const char* speech;
    int32_t left, top, right, bottom;
};
// Indexed by stages left minus one: with 3 left, index 2 gives C16_Bomb_Speech1 and the zone 287
// to 427.
const StageRow STAGE_ROWS[PuzzleKazmerelBomb::STAGE_COUNT] = {
    {"C16_Bomb_Speech3", 557, 70, 680, 230},
    {"C16_Bomb_Speech2", 427, 70, 557, 230},
    {"C16_Bomb_Speech1", 287, 70, 427, 230},
};
const char* const LAST_SPEECH = "C16_Bomb_Speech4";
// The playlist runs st_gameplay_01 to st_gameplay_12, built in onBecomeTop.
const int32_t PLAYLIST_LENGTH = 12;

}  // namespace

PuzzleKazmerelBomb::PuzzleKazmerelBomb(bool* doneFlag, const char* id)
    : PuzzleMode(doneFlag, id),
      m_nStagesLeft(STAGE_COUNT),
      m_bStageDone(false),
      m_bStageRunning(false),
      m_bSpeechDue(false),
      // Read by message 2 already during the base's beginning.
      m_bFinishedAtStart(false),
      m_nBuzzChannel(-1),
      m_nTimeLowChannel(-1)
{
}

PuzzleKazmerelBomb::~PuzzleKazmerelBomb()
{
    // Only the front stage can have been pushed, and only while it runs; the
    // mode stack frees it, perhaps in this very frame.
    bool skipFront = m_bStageRunning;
    while (!m_lStages.isEmpty()) {
        GameMode* stage = m_lStages.takeFirst();
        if (!skipFront)
            delete stage;
        skipFront = false;
    }
    // Speeches still queued were never pushed, so the hub frees them.
    while (!m_lSpeeches.isEmpty())
        delete m_lSpeeches.takeFirst();
}

void PuzzleKazmerelBomb::onBeginMode()
{
    TVK_TRACE();
    // The owner's leave to park the hub, for a hub with nothing left to do.
    const bool ownerAllowsParking = isSolveLaterEnabled();
    PuzzleMode::onBeginMode();
    // Off for the hub itself; the owner's setting was read into ownerAllowsParking before the base
    // began.
    setSolveLaterEnabled(false);
    GameApp* app = getApp();

    TVK::SmartPtr<Image> bg = loadImage("c16_bomb_bg");
    m_origin = Point(static_cast<float>(BOMB_CENTRE_X - bg->getWidth() / 2),
                     static_cast<float>(BOMB_CENTRE_Y - bg->getHeight() / 2));
    addSprite(new Sprite(bg, m_origin, BG_DEPTH));
    m_pSecondsNeedle = addSprite(new Sprite(m_origin, NEEDLE_DEPTH));
    // The case clock sets the seconds needle here and again on each update.
    m_pSecondsNeedle->setImageByName(needleName(g_fCaseClock).c_str());
    for (int i = 0; i < STAGE_COUNT; ++i) {
        // One voltmeter, one flicker flag and one flicker timer per stage, kept as parallel lists
        // indexed by stage.
        m_lVoltmeters.append(addSprite(new Sprite(m_origin, VOLTMETER_DEPTH)));
        m_lFlicker.append(false);
        m_lFlickerTimers.append(0.0f);
    }

    m_nStagesLeft = STAGE_COUNT;
    // Restoring may lower m_nStagesLeft, which decides which stages are built below.
    if (currentPlayer()->hasMinigameState(STATE_KEY))
        restoreState();

    m_bStageDone = false;
    // Builds only the stages not yet done, in play order, so the list's front is always the next
    // stage; with 1 left only the slider is listed. All of them share m_bStageDone.
    if (m_nStagesLeft >= 3)
        m_lStages.append(new PuzzleMorse(&m_bStageDone, STAGE_IDS[0]));
    if (m_nStagesLeft >= 2)
        m_lStages.append(new PuzzleGear(&m_bStageDone, STAGE_IDS[1]));
    if (m_nStagesLeft >= 1)
        m_lStages.append(new PuzzleSlider(&m_bStageDone, STAGE_IDS[2]));
    for (TVK::ListNode<GameMode*>* n = m_lStages.getHead(); n; n = n->next)
        static_cast<PuzzleMode*>(n->value)->setSolveLaterEnabled(false);

    // Makes the first onBecomeTop queue the speech for the next stage.
    m_bSpeechDue = true;
    m_bStageRunning = false;
    if (m_pSkipButton)
        m_pSkipButton->setVisible(false);

    // A replaying hub the base has already parked stays silent.
    if (getState() != STATE_SUSPENDED) {
        // Looping sounds: update starts either one again whenever its channel stops.
        m_nBuzzChannel = app->playSample(getSample("sfx_buzz"), 0, -1);
        m_nTimeLowChannel = app->playSample(getSample("sfx_time_low"), 0, -1);
    }

    // Every stage done: parked at once, to show the last speech and complete
    // when opened again. The button is off, so the owner's leave is lent for
    // this one request; without it the hub shows the speech now.
    m_bFinishedAtStart = m_nStagesLeft == 0;
    if (m_bFinishedAtStart && getState() != STATE_SUSPENDED) {
        setSolveLaterEnabled(ownerAllowsParking);
        // Sent while m_bFinishedAtStart is set, so the hub's own filter in onCustomMessage passes
        // it on to the base.
        onCustomMessage(MSG_SOLVE_LATER);
        setSolveLaterEnabled(false);
    }
}

void PuzzleKazmerelBomb::onEndMode()
{
    TVK_TRACE();
    saveState();
    GameMode::onEndMode();
}

void PuzzleKazmerelBomb::onBecomeTop()
{
    TVK_TRACE();
    // A stage set the shared flag on a time-out or quit, so the hub closes as well.
    if (m_bStageDone) {
        m_bStageDone = false;
        onCustomMessage(MSG_QUIT);
        return;
    }
    // The stage that ran has ended and may be freed already: off the list
    // without looking at it.
    if (m_bStageRunning) {
        m_bStageRunning = false;
        // The stage that ran was the front entry, so taking the first removes exactly that one.
        if (!m_lStages.isEmpty())
            m_lStages.takeFirst();
    }
    // After any return, the list's size is the count of stages left.
    m_nStagesLeft = m_lStages.size();
    redraw(STAGE_COUNT - m_nStagesLeft);

    if (m_nStagesLeft > 0) {
        if (m_bSpeechDue) {
            const StageRow& row = STAGE_ROWS[m_nStagesLeft - 1];
            queueSpeech(row.speech);
            // The click zone moves to the next stage's part and stays there until that stage is
            // done.
            m_clickZone = Rect(row.left, row.top, row.right, row.bottom);
            m_bSpeechDue = false;
        }
    } else if (m_bSpeechDue) {
        queueSpeech(LAST_SPEECH);
        m_bSpeechDue = false;
    } else {
        // Ends the hub: nothing more to show.
        completePuzzle();
        return;
    }

    TVK::List<TVK::String> playlist;
    for (int i = 1; i <= PLAYLIST_LENGTH; ++i)
        playlist.append(TVK::String::format("st_gameplay_%02d", i));
    if (IAudioDriver* audio = getApp()->getAudioDriver())
        audio->playPlaylist(playlist);
    PuzzleMode::onBecomeTop();
}

void PuzzleKazmerelBomb::redraw(int stagesDone)
{
    // Replaced on every redraw: the old spark leaves before the one for the new count is added,
    // and after the last stage none is shown.
    if (m_pSpark) {
        removeSprite(TVK::SmartPtr<Sprite>(m_pSpark.get()));
        m_pSpark = nullptr;
    }
    if (stagesDone < STAGE_COUNT) {
        // stagesDone 0 to 2 picks bomb_spark1 to bomb_spark3.
        const TVK::String name = TVK::String::format("bomb_spark%d.anim", stagesDone + 1);
        m_pSpark = new AnimSprite(getApp()->getAnimation(name), m_origin, STATE_DEPTH);
        addSprite(TVK::SmartPtr<Sprite>(m_pSpark.get()));
    }
    for (int i = 0; i < STAGE_COUNT; ++i) {
        // Done stages read red and the rest green. Only the next stage's voltmeter (index
        // stagesDone) flickers, and its timer restarts so the first flicker waits a full
        // FLICKER_SECONDS.
        const char* look = i < stagesDone ? "red" : "green";
        m_lVoltmeters.at(i)->setImageByName(TVK::String::format("bomb_voltmeter%d_needle_%s", i + 1, look).c_str());
        if (i >= stagesDone)
            m_lFlickerTimers.set(i, FLICKER_SECONDS);
        m_lFlicker.set(i, i == stagesDone);
    }
    removeSprites(m_lOverlays);
    m_lOverlays.clear();
    const int stagesLeft = STAGE_COUNT - stagesDone;
    // The overlays add up: one stage left shows the gears as finished, and none left also shows
    // the slider as finished.
    if (stagesLeft <= 1)
        m_lOverlays.append(addSprite(new Sprite("bomb_state_gears_finished", m_origin, STATE_DEPTH)));
    if (stagesLeft == 0)
        m_lOverlays.append(addSprite(new Sprite("bomb_state_slider_finished", m_origin, STATE_DEPTH)));
}

void PuzzleKazmerelBomb::queueSpeech(const char* key)
{
    m_lSpeeches.append(new SpeechPopup(getString(key)));
}

void PuzzleKazmerelBomb::update(float dt)
{
    TVK_TRACE();
    GameApp* app = getApp();
    IAudioDriver* audio = app->getAudioDriver();
    // Starts a loop sound again when it has no channel, there is no audio driver, or its channel
    // has gone quiet.
    if (!(m_nBuzzChannel >= 0 && audio && audio->isChannelPlaying(m_nBuzzChannel)))
        m_nBuzzChannel = app->playSample(getSample("sfx_buzz"), 0, -1);
    if (!(m_nTimeLowChannel >= 0 && audio && audio->isChannelPlaying(m_nTimeLowChannel)))
        m_nTimeLowChannel = app->playSample(getSample("sfx_time_low"), 0, -1);

    PuzzleMode::update(dt);
    // Timed out: nothing may come up over the scene any more.
    if (getState() == STATE_ENDED)
        return;

    if (m_pSpark)
        m_pSpark->update(dt);
    m_pSecondsNeedle->setImageByName(needleName(g_fCaseClock).c_str());

    for (int i = 0; i < STAGE_COUNT; ++i) {
        if (!m_lFlicker.at(i))
            continue;
        // Counts down per voltmeter; adding FLICKER_SECONDS back instead of resetting keeps the
        // leftover, e.g. a timer at 0.1 after a 0.13 s frame lands on 0.07.
        float timer = m_lFlickerTimers.at(i) - dt;
        if (timer <= 0.0f) {
            timer += FLICKER_SECONDS;
            // Nine flickers in ten show red and the rest show middle.
            const char* look = m_random.nextDouble() < FLICKER_RED_CHANCE ? "red" : "middle";
            m_lVoltmeters.at(i)->setImageByName(
                TVK::String::format("bomb_voltmeter%d_needle_%s", i + 1, look).c_str());
        }
        m_lFlickerTimers.set(i, timer);
    }

    // At most one speech is pushed per update, and once it is off the list the hub no longer frees
    // it.
    if (!m_lSpeeches.isEmpty()) {
        if (m_pClock)
            m_pClock->update(0.0f);
        app->pushMode(m_lSpeeches.takeFirst());
    }
}

TVK::String PuzzleKazmerelBomb::needleName(float secondsLeft)
{
    // Whole seconds first, then the seconds within the minute rounded down to five: 83.7 gives 83,
    // then 23, then 20, naming bomb_needle_second_20.
    const int32_t seconds = secondsLeft > 0.0f ? static_cast<int32_t>(secondsLeft) : 0;
    return TVK::String::format("bomb_needle_second_%02d", seconds % 60 / 5 * 5);
}

bool PuzzleKazmerelBomb::onMouseMove(int, int)
{
    return true;
}

bool PuzzleKazmerelBomb::onMouseButtonDown(int, int, int)
{
    return true;
}

bool PuzzleKazmerelBomb::onMouseButtonUp(int, int x, int y)
{
    // A half-open zone, like the table's right and bottom edges.
    if (x >= m_clickZone.left && x < m_clickZone.right && y >= m_clickZone.top && y < m_clickZone.bottom)
        onCustomMessage(MSG_OPEN_STAGE);
    return true;
}

void PuzzleKazmerelBomb::onCustomMessage(int id)
{
    TVK_TRACE();
    if (id == MSG_OPEN_STAGE) {
        // Ignores the message when no stage is left or one is running, so a stage is never pushed
        // twice.
        if (m_lStages.isEmpty() || m_bStageRunning)
            return;
        GameApp* app = getApp();
        // -1 would stop every channel.
        if (m_nBuzzChannel >= 0)
            app->stopChannel(m_nBuzzChannel);
        if (m_nTimeLowChannel >= 0)
            app->stopChannel(m_nTimeLowChannel);
        m_nBuzzChannel = -1;
        m_nTimeLowChannel = -1;
        if (m_pClock)
            m_pClock->update(0.0f);
        // The stage stays first in the list while it runs, and onBecomeTop takes it off after it
        // ends.
        app->pushMode(m_lStages.first());
        m_bSpeechDue = true;
        m_bStageRunning = true;
        return;
    }
    // A replaying hub with saved progress shows itself instead of parking.
    if (id == MSG_SOLVE_LATER && currentPlayer()->hasMinigameState(STATE_KEY) && !m_bFinishedAtStart)
        return;
    PuzzleMode::onCustomMessage(id);
}

void PuzzleKazmerelBomb::saveState()
{
    TVK_TRACE();
    MinigameState* state = currentPlayer()->getMinigameState(STATE_KEY);
    state->clear();
    // A stage still running is still listed, so it counts as not done.
    state->m_lValues.append(m_lStages.size());
}

void PuzzleKazmerelBomb::restoreState()
{
    TVK_TRACE();
    const TVK::List<int32_t>& values = currentPlayer()->getMinigameState(STATE_KEY)->m_lValues;
    // Valid only as exactly one count in 0..STAGE_COUNT; {5} is logged and read as 3, and {2, 9}
    // is logged and read as 2.
    if (values.size() != 1 || values.first() < 0 || values.first() > STAGE_COUNT) {
        GameApp::log("Puzzle %s: saved state \"%s\" holds %d values, first %d; expected one count 0 to %d; %s\n",
                     m_sId.c_str(), STATE_KEY, values.size(), values.isEmpty() ? -1 : values.first(), STAGE_COUNT,
                     values.isEmpty() ? "starting with every stage" : "clamping it");
        if (values.isEmpty()) {
            m_nStagesLeft = STAGE_COUNT;
            return;
        }
    }
    const int32_t left = values.first();
    m_nStagesLeft = left < 0 ? 0 : left > STAGE_COUNT ? STAGE_COUNT : left;
}
