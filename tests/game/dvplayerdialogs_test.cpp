// The game's player dialogs: where their buttons stand with and without
// cancel, the name box limits, the scroll thumb, the centred name of the
// delete question, and that the list opens the game's own dialogs.
#include "dvplayerdialogs.h"

#include "button.h"
#include "dvplayer.h"
#include "editbox.h"
#include "gamefixture.h"
#include "keycodes.h"
#include "label.h"
#include "playermanager.h"
#include "theme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a game app that uses test audio and caches a plain picture of a fixed size under each
// picture name the dialogs load. It loads a theme whose PlayerListboxItem style gives the list
// rows their four pictures. It then pushes a probe mode named "menu", so every dialog opens above
// it and a dialog that ends leaves the probe on top.
class PlayerDialogTest : public GameTest {
protected:
    PlayerDialogTest() : GameTest(GamePlatform::TestAudio)
    {
        app.cachePicture("greyoverlaypatch", 64, 64);
        for (const char* name : {"create_bg", "changeplayer_bg", "delete_bg"})
            app.cachePicture(name, 420, 320);
        app.cachePicture("create_box", 280, 30);
        app.cachePicture("scrollbar_slider", 12, 20);
        for (const char* prefix : {"cpd_btn_ok_", "cpd_btn_cancel_", "spd_btn_select_", "spd_btn_delete_",
                                   "spd_btn_cancel_", "spd_btn_createplayer_", "del_btn_delete_",
                                   "del_btn_cancel_", "arrow_up_", "arrow_down_"})
            for (const char* state : {"normal", "pressed", "high"})
                app.cachePicture(std::string(prefix) + state, 90, 30);
        app.cachePicture("cpd_btn_ok_greyedout", 90, 30);
        for (const char* state : {"normal", "pushed", "highlight", "disabled"})
            app.cachePicture(std::string("row_") + state, 300, 36);
        // The style name is written in mixed case here, but the rows are expected to report it
        // lowercased as "playerlistboxitem".
        app.addFile("t.theme", "buttonstyle PlayerListboxItem\nbuttonimage normal row_normal\n"
                               "buttonimage pushed row_pushed\nbuttonimage highlight row_highlight\n"
                               "buttonimage disabled row_disabled\n");
        TVK::SmartPtr<Theme> theme(new Theme());
        theme->load("t.theme");
        app.setTheme(theme);
        pushProbe("menu");
    }

    void add(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            players.addPlayer(name);
    }

    // The dynamic_cast yields null when the top mode is of another type, so top<SomeDialog>() ==
    // nullptr is how the tests check that a dialog has ended.
    template <class T>
    T* top() const
    {
        return dynamic_cast<T*>(app.getTopMode());
    }

    // The mode's button that shows one of the pictures named by the prefix,
    // as the player finds it; null when it has none.
    Button* button(GameMode* mode, const std::string& prefix)
    {
        // Buttons are matched by image identity against each state picture in turn, and the first
        // matching sprite wins. The isImageCached check skips state names the fixture never
        // cached, such as "greyedout" for every prefix but cpd_btn_ok_.
        for (Button* b : spritesOf<Button>(mode)) {
            for (const char* state : {"normal", "pressed", "high", "greyedout"}) {
                const TVK::String name = (prefix + state).c_str();
                if (app.isImageCached(name) && b->getImage() == app.getImage(name))
                    return b;
            }
        }
        return nullptr;
    }

    // A click on the button that shows the prefix's pictures: the command
    // it sends is the one it was wired to.
    void press(GameMode* mode, const std::string& prefix)
    {
        Button* b = button(mode, prefix);
        // An ASSERT inside a void helper returns only from this helper, so the calling test keeps
        // running after a missing button.
        ASSERT_NE(b, nullptr) << prefix;
        app.click(b);
    }

    // Returned as a pair so that EXPECT_EQ compares both coordinates in one check and prints them
    // both on failure.
    static std::pair<int32_t, int32_t> at(Sprite* sprite)
    {
        int32_t x = 0;
        int32_t y = 0;
        sprite->getPosition(&x, &y);
        return {x, y};
    }

    // Sends only character events, one per char, with no key-down, so the name box sees plain text
    // input.
    void type(const std::string& text)
    {
        for (char c : text)
            app.dispatchChar(c);
    }

    // Counts the journal's audio:playSample entries. Tests take a count before and after an action
    // to see whether it made a sound.
    int32_t samplesPlayed() const { return static_cast<int32_t>(journal.with("audio:playSample").size()); }

    // A fresh, empty profile manager per test, shared by every dialog a test creates.
    PlayerManagerImpl<DravonikPlayer> players;
};

typedef std::pair<int32_t, int32_t> XY;

