#include "caseinfo.h"

#include "casemap.h"
#include "dvdialogs.h"
#include "dvhelpers.h"
#include "dvlimits.h"
#include "dvplayer.h"
#include "scriptlinereader.h"
#include "selectcase.h"

#include "actioncontrollers.h"
#include "audiodriver.h"
#include "flashsprite.h"
#include "gameapp.h"
#include "helpers.h"
#include "keycodes.h"
#include "spritecontroller.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"

// The case list, a token file ("#" comments, blank-separated tokens, the
// keyword compared lower-cased, any other keyword refused). Each line
// but "case" describes the book of the last "case" line above it:
//   case <id 1..16> <left> <top> <right> <bottom>
//   title <flag> <x> <y> <text...>   flag "true" (exactly) opens the book;
//                                    (x, y) centres the title on the shelf;
//                                    text is the title and the book's text
//   book <text...>                   the book's text alone
//   description <text...>            inner spacing kept
//   timelimitsec <seconds>
//   hints <count>
// In texts a backslash followed by "n" is a line break.

const char* const CASE_LIST_NAME = "cases.txt";

namespace {

const int32_t CASE_COUNT = 16;

class CaseListReader {
public:
    CaseListReader(const TVK::String& text, const TVK::String& fileName, TVK::List<CaseBook*>& books)
        : m_reader(text, fileName, "case list"), m_books(books), m_pBook(nullptr)
    {
    }

    void read()
    {
        TVK_TRACE();
        while (m_reader.nextLine()) {
            const TVK::List<TVK::String>& tokens = m_reader.getTokens();
            if (tokens.size() == 0)
                continue;
            const TVK::String keyword = tokens.at(0).toLower();
            if (keyword == "case")
                readCase();
            else if (keyword == "title")
                readTitle();
            else if (keyword == "book")
                book(keyword)->m_sBookText = lineBreaks(m_reader.getRest(1).trim());
            else if (keyword == "description")
                book(keyword)->m_sDescription = m_reader.getLine().mid(keyword.length()).trim();
            else if (keyword == "timelimitsec")
                book(keyword)->m_nTimeLimit = timeLimit(keyword);
            else if (keyword == "hints")
                book(keyword)->m_nStartHints = bounded(keyword, 0, Limits::MAX_COUNT);
            else
                m_reader.failUnknownKeyword();
        }
    }

private:
    // The clock and the counters show no more than play can reach.
    int32_t bounded(const TVK::String& keyword, int32_t low, int32_t high) const
    {
        const int32_t value = m_reader.integerAt(1, keyword);
        const int32_t held = Limits::clamp(value, low, high);
        if (held != value)
            GameApp::log("WARNING : %s%s %d held at %d\n", m_reader.where().c_str(), keyword.c_str(), value, held);
        return held;
    }

    // A clock that starts at 0 or below loses the case before play.
    int32_t timeLimit(const TVK::String& keyword) const
    {
        const int32_t seconds = m_reader.integerAt(1, keyword);
        if (seconds <= 0)
            m_reader.fail(TVK::String::format("\"%s\" %d: a case needs a time limit above 0 seconds",
                                              keyword.c_str(), seconds));
        return bounded(keyword, 1, Limits::MAX_CLOCK_SECONDS);
    }

    CaseBook* book(const TVK::String& keyword) const
    {
        if (!m_pBook)
            m_reader.fail(TVK::String::format("\"%s\" line before the first \"case\" line", keyword.c_str()));
        return m_pBook;
    }

    static TVK::String lineBreaks(const TVK::String& text) { return text.replaceAll("\\n", "\n"); }

