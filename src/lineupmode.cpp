/*
 * The suspect line-up puzzle and its start of the evidence round. Column and row headings fade in
 * one at a time, then the player swaps portraits on the grid until each suspect stands under
 * headings it has. Each suspect is then scored in turn, and after a pause the items phase begins.
 * update() drives a state machine through m_nState. m_fTimer is shared by the states and serves as
 * the reveal delay, the swap progress, the pulse clock and the score pacing. m_pPartner being set
 * means a swap is playing. State is saved when the mode ends and restored on a revisit, which also
 * skips the effects.
 */
#include "lineupmode.h"

#include "casemap.h"
#include "dvdialogs.h"
#include "dvhelpers.h"
#include "dvlimits.h"
#include "dvplayer.h"
#include "helptipmode.h"
#include "summarymode.h"
#include "tipmode.h"
#include "uimanager.h"

#include "actioncontrollers.h"
#include "audiodriver.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "keycodes.h"
#include "label.h"
#include "rect.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The first heading appears 1.5 s after the mode begins, then one every third of a second, each
// fading in over 0.33 s.
const float BEGIN_DELAY = 1.5f;
const float HEADER_FADE = 0.33f;
const float HEADER_STEP = 1.0f / 3.0f;
const int HEADER_NAME_WIDTH = 92;
const int HEADER_NAME_SIZE = 23;
const char* const HEADER_FONT = "garamondpremrpro-smbd.otf";
// Offsets from the top-left cell: column headings stand 120 px above it, row headings 90 px to its
// left, and cells are 140 px apart across and 180 px apart down.
const int32_t COLUMN_HEADER_RISE = 120;
const int32_t ROW_HEADER_LEFT = 90;
const int32_t CELL_WIDTH = 140;
const int32_t CELL_HEIGHT = 180;
const int32_t HEADER_PLATE_DEPTH = 10;
const int32_t HEADER_LABEL_DEPTH = 11;
const float HEADER_PLATE_SCALE = 0.8f;
const int32_t MARKER_DEPTH = 11;
const float MARKER_OPACITY = 0.5f;

const int32_t PORTRAIT_DEPTH = 8;
const int32_t PLATE_DEPTH = 9;
const int32_t NAME_DEPTH = 10;
const int32_t SWAP_DEPTH = 12;
// The name plate's hot spot is raised by 65 px, so the plate draws 65 px below the portrait's
// centre. Items and magnifiers stand 110 px above the cell.
const int32_t PLATE_DROP = 65;
const int32_t ITEM_RISE = 110;

// Swap progress grows by 3 per second, so a swap takes a third of a second. A picked suspect's
// scale swings between 0.97 and 1.03.
const float SWAP_SPEED = 3.0f;
const float PULSE_AMOUNT = 0.03f;
const float PULSE_RATE = 3.0f;
const float CLUE_FADE = 0.5f;
// Clue labels stack upwards from a bottom edge of 475, 3 px apart, with at most 3 lines each.
const int32_t CLUE_X = 22;
const int32_t CLUE_BOTTOM = 475;
const int32_t CLUE_DEPTH = 13;
const int32_t CLUE_WIDTH = 135;
const int32_t CLUE_LINES = 3;
const int32_t CLUE_GAP = 3;

const int32_t INSTRUCTIONS_WIDTH = 135;
const int32_t INSTRUCTIONS_HEIGHT = 242;
// Centring the 135 px wide instructions on x 89 puts their left edge at 89 - 67 = 22, which is the
// clue labels' x.
const int32_t INSTRUCTION_CENTRE_X = 89;

const int SCORE_BASE = 250;
const int32_t SCORE_DEPTH = 12;
const float SCORE_STEP = 0.2f;
const float ITEMS_PAUSE = 2.0f;
// The solved-grid voice sample is picked at random from "vek" plus a number between these two.
const int SOLVED_VOICE_FIRST = 136;
const int SOLVED_VOICE_LAST = 143;

// The tips come in this order: 8 first, then 10, then 11 once a suspect is picked.
const int TIP_ARRANGE = 8;
const int TIP_PICK_SUSPECT = 10;
const int TIP_PICK_CELL = 11;
const int32_t TIP_X = 490;
const int32_t TIP_Y = 300;
const int32_t HELP_X = 400;
const int32_t HELP_Y = 300;
// pushHelp puts the arrow 60 px above the point. The target runs 60 px left, right and up from it
// and 100 px below.
const int32_t HELP_ARROW_RISE = 60;
const int32_t HELP_TARGET_HALF = 60;
const int32_t HELP_TARGET_BELOW = 100;
const float TUTORIAL_SCALE = 1.1f;
const char* const TUTORIAL_SUSPECT = "c01_s05";
// A help bubble stands on the play area, inside its frame.
const Rect HELP_AREA(183, 13, 787, 587);
// Bubble spots are tried every 5 px. Hidden area is weighted 12 for text and items and 1 for
// portraits.
const int32_t HELP_SPOT_STEP = 5;
const int32_t HELP_MARGIN = 3;
const int64_t HELP_WEIGHT_PICTURE = 1;
const int64_t HELP_WEIGHT_ITEM = 12;
const int64_t HELP_WEIGHT_TEXT = 12;
const char* const HELP_BUBBLE = "ui_help_bg";
const char* const HELP_ARROW = "ui_help_arrow_1";

// At t = 0 this gives a, at t = 1 it gives b. For a = (0, 0), b = (140, 0) and t = 0.5 it gives
// (70, 0).
Point lerp(const Point& a, const Point& b, float t)
{
    return Point(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}

}  // namespace

