// Dialog modes: the centred root table over the grey overlay, the picture and
// text helpers, and the result protocol of the yes/no and message dialogs.
#include "dialogmode.h"

#include "button.h"
#include "font.h"
#include "gamemode.h"
#include "image.h"
#include "keycodes.h"
#include "label.h"
#include "sprite.h"
#include "theme.h"
#include "uifixture.h"
#include "uitable.h"

#include "tvk2/error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The sample theme installed and a probe parent "P" on the stack.
class DialogTest : public ::testing::Test {
protected:
    // Starts the app with the sample theme and pushes the probe parent "P", so every dialog a test
    // opens has P directly below it and P's calls land in the journal prefixed "P:".
    DialogTest()
    {
        app.start();
        app.useSampleTheme();
        parent = new ProbeMode("P", &journal);
        app.pushMode(parent);
    }

    template <class D>
    D* open(D* dialog)
    {
        // The journal is cleared after the push, so what P heard while the dialog was pushed over
        // it is dropped and parentCalls shows only what follows.
        app.pushMode(dialog);
        journal.clear();
        return dialog;
    }

    void click(const TVK::SmartPtr<Sprite>& sprite)
    {
        // Clicks the centre of the sprite's bounds, with the coordinates truncated to whole
        // pixels.
        const Point c = sprite->getBounds().getCenter();
        clickAt(static_cast<int>(c.x), static_cast<int>(c.y));
    }

    void clickAt(int x, int y)
    {
        // The platform pointer is moved and a move dispatched before button 1 goes down and up, so
        // the press lands where the pointer is already known to be.
        app.platform->setMousePos(x, y);
        app.dispatchMouseMove(x, y, true);
        app.dispatchMouseDown(1, x, y);
        app.dispatchMouseUp(1, x, y);
    }

    // The button in cell i of the dialog's button table.
    static TVK::SmartPtr<Button> buttonAt(CommonDialog* dialog, int32_t i)
    {
        // Row 0, cell i, layer 0 of the button table; the dynamic_cast yields a null pointer if
        // that object is not a Button.
        TVK::SmartPtr<IVisualObject> object = dialog->getButtonTable()->getObject(0, i, 0);
        return TVK::SmartPtr<Button>(dynamic_cast<Button*>(object.get()));
    }

    // What the parent heard, without pointer moves.
    std::vector<std::string> parentCalls() const
    {
        std::vector<std::string> calls;
        // rfind with position 0 is a prefix test: every P line not starting with "P:onMouseMove"
        // is kept.
        for (const std::string& line : journal.with("P:"))
            if (line.rfind("P:onMouseMove", 0) != 0)
                calls.push_back(line);
        return calls;
    }

    // Members are built in declaration order, so the journal exists before app is handed its
    // address.
    TempLog log;
    Journal journal;
    UiAppOn<> app{&journal};
    ProbeMode* parent = nullptr;
};

typedef std::vector<std::string> Lines;

// ---- Results

