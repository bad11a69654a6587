// The game's start-up on the generated packs: the log lines, the packs in
// their lookup order, the window's caption and cursors, and the first three
// modes with the main menu begun but not yet top.
#include "dvapp.h"

#include "dvhelpers.h"
#include "mainmenu.h"
#include "splashmode.h"

#include "button.h"
#include "editbox.h"
#include "image.h"
#include "splashscreen.h"
#include "videosprite.h"

#include "tempfolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using ::testing::ElementsAreArray;

namespace {

class StartUpTest : public ::testing::Test {
protected:
    StartUpTest() : m_home("XDG_DATA_HOME", data.path().c_str())
    {
        char* here = getcwd(nullptr, 0);
        m_sOldFolder = here;
        free(here);
        // The start-up mounts the packs by paths relative to the game's folder.
        EXPECT_EQ(chdir(DRAVONIK_CONTENT_DIR), 0);
        GameApp::setSettingsAppName("dravonik", "Zentravo\\Dravonik");
        GameApp::setLogAppName("dravonik", "Zentravo\\Dravonik");
    }
    ~StartUpTest() override
    {
        GameApp::closeLog();
        EXPECT_EQ(chdir(m_sOldFolder.c_str()), 0);
    }

    std::vector<std::string> logLines(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        std::istringstream in(readFileBytes(data.path() + "/Zentravo/Dravonik/dravonik.log"));
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        return lines;
    }

    TempFolder data;

private:
    ScopedEnv m_home;
    std::string m_sOldFolder;
};

TEST_F(StartUpTest, MountsThePacksInOrderAndStacksTheLogosOverTheVideoOverTheMenu)
{
    DravonikApp app;
    app.init();

    EXPECT_THAT(logLines("P: "), ElementsAreArray({"P: >oIA", "P: PP RC (1) []", "P: CFG OK", "P: <oIA"}));
    // The lookup order: a name in an earlier pack hides it in a later one.
    EXPECT_THAT(logLines("G: +"),
                ElementsAreArray({"G: +common.dat", "G: +audio.dat", "G: +case_1.dat", "G: +case_2.dat",
                                  "G: +case_3.dat", "G: +case_4.dat", "G: +map.dat", "G: +case_5.dat",
                                  "G: +case_6.dat", "G: +case_7.dat", "G: +case_8.dat", "G: +case_9.dat",
                                  "G: +case_10.dat", "G: +case_11.dat", "G: +case_12.dat", "G: +case_13.dat",
                                  "G: +case_14.dat", "G: +case_15.dat", "G: +case_16.dat", "G: +cases.dat",
                                  "G: +../resources/cutscenes", "G: +cutscenes", "G: +lang_en.dat"}));

    EXPECT_EQ(app.getScreenWidth(), 800);
    EXPECT_EQ(app.getScreenHeight(), 600);
    for (const char* cursor : {"cursor_default", "cursor_drag"}) {
        EXPECT_EQ(app.getImage(cursor)->getHotspotX(), 3) << cursor;
        EXPECT_EQ(app.getImage(cursor)->getHotspotY(), 6) << cursor;
    }

    // Top first: the logos, the video, the menu. The menu has begun (its
    // player manager exists) but has not been told it is top: it would have
    // asked for a first profile.
    ASSERT_EQ(app.getModeCount(), 3);
    EXPECT_NE(dynamic_cast<SplashScreen*>(app.getModeAt(0)), nullptr);
    EXPECT_NE(dynamic_cast<SplashMode*>(app.getModeAt(1)), nullptr);
    EXPECT_NE(dynamic_cast<MainMenu*>(app.getModeAt(2)), nullptr);
    EXPECT_NE(g_pPlayerManager, nullptr);
    EXPECT_EQ(g_pCurrentPlayer, nullptr);

    // Both logos, each half a second in, three held and half a second out:
    // eight seconds in all before the video.
    EXPECT_TRUE(app.hasImage("vantel"));
    EXPECT_TRUE(app.hasImage("3p_splash"));
    GameMode* logos = app.getModeAt(0);
    const float frame = 1.0f / 32.0f;
    for (int i = 0; i < 248 && app.getTopMode() == logos; ++i)  // 7.75 s
        logos->update(frame);
    EXPECT_EQ(app.getTopMode(), logos);
    for (int i = 0; i < 24 && app.getTopMode() == logos; ++i)  // to 8.5 s
        logos->update(frame);
    EXPECT_NE(dynamic_cast<SplashMode*>(app.getTopMode()), nullptr);
}

// The texts of "messages.txt" are read after those of "nontranslated.txt":
// a key in both has the former's text. The packs hold no such key, so a
// folder mounted before the language pack brings its own "messages.txt".
TEST_F(StartUpTest, TheMessagesTableIsReadAfterTheUntranslatedOne)
{
    TempFolder game;
    for (const auto& entry : std::filesystem::directory_iterator(DRAVONIK_CONTENT_DIR))
        if (entry.path().extension() == ".dat")
            std::filesystem::create_symlink(entry.path(), game.file(entry.path().filename().string()));
    std::filesystem::create_directory(game.file("cutscenes"));
    writeFileBytes(game.file("cutscenes/messages.txt"), "Caption Another caption\n");
    ASSERT_EQ(chdir(game.path().c_str()), 0);

    DravonikApp app;
    app.init();
    EXPECT_STREQ(app.getString("Caption"), "Another caption");
    EXPECT_STREQ(app.getString("ThousandSep"), ",");
}

}  // namespace