// Null names become empty strings. The case clock and score are taken here, before the mode
// begins.
SuspectsMode::SuspectsMode(const char* sceneName, const char* title, const char* text)
    : PlayMode(gameTypeNames[GAME_TYPE_SUSPECTS], sceneName),
      m_sScene(sceneName ? sceneName : ""),
      m_nSwaps(0),
      m_nColumns(0),
      m_nRows(0),
      m_pSelected(nullptr),
      m_pPartner(nullptr),
      m_fTimer(0.0f),
      m_nSoundStage(0),
      m_nWrongPicks(0),
      m_nState(STATE_HEADERS),
      m_nClueCounter(0),
      m_hItemTexts(97),
      m_nWrongVoiceChannel(-1),
      m_bArrangementRestored(false)
{
    m_sTitle = title ? title : "";
    m_sDescription = text ? text : "";
    setHintCounterShown(true);
    m_fClockAtStart = g_fCaseClock;
    m_nScoreAtStart = g_nScore;
}

// The mode owns the suspects and frees them with the list.
SuspectsMode::~SuspectsMode()
{
    m_lSuspects.deleteAll();
}

// The order of steps matters. The scene is loaded before the cards are built. The random source is
// seeded from the scene name before the headings are shuffled. A saved arrangement, when restored,
// replaces the suspect shuffle. Headings and grid are laid out only after the final order is
// known.
void SuspectsMode::onBeginMode()
{
    TVK_TRACE();
    loadEvidenceItems();
    m_fTimer = BEGIN_DELAY;
    m_nWrongVoiceChannel = -1;
    m_nSwaps = 0;
    m_nState = STATE_HEADERS;
    for (const char* name : {"sfx_suspect_fade", "sfx_evidence_appear", "sfx_culprit_reveal"})
        getSample(name);

    addOuterFrame();
    PlayMode::onBeginMode();
    // On a revisit effects are skipped, so updateHeaders reveals every heading in one frame.
    const bool revisit = currentPlayer()->hasMinigameState(m_sStepKey);
    setSkipEffects(revisit);
    if (m_pUi)
        m_pUi->createMagnifierButtons(false, CMD_LENS, 0);
    // The marker pictures are loaded here with centred hot spots, ready for the markers
    // buildHeaders makes.
    for (const char* name : {"wrong_category", "hint_suspects"})
        loadImage(name)->alignHotspot(Font::ALIGN_CENTER);

    loadScene(m_sScene.c_str());
    buildSuspectCards();
    checkCulpritImplicated();

    seedSceneRandom(m_sScene.c_str());
    shuffleHeaders();
    m_bArrangementRestored = false;
    if (revisit)
        restoreState();
    if (!m_bArrangementRestored)
        shuffleSuspects();
    buildHeaders();
    layOutGrid();
    m_pSelected = nullptr;
    m_pPartner = nullptr;

    makeInstructionsImage();
    showInstructionImage(m_pInstructionsImage);
    // A restored arrangement can already be solved; it then goes straight to the clue points.
    if (isGridSolved())
        onGridSolved();
}

// Only logs. The culprit's id is compared case-insensitively with each case suspect's name, and a
// match counts only when that suspect is implicated.
void SuspectsMode::checkCulpritImplicated()
{
    // The summary shows the culprit among the suspects the case implicated.
    const TVK::List<Suspect*>& caseSuspects = getSuspects();
    SMSuspect* culprit = findCulprit();
    if (caseSuspects.isEmpty() || !culprit)
        return;
    const TVK::String id = culprit->id.toLower();
    for (TVK::ListNode<Suspect*>* n = caseSuspects.getHead(); n; n = n->next)
        if (n->value->sName.toLower() == id && n->value->bImplicated)
            return;
    GameApp::log("WARNING : scene script \"suspects%s.txt\": culprit \"%s\" is implicated by no clue of the case; "
                 "the summary has no culprit to show\n",
                 m_sScene.c_str(), culprit->id.c_str());
}

// Five random swaps per axis, each applied to categories and names alike so the two lists stay
// paired. A draw with a == b is skipped, so fewer than five exchanges can happen.
void SuspectsMode::shuffleHeaders()
{
    for (int axis = 0; axis < 2; ++axis) {
        const int32_t count = m_lCategories[axis].size();
        for (int i = 0; i < 5; ++i) {
            const int32_t a = m_random.nextInt(0, count - 1);
            const int32_t b = m_random.nextInt(0, count - 1);
            if (a == b)
                continue;
            m_lCategories[axis].swap(a, b);
            m_lNames[axis].swap(a, b);
        }
    }
}

