/*
 * Runs a colour-memory puzzle. BombSequence keeps the game's state apart from sprites: a random
 * colour sequence, a phase, a look, blink flag and change serial per cell, button and restart
 * flags, a queue of presses and a list of events. Each running frame PuzzleBomb advances it,
 * redraws only what its serials show changed, and acts on its events with sounds, door slides and
 * the closing explosion. Level n shows the first n cells one per step, then awaits n presses
 * judged one per step; a wrong press blinks every light red, cycles the door and starts a new
 * sequence at level 1.
 */
#include "pz-bomb.h"

#include "clockmanager.h"
#include "dvhelpers.h"
#include "uimanager.h"

#include "custombutton.h"

#include "actioncontrollers.h"
#include "audiodriver.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

namespace {

const int32_t LEFT_BUTTON = 1;

// Indexed by colour value: these names pick the button, light and pressed pictures.
const char* const COLOUR_NAMES[BombSequence::COLOURS] = {"blue", "green", "red", "yellow"};

// The grid's cells on the screen, row by row.
const int32_t LIGHT_POSITIONS[BombSequence::CELLS][2] = {
    {481, 309}, {501, 293}, {520, 279}, {539, 264}, {558, 249},
    {498, 331}, {518, 316}, {537, 301}, {557, 286}, {576, 271},
};

// Timer lengths, in seconds.
const float FIRST_STEP = 1.7f;
const float FIRST_LEAD_IN = 1.7f;
const float STEP = 0.6f;
const float LEAD_IN = 1.2f;
const float FAILED_BLINK = 0.6f;
const float WINNING_BLINK = 1.0f;
const float RESTART_WAIT = 3.0f;
const float BLINK_ON = 0.2f;
const float BLINK_OFF = 0.2f;

// The door slides this far from the picture origin to open.
const Point DOOR_OPEN(261.0f, 147.0f);
const float DOOR_DELAY = 0.5f;
const float DOOR_REOPEN_DELAY = 1.7f;
const float DOOR_SECONDS = 1.0f;
const int32_t PATH_BY_DURATION = 0;

// The restart button sits beside the solve-later button when that one is placed, else alone at x
// 374.
const int32_t RESTART_Y = 540;
const int32_t RESTART_X_BESIDE_SOLVE_LATER = 493;
const int32_t RESTART_X_ALONE = 374;
const int32_t SOLVE_LATER_X = 260;

}  // namespace

// ---- BombSequence

BombSequence::BombSequence(TVK::Random& random)
    : m_random(random),
      m_nPhase(PHASE_PLAYBACK),
      m_bSolved(false),
      m_nCorrect(0),
      m_nInputRow(0),
      m_nInputColumn(-1),
      m_nPlayed(0),
      m_nLevel(1),
      m_nPlayRow(0),
      m_nPlayColumn(-1),
      m_bInputPending(false),
      m_bGridPending(false),
      m_bButtonsEnabled(false),
      m_nButtonsSerial(0),
      m_bRestartEnabled(false),
      m_bRestartShown(true),
      m_step(FIRST_STEP, Timer::CLAMP),
      m_leadIn(FIRST_LEAD_IN, Timer::CLAMP),
      m_end(0.0f, Timer::CLAMP),
      m_restart(0.0f, Timer::CLAMP)
{
    // A placeholder sequence until start draws one.
    for (int32_t cell = 0; cell < CELLS; ++cell)
        m_sequence[cell] = PZ_BOMB_BLUE;
}

void BombSequence::start()
{
    // A fresh sequence at level 1; buttons are disabled and their serial moved so the view hides
    // them.
    newSequence();
    m_bSolved = false;
    m_bRestartEnabled = false;
    m_bRestartShown = true;
    m_bButtonsEnabled = false;
    ++m_nButtonsSerial;
    // fillGrid reads the phase, so PLAYBACK is set first and the grid comes up white.
    m_nPhase = PHASE_PLAYBACK;
    startLevel();
    m_nCorrect = 0;
    m_nLevel = 1;
    fillGrid();
    // The first level's lead-in is the long one: nothing refills the grid.
    m_bGridPending = false;
    // startLevel raised both pending flags; clearing the input one keeps buttons off until
    // playback reaches the input phase and sets it again.
    m_bInputPending = false;
    // Drops queued presses and unread events from an earlier round.
    m_lPending.clear();
    m_lEvents.clear();
}

