// The game's player dialogs: where their buttons stand with and without
// cancel, the name box limits, the scroll thumb, the centred name of the
// delete question, and that the list opens the game's own dialogs.
#include "dvplayerdialogs.h"

#include "button.h"
#include "dvplayer.h"
#include "editbox.h"
#include "gamefixture.h"
#include "label.h"
#include "playermanager.h"
#include "theme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const int KEY_ESCAPE = 27;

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

    template <class T>
    T* top() const
    {
        return dynamic_cast<T*>(app.getTopMode());
    }

    // The mode's button with the command id, null when it has none.
    static Button* button(GameMode* mode, int32_t id)
    {
        for (Button* b : spritesOf<Button>(mode))
            if (b->getCommandId() == id)
                return b;
        return nullptr;
    }

    static std::pair<int32_t, int32_t> at(Sprite* sprite)
    {
        int32_t x = 0;
        int32_t y = 0;
        sprite->getPosition(&x, &y);
        return {x, y};
    }

    void type(const std::string& text)
    {
        for (char c : text)
            app.dispatchChar(c);
    }

    int32_t samplesPlayed() const { return static_cast<int32_t>(journal.with("audio:playSample").size()); }

    PlayerManagerImpl<DravonikPlayer> players;
};

typedef std::pair<int32_t, int32_t> XY;

TEST_F(PlayerDialogTest, CreateDialogPlacesOkAloneWithoutCancelAndBesideCancelWithIt)
{
    // The first profile, asked for by the main menu: no way out but OK.
    DVCreatePlayerDialog* first = new DVCreatePlayerDialog(&players, nullptr);
    first->disableCancel();
    const int32_t before = samplesPlayed();
    push(first);
    EXPECT_EQ(samplesPlayed(), before + 1);
    ASSERT_NE(button(first, CreatePlayerDialog::CMD_OK), nullptr);
    EXPECT_EQ(at(button(first, CreatePlayerDialog::CMD_OK)), XY(351, 360));
    EXPECT_EQ(button(first, CreatePlayerDialog::CMD_CANCEL), nullptr);
    EXPECT_FALSE(first->getOkButton()->isEnabled());
    EXPECT_EQ(at(first->getNameBox().get()), XY(243, 287));
    EXPECT_EQ(first->getFocus().get(), static_cast<Control*>(first->getNameBox().get()));
    app.dispatchKeyDown(KEY_ESCAPE, 0);
    EXPECT_EQ(top<DVCreatePlayerDialog>(), first);

    // Typing stays silent, switches OK on, and OK files the name.
    const int32_t typed = samplesPlayed();
    type("Ann");
    EXPECT_EQ(samplesPlayed(), typed);
    EXPECT_TRUE(first->getOkButton()->isEnabled());
    app.click(first->getOkButton().get());
    EXPECT_EQ(top<DVCreatePlayerDialog>(), nullptr);
    EXPECT_TRUE(players.hasPlayer("ann"));

    // From the list, cancel is allowed. The main menu's check has made Ann
    // the current player by then.
    app.setSetting("CurrentPlayerName", "ann");
    DVSelectPlayerDialog* list = push(new DVSelectPlayerDialog(&players, false));
    list->onCustomMessage(SelectPlayerDialog::CMD_CREATE);
    DVCreatePlayerDialog* second = top<DVCreatePlayerDialog>();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isCancelAllowed());
    EXPECT_EQ(at(button(second, CreatePlayerDialog::CMD_OK)), XY(276, 359));
    ASSERT_NE(button(second, CreatePlayerDialog::CMD_CANCEL), nullptr);
    EXPECT_EQ(at(button(second, CreatePlayerDialog::CMD_CANCEL)), XY(426, 360));
    app.dispatchKeyDown(KEY_ESCAPE, 0);
    EXPECT_EQ(top<DVSelectPlayerDialog>(), list);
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
    int32_t table = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strings);
        const std::string file = "strings" + std::to_string(++table) + ".txt";
        app.addFile(file, c.strings);
        app.loadStrings(file.c_str());
        DVCreatePlayerDialog* dialog = push(new DVCreatePlayerDialog(&players, nullptr));
        type(c.typed);
        EXPECT_EQ(std::string(dialog->getNameBox()->getText().c_str()), c.kept);
        dialog->endMode();
    }
}

TEST_F(PlayerDialogTest, ListRowsAndButtonsStandAtTheirPlaces)
{
    add({"Ann", "Bob"});
    app.setSetting("CurrentPlayerName", "bob");
    DVSelectPlayerDialog* list = push(new DVSelectPlayerDialog(&players, false));
    const TVK::List<TVK::SmartPtr<ToggleButton>>& rows = list->getRowButtons();
    ASSERT_EQ(rows.size(), 5);
    for (int32_t r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        ToggleButton* row = rows.at(r).get();
        EXPECT_EQ(row->getCommandId(), 8 + r);
        EXPECT_EQ(std::string(row->getStyle().c_str()), "playerlistboxitem");
        EXPECT_EQ(at(row), XY(227, 207 + 43 * r));
        EXPECT_EQ(row->isVisible(), r < 2);
    }
    EXPECT_EQ(std::string(rows.at(1)->getCaption().c_str()), "Bob");
    EXPECT_TRUE(rows.at(1)->isChecked());
    const struct {
        int32_t id;
        XY place;
    } buttons[] = {{SelectPlayerDialog::CMD_UP, {544, 190}},     {SelectPlayerDialog::CMD_DOWN, {543, 386}},
                   {SelectPlayerDialog::CMD_SELECT, {211, 424}}, {SelectPlayerDialog::CMD_DELETE, {345, 424}},
                   {SelectPlayerDialog::CMD_CANCEL, {488, 424}}, {SelectPlayerDialog::CMD_CREATE, {294, 160}}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.id);
        ASSERT_NE(button(list, b.id), nullptr);
        EXPECT_EQ(at(button(list, b.id)), b.place);
    }
    EXPECT_EQ(list->getUpButton().get(), button(list, SelectPlayerDialog::CMD_UP));
    // The thumb only shows the position: it takes no clicks.
    ASSERT_TRUE(list->getScrollThumb());
    Sprite* thumb = list->getScrollThumb().get();
    EXPECT_NE(list->findSpriteAt(thumb->getX() + 6, thumb->getY() + 10).get(), thumb);
}

