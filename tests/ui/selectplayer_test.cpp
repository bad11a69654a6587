// The player dialogs (select, create, delete) and the main menu's
// current-player check, driven through the application's input dispatch on a
// manual clock with the sample theme.
#include "selectplayer.h"

#include "button.h"
#include "editbox.h"
#include "font.h"
#include "image.h"
#include "keycodes.h"
#include "label.h"
#include "playermanager.h"
#include "theme.h"
#include "uifixture.h"

#include "tvk2/error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

using ::testing::Contains;
using ::testing::StartsWith;

namespace {

// The pointer platform with a clock that the test sets.
class ClockPlatform : public PointerPlatform {
public:
    uint32_t getTicks() override { return ticks; }

    uint32_t ticks = 1000;
};

typedef PlayerManagerImpl<PlayerData> Players;

class SelectPlayerTest : public ::testing::Test {
protected:
    SelectPlayerTest()
    {
        app.start();
        app.useSampleTheme();
        menu = new ProbeMode("menu", &journal);
        app.pushMode(menu);
    }

    void add(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            players.addPlayer(name);
    }

    std::string current() const { return app.getSetting("CurrentPlayerName").c_str(); }

    bool settingsWritten() const
    {
        struct stat st;
        return stat(log.settingsPath().c_str(), &st) == 0;
    }

    template <class T>
    T* top() const
    {
        return dynamic_cast<T*>(app.getTopMode());
    }

    SelectPlayerDialog* openSelect(int32_t rows = 5)
    {
        SelectPlayerDialog* dialog = new SelectPlayerDialog(&players, false);
        dialog->setRowCount(rows);
        app.pushMode(dialog);
        return dialog;
    }

    // A left click in the middle of the sprite, as the pointer gives it.
    void click(Sprite* sprite)
    {
        const Rect r = sprite->getBounds();
        const int32_t x = (r.left + r.right) / 2;
        const int32_t y = (r.top + r.bottom) / 2;
        app.platform->setMousePos(x, y);
        app.dispatchMouseMove(x, y, true);
        app.dispatchMouseDown(1, x, y);
        app.dispatchMouseUp(1, x, y);
    }

    // A click on the mode's button with the caption, as the player gives it:
    // the command it sends is the one it was wired to.
    void press(GameMode* mode, const char* caption)
    {
        Button* button = buttonOf(mode, caption);
        if (button)
            click(button);
    }

    // The visible rows' captions, "*" marking the checked one.
    static std::vector<std::string> rows(SelectPlayerDialog* dialog)
    {
        std::vector<std::string> shown;
        const TVK::List<TVK::SmartPtr<ToggleButton>>& buttons = dialog->getRowButtons();
        for (TVK::ListNode<TVK::SmartPtr<ToggleButton>>* n = buttons.getHead(); n; n = n->next) {
            if (n->value->isVisible())
                shown.push_back(std::string(n->value->isChecked() ? "*" : "") + n->value->getCaption().c_str());
        }
        return shown;
    }

    static ToggleButton* row(SelectPlayerDialog* dialog, int32_t r) { return dialog->getRowButtons().at(r).get(); }

    void type(const std::string& text)
    {
        for (char c : text)
            app.dispatchChar(static_cast<unsigned char>(c));
    }