    void readCase()
    {
        TVK_TRACE();
        m_reader.needTokens(6, "a number and four edges");
        const int32_t id = m_reader.integerAt(1, "case");
        // The shelf and the profile index their case lists by this number.
        if (id < 1 || id > CASE_COUNT)
            m_reader.fail(TVK::String::format("case number %d is outside 1 to %d", id, CASE_COUNT));
        const int32_t left = m_reader.integerAt(2, "case");
        const int32_t top = m_reader.integerAt(3, "case");
        const int32_t right = m_reader.integerAt(4, "case");
        const int32_t bottom = m_reader.integerAt(5, "case");
        // The rectangle is the book's click area and the size of its title
        // pictures.
        if (left == right || top == bottom)
            m_reader.fail(TVK::String::format("the book of case %d has an empty rectangle", id));
        m_pBook = addCaseBook(m_books, id, left, top, right, bottom);
    }

    void readTitle()
    {
        TVK_TRACE();
        CaseBook* record = book("title");
        m_reader.needTokens(4, "a flag and a position");
        record->m_bUnlocked = m_reader.getTokens().at(1).trim() == "true";
        record->m_titlePos = Point(m_reader.floatAt(2, "title"), m_reader.floatAt(3, "title"));
        record->m_sTitle = lineBreaks(m_reader.getRest(4).trim());
        record->m_sBookText = record->m_sTitle;
    }

    ScriptLineReader m_reader;
    TVK::List<CaseBook*>& m_books;
    CaseBook* m_pBook;  // the book of the last "case" line
};

} // namespace

CaseBook::CaseBook()
    : m_nId(0), m_bUnlocked(false), m_nTimeLimit(DEFAULT_TIME_LIMIT), m_nStartHints(0), m_bCompleted(false),
      m_bHatFound(false)
{
}

CaseBook* addCaseBook(TVK::List<CaseBook*>& books, int32_t id, int32_t left, int32_t top, int32_t right,
                      int32_t bottom)
{
    TVK_TRACE();
    CaseBook* book = new CaseBook();
    book->m_nId = id;
    book->m_rect = Rect(left, top, right, bottom);
    books.append(book);
    return book;
}

CaseBook* findCaseBook(const TVK::List<CaseBook*>& books, int32_t id)
{
    TVK_TRACE();
    for (TVK::List<CaseBook*>::Node* n = books.getHead(); n; n = n->next) {
        if (n->value->m_nId == id)
            return n->value;
    }
    return nullptr;
}

void readCaseList(const TVK::String& text, const TVK::String& fileName, TVK::List<CaseBook*>& books)
{
    TVK_TRACE();
    CaseListReader(text, fileName, books).read();
}

void loadCaseList(TVK::List<CaseBook*>& books)
{
    TVK_TRACE();
    GameApp* pApp = GameApp::getApp();
    TVK_ASSERT(pApp);
    TVK::SmartPtr<TVK::Resource> resource = pApp->getResource(CASE_LIST_NAME);
    readCaseList(resource->asText(CASE_LIST_NAME), CASE_LIST_NAME, books);
}

// ---- The case book page

