// The game's small dialogs: their keys and buttons, what their owners hear
// and when, and the fixed layout of the question text.
#include "dvdialogs.h"

#include "gamefixture.h"

#include "image.h"
#include "keycodes.h"
#include "label.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Holds one probe mode as the owner of every dialog. The constructor caches grey placeholder
// pictures under the names the dialogs load, sets their two strings and pushes the owner; each
// test then stacks a dialog on the owner with open() and reads the journal through heard().
class DialogTest : public GameTest {
protected:
    DialogTest()
    {
        // Only the pictures' sizes matter here. The buttons are 90 x 40 so the test clicks land on
        // them, and the backgrounds are 360 wide, which is how the layout test picks its
        // background out of the sprites.
        const Color grey(90, 90, 90, 255);
        app.cachePicture("greyoverlaypatch", 64, 64, grey);
        for (const char* name : {"timesup_bg", "blank_bg", "abandoncase_bg", "skippuzzle_bg"})
            app.cachePicture(name, 360, 240, grey);
        // Builds six names, for example kind "ok" with state "high" gives "cpd_btn_ok_high".
        for (const char* kind : {"ok", "cancel"})
            for (const char* state : {"normal", "pressed", "high"})
                app.cachePicture(std::string("cpd_btn_") + kind + "_" + state, 90, 40, grey);
        // One "Key text" entry per line. The abandon text is checked word for word below and is
        // long enough to wrap at 300 pixels.
        app.setStrings("ACD_Message Leave the case you are working on and start this one instead?\n"
                       "SkipPuzzleConfirm Skip this puzzle?\n");

        owner = new ProbeMode("P", &journal);
        // Whether the owner was back on top when it heard a reply.
        owner->on("onCustomMessage", [this](ProbeMode& mode) { ownerTopOnReply = app.getTopMode() == &mode; });
        app.pushMode(owner);
    }

    // The journal is cleared after the push so that heard() reports only what the test does next,
    // not what the push itself logged.
    GameMode* open(GameMode* dialog)
    {
        app.pushMode(dialog);
        journal.clear();
        return dialog;
    }