TEST_F(DialogTest, YesNoAnswersReturnEscapeAndItsButtonsWithTheOfferedIds)
{
    // The trace prints the action as its number: RETURN 0, ESCAPE 1, CLICK_YES 2, CLICK_NO 3.
    enum Action { RETURN, ESCAPE, CLICK_YES, CLICK_NO };
    struct Case {
        int32_t yesId;
        Action action;
        bool ends;
        // The lines P must hear in order: onBecomeTop comes before onCustomMessage, so P is top
        // again when the result reaches it.
        Lines heard;
    } cases[] = {
        {10, RETURN, true, {"P:onBecomeTop", "P:onCustomMessage(10)"}},
        {10, ESCAPE, true, {"P:onBecomeTop", "P:onCustomMessage(11)"}},
        {10, CLICK_YES, true, {"P:onBecomeTop", "P:onCustomMessage(10)"}},
        {10, CLICK_NO, true, {"P:onBecomeTop", "P:onCustomMessage(11)"}},
        // Without a yes id Return is not the dialog's, the yes button ends it
        // silently and Escape still answers no.
        {-1, RETURN, false, {}},
        {-1, CLICK_YES, true, {"P:onBecomeTop"}},
        {-1, ESCAPE, true, {"P:onBecomeTop", "P:onCustomMessage(11)"}},
    };
    // Each case opens a fresh dialog over P; a case that does not end the dialog ends it itself,
    // so the next case starts from the same stack.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.yesId) + " action " + std::to_string(c.action));
        DlgYesNo* dialog = open(new DlgYesNo(parent, "Leave the case?", c.yesId, 11));
        // Two buttons even with yes id -1: yes in cell 0, no in cell 1.
        ASSERT_EQ(dialog->getButtonTable()->getCellCount(0), 2);
        switch (c.action) {
        case RETURN:
            // The return value tells whether the dialog took Return; with yes id -1 it is false
            // and the dialog stays.
            EXPECT_EQ(dialog->onKeyDown(Key::RETURN, 0), c.ends);
            break;
        case ESCAPE:
            // Escape is handled in every case and answers the no id 11.
            EXPECT_TRUE(dialog->onKeyDown(Key::ESCAPE, 0));
            break;
        case CLICK_YES:
            click(buttonAt(dialog, 0));
            break;
        case CLICK_NO:
            click(buttonAt(dialog, 1));
            break;
        }
        EXPECT_EQ(parentCalls(), c.heard);
        if (c.ends) {
            EXPECT_EQ(app.getTopMode(), parent);
        } else {
            EXPECT_EQ(app.getTopMode(), dialog);
            // Ends the dialog a refused Return left on top.
            dialog->endMode();
        }
    }
}

