/*
 * Runs a pairs game. MemoryTable keeps the rules by card index: found and turned flags, optional
 * timed doors, a two-card selection and a judging delay. It records what happened as a queue of
 * events. PuzzleMemory lays out and shuffles the card sprites and passes each left click to the
 * table as a card index. After every click and every frame, syncCards drains the events to play
 * sounds, fade found faces and report the solve. The table is rebuilt in onBeginMode, and its
 * indices follow the order of m_lCards.
 */
#include "pz-memory.h"

#include "clockmanager.h"
#include "uimanager.h"

#include "audiodriver.h"
#include "custombutton.h"
#include "gameapp.h"
#include "image.h"
#include "sprite.h"
#include "spritecontroller.h"

#include "tvk2/error.h"

namespace {

const int LEFT_BUTTON = 1;
const float FADE_SECONDS = 0.5f;

}  // namespace

// ---- MemoryTable

constexpr float MemoryTable::DOOR_SECONDS;

MemoryTable::MemoryTable(const std::vector<TVK::String>& names, bool doors, float judgeDelay)
    : m_names(names),
      m_found(names.size(), false),
      m_turned(names.size(), false),
      m_doors(names.size()),
      m_bDoors(doors),
      m_fJudgeDelay(judgeDelay),
      m_nState(IDLE),
      m_nPairsFound(0),
      m_nFirst(-1),
      m_nSecond(-1),
      m_judge(0.0f, 0)
{
    // judge() treats equal names as a pair, so every name needs a partner; with an odd count the
    // last card is always left over.
    TVK_ASSERT(names.size() % 2 == 0);
}

void MemoryTable::event(EventKind kind, int32_t first, int32_t second)
{
    m_lEvents.append(Event{kind, first, second});
}

TVK::List<MemoryTable::Event> MemoryTable::takeEvents()
{
    // Copy, then clear, so each event is handled once even if events are taken twice in one frame.
    TVK::List<Event> events = m_lEvents;
    m_lEvents.clear();
    return events;
}

void MemoryTable::click(int32_t card)
{
    // A card past the end, or one already found, is treated like a click on empty table (-1).
    if (card >= size() || (card >= 0 && m_found[card]))
        card = -1;
    if (m_bDoors)
        clickDoor(card);
    else
        clickInstant(card);
}

void MemoryTable::clickInstant(int32_t card)
{
    // Only IDLE and ONE_SHOWN react, so clicks made while JUDGING are dropped.
    if (m_nState == IDLE) {
        if (card < 0)
            return;
        m_turned[card] = true;
        m_nFirst = card;
        m_nState = ONE_SHOWN;
        event(EVENT_SLIDE);
    } else if (m_nState == ONE_SHOWN) {
        // Every second click plays the slide sound, even one on empty table.
        event(EVENT_SLIDE);
        if (card >= 0 && card != m_nFirst) {
            m_turned[card] = true;
            m_nSecond = card;
            m_nState = JUDGING;
            // The judge timer restarts, so both faces stay up for m_fJudgeDelay before judge()
            // runs.
            m_judge.setPeriod(m_fJudgeDelay, true);
        } else {
            // Empty table or the same card: it turns back.
            m_turned[m_nFirst] = false;
            m_nState = IDLE;
        }
    }
}

void MemoryTable::startDoor(int32_t card, int32_t state)
{
    Door& d = m_doors[card];
    d.state = state;
    d.timer.setPeriod(DOOR_SECONDS, true);
}

void MemoryTable::clickDoor(int32_t card)
{
    // With doors, a click on empty table does nothing, unlike the instant mode.
    if (card < 0)
        return;
    if (m_nState == IDLE) {
        event(EVENT_SLIDE);
        startDoor(card, DOOR_OPENING);
        m_nFirst = card;
        // ONE_SHOWN is set at once, so the second click may come while the first door is still
        // opening.
        m_nState = ONE_SHOWN;
    } else if (m_nState == ONE_SHOWN) {
        event(EVENT_SLIDE);
        if (card != m_nFirst) {
            startDoor(card, DOOR_OPENING);
            m_nSecond = card;
            m_nState = SECOND_OPENING;
        } else {
            // The door turns round where it stands and shuts from there.
            Door& d = m_doors[card];
            // Example: a door 30% open gives progress 0.3 and elapsed 0.7 × DOOR_SECONDS, so the
            // closing door starts from 0.3 open with no jump.
            const float progress = d.state == DOOR_OPENING ? d.timer.getProgress() : d.open;
            d.state = DOOR_CLOSING;
            d.timer.setPeriod(DOOR_SECONDS, true);
            d.timer.setElapsed(DOOR_SECONDS * (1.0f - progress));
            m_nState = FIRST_CLOSING;
        }
    }
}