namespace {

const int32_t SCREEN_WIDTH = 800;
const int32_t SCREEN_HEIGHT = 600;

// The pages of "case_book_6", relative to its top-left corner.
const Rect LEFT_PAGE(98, 94, 393, 466, false);
const Rect RIGHT_PAGE(406, 97, 681, 476, false);
// The title stands this far above the left page's centre.
const int32_t TITLE_RAISE = 120;
const int32_t TEXT_LINES = 10;
const int32_t TIME_LIMIT_LINES = 2;
const int32_t TIME_LIMIT_Y = 343;
// The description is fitted into this box from this size down, and wrapped
// to its width: the right page's frame stands at x 408 and 684.
const int32_t DESCRIPTION_X = 416;
const int32_t DESCRIPTION_Y = 150;
const int32_t DESCRIPTION_WIDTH = 258;
const int32_t DESCRIPTION_HEIGHT = 180;
const int32_t DESCRIPTION_FONT_SIZE = 20;
const char* const DESCRIPTION_FONT = "garamond.ttf";

const int32_t PAGE_DEPTH = 2;
const int32_t STAMP_DEPTH = 3;
const Point HAT_SPOT(124.0f, 85.0f);
const Point HAT_STAMP(131.0f, 84.0f);
const Point SIGNATURE(47.0f, -150.0f);
const Point BEST_SCORE(129.0f, 350.0f);
const Point BEST_TIME(129.0f, 330.0f);

// The page's sprites fade in once the book has opened far enough.
const float FADE_IN_DELAY = 0.5f;
const float FADE_IN_SECONDS = 0.3f;
const float FADE_OUT_SECONDS = 0.3f;
const float RESULT_FADE_SECONDS = 0.5f;
// After a solved case the old results fade out, then the new ones in.
const float OLD_RESULTS_DELAY = 2.0f;
const float NEW_RESULTS_AFTER_OLD = 2.5f;
const float NEW_RESULTS_DELAY = 2.0f;
// Long enough for any signature to be written out.
const float SIGNATURE_DONE = 1000.0f;
// The map's pictures loaded per frame while the page is read: all of them
// well within the book's opening, none long enough to stall a frame.
const int32_t PREPARED_PER_FRAME = 2;

TVK::SmartPtr<CustomButton> addButton(GameMode* mode, int32_t id, const char* normal, const char* pushed,
                                      const char* highlight, const char* disabled, int32_t x, int32_t y)
{
    TVK::SmartPtr<CustomButton> button(new CustomButton(id, normal, pushed, highlight, disabled));
    button->setPosition(x, y);
    button->setDepth(PAGE_DEPTH);
    mode->addMouseSprite(TVK::SmartPtr<Sprite>(button.get()));
    return button;
}

void fadeIn(const TVK::SmartPtr<Sprite>& sprite, float delay, float seconds)
{
    sprite->setOpacity(0.0f);
    sprite->addController(new SCDelayController(delay, new SCLinearFade(0.0f, 1.0f, seconds)));
}

}  // namespace

CaseInfo::CaseInfo(CaseBook* record, SelectCase* shelf, int32_t shelfMessage)
    : GameMode(GameApp::MODE_SEE_THROUGH),
      m_pCaseBook(record),
      m_bMapStarted(false),
      m_eState(STATE_IDLE),
      m_pShelf(shelf),
      m_nShelfMessage(shelfMessage),
      m_bStartPending(false)
{
    TVK_ASSERT(record);
}