TEST_F(PlayerDialogTest, CreateDialogPlacesOkAloneWithoutCancelAndBesideCancelWithIt)
{
    // The first profile, asked for by the main menu: no way out but OK.
    DVCreatePlayerDialog* first = new DVCreatePlayerDialog(&players, nullptr);
    // Must be called before push, while the dialog is still being set up.
    first->disableCancel();
    const int32_t before = samplesPlayed();
    push(first);
    // Opening the dialog plays exactly one sample.
    EXPECT_EQ(samplesPlayed(), before + 1);
    ASSERT_NE(button(first, "cpd_btn_ok_"), nullptr);
    EXPECT_EQ(at(button(first, "cpd_btn_ok_")), XY(351, 360));
    EXPECT_EQ(button(first, "cpd_btn_cancel_"), nullptr);
    // OK starts greyed out while the name box is empty.
    EXPECT_FALSE(first->getOkButton()->isEnabled());
    EXPECT_EQ(at(first->getNameBox().get()), XY(243, 287));
    // The name box holds focus from the start, so typing reaches it without a click.
    EXPECT_EQ(first->getFocus().get(), static_cast<Control*>(first->getNameBox().get()));
    // With cancel disabled, Escape must leave the dialog open.
    app.dispatchKeyDown(Key::ESCAPE, 0);
    EXPECT_EQ(top<DVCreatePlayerDialog>(), first);

    // Typing stays silent, switches OK on, and OK files the name.
    const int32_t typed = samplesPlayed();
    type("Ann");
    EXPECT_EQ(samplesPlayed(), typed);
    EXPECT_TRUE(first->getOkButton()->isEnabled());
    press(first, "cpd_btn_ok_");
    EXPECT_EQ(top<DVCreatePlayerDialog>(), nullptr);
    // The profile is looked up by the lowercase form of the typed name.
    EXPECT_TRUE(players.hasPlayer("ann"));

    // From the list, cancel is allowed. The main menu's check has made Ann
    // the current player by then.
    app.setSetting("CurrentPlayerName", "ann");
    DVSelectPlayerDialog* list = push(new DVSelectPlayerDialog(&players, false));
    press(list, "spd_btn_createplayer_");
    DVCreatePlayerDialog* second = top<DVCreatePlayerDialog>();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isCancelAllowed());
    ASSERT_NE(button(second, "cpd_btn_ok_"), nullptr);
    // With cancel present, OK moves from (351, 360) to the left and cancel takes the right-hand
    // slot.
    EXPECT_EQ(at(button(second, "cpd_btn_ok_")), XY(276, 359));
    ASSERT_NE(button(second, "cpd_btn_cancel_"), nullptr);
    EXPECT_EQ(at(button(second, "cpd_btn_cancel_")), XY(426, 360));
    type("Bo");
    press(second, "cpd_btn_cancel_");
    EXPECT_EQ(top<DVSelectPlayerDialog>(), list);
    // Cancelling after typing must not file the typed name.
    EXPECT_FALSE(players.hasPlayer("bo"));
}