TEST_F(DialogTest, AMessageAnswersReturnAndOkButLeavesEscapeToOthers)
{
    struct Case {
        // Key::RETURN and Key::ESCAPE are key codes, and 0 marks a click on the ok button.
        int action;  // a key, or 0 for a click on "ok"
        bool ends;
    } cases[] = {{Key::RETURN, true}, {0, true}, {Key::ESCAPE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        DlgMessage* dialog = open(new DlgMessage(parent, "Case closed.", 5));
        if (c.action == 0)
            click(buttonAt(dialog, 0));
        else
            app.dispatchKeyDown(c.action, 0);
        if (c.ends) {
            EXPECT_EQ(parentCalls(), (Lines{"P:onBecomeTop", "P:onCustomMessage(5)"}));
            EXPECT_EQ(app.getTopMode(), parent);
        } else {
            // Not handled, and not passed to the parent either.
            EXPECT_EQ(parentCalls(), Lines{});
            // The unhandled Escape leaves the message on top until it is ended below.
            EXPECT_EQ(app.getTopMode(), dialog);
            dialog->endMode();
        }
    }
}

TEST_F(DialogTest, TheParentHearsTheResultAsTheTopModeAndMayOpenTheNextDialog)
{
    GameMode* topWhenHeard = nullptr;
    // The hook runs when P receives the result: it records the top mode and pushes a new message
    // from inside the handler.
    parent->on("onCustomMessage", [&](ProbeMode&) {
        topWhenHeard = app.getTopMode();
        app.pushMode(new DlgMessage(parent, "Next", 6));
    });
    // Empty text, yes id 1, no id 2; Return answers 1.
    open(new DlgYesNo(parent, "", 1, 2));
    app.dispatchKeyDown(Key::RETURN, 0);
    EXPECT_EQ(topWhenHeard, parent);
    // The message pushed during the handler stays on top, so ending the yes/no dialog does not pop
    // it.
    ASSERT_NE(dynamic_cast<DlgMessage*>(app.getTopMode()), nullptr);
}

TEST_F(DialogTest, AResultWhileAnotherModeIsOnTopFailsAndTellsNobody)
{
    DlgYesNo* dialog = open(new DlgYesNo(parent, "Sure?", 1, 2));
    // Mode "O" goes above the dialog, so the dialog is no longer top when its result is delivered.
    ProbeMode* over = new ProbeMode("O", &journal);
    app.pushMode(over);
    // Delivering CODE_YES then throws FatalErrorException, P hears nothing and O stays on top.
    EXPECT_THROW(dialog->onCustomMessage(CommonDialog::CODE_YES), TVK::FatalErrorException);
    EXPECT_EQ(parentCalls(), Lines{});
    EXPECT_EQ(app.getTopMode(), over);
}

TEST_F(DialogTest, WithoutAParentAResultOnlyEndsTheDialog)
{
    // Null parent and null text: the text table gets no rows.
    DlgMessage* dialog = open(new DlgMessage(nullptr, nullptr, 5));
    EXPECT_EQ(dialog->getTextTable()->getRowCount(), 0);
    EXPECT_TRUE(dialog->onKeyDown(Key::RETURN, 0));
    EXPECT_EQ(app.getTopMode(), parent);
    // P only becomes top again; with no parent nobody receives the code 5.
    EXPECT_EQ(parentCalls(), Lines{"P:onBecomeTop"});
}

// ---- Look and input

TEST_F(DialogTest, TheDialogIsCentredOverAGreyOverlayAndKeepsClicksFromTheScreenBelow)
{
    DlgYesNo* dialog = open(new DlgYesNo(parent, "Leave the case?", 1, 2));
    TVK::SmartPtr<Table> root = dialog->getTable();
    int32_t w = 0;
    int32_t h = 0;
    // The root table is centred on the 800 by 600 screen with integer division, e.g. a width of
    // 301 gives x = (800 - 301) / 2 = 249.
    root->getSize(&w, &h);
    int32_t x = 0;
    int32_t y = 0;
    root->getPosition(&x, &y);
    EXPECT_EQ(x, (800 - w) / 2);
    EXPECT_EQ(y, (600 - h) / 2);
    EXPECT_TRUE(root->hasFrame());

    // The overlay tiles cover the whole screen at depth -1000.
    int32_t coveredRight = 0;
    int32_t coveredBottom = 0;
    const TVK::List<TVK::SmartPtr<Sprite>> sprites = dialog->getSprites();
    // Overlay tiles are told apart by depth -1000; the largest right and bottom edges among them
    // must reach the screen's edges.
    for (TVK::ListNode<TVK::SmartPtr<Sprite>>* n = sprites.getHead(); n; n = n->next) {
        if (n->value->getDepth() != -1000)
            continue;
        coveredRight = std::max(coveredRight, n->value->getBounds().right);
        coveredBottom = std::max(coveredBottom, n->value->getBounds().bottom);
    }
    EXPECT_GE(coveredRight, 800);
    EXPECT_GE(coveredBottom, 600);

    // A click at (2, 2) hits the overlay, away from the table; neither it nor the key 'a' reaches
    // P or ends the dialog.
    clickAt(2, 2);
    app.dispatchKeyDown('a', 0);
    EXPECT_EQ(parentCalls(), Lines{});
    EXPECT_EQ(app.getTopMode(), dialog);
}

TEST_F(DialogTest, TheModesBelowKeepRunningOnlyWhenTheDialogDoesNotFreezeThem)
{
    // The constructor's flag freezes the modes below: true clears MODE_UPDATE_BELOW, false sets
    // it.
    EXPECT_FALSE(DialogMode(true).hasFlags(GameApp::MODE_UPDATE_BELOW));
    EXPECT_TRUE(DialogMode(false).hasFlags(GameApp::MODE_UPDATE_BELOW));
    for (bool freeze : {true, false}) {
        DialogMode mode(freeze);
        EXPECT_TRUE(mode.hasFlags(GameApp::MODE_SEE_THROUGH));
        EXPECT_FALSE(mode.hasFlags(GameApp::MODE_INPUT_BELOW));
    }
}

TEST_F(DialogTest, EndingHidesTheDialogButKeepsItsSprites)
{
    DlgYesNo* dialog = open(new DlgYesNo(parent, "Sure?", 1, 2));
    // The sprite count is taken before ending and compared after it.
    const int32_t count = dialog->getSprites().size();
    TVK::SmartPtr<Button> yes = buttonAt(dialog, 0);
    EXPECT_TRUE(yes->isVisible());
    // Return answers yes and ends the dialog.
    dialog->onKeyDown(Key::RETURN, 0);
    EXPECT_FALSE(yes->isVisible());
    EXPECT_FALSE(dialog->getTable()->isVisible());
    EXPECT_EQ(dialog->getSprites().size(), count);
}

// ---- Content

TEST_F(DialogTest, TextsWiderThanTheMaximumAreWrappedAndMessagesAreSixHundredWide)
{
    // 120 'w' characters, checked below to be wider than 500 pixels unwrapped.
    const std::string longText(120, 'w');
    DialogMode* dialog = open(new DialogMode(true));
    TVK::SmartPtr<Label> shortLabel = dialog->addText("Short", Font::ALIGN_LEFT);
    TVK::SmartPtr<Label> longLabel = dialog->addText(longText.c_str(), Font::ALIGN_LEFT);
    // A Label built on its own is not wrapped, which shows the long text needs wrapping.
    ASSERT_GT(Label(longText.c_str()).getWidth(), 500);
    EXPECT_LT(shortLabel->getWidth(), 500);
    EXPECT_EQ(shortLabel->getLineCount(), 1);
    // The picture adds the label's margins to the wrapping width.
    EXPECT_EQ(longLabel->getTextWidth(), 500);
    EXPECT_EQ(longLabel->getWidth(), 500 + 2 * longLabel->getMargin());
    EXPECT_GT(longLabel->getLineCount(), 1);

    // The new maximum applies only to texts added afterwards, so the next label is a single line.
    dialog->setMaxTextWidth(2000);
    EXPECT_EQ(dialog->addText(longText.c_str(), Font::ALIGN_LEFT)->getLineCount(), 1);

    DlgMessage* message = open(new DlgMessage(parent, "Short", 5));
    // The message's first text row, cell 0, layer 0.
    TVK::SmartPtr<Label> text(dynamic_cast<Label*>(message->getTextTable()->getObject(0, 0, 0).get()));
    ASSERT_TRUE(text);
    // A message wraps its text at 600 rather than 500.
    EXPECT_EQ(text->getTextWidth(), 600);
    EXPECT_EQ(text->getText(), "Short");
}

TEST_F(DialogTest, TheDialogFontIsGivenToLaterTexts)
{
    DialogMode* dialog = open(new DialogMode(true));
    TVK::SmartPtr<Label> before = dialog->addText("Plain", Font::ALIGN_LEFT);
    TVK::SmartPtr<Font> font = app.getTheme()->getFont("Theme::Button");
    // Only texts added after setFont get the font; the earlier label keeps its own.
    dialog->setFont(font);
    EXPECT_EQ(dialog->addText("Styled", Font::ALIGN_LEFT)->getFont(), font);
    EXPECT_NE(before->getFont(), font);
}

TEST_F(DialogTest, StringKeysGivePicturesTableTextsOrTheKeyItself)
{
    // Each strings line is a key followed by its text.
    app.setStrings("DLG_TITLE Case closed\n");
    TVK::SmartPtr<Image> picture = app.createImage(30, 20, false);
    app.cacheImage("dlg_seal", picture, true);

    DialogMode* dialog = open(new DialogMode(true));
    TVK::SmartPtr<Table> table = dialog->getTable();
    // A key naming a cached picture adds a sprite and returns a null label; the sprite sits at row
    // 0, cell 0, layer 0.
    EXPECT_FALSE(dialog->addString("dlg_seal", Font::ALIGN_HCENTER));
    TVK::SmartPtr<Sprite> seal(dynamic_cast<Sprite*>(table->getObject(0, 0, 0).get()));
    ASSERT_TRUE(seal);
    EXPECT_EQ(seal->getImage(), picture);
    // Pictures go to the display list only.
    EXPECT_TRUE(dialog->isSpriteAdded(seal));
    // With no mouse layers, the picture cannot be clicked.
    EXPECT_TRUE(dialog->getMouseLayers().isEmpty());

    TVK::SmartPtr<Label> title = dialog->addString("DLG_TITLE", Font::ALIGN_LEFT);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getText(), "Case closed");
    TVK::SmartPtr<Label> missing = dialog->addString("DLG_NOT_THERE", Font::ALIGN_LEFT);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->getText(), "DLG_NOT_THERE");
    // The picture and both texts are layers of the same cell (0, 0).
    EXPECT_EQ(table->getLayerCount(0, 0), 3);
}