void CaseInfo::onBeginMode()
{
    TVK_TRACE();
    GameApp* app = getApp();
    DravonikPlayer* player = currentPlayer();
    getApp()->playSample(getSample("sfx_case_select"), 0, -1);

    TVK::SmartPtr<Sprite> page(new Sprite("case_book_6", 0, 0, 0));
    const int32_t originX = (SCREEN_WIDTH - page->getImage()->getWidth()) / 2;
    const int32_t originY = (SCREEN_HEIGHT - page->getImage()->getHeight()) / 2;
    page->setPosition(originX, originY);
    addSprite(page);
    addSprite(new Sprite("case_book_silhoutte", 0, 0, 1));

    if (player->m_bCaseInProgress && player->m_nCurrentCase == m_pCaseBook->m_nId)
        m_pStartButton = addButton(this, CMD_START, "btn_continuecase_normal", "btn_continuecase_normal",
                                   "btn_continuecase_highlight", "btn_continuecase_normal", 446, 435);
    else
        m_pStartButton = addButton(this, CMD_START, "startcase_active", "startcase_pushed", "startcase_highlight",
                                   "startcase_disabled", 466, 435);
    addButton(this, CMD_CLOSE, "close_active", "close_pushed", "close_highlight", "close_active", 616, 102);

    TVK::SmartPtr<Label> title(
        new Label(m_pCaseBook->m_sTitle.c_str(), 0, 0, PAGE_DEPTH, LEFT_PAGE.getWidth(), false));
    title->setLineCount(TEXT_LINES);
    title->setStyle("Dravonik::BookCaseTitle");
    title->setPosition(originX + (LEFT_PAGE.left + LEFT_PAGE.right) / 2 - title->getWidth() / 2,
                       originY + (LEFT_PAGE.top + LEFT_PAGE.bottom) / 2 - title->getHeight() / 2 - TITLE_RAISE);
    addSprite(TVK::SmartPtr<Sprite>(title.get()));

    TVK::SmartPtr<Label> description(
        new Label(m_pCaseBook->m_sDescription.c_str(), 0, 0, PAGE_DEPTH, DESCRIPTION_WIDTH, false));
    description->setLineCount(TEXT_LINES);
    description->setFont(fitFontToRect(m_pCaseBook->m_sDescription.c_str(),
                                       Rect(0, 0, DESCRIPTION_WIDTH, DESCRIPTION_HEIGHT, false),
                                       DESCRIPTION_FONT_SIZE, DESCRIPTION_FONT));
    description->setTextColor(Color(0, 0, 0, 255));
    description->setPosition(DESCRIPTION_X, DESCRIPTION_Y);
    addSprite(TVK::SmartPtr<Sprite>(description.get()));

    const TVK::String limit = formatTableText(getString("TimeLimitFmt"), "d", m_pCaseBook->m_nTimeLimit / 60);
    TVK::SmartPtr<Label> timeLimit(new Label(limit.c_str(), 0, 0, PAGE_DEPTH, RIGHT_PAGE.getWidth(), false));
    timeLimit->setLineCount(TIME_LIMIT_LINES);
    timeLimit->setStyle("Dravonik::BookCaseTime");
    timeLimit->setPosition(originX + RIGHT_PAGE.left, originY + TIME_LIMIT_Y);
    addSprite(TVK::SmartPtr<Sprite>(timeLimit.get()));

    m_bMapStarted = false;
    m_eState = STATE_IDLE;
    addSprite(new Sprite("book_casesolved_hatspot", HAT_SPOT, PAGE_DEPTH));
    if (player->m_lHatFound.at(m_pCaseBook->m_nId - 1)) {
        m_pHatStamp = new Sprite("book_casesolved_hat", HAT_STAMP, STAMP_DEPTH);
        addSprite(m_pHatStamp);
    }
    if (wasSolved()) {
        addSignature();
        m_pSignature->update(SIGNATURE_DONE);
        showBestResults(false, 0.0f);
    }

    const TVK::List<TVK::SmartPtr<Sprite>> sprites = getSprites();
    for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = sprites.getHead(); n; n = n->next)
        fadeIn(n->value, FADE_IN_DELAY, FADE_IN_SECONDS);

    m_pBook = new AnimSprite(app->getAnimation("case_book.anim"), 0, 0, 0);
    addSprite(TVK::SmartPtr<Sprite>(m_pBook.get()));
    m_pBook->play("open", 0.0f, -1);

    m_bStartPending = false;
    m_lImagesToLoad.clear();
    m_lAnimationsToLoad.clear();
    CaseMap::listScreenResources(m_lImagesToLoad, m_lAnimationsToLoad);
    // A continued case resumes its place instead of the opening movie.
    if (!(player->m_bCaseInProgress && player->m_nCurrentCase == m_pCaseBook->m_nId)) {
        const TVK::String movie = CaseMap::findOpeningCutscene(m_pCaseBook->m_nId);
        const TVK::String file = movie.isEmpty() ? TVK::String() : app->getResourceFileName(movie + ".swf");
        if (!file.isEmpty())
            FlashSprite::prepareMovie(file);
    }
}

void CaseInfo::onEndMode()
{
    TVK_TRACE();
    GameMode::onEndMode();
    m_lPreparedImages.clear();
    m_lPreparedAnimations.clear();
    // Not waited for: the next page lets go of it, or the map's movie takes it.
    if (FlashSprite::isMovieReady())
        FlashSprite::dropPreparedMovie();
}

bool CaseInfo::isMapPrepared() const
{
    // Not the movie: counted in frames, the page's wait stays the same on
    // any machine, and a worker still parsing by then has little left, for
    // which the cut-scene waits.
    return m_lImagesToLoad.isEmpty() && m_lAnimationsToLoad.isEmpty();
}