    TempLog log;
    Journal journal;
    UiAppOn<ClockPlatform> app{&journal};
    Players players;
    ProbeMode* menu = nullptr;
};

// ---- The current-player check

TEST_F(SelectPlayerTest, FirstStartAsksForANameThatCannotBeCancelledThenMakesItCurrent)
{
    MainMenuPlayerManager hook(&players);
    EXPECT_EQ(hook.checkCurrentPlayer(), MainMenuPlayerManager::CHECK_NO_PLAYER);
    EXPECT_FALSE(settingsWritten());
    CreatePlayerDialog* create = top<CreatePlayerDialog>();
    ASSERT_NE(create, nullptr);
    EXPECT_FALSE(create->isCancelAllowed());
    EXPECT_FALSE(create->getOkButton()->isEnabled());

    // Neither Esc nor Return with an empty name ends it.
    app.dispatchKeyDown(Key::ESCAPE, 0);
    app.dispatchKeyDown(Key::RETURN, 0);
    EXPECT_EQ(app.getTopMode(), create);

    // The name box holds the focus, so keypad Enter must come through it.
    type(" Ann Lee ");
    EXPECT_TRUE(create->getOkButton()->isEnabled());
    app.dispatchKeyDown(Key::KP_ENTER, 0);
    EXPECT_EQ(app.getTopMode(), menu);
    ASSERT_TRUE(players.hasPlayer("ann lee"));
    EXPECT_EQ(players.getPlayer("ann lee")->m_sName, "Ann Lee");
    EXPECT_FALSE(settingsWritten());

    EXPECT_EQ(hook.checkCurrentPlayer(), MainMenuPlayerManager::CHECK_CHANGED);
    EXPECT_EQ(current(), "ann lee");
    EXPECT_EQ(hook.getCurrentPlayerName(), "ann lee");
    EXPECT_TRUE(settingsWritten());
    EXPECT_EQ(hook.checkCurrentPlayer(), MainMenuPlayerManager::CHECK_UNCHANGED);
}

TEST_F(SelectPlayerTest, ACurrentPlayerThatIsNotFiledFallsBackToTheOldestProfile)
{
    add({"Zed", "Ann"});
    MainMenuPlayerManager hook(&players);
    app.setSetting("CurrentPlayerName", "ghost");
    EXPECT_EQ(hook.checkCurrentPlayer(), MainMenuPlayerManager::CHECK_CHANGED);
    EXPECT_EQ(current(), "zed");

    app.setSetting("CurrentPlayerName", "ann");
    EXPECT_EQ(hook.checkCurrentPlayer(), MainMenuPlayerManager::CHECK_CHANGED);
    EXPECT_EQ(hook.checkCurrentPlayer(), MainMenuPlayerManager::CHECK_UNCHANGED);

    // A profile that went since the last check is not reported unchanged.
    players.removePlayer("ann");
    EXPECT_EQ(hook.checkCurrentPlayer(), MainMenuPlayerManager::CHECK_CHANGED);
    EXPECT_EQ(current(), "zed");

    // The last one gone: the create dialog again.
    players.removePlayer("zed");
    EXPECT_EQ(hook.checkCurrentPlayer(), MainMenuPlayerManager::CHECK_NO_PLAYER);
    EXPECT_NE(top<CreatePlayerDialog>(), nullptr);
}

// The setting is meant to hold a key, but a hand-edited one may hold the
// name as typed: the list failed an assertion as it opened, and the check
// kept the setting in that form.
TEST_F(SelectPlayerTest, ACurrentPlayerNamedAsTypedIsFoundAndStoredAsItsKey)
{
    add({"Ann", "Bob"});
    app.setSetting("CurrentPlayerName", " BOB ");
    SelectPlayerDialog* dialog = openSelect();
    EXPECT_EQ(dialog->getSelectedPlayer(), "bob");
    EXPECT_EQ(rows(dialog), (std::vector<std::string>{"Ann", "*Bob"}));
    press(dialog, "SPD_Cancel");
    EXPECT_EQ(app.getTopMode(), menu);

    MainMenuPlayerManager hook(&players);
    EXPECT_EQ(hook.checkCurrentPlayer(), MainMenuPlayerManager::CHECK_CHANGED);
    EXPECT_EQ(current(), "bob");
    EXPECT_EQ(hook.getCurrentPlayerName(), "bob");
}

// ---- The list

TEST_F(SelectPlayerTest, TheListOpensScrolledToTheCurrentPlayerAndScrollsWithinItsNames)
{
    add({"P0", "P1", "p2", "P3", "P4", "P5", " Six  Six "});
    struct Case {
        const char* current;
        int32_t top;
    } cases[] = {{"p0", 0}, {"p1", 1}, {"p5", 2}, {"six  six", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        app.setSetting("CurrentPlayerName", c.current);
        SelectPlayerDialog* dialog = openSelect();
        EXPECT_EQ(dialog->getMaxTop(), 2);
        EXPECT_EQ(dialog->getTopRow(), c.top);
        press(dialog, "SPD_Cancel");
    }

    // Rows show the names as typed, the selection is the key.
    SelectPlayerDialog* dialog = openSelect();
    // One row below the other, on the screen, with the arrows to their right.
    for (int32_t r = 0; r < 5; ++r) {
        const Rect b = row(dialog, r)->getBounds();
        EXPECT_GE(b.left, 0);
        EXPECT_LE(b.bottom, 600);
        EXPECT_LT(b.right, dialog->getUpButton()->getBounds().left + 1);
        if (r > 0) {
            EXPECT_GE(b.top, row(dialog, r - 1)->getBounds().bottom);
        }
    }
    EXPECT_GE(dialog->getDownButton()->getBounds().top, dialog->getUpButton()->getBounds().bottom);
    EXPECT_EQ(dialog->getSelectedPlayer(), "six  six");
    EXPECT_EQ(rows(dialog), (std::vector<std::string>{"p2", "P3", "P4", "P5", "* Six  Six "}));
    EXPECT_TRUE(dialog->getUpButton()->isEnabled());
    EXPECT_FALSE(dialog->getDownButton()->isEnabled());

    // The wheel and the arrows move one row, never past either end.
    app.dispatchMouseDown(8, 5, 5);
    EXPECT_EQ(dialog->getTopRow(), 1);
    EXPECT_TRUE(dialog->getDownButton()->isEnabled());
    click(dialog->getUpButton().get());
    EXPECT_EQ(dialog->getTopRow(), 0);
    EXPECT_FALSE(dialog->getUpButton()->isEnabled());
    app.dispatchMouseDown(8, 5, 5);
    EXPECT_EQ(dialog->getTopRow(), 0);
    EXPECT_EQ(rows(dialog), (std::vector<std::string>{"P0", "P1", "p2", "P3", "P4"}));
    for (int i = 0; i < 4; ++i)
        app.dispatchMouseDown(16, 5, 5);
    EXPECT_EQ(dialog->getTopRow(), 2);

    // Sorted names, as many as rows.
    press(dialog, "SPD_Cancel");
    players.removePlayer("p0");
    players.removePlayer("p1");
    players.removePlayer("p3");
    players.addPlayer("Abe");
    SelectPlayerDialog* sorted = new SelectPlayerDialog(&players, true);
    app.pushMode(sorted);
    // Sorted by key, so case does not split the order.
    EXPECT_EQ(rows(sorted), (std::vector<std::string>{"Abe", "p2", "P4", "P5", "* Six  Six "}));
    EXPECT_EQ(sorted->getMaxTop(), 0);
    EXPECT_FALSE(sorted->getUpButton()->isEnabled());
    EXPECT_FALSE(sorted->getDownButton()->isEnabled());
}

// A row's caption used to be looked up as a caption key: a player named
// "Yes" showed what the string key YES shows (here the theme's caption
// picture for its text), one named after a picture showed the picture.
TEST_F(SelectPlayerTest, RowsShowTheNamesAsTypedNeverWhatTheyNameAsKeys)
{
    const Color magenta(255, 0, 255, 255);
    for (const char* picture : {"sample.theme::agreed", "Portrait"}) {
        TVK::SmartPtr<Image> solid = app.createImage(400, 40, false);
        solid->fill(magenta);
        app.cacheImage(picture, solid, true);
    }
    app.setStrings("YES agreed\n");
    const struct {
        const char* name;
        const char* key;
    } cases[] = {{"Yes", "yes"}, {"Portrait", "portrait"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        players.addPlayer(c.name);
        app.setSetting("CurrentPlayerName", c.key);
        SelectPlayerDialog* dialog = openSelect();
        EXPECT_EQ(rows(dialog), std::vector<std::string>{std::string("*") + c.name});
        Image* shown = row(dialog, 0)->getImage().get();
        EXPECT_NE(pixelAt(shown, shown->getWidth() / 2, shown->getHeight() / 2), "255,0,255,255");
        press(dialog, "SPD_Cancel");
        players.removePlayer(c.key);
    }
}

TEST_F(SelectPlayerTest, ASecondPressOnTheSameRowWithin300MsSelectsAndCloses)
{
    add({"Ann", "Bob", "Cy"});
    app.setSetting("CurrentPlayerName", "ann");
    SelectPlayerDialog* dialog = openSelect();

    // Another row, then a third press 300 ms later: only moves the selection.
    click(row(dialog, 1));
    EXPECT_EQ(dialog->getSelectedPlayer(), "bob");
    EXPECT_EQ(rows(dialog), (std::vector<std::string>{"Ann", "*Bob", "Cy"}));
    app.platform->ticks += 100;
    click(row(dialog, 2));
    EXPECT_EQ(dialog->getSelectedPlayer(), "cy");
    app.platform->ticks += 300;
    click(row(dialog, 2));
    EXPECT_EQ(app.getTopMode(), dialog);
    // A second press on a checked row keeps it checked.
    EXPECT_EQ(rows(dialog), (std::vector<std::string>{"Ann", "Bob", "*Cy"}));
    EXPECT_EQ(current(), "ann");
    EXPECT_FALSE(settingsWritten());

    app.platform->ticks += 299;
    click(row(dialog, 2));
    EXPECT_EQ(app.getTopMode(), menu);
    EXPECT_EQ(current(), "cy");
    EXPECT_TRUE(settingsWritten());
}

TEST_F(SelectPlayerTest, SelectKeepsTheChoiceAndCancelKeepsTheCurrentPlayer)
{
    add({"Ann", "Bob"});
    app.setSetting("CurrentPlayerName", "ann");
    SelectPlayerDialog* dialog = openSelect();
    click(row(dialog, 1));
    press(dialog, "SPD_Cancel");
    EXPECT_EQ(app.getTopMode(), menu);
    EXPECT_EQ(current(), "ann");
    EXPECT_TRUE(settingsWritten());

    dialog = openSelect();
    app.platform->ticks += 1000;
    click(row(dialog, 1));
    press(dialog, "SPD_Select");
    EXPECT_EQ(app.getTopMode(), menu);
    EXPECT_EQ(current(), "bob");
}

// The fault: a save that failed as the list closed (a full disk) escaped as
// an uncaught exception. It is logged with the file, the list still ends,
// and the player reads it in a message over what was below.
TEST_F(SelectPlayerTest, ASaveThatFailsAsTheListClosesIsLoggedAndToldInAMessage)
{
    add({"Ann", "Bob"});
    app.setSetting("CurrentPlayerName", "ann");
    const std::string missing = log.folder() + "/missing/config.dat";
    setSettingsPath(missing.c_str());
    const std::string logged = "G: ** Player profiles not saved ** GameApp::writeSettingsFile : can't save '" + missing;
    auto newLines = [&](size_t before) {
        const std::vector<std::string> lines = log.lines();
        return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
    };

    for (const char* caption : {"SPD_Select", "SPD_Cancel"}) {
        SCOPED_TRACE(caption);
        const size_t before = log.lines().size();
        press(openSelect(), caption);

        DlgMessage* message = top<DlgMessage>();
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(app.getModeAt(1), menu);
        EXPECT_THAT(newLines(before), Contains(StartsWith(logged)));
        press(message, "ok");
        EXPECT_EQ(app.getTopMode(), menu);
    }

    // The menu checks whenever it shows: a message there would come back
    // each time it closed, so the check only logs.
    const size_t before = log.lines().size();
    MainMenuPlayerManager hook(&players);
    EXPECT_EQ(hook.checkCurrentPlayer(), MainMenuPlayerManager::CHECK_CHANGED);
    EXPECT_EQ(app.getTopMode(), menu);
    EXPECT_THAT(newLines(before), Contains(StartsWith(logged)));
    setSettingsPath(log.settingsPath().c_str());
}

// The titles were measured for wrapping in the dialogs' plain font and then
// drawn in the title font: a title wider than the dialog's text width in one
// font and narrower in the other ran out of its width unwrapped, or wrapped
// into lines it did not fill.
TEST_F(SelectPlayerTest, TitlesAreMeasuredInTheFontTheyAreDrawnIn)
{
    // The sample title font measures as the plain one does: a wider one
    // shows the fault.
    TVK::SmartPtr<Theme> theme = app.getTheme();
    theme->addFont("Theme::DialogTitle", theme->getFont("Sample::Sans"));
    TVK::SmartPtr<Font> title = theme->getFont("Theme::DialogTitle");
    TVK::SmartPtr<Font> plain = theme->getFont("Theme::Default");
    const int32_t width = 500;    // the dialogs' text width
    const int32_t margins = 2 * std::max(title->getLineHeight(), plain->getLineHeight()) / 6;
    // Words enough that one font needs more than the width and the other
    // less, margins included.
    std::string text = "Who";
    auto wide = [&](Font* font) { return font->getTextWidth(text.c_str()); };
    while (std::min(wide(title.get()), wide(plain.get())) + margins < width &&
           std::max(wide(title.get()), wide(plain.get())) <= width)
        text += " plays";
    ASSERT_LT(std::min(wide(title.get()), wide(plain.get())) + margins, width) << "the fonts are too alike";
    app.setStrings("SPD_SelectPlayer " + text + "\nCPD_CreatePlayer " + text + "\nSPD_DeletePlayer " + text + "\n");
    add({"Ann"});
    app.setSetting("CurrentPlayerName", "ann");

    SelectPlayerDialog* list = openSelect();
    std::vector<GameMode*> dialogs{list};
    press(list, "SPD_CreateNew");
    dialogs.push_back(app.getTopMode());
    app.dispatchKeyDown(Key::ESCAPE, 0);
    press(list, "SPD_Delete");
    dialogs.push_back(app.getTopMode());
    for (GameMode* dialog : dialogs) {
        Label* shown = nullptr;
        for (Label* label : spritesOf<Label>(dialog))
            if (label->getText() == text.c_str())
                shown = label;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getFont(), title);
        EXPECT_LE(shown->getTextWidth(), width);
        TVK::List<TVK::String> lines;
        title->wrapText(text.c_str(), shown->getTextWidth(), lines);
        EXPECT_EQ(shown->getLineCount(), lines.size());
    }
}

// ---- Deleting

TEST_F(SelectPlayerTest, CancelAfterDeletingTheCurrentPlayerMakesItsNeighbourCurrent)
{
    struct Case {
        const char* deleted;
        int32_t row;
        const char* next;
    } cases[] = {{"bob", 1, "cy"}, {"cy", 2, "bob"}, {"ann", 0, "bob"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        for (const char* name : {"Ann", "Bob", "Cy"})
            if (!players.hasPlayer(name))
                players.addPlayer(name);
        app.setSetting("CurrentPlayerName", c.deleted);
        SelectPlayerDialog* dialog = openSelect();
        EXPECT_TRUE(row(dialog, c.row)->isChecked());
        press(dialog, "SPD_Delete");
        DeletePlayerDialog* confirm = top<DeletePlayerDialog>();
        ASSERT_NE(confirm, nullptr);
        press(confirm, "SPD_BtnConfirmDelete");
        EXPECT_EQ(app.getTopMode(), dialog);
        EXPECT_FALSE(players.hasPlayer(c.deleted));
        EXPECT_EQ(dialog->getSelectedPlayer(), c.next);
        EXPECT_EQ(rows(dialog).size(), 2u);
        press(dialog, "SPD_Cancel");
        EXPECT_EQ(current(), c.next);
        players.removePlayer(c.next);
    }
}

TEST_F(SelectPlayerTest, TheDeleteQuestionCancelsWithEscOrItsButtonAndKeepsThePlayer)
{
    add({"Ann"});
    app.setSetting("CurrentPlayerName", "ann");
    SelectPlayerDialog* dialog = openSelect();
    for (const char* how : {"Esc", "SPD_BtnCancelDelete"}) {
        SCOPED_TRACE(how);
        press(dialog, "SPD_Delete");
        DeletePlayerDialog* question = top<DeletePlayerDialog>();
        ASSERT_NE(question, nullptr);
        if (how == std::string("Esc"))
            EXPECT_TRUE(app.dispatchKeyDown(Key::ESCAPE, 0));
        else
            press(question, how);
        EXPECT_EQ(app.getTopMode(), dialog);
        EXPECT_TRUE(players.hasPlayer("ann"));
    }
}

TEST_F(SelectPlayerTest, DeletingTheLastPlayerForcesANewOneBeforeTheListCanClose)
{
    add({"Ann", "Zed"});
    app.setSetting("CurrentPlayerName", "ann");
    SelectPlayerDialog* dialog = openSelect();
    // A scrolled list that shrinks keeps its rows filled.
    dialog->setTopRow(5);
    EXPECT_EQ(dialog->getTopRow(), 0);
    for (int i = 0; i < 2; ++i) {
        press(dialog, "SPD_Delete");
        press(top<DeletePlayerDialog>(), "SPD_BtnConfirmDelete");
    }
    EXPECT_EQ(players.getPlayerCount(), 0);
    EXPECT_EQ(dialog->getSelectedPlayer(), "");
    CreatePlayerDialog* create = top<CreatePlayerDialog>();
    ASSERT_NE(create, nullptr);
    EXPECT_FALSE(create->isCancelAllowed());
    // Delete with nothing selected does nothing (the list is below the
    // create dialog, so only its command can reach it).
    dialog->onCustomMessage(SelectPlayerDialog::CMD_DELETE);
    EXPECT_EQ(app.getTopMode(), create);

    type("Bea");
    app.dispatchKeyDown(Key::RETURN, 0);
    EXPECT_EQ(app.getTopMode(), dialog);
    EXPECT_EQ(rows(dialog), std::vector<std::string>{"*Bea"});
    press(dialog, "SPD_Cancel");
    EXPECT_EQ(current(), "bea");
}

// ---- Creating

TEST_F(SelectPlayerTest, OkStaysOffForEmptyNamesAndVariantsOfAFiledOne)
{
    add({"Ann"});
    app.setSetting("CurrentPlayerName", "ann");
    SelectPlayerDialog* dialog = openSelect();
    press(dialog, "SPD_CreateNew");
    CreatePlayerDialog* create = top<CreatePlayerDialog>();
    ASSERT_NE(create, nullptr);
    EXPECT_TRUE(create->isCancelAllowed());
    EXPECT_TRUE(create->getNameBox()->hasFocus());
    for (const char* name : {"", "   ", "ann", " ANN ", "aNn\t"}) {
        SCOPED_TRACE(name);
        create->getNameBox()->setText(name);
        create->onCustomMessage(CreatePlayerDialog::CMD_NAME_CHANGED);
        EXPECT_FALSE(create->getOkButton()->isEnabled());
        // Return is taken but files nothing, and neither does the command
        // that the switched-off button would send.
        EXPECT_TRUE(app.dispatchKeyDown(Key::RETURN, 0));
        EXPECT_EQ(app.getTopMode(), create);
        create->onCustomMessage(CreatePlayerDialog::CMD_OK);
        EXPECT_EQ(players.getPlayerCount(), 1);
    }
    create->getNameBox()->setText("");
    type(" Anna");
    EXPECT_TRUE(create->getOkButton()->isEnabled());
    press(create, "CPD_OK");
    EXPECT_EQ(app.getTopMode(), dialog);
    EXPECT_EQ(dialog->getSelectedPlayer(), "anna");
    EXPECT_EQ(rows(dialog), (std::vector<std::string>{"Ann", "*Anna"}));

    // Esc and Cancel close a create dialog that may be cancelled, filing nothing.
    for (const char* how : {"Esc", "CPD_Cancel"}) {
        SCOPED_TRACE(how);
        press(dialog, "SPD_CreateNew");
        CreatePlayerDialog* again = top<CreatePlayerDialog>();
        ASSERT_NE(again, nullptr);
        type("Cy");
        if (how == std::string("Esc"))
            EXPECT_TRUE(app.dispatchKeyDown(Key::ESCAPE, 0));
        else
            press(again, how);
        EXPECT_EQ(app.getTopMode(), dialog);
        EXPECT_EQ(players.getPlayerCount(), 2);
    }
}

TEST_F(SelectPlayerTest, TheNameBoxTakesItsLimitsAndLookFromTheStringTable)
{
    app.setStrings("CPD_MaxNameLength 4\nSPD_ForbiddenChars x\nSPD_EditBoxStyle 120 30 Plain 3 4\n");
    MainMenuPlayerManager hook(&players);
    hook.checkCurrentPlayer();
    CreatePlayerDialog* create = top<CreatePlayerDialog>();
    ASSERT_NE(create, nullptr);
    type("Maxine");
    EXPECT_EQ(create->getNameBox()->getText(), "Main");
    // Five words give the hot spot as well as the size and style.
    TVK::SmartPtr<Image> back = create->getNameBox()->getBackground();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getWidth(), 120);
    EXPECT_EQ(back->getHeight(), 30);
    EXPECT_EQ(back->getHotspotX(), 3);
    EXPECT_EQ(back->getHotspotY(), 4);
}

// The pixel limit stayed at the unstyled box's 200 pixels, so a name ran out
// of a narrower styled box.
TEST_F(SelectPlayerTest, TheNameFitsANarrowerStyledBox)
{
    app.setStrings("SPD_EditBoxStyle 60 30 Plain\n");
    MainMenuPlayerManager hook(&players);
    hook.checkCurrentPlayer();
    CreatePlayerDialog* create = top<CreatePlayerDialog>();
    ASSERT_NE(create, nullptr);
    type(std::string(20, 'W'));
    const TVK::String kept = create->getNameBox()->getText();
    const TVK::SmartPtr<Font> font = create->getNameBox()->getFont();
    EXPECT_LE(font->getTextWidth(kept.c_str()), 60);
    EXPECT_GT(font->getTextWidth((kept + "W").c_str()), 60);
}

// A style short of a field used to be ignored, leaving the plain strip.
TEST_F(SelectPlayerTest, AShortNameBoxStyleIsAnErrorNamingTheThemeAndTheStyle)
{
    const struct {
        const char* style;
        const char* fields;
    } cases[] = {{"120 30", "2"}, {"120 30 Plain 3", "4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        app.setStrings(std::string("SPD_EditBoxStyle ") + c.style + "\n");
        try {
            app.pushMode(new CreatePlayerDialog(&players, nullptr));
            ADD_FAILURE() << "no exception";
        } catch (const TVK::BadStateException& e) {
            EXPECT_EQ(std::string(e.getMessage()),
                      std::string("CreatePlayerDialog::onBeginMode : theme \"sample.theme\" edit box style "
                                  "SPD_EditBoxStyle \"") +
                          c.style + "\" has " + c.fields +
                          " fields, expected width, height and frame style, then optionally hot spot x and y");
        }
        // The dialog that failed to begin stands on the stack.
        app.getTopMode()->endMode();
    }
}

TEST_F(SelectPlayerTest, WithoutAStyleTheNameBoxSitsOnAHalfSeenBlankStrip)
{
    MainMenuPlayerManager hook(&players);
    hook.checkCurrentPlayer();
    CreatePlayerDialog* create = top<CreatePlayerDialog>();
    ASSERT_NE(create, nullptr);
    TVK::SmartPtr<Image> back = create->getNameBox()->getBackground();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getWidth(), 200);
    EXPECT_EQ(back->getHeight(), create->getNameBox()->getFont()->getLineHeight() + 10);
    EXPECT_EQ(back->getHotspotY(), 5);
    EXPECT_EQ(back->getAlpha(), 128);
    // The default limit is 20 characters.
    type(std::string(25, 'a'));
    EXPECT_EQ(create->getNameBox()->getText().length(), 20);
}

TEST_F(SelectPlayerTest, TheCreateDialogClicksOnOpeningAndOnEveryAcceptedCharacter)
{
    app.setStrings("CPD_KeySounds sfx_ui_click sfx_ui_hover\nCPD_MaxNameLength 2\n");
    MainMenuPlayerManager hook(&players);
    journal.clear();
    hook.checkCurrentPlayer();
    ASSERT_NE(top<CreatePlayerDialog>(), nullptr);
    EXPECT_EQ(journal.with("audio:playSample").size(), 1u);
    type("abc");
    EXPECT_EQ(journal.with("audio:playSample").size(), 3u);
}

} // namespace
