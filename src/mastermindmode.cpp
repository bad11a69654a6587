/*
 * Runs the colour-code puzzle: six tubes pour colours into a beaker, four pours make a guess, and
 * each guess is marked until it matches a hidden code or MAX_TRIES tries are spent. The value in
 * m_nState drives update: a new code is drawn, clicks are taken while waiting, one shared timer
 * paces both the pour and the judging, and a win or a loss pushes its result mode and then resets
 * the board for another round. Each poured colour and each judgement leaves a mark sprite, and the
 * reset removes all of them. First-time tips are pushed over the board when the mode begins.
 */
#include "mastermindmode.h"

#include "dvhelpers.h"
#include "dvplayer.h"
#include "helpmode.h"
#include "tipmode.h"

#include "actioncontrollers.h"
#include "animsprite.h"
#include "audiodriver.h"
#include "custombutton.h"
#include "gameapp.h"
#include "keycodes.h"
#include "modetransition.h"
#include "spritecontroller.h"
#include "timer.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

#include <cstdlib>

namespace {

// The background is at 1; tubes, beaker and marks are at 2; the beaker content at 3 lies over the
// beaker, and the effects at 4 lie on top.
const int BACKGROUND_DEPTH = 1;
const int BOARD_DEPTH = 2;
const int CONTENT_DEPTH = 3;
const int EFFECT_DEPTH = 4;

// Indexed by tube number: pouring tube i tints the beaker content with colour i, and the code
// holds these same indices.
const Color COLOURS[MasterMindMode::COLOUR_COUNT] = {Color(135, 66, 150, 255), Color(68, 93, 33, 255),
                                                     Color(254, 191, 19, 255), Color(3, 39, 249, 255),
                                                     Color(176, 37, 106, 255), Color(234, 103, 28, 255)};
const Color WHITE(255, 255, 255, 255);

// Rack positions, one per colour, in the same order as COLOURS.
const int TUBE_X[MasterMindMode::COLOUR_COUNT] = {53, 111, 173, 228, 283, 338};
const int TUBE_Y[MasterMindMode::COLOUR_COUNT] = {346, 346, 344, 341, 340, 339};
// A tube answers clicks this far around its picture.
const int TUBE_REACH = 13;

// Each try's row of poured colours and its row of marks; entries of a row
// stand MARK_STEP apart.
const int SMALL_TUBE_X[MasterMindMode::MAX_TRIES] = {106, 211, 106, 210, 106, 210, 395, 497, 394, 497, 394, 497};
// Indexed by try number t: the poured tubes of try t start at SMALL_TUBE_X[t] and its marks at
// CIRCLE_X[t], with entry p lying 15·p to the right. For example, the third pour (p = 2) of try 0
// lands at x 136, y 46.
const int SMALL_TUBE_Y[MasterMindMode::MAX_TRIES] = {46, 34, 143, 131, 237, 226, 34, 44, 131, 141, 225, 235};
const int CIRCLE_X[MasterMindMode::MAX_TRIES] = {61, 165, 61, 165, 61, 165, 348, 451, 349, 451, 349, 451};
const int CIRCLE_Y[MasterMindMode::MAX_TRIES] = {68, 56, 165, 153, 259, 247, 56, 66, 153, 163, 247, 257};
const int MARK_STEP = 15;

// Each fade pair takes 0.25 s to fade, pauses 0.25 s, then takes 0.25 s to fade back.
const float FADE_SECONDS = 0.25f;
const float POUR_SECONDS = 1.2f;
// Judging lasts at least this long and also until the smoke stops, as update checks both.
const float JUDGE_SECONDS = 1.0f;
// Five tints of 0.5 s show the winning colours for 2.5 s in all.
const float TINT_SECONDS = 0.5f;

// Tips 48 to 51 belong to this puzzle; their shown flags decide whether they are pushed.
const int FIRST_TIP = 48;
const int LAST_TIP = 51;
// Centre of the tip windows and of the win and loss windows.
const int WINDOW_X = 400;
const int WINDOW_Y = 300;

// Gone, then back after a pause: the tube leaves its rack while it pours.
SpriteController* fadeOutAndBack()
{
    SCQueue* queue = new SCQueue();
    queue->add(new SCLinearFade(1.0f, 0.0f, FADE_SECONDS));
    queue->add(new SCDelayController(FADE_SECONDS, new SCLinearFade(0.0f, 1.0f, FADE_SECONDS)));
    return queue;
}

// Seen for a moment: the pouring picture and the colour in the beaker.
SpriteController* fadeInAndOut()
{
    SCQueue* queue = new SCQueue();
    queue->add(new SCLinearFade(0.0f, 1.0f, FADE_SECONDS));
    queue->add(new SCDelayController(FADE_SECONDS, new SCLinearFade(1.0f, 0.0f, FADE_SECONDS)));
    return queue;
}

// Built stopped and hidden; playEffect shows it, and update hides it again once it stops.
TVK::SmartPtr<AnimSprite> makeEffect(GameApp* app, const char* name)
{
    TVK::SmartPtr<AnimSprite> effect(new AnimSprite(app->getAnimation(name), 0, 0, EFFECT_DEPTH));
    // Seen only while it plays.
    effect->stop();
    effect->setVisible(false);
    return effect;
}

void playEffect(const TVK::SmartPtr<AnimSprite>& effect)
{
    effect->setVisible(true);
    effect->play("default", 0, -1);
}

}  // namespace