void MemoryTable::update(float dt)
{
    // The judge timer only runs while JUDGING, but doors move in every state.
    if (m_nState == JUDGING && m_judge.update(dt))
        judge();
    if (m_bDoors)
        moveDoors(dt);
}

void MemoryTable::judge()
{
    if (m_names[m_nFirst] == m_names[m_nSecond]) {
        event(EVENT_LOCK);
        m_found[m_nFirst] = true;
        m_found[m_nSecond] = true;
        event(EVENT_PAIR, m_nFirst, m_nSecond);
        ++m_nPairsFound;
        // The table stays SOLVED and takes no further clicks after the last pair.
        if (allPairsFound()) {
            m_nState = SOLVED;
            event(EVENT_SOLVED);
        } else {
            m_nState = IDLE;
        }
        return;
    }
    event(EVENT_SLIDE);
    if (m_bDoors) {
        startDoor(m_nFirst, DOOR_CLOSING);
        startDoor(m_nSecond, DOOR_CLOSING);
        // MISS_CLOSING leaves clicks unhandled until the doors have shut.
        m_nState = MISS_CLOSING;
    } else {
        m_turned[m_nFirst] = false;
        m_turned[m_nSecond] = false;
        m_nState = IDLE;
    }
}

void MemoryTable::moveDoors(float dt)
{
    for (int32_t card = 0; card < size(); ++card) {
        Door& d = m_doors[card];
        // moved is reset every frame, so it is true only for doors that moved during this update.
        d.moved = false;
        if (d.state == DOOR_STILL)
            continue;
        d.moved = true;
        d.timer.update(dt);
        float p = d.timer.getProgress();
        const bool opening = d.state == DOOR_OPENING;
        if (p >= 1.0f) {
            p = 1.0f;
            d.state = DOOR_STILL;
            // Only the second door finishing its opening starts judging; the first door finishing
            // leaves the table in ONE_SHOWN.
            if (opening && card == m_nSecond && m_nState == SECOND_OPENING) {
                m_judge.setPeriod(m_fJudgeDelay, true);
                m_nState = JUDGING;
            } else if (!opening) {
                // Any door that finishes closing returns the table to IDLE; after a miss both
                // doors started together, so they finish in the same frame.
                m_nState = IDLE;
            }
        }
        // open runs from 0 when shut to 1 when fully open.
        d.open = opening ? p : 1.0f - p;
    }
}

// ---- PuzzleMemory

PuzzleMemory::PuzzleMemory(bool* doneFlag, const char* id)
    : PuzzleMode(doneFlag, id),
      m_pTable(nullptr),
      m_nCardCount(0),
      m_nPictureCount(0),
      m_nColumns(1),
      m_nGridX(0),
      m_nGridY(0),
      m_nStepX(0),
      m_nStepY(0),
      m_nHotspotFlags(9),
      m_nFaceOffsetX(0),
      m_nFaceOffsetY(0),
      m_fJudgeDelay(0.0f),
      m_bDoors(false)
{
}

PuzzleMemory::~PuzzleMemory()
{
    // The puzzle owns the card structs and the table, and deletes both.
    m_lCards.deleteAll();
    delete m_pTable;
}

Point PuzzleMemory::cardPosition(int32_t position) const
{
    // Example: with 4 columns, position 6 is row 1, column 2, so x = 2 × m_nStepX + the
    // background's x + m_nGridX.
    const int32_t row = position / m_nColumns;
    const int32_t column = position % m_nColumns;
    return Point(static_cast<float>(column * m_nStepX + static_cast<int32_t>(m_backgroundPosition.x) + m_nGridX),
                 static_cast<float>(row * m_nStepY + static_cast<int32_t>(m_backgroundPosition.y) + m_nGridY));
}

