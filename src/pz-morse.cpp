/*
 * Runs the telegraph puzzle. MorseGame holds three things: the target message as letters of dots
 * and dashes, what the player keyed, and a queue of symbols still to show. PuzzleMorse turns that
 * model into rising and sinking tiles and into button pictures. Each round first plays back
 * letters 0 to the letter index as a demo, then lets the player key them with the dot and dash
 * buttons. Every shown or keyed symbol passes through showNextSymbol and the RISING phase; the row
 * then sinks, and the SINKING phase decides whether to show more, hand over the turn, wait for the
 * restart, move to the next letter or finish. The phase kept in MorseGame is the state both
 * classes share, and update acts on it once per frame.
 */
#include "pz-morse.h"

#include "clockmanager.h"
#include "dvhelpers.h"
#include "uimanager.h"

#include "custombutton.h"

#include "audiodriver.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"
#include "spritecontroller.h"
#include "timer.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

namespace {

const int LEFT_BUTTON = 1;

// N O W I N in dots (0) and dashes (1).
const int MESSAGE_LENGTHS[] = {2, 3, 3, 2, 2};
// Twelve symbols, the sum of MESSAGE_LENGTHS (2 + 3 + 3 + 2 + 2); message() reads them in order,
// so the two tables must stay in step.
const int MESSAGE_SYMBOLS[] = {1, 0, 1, 1, 1, 0, 1, 1, 0, 0, 1, 0};

// Kept in this order for each button, so index i % 3 in m_lButtons is 0 disabled, 1 normal, 2
// pushed, which is also the order of the DOT_ and DASH_ enum.
const char* const BUTTON_PICTURES[] = {"c16_morse_button_disabled", "c16_morse_button_normal",
                                       "c16_morse_button_pushed"};

// Two letters are equal when they have the same length and the same symbol at each position.
bool sameLetter(const MorseGame::Letter& a, const MorseGame::Letter& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a.at(i) != b.at(i))
            return false;
    return true;
}

}  // namespace

// ---- MorseGame

MorseGame::MorseGame() : m_target(message()), m_nPhase(PHASE_WAITING_TO_PLAY), m_bDemo(true), m_nLetterIndex(0)
{
    resetInput();
}

// Cuts MESSAGE_SYMBOLS into letters by MESSAGE_LENGTHS: the first letter takes symbols 0 and 1,
// the second symbols 2 to 4, and so on, giving five letters.
MorseGame::Message MorseGame::message()
{
    Message message;
    int at = 0;
    for (int length : MESSAGE_LENGTHS) {
        Letter letter;
        for (int i = 0; i < length; ++i)
            letter.append(MESSAGE_SYMBOLS[at++]);
        message.append(letter);
    }
    return message;
}

// The input always starts with one empty letter, so judge and isPrefix have a last letter to work
// on; demo is set again so the next round begins with the playback.
void MorseGame::resetInput()
{
    m_input.clear();
    m_input.append(Letter());
    m_nPhase = PHASE_WAITING_TO_PLAY;
    m_bDemo = true;
}

// With target lengths 2, 3, 3, 2, 2 and input [[]], the first two symbols go into letter 0; the
// third finds letter 0 full and starts letter 1.
bool MorseGame::judge(int symbol)
{
    const int last = m_input.size() - 1;
    // Past the message's end the keyed letter has no target: it starts a
    // new letter, which the prefix test then refuses.
    if (last < m_target.size() && m_input.at(last).size() < m_target.at(last).size()) {
        m_input.nodeAt(last)->value.append(symbol);
    } else {
        m_input.append(Letter(symbol));
    }
    return isPrefix();
}

bool MorseGame::isPrefix() const
{
    // More letters than the target can never be a prefix, and this check also keeps the target
    // lookups below in range.
    if (m_input.size() > m_target.size())
        return false;
    const int last = m_input.size() - 1;
    for (int i = 0; i < last; ++i)
        if (!sameLetter(m_input.at(i), m_target.at(i)))
            return false;
    // The last keyed letter may be partial: it must be no longer than its target letter and agree
    // on every symbol so far; an empty last letter, as after resetInput, passes.
    const Letter& keyed = m_input.nodeAt(last)->value;
    const Letter& wanted = m_target.nodeAt(last)->value;
    if (keyed.size() > wanted.size())
        return false;
    for (int i = 0; i < keyed.size(); ++i)
        if (keyed.at(i) != wanted.at(i))
            return false;
    return true;
}

