// The stock dialogs: the exit question, the start-again question and the
// paused notice.
#include "miscdialogs.h"

#include "button.h"
#include "image.h"
#include "keycodes.h"
#include "label.h"
#include "sprite.h"
#include "theme.h"
#include "uifixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

// Fixture with four exit variants in the string table, texts for the start-again and paused
// dialogs, and a probe owner under each dialog.
class StockDialogTest : public UiTest {
protected:
    StockDialogTest()
    {
        app.useSampleTheme();
        app.setStrings("ECD_QueryExit0 Leave already?\nECD_QueryExit1 Quit the game?\n"
                       "ECD_QueryExit2 Really quit?\nECD_QueryExit3 Never asked\n"
                       "SAD_Title Start again\nSAD_MainText A game is in progress\n"
                       "GPD_Title Paused\nGPD_Text Press a key\n");
        owner = new ProbeMode("owner", &journal);
        app.pushMode(owner);
    }

    // Pushes a dialog of any type, clears the journal and returns the dialog with its own type.
    template <class T>
    T* push(T* dialog)
    {
        app.pushMode(dialog);
        journal.clear();
        return dialog;
    }

    ProbeMode* owner = nullptr;
};

// ---- ExitConfirmMode

TEST_F(StockDialogTest, TheExitQuestionIsOneOfItsVariantsAboveYesAndNo)
{
    // Forty seeds for std::srand vary the variant picked. With a count of 3 only ECD_QueryExit0 to
    // 2 may appear, so "Never asked" must never be shown and each of the other three must be.
    std::set<std::string> asked;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::srand(seed);
        ExitConfirmMode* dialog = push(new ExitConfirmMode(3));
        const std::vector<std::string> shown = texts(dialog);
        ASSERT_EQ(shown.size(), 1u);
        asked.insert(shown[0]);
        ASSERT_THAT(captions(dialog), ElementsAre("yes", "no"));
        // The question spans both button columns.
        EXPECT_LT(spritesOf<Label>(dialog)[0]->getY(), buttonOf(dialog, "yes")->getY());
        // Each dialog is cancelled before the next seed is tried.
        dialog->onCancel();
    }
    EXPECT_EQ(asked, (std::set<std::string>{"Leave already?", "Quit the game?", "Really quit?"}));
}

TEST_F(StockDialogTest, AnExitQuestionWithoutVariantsShowsOnlyItsButtons)
{
    // No variants must not divide by zero: the question is left out.
    for (int32_t variants : {0, -2}) {
        SCOPED_TRACE(variants);
        // The cursor is hidden first; the dialog must show it again.
        app.showCursor(false);
        ExitConfirmMode* dialog = push(new ExitConfirmMode(variants));
        EXPECT_THAT(texts(dialog), ElementsAre());
        EXPECT_THAT(captions(dialog), ElementsAre("yes", "no"));
        EXPECT_TRUE(app.isCursorVisible());
        dialog->onCancel();
    }
}

// Neither Esc nor 'y' pressed down confirms. Only a click on yes quits, with exit code 0.
TEST_F(StockDialogTest, YesQuitsWithTheCodeZero)
{
    ExitConfirmMode* dialog = push(new ExitConfirmMode(1));
    EXPECT_FALSE(app.dispatchKeyDown(Key::ESCAPE, 0));
    EXPECT_FALSE(app.dispatchKeyDown('y', 0));
    EXPECT_FALSE(app.isQuitting());
    click(buttonOf(dialog, "yes"));
    EXPECT_TRUE(app.isQuitting());
    EXPECT_EQ(app.getExitCode(), 0);
}

// RETURN, SPACE and KP_ENTER are each handled. Each pushes the follow-up mode above the dialog,
// clears the dialog's hold on it and does not quit.
TEST_F(StockDialogTest, EachConfirmingKeyShowsTheFollowUpModeOverTheQuestion)
{
    for (int key : {Key::RETURN, Key::SPACE, Key::KP_ENTER}) {
        SCOPED_TRACE(key);
        ExitConfirmMode* dialog = push(new ExitConfirmMode(1));
        ProbeMode* next = new ProbeMode("next", &journal);
        dialog->setNextMode(next);
        EXPECT_TRUE(app.dispatchKeyDown(key, 0));
        EXPECT_EQ(app.getTopMode(), next);
        EXPECT_EQ(app.getModeAt(1), dialog);
        EXPECT_EQ(dialog->getNextMode(), nullptr);
        EXPECT_FALSE(app.isQuitting());
        // Ending the follow-up mode brings the dialog back on top so that "no" can be clicked.
        next->endMode();
        // The shown mode belongs to the stack now: "no" must not delete it.
        click(buttonOf(dialog, "no"));
        EXPECT_EQ(app.getTopMode(), owner);
        EXPECT_FALSE(journal.contains("next:~"));
    }
}

