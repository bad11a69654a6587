// The pause menu: which buttons the option bits show, and when the owner
// hears of a choice (after the menu ended, or while it stays open).
#include "ingamemenu.h"

#include "button.h"
#include "keycodes.h"
#include "label.h"
#include "sprite.h"
#include "theme.h"
#include "uifixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Fixture that puts a probe owner under every menu; the owner records each callback in the shared
// journal, which the tests read by prefix.
class InGameMenuTest : public UiTest {
protected:
    InGameMenuTest()
    {
        app.useSampleTheme();
        app.setStrings("IGM_Title Game paused\nIGM_Quit Save and quit\nIGM_Continue Back to the game\n");
        owner = new ProbeMode("owner", &journal);
        app.pushMode(owner);
    }

    // Pushes the menu over the owner, then clears the journal so that only calls made after the
    // menu is shown are checked.
    InGameMenu* open(const char* subtitle, int32_t options)
    {
        InGameMenu* menu = new InGameMenu(owner, subtitle, options);
        app.pushMode(menu);
        journal.clear();
        return menu;
    }

    // The mode's buttons from top to bottom.
    static std::vector<Button*> buttons(GameMode* mode) { return spritesOf<Button>(mode); }
    // Keeps the owner's lines only; the menu's own entries and the platform's are left out.
    std::vector<std::string> ownerCalls() const { return journal.with("owner:"); }

    ProbeMode* owner = nullptr;
};

// From the cases: value 1 hides Options, 2 hides Instructions and 4 adds Restart at the top, while
// Quit and Continue stay in every row. Value 7 combines all three and leaves Restart, Quit,
// Continue.
TEST_F(InGameMenuTest, TheOptionBitsChooseTheButtonsInTheirFixedOrder)
{
    struct Case {
        int32_t options;
        std::vector<std::string> shown;
    } cases[] = {
        {0, {"IGM_Options", "IGM_Instructions", "IGM_Quit", "IGM_Continue"}},
        {1, {"IGM_Instructions", "IGM_Quit", "IGM_Continue"}},
        {2, {"IGM_Options", "IGM_Quit", "IGM_Continue"}},
        {3, {"IGM_Quit", "IGM_Continue"}},
        {4, {"IGM_Restart", "IGM_Options", "IGM_Instructions", "IGM_Quit", "IGM_Continue"}},
        {7, {"IGM_Restart", "IGM_Quit", "IGM_Continue"}},
    };
    for (const Case& c : cases) {
        // Tags any failure inside the loop with the options value of its case.
        SCOPED_TRACE(c.options);
        InGameMenu* menu = open("", c.options);
        EXPECT_THAT(captions(menu), ElementsAreArray(c.shown));
        // Each button takes clicks: it is in the mouse list.
        for (Button* button : buttons(menu))
            EXPECT_EQ(menu->findSpriteAt(button->getX() + 2, button->getY() + 2).get(), button);
        // Each menu is ended before the next is opened, so every case starts with the owner on
        // top.
        menu->endMode();
    }
}

TEST_F(InGameMenuTest, TheTitleAndSubtitleStandAboveTheButtonsCentredOnTheScreen)
{
    // The cursor is hidden first, so a visible cursor afterwards can only come from the menu.
    app.showCursor(false);
    InGameMenu* menu = open("Case 3", 0);
    EXPECT_TRUE(app.isCursorVisible());
    EXPECT_THAT(texts(menu), ElementsAre("Game paused", "Case 3"));
    const std::vector<Button*> column = buttons(menu);
    ASSERT_EQ(column.size(), 4u);
    for (Button* button : column) {
        const Rect bounds = button->getBounds();
        // The integer midpoint of each button must lie within one pixel of x = 400.
        EXPECT_NEAR((bounds.left + bounds.right) / 2, 400, 1) << button->getCaption().c_str();
    }

    // Without a subtitle only the title is written.
    menu->endMode();
    // A null subtitle is accepted and adds no label.
    EXPECT_THAT(texts(open(nullptr, 0)), ElementsAre("Game paused"));
}

