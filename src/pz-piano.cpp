/*
 * Runs the music-box piano puzzle. PianoTune holds the melody, the key geometry and the phases of
 * play, while PuzzlePiano draws the keys, plays their sounds and forwards clicks. Each frame
 * update ticks the tune, which hands back the next melody note while it plays the melody; once the
 * melody ends the player repeats it note by note through press. A wrong key sounds all keys at
 * once, and when the tune's timer runs out the restart button is enabled, which plays the melody
 * again from its first note. Solving opens the box with a wipe and a sting.
 */
#include "pz-piano.h"

#include "clockmanager.h"
#include "dvhelpers.h"
#include "uimanager.h"

#include "custombutton.h"

#include "actioncontrollers.h"
#include "animation.h"
#include "animsprite.h"
#include "audiodriver.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"
#include "timer.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

namespace {

// Key indices to be played in order; press compares each click with the entry at the current
// position.
const int MELODY[PianoTune::MELODY_LENGTH] = {1, 1, 4, 5, 6, 5, 4, 5, 6, 4, 4};
// Key edges, relative to the music box's corner: key k runs from edge k to
// edge k + 1.
const int KEY_EDGES[PianoTune::KEY_COUNT + 1] = {43, 112, 179, 245, 310, 377, 442, 510};

// A channel below 0 is no sound at all; stopping it would stop every channel.
bool channelPlaying(GameApp* app, int channel)
{
    return channel >= 0 && app->getAudioDriver() && app->getAudioDriver()->isChannelPlaying(channel);
}

}  // namespace

// ---- PianoTune

const float PianoTune::NOTE_SECONDS = 0.8f;

// The phase starts at MELODY, so the tune plays back first; the timer paces both the playback and
// the wait after a wrong key.
PianoTune::PianoTune() : m_nPhase(PHASE_MELODY), m_nPosition(0), m_pTimer(new Timer(NOTE_SECONDS))
{
}

PianoTune::~PianoTune()
{
}

int PianoTune::melody(int index)
{
    TVK_ASSERT(index >= 0 && index < MELODY_LENGTH);
    return MELODY[index];
}

Rect PianoTune::keyArea(int key)
{
    TVK_ASSERT(key >= 0 && key < KEY_COUNT);
    // Key k spans edges k to k + 1 between KEY_TOP and KEY_BOTTOM: key 0 runs from x 43 to 112, 69
    // px wide, relative to the music box's corner.
    return Rect(KEY_EDGES[key], KEY_TOP, KEY_EDGES[key + 1], KEY_BOTTOM);
}

int PianoTune::keyAt(int x, int y)
{
    for (int key = 0; key < KEY_COUNT; ++key) {
        const Rect r = keyArea(key);
        // Right and bottom edges are excluded, so a point on a shared edge belongs to the key on
        // its right: x = 112 hits key 1.
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return key;
    }
    return -1;
}

int PianoTune::tick(float dt)
{
    switch (m_nPhase) {
    case PHASE_MELODY:
        // Advanced twice a frame while no note falls due: a note every
        // 0.4 s, and the turn passes 0.4 s after the last one.
        if (m_pTimer->update(dt) && m_nPosition < MELODY_LENGTH) {
            // Returns the note to play and restarts the timer for the next one; -1 means nothing
            // sounds this frame.
            const int note = MELODY[m_nPosition++];
            m_pTimer->restart();
            return note;
        }
        // After the last note the position goes back to 0, ready for the player's turn.
        if (m_pTimer->update(dt) && m_nPosition == MELODY_LENGTH) {
            m_nPosition = 0;
            m_nPhase = PHASE_PLAYER;
        }
        return -1;
    case PHASE_WRONG:
        // The wrong-key chord holds until the timer runs out; rewind then waits for the restart
        // button with the position and timer reset.
        if (m_pTimer->update(dt))
            rewind(PHASE_WAIT_RESTART);
        return -1;
    default:
        return -1;
    }
}

PianoTune::Press PianoTune::press(int key)
{
    // Clicks outside the player's turn or off the keys change nothing.
    if (m_nPhase != PHASE_PLAYER || key < 0 || key >= KEY_COUNT)
        return PRESS_IGNORED;
    // At position 0 the melody wants key 1; any other key starts the wrong phase and restarts its
    // timer.
    if (key != MELODY[m_nPosition]) {
        m_nPhase = PHASE_WRONG;
        m_pTimer->restart();
        return PRESS_WRONG;
    }
    // The eleventh right key completes the tune and moves it to SOLVED.
    if (++m_nPosition < MELODY_LENGTH)
        return PRESS_RIGHT;
    m_nPhase = PHASE_SOLVED;
    return PRESS_COMPLETE;
}