// The quit request is made first so a confirmation is pending. "No" clears it, and a later request
// asks again; "no" also deletes the follow-up mode, which was never shown.
TEST_F(StockDialogTest, NoDropsTheFollowUpModeAndLetsTheQuestionBeAskedAgain)
{
    app.setConfirmQuit(true);
    app.onQuitRequest();
    ASSERT_TRUE(app.isQuitConfirmPending());
    ExitConfirmMode* dialog = push(new ExitConfirmMode(1));
    dialog->setNextMode(new ProbeMode("next", &journal));
    click(buttonOf(dialog, "no"));
    EXPECT_EQ(dialog->getState(), GameMode::STATE_ENDED);
    EXPECT_EQ(app.getTopMode(), owner);
    EXPECT_TRUE(journal.contains("next:~"));
    EXPECT_FALSE(app.isQuitConfirmPending());
    EXPECT_FALSE(app.isQuitting());
    app.onQuitRequest();
    EXPECT_TRUE(app.isQuitConfirmPending());
}

// setNextMode deletes the mode it replaces, and the dialog's destructor deletes the current one.
// Each deletion shows as a "~" line.
TEST_F(StockDialogTest, AFollowUpModeNeverShownGoesWithTheQuestion)
{
    ExitConfirmMode* dialog = new ExitConfirmMode(1);
    // Cleared after construction so that only deletions are recorded.
    journal.clear();
    dialog->setNextMode(new ProbeMode("first", &journal));
    dialog->setNextMode(new ProbeMode("second", &journal));
    EXPECT_THAT(journal.lines(), ElementsAre("first:~"));
    delete dialog;
    EXPECT_THAT(journal.lines(), ElementsAre("first:~", "second:~"));
}

// ---- StartAgainDlg

// Records the label it is given to set up.
class RecordingStartAgainDlg : public StartAgainDlg {
public:
    using StartAgainDlg::StartAgainDlg;
    // Keeps the label passed in so the test can check which text it carries.
    void setupMainText(const TVK::SmartPtr<Label>& label) override { mainText = label; }
    TVK::SmartPtr<Label> mainText;
};

// Expected order: title, main text, then the optional extra text; the buttons are Continue,
// StartNew and Cancel. The theme's long separator lies between the title and the main text, and
// the buttons have no style unless the string table names one, which arrives lowercased.
TEST_F(StockDialogTest, TheStartAgainQuestionListsItsChoicesBetweenItsTexts)
{
    RecordingStartAgainDlg* dialog = push(new RecordingStartAgainDlg(owner, 10, 11, 12, "Your progress is kept"));
    EXPECT_THAT(texts(dialog), ElementsAre("Start again", "A game is in progress", "Your progress is kept"));
    EXPECT_THAT(captions(dialog), ElementsAre("SAD_Continue", "SAD_StartNew", "SAD_Cancel"));
    ASSERT_TRUE(dialog->mainText);
    EXPECT_EQ(dialog->mainText->getText(), "A game is in progress");
    // The theme's long separator lies between the title and the main text.
    bool separator = false;
    for (Sprite* sprite : spritesOf<Sprite>(dialog))
        if (sprite->getImage() == app.getTheme()->getLongSeparator())
            separator = sprite->getY() > spritesOf<Label>(dialog)[0]->getY() &&
                        sprite->getY() < dialog->mainText->getY();
    EXPECT_TRUE(separator);
    for (Button* button : spritesOf<Button>(dialog))
        EXPECT_EQ(button->getStyle(), "");
    // Closes the first dialog before the second is pushed.
    dialog->onCustomMessage(StartAgainDlg::CMD_CANCEL);

    // Without extra text no row for it; the string table may name the
    // buttons' style.
    app.addText("style.txt", "SAD_ButtonStyle PlayerListboxItem\n");
    app.loadStrings("style.txt");
    StartAgainDlg* plain = push(new StartAgainDlg(owner, 10, 11, 12, nullptr));
    EXPECT_THAT(texts(plain), ElementsAre("Start again", "A game is in progress"));
    for (Button* button : spritesOf<Button>(plain))
        EXPECT_EQ(button->getStyle(), "playerlistboxitem");
}