// Each heading gets a label, a plate and two hidden markers (wrong and hint) at the same point,
// plus a false revealed flag. Labels and plates start transparent until updateHeaders fades them
// in. For example, column heading 2 sits at (x0 + 280, y0 - 120), and row heading 1 at (x0 - 90,
// y0 + 180).
void SuspectsMode::buildHeaders()
{
    TVK_TRACE();
    const Point origin = gridPosition(0, 0);
    const int32_t x0 = static_cast<int32_t>(origin.x);
    const int32_t y0 = static_cast<int32_t>(origin.y);
    for (int axis = 0; axis < 2; ++axis) {
        const bool columns = axis == AXIS_COLUMNS;
        for (int32_t t = 0; t < m_lNames[axis].size(); ++t) {
            const TVK::String name = m_lNames[axis].at(t);
            const int32_t x = columns ? x0 + CELL_WIDTH * t : x0 - ROW_HEADER_LEFT;
            const int32_t y = columns ? y0 - COLUMN_HEADER_RISE : y0 + CELL_HEIGHT * t;

            TVK::SmartPtr<Font> font = fitFontToWidth(name.c_str(), HEADER_NAME_WIDTH, HEADER_NAME_SIZE, HEADER_FONT);
            font->setDrawShadow(true);
            font->setShadowColor(Color(128, 128, 128, 255));
            font->setTextColor(Color(0, 0, 0, 255));
            font->setAlignment(Font::ALIGN_HCENTER);
            TVK::SmartPtr<Label> label(new Label("", x, y, HEADER_LABEL_DEPTH));
            label->setFont(font);
            label->setText(name.c_str());
            addSprite(TVK::SmartPtr<Sprite>(label.get()));
            if (TVK::SmartPtr<Image> image = label->getImage())
                image->setHotspot(image->getWidth() / 2, image->getHeight() / 2 - (columns ? 6 : 0));
            if (!columns)
                label->setRotation(270.0f);

            TVK::SmartPtr<Image> plateImage = loadImage(columns ? "ssp_top_label" : "ssp_side_label");
            plateImage->alignHotspot(Font::ALIGN_CENTER);
            TVK::SmartPtr<Sprite> plate(new Sprite(plateImage, x, y, HEADER_PLATE_DEPTH));
            addSprite(plate);
            plate->setScale(HEADER_PLATE_SCALE);
            plate->setOpacity(0.0f);
            label->setPosition(x, y);
            label->setOpacity(0.0f);
            m_lPlates[axis].append(plate);
            m_lHeaderLabels[axis].append(label);
            m_lRevealed[axis].append(false);

            for (const char* markerName : {"wrong_category", "hint_suspects"}) {
                TVK::SmartPtr<Sprite> marker(new Sprite(markerName, x, y, MARKER_DEPTH));
                addSprite(marker);
                marker->setVisible(false);
                marker->setOpacity(MARKER_OPACITY);
                (markerName[0] == 'w' ? m_lWrongMarkers : m_lHintMarkers)[axis].append(marker);
            }
        }
    }
}

// m_lSuspects is row-major: with 3 columns, row 1 column 2 is entry 5. The screen point and nPos
// stored here are what finishSwap exchanges and what the wrong-heading tests read.
void SuspectsMode::layOutGrid()
{
    for (int32_t r = 0; r < m_nRows; ++r) {
        for (int32_t c = 0; c < m_nColumns; ++c) {
            SMSuspect* suspect = m_lSuspects.at(c + r * m_nColumns);
            const Point at = gridPosition(c, r);
            suspect->nScreenX = static_cast<int32_t>(at.x);
            suspect->nScreenY = static_cast<int32_t>(at.y);
            suspect->nPos[0] = c;
            suspect->nPos[1] = r;
            placeSuspect(suspect, at);
        }
    }
}

// The instructions are drawn once into their own image, so showInstructionImage can switch back to
// them after a suspect's card has been shown.
void SuspectsMode::makeInstructionsImage()
{
    m_pInstructionsImage = createImage(INSTRUCTIONS_WIDTH, INSTRUCTIONS_HEIGHT, true);
    TVK::SmartPtr<Font> font = getStyle("Dravonik::ClueList");
    font->drawText(m_pInstructionsImage, Rect(0, 0, INSTRUCTIONS_WIDTH, INSTRUCTIONS_HEIGHT),
                   getString("InstructionsSuspects"));
}

void SuspectsMode::showInstructionImage(const TVK::SmartPtr<Image>& image)
{
    if (m_pInstructionLabel)
        m_pInstructionLabel->setVisible(false);
    if (!m_pInstructionImage || !image)
        return;
    m_pInstructionImage->setImage(image);
    m_pInstructionImage->setVisible(true);
    // Centred horizontally on x 89; the vertical place is kept.
    m_pInstructionImage->setPosition(INSTRUCTION_CENTRE_X - image->getWidth() / 2, m_pInstructionImage->getY());
}

// Portrait, plate and name share the cell point. The item and magnifier are lifted ITEM_RISE above
// it.
void SuspectsMode::placeSuspect(SMSuspect* suspect, const Point& point)
{
    for (Sprite* sprite : {suspect->pPortrait.get(), suspect->pNamePlate.get(),
                           static_cast<Sprite*>(suspect->pNameLabel.get())})
        if (sprite)
            sprite->setPosition(point.x, point.y);
    const Point above(point.x, point.y - ITEM_RISE);
    if (suspect->pItem)
        centreItem(suspect->pItem, above);
    if (suspect->pMagnifier)
        suspect->pMagnifier->setPosition(above.x, above.y);
}

// The hot spot goes to the centre of the visible picture within its canvas, and the sprite is
// moved by that same amount, so the canvas's top-left lands on point. For example, an offset of
// (10, 20) and a picture of 40 x 60 give a hot spot of (30, 50), and the sprite is placed at point
// + (30, 50).
void SuspectsMode::centreItem(const TVK::SmartPtr<Sprite>& item, const Point& point)
{
    // In canvas pixels, so placing the same picture again gives the same
    // hot spot.
    TVK::SmartPtr<Image> image = item->getImage();
    if (!image)
        return;
    int32_t ox = 0;
    int32_t oy = 0;
    image->getPictureOffset(&ox, &oy);
    const int32_t hx = ox + image->getPictureWidth() / 2;
    const int32_t hy = oy + image->getPictureHeight() / 2;
    image->setHotspot(hx, hy);
    item->setPosition(point.x + static_cast<float>(hx), point.y + static_cast<float>(hy));
}