void PuzzleMemory::onBeginMode()
{
    TVK_TRACE();
    PuzzleMode::onBeginMode();
    TVK_ASSERT(m_nPictureCount > 0 && m_nColumns > 0 && m_lFaceNames.size() == m_nPictureCount);
    TVK::SmartPtr<Image> background = loadImage(m_sBackground);
    m_backgroundPosition = Point(static_cast<float>(487 - background->getWidth() / 2),
                                 static_cast<float>(300 - background->getHeight() / 2));
    addSprite(new Sprite(background, m_backgroundPosition, 0));

    m_lCards.deleteAll();
    for (int32_t i = 0; i < m_nCardCount; ++i) {
        // Names cycle through the pictures: 12 cards over 6 pictures use each picture twice, which
        // makes the pairs.
        const TVK::String& name = m_lFaceNames.at(i % m_nPictureCount);
        TVK::SmartPtr<Image> face = loadImage(name)->clone();
        face->alignHotspot(m_nHotspotFlags);
        TVK::SmartPtr<Image> back = loadImage(m_sBack)->clone();
        back->alignHotspot(m_nHotspotFlags);
        MemoryPiece* card = new MemoryPiece;
        card->face = new Sprite(face, 0, 0, FACE_DEPTH);
        card->back = new Sprite(back, 0, 0, BACK_DEPTH);
        card->name = name;
        addSprite(card->face);
        addSprite(card->back);
        // Prepending leaves the list in reverse creation order; the shuffle below reorders it
        // anyway.
        m_lCards.prepend(card);
    }
    const int32_t n = m_lCards.size();
    // Makes n swaps of two random positions, skipping a swap whenever both draws are the same.
    for (int32_t k = 0; k < n; ++k) {
        const int32_t a = m_shuffleRandom.nextInt(0, n - 1);
        const int32_t b = m_shuffleRandom.nextInt(0, n - 1);
        if (a != b)
            m_lCards.swap(a, b);
    }
    std::vector<TVK::String> names;
    // Positions and names follow the shuffled list, so grid place i, m_lCards index i and table
    // card i are the same card.
    for (int32_t i = 0; i < n; ++i) {
        MemoryPiece* card = m_lCards.at(i);
        const Point at = cardPosition(i);
        // The face sits at the back's spot shifted by the face offset.
        card->face->setPosition(static_cast<int32_t>(at.x) + m_nFaceOffsetX, static_cast<int32_t>(at.y) + m_nFaceOffsetY);
        card->back->setPosition(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
        names.push_back(card->name);
    }
    // The old table is deleted, so entering the mode again starts with no found pairs.
    delete m_pTable;
    m_pTable = new MemoryTable(names, m_bDoors, m_fJudgeDelay);
    onCardsLaid();
}

int32_t PuzzleMemory::indexOf(const MemoryPiece* card) const
{
    for (int32_t i = 0; i < m_lCards.size(); ++i)
        if (m_lCards.at(i) == card)
            return i;
    // A null card yields -1, which the table treats as a click on empty table.
    return -1;
}

MemoryPiece* PuzzleMemory::cardAt(int x, int y) const
{
    for (const TVK::ListNode<MemoryPiece*>* n = m_lCards.getHead(); n; n = n->next)
        if (!n->value->found && n->value->back->containsPointInt(x, y))
            return n->value;
    return nullptr;
}

bool PuzzleMemory::onMouseButtonDown(int button, int x, int y)
{
    TVK_TRACE();
    // Clicks do nothing before a table exists or after the solve.
    if (button != LEFT_BUTTON || !m_pTable || m_bSolved)
        return true;
    m_pTable->click(indexOf(cardAt(x, y)));
    // Events are drained straight after the click, so the sound plays with it.
    syncCards();
    return true;
}

void PuzzleMemory::syncCards()
{
    GameApp* app = getApp();
    const TVK::List<MemoryTable::Event> events = m_pTable->takeEvents();
    for (const TVK::ListNode<MemoryTable::Event>* n = events.getHead(); n; n = n->next) {
        const MemoryTable::Event& e = n->value;
        switch (e.kind) {
        case MemoryTable::EVENT_SLIDE:
            app->playSample(getSample("sfx_puzzle_piece_slide"), 0, -1);
            break;
        case MemoryTable::EVENT_LOCK:
            app->playSample(getSample("sfx_puzzle_piece_lock"), 0, -1);
            break;
        case MemoryTable::EVENT_PAIR:
            // Both cards of the pair are marked found, so cardAt ignores them, and their faces
            // fade out.
            for (int32_t card : {e.first, e.second}) {
                MemoryPiece* piece = m_lCards.at(card);
                piece->found = true;
                piece->face->addController(new SCLinearFade(1.0f, 0.0f, FADE_SECONDS));
            }
            break;
        case MemoryTable::EVENT_SOLVED:
            onSolved();
            break;
        }
    }
    // Without doors, each back is hidden exactly while its card is turned; with doors, the backs
    // are left alone here.
    if (!m_pTable->hasDoors())
        for (int32_t i = 0; i < m_lCards.size(); ++i)
            m_lCards.at(i)->back->setVisible(!m_pTable->isTurned(i));
}

void PuzzleMemory::update(float dt)
{
    PuzzleMode::update(dt);
    // Ended by a time-out or its completion: nothing left to judge.
    if (getState() != STATE_RUNNING || !m_pTable)
        return;
    // The table advances and its events are drained every frame, so judging and door results show
    // without a click.
    m_pTable->update(dt);
    syncCards();
}