void CaseInfo::prepareMap()
{
    TVK_TRACE();
    GameApp* app = getApp();
    for (int32_t i = 0; i < PREPARED_PER_FRAME; ++i) {
        // A picture that fails to load is left for the map to report.
        if (!m_lImagesToLoad.isEmpty()) {
            const TVK::String name = m_lImagesToLoad.takeFirst();
            try {
                m_lPreparedImages.append(app->getImage(name));
            } catch (const TVK::Exception&) {
            }
        } else if (!m_lAnimationsToLoad.isEmpty()) {
            const TVK::String name = m_lAnimationsToLoad.takeFirst();
            try {
                m_lPreparedAnimations.append(app->getAnimation(name));
            } catch (const TVK::Exception&) {
            }
        }
    }
}

void CaseInfo::startMap()
{
    TVK_TRACE();
    m_bStartPending = false;
    m_pCaseBook->m_bCompleted = false;
    m_pCaseBook->m_bHatFound = false;
    m_bMapStarted = true;
    getApp()->pushMode(new CaseMap(m_pCaseBook));
    // The map holds what it uses now; an opening movie was taken by its mode.
    m_lPreparedImages.clear();
    m_lPreparedAnimations.clear();
    FlashSprite::dropPreparedMovie();
}

void CaseInfo::showBestResults(bool fade, float delay)
{
    TVK_TRACE();
    DravonikPlayer* player = currentPlayer();
    const int32_t index = m_pCaseBook->m_nId - 1;
    const TVK::String score = TVK::String::formatNumber(player->m_nBestScore[index], getString("ThousandSep"));
    const int32_t seconds = player->m_nBestTime[index];
    m_pBestScoreLabel = new Label(formatTableText(getString("CI_BestScoreFmt"), "s", score.c_str()).c_str(),
                                  BEST_SCORE, PAGE_DEPTH);
    m_pBestTimeLabel = new Label(
        formatTableText(getString("CI_BestTimeFmt"), "dd", seconds / 60, seconds % 60).c_str(), BEST_TIME,
        PAGE_DEPTH);
    for (const TVK::SmartPtr<Label>& label : {m_pBestScoreLabel, m_pBestTimeLabel}) {
        label->setStyle("Dravonik::BookCaseTime");
        addSprite(TVK::SmartPtr<Sprite>(label.get()));
        if (fade)
            fadeIn(TVK::SmartPtr<Sprite>(label.get()), delay, RESULT_FADE_SECONDS);
    }
}

void CaseInfo::onBecomeTop()
{
    TVK_TRACE();
    if (!m_bMapStarted)
        return;
    // Once per case started here.
    m_bMapStarted = false;
    if (!m_pCaseBook->m_bCompleted) {
        endMode();
        return;
    }
    GameApp* app = getApp();
    DravonikPlayer* player = currentPlayer();
    if (m_pShelf)
        m_pShelf->onCustomMessage(m_nShelfMessage);
    m_eState = STATE_SIGNING;
    getApp()->playSample(getSample("vek148"), 0, -1);
    if (m_pSignature)
        removeSprite(TVK::SmartPtr<Sprite>(m_pSignature.get()));
    addSignature();
    m_pStartButton->setEnabled(false);
    m_pStartButton->setVisible(false);

    if (m_pCaseBook->m_nId < DravonikPlayer::CASE_COUNT)
        player->m_lCaseUnlocked.set(m_pCaseBook->m_nId, true);
    else
        player->m_bLastCaseSolved = true;

    float delay = NEW_RESULTS_DELAY;
    if (m_pBestScoreLabel) {
        for (const TVK::SmartPtr<Label>& label : {m_pBestScoreLabel, m_pBestTimeLabel}) {
            label->addController(
                new SCDelayController(OLD_RESULTS_DELAY, new SCLinearFade(1.0f, 0.0f, RESULT_FADE_SECONDS)));
            label->addController(new SCRemoveWhenDone());
        }
        delay = NEW_RESULTS_AFTER_OLD;
    }
    showBestResults(true, delay);

    if (g_pPlayerManager)
        g_pPlayerManager->savePlayers();
    // The profiles stay in memory: the next save point writes them.
    try {
        app->writeSettings();
    } catch (const TVK::Exception& e) {
        GameApp::log("G: ** Settings not saved ** %s\n", e.getMessage());
    }
}