MasterMindMode::MasterMindMode() : m_nState(STATE_NEW_CODE), m_nTries(0), m_bWon(false)
{
    TVK_TRACE();
}

MasterMindMode::~MasterMindMode()
{
    TVK_TRACE();
}

void MasterMindMode::onBeginMode()
{
    TVK_TRACE();
    GameApp::log("on begin mode mastermind \n");
    GameApp* app = getApp();
    TVK::SmartPtr<AnimSprite> candle(new AnimSprite(app->getAnimation("mm_candle.anim"), 0, 0, BACKGROUND_DEPTH));
    candle->addController(new SCPlayAnimation(false));
    addSprite(TVK::SmartPtr<Sprite>(candle.get()));
    addSprite(new Sprite("mastermind_bg", 0, 0, BACKGROUND_DEPTH));

    const struct {
        int id;
        const char* normal;
        const char* pushed;
        const char* highlight;
        int y;
    } buttons[] = {{CMD_MENU, "menu", "menu_dn", "menu_ov", 515}, {CMD_HELP, "help", "help_dn", "help_ov", 555}};
    for (const auto& b : buttons) {
        // The buttons go through addMouseSprite so that they take clicks; their ids arrive in
        // onCustomMessage.
        TVK::SmartPtr<Sprite> button(new CustomButton(b.id, b.normal, b.pushed, b.highlight, b.normal));
        button->setPosition(705, b.y);
        button->setDepth(BOARD_DEPTH);
        addMouseSprite(button);
    }

    for (int i = 0; i < COLOUR_COUNT; ++i) {
        TVK::SmartPtr<Sprite> tube(
            new Sprite(TVK::String::format("mm_tube%d", i).c_str(), TUBE_X[i], TUBE_Y[i], BOARD_DEPTH));
        addSprite(tube);
        m_lTubes.append(tube);
        TVK::SmartPtr<Sprite> pouring(
            new Sprite(TVK::String::format("mm_pouring_tube%d", i).c_str(), 0, 0, BOARD_DEPTH));
        // The pouring pictures start invisible; fadeInAndOut shows them only while a pour runs.
        pouring->setOpacity(0.0f);
        addSprite(pouring);
        m_lPouringTubes.append(pouring);
    }
    m_pBeaker = new Sprite("mm_beaker", 0, 0, BOARD_DEPTH);
    addSprite(m_pBeaker);
    m_pExplosion = makeEffect(app, "mm_explosion.anim");
    addSprite(TVK::SmartPtr<Sprite>(m_pExplosion.get()));
    m_pSmoke = makeEffect(app, "mm_smoke.anim");
    addSprite(TVK::SmartPtr<Sprite>(m_pSmoke.get()));
    m_pBeakerContent = new Sprite("mm_beaker_content", 0, 0, CONTENT_DEPTH);
    addSprite(m_pBeakerContent);

    // The code is not drawn here but by the first update, which sees STATE_NEW_CODE.
    m_nState = STATE_NEW_CODE;
    m_lColors.clear();
    for (const Color& c : COLOURS)
        m_lColors.append(c);
    // One timer serves both the pour and the judging, and each of them rearms it.
    m_pTimer = new Timer(0.0f);
    m_bWon = false;
    // Called after the board is built, so the tips lie over it; a current player must exist.
    showFirstTimeTips();
}

