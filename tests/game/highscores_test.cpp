// The high-score table: which profiles it lists and in what order, how the
// totals read, and how it closes.
#include "highscores.h"

#include "button.h"
#include "dvplayer.h"
#include "gamefixture.h"
#include "keycodes.h"
#include "label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

class HighScoresTest : public GameTest {
protected:
    HighScoresTest()
    {
        app.cachePicture("greyoverlaypatch", 64, 64);
        app.cachePicture("highscores_bg", 500, 450);
        for (const char* state : {"normal", "pressed", "high"})
            app.cachePicture(std::string("cpd_btn_ok_") + state, 90, 30);
        menu = pushProbe("menu");
    }

    void add(const char* name, int32_t total)
    {
        // addPlayer hands back the base type; the cast lets the test set the total directly.
        static_cast<DravonikPlayer*>(players.addPlayer(name))->m_nTotalScore = total;
    }

    // Each row as "name total", top to bottom, with the places checked.
    std::vector<std::string> rows(GameMode* table)
    {
        std::vector<Label*> labels;
        // The OK button is also a Label, so it is left out by its dynamic type and only name and
        // total labels remain.
        for (Label* label : spritesOf<Label>(table))
            if (!dynamic_cast<Button*>(label))
                labels.push_back(label);
        // Sorting by (y, x) puts each row's name, at x 250, just before its total, at x 505, so
        // the list pairs up two by two.
        std::sort(labels.begin(), labels.end(), [](Label* a, Label* b) {
            return std::make_pair(a->getY(), a->getX()) < std::make_pair(b->getY(), b->getX());
        });
        std::vector<std::string> shown;
        EXPECT_EQ(labels.size() % 2, 0u);
        for (size_t i = 0; i + 1 < labels.size(); i += 2) {
            // Rows are 29 pixels apart from y 163: the third row (i = 4) sits at 163 + 29 * 2 =
            // 221.
            const int32_t y = 163 + 29 * static_cast<int32_t>(i / 2);
            EXPECT_EQ(labels[i]->getX(), 250);
            EXPECT_EQ(labels[i]->getY(), y);
            EXPECT_EQ(labels[i + 1]->getX(), 505);
            EXPECT_EQ(labels[i + 1]->getY(), y);
            EXPECT_EQ(labels[i + 1]->getTextWidth(), 83);
            shown.push_back(std::string(labels[i]->getText().c_str()) + " " + labels[i + 1]->getText().c_str());
        }
        return shown;
    }

    PlayerManagerImpl<DravonikPlayer> players;
    ProbeMode* menu = nullptr;
};

TEST_F(HighScoresTest, TenBestInDescendingOrderWithLaterProfilesFirstOnEqualTotals)
{
    // Early and Late tie at 500; Late, created later, is listed first.
    add("Early", 500);
    add("Late", 500);
    add("Top", 1234567);
    add("Zero", 0);
    for (int i = 1; i <= 6; ++i)
        add(("Mid" + std::to_string(i)).c_str(), 1000 * i);
    // Three totals of 0 for the last place: the one created last takes it.
    add("Out1", 0);
    add("Out2", 0);
    // Eleven profiles but only ten rows: of the three totals of 0, only Out2, the last created,
    // makes the list.
    const std::vector<std::string> expected = {
        "Top 1,234,567", "Mid6 6,000", "Mid5 5,000", "Mid4 4,000", "Mid3 3,000",
        "Mid2 2,000",    "Mid1 1,000", "Late 500",   "Early 500",  "Out2 0",
    };
    EXPECT_EQ(rows(push(new DVHighScores(&players))), expected);
}

TEST_F(HighScoresTest, TotalsReadWithThousandsSeparators)
{
    const struct {
        int32_t total;
        const char* shown;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {12345, "12,345"}, {1234567, "1,234,567"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // A fresh manager for each case, so the table holds only the one profile P.
        PlayerManagerImpl<DravonikPlayer> one;
        static_cast<DravonikPlayer*>(one.addPlayer("P"))->m_nTotalScore = c.total;
        DVHighScores* table = push(new DVHighScores(&one));
        EXPECT_EQ(rows(table), std::vector<std::string>{std::string("P ") + c.shown});
        // Ends the table so the next case's table is pushed onto the menu.
        table->endMode();
    }
}

TEST_F(HighScoresTest, OkOrEscapePressedCloseTheTableAndNoKeyReachesTheMenu)
{
    // No profiles: the picture and OK alone.
    DVHighScores* table = push(new DVHighScores(&players));
    // With no profiles there are no rows, and the single button is OK.
    EXPECT_TRUE(rows(table).empty());
    EXPECT_EQ(spritesOf<Button>(table).size(), 1u);

    journal.clear();
    // A key other than Escape is taken (the dispatch returns true) but leaves the table open.
    EXPECT_TRUE(app.dispatchKeyDown('a', 0));
    EXPECT_EQ(app.getTopMode(), table);
    EXPECT_TRUE(app.dispatchKeyDown(Key::ESCAPE, 0));
    EXPECT_EQ(app.getTopMode(), menu);
    // Neither the menu below nor the application's fallback saw either key.
    EXPECT_TRUE(journal.with("menu:onKey").empty());
    EXPECT_TRUE(journal.with("app:onUnhandledKey").empty());

    add("Ann", 10);
    table = push(new DVHighScores(&players));
    // Custom message 2 does not close the table; only the OK click that follows does.
    table->onCustomMessage(2);
    EXPECT_EQ(app.getTopMode(), table);
    app.click(spritesOf<Button>(table).front());
    EXPECT_EQ(app.getTopMode(), menu);
}

} // namespace