TEST_F(PlayerDialogTest, ScrollThumbRunsFromTheTopOfTheListToItsBottom)
{
    struct Case {
        int32_t profiles;
        int32_t scrolls;  // presses of down after the list opened at the top
        int32_t thumbY;
    } cases[] = {
        {2, 0, 218},  // fewer names than rows: nothing to scroll
        {5, 3, 218},  // exactly full
        {7, 1, 303},  // half way: 218 + 170 / 2
        {7, 2, 388},  // at the end
        {8, 1, 274},  // a third: 218 + 56.67, truncated
        {8, 9, 388},  // pressing past the end stays there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profiles * 100 + c.scrolls);
        PlayerManagerImpl<DravonikPlayer> many;
        for (int32_t i = 0; i < c.profiles; ++i)
            many.addPlayer(("P" + std::to_string(i)).c_str());
        app.setSetting("CurrentPlayerName", "p0");
        DVSelectPlayerDialog* list = push(new DVSelectPlayerDialog(&many, false));
        EXPECT_EQ(list->getScrollThumb()->getY(), 218);
        EXPECT_EQ(list->getScrollThumb()->getX(), 556);
        for (int32_t i = 0; i < c.scrolls; ++i)
            list->onCustomMessage(SelectPlayerDialog::CMD_DOWN);
        EXPECT_EQ(list->getScrollThumb()->getY(), c.thumbY);
        EXPECT_EQ(list->getScrollThumb()->getX(), 556);
        list->endMode();
    }
}

TEST_F(PlayerDialogTest, ListOpensTheGameDeleteQuestionWithTheNameCentred)
{
    add({"Al", "Maximilian Wolfgang"});
    app.setSetting("CurrentPlayerName", "al");
    DVSelectPlayerDialog* list = push(new DVSelectPlayerDialog(&players, false));
    std::vector<int32_t> widths;
    for (const char* key : {"al", "maximilian wolfgang"}) {
        SCOPED_TRACE(key);
        list->setSelectedPlayer(key);
        list->onCustomMessage(SelectPlayerDialog::CMD_DELETE);
        DVDeletePlayerDialog* question = top<DVDeletePlayerDialog>();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(at(button(question, DeletePlayerDialog::CMD_CONFIRM)), XY(285, 345));
        EXPECT_EQ(at(button(question, DeletePlayerDialog::CMD_CANCEL)), XY(400, 345));
        Label* name = nullptr;
        for (Label* label : spritesOf<Label>(question))
            if (!dynamic_cast<Button*>(label))
                name = label;
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(std::string(name->getText().c_str()), players.getPlayer(key)->m_sName.c_str());
        const Rect bounds = name->getBounds();
        EXPECT_NEAR(bounds.left + bounds.right, 800, 1);
        EXPECT_EQ(bounds.top, 280);
        widths.push_back(bounds.right - bounds.left);
        app.dispatchKeyDown(KEY_ESCAPE, 0);
        EXPECT_EQ(top<DVSelectPlayerDialog>(), list);
    }
    EXPECT_GT(widths[1], widths[0]);

    // Confirming removes the profile the list had selected.
    list->setSelectedPlayer("al");
    list->onCustomMessage(SelectPlayerDialog::CMD_DELETE);
    app.click(button(app.getTopMode(), DeletePlayerDialog::CMD_CONFIRM));
    EXPECT_EQ(top<DVSelectPlayerDialog>(), list);
    EXPECT_FALSE(players.hasPlayer("al"));
    EXPECT_EQ(std::string(list->getSelectedPlayer().c_str()), "maximilian wolfgang");
}

TEST_F(PlayerDialogTest, AnEmptiedListForcesTheGameCreateDialogWithoutCancel)
{
    add({"Solo"});
    app.setSetting("CurrentPlayerName", "solo");
    DVSelectPlayerDialog* list = push(new DVSelectPlayerDialog(&players, false));
    list->onCustomMessage(SelectPlayerDialog::CMD_DELETE);
    app.click(button(app.getTopMode(), DeletePlayerDialog::CMD_CONFIRM));
    DVCreatePlayerDialog* forced = top<DVCreatePlayerDialog>();
    ASSERT_NE(forced, nullptr);
    EXPECT_FALSE(forced->isCancelAllowed());
    EXPECT_EQ(at(button(forced, CreatePlayerDialog::CMD_OK)), XY(351, 360));
    type("Neo");
    app.dispatchKeyDown(13, 0);
    EXPECT_EQ(top<DVSelectPlayerDialog>(), list);
    EXPECT_EQ(std::string(list->getSelectedPlayer().c_str()), "neo");
    EXPECT_EQ(std::string(list->getRowButtons().at(0)->getCaption().c_str()), "Neo");
}

} // namespace