void MasterMindMode::showFirstTimeTips()
{
    DravonikPlayer* player = g_pCurrentPlayer;
    TVK_ASSERT(player);
    // The tips are skipped only when all four flags are set; a single unset flag brings back the
    // whole set.
    bool allShown = true;
    for (int n = FIRST_TIP; n <= LAST_TIP; ++n)
        allShown = allShown && player->m_lTipShown.at(n);
    if (allShown)
        return;
    // Pushed last to first: "TIP_48" shows first and each leads to the next.
    GameApp* app = getApp();
    app->pushMode(new TipMode(getString("TIP_51"), WINDOW_X, WINDOW_Y));
    for (int n = LAST_TIP - 1; n >= FIRST_TIP; --n)
        app->pushMode(new TipNextMode(getString(TVK::String::format("TIP_%d", n).c_str()), WINDOW_X, WINDOW_Y));
    // The flags are set and saved as soon as the tips are pushed, so the tips do not return even
    // if the player quits from one of them.
    for (int n = FIRST_TIP; n <= LAST_TIP; ++n)
        player->m_lTipShown.set(n, true);
    if (g_pPlayerManager)
        g_pPlayerManager->savePlayers();
    // A failed save is told to the player once; the next save point tries again.
    try {
        app->writeSettings();
    } catch (const TVK::Exception& e) {
        GameApp::log("G: ** Settings not saved ** %s\n", e.getMessage());
    }
}

void MasterMindMode::play(const char* sample)
{
    getApp()->playSample(getSample(sample), 0, -1);
}

void MasterMindMode::onEndMode()
{
    TVK_TRACE();
    GameApp::log("on end mode mastermind \n");
}

void MasterMindMode::onBecomeTop()
{
    TVK_TRACE();
    GameApp::log("on become top mastermind \n");
}

void MasterMindMode::update(float dt)
{
    TVK_TRACE();
    // The effects are stepped by hand here, and each is hidden as soon as it stops playing.
    for (const TVK::SmartPtr<AnimSprite>& effect : {m_pExplosion, m_pSmoke}) {
        effect->update(dt);
        if (!effect->isPlaying())
            effect->setVisible(false);
    }
    // The timer runs on every frame; only POURING and JUDGING read it.
    m_pTimer->update(dt);
    switch (m_nState) {
    case STATE_NEW_CODE:
        GameApp::log("game start mastermind \n");
        // The try count starts again with each new code.
        drawCode();
        m_nTries = 0;
        m_nState = STATE_WAITING;
        break;
    case STATE_POURING:
        if (m_pTimer->isDone())
            finishPour();
        break;
    case STATE_JUDGING:
        // Both the judging timer and the smoke must be finished.
        if (m_pTimer->isDone() && !m_pSmoke->isPlaying())
            finishJudging();
        break;
    case STATE_RESET:
        GameApp::log("game state reset mastermind\n");
        // m_lGuess is already empty, since finishJudging cleared it.
        m_lCode.clear();
        removeSprites(m_lMarks);
        m_lMarks.clear();
        m_lJudged.clear();
        m_bWon = false;
        m_nState = STATE_NEW_CODE;
        break;
    default:
        break;
    }
}