// Only the phase changes, because the position and timer were already reset by rewind when the
// wrong phase ended.
void PianoTune::restart()
{
    m_nPhase = PHASE_MELODY;
}

void PianoTune::rewind(int phase)
{
    m_nPhase = phase;
    m_nPosition = 0;
    m_pTimer->restart();
}

// ---- PuzzlePiano

PuzzlePiano::PuzzlePiano(bool* doneFlag, const char* id) : PuzzleMode(doneFlag, id), m_nKeyChannel(0)
{
}

PuzzlePiano::~PuzzlePiano()
{
}

void PuzzlePiano::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    GameApp* app = getApp();

    TVK::SmartPtr<Image> background = loadImage("c11_piano_bg");
    const int32_t left = 487 - background->getWidth() / 2, top = 300 - background->getHeight() / 2;
    addSprite(new Sprite(background, left, top, 0));
    // The background is centred on (487, 300), so left + width / 2 is 487 and top + height / 2 is
    // 300 whatever the image size; the origin is therefore (198, 63).
    m_origin = Point(static_cast<float>(left + background->getWidth() / 2 - 289),
                     static_cast<float>(top + background->getHeight() / 2 - 237));
    const int32_t ox = static_cast<int32_t>(m_origin.x), oy = static_cast<int32_t>(m_origin.y);
    addSprite(new Sprite("c11_music_box_base", ox, oy, 1));

    // Entries below WRONG_NOTE are the keys in key order, so m_lKeys.at(key) is that key's sprite,
    // and the WRONG_NOTE entry is the extra animation played after a wrong key. Only the keys get
    // a click area, shifted from box to screen coordinates by the origin.
    for (int entry = 0; entry <= WRONG_NOTE; ++entry) {
        TVK::List<TVK::String> params;
        params.append(TVK::String::format("%d", entry));
        const TVK::String key = TVK::String::format("c11_piano%d", entry);
        TVK::SmartPtr<AnimSprite> sprite(new AnimSprite(
            app->getAnimationWithParams("c11_piano.template", key.c_str(), params), ox, oy,
            entry == WRONG_NOTE ? WRONG_DEPTH : KEY_DEPTH));
        sprite->play("normal", 0.0f, -1);
        addSprite(TVK::SmartPtr<Sprite>(sprite.get()));
        m_lKeys.append(sprite);
        if (entry < WRONG_NOTE) {
            const Rect area = PianoTune::keyArea(entry);
            m_lKeyAreas.append(Rect(area.left + ox, area.top + oy, area.right + ox, area.bottom + oy));
        }
    }

    m_pRestart = addPictureButton(this, MSG_RESTART, "pz_btn_restart_", RESTART_X, RESTART_Y, RESTART_DEPTH);
    m_pRestart->setEnabled(false);
    if (m_pSolveLaterButton)
        m_pSolveLaterButton->setPosition(SOLVE_LATER_X, SOLVE_LATER_Y);

    // Each opening plays the melody from the first note with a fresh timer.
    m_nKeyChannel = 0;
    m_tune.rewind(PianoTune::PHASE_MELODY);
}

void PuzzlePiano::onEndMode()
{
    TVK_TRACE();
    getApp()->setCursor(loadImage("cursor_magnifying"));
    GameMode::onEndMode();
}

void PuzzlePiano::onBecomeTop()
{
    // The music is stopped so the key samples are heard alone.
    getApp()->stopMusic();
    PuzzleMode::onBecomeTop();
}

void PuzzlePiano::playKey(int key, bool stopPrevious)
{
    GameApp* app = getApp();
    m_lKeys.at(key)->play("play", 0.0f, -1);
    // The channel starts at 0, so the first note cuts what plays there; a
    // channel below 0 (no sound) is never stopped, as that would stop all.
    if (stopPrevious && channelPlaying(app, m_nKeyChannel))
        app->stopChannel(m_nKeyChannel);
    // The channel of the latest note is kept so that the next note can cut it.
    m_nKeyChannel = app->playSample(getSample(TVK::String::format("sfx_c11_piano_%d", key)), 0, -1);
}