void BombSequence::newSequence()
{
    // Each cell gets one of the four colours, repeats allowed.
    for (int32_t cell = 0; cell < CELLS; ++cell)
        m_sequence[cell] = static_cast<EPzBombColor>(m_random.nextInt(0, COLOURS - 1));
}

void BombSequence::startLevel()
{
    m_nInputRow = 0;
    m_nInputColumn = -1;
    m_nPlayRow = 0;
    m_nPlayColumn = -1;
    m_nPlayed = 0;
    m_bGridPending = true;
    m_bInputPending = true;
    // Playback and input both start again from cell 0, as column -1 steps to 0 first.
    m_step.setPeriod(STEP, true);
}

void BombSequence::setLight(int32_t cell, int32_t look, bool blinking)
{
    Light& light = m_lights[cell];
    light.look = look;
    light.blinking = blinking;
    // The serial moves on every set, even to the same look, so PuzzleBomb rebuilds the cell and
    // restarts any blink.
    ++light.serial;
}

void BombSequence::setAll(int32_t look, bool blinking)
{
    for (int32_t cell = 0; cell < CELLS; ++cell)
        setLight(cell, look, blinking);
}

void BombSequence::fillGrid()
{
    // Black cells while the player enters, white while the sequence is shown.
    setAll(m_nPhase == PHASE_INPUT ? LIGHT_BLACK : LIGHT_WHITE, false);
}

int32_t BombSequence::advance(int32_t& row, int32_t& column)
{
    // Row-major: the column wraps to 0 on reaching ROW_CELLS and the row moves on, so the flat
    // index runs 0, 1, 2 and onward in order.
    if (++column == ROW_CELLS) {
        ++row;
        column = 0;
    }
    return row * ROW_CELLS + column;
}

void BombSequence::event(EventKind kind, int32_t colour)
{
    m_lEvents.append(Event{kind, colour});
}

TVK::List<BombSequence::Event> BombSequence::takeEvents()
{
    // Copied and then cleared, so each event is handled once.
    TVK::List<Event> events = m_lEvents;
    m_lEvents.clear();
    return events;
}

bool BombSequence::press(EPzBombColor colour)
{
    if (m_bSolved || m_nPhase != PHASE_INPUT)
        return false;
    // The queue is bounded by the cells not yet answered in this level's count: with m_nCorrect 3,
    // at most CELLS - 3 presses may wait.
    if (m_lPending.size() >= CELLS - m_nCorrect)
        return false;
    m_lPending.append(colour);
    return true;
}

void BombSequence::restart()
{
    // Cuts the restart wait short; endFailure has already drawn a new sequence at level 1.
    m_nPhase = PHASE_PLAYBACK;
    m_bRestartEnabled = false;
    event(EVENT_DOOR_OPEN);
}

void BombSequence::update(float dt)
{
    // These win steps run before the step gate below, so the winning blink still finishes once
    // m_bSolved freezes everything after it.
    if (m_nPhase == PHASE_COMPLETE) {
        m_bRestartShown = false;
        setAll(PZ_BOMB_GREEN, true);
        m_end.setPeriod(WINNING_BLINK, true);
        m_nPhase = PHASE_WINNING;
    }
    if (m_nPhase == PHASE_WINNING && !m_end.isDone() && m_end.update(dt)) {
        m_nPhase = PHASE_WON;
        event(EVENT_WON);
    }
    // Everything below runs only on frames when m_step reports done, and never once solved.
    if (m_bSolved || !m_step.update(dt))
        return;
    if (m_bGridPending) {
        fillGrid();
        m_bGridPending = false;
        // A new playback level disables the buttons and waits LEAD_IN before its first cell.
        if (m_nPhase == PHASE_PLAYBACK) {
            m_bButtonsEnabled = false;
            ++m_nButtonsSerial;
            m_leadIn.setPeriod(LEAD_IN, true);
        }
    }
    if (m_bInputPending && m_nPhase == PHASE_INPUT) {
        m_bButtonsEnabled = true;
        ++m_nButtonsSerial;
        m_bInputPending = false;
    }
    // Playback, judging and the failed and waiting timers all wait on the lead-in too.
    if (!m_leadIn.update(dt))
        return;
    if (m_nPhase == PHASE_PLAYBACK)
        playback();
    if (m_nPhase == PHASE_INPUT)
        judgeInput();
    if (m_nPhase == PHASE_FAILED && !m_end.isDone() && m_end.update(dt))
        endFailure();
    // Without a restart press, playback resumes by itself after RESTART_WAIT, with no door-open
    // event.
    if (m_nPhase == PHASE_WAITING && !m_restart.isDone() && m_restart.update(dt)) {
        m_bRestartEnabled = false;
        m_nPhase = PHASE_PLAYBACK;
    }
}