    // What the owner heard, and keys that fell through to the application.
    std::vector<std::string> heard() const
    {
        std::vector<std::string> lines;
        // rfind(prefix, 0) == 0 is a starts-with test. Keeping the owner's key lines and the
        // application's unhandled-key lines lets an exact comparison prove that no key reached the
        // modes below.
        for (const std::string& line : journal.lines())
            if (line.rfind("P:onCustomMessage", 0) == 0 || line.rfind("app:onUnhandledKey", 0) == 0 ||
                line.rfind("P:onKey", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    ProbeMode* owner = nullptr;     // owned by the stack
    bool ownerTopOnReply = false;
};

// Nine cases, one for each of the three dialogs with Return, Escape and another key. The number
// each dialog is built with is what its owner hears; for example DVAbandonCase(o, 2) replies
// "P:onCustomMessage(2)".
TEST_F(DialogTest, KeysAnswerOrCloseEachQuestionAndNeverReachTheModesBelow)
{
    typedef std::function<GameMode*(GameMode*)> Make;
    const Make outOfTime = [](GameMode* o) -> GameMode* { return new DVDlgOutOfTime(o, 1000); };
    const Make abandon = [](GameMode* o) -> GameMode* { return new DVAbandonCase(o, 2); };
    const Make skip = [](GameMode* o) -> GameMode* { return new DVSkipPuzzle(o, 1006); };
    struct Case {
        const char* name;
        Make make;
        int key;
        bool closes;
        const char* reply;  // null: the owner hears nothing
    };
    const Case cases[] = {
        {"out of time, Return", outOfTime, Key::RETURN, true, "P:onCustomMessage(1000)"},
        {"out of time, Escape acts as OK", outOfTime, Key::ESCAPE, true, "P:onCustomMessage(1000)"},
        {"out of time, other key", outOfTime, Key::A, false, nullptr},
        {"abandon, Return", abandon, Key::RETURN, true, "P:onCustomMessage(2)"},
        {"abandon, Escape cancels", abandon, Key::ESCAPE, true, nullptr},
        {"abandon, other key", abandon, Key::A, false, nullptr},
        {"skip, Return skips", skip, Key::RETURN, true, "P:onCustomMessage(1006)"},
        {"skip, Escape cancels", skip, Key::ESCAPE, true, nullptr},
        {"skip, other key", skip, Key::A, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameMode* dialog = open(c.make(owner));
        // Reset before each case, so a true value can only come from this case's reply.
        ownerTopOnReply = false;
        app.dispatchKeyUp(c.key, 0);
        // A closing key leaves the owner on top, and any other key leaves the dialog there.
        EXPECT_EQ(app.getTopMode() == dialog, !c.closes);
        std::vector<std::string> expected;
        if (c.reply)
            expected.push_back(c.reply);
        // An empty expected list means neither the owner nor the application heard anything, not
        // even the key itself.
        EXPECT_EQ(heard(), expected);
        if (c.reply) {
            EXPECT_TRUE(ownerTopOnReply);
        }
        // A dialog the key left open is ended by hand, so the next case starts with the owner on
        // top again.
        if (!c.closes)
            dialog->endMode();
    }
}

TEST_F(DialogTest, ButtonsEndTheDialogBeforeTheOwnerHearsOk)
{
    struct Case {
        const char* name;
        std::function<GameMode*(GameMode*)> make;
        int x, y;          // a point on the button
        const char* reply;
    };
    // The two-button dialogs share a row at y 340, with OK at x 345 and cancel at x 456. The
    // out-of-time dialog has a single OK at (395, 350).
    const Case cases[] = {
        {"out of time OK", [](GameMode* o) -> GameMode* { return new DVDlgOutOfTime(o, 1000); }, 395, 350,
         "P:onCustomMessage(1000)"},
        {"abandon OK", [](GameMode* o) -> GameMode* { return new DVAbandonCase(o, 2); }, 345, 340,
         "P:onCustomMessage(2)"},
        {"abandon cancel", [](GameMode* o) -> GameMode* { return new DVAbandonCase(o, 2); }, 456, 340, nullptr},
        {"skip OK", [](GameMode* o) -> GameMode* { return new DVSkipPuzzle(o, 7); }, 345, 340,
         "P:onCustomMessage(7)"},
        {"skip cancel", [](GameMode* o) -> GameMode* { return new DVSkipPuzzle(o, 7); }, 456, 340, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.make(owner));
        ownerTopOnReply = false;
        app.clickAt(c.x, c.y);
        // Every case, cancel included, ends the dialog and leaves the owner on top.
        EXPECT_EQ(app.getTopMode(), owner);
        std::vector<std::string> expected;
        if (c.reply)
            expected.push_back(c.reply);
        EXPECT_EQ(heard(), expected);
        if (c.reply) {
            EXPECT_TRUE(ownerTopOnReply);
        }
    }
}

TEST_F(DialogTest, WithoutAnOwnerTheDialogsOnlyClose)
{
    // The casts give the braced list one element type for the range loop.
    for (GameMode* dialog : {(GameMode*)new DVDlgOutOfTime(nullptr, 1000), (GameMode*)new DVAbandonCase(nullptr, 2),
                             (GameMode*)new DVSkipPuzzle(nullptr, 7)}) {
        open(dialog);
        app.dispatchKeyUp(Key::RETURN, 0);
        // With a null owner, Return still ends the dialog, and the fixture's probe hears nothing.
        EXPECT_EQ(app.getTopMode(), owner);
        EXPECT_TRUE(heard().empty());
    }
}

TEST_F(DialogTest, TheAbortMessageStaysUntilOkThenEndsTheProgram)
{
    GameMode* dialog = open(new DVAbortMessage("Please install the movie player."));
    // Neither key closes this dialog or starts the quit.
    app.dispatchKeyUp(Key::ESCAPE, 0);
    app.dispatchKeyUp(Key::RETURN, 0);
    EXPECT_EQ(app.getTopMode(), dialog);
    EXPECT_FALSE(app.isQuitting());

    // Only a click on its button quits. The exit code is 1, the dialog stays on top, and no owner
    // is told anything.
    app.clickAt(395, 370);
    EXPECT_TRUE(app.isQuitting());
    EXPECT_EQ(app.getExitCode(), 1);
    EXPECT_EQ(app.getTopMode(), dialog);
    EXPECT_TRUE(journal.with("P:onCustomMessage").empty());
}

// The background centred on the screen, the question text wrapped to 300
// pixels and centred on x 400 at y 230.
TEST_F(DialogTest, TheAbandonQuestionIsCentredOverItsBackground)
{
    GameMode* dialog = open(new DVAbandonCase(owner, 2));
    TVK::SmartPtr<Label> label;
    TVK::SmartPtr<Sprite> background;
    const TVK::List<TVK::SmartPtr<Sprite>> sprites = dialog->getSprites();
    // The one Label sprite is the question. The background is the sprite that is 360 wide, the
    // width of the cached background pictures.
    for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = sprites.getHead(); n; n = n->next) {
        if (Label* l = dynamic_cast<Label*>(n->value.get()))
            label = TVK::SmartPtr<Label>(l);
        else if (n->value->getWidth() == 360)
            background = n->value;
    }
    ASSERT_TRUE(background);
    // The 360 x 240 picture is centred: (800 - 360) / 2 = 220 and (600 - 240) / 2 = 180, giving a
    // right edge of 580 and a bottom edge of 420.
    EXPECT_EQ(background->getBounds().toString(), "(220, 180 - 580, 420)");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getText(), "Leave the case you are working on and start this one instead?");
    EXPECT_GT(label->getLineCount(), 1);
    EXPECT_EQ(label->getTextWidth(), 300);
    // The label's centre is its x plus half its width.
    EXPECT_EQ(label->getX() + label->getWidth() / 2, 400);
    EXPECT_EQ(label->getY(), 230);
    EXPECT_EQ(label->getDepth(), 1);
}

} // namespace