// Sums the sizes of letters 0 to index, clipped at the message's end: roundLength(1) is 2 + 3 = 5.
int MorseGame::roundLength(int index) const
{
    int count = 0;
    for (int i = 0; i <= index && i < m_target.size(); ++i)
        count += m_target.at(i).size();
    return count;
}

bool MorseGame::isComplete() const
{
    if (!isPrefix())
        return false;
    // Counts every keyed symbol across all letters; with letter index 1 the round is complete at 5
    // symbols, provided they still form a prefix.
    int keyed = 0;
    for (const TVK::ListNode<Letter>* n = m_input.getHead(); n; n = n->next)
        keyed += n->value.size();
    return keyed == roundLength(m_nLetterIndex);
}

// Unlike isComplete, this also requires exactly index + 1 keyed letters, the last one as long as
// its target letter.
bool MorseGame::isRoundDone() const
{
    return m_input.size() == m_nLetterIndex + 1 && m_input.size() <= m_target.size() &&
           m_input.last().size() == m_target.at(m_input.size() - 1).size();
}

// Flattens the round's letters into one entry, so the demo plays them as a single run of tiles
// with no break between letters.
void MorseGame::queueRound()
{
    m_queue.clear();
    Letter symbols;
    for (int i = 0; i <= m_nLetterIndex && i < m_target.size(); ++i)
        symbols.appendAll(m_target.at(i));
    m_queue.append(symbols);
}

// A keyed symbol replaces the queue, so the showNextSymbol that follows takes exactly that symbol.
void MorseGame::queueSymbol(int symbol)
{
    m_queue.clear();
    m_queue.append(Letter(symbol));
}

bool MorseGame::hasQueuedSymbol() const
{
    return !m_queue.isEmpty() && !m_queue.first().isEmpty();
}

int MorseGame::takeSymbol()
{
    TVK_ASSERT(hasQueuedSymbol());
    // Symbols are taken from the front entry; the entry itself stays, even when empty, until
    // dropEntry or clearQueue.
    return m_queue.getHead()->value.takeFirst();
}

void MorseGame::dropEntry()
{
    if (!m_queue.isEmpty())
        m_queue.takeFirst();
}

MorseGame::Letter MorseGame::getQueued() const
{
    return m_queue.isEmpty() ? Letter() : m_queue.first();
}

// ---- PuzzleMorse

const float PuzzleMorse::START_SECONDS = 1.2f;
const float PuzzleMorse::MOVE_SECONDS = 0.6f;
const float PuzzleMorse::PAUSE_SECONDS = 0.2f;

PuzzleMorse::PuzzleMorse(bool* doneFlag, const char* id) : PuzzleMode(doneFlag, id), m_nTileColumn(0)
{
}

PuzzleMorse::~PuzzleMorse()
{
}

void PuzzleMorse::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    getApp()->setCursor(loadImage("cursor_magnifying"));

    TVK::SmartPtr<Image> background = loadImage("c16_morse_bg");
    // Centres the background on (487, 300): a 400 by 300 image gets its corner at (287, 150).
    m_origin = Point(static_cast<float>(487 - background->getWidth() / 2),
                     static_cast<float>(300 - background->getHeight() / 2));
    addSprite(new Sprite(background, static_cast<int32_t>(m_origin.x), static_cast<int32_t>(m_origin.y), 0));
    addSprite(new Sprite("c16_morse_mask", static_cast<int32_t>(m_origin.x + 7), static_cast<int32_t>(m_origin.y + 12),
                         2));

    // A fresh model each time the mode opens: input reset, demo on, letter index 0.
    m_game = MorseGame();
    m_nTileColumn = 0;
    m_game.setLetterIndex(0);
    // Six sprites, dot first then dash, each in BUTTON_PICTURES order; setButtonsEnabled and the
    // click handler rely on that layout.
    for (int x : {DOT_X, DASH_X}) {
        for (const char* picture : BUTTON_PICTURES) {
            TVK::SmartPtr<Sprite> button(new Sprite(picture, x, BUTTON_Y, BUTTON_DEPTH));
            m_lButtons.append(button);
            addSprite(button);
        }
    }

    m_pStartTimer = new Timer(START_SECONDS, Timer::CLAMP);
    m_pRestart = addPictureButton(this, MSG_RESTART, "pz_btn_restart_", RESTART_X, RESTART_Y, BUTTON_DEPTH);
    m_pRestart->setEnabled(false);

    m_game.resetInput();
    setButtonsEnabled(false);
    if (m_pSkipButton)
        m_pSkipButton->setVisible(false);
}