void BombSequence::playback()
{
    const int32_t cell = advance(m_nPlayRow, m_nPlayColumn);
    setLight(cell, m_sequence[cell]);
    event(EVENT_BEEP, m_sequence[cell]);
    // Level n plays cells 0 to n-1, then turns to input: black grid and buttons on at the next
    // step.
    if (++m_nPlayed == m_nLevel) {
        m_nPhase = PHASE_INPUT;
        m_bGridPending = true;
        m_bInputPending = true;
    }
    m_step.setPeriod(STEP, true);
}

void BombSequence::judgeInput()
{
    // Both timers are done here: one entry a frame.
    if (m_lPending.isEmpty())
        return;
    const EPzBombColor entered = m_lPending.takeFirst();
    const int32_t cell = advance(m_nInputRow, m_nInputColumn);
    setLight(cell, entered);
    // Each entry is checked against the next cell in order, and that cell's light shows what was
    // entered.
    if (entered == m_sequence[cell]) {
        ++m_nCorrect;
        // Solved is set before the level check so that the level change below leaves the phase at
        // COMPLETE.
        if (isComplete()) {
            m_nPhase = PHASE_COMPLETE;
            m_bSolved = true;
        }
        // A finished level replays from cell 0 with one more cell.
        if (m_nCorrect == m_nLevel) {
            ++m_nLevel;
            startLevel();
            m_nCorrect = 0;
            if (!m_bSolved)
                m_nPhase = PHASE_PLAYBACK;
        }
        return;
    }
    // Any wrong entry fails the round: every light blinks red for FAILED_BLINK.
    m_nPhase = PHASE_FAILED;
    event(EVENT_INCORRECT);
    m_end.setPeriod(FAILED_BLINK, true);
    setAll(PZ_BOMB_RED, true);
    // Presses queued behind the wrong one were meant for the old sequence:
    // judged later, they would fail the new one's first level unseen.
    m_lPending.clear();
}

void BombSequence::endFailure()
{
    // The door closes and reopens, the game drops to level 1 on a new sequence, and the restart
    // button is enabled for the RESTART_WAIT wait.
    event(EVENT_DOOR_CYCLE);
    startLevel();
    m_nCorrect = 0;
    m_nLevel = 1;
    newSequence();
    m_nPhase = PHASE_WAITING;
    m_bRestartEnabled = true;
    m_restart.setPeriod(RESTART_WAIT, true);
}

// ---- PuzzleBomb

PuzzleBomb::PuzzleBomb(bool* doneFlag, const char* id)
    : PuzzleMode(doneFlag, id), m_sequence(m_bombRandom), m_nButtonsSerial(-1), m_nHeld(-1)
{
    // -1 marks every cell as not yet drawn, so a cell is built once its serial differs.
    for (int32_t cell = 0; cell < BombSequence::CELLS; ++cell)
        m_lightSerials[cell] = -1;
}

PuzzleBomb::~PuzzleBomb()
{
}

Point PuzzleBomb::lightPosition(int32_t cell)
{
    TVK_ASSERT(cell >= 0 && cell < BombSequence::CELLS);
    return Point(static_cast<float>(LIGHT_POSITIONS[cell][0]), static_cast<float>(LIGHT_POSITIONS[cell][1]));
}

const char* PuzzleBomb::colourName(int32_t colour)
{
    TVK_ASSERT(colour >= 0 && colour < BombSequence::COLOURS);
    return COLOUR_NAMES[colour];
}

