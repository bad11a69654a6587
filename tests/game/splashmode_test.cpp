// The start-up video screen on a generated video: it plays while on top with
// the cursor hidden and ends at the end of the video, on Escape or on a left
// click; a missing or damaged video is skipped.
#include "splashmode.h"

#include "gamefixture.h"

#include "keycodes.h"
#include "tempfolder.h"
#include "videosprite.h"
#include "videowriter.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const int BUTTON_LEFT = 1;
const int BUTTON_RIGHT = 4;

class SplashTest : public GameTest {
protected:
    SplashTest()
    {
        // Ten pictures at ten a second: one second of video.
        TestVideoSpec video;
        video.audioRate = 0;
        writeTestVideo(folder.file("logo.avi").c_str(), video);
        app.addResourceFolder(folder.path().c_str(), true);
        menu = pushProbe("menu");
    }

    SplashMode* pushSplash(const char* name)
    {
        SplashMode* splash = new SplashMode(name);
        app.pushMode(splash);
        journal.clear();
        return splash;
    }

    TempFolder folder;
    ProbeMode* menu = nullptr;  // owned by the stack
};

TEST_F(SplashTest, TheVideoPlaysToItsEndWithTheCursorHidden)
{
    app.showCursor(true);
    SplashMode* splash = pushSplash("logo.avi");
    ASSERT_TRUE(splash->getVideo());
    EXPECT_TRUE(splash->isSpriteAdded(TVK::SmartPtr<Sprite>(splash->getVideo())));
    EXPECT_NEAR(splash->getVideo()->getDecoder()->getVolume(), 0.75f, 0.01f);
    EXPECT_FALSE(app.isCursorVisible());

    int frames = 0;
    while (app.getTopMode() == splash && frames < 30) {
        app.updateModes(0.1f);
        ++frames;
        // The 64 x 48 video in the middle of the 800 x 600 screen.
        if (frames == 1) {
            EXPECT_EQ(splash->getVideo()->getX(), 368);
            EXPECT_EQ(splash->getVideo()->getY(), 276);
        }
    }
    EXPECT_EQ(app.getTopMode(), menu);
    // One second of pictures, give or take the frame that reaches the end.
    EXPECT_GE(frames, 9);
    EXPECT_LE(frames, 12);
}

TEST_F(SplashTest, EscapeAndTheLeftButtonEndItOtherInputIsSwallowed)
{
    struct Case {
        const char* name;
        bool key;      // else a click
        int code;      // key code or button bit
        bool ends;
    };
    const Case cases[] = {
        {"Escape", true, Key::ESCAPE, true},
        {"Return", true, Key::RETURN, false},
        {"a letter", true, 'a', false},
        {"left click", false, BUTTON_LEFT, true},
        {"right click", false, BUTTON_RIGHT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplashMode* splash = pushSplash("logo.avi");
        if (c.key) {
            app.dispatchKeyDown(c.code, 0);
            app.dispatchKeyUp(c.code, 0);
        } else {
            app.dispatchMouseDown(c.code, 400, 300);
            app.dispatchMouseUp(c.code, 400, 300);
        }
        EXPECT_EQ(app.getTopMode() == splash, !c.ends);
        EXPECT_TRUE(journal.with("app:onUnhandledKeyUp").empty());
        EXPECT_TRUE(journal.with("menu:onKey").empty());
        EXPECT_TRUE(journal.with("menu:onMouse").empty());
        if (!c.ends)
            splash->endMode();
    }
}

TEST_F(SplashTest, TheCursorStaysHiddenAfterADialogOverTheVideoCloses)
{
    SplashMode* splash = pushSplash("logo.avi");
    ProbeMode* dialog = new ProbeMode("dialog", &journal);
    dialog->on("onBecomeTop", [this](ProbeMode&) { app.showCursor(true); });
    app.pushMode(dialog);
    EXPECT_TRUE(app.isCursorVisible());
    dialog->endMode();
    EXPECT_EQ(app.getTopMode(), splash);
    EXPECT_FALSE(app.isCursorVisible());
}

// Pushed below the logo screen, as at start-up: a video that cannot be
// played is logged and skipped once the splash is on top, instead of ending
// the game.
TEST_F(SplashTest, AMissingOrDamagedVideoIsLoggedAndSkipped)
{
    FILE* broken = fopen(folder.file("broken.avi").c_str(), "wb");
    ASSERT_TRUE(broken);
    fputs("RIFF this is no video at all", broken);
    fclose(broken);
    struct Case {
        const char* name;
        const char* logged;
    };
    const Case cases[] = {{"missing.avi", "video missing.avi not found"}, {"broken.avi", "broken.avi"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplashMode* splash = pushSplash(c.name);
        EXPECT_FALSE(splash->getVideo());
        EXPECT_TRUE(logMentions(c.logged));
        ProbeMode* logos = new ProbeMode("logos", &journal);
        app.pushMode(logos);
        app.updateModes(0.1f);
        EXPECT_EQ(app.getTopMode(), logos);
        logos->endMode();
        EXPECT_EQ(app.getTopMode(), splash);
        app.updateModes(0.1f);
        EXPECT_EQ(app.getTopMode(), menu);
    }
}

} // namespace