// Returns the first suspect in grid order whose portrait holds the point, or null.
SMSuspect* SuspectsMode::suspectAt(int x, int y) const
{
    for (TVK::ListNode<SMSuspect*>* n = m_lSuspects.getHead(); n; n = n->next)
        if (n->value->pPortrait && n->value->pPortrait->containsPointInt(x, y))
            return n->value;
    return nullptr;
}

void SuspectsMode::onEndMode()
{
    TVK_TRACE();
    // Saved before the base ends the mode, while the grid still exists.
    saveState();
    getApp()->stopMusic();
    PlayMode::onEndMode();
}

void SuspectsMode::onBecomeTop()
{
    TVK_TRACE();
    // Queued modes are shown first while the scene is unfinished.
    if (!m_bFinished && showNextQueuedMode(0.0f))
        return;
    PlayMode::onBecomeTop();
}

void SuspectsMode::update(float dt)
{
    TVK_TRACE();
    PlayMode::update(dt);
    // Item tooltips belong only to the memorise and pick states.
    if (m_nState != STATE_MEMORISE && m_nState != STATE_PICK)
        removeItemTooltip();
    if (m_bFinished)
        return;
    showNextQueuedMode(dt);
    switch (m_nState) {
    case STATE_HEADERS:
        updateHeaders(dt);
        break;
    case STATE_ARRANGING:
        updateArranging(dt);
        break;
    case STATE_CLUE_POINTS:
        updateCluePoints(dt);
        break;
    case STATE_PAUSE:
        // The pause counts down ITEMS_PAUSE. At zero, the items speech is queued and shown, the
        // items phase is built, and the game type switches to elimination.
        m_fTimer = std::max(0.0f, m_fTimer - dt);
        if (m_fTimer <= 0.0f) {
            queueSpeech(getString("StartSuspectsItems"));
            showNextQueuedMode(0.0f);
            beginItemsPhase();
            m_nState = STATE_MEMORISE;
            showInstructions("SuspectsMemorize");
            setGameType(gameTypeNames[GAME_TYPE_ELIMINATION]);
        }
        break;
    case STATE_MEMORISE:
        updateMemorise(dt);
        break;
    case STATE_CHANGE:
        updateChange(dt);
        break;
    case STATE_PICK:
        timeOutCheck();
        break;
    case STATE_END:
        updateEnd(dt);
        break;
    default:
        break;
    }
}

// Reveals the next unrevealed heading, all of axis 0 before axis 1. Normally one is revealed per
// HEADER_STEP and the function returns. With effects skipped, the loop reveals them all at once
// and finishes their fades. Once none are left, arranging starts and effect skipping ends.
void SuspectsMode::updateHeaders(float dt)
{
    m_fTimer = std::max(0.0f, m_fTimer - dt);
    while (m_fTimer <= 0.0f || m_bSkipEffects) {
        int axis = -1;
        int32_t index = -1;
        for (int a = 0; a < 2 && axis < 0; ++a) {
            index = m_lRevealed[a].indexOf(false);
            if (index >= 0)
                axis = a;
        }
        if (axis < 0) {
            m_nState = STATE_ARRANGING;
            m_bSkipEffects = false;
            refreshWrongMarks();
            return;
        }
        m_lRevealed[axis].set(index, true);
        TVK::SmartPtr<Sprite> plate = m_lPlates[axis].at(index);
        TVK::SmartPtr<Sprite> label(m_lHeaderLabels[axis].at(index).get());
        for (const TVK::SmartPtr<Sprite>& sprite : {plate, label}) {
            sprite->addController(new SCLinearFade(0.0f, 1.0f, HEADER_FADE));
            if (m_bSkipEffects)
                sprite->finishControllers();
        }
        if (!m_bSkipEffects) {
            m_fTimer = HEADER_STEP;
            refreshWrongMarks();
            return;
        }
    }
}

// Runs only while this mode is on top, so once the out-of-time dialog has been pushed it is not
// pushed again each frame.
void SuspectsMode::timeOutCheck()
{
    if (!isTimeUp() || getApp()->getTopMode() != this)
        return;
    getApp()->pushMode(new DVDlgOutOfTime(this, MSG_COMPLETE));
    getApp()->playSample(getSample("sfx_out_of_time"), 0, -1);
}

// While a swap plays, each suspect slides between the stored screen points, which finishSwap
// exchanges only at the end. Otherwise a picked suspect pulses, its phase taken from m_fTimer.
void SuspectsMode::updateArranging(float dt)
{
    if (m_pPartner) {
        m_fTimer = std::min(1.0f, m_fTimer + SWAP_SPEED * dt);
        const Point from(static_cast<float>(m_pPartner->nScreenX), static_cast<float>(m_pPartner->nScreenY));
        const Point to(static_cast<float>(m_pSelected->nScreenX), static_cast<float>(m_pSelected->nScreenY));
        placeSuspect(m_pPartner, lerp(from, to, m_fTimer));
        placeSuspect(m_pSelected, lerp(to, from, m_fTimer));
        if (m_fTimer >= 1.0f) {
            finishSwap();
            // Solving the grid leaves the arranging state, and the timeout and tips checks are
            // then skipped.
            if (m_nState != STATE_ARRANGING)
                return;
        }
    } else if (m_pSelected) {
        m_fTimer += dt;
        setSuspectScale(m_pSelected, 1.0f + PULSE_AMOUNT * std::sin(PULSE_RATE * m_fTimer));
    }
    timeOutCheck();
    updateTips();
}

