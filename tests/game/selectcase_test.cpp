// The case shelf: its books as the profile has them, the clicks and the
// tubes' tooltip, the way to a case in progress, the hats counter and the
// ways off the shelf.
#include "selectcase.h"

#include "casefixture.h"
#include "mastermindmode.h"

#include "image.h"
#include "keycodes.h"
#include "label.h"
#include "modetransition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sixteen books in two rows of eight, 70 x 180 each; only the first is open
// in the list itself.
std::string caseList()
{
    std::string text = "# the shelf\n";
    for (int id = 1; id <= 16; ++id) {
        const int left = 40 + 90 * ((id - 1) % 8);
        const int top = id <= 8 ? 120 : 330;
        text += "case " + std::to_string(id) + " " + std::to_string(left) + " " + std::to_string(top) + " " +
                std::to_string(left + 70) + " " + std::to_string(top + 180) + "\n";
        text += std::string("title ") + (id == 1 ? "true" : "false") + " " + std::to_string(left + 35) + " " +
                std::to_string(top + 90) + " Case\\n" + std::to_string(id) + "\n";
        text += "description The case number " + std::to_string(id) + ".\ntimelimitsec 1500\nhints 3\n";
    }
    return text;
}

class SelectCaseTest : public CaseTest {
protected:
    SelectCaseTest()
    {
        app.addFile("cases.txt", caseList());
        menu = push(new ProbeMode("menu", &journal));
    }
    SelectCase* pushShelf() { return push(new SelectCase()); }
    static CaseBook* book(SelectCase* shelf, int32_t id) { return shelf->findBook(id); }
    // Books with a ribbon, by the ribbon's place.
    static std::vector<int32_t> ribbonedBooks(SelectCase* shelf)
    {
        std::vector<int32_t> ids;
        for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = shelf->getRibbons().getHead(); n; n = n->next)
            for (TVK::ListNode<CaseBook*>* b = shelf->getBooks().getHead(); b; b = b->next) {
                const Rect& r = b->value->m_rect;
                if (n->value->getX() == (r.left + r.right) / 2 - 29 && n->value->getY() == (r.top + r.bottom) / 2 + 24)
                    ids.push_back(b->value->m_nId);
            }
        return ids;
    }

    ProbeMode* menu = nullptr;  // owned by the stack
};

TEST_F(SelectCaseTest, BooksOpenAndRibbonsFollowTheProfile)
{
    // Cases 1 and 2 solved (2 and 3 open); 3 open but its next case locked;
    // the last case solved by its own flag.
    for (int i : {1, 2})
        player->m_lCaseUnlocked.set(i, true);
    player->m_bLastCaseSolved = true;
    SelectCase* shelf = pushShelf();

    ASSERT_EQ(shelf->getBooks().size(), 16);
    for (int id = 1; id <= 16; ++id) {
        CaseBook* b = book(shelf, id);
        const bool open = id <= 3;
        EXPECT_EQ(b->m_bUnlocked, open) << id;
        EXPECT_EQ(b->m_pSprite->getImage(), open ? b->m_pTitleImage : b->m_pLockedImage) << id;
        EXPECT_EQ(b->m_pSprite->getX(), static_cast<int32_t>(b->m_titlePos.x)) << id;
        EXPECT_EQ(b->m_pTitleImage->getWidth(), 70);
        EXPECT_EQ(b->m_pTitleImage->getHotspotX(), 35);
    }
    EXPECT_EQ(ribbonedBooks(shelf), (std::vector<int32_t>{1, 2, 16}));
    EXPECT_EQ(shelf->getTubes()->getImage(), app.getImage("CS_tubes_locked"));

    // A case solved while the shelf waited: refreshed when it is top again.
    player->m_lCaseUnlocked.set(3, true);
    shelf->onBecomeTop();
    EXPECT_TRUE(book(shelf, 4)->m_bUnlocked);
    EXPECT_EQ(ribbonedBooks(shelf), (std::vector<int32_t>{1, 2, 3, 16}));
    EXPECT_EQ(app.getMusicName(), "st_map_menu");
}

TEST_F(SelectCaseTest, ALockedBookLiesInShadowWithAPadlock)
{
    // Book 2 is locked, 70 x 180: beside its title its picture is shaded
    // where the open picture lets the spine show, and the padlock (the
    // fixture's 20 x 28 picture of colour 200, 180, 140) hangs on the
    // spine's middle at three quarters of its height.
    SelectCase* shelf = pushShelf();
    CaseBook* locked = book(shelf, 2);
    const struct {
        int32_t x, y;
        int minAlpha, minRed;
    } spots[] = {{2, 2, 100, 0}, {67, 177, 100, 0}, {35, 137, 250, 200}};
    for (const auto& spot : spots) {
        const Color shown = locked->m_pLockedImage->getCanvasPixel(spot.x, spot.y);
        EXPECT_GE(static_cast<int>(shown.alpha), spot.minAlpha) << spot.x << "," << spot.y;
        EXPECT_GE(static_cast<int>(shown.red), spot.minRed) << spot.x << "," << spot.y;
        // The open look leaves the spine bare there.
        EXPECT_EQ(static_cast<int>(locked->m_pTitleImage->getCanvasPixel(spot.x, spot.y).alpha), 0) << spot.x << "," << spot.y;
    }
    EXPECT_EQ(locked->m_pLockedImage->getWidth(), 70);
    EXPECT_EQ(locked->m_pLockedImage->getHeight(), 180);
}