TEST_F(DialogTest, MessageRowsStackInTheTextTableAndButtonsLineUpBelow)
{
    // Texts and pictures stack as rows of the text table; layout must run before positions are
    // read.
    app.cacheImage("dlg_seal", app.createImage(30, 20, false), true);
    CommonDialog* dialog = open(new CommonDialog(parent));
    dialog->addText("First", Font::ALIGN_LEFT);
    dialog->addImage("dlg_seal", Font::ALIGN_HCENTER);
    dialog->addText("Second", Font::ALIGN_LEFT);
    // The label "yes" does not decide the result: this button carries CODE_CANCEL.
    TVK::SmartPtr<Button> extra(new Button("yes", CommonDialog::CODE_CANCEL));
    dialog->addButton(extra);
    dialog->addButton(TVK::SmartPtr<Button>(new Button("no", CommonDialog::CODE_NO)));
    dialog->layout();

    TVK::SmartPtr<Table> text = dialog->getTextTable();
    EXPECT_EQ(text->getRowCount(), 3);
    TVK::SmartPtr<Table> buttons = dialog->getButtonTable();
    EXPECT_EQ(buttons->getRowCount(), 1);
    EXPECT_EQ(buttons->getCellCount(0), 2);
    // A button added once is in the mouse list and found under the pointer.
    EXPECT_EQ(dialog->findSpriteAt(static_cast<int>(extra->getBounds().getCenter().x),
                                   static_cast<int>(extra->getBounds().getCenter().y)),
              TVK::SmartPtr<Sprite>(extra));
    // The buttons sit below the texts.
    int32_t tx = 0;
    int32_t ty = 0;
    text->getPosition(&tx, &ty);
    int32_t tw = 0;
    int32_t th = 0;
    text->getSize(&tw, &th);
    // The button's top is at or below the text table's bottom edge.
    EXPECT_GE(extra->getBounds().top, ty + th);

    // Cancel is not offered: the button ends the dialog and nobody hears.
    click(extra);
    EXPECT_EQ(app.getTopMode(), parent);
    EXPECT_EQ(parentCalls(), Lines{"P:onBecomeTop"});
}