// Restart and Quit end the menu first. The owner hears onBecomeTop and only then the command id,
// so its handler runs with the owner on top again.
TEST_F(InGameMenuTest, RestartAndQuitReachTheOwnerOnlyAfterItIsTopAgain)
{
    struct Case {
        const char* caption;
        const char* message;
    } cases[] = {{"IGM_Restart", "owner:onCustomMessage(50002)"}, {"IGM_Quit", "owner:onCustomMessage(50003)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        InGameMenu* menu = open("", InGameMenu::SHOW_RESTART);
        click(buttonOf(menu, c.caption));
        EXPECT_EQ(menu->getState(), GameMode::STATE_ENDED);
        EXPECT_EQ(app.getTopMode(), owner);
        // Mouse moves and device lines are dropped so that only the order of onBecomeTop and the
        // message is compared.
        EXPECT_THAT(journal.without({"owner:onMouseMove", "video:", "audio:"}),
                    ElementsAre("owner:onBecomeTop", c.message));
    }
}

// Options and Instructions send their id at once, while the menu is still top and running, so the
// owner can open a screen over it.
TEST_F(InGameMenuTest, OptionsAndInstructionsReachTheOwnerWhileTheMenuStaysOpen)
{
    InGameMenu* menu = open("", 0);
    // The owner opens its options screen over the menu, as a game does.
    ProbeMode* options = new ProbeMode("options", &journal, GameApp::MODE_SEE_THROUGH);
    // Pushes the options mode only while the menu is top and only once: options is set to null
    // after use, so later messages push nothing.
    owner->on("onCustomMessage", [&](ProbeMode&) {
        if (options && app.getTopMode() == menu)
            app.pushMode(options);
    });
    click(buttonOf(menu, "IGM_Options"));
    EXPECT_EQ(app.getTopMode(), options);
    EXPECT_EQ(app.getModeAt(1), menu);
    EXPECT_EQ(menu->getState(), GameMode::STATE_RUNNING);
    options->endMode();
    options = nullptr;

    click(buttonOf(menu, "IGM_Instructions"));
    // Ids for a subclass's own buttons pass through too; others do not.
    menu->onCustomMessage(InGameMenu::CMD_EXTRA_1);
    menu->onCustomMessage(InGameMenu::CMD_EXTRA_2);
    menu->onCustomMessage(7);
    EXPECT_THAT(journal.with("owner:onCustomMessage"),
                ElementsAre("owner:onCustomMessage(50000)", "owner:onCustomMessage(50001)",
                            "owner:onCustomMessage(50004)", "owner:onCustomMessage(50005)"));
    EXPECT_EQ(menu->getState(), GameMode::STATE_RUNNING);
}

TEST_F(InGameMenuTest, ContinueAndTheEscapeReleaseCloseTheMenuSilently)
{
    InGameMenu* menu = open("", 0);
    click(buttonOf(menu, "IGM_Continue"));
    EXPECT_EQ(menu->getState(), GameMode::STATE_ENDED);

    menu = open("", 0);
    // Esc pressed down is not handled, and another key's release is refused. Only the release of
    // Esc closes the menu.
    EXPECT_FALSE(app.dispatchKeyDown(Key::ESCAPE, 0));
    EXPECT_FALSE(menu->onKeyUp('a', 0));
    EXPECT_EQ(app.getTopMode(), menu);
    EXPECT_TRUE(menu->onKeyUp(Key::ESCAPE, 0));
    EXPECT_EQ(menu->getState(), GameMode::STATE_ENDED);
    EXPECT_EQ(app.getTopMode(), owner);
    // Neither way of closing sends any message to the owner.
    EXPECT_THAT(journal.with("owner:onCustomMessage"), ElementsAre());
}

// With a null owner, Options is dropped and the menu stays open; Quit still ends it, and the
// fixture's owner is top again.
TEST_F(InGameMenuTest, AMenuWithoutOwnerStillEnds)
{
    InGameMenu* menu = new InGameMenu(nullptr, "", 0);
    app.pushMode(menu);
    menu->onCustomMessage(InGameMenu::CMD_OPTIONS);
    EXPECT_EQ(app.getTopMode(), menu);
    menu->onCustomMessage(InGameMenu::CMD_QUIT);
    EXPECT_EQ(menu->getState(), GameMode::STATE_ENDED);
    EXPECT_EQ(app.getTopMode(), owner);
}

} // namespace