void MasterMindMode::drawCode()
{
    // A code of one colour four times is no puzzle: drawn again until it
    // holds two colours at least.
    do {
        // Each entry is rand() % COLOUR_COUNT, a colour index from 0 to COLOUR_COUNT - 1, and
        // colours may repeat.
        m_lCode.clear();
        for (int i = 0; i < CODE_LENGTH; ++i)
            m_lCode.append(rand() % COLOUR_COUNT);
    } while (m_lCode.at(1) == m_lCode.at(0) && m_lCode.at(2) == m_lCode.at(0) && m_lCode.at(3) == m_lCode.at(0));
}

void MasterMindMode::finishPour()
{
    GameApp::log("game add color mastermind\n");
    // After one to three pours the board waits for the next click.
    if (m_lGuess.size() < CODE_LENGTH) {
        m_nState = STATE_WAITING;
        return;
    }
    m_nState = STATE_JUDGING;
    // The judging timer is set before evaluateGuess raises m_nTries.
    m_pTimer->setPeriod(JUDGE_SECONDS, true);
    if (evaluateGuess()) {
        m_bWon = true;
        playEffect(m_pExplosion);
        // The content goes from white through each code colour in order and back to white: a code
        // of 2,0,5,1 gives white→2→0→5→1→white, five tints.
        SCQueue* tints = new SCQueue();
        Color from = WHITE;
        for (int i = 0; i <= CODE_LENGTH; ++i) {
            const Color to = i < CODE_LENGTH ? m_lColors.at(m_lCode.at(i)) : WHITE;
            tints->add(new SCLinearTint(from, to, TINT_SECONDS));
            from = to;
        }
        m_pBeakerContent->addController(tints);
        playEffect(m_pSmoke);
        play("sfx_mm_bubbles");
        play("sfx_mm_smoke");
    } else {
        playEffect(m_pSmoke);
        play("sfx_mm_smoke");
        play("sfx_puzzle_bomb_incorrect");
    }
}

void MasterMindMode::finishJudging()
{
    GameApp::log("game state eval mastermind\n");
    if (m_bWon) {
        // m_nTries already counts the winning try.
        getApp()->pushMode(new MasterMindWinMode(WINDOW_X, WINDOW_Y, m_nTries));
        m_nState = STATE_RESET;
    } else if (m_nTries >= MAX_TRIES) {
        getApp()->pushMode(new MasterMindLoseMode(WINDOW_X, WINDOW_Y, m_lCode));
        m_nState = STATE_RESET;
    } else {
        m_nState = STATE_WAITING;
    }
    // The beaker picture is set back and the content shown again for the next guess.
    m_pBeaker->setImageByName("mm_beaker");
    m_pBeakerContent->setVisible(true);
    m_lGuess.clear();
}

bool MasterMindMode::onKeyDown(int key, int)
{
    TVK_TRACE();
    GameApp::log("on key down mastermind\n");
    if (key != Key::ESCAPE)
        return false;
    endMode();
    return true;
}

bool MasterMindMode::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    GameApp::log("on mouse button down mastermind\n");
    if (m_nState == STATE_WAITING && m_lGuess.size() < CODE_LENGTH) {
        // The tubes' reaches overlap: one click pours the first tube only.
        int i = 0;
        // i counts the tubes alongside the list, so it equals the tube's colour index.
        for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lTubes.getHead(); n; n = n->next, ++i) {
            const Rect r = n->value->getBounds();
            // The bounds grow by TUBE_REACH on every side; left and top are inclusive, right and
            // bottom exclusive.
            if (r.left - TUBE_REACH <= x && x < r.right + TUBE_REACH && r.top - TUBE_REACH <= y &&
                y < r.bottom + TUBE_REACH) {
                pour(i);
                break;
            }
        }
    }
    // Always passed on, so the buttons still receive the click.
    return GameMode::onMouseButtonDown(button, x, y);
}