// Both suspects go back to the normal depth. Their cells and screen points are exchanged, and so
// are their list entries, which keeps m_lSuspects row-major for layOutGrid and the clue-point
// order. The right-place sound plays only when the count of placed suspects went up.
void SuspectsMode::finishSwap()
{
    TVK_TRACE();
    SMSuspect* a = m_pSelected;
    SMSuspect* b = m_pPartner;
    setSuspectDepth(a, PORTRAIT_DEPTH);
    setSuspectDepth(b, PORTRAIT_DEPTH);
    const int before = countPlacedSuspects();
    std::swap(a->nPos[0], b->nPos[0]);
    std::swap(a->nPos[1], b->nPos[1]);
    std::swap(a->nScreenX, b->nScreenX);
    std::swap(a->nScreenY, b->nScreenY);
    const int after = countPlacedSuspects();
    m_lSuspects.swap(m_lSuspects.indexOf(a), m_lSuspects.indexOf(b));
    if (after > before)
        getApp()->playSample(getSample("sfx_suspect_right"), 0, -1);
    m_pSelected = nullptr;
    m_pPartner = nullptr;
    refreshWrongMarks();
    // The pointer now rests on another suspect: show their card, not the
    // one it rested on when the swap began.
    showHoveredCard();
    // The clue labels of the finished swap fade out.
    for (const TVK::SmartPtr<Label>& label : m_pClueLabels)
        if (label)
            label->addController(new SCLinearFade(1.0f, 0.0f, CLUE_FADE));
    if (isGridSolved())
        onGridSolved();
}

void SuspectsMode::onGridSolved()
{
    TVK_TRACE();
    // Picked even when effects are skipped, so m_random is drawn from the same number of times
    // either way.
    const int voice = m_random.nextInt(SOLVED_VOICE_FIRST, SOLVED_VOICE_LAST);
    if (!m_bSkipEffects)
        getApp()->playSample(getSample(TVK::String::format("vek%d", voice)), 0, -1);
    m_nState = STATE_CLUE_POINTS;
    showInstructionImage(m_pInstructionsImage);
    // A timer of zero makes updateCluePoints score the first suspect on its next frame.
    m_fTimer = 0.0f;
    m_nClueCounter = 0;
}

// Scores one suspect every 0.2 s in grid order, then waits ITEMS_PAUSE. With 9 suspects that is 9
// scores over about 1.6 s, then a 2 s pause. With effects skipped, no points are given and the
// pause takes over with m_fTimer as it stands.
void SuspectsMode::updateCluePoints(float dt)
{
    if (m_bSkipEffects) {
        m_nState = STATE_PAUSE;
        return;
    }
    m_fTimer = std::max(0.0f, m_fTimer - dt);
    if (m_fTimer <= 0.0f) {
        m_fTimer = SCORE_STEP;
        scoreSuspect(m_lSuspects.at(m_nClueCounter));
        ++m_nClueCounter;
    }
    if (m_nClueCounter >= m_lSuspects.size()) {
        m_nState = STATE_PAUSE;
        m_fTimer = ITEMS_PAUSE;
    }
}

// Each suspect earns SCORE_BASE plus a bonus from the swap count and the speed table. The bonus is
// also added to m_nBonusPoints and is shown floating over the portrait.
void SuspectsMode::scoreSuspect(SMSuspect* suspect)
{
    const int bonus = moveBonus(SCORE_BASE, m_lSuspects.size(), m_nSwaps) +
                      speedMultipliedPoints(SCORE_BASE, SPEED_ROWS, SPEED_TABLE);
    m_nBonusPoints += bonus;
    const int points = SCORE_BASE + bonus;
    showFloatingScore(points, suspect->pPortrait->getX(), suspect->pPortrait->getY(), SCORE_DEPTH, nullptr);
    setScore(g_nScore + points);
    getApp()->playSample(getSample("sfx_foundclue"), 0, -1);
}

// Only while this mode is on top with nothing queued. Each frame shows at most one tip: 8 as a
// plain tip, then 10 pointing at the tutorial suspect, then 11 once a suspect is picked, enlarging
// the tutorial portrait and pointing at its cell. A tip is marked even without the tutorial
// suspect, so the sequence never stalls.
void SuspectsMode::updateTips()
{
    GameApp* app = getApp();
    if (app->getTopMode() != this || !m_lPendingModes.isEmpty())
        return;
    SMSuspect* tutorial = findSuspectNoCase(TUTORIAL_SUSPECT);
    if (!tipShown(TIP_PICK_CELL) && tipShown(TIP_PICK_SUSPECT) && m_pSelected) {
        if (tutorial) {
            tutorial->pPortrait->setScale(TUTORIAL_SCALE);
            const Point p = tutorialTargetCell();
            pushHelp("HELP_11", p);
        }
        markTip(TIP_PICK_CELL);
    } else if (!tipShown(TIP_PICK_SUSPECT) && tipShown(TIP_ARRANGE)) {
        if (tutorial)
            pushHelp("HELP_10", tutorial->pPortrait->getPosition());
        markTip(TIP_PICK_SUSPECT);
    } else if (!tipShown(TIP_ARRANGE)) {
        app->pushMode(new TipMode(getString("TIP_08"), TIP_X, TIP_Y));
        markTip(TIP_ARRANGE);
    }
}

// For p = (400, 300), the arrow is at (400, 240) and the target is (340, 240)-(460, 400).
void SuspectsMode::pushHelp(const char* key, const Point& p)
{
    const int32_t x = static_cast<int32_t>(p.x);
    const int32_t y = static_cast<int32_t>(p.y);
    pushHelpAt(key, Point(p.x, p.y - HELP_ARROW_RISE),
               Rect(x - HELP_TARGET_HALF, y - HELP_TARGET_HALF, x + HELP_TARGET_HALF, y + HELP_TARGET_BELOW));
}