// The three ids are the constructor's arguments in order cancel, start new, continue, so Continue
// replies 12, StartNew 11 and Cancel 10. The owner is top again before it hears the id.
TEST_F(StockDialogTest, EachStartAgainChoiceEndsTheDialogThenSendsItsId)
{
    struct Case {
        const char* caption;
        const char* reply;
    } cases[] = {{"SAD_Continue", "owner:onCustomMessage(12)"},
                 {"SAD_StartNew", "owner:onCustomMessage(11)"},
                 {"SAD_Cancel", "owner:onCustomMessage(10)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        StartAgainDlg* dialog = push(new StartAgainDlg(owner, 10, 11, 12, nullptr));
        click(buttonOf(dialog, c.caption));
        EXPECT_EQ(dialog->getState(), GameMode::STATE_ENDED);
        EXPECT_THAT(journal.with("owner:on"), ElementsAre("owner:onBecomeTop", c.reply));
    }

    // Esc cancels, yet the key still counts as not handled.
    StartAgainDlg* dialog = push(new StartAgainDlg(owner, 10, 11, 12, nullptr));
    // RETURN is not handled and the dialog stays top.
    EXPECT_FALSE(app.dispatchKeyDown(Key::RETURN, 0));
    EXPECT_EQ(app.getTopMode(), dialog);
    // Esc returns false, yet it ends the dialog and sends the cancel id 10.
    EXPECT_FALSE(dialog->onKeyDown(Key::ESCAPE, 0));
    EXPECT_EQ(dialog->getState(), GameMode::STATE_ENDED);
    EXPECT_THAT(journal.with("owner:onCustomMessage"), ElementsAre("owner:onCustomMessage(10)"));

    // Without an owner a choice only ends the dialog.
    dialog = push(new StartAgainDlg(nullptr, 10, 11, 12, nullptr));
    // With no owner the choice only ends the dialog, and the fixture's owner is top again.
    dialog->onCustomMessage(StartAgainDlg::CMD_START_NEW);
    EXPECT_EQ(app.getTopMode(), owner);
}

// ---- GamePausedDlg

TEST_F(StockDialogTest, ThePausedNoticeShowsItsTextOnlyWhenThereIsSome)
{
    // Registers a "separator" picture. The notice must use it exactly once, between the
    // second-last label and the last one.
    TVK::SmartPtr<Image> separator = cachePicture("separator", 120, 4);
    struct Case {
        const char* text;
        std::vector<std::string> shown;
    } cases[] = {
        {"Back soon", {"Paused", "Back soon", "Press a key"}},
        {"  \t ", {"Paused", "Press a key"}},
        {nullptr, {"Paused", "Press a key"}},
    };
    // Text made only of blanks counts as none, as does a null text: only the title and the key
    // prompt are shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        GamePausedDlg* dialog = push(new GamePausedDlg(c.text, true, true));
        EXPECT_EQ(texts(dialog), c.shown);
        std::vector<Label*> labels = spritesOf<Label>(dialog);
        int separators = 0;
        for (Sprite* sprite : spritesOf<Sprite>(dialog))
            if (sprite->getImage() == separator) {
                ++separators;
                EXPECT_LT(sprite->getY(), labels.back()->getY());
                EXPECT_GT(sprite->getY(), labels[labels.size() - 2]->getY());
            }
        EXPECT_EQ(separators, 1);
        dialog->endMode();
    }
}

// When closing on a key, any key is handled and closes the notice. When closing on a click, a
// mouse button down returns true and ends it. With both off, neither input closes it.
TEST_F(StockDialogTest, ThePausedNoticeClosesOnTheInputItWasToldTo)
{
    cachePicture("separator", 120, 4);
    struct Case {
        bool onKey;
        bool onClick;
    } cases[] = {{true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.onKey) + "," + std::to_string(c.onClick));
        GamePausedDlg* dialog = push(new GamePausedDlg("", c.onKey, c.onClick));
        EXPECT_EQ(app.dispatchKeyDown('x', 0), c.onKey);
        if (c.onKey) {
            // Closed by the key, so the owner is top again.
            EXPECT_EQ(app.getTopMode(), owner);
            // The notice keeps its widgets until it is deleted.
            EXPECT_FALSE(spritesOf<Label>(dialog).empty());
            // The click check is skipped once the key has closed the notice.
            continue;
        }
        EXPECT_EQ(dialog->onMouseButtonDown(1, 5, 5), c.onClick);
        EXPECT_EQ(dialog->getState(), c.onClick ? GameMode::STATE_ENDED : GameMode::STATE_RUNNING);
        // The notice that neither input closes is ended by hand.
        if (!c.onClick)
            dialog->endMode();
    }
}

} // namespace