TEST_F(PlayerDialogTest, NameBoxTakesItsLimitsFromTheStringTable)
{
    // The string table only grows, so each case adds to the ones before.
    struct Case {
        const char* strings;
        const char* typed;
        const char* kept;
    } cases[] = {
        {"", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
        {"SPD_ForbiddenChars xy\n", "axbyc", "abc"},
        {"SPD_AllowedChars ab\n", "abcab", "abab"},
        {"CPD_MaxNameLength 5\n", "abababab", "ababa"},
        {"CPD_MaxNameLength many\n", "ab", ""},
    };
    // Each case loads a new file name, so earlier tables are neither replaced nor reloaded.
    int32_t table = 0;
    for (const Case& c : cases) {
        // Trace example: case three runs with "SPD_AllowedChars ab" added and "SPD_ForbiddenChars
        // xy" still in force. Of "abcab", c is not allowed, so "abab" is kept.
        SCOPED_TRACE(c.strings);
        const std::string file = "strings" + std::to_string(++table) + ".txt";
        app.addFile(file, c.strings);
        app.loadStrings(file.c_str());
        DVCreatePlayerDialog* dialog = push(new DVCreatePlayerDialog(&players, nullptr));
        type(c.typed);
        EXPECT_EQ(std::string(dialog->getNameBox()->getText().c_str()), c.kept);
        // Ends the dialog so the next case's dialog becomes the top mode and receives the typing.
        dialog->endMode();
    }
}

TEST_F(PlayerDialogTest, ListRowsAndButtonsStandAtTheirPlaces)
{
    add({"Ann", "Bob"});
    app.setSetting("CurrentPlayerName", "bob");
    DVSelectPlayerDialog* list = push(new DVSelectPlayerDialog(&players, false));
    const TVK::List<TVK::SmartPtr<ToggleButton>>& rows = list->getRowButtons();
    // Five rows exist even with two profiles. The rows past the profile count are hidden.
    ASSERT_EQ(rows.size(), 5);
    for (int32_t r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        ToggleButton* row = rows.at(r).get();
        // Row r sends command 8 + r, so the rows use ids 8 through 12.
        EXPECT_EQ(row->getCommandId(), 8 + r);
        EXPECT_EQ(std::string(row->getStyle().c_str()), "playerlistboxitem");
        // Rows start at y = 207 and lie 43 pixels apart, so row 4 sits at 207 + 172 = 379.
        EXPECT_EQ(at(row), XY(227, 207 + 43 * r));
        EXPECT_EQ(row->isVisible(), r < 2);
    }
    EXPECT_EQ(std::string(rows.at(1)->getCaption().c_str()), "Bob");
    // The row of the current player, bob, opens checked.
    EXPECT_TRUE(rows.at(1)->isChecked());
    const struct {
        const char* prefix;
        XY place;
    } buttons[] = {{"arrow_up_", {544, 190}},       {"arrow_down_", {543, 386}},
                   {"spd_btn_select_", {211, 424}}, {"spd_btn_delete_", {345, 424}},
                   {"spd_btn_cancel_", {488, 424}}, {"spd_btn_createplayer_", {294, 160}}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.prefix);
        ASSERT_NE(button(list, b.prefix), nullptr);
        EXPECT_EQ(at(button(list, b.prefix)), b.place);
    }
    EXPECT_EQ(list->getUpButton().get(), button(list, "arrow_up_"));
    // The thumb only shows the position: it takes no clicks.
    ASSERT_TRUE(list->getScrollThumb());
    Sprite* thumb = list->getScrollThumb().get();
    // Probes the thumb's centre, since the fixture caches its picture at 12 by 20. The sprite
    // found there must not be the thumb.
    EXPECT_NE(list->findSpriteAt(thumb->getX() + 6, thumb->getY() + 10).get(), thumb);

    // A row, then Select: the row's player becomes current and the list ends.
    app.click(rows.at(0).get());
    press(list, "spd_btn_select_");
    EXPECT_EQ(top<DVSelectPlayerDialog>(), nullptr);
    EXPECT_EQ(std::string(app.getSetting("CurrentPlayerName").c_str()), "ann");
}

TEST_F(PlayerDialogTest, ScrollThumbRunsFromTheTopOfTheListToItsBottom)
{
    // The thumb runs from y = 218 to 388, a span of 170. With n profiles and five rows there are n
    // - 5 scroll steps, and each step moves the thumb 170 / (n - 5) pixels, with the result
    // truncated. For 8 profiles, one step gives 218 + 56 = 274.
    struct Case {
        int32_t profiles;
        int32_t scrolls;  // presses of down after the list opened at the top
        int32_t ups;      // then presses of up
        int32_t thumbY;
    } cases[] = {
        {2, 0, 0, 218},  // fewer names than rows: nothing to scroll
        {5, 3, 0, 218},  // exactly full
        {7, 1, 0, 303},  // half way: 218 + 170 / 2
        {7, 2, 0, 388},  // at the end
        {7, 2, 1, 303},  // and back up one
        {8, 1, 0, 274},  // a third: 218 + 56.67, truncated
        {8, 9, 0, 388},  // pressing past the end stays there
    };
    for (const Case& c : cases) {
        // Encodes the case in one number; for example 721 means 7 profiles, 2 downs and 1 up.
        SCOPED_TRACE(c.profiles * 100 + c.scrolls * 10 + c.ups);
        // A separate manager per case, so profile counts do not add up across cases.
        PlayerManagerImpl<DravonikPlayer> many;
        for (int32_t i = 0; i < c.profiles; ++i)
            many.addPlayer(("P" + std::to_string(i)).c_str());
        // p0 as current player makes every case open the list at the top.
        app.setSetting("CurrentPlayerName", "p0");
        DVSelectPlayerDialog* list = push(new DVSelectPlayerDialog(&many, false));
        EXPECT_EQ(list->getScrollThumb()->getY(), 218);
        EXPECT_EQ(list->getScrollThumb()->getX(), 556);
        for (int32_t i = 0; i < c.scrolls; ++i)
            press(list, "arrow_down_");
        for (int32_t i = 0; i < c.ups; ++i)
            press(list, "arrow_up_");
        EXPECT_EQ(list->getScrollThumb()->getY(), c.thumbY);
        EXPECT_EQ(list->getScrollThumb()->getX(), 556);
        // Ends the list so the next case's list is the one that receives the presses.
        list->endMode();
    }
}