void PuzzlePiano::update(float dt)
{
    PuzzleMode::update(dt);
    // Ended by a time-out or its completion.
    if (getState() != STATE_RUNNING)
        return;
    // The key animations are advanced here every frame, whether or not they are playing.
    for (const TVK::ListNode<TVK::SmartPtr<AnimSprite>>* n = m_lKeys.getHead(); n; n = n->next)
        n->value->update(dt);

    // The phase is read before and after tick to catch the one frame in which the wrong phase
    // ends; only then is the restart button enabled and the channel reset to 0.
    const int phaseBefore = m_tune.getPhase();
    const int note = m_tune.tick(dt);
    if (note >= 0)
        playKey(note, true);
    if (phaseBefore == PianoTune::PHASE_WRONG && m_tune.getPhase() == PianoTune::PHASE_WAIT_RESTART) {
        m_pRestart->setEnabled(true);
        m_nKeyChannel = 0;
    }
}

bool PuzzlePiano::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    (void)button;
    if (m_tune.getPhase() != PianoTune::PHASE_PLAYER)
        return true;
    int key = 0;
    // Keys are checked in order against their screen areas, and the first hit is pressed.
    for (const TVK::ListNode<Rect>* n = m_lKeyAreas.getHead(); n; n = n->next, ++key) {
        const Rect& r = n->value;
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom)
            continue;
        switch (m_tune.press(key)) {
        case PianoTune::PRESS_RIGHT:
            playKey(key, true);
            break;
        case PianoTune::PRESS_COMPLETE:
            playKey(key, true);
            onSolved();
            m_tune.setPhase(PianoTune::PHASE_SOLVED);
            break;
        case PianoTune::PRESS_WRONG:
            // A wrong key sounds every key together: with stopPrevious false none cuts another,
            // and m_nKeyChannel ends up holding the last key's channel.
            for (int k = 0; k < PianoTune::KEY_COUNT; ++k)
                playKey(k, false);
            m_lKeys.at(WRONG_NOTE)->play("play", 0.0f, -1);
            break;
        default:
            break;
        }
        // The areas do not overlap: one key a press.
        break;
    }
    return true;
}

void PuzzlePiano::onCustomMessage(int id)
{
    switch (id) {
    case MSG_RESTART:
        // Only while the restart waits: the button is disabled otherwise.
        if (m_tune.getPhase() != PianoTune::PHASE_WAIT_RESTART)
            return;
        m_tune.restart();
        m_pRestart->setEnabled(false);
        return;
    case MSG_COMPLETE:
        // A skip opens the box too; a second completion would play the
        // sting again.
        if (!m_bSolved)
            onSolved();
        return;
    default:
        PuzzleMode::onCustomMessage(id);
        return;
    }
}

void PuzzlePiano::onSolved()
{
    TVK_TRACE();
    m_pRestart->setEnabled(false);
    m_pRestart->setVisible(false);
    m_bSolved = true;
    // While the base's onSolved runs m_bReplaying is true, so a call back into this method from
    // there only marks the puzzle solved and returns.
    if (m_bReplaying)
        return;
    m_tune.setPhase(PianoTune::PHASE_SOLVED);
    // The base hides its buttons and stops the music; the box plays the
    // sting.
    m_bReplaying = true;
    PuzzleMode::onSolved();
    m_bReplaying = false;

    const int32_t ox = static_cast<int32_t>(m_origin.x), oy = static_cast<int32_t>(m_origin.y);
    TVK::SmartPtr<Image> background = loadImage("c11_piano_bg");
    // The opened scene is built on top of the puzzle: a second background at depth 3, the open box
    // at 4, and the box base picture at 6 with a wipe controller.
    addSprite(new Sprite(background, 487 - background->getWidth() / 2, 300 - background->getHeight() / 2, 3));
    addSprite(new Sprite("c11_musicbox_open", ox, oy, 4));
    m_pOpeningLid = new Sprite("c11_music_box_base", ox, oy, 6);
    addSprite(m_pOpeningLid);
    m_pOpeningLid->addController(new SCWipe(3, false, 1.0f));

    GameApp* app = getApp();
    // The last key note is stopped through its channel before all sounds are stopped, and only
    // then does the sting play.
    if (channelPlaying(app, m_nKeyChannel))
        app->stopChannel(m_nKeyChannel);
    app->stopAllSounds();
    playSting("sfx_1812_reward_sting");
}