void PuzzleBomb::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    TVK::SmartPtr<Image> frame = loadImage("c09_bomb_bg");
    m_origin = Point(static_cast<float>(487 - frame->getWidth() / 2), static_cast<float>(300 - frame->getHeight() / 2));
    const int32_t x = static_cast<int32_t>(m_origin.x);
    const int32_t y = static_cast<int32_t>(m_origin.y);
    addSprite(new Sprite(frame, x, y, FRAME_PICTURE_DEPTH));
    addSprite(new Sprite("c09_bomb", x, y, BODY_DEPTH));
    m_pDoor = new Sprite("c09_bomb_door", x, y, DOOR_DEPTH);
    addSprite(m_pDoor);
    // The door starts at the origin and slides to DOOR_OPEN after DOOR_DELAY.
    moveDoor(DOOR_DELAY, m_origin, DOOR_OPEN);

    for (int32_t colour = 0; colour < BombSequence::COLOURS; ++colour) {
        const TVK::String name = TVK::String("c09_bomb_button_") + COLOUR_NAMES[colour];
        TVK::SmartPtr<Sprite> button(new Sprite(name.c_str(), x, y, BUTTON_DEPTH));
        TVK::SmartPtr<Sprite> pressed(new Sprite((name + "_p").c_str(), x, y, BUTTON_DEPTH));
        // Both pictures start hidden; syncPictures shows either the buttons or the disabled
        // overlay from the sequence's state.
        button->setVisible(false);
        pressed->setVisible(false);
        addSprite(button);
        addSprite(pressed);
        m_lButtons.append(button);
        m_lPressed.append(pressed);
    }
    m_pOverlay = new Sprite("c09_bomb_buttons_disable", x, y, BUTTON_DEPTH);
    addSprite(m_pOverlay);

    m_sequence.start();
    m_nHeld = -1;
    // The restart button moves beside the solve-later button only when the puzzle may be left and
    // that button exists.
    const bool beside = m_bCanSolveLater && m_pSolveLaterButton;
    m_pRestart = addPictureButton(this, MSG_BOMB_RESTART, "pz_btn_restart_",
                                  beside ? RESTART_X_BESIDE_SOLVE_LATER : RESTART_X_ALONE, RESTART_Y, BUTTON_DEPTH);
    if (beside)
        m_pSolveLaterButton->setPosition(SOLVE_LATER_X, RESTART_Y);
    syncPictures();
}

void PuzzleBomb::moveDoor(float delay, const Point& from, const Point& to)
{
    // The slide waits delay seconds, then runs for DOOR_SECONDS.
    m_pDoor->addController(new SCDelayController(delay, new SCLinearPath(from, to, DOOR_SECONDS, PATH_BY_DURATION)));
}

void PuzzleBomb::syncPictures()
{
    for (int32_t cell = 0; cell < BombSequence::CELLS; ++cell) {
        const BombSequence::Light& light = m_sequence.getLight(cell);
        // Only cells whose serial changed are rebuilt: the old sprite goes and a new one is made,
        // which also restarts any blink.
        if (light.serial == m_lightSerials[cell])
            continue;
        m_lightSerials[cell] = light.serial;
        if (m_lights[cell])
            removeSprite(m_lights[cell]);
        TVK::String name = "c09_bomb_";
        // White and black are the grid's fill looks; any other look is a colour index into
        // COLOUR_NAMES.
        name += light.look == BombSequence::LIGHT_WHITE   ? "white"
                : light.look == BombSequence::LIGHT_BLACK ? "black"
                                                          : COLOUR_NAMES[light.look];
        TVK::SmartPtr<Sprite> sprite(new Sprite(name.c_str(), lightPosition(cell), LIGHT_DEPTH));
        if (light.blinking)
            sprite->addController(new SCBlink(BLINK_ON, BLINK_OFF));
        addSprite(sprite);
        m_lights[cell] = sprite;
    }
    // Redone only when the serial moves: every pressed picture is hidden and the overlay covers
    // the buttons while they are off.
    if (m_sequence.getButtonsSerial() != m_nButtonsSerial) {
        m_nButtonsSerial = m_sequence.getButtonsSerial();
        const bool on = m_sequence.areButtonsEnabled();
        for (int32_t colour = 0; colour < BombSequence::COLOURS; ++colour) {
            m_lButtons.at(colour)->setVisible(on);
            m_lPressed.at(colour)->setVisible(false);
        }
        m_pOverlay->setVisible(!on);
    }
    // Visibility is set each frame; the enabled state only on change.
    m_pRestart->setVisible(m_sequence.isRestartShown());
    if (m_pRestart->isEnabled() != m_sequence.isRestartEnabled())
        m_pRestart->setEnabled(m_sequence.isRestartEnabled());
}