// The fault: a save that failed during play was only logged, and the
// session's progress was lost at exit without a word. The player reads it
// once, in a message naming the file and the reason; every later save point
// tries again, and a failure after a good save is news again.
TEST_F(DialogTest, ASaveThatFailsDuringPlayIsToldOnceAndEachSaveTriesAgain)
{
    // The mode that must be on top again once the message closes.
    GameMode* play = parent;
    // A folder where the file should be: every save fails.
    const std::string blocked = log.folder() + "/blocked";
    // The settings file path points at blocked; a directory created there makes every write fail.
    setSettingsPath(blocked.c_str());
    uint32_t last = 0;
    uint32_t next = 0;
    // Recreates the directory if a step removed it, expects the save to throw, then runs one frame
    // before anything checks for the message.
    auto failingSave = [&]() {
        std::filesystem::create_directory(blocked);
        EXPECT_THROW(app.writeSettings(), TVK::FileAccessException);
        app.runFrame(last, next, false);
    };
    // Returns "" when the top mode is no message; otherwise joins the label texts with "|" and
    // ends the message, so play is top for the next step.
    auto messageShown = [&]() -> std::string {
        DlgMessage* message = dynamic_cast<DlgMessage*>(app.getTopMode());
        if (!message)
            return "";
        std::string text;
        const TVK::SmartPtr<Table> rows = message->getTextTable();
        for (int32_t row = 0; row < rows->getRowCount(); ++row) {
            if (Label* label = dynamic_cast<Label*>(rows->getObject(row, 0, 0).get()))
                text += std::string(label->getText().c_str()) + "|";
        }
        message->endMode();
        return text;
    };
    // The text must name the path and the system's reason for the failure.
    const std::string told = "can't save '" + blocked + "': Is a directory";

    failingSave();
    EXPECT_THAT(messageShown(), ::testing::HasSubstr(told));
    EXPECT_EQ(app.getTopMode(), play);
    // A second failure straight after the first one shows no message.
    failingSave();
    EXPECT_EQ(messageShown(), "");

    std::filesystem::remove(blocked);
    // With the directory gone the save succeeds and writes a regular file, and the next frame
    // shows nothing.
    app.writeSettings();
    EXPECT_TRUE(std::filesystem::is_regular_file(blocked));
    app.runFrame(last, next, false);
    EXPECT_EQ(messageShown(), "");

    std::filesystem::remove(blocked);
    // A failure after a good save is reported again.
    failingSave();
    EXPECT_THAT(messageShown(), ::testing::HasSubstr(told));
    // Points the settings back at the log's path.
    setSettingsPath(log.settingsPath().c_str());
}

}  // namespace