// Enabled shows each button's normal picture, disabled its disabled one; pushed pictures are
// hidden either way. Clearing the held pointers keeps a later releaseHeldButton from showing a
// normal picture over a disabled one.
void PuzzleMorse::setButtonsEnabled(bool enabled)
{
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        const int look = i % 3;
        m_lButtons.at(i)->setVisible(enabled ? look == 1 : look == 0);
    }
    m_pHeldNormal = nullptr;
    m_pHeldPushed = nullptr;
}

// Puts the pressed button back to its normal look once the keyed tile has risen; does nothing when
// no button is held.
void PuzzleMorse::releaseHeldButton()
{
    if (!m_pHeldNormal)
        return;
    m_pHeldNormal->setVisible(true);
    m_pHeldPushed->setVisible(false);
    m_pHeldNormal = nullptr;
    m_pHeldPushed = nullptr;
}

void PuzzleMorse::showNextSymbol()
{
    const int symbol = m_game.takeSymbol();
    // In the demo every symbol counts as correct and nothing is keyed; in the player's turn judge
    // records the symbol and its result picks the tile colour and the sound.
    const bool correct = m_game.isDemo() || m_game.judge(symbol);
    const char* shape = symbol == MorseGame::DOT ? "dot" : "dash";
    TVK::String picture = TVK::String::format("c16_morse_tile_%s", shape);
    if (!m_game.isDemo())
        picture += correct ? "_green" : "_red";
    GameApp* app = getApp();
    app->playSample(getSample(correct ? TVK::String::format("sfx_c16_morse_%s", shape) : TVK::String("sfx_error")), 0,
                    -1);

    // Tiles fill columns left to right, 35 px apart: the third symbol of a row sits at x = 330 +
    // 70 = 400, rising from TILE_Y to TILE_TOP_Y over MOVE_SECONDS.
    const float x = static_cast<float>(TILE_X + TILE_STEP * m_nTileColumn);
    TVK::SmartPtr<Sprite> tile(new Sprite(picture.c_str(), static_cast<int32_t>(x), TILE_Y, TILE_DEPTH));
    tile->addController(new SCLinearPath(Point(x, static_cast<float>(TILE_Y)),
                                         Point(x, static_cast<float>(TILE_TOP_Y)), MOVE_SECONDS, 0));
    addSprite(tile);
    m_lTiles.append(tile);
    m_pCurrentTile = tile;
    ++m_nTileColumn;
    m_game.setPhase(MorseGame::PHASE_RISING);
}

void PuzzleMorse::sink()
{
    int column = 0;
    // Every tile of the row slides back down its own column at once; the pause timer is consulted
    // only after all of them have stopped.
    for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lTiles.getHead(); n; n = n->next, ++column) {
        const float x = static_cast<float>(TILE_X + TILE_STEP * column);
        n->value->addController(new SCLinearPath(Point(x, static_cast<float>(TILE_TOP_Y)),
                                                 Point(x, static_cast<float>(TILE_Y)), MOVE_SECONDS, 0));
    }
    m_pPauseTimer = new Timer(PAUSE_SECONDS);
    m_game.setPhase(MorseGame::PHASE_SINKING);
}

