/*
 * Builds and runs the case shelf. onBeginMode loads the case list into m_lBooks, draws three title
 * pictures for each book (open, locked and highlight), and adds the background, smoke, pipe,
 * buttons, tubes and hats counter. It may also push the page of a case already in progress.
 * refreshBooks matches each book's lock state and ribbon to the current profile, and
 * highlightBooks swaps the picture of the open book under the pointer; both run again each time
 * the shelf becomes top. A click on an open book pushes its CaseInfo page with CMD_HATS, and
 * onCustomMessage answers that command by recounting the hats.
 */
#include "selectcase.h"

#include "dvhelpers.h"
#include "dvplayer.h"
#include "helpmode.h"
#include "mastermindmode.h"
#include "tipmode.h"

#include "actioncontrollers.h"
#include "animsprite.h"
#include "audiodriver.h"
#include "custombutton.h"
#include "font.h"
#include "gameapp.h"
#include "image.h"
#include "keycodes.h"
#include "modetransition.h"

#include "tvk2/error.h"

#include <cstdio>

namespace {

// Layer values given to the shelf's sprites; the buttons and the hats counter share level 4.
const int32_t BACKGROUND_DEPTH = 0;
const int32_t SMOKE_DEPTH = 1;
const int32_t TUBES_DEPTH = 2;
const int32_t TITLE_DEPTH = 3;
const int32_t BUTTON_DEPTH = 4;
const int32_t HATS_DEPTH = 4;
const int32_t RIBBON_DEPTH = 5;
const int32_t TOOLTIP_DEPTH = 6;
const int32_t PIPE_DEPTH = 7;

// Title colours: the drop shadow of every title, then the text of the open, locked and highlight
// pictures.
const Color TITLE_SHADOW(128, 128, 128, 255);
const Color TITLE_OPEN(250, 200, 60, 255);
const Color TITLE_LOCKED(0, 0, 0, 255);
const Color TITLE_HIGHLIGHT(250, 230, 170, 255);
// A locked book lies in shadow with a padlock on its spine below the title,
// centred on this share of its height.
const Color LOCKED_SHADE(10, 6, 2, 150);
const char* const LOCK_PICTURE = "case_book_lock";
// Worked example: on a 200-pixel-high book the lock is centred on row 152, so a 40-pixel lock
// starts at row 132.
const int32_t LOCK_CENTRE_PERCENT = 76;

// The ribbon hangs from the book's centre by this offset.
const int32_t RIBBON_DX = -29;
const int32_t RIBBON_DY = 24;
// The hats counter is centred on this x.
const int32_t HATS_X = 23;
// Index of the shelf tip in the profile's shown-tips list, then the tip's screen position.
const int32_t HATS_Y = 521;
const int32_t TIP_SHELF = 0;
const int32_t TIP_X = 400;
const int32_t TIP_Y = 300;
// The tooltip sits this far right of and below the pointer, never passes x 795, gets a border of 2
// pixels and a backing of alpha 192.
const int32_t TOOLTIP_DX = 25;
const int32_t TOOLTIP_DY = 15;
const int32_t TOOLTIP_RIGHT = 795;
const int32_t TOOLTIP_BORDER = 2;
const int32_t TOOLTIP_ALPHA = 192;

// Half-open test: a point on rect.right or rect.bottom is outside, so neighbouring rectangles
// never both hold it.
bool inside(const Rect& rect, int32_t x, int32_t y)
{
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

// A solved case has its next case open; the last case keeps its own flag.
bool isSolved(const DravonikPlayer* player, int32_t id)
{
    // Book ids start at 1, so index id is the flag of the following book; for example, id 3 reads
    // index 3, which refreshBooks uses as book 4's flag. Ids from CASE_COUNT up read the last-case
    // flag.
    return id < DravonikPlayer::CASE_COUNT ? player->m_lCaseUnlocked.at(id) : player->m_bLastCaseSolved;
}

}  // namespace

SelectCase::SelectCase() : GameMode(GameApp::MODE_ACTIVE)
{
}

SelectCase::~SelectCase()
{
    // The shelf owns the CaseBook records, so deleting them here ends every borrower's pointer.
    m_lBooks.deleteAll();
}

void SelectCase::onBeginMode()
{
    TVK_TRACE();
    GameApp* app = getApp();
    app->purgeAnimationCache();
    app->purgeImageCache();
    // Cleared so that a quit flag left from an earlier case does not make onBecomeTop close this
    // new shelf.
    g_bQuitCase = false;
    // Cached now so that the case book page opens at once.
    app->getAnimation("case_book.anim");
    getSample("sfx_case_select");

    addSprite(new Sprite("case_selection_screen_bg", 0, 0, BACKGROUND_DEPTH));
    // refreshBooks walks m_lBooks, so it must follow loadCases; it then matches the pictures to
    // the profile.
    loadCases();
    refreshBooks();

    TVK::SmartPtr<AnimSprite> smoke(new AnimSprite(app->getAnimation("pipe_smoke.anim"), 0, 0, SMOKE_DEPTH));
    smoke->addController(new SCPlayAnimation(false));
    addSprite(TVK::SmartPtr<Sprite>(smoke.get()));
    addSprite(new Sprite("case_selection_pipe", 0, 0, PIPE_DEPTH));

    // Both buttons sit at x 705, at y 515 and 555; the normal picture is also passed as the last
    // CustomButton picture.
    const struct {
        int32_t id;
        const char* normal;
        const char* pushed;
        const char* highlight;
        int32_t y;
    } buttons[] = {{CMD_MENU, "menu", "menu_dn", "menu_ov", 515}, {CMD_HELP, "help", "help_dn", "help_ov", 555}};
    for (const auto& b : buttons) {
        TVK::SmartPtr<Sprite> button(new CustomButton(b.id, b.normal, b.pushed, b.highlight, b.normal));
        button->setPosition(705, b.y);
        button->setDepth(BUTTON_DEPTH);
        addMouseSprite(button);
    }

    // The tubes start in the picture that matches the current hats; onBecomeTop switches them once
    // the last hat is found.
    m_pTubes = new Sprite(allHatsFound() ? "CS_tubes_unlocked" : "CS_tubes_locked", 0, 0, TUBES_DEPTH);
    addSprite(m_pTubes);
    highlightBooks();
    m_pTooltip.reset();

    DravonikPlayer* player = currentPlayer();
    // The page is pushed before the hats label exists; showHatsCount returns early while
    // m_pHatsLabel is null, so CMD_HATS does no harm then.
    if (player->m_bCaseInProgress) {
        // A case the list no longer holds cannot be continued.
        if (CaseBook* book = findBook(player->m_nCurrentCase))
            app->pushMode(new CaseInfo(book, this, CMD_HATS));
        else
            player->resetCase();
    }

    m_pHatsLabel = new Label("", 0, 0, HATS_DEPTH);
    m_pHatsLabel->setFont(getStyle("Dravonik::HatsFoundText"));
    addSprite(TVK::SmartPtr<Sprite>(m_pHatsLabel.get()));
    showHatsCount();
}

void SelectCase::loadCases()
{
    TVK_TRACE();
    loadCaseList(m_lBooks);
    // A copy: the theme's own font stays as other screens use it.
    TVK::SmartPtr<Font> font = getStyle("Dravonik::BookTitle")->clone();
    font->setAlignment(Font::ALIGN_CENTER);
    font->setDrawShadow(true);
    font->setShadowColor(TITLE_SHADOW);
    for (TVK::ListNode<CaseBook*>* n = m_lBooks.getHead(); n; n = n->next) {
        CaseBook* book = n->value;
        makeTitlePictures(book, font);
        // A sprite starts with the open or locked picture, as the record's m_bUnlocked holds it
        // before refreshBooks.
        book->m_pSprite = new Sprite(book->m_bUnlocked ? book->m_pTitleImage : book->m_pLockedImage,
                                     book->m_titlePos, TITLE_DEPTH);
        addSprite(book->m_pSprite);
    }
}

void SelectCase::makeTitlePictures(CaseBook* book, const TVK::SmartPtr<Font>& font)
{
    const struct {
        TVK::SmartPtr<Image>* picture;
        Color color;
    } pictures[] = {{&book->m_pTitleImage, TITLE_OPEN},
                    {&book->m_pLockedImage, TITLE_LOCKED},
                    {&book->m_pHighlightImage, TITLE_HIGHLIGHT}};
    // One font serves every picture of every book, so the text colour is set again before each
    // drawText.
    for (const auto& p : pictures) {
        TVK::SmartPtr<Image> image = createImage(book->m_rect.getWidth(), book->m_rect.getHeight(), true);
        // The locked picture is told apart by the address of its slot.
        const bool locked = p.picture == &book->m_pLockedImage;
        // Only the title's colour would tell a locked book from an open one.
        if (locked)
            image->fill(LOCKED_SHADE);
        font->setTextColor(p.color);
        font->drawText(image, image->getCanvasRect(), book->m_sBookText.c_str());
        if (locked) {
            TVK::SmartPtr<Image> lock = loadImage(LOCK_PICTURE);
            // Worked example: a 120-pixel-wide picture and a 30-pixel-wide lock give x 45.
            image->drawImage(lock.get(), (image->getWidth() - lock->getWidth()) / 2,
                             image->getHeight() * LOCK_CENTRE_PERCENT / 100 - lock->getHeight() / 2);
        }
        // All three pictures have the same size and the same centre alignment, so setImage can
        // swap them without moving the title.
        image->alignHotspot(Font::ALIGN_CENTER);
        *p.picture = image;
    }
}

CaseBook* SelectCase::addBook(int32_t id, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return addCaseBook(m_lBooks, id, left, top, right, bottom);
}

CaseBook* SelectCase::findBook(int32_t id) const
{
    return findCaseBook(m_lBooks, id);
}

void SelectCase::refreshBooks()
{
    TVK_TRACE();
    // The old ribbons go first so that repeated refreshes do not stack ribbons on a book.
    removeSprites(m_lRibbons);
    m_lRibbons.clear();
    const DravonikPlayer* player = currentPlayer();
    // Books pair with the profile's cases by number, as every other user of
    // the profile's lists does.
    for (TVK::ListNode<CaseBook*>* n = m_lBooks.getHead(); n; n = n->next) {
        CaseBook* book = n->value;
        // Book 1 reads index 0 of the profile's unlock list.
        const bool unlocked = player->m_lCaseUnlocked.at(book->m_nId - 1);
        if (unlocked != book->m_bUnlocked) {
            book->m_bUnlocked = unlocked;
            // A record made through addBook has no sprite until loadCases runs.
            if (book->m_pSprite)
                book->m_pSprite->setImage(unlocked ? book->m_pTitleImage : book->m_pLockedImage);
        }
    }
    for (TVK::ListNode<CaseBook*>* n = m_lBooks.getHead(); n; n = n->next) {
        const CaseBook* book = n->value;
        if (!isSolved(player, book->m_nId))
            continue;
        const Rect& r = book->m_rect;
        // Worked example: a rectangle from x 100 to 220 and y 50 to 250 has centre (160, 150), so
        // the ribbon goes to (131, 174).
        TVK::SmartPtr<Sprite> ribbon(new Sprite("solved_ribbon", (r.left + r.right) / 2 + RIBBON_DX,
                                                (r.top + r.bottom) / 2 + RIBBON_DY, RIBBON_DEPTH));
        addSprite(ribbon);
        m_lRibbons.append(ribbon);
    }
}

void SelectCase::highlightBooks()
{
    int x = 0;
    int y = 0;
    // Reads the pointer from the app rather than from an event, so onBecomeTop can call this too.
    getApp()->getMousePos(&x, &y);
    const CaseBook* hovered = bookAt(x, y);
    for (TVK::ListNode<CaseBook*>* n = m_lBooks.getHead(); n; n = n->next) {
        CaseBook* book = n->value;
        // Locked books keep their locked picture and are never highlighted.
        if (book->m_bUnlocked && book->m_pSprite)
            book->m_pSprite->setImage(book == hovered ? book->m_pHighlightImage : book->m_pTitleImage);
    }
}

CaseBook* SelectCase::bookAt(int32_t x, int32_t y) const
{
    // Locked books never match, and with overlapping rectangles the earlier book in list order
    // wins.
    for (TVK::ListNode<CaseBook*>* n = m_lBooks.getHead(); n; n = n->next)
        if (n->value->m_bUnlocked && inside(n->value->m_rect, x, y))
            return n->value;
    return nullptr;
}

void SelectCase::onBecomeTop()
{
    TVK_TRACE();
    GameApp* app = getApp();
    DravonikPlayer* player = currentPlayer();
    // The shelf tip shows once per profile, and not while the shelf is closing after a quit case.
    if (!g_bQuitCase && !player->m_lTipShown.at(TIP_SHELF)) {
        app->pushMode(new TipMode(getString("TIP_00"), TIP_X, TIP_Y));
        player->m_lTipShown.set(TIP_SHELF, true);
    }
    app->playMusic("st_map_menu", 1);
    // The page or the case may have opened or solved cases since the shelf was last on top.
    refreshBooks();
    highlightBooks();
    // The locked picture stays cached while the tubes show it.
    if (allHatsFound() && m_pTubes->getImage() == app->getImage("CS_tubes_locked"))
        m_pTubes->setImageByName("CS_tubes_unlocked");
    // g_bQuitCase asks the shelf to close itself after the refresh.
    if (g_bQuitCase) {
        printf("User exited, leaving bookshelf\n");
        fflush(stdout);
        endMode();
        return;
    }
    showHatsCount();
}

bool SelectCase::onKeyDown(int key, int)
{
    if (key == Key::ESCAPE)
        startTransition(new TrnFadeToBlack());
    return true;
}

bool SelectCase::onMouseMove(int x, int y)
{
    highlightBooks();
    // The tooltip exists only while the pointer is over the tubes.
    if (!m_pTubes || !inside(m_pTubes->getBounds(), x, y)) {
        removeTooltip();
        return true;
    }
    const char* text = getString("TUBES_TEXT");
    // It is rebuilt only when missing or when its text has changed; otherwise moving within the
    // tubes only moves it.
    if (!m_pTooltip || m_pTooltip->getText() != text) {
        removeTooltip();
        m_pTooltip = new Label(text, 0, 0, TOOLTIP_DEPTH);
        addSprite(TVK::SmartPtr<Sprite>(m_pTooltip.get()));
        m_pTooltip->setFont(getStyle("Dravonik::CurLocation"));
        // Worked example: an 80 by 20 label gets an 84 by 24 backing whose hotspot (2, 2) centres
        // the text inside the border.
        TVK::SmartPtr<Image> backing = createImage(m_pTooltip->getWidth() + 2 * TOOLTIP_BORDER,
                                                   m_pTooltip->getHeight() + 2 * TOOLTIP_BORDER, false);
        backing->setHotspot(TOOLTIP_BORDER, TOOLTIP_BORDER);
        backing->setAlpha(TOOLTIP_ALPHA);
        m_pTooltip->setBackground(backing);
    }
    const int32_t width = m_pTooltip->getWidth();
    int32_t left = x + TOOLTIP_DX;
    // Worked example: a 100-pixel tooltip with the pointer at x 700 would start at 725 and end at
    // 825, past 795, so it starts at 695 instead.
    if (left + width > TOOLTIP_RIGHT)
        left = TOOLTIP_RIGHT - width;
    m_pTooltip->setPosition(left, y + TOOLTIP_DY);
    return true;
}

void SelectCase::removeTooltip()
{
    if (m_pTooltip)
        removeSprite(TVK::SmartPtr<Sprite>(m_pTooltip.get()));
    m_pTooltip.reset();
}

bool SelectCase::onMouseButtonUp(int, int x, int y)
{
    TVK_TRACE();
    // Every hat found opens the tubes' code-breaking game.
    if (allHatsFound() && m_pTubes && inside(m_pTubes->getBounds(), x, y)) {
        getApp()->pushMode(new MasterMindMode());
        return false;
    }
    CaseBook* book = bookAt(x, y);
    if (!book)
        return false;
    getApp()->pushMode(new CaseInfo(book, this, CMD_HATS));
    getApp()->playSample(getSample("sfx_case_select"), 0, -1);
    return true;
}

void SelectCase::onCustomMessage(int id)
{
    TVK_TRACE();
    switch (id) {
    case CMD_MENU:
        startTransition(new TrnFadeToBlack());
        break;
    case CMD_HELP:
        getApp()->pushMode(new HelpMode("GT_SELECTCASE"));
        break;
    case CMD_HATS:
        showHatsCount();
        break;
    default:
        break;
    }
}

// Counts the true entries of the profile's hats-found list.
void SelectCase::showHatsCount()
{
    if (!m_pHatsLabel)
        return;
    const DravonikPlayer* player = currentPlayer();
    int32_t count = 0;
    for (TVK::ListNode<bool>* n = player->m_lHatFound.getHead(); n; n = n->next)
        count += n->value ? 1 : 0;
    m_pHatsLabel->setText(TVK::String::format("%d", count).c_str());
    // Worked example: a label 18 pixels wide starts at x 14, so its centre is at x 23.
    m_pHatsLabel->setPosition(HATS_X - m_pHatsLabel->getWidth() / 2, HATS_Y);
}