void SuspectsMode::pushHelpAt(const char* key, const Point& arrowPoint, const Rect& target)
{
    const Point spot = helpBubbleSpot(target, arrowPoint, Point(HELP_X, HELP_Y));
    getApp()->pushMode(new HelpTipMode(getString(key), static_cast<int>(spot.x), static_cast<int>(spot.y),
                                       TVK::List<Point>(arrowPoint), true, TVK::List<Rect>(target)));
}

// Every bubble spot wholly inside HELP_AREA is tried. Spots touching the target or the arrow are
// dropped. Of the rest, the one hiding the least weighted area wins, with ties going to the centre
// nearest the arrow tip. The fallback is returned when a picture is missing or no spot fits.
Point SuspectsMode::helpBubbleSpot(const Rect& target, const Point& arrowPoint, const Point& fallback)
{
    // The grid fills the play area: a bubble beside its arrow covered the
    // suspects and headings it was about, and one over the panel its score,
    // hints and buttons. Spots are tried every few pixels.
    const TVK::SmartPtr<Image> bubble = loadImage(HELP_BUBBLE);
    const TVK::SmartPtr<Image> arrow = loadImage(HELP_ARROW);
    if (!bubble || !arrow)
        return fallback;
    const int32_t w = bubble->getWidth();
    const int32_t h = bubble->getHeight();
    const int32_t ax = static_cast<int32_t>(arrowPoint.x);
    const int32_t ay = static_cast<int32_t>(arrowPoint.y);
    // The arrow stands on its tip.
    const Rect arrowRect(ax - arrow->getWidth() / 2, ay - arrow->getHeight(), ax + (arrow->getWidth() + 1) / 2, ay);
    // What is read or remembered (headings, names, items, the button)
    // weighs more than a portrait's edge: a heading or an item hidden under
    // the bubble is one the help itself speaks of.
    std::vector<std::pair<Rect, int64_t>> keepClear;
    auto keep = [&](Sprite* sprite, int64_t weight) {
        if (sprite && sprite->isVisible())
            keepClear.push_back(std::make_pair(sprite->getBounds(), weight));
    };
    for (const TVK::ListNode<SMSuspect*>* n = m_lSuspects.getHead(); n; n = n->next) {
        keep(n->value->pPortrait.get(), HELP_WEIGHT_PICTURE);
        keep(n->value->pNamePlate.get(), HELP_WEIGHT_TEXT);
        keep(n->value->pNameLabel.get(), HELP_WEIGHT_TEXT);
        keep(n->value->pItem.get(), HELP_WEIGHT_ITEM);
        keep(n->value->pMagnifier.get(), HELP_WEIGHT_ITEM);
    }
    for (int axis = 0; axis < 2; ++axis) {
        for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lPlates[axis].getHead(); n; n = n->next)
            keep(n->value.get(), HELP_WEIGHT_TEXT);
        for (const TVK::ListNode<TVK::SmartPtr<Label>>* n = m_lHeaderLabels[axis].getHead(); n; n = n->next)
            keep(n->value.get(), HELP_WEIGHT_TEXT);
    }
    keep(m_pContinueButton.get(), HELP_WEIGHT_TEXT);
    // The shared area of two rects, or 0 when they do not meet. The product is taken in 64 bits.
    auto overlap = [](const Rect& a, const Rect& b) {
        const int32_t x = std::min(a.right, b.right) - std::max(a.left, b.left);
        const int32_t y = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
        return x > 0 && y > 0 ? static_cast<int64_t>(x) * y : 0;
    };
    bool found = false;
    Point best = fallback;
    int64_t bestHidden = 0;
    int64_t bestDistance = 0;
    for (int32_t top = HELP_AREA.top; top + h <= HELP_AREA.bottom; top += HELP_SPOT_STEP) {
        for (int32_t left = HELP_AREA.left; left + w <= HELP_AREA.right; left += HELP_SPOT_STEP) {
            // With a margin: the bubble's bounds round outwards once it
            // has grown in.
            const Rect r(left - HELP_MARGIN, top - HELP_MARGIN, left + w + HELP_MARGIN, top + h + HELP_MARGIN);
            if (overlap(r, target) > 0 || overlap(r, arrowRect) > 0)
                continue;
            int64_t hidden = 0;
            for (const auto& k : keepClear)
                hidden += overlap(r, k.first) * k.second;
            const int64_t dx = left + w / 2 - ax;
            const int64_t dy = top + h / 2 - ay;
            const int64_t distance = dx * dx + dy * dy;
            // With equal hidden areas, a centre 20 px from the tip (400) beats one 30 px away
            // (900).
            if (!found || hidden < bestHidden || (hidden == bestHidden && distance < bestDistance)) {
                found = true;
                // The bubble's hot spot is its centre.
                best = Point(static_cast<float>(left + w / 2), static_cast<float>(top + h / 2));
                bestHidden = hidden;
                bestDistance = distance;
            }
        }
    }
    return best;
}

// Column markers stand above the grid and row markers to its left, so the largest x comes from the
// rightmost matching column and the largest y from the lowest matching row, which together give
// that cell's point. An axis with no matching category leaves -1 in its coordinate.
Point SuspectsMode::tutorialTargetCell() const
{
    SMSuspect* pCook = findSuspectNoCase(TUTORIAL_SUSPECT);
    TVK_ASSERT(pCook);
    Point target(-1.0f, -1.0f);
    for (int axis = 0; axis < 2; ++axis) {
        for (int32_t i = 0; i < m_lCategories[axis].size() && i < m_lHintMarkers[axis].size(); ++i) {
            if (!pCook->hasAttribute(m_lCategories[axis].at(i)))
                continue;
            const Point at = m_lHintMarkers[axis].at(i)->getPosition();
            target.x = std::max(target.x, at.x);
            target.y = std::max(target.y, at.y);
        }
    }
    return target;
}