void PuzzleBomb::update(float dt)
{
    PuzzleMode::update(dt);
    // Ended by a time-out or its completion: nothing left to play.
    if (getState() != STATE_RUNNING)
        return;
    // Order: advance the sequence, redraw from its state, then act on its events.
    m_sequence.update(dt);
    syncPictures();
    GameApp* app = getApp();
    const TVK::List<BombSequence::Event> events = m_sequence.takeEvents();
    for (const TVK::ListNode<BombSequence::Event>* n = events.getHead(); n; n = n->next) {
        switch (n->value.kind) {
        case BombSequence::EVENT_BEEP:
            // The beep is chosen by colour index, "sfx_puzzle_bomb_beep_2" for red.
            app->playSample(getSample(TVK::String::format("sfx_puzzle_bomb_beep_%d", n->value.colour)), 0, -1);
            break;
        case BombSequence::EVENT_INCORRECT:
            app->playSample(getSample("sfx_puzzle_bomb_incorrect"), 0, -1);
            break;
        case BombSequence::EVENT_DOOR_CYCLE:
            // Both slides are attached at once and wait out their own delays.
            moveDoor(DOOR_DELAY, DOOR_OPEN, m_origin);
            moveDoor(DOOR_REOPEN_DELAY, m_origin, DOOR_OPEN);
            break;
        case BombSequence::EVENT_DOOR_OPEN:
            moveDoor(DOOR_DELAY, m_origin, DOOR_OPEN);
            break;
        case BombSequence::EVENT_WON:
            // The explosion picture is added at door depth before onSolved.
            addSprite(new Sprite("c09_bomb_kaboom", m_origin, DOOR_DEPTH));
            onSolved();
            break;
        }
    }
}

// Keys are consumed and ignored.
bool PuzzleBomb::onKeyDown(int, int)
{
    return true;
}

bool PuzzleBomb::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    // Presses count only with the left button during the input phase.
    if (button != LEFT_BUTTON || m_sequence.isSolved() || m_sequence.getPhase() != BombSequence::PHASE_INPUT)
        return true;
    // Hidden buttons are not there to be pressed.
    TVK::List<TVK::SmartPtr<Sprite>> shown;
    for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lButtons.getHead(); n; n = n->next)
        if (n->value->isVisible())
            shown.append(n->value);
    const TVK::SmartPtr<Sprite> hit = pickSprite(Point(static_cast<float>(x), static_cast<float>(y)), shown, true, 0);
    if (!hit)
        return true;
    // A button still shown pressed pops back before the new one goes down.
    releaseHeld();
    // m_lButtons is in colour order, so the index is the colour.
    const int32_t colour = m_lButtons.indexOf(hit);
    m_nHeld = colour;
    m_lPressed.at(colour)->setVisible(true);
    hit->setVisible(false);
    getApp()->playSample(getSample(TVK::String::format("sfx_puzzle_bomb_beep_%d", colour)), 0, -1);
    // Queued and judged on a later step; a full queue refuses it.
    m_sequence.press(static_cast<EPzBombColor>(colour));
    return true;
}

void PuzzleBomb::releaseHeld()
{
    if (m_nHeld < 0)
        return;
    m_lPressed.at(m_nHeld)->setVisible(false);
    m_lButtons.at(m_nHeld)->setVisible(true);
    m_nHeld = -1;
}

bool PuzzleBomb::onMouseButtonUp(int, int, int)
{
    // Any button's release pops the held button back.
    releaseHeld();
    return true;
}

void PuzzleBomb::onCustomMessage(int id)
{
    TVK_TRACE();
    if (id != MSG_BOMB_RESTART) {
        PuzzleMode::onCustomMessage(id);
        return;
    }
    // The door opens on the next frame's events.
    m_sequence.restart();
    // Syncing now disables the restart button at once rather than on the next frame.
    syncPictures();
}