TEST_F(SelectCaseTest, OnlyAnOpenBookOpensItsPage)
{
    SelectCase* shelf = pushShelf();
    // Book 2 is locked; beside every book; the tubes before all hats.
    EXPECT_FALSE(shelf->onMouseButtonUp(1, 150, 200));
    EXPECT_FALSE(shelf->onMouseButtonUp(1, 20, 110));
    EXPECT_FALSE(shelf->onMouseButtonUp(1, 10, 10));
    EXPECT_EQ(app.getTopMode(), shelf);
    EXPECT_EQ(plays("sfx_case_select"), 0);

    EXPECT_TRUE(shelf->onMouseButtonUp(1, 60, 200));
    CaseInfo* info = topAs<CaseInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getCaseBook(), book(shelf, 1));
    // The shelf's sound and the page's own.
    EXPECT_EQ(plays("sfx_case_select"), 2);
}

TEST_F(SelectCaseTest, HoveringHighlightsOpenBooksAndTheTubesShowTheirTooltip)
{
    SelectCase* shelf = pushShelf();
    CaseBook* first = book(shelf, 1);
    app.setMousePos(60, 200);
    shelf->onMouseMove(60, 200);
    EXPECT_EQ(first->m_pSprite->getImage(), first->m_pHighlightImage);
    EXPECT_EQ(shelf->getTooltip(), nullptr);

    app.setMousePos(30, 20);
    shelf->onMouseMove(30, 20);
    EXPECT_EQ(first->m_pSprite->getImage(), first->m_pTitleImage);
    ASSERT_NE(shelf->getTooltip(), nullptr);
    EXPECT_EQ(shelf->getTooltip()->getText(), "The tubes");
    EXPECT_EQ(shelf->getTooltip()->getX(), 55);
    EXPECT_EQ(shelf->getTooltip()->getY(), 35);
    EXPECT_EQ(shelf->getTooltip()->getDepth(), 6);

    shelf->onMouseMove(100, 100);
    EXPECT_EQ(shelf->getTooltip(), nullptr);
}

TEST_F(SelectCaseTest, ACaseInProgressOpensItsPageAtOnce)
{
    player->m_lCaseUnlocked.set(1, true);
    player->m_bCaseInProgress = true;
    player->m_nCurrentCase = 2;
    SelectCase* shelf = pushShelf();
    CaseInfo* info = topAs<CaseInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getCaseBook(), book(shelf, 2));
}

// A profile whose case in progress the list does not hold used to open a
// page on no case at all.
TEST_F(SelectCaseTest, ACaseInProgressMissingFromTheListIsReset)
{
    app.addFile("cases.txt", std::string("case 1 40 120 110 300\ntitle true 75 210 One\n"));
    player->m_bCaseInProgress = true;
    player->m_nCurrentCase = 9;
    player->m_sLocName = "docks";
    SelectCase* shelf = pushShelf();
    EXPECT_EQ(app.getTopMode(), shelf);
    EXPECT_FALSE(player->m_bCaseInProgress);
    EXPECT_EQ(player->m_sLocName, "");
}

TEST_F(SelectCaseTest, TheHatsCounterIsCentredUnderItsPicture)
{
    for (int i = 0; i < 7; ++i)
        player->m_lHatFound.set(i * 2, true);
    SelectCase* shelf = pushShelf();
    EXPECT_EQ(shelf->getHatsLabel()->getText(), "7");
    EXPECT_EQ(shelf->getHatsLabel()->getX(), 23 - shelf->getHatsLabel()->getWidth() / 2);
    EXPECT_EQ(shelf->getHatsLabel()->getY(), 521);

    player->m_lHatFound.set(1, true);
    shelf->onCustomMessage(SelectCase::CMD_HATS);
    EXPECT_EQ(shelf->getHatsLabel()->getText(), "8");
}

TEST_F(SelectCaseTest, EveryHatFoundOpensTheTubes)
{
    SelectCase* shelf = pushShelf();
    for (int i = 0; i < 16; ++i)
        player->m_lHatFound.set(i, true);
    shelf->onBecomeTop();
    EXPECT_EQ(shelf->getTubes()->getImage(), app.getImage("CS_tubes_unlocked"));

    // Now the tubes open the code-breaking game.
    addCodeBreakingGame();
    for (int n = 48; n <= 51; ++n)
        player->m_lTipShown.set(n, true);
    shelf->onMouseButtonUp(1, 30, 20);
    EXPECT_NE(topAs<MasterMindMode>(), nullptr);
}

TEST_F(SelectCaseTest, TheFirstVisitShowsTheShelfTip)
{
    player->m_lTipShown.set(0, false);
    pushShelf();
    TipMode* tip = topAs<TipMode>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getText(), "The shelf.");
    EXPECT_TRUE(player->m_lTipShown.at(0));
}

TEST_F(SelectCaseTest, ALeftCaseTakesTheShelfBackToTheMenu)
{
    pushShelf();
    push(new ProbeMode("page", &journal));
    g_bQuitCase = true;
    testing::internal::CaptureStdout();
    app.getTopMode()->endMode();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "User exited, leaving bookshelf\n");
    EXPECT_EQ(app.getTopMode(), menu);
}

TEST_F(SelectCaseTest, EscapeAndTheMenuButtonLeaveBehindAFade)
{
    for (int way = 0; way < 2; ++way) {
        SelectCase* shelf = pushShelf();
        if (way == 0)
            app.dispatchKeyDown(Key::ESCAPE, 0);
        else
            shelf->onCustomMessage(SelectCase::CMD_MENU);
        EXPECT_NE(topAs<ModeTransition>(), nullptr) << way;
        frames(80);
        EXPECT_EQ(app.getTopMode(), menu) << way;
    }
}

}  // namespace