void CaseInfo::update(float dt)
{
    if (m_pBook)
        m_pBook->update(dt);
    if (m_eState == STATE_IDLE && !m_bMapStarted) {
        // The map opens in a frame of its own, not after the last loads.
        if (m_bStartPending && isMapPrepared())
            startMap();
        else
            prepareMap();
    }
    if (m_eState == STATE_SIGNING && m_pSignature) {
        m_pSignature->update(dt);
        if (!m_pSignature->isPlaying()) {
            m_pCaseBook->m_bCompleted = false;
            if (m_pCaseBook->m_bHatFound) {
                // A hat found in an earlier run is stamped already.
                if (!m_pHatStamp) {
                    m_pHatStamp = new Sprite("book_casesolved_hat", HAT_STAMP, STAMP_DEPTH);
                    m_pHatStamp->setOpacity(0.0f);
                    m_pHatStamp->addController(new SCLinearFade(0.0f, 1.0f, RESULT_FADE_SECONDS));
                    addSprite(m_pHatStamp);
                }
                m_pCaseBook->m_bHatFound = false;
            }
            m_eState = STATE_SIGNED;
        }
    }
    if (m_eState == STATE_CLOSING && m_pBook && !m_pBook->isPlaying())
        endMode();
}

bool CaseInfo::onKeyUp(int key, int modifiers)
{
    if (key == Key::ESCAPE) {
        endMode();
        return true;
    }
    return GameMode::onKeyUp(key, modifiers);
}

void CaseInfo::onCustomMessage(int id)
{
    TVK_TRACE();
    GameApp* app = getApp();
    switch (id) {
    case CMD_START:
        if (m_eState != STATE_IDLE)
            break;
        if (isOtherCaseInProgress())
            app->pushMode(new DVAbandonCase(this, CMD_START_NOW));
        else
            onCustomMessage(CMD_START_NOW);
        break;
    case CMD_START_NOW:
        if (m_eState != STATE_IDLE || m_bStartPending)
            break;
        if (isOtherCaseInProgress())
            currentPlayer()->resetCase();
        if (isMapPrepared())
            startMap();
        else
            m_bStartPending = true;
        break;
    case CMD_CLOSE: {
        if (m_eState == STATE_CLOSING)
            break;
        m_bStartPending = false;
        m_pBook->play("close", 0.0f, -1);
        getApp()->playSample(getSample("sfx_case_select"), 0, -1);
        m_eState = STATE_CLOSING;
        const TVK::List<TVK::SmartPtr<Sprite>> sprites = getSprites();
        for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = sprites.getHead(); n; n = n->next)
            n->value->addController(new SCLinearFade(1.0f, 0.0f, FADE_OUT_SECONDS));
        // The book closes but stays in sight.
        m_pBook->removeAllControllers();
        break;
    }
    default:
        break;
    }
}

bool CaseInfo::isOtherCaseInProgress() const
{
    const DravonikPlayer* player = currentPlayer();
    return player->m_bCaseInProgress && player->m_nCurrentCase != m_pCaseBook->m_nId;
}

bool CaseInfo::wasSolved() const
{
    const DravonikPlayer* player = currentPlayer();
    if (m_pCaseBook->m_nId < DravonikPlayer::CASE_COUNT)
        return player->m_lCaseUnlocked.at(m_pCaseBook->m_nId);
    return player->m_bLastCaseSolved;
}

void CaseInfo::addSignature()
{
    m_pSignature = new AnimSprite(getApp()->getAnimation("book_signature.anim"), SIGNATURE, STAMP_DEPTH);
    addSprite(TVK::SmartPtr<Sprite>(m_pSignature.get()));
}