// Only portrait, plate and name are scaled; the item is not.
void SuspectsMode::setSuspectScale(SMSuspect* suspect, float scale)
{
    for (Sprite* sprite : {suspect->pPortrait.get(), suspect->pNamePlate.get(),
                           static_cast<Sprite*>(suspect->pNameLabel.get())})
        if (sprite)
            sprite->setScale(scale);
}

void SuspectsMode::setSuspectDepth(SMSuspect* suspect, int portrait)
{
    // Plate and name stay one and two above the portrait.
    suspect->pPortrait->setDepth(portrait);
    suspect->pNamePlate->setDepth(portrait + 1);
    if (suspect->pNameLabel)
        suspect->pNameLabel->setDepth(portrait + 2);
}

// Resets the pulse scale before dropping the selection.
void SuspectsMode::clearSelection()
{
    if (!m_pSelected)
        return;
    setSuspectScale(m_pSelected, 1.0f);
    m_pSelected = nullptr;
}

// ok is false when any revealed heading at the suspect's cell names a category it lacks. Forced
// calls set the look from ok. Unforced calls leave a fitting suspect unchanged and flip a
// misplaced one between normal and desaturated. After the forced pass in onMouseMove, that shows a
// hovered misplaced suspect in colour. Hot spots are set again because the pictures may have
// changed.
void SuspectsMode::refreshSuspectLook(SMSuspect* suspect, bool forced)
{
    bool ok = true;
    for (int axis = 0; axis < 2; ++axis) {
        const int32_t at = suspect->nPos[axis];
        if (at < m_lRevealed[axis].size() && m_lRevealed[axis].at(at) &&
            !suspect->hasAttribute(m_lCategories[axis].at(at)))
            ok = false;
    }
    bool normal = true;
    bool change = true;
    if (forced)
        normal = ok;
    else if (ok)
        change = false;
    else
        normal = suspect->pNamePlate->getImage() == loadImage("ssp_character_label_des");
    if (change) {
        suspect->pPortrait->setImageByName(normal ? suspect->id.c_str() : (suspect->id + "_ds").c_str());
        suspect->pNamePlate->setImageByName(normal ? "ssp_character_label" : "ssp_character_label_des");
    }
    suspect->pPortrait->getImage()->alignHotspot(Font::ALIGN_CENTER);
    TVK::SmartPtr<Image> plate = suspect->pNamePlate->getImage();
    plate->setHotspot(plate->getWidth() / 2 - 2, plate->getHeight() / 2 - PLATE_DROP);
}

// Hides every wrong marker, then shows those at the hovered suspect's cell whose revealed heading
// it does not fit; no suspect counts as hovered while headings are still appearing. Every
// suspect's look is then reset by the forced rule.
void SuspectsMode::refreshWrongMarks()
{
    int x = 0;
    int y = 0;
    getApp()->getMousePos(&x, &y);
    for (int axis = 0; axis < 2; ++axis)
        for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lWrongMarkers[axis].getHead(); n; n = n->next)
            n->value->setVisible(false);
    for (TVK::ListNode<SMSuspect*>* n = m_lSuspects.getHead(); n; n = n->next) {
        SMSuspect* suspect = n->value;
        const bool hovered = m_nState != STATE_HEADERS && suspect->pPortrait->containsPointInt(x, y);
        for (int axis = 0; axis < 2 && hovered; ++axis) {
            const int32_t at = suspect->nPos[axis];
            if (at < m_lRevealed[axis].size() && m_lRevealed[axis].at(at) &&
                !suspect->hasAttribute(m_lCategories[axis].at(at)))
                m_lWrongMarkers[axis].at(at)->setVisible(true);
        }
        refreshSuspectLook(suspect, true);
    }
}

void SuspectsMode::showHoveredCard()
{
    int x = 0;
    int y = 0;
    getApp()->getMousePos(&x, &y);
    SMSuspect* hovered = suspectAt(x, y);
    showInstructionImage(hovered && hovered->pCard ? hovered->pCard : m_pInstructionsImage);
}

// Drops the old labels, then builds one for the selected suspect and one for the partner, stacked
// upwards. A first label 60 px tall has its top at 415, and the next one ends at 412.
void SuspectsMode::refreshClueLabels()
{
    for (TVK::SmartPtr<Label>& label : m_pClueLabels) {
        if (label && label->getMode() == this)
            removeSprite(TVK::SmartPtr<Sprite>(label.get()));
        label = nullptr;
    }
    int32_t y = CLUE_BOTTOM;
    SMSuspect* shown[2] = {m_pSelected, m_pPartner};
    for (int i = 0; i < 2; ++i) {
        if (!shown[i])
            continue;
        TVK::SmartPtr<Label> label(new Label("", CLUE_X, y, CLUE_DEPTH, CLUE_WIDTH, false));
        label->setStyle("Dravonik::SuspectClues");
        label->setLineCount(CLUE_LINES);
        label->setText(shown[i]->sClue.c_str());
        addSprite(TVK::SmartPtr<Sprite>(label.get()));
        const int32_t top = y - label->getHeight();
        label->setPosition(CLUE_X, top);
        m_pClueLabels[i] = label;
        y = top - CLUE_GAP;
    }
}

void SuspectsMode::hideHintMarkers()
{
    for (int axis = 0; axis < 2; ++axis)
        for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = m_lHintMarkers[axis].getHead(); n; n = n->next)
            n->value->setVisible(false);
}