void MasterMindMode::pour(int tube)
{
    // Read before the append, so the first pour of a try takes slot 0 of its row.
    const int poured = m_lGuess.size();
    m_lGuess.append(tube);
    m_nState = STATE_POURING;
    m_lTubes.at(tube)->addController(fadeOutAndBack());
    m_lPouringTubes.at(tube)->addController(fadeInAndOut());
    m_pBeakerContent->addController(fadeInAndOut());
    m_pBeakerContent->setColor(m_lColors.at(tube));
    m_pTimer->setPeriod(POUR_SECONDS, true);
    // Placed in the row of the current try; m_nTries rises only when the guess is judged.
    addMark(TVK::String::format("mm_smalltube%d", tube).c_str(), SMALL_TUBE_X[m_nTries] + MARK_STEP * poured,
            SMALL_TUBE_Y[m_nTries]);
    play("sfx_mm_pour");
}

TVK::SmartPtr<Sprite> MasterMindMode::addMark(const char* picture, int x, int y)
{
    TVK::SmartPtr<Sprite> mark(new Sprite(picture, x, y, BOARD_DEPTH));
    addSprite(mark);
    // Kept in m_lMarks so that the reset removes every mark.
    m_lMarks.append(mark);
    return mark;
}

void MasterMindMode::onCustomMessage(int id)
{
    TVK_TRACE();
    GameApp::log("on custom message mastermind\n");
    // Menu ends the mode through a fade; Help pushes its page over the board.
    if (id == CMD_MENU)
        startTransition(new TrnFadeToBlack());
    else if (id == CMD_HELP)
        getApp()->pushMode(new HelpMode("MASTERMIND"));
}

bool MasterMindMode::codeHasColor(int colour) const
{
    GameApp::log("solution has color mastermind\n");
    return m_lCode.indexOf(colour) >= 0;
}

// A colour in the right place is marked right, else present if it appears anywhere in the code,
// else absent; then every present mark of a colour that the guess holds more often than the code
// turns absent. Example: code 0,1,2,3 and guess 1,1,4,5 give present, right, absent, absent, and
// since the guess has two 1s against one in the code, the first mark becomes absent.
TVK::List<int> MasterMindMode::scoreGuess(const TVK::List<int>& code, const TVK::List<int>& guess)
{
    TVK_ASSERT(code.size() == CODE_LENGTH && guess.size() == CODE_LENGTH);
    TVK::List<int> marks;
    for (int p = 0; p < CODE_LENGTH; ++p) {
        const int colour = guess.at(p);
        marks.append(colour == code.at(p) ? MARK_RIGHT : code.indexOf(colour) >= 0 ? MARK_PRESENT : MARK_ABSENT);
    }
    auto count = [](const TVK::List<int>& list, int colour) {
        int n = 0;
        for (TVK::ListNode<int>* c = list.getHead(); c; c = c->next)
            n += c->value == colour;
        return n;
    };
    for (int p = 0; p < CODE_LENGTH; ++p)
        if (marks.at(p) == MARK_PRESENT && count(guess, guess.at(p)) > count(code, guess.at(p)))
            marks.set(p, MARK_ABSENT);
    return marks;
}

bool MasterMindMode::evaluateGuess()
{
    TVK_TRACE();
    GameApp::log("generate outcome mastermind\n");
    const TVK::List<int> marks = scoreGuess(m_lCode, m_lGuess);
    bool allRight = true;
    for (int p = 0; p < CODE_LENGTH; ++p) {
        const int mark = marks.at(p);
        const int colour = m_lGuess.at(p);
        // Right and half marks show the guessed colour; an absent mark has a single picture.
        const TVK::String picture = mark == MARK_RIGHT     ? TVK::String::format("mm_circle_correct_%d", colour)
                                    : mark == MARK_PRESENT ? TVK::String::format("mm_circle_half_%d", colour)
                                                           : TVK::String("mm_circle_incorrect");
        addMark(picture.c_str(), CIRCLE_X[m_nTries] + MARK_STEP * p, CIRCLE_Y[m_nTries]);
        m_lJudged.append(mark);
        allRight = allRight && mark == MARK_RIGHT;
    }
    // Raised after the marks are placed, so they use the row of the try just judged.
    ++m_nTries;
    return allRight;
}