TEST_F(PlayerDialogTest, ListOpensTheGameDeleteQuestionWithTheNameCentred)
{
    // A short and a long name, so the widths of the centred name labels can be compared.
    add({"Al", "Maximilian Wolfgang"});
    app.setSetting("CurrentPlayerName", "al");
    DVSelectPlayerDialog* list = push(new DVSelectPlayerDialog(&players, false));
    std::vector<int32_t> widths;
    // The list selects profiles by their lowercase keys.
    for (const char* key : {"al", "maximilian wolfgang"}) {
        SCOPED_TRACE(key);
        list->setSelectedPlayer(key);
        press(list, "spd_btn_delete_");
        DVDeletePlayerDialog* question = top<DVDeletePlayerDialog>();
        ASSERT_NE(question, nullptr);
        ASSERT_NE(button(question, "del_btn_delete_"), nullptr);
        ASSERT_NE(button(question, "del_btn_cancel_"), nullptr);
        EXPECT_EQ(at(button(question, "del_btn_delete_")), XY(285, 345));
        EXPECT_EQ(at(button(question, "del_btn_cancel_")), XY(400, 345));
        // The only label that is not a Button is taken as the player's name. If several match, the
        // last one is kept.
        Label* name = nullptr;
        for (Label* label : spritesOf<Label>(question))
            if (!dynamic_cast<Button*>(label))
                name = label;
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(std::string(name->getText().c_str()), players.getPlayer(key)->m_sName.c_str());
        const Rect bounds = name->getBounds();
        // left + right near 800 means the label is centred on x = 400. The tolerance of 1 allows
        // for an odd pixel width.
        EXPECT_NEAR(bounds.left + bounds.right, 800, 1);
        EXPECT_EQ(bounds.top, 280);
        widths.push_back(bounds.right - bounds.left);
        // Esc for the first, the cancel button for the second.
        if (widths.size() == 1)
            app.dispatchKeyDown(Key::ESCAPE, 0);
        else
            press(question, "del_btn_cancel_");
        // Both Escape and the cancel button return to the list and keep the profile.
        EXPECT_EQ(top<DVSelectPlayerDialog>(), list);
        EXPECT_TRUE(players.hasPlayer(key));
    }
    // The longer name yields a wider label, so the label is sized to its text and not fixed.
    EXPECT_GT(widths[1], widths[0]);

    // Confirming removes the profile the list had selected.
    list->setSelectedPlayer("al");
    press(list, "spd_btn_delete_");
    press(app.getTopMode(), "del_btn_delete_");
    EXPECT_EQ(top<DVSelectPlayerDialog>(), list);
    EXPECT_FALSE(players.hasPlayer("al"));
    // After the deletion, the selection moves to the remaining profile.
    EXPECT_EQ(std::string(list->getSelectedPlayer().c_str()), "maximilian wolfgang");
}

TEST_F(PlayerDialogTest, AnEmptiedListForcesTheGameCreateDialogWithoutCancel)
{
    add({"Solo"});
    app.setSetting("CurrentPlayerName", "solo");
    DVSelectPlayerDialog* list = push(new DVSelectPlayerDialog(&players, false));
    // With one profile, Delete acts on the only, current one.
    press(list, "spd_btn_delete_");
    press(app.getTopMode(), "del_btn_delete_");
    // Deleting the last profile leaves the list empty, and the create dialog opens on its own with
    // cancel disabled.
    DVCreatePlayerDialog* forced = top<DVCreatePlayerDialog>();
    ASSERT_NE(forced, nullptr);
    EXPECT_FALSE(forced->isCancelAllowed());
    ASSERT_NE(button(forced, "cpd_btn_ok_"), nullptr);
    // Same OK place as the first-profile dialog in the first test.
    EXPECT_EQ(at(button(forced, "cpd_btn_ok_")), XY(351, 360));
    type("Neo");
    // Return files the name just as OK does.
    app.dispatchKeyDown(Key::RETURN, 0);
    EXPECT_EQ(top<DVSelectPlayerDialog>(), list);
    EXPECT_EQ(std::string(list->getSelectedPlayer().c_str()), "neo");
    // The row shows the name as typed, while the selection holds its lowercase key.
    EXPECT_EQ(std::string(list->getRowButtons().at(0)->getCaption().c_str()), "Neo");
    press(list, "spd_btn_cancel_");
    EXPECT_EQ(top<DVSelectPlayerDialog>(), nullptr);
    // Cancel on the list still leaves the new profile as the current player.
    EXPECT_EQ(std::string(app.getSetting("CurrentPlayerName").c_str()), "neo");
}

} // namespace