// Escape opens the menu, and the key still goes on to the base mode.
bool SuspectsMode::onKeyUp(int key, int modifiers)
{
    if (key == Key::ESCAPE)
        onCustomMessage(CMD_MENU);
    return PlayMode::onKeyUp(key, modifiers);
}

// While a swap plays, hovering changes nothing. Returning false leaves the event to others.
bool SuspectsMode::onMouseMove(int x, int y)
{
    if (m_nState == STATE_ARRANGING) {
        if (!m_pPartner) {
            refreshWrongMarks();
            showHoveredCard();
            if (SMSuspect* hovered = suspectAt(x, y))
                refreshSuspectLook(hovered, false);
        }
    } else if (m_nState == STATE_MEMORISE || m_nState == STATE_PICK) {
        updateItemTooltip(x, y);
    } else {
        removeItemTooltip();
    }
    return false;
}

bool SuspectsMode::onMouseButtonUp(int button, int x, int y)
{
    TVK_TRACE();
    if (m_nState == STATE_ARRANGING)
        return clickArranging(button, x, y);
    if (m_nState == STATE_PICK)
        return clickPick(x, y);
    return false;
}

// Ignored while a swap plays. A right click drops the selection. A first click on a suspect picks
// it and restarts its pulse. Clicking the same suspect again drops it. Clicking another starts a
// swap and raises both above the rest of the grid. The swap count stops at Limits::MAX_COUNT.
bool SuspectsMode::clickArranging(int button, int x, int y)
{
    if (m_pPartner)
        return false;
    if (button & RIGHT_BUTTON) {
        clearSelection();
        refreshClueLabels();
        return true;
    }
    SMSuspect* hit = suspectAt(x, y);
    if (!hit)
        return false;
    GameApp* app = getApp();
    if (!m_pSelected) {
        app->playSample(getSample("sfx_suspect_select"), 0, -1);
        m_fTimer = 0.0f;
        m_pSelected = hit;
    } else if (hit == m_pSelected) {
        clearSelection();
    } else {
        hideHintMarkers();
        app->playSample(getSample("sfx_suspect_swap"), 0, -1);
        m_pPartner = hit;
        setSuspectScale(m_pSelected, 1.0f);
        setSuspectDepth(m_pSelected, SWAP_DEPTH);
        setSuspectDepth(m_pPartner, SWAP_DEPTH);
        if (m_nSwaps < Limits::MAX_COUNT)
            ++m_nSwaps;
        m_fTimer = 0.0f;
    }
    refreshClueLabels();
    return true;
}

// In the pick state, the effect plays on the partner's portrait when there is one, and the
// wrong-pick count is set to HINT_WRONG_PICKS.
bool SuspectsMode::showHint()
{
    TVK_TRACE();
    if (m_nState == STATE_ARRANGING)
        return showArrangingHint();
    if (m_nState == STATE_PICK) {
        if (m_pPartner && m_pUi)
            m_pUi->playHintEffect(m_pPartner->pPortrait->getX(), m_pPartner->pPortrait->getY());
        m_nWrongPicks = HINT_WRONG_PICKS;
        return true;
    }
    return false;
}

// Points at a misplaced suspect's place. Every column category it has is marked, plus the last
// matching row. The suspect becomes the selection. The cell effect plays in both passes, so twice
// per cell, while markers and selection are set only in the first. false returns the hint unused.
bool SuspectsMode::showArrangingHint()
{
    // Not while a swap plays: the selection belongs to it.
    if (m_pPartner)
        return false;
    hideHintMarkers();
    SMSuspect* m = pickMisplacedSuspect();
    if (!m)
        return false;
    TVK::List<int32_t> columns;
    int32_t row = -1;
    for (int32_t c = 0; c < m_lCategories[AXIS_COLUMNS].size(); ++c)
        if (m->hasAttribute(m_lCategories[AXIS_COLUMNS].at(c)))
            columns.append(c);
    for (int32_t r = 0; r < m_lCategories[AXIS_ROWS].size(); ++r)
        if (m->hasAttribute(m_lCategories[AXIS_ROWS].at(r)))
            row = r;
    // A suspect that fits no cell has nothing to point at: the hint is kept.
    if (columns.isEmpty() || row < 0)
        return false;
    for (int pass = 0; pass < 2; ++pass) {
        for (TVK::ListNode<int32_t>* c = columns.getHead(); c; c = c->next) {
            const Point cell = gridPosition(c->value, row);
            if (m_pUi)
                m_pUi->playHintEffect(static_cast<int32_t>(cell.x), static_cast<int32_t>(cell.y));
            if (pass == 0)
                m_lHintMarkers[AXIS_COLUMNS].at(c->value)->setVisible(true);
        }
        if (pass > 0)
            break;
        m_lHintMarkers[AXIS_ROWS].at(row)->setVisible(true);
        clearSelection();
        m_fTimer = 0.0f;
        m_pSelected = m;
        refreshClueLabels();
    }
    return true;
}

void SuspectsMode::onCustomMessage(int id)
{
    TVK_TRACE();
    switch (id) {
    case MSG_COMPLETE:
        completeScene();
        return;
    case MSG_CONTINUE:
        // Continue counts only during the memorise state.
        if (m_nState == STATE_MEMORISE)
            onContinue();
        return;
    default:
        PlayMode::onCustomMessage(id);
    }
}

// Runs once. The statistics go in the order swaps, then hints used.
void SuspectsMode::completeScene()
{
    TVK_TRACE();
    if (m_bFinished)
        return;
    TVK::List<int> statistics;
    statistics.append(m_nSwaps);
    statistics.append(m_nHintsUsed);
    finishScene(SummaryMode::KIND_SUSPECTS, statistics);
}