void PuzzleMorse::update(float dt)
{
    PuzzleMode::update(dt);
    // Ended by a time-out or its completion, or waiting for the sting.
    if (getState() != STATE_RUNNING || m_bSolved)
        return;

    switch (m_game.getPhase()) {
    case MorseGame::PHASE_RISING:
        // Waits until the newest tile's path controller is gone, that is until the tile has
        // reached the top.
        if (m_pCurrentTile && m_pCurrentTile->getControllerCount() > 0)
            break;
        m_pCurrentTile = nullptr;
        releaseHeldButton();
        // A wrong key, or the round's last symbol, ends the row. Otherwise the player keys again,
        // or the demo shows its next queued symbol and sinks once the entry is empty. In the demo
        // the input stays as reset, so isPrefix holds and isComplete does not.
        if (!m_game.isPrefix() || m_game.isComplete())
            sink();
        else if (!m_game.isDemo())
            m_game.setPhase(MorseGame::PHASE_PLAYER);
        else if (m_game.hasQueuedSymbol())
            showNextSymbol();
        else
            sink();
        break;

    case MorseGame::PHASE_SINKING: {
        for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lTiles.getHead(); n; n = n->next)
            if (n->value->getControllerCount() > 0)
                return;
        if (!m_pPauseTimer->update(dt))
            break;
        // Tiles are removed and the column reset only after the pause, so the next row starts
        // again at the left.
        m_nTileColumn = 0;
        removeSprites(m_lTiles);
        m_lTiles.clear();
        if (m_game.isDemo()) {
            // More than one entry means another queued run follows; otherwise the demo is over and
            // the player's turn begins with the buttons enabled.
            if (m_game.queueEntries() > 1) {
                m_game.dropEntry();
                showNextSymbol();
            } else {
                m_game.clearQueue();
                m_game.setPhase(MorseGame::PHASE_PLAYER);
                m_game.setDemo(false);
                setButtonsEnabled(true);
            }
        } else if (!m_game.isPrefix()) {
            // A wrong symbol: resetInput also turns the demo back on, the phase is then
            // overwritten to wait for the restart button, and the game goes back to letter 0.
            m_game.resetInput();
            setButtonsEnabled(false);
            m_game.setPhase(MorseGame::PHASE_WAITING_FOR_RESTART);
            m_pRestart->setEnabled(true);
            m_game.setLetterIndex(0);
        } else if (m_game.isRoundDone()) {
            if (m_game.isMessageDone()) {
                m_pRestart->setVisible(false);
                onSolved();
                setButtonsEnabled(false);
            } else {
                m_game.setLetterIndex(m_game.getLetterIndex() + 1);
                m_game.resetInput();
                setButtonsEnabled(false);
            }
        } else {
            // Still a correct prefix but short of the round: the player keys on.
            m_game.setPhase(MorseGame::PHASE_PLAYER);
        }
        break;
    }

    case MorseGame::PHASE_WAITING_TO_PLAY:
        // Made once: after the first playback every return here plays at once.
        if (!m_pStartTimer->update(dt))
            break;
        m_game.queueRound();
        showNextSymbol();
        break;

    default:
        break;
    }
}

bool PuzzleMorse::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    if (button != LEFT_BUTTON || m_bSolved || m_game.getPhase() != MorseGame::PHASE_PLAYER)
        return true;
    const TVK::SmartPtr<Sprite> picked =
        pickSprite(Point(static_cast<float>(x), static_cast<float>(y)), m_lButtons, true, 0);
    int symbol = -1;
    // Only the normal pictures count as a key; a hit on a disabled or pushed picture is ignored.
    if (picked && picked == m_lButtons.at(DOT_NORMAL))
        symbol = MorseGame::DOT;
    else if (picked && picked == m_lButtons.at(DASH_NORMAL))
        symbol = MorseGame::DASH;
    if (symbol < 0)
        return true;
    m_game.queueSymbol(symbol);
    showNextSymbol();
    // The pushed picture follows the normal one in the button order, so it sits at normal + 1; it
    // shows until releaseHeldButton runs.
    const int normal = symbol == MorseGame::DOT ? DOT_NORMAL : DASH_NORMAL;
    m_pHeldNormal = m_lButtons.at(normal);
    m_pHeldPushed = m_lButtons.at(normal + 1);
    m_pHeldNormal->setVisible(false);
    m_pHeldPushed->setVisible(true);
    return true;
}

void PuzzleMorse::onCustomMessage(int id)
{
    if (id != MSG_RESTART) {
        PuzzleMode::onCustomMessage(id);
        return;
    }
    // The input and letter index were already reset when the row sank, so this only resumes the
    // playback wait; the restart button stays disabled until the next wrong symbol.
    m_game.setPhase(MorseGame::PHASE_WAITING_TO_PLAY);
    m_pRestart->setEnabled(false);
}
