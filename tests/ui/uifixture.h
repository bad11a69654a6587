// An application on the SDL platform for the user-interface tests, with text
// resources in memory, pictures made to measure and the sample theme.
#ifndef TESTS_UI_UIFIXTURE_H
#define TESTS_UI_UIFIXTURE_H

#include "color.h"
#include "gameapp.h"
#include "gamemode.h"
#include "modesprites.h"
#include "probemode.h"
#include "sdl_platform.h"
#include "sprite.h"
#include "testplatform.h"

#include "tvk2/refcount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace TVK {
class MemoryResourceProvider;
}

class Button;
class Image;
class Theme;

// SDL's image factory decodes the built-in font sheet and the sample theme's
// pictures; the video driver only records and the audio driver journals
// "audio:..." lines. Text resources sit in front of every other provider
// but the built-in one.
class UiApp : public GameApp {
public:
    explicit UiApp(Journal* journal);

    // The platform, then initialize (800 x 600, flags 0, no icon).
    void start();
    // The same on a platform of the test's own (owned by the application).
    void start(SDLPlatform* platform);
    void addText(const std::string& name, const std::string& text);
    // The table as "strings.txt", loaded as the string table.
    void setStrings(const std::string& table);
    // The folder the build drew the sample theme into, at the end.
    void mountSampleTheme();
    // The sample theme mounted, loaded and made the application's theme.
    TVK::SmartPtr<Theme> useSampleTheme();

private:
    Journal* m_pJournal;
    TVK::MemoryResourceProvider* m_pTexts;  // owned by the application
};

// The SDL platform with a pointer and a left mouse button that the test sets.
class PointerPlatform : public SDLPlatform {
public:
    void getMousePos(int32_t* x, int32_t* y) override
    {
        *x = m_nX;
        *y = m_nY;
    }
    void setMousePos(int32_t x, int32_t y) override
    {
        m_nX = x;
        m_nY = y;
    }
    bool isMouseButtonDown(int32_t button) override { return button == 1 && m_bLeftDown; }
    void setLeftDown(bool down) { m_bLeftDown = down; }

private:
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    bool m_bLeftDown = false;
};

// A UiApp whose start puts it on a new P, kept at hand as platform.
template <class P = PointerPlatform>
class UiAppOn : public UiApp {
public:
    using UiApp::UiApp;

    void start()
    {
        platform = new P();
        UiApp::start(platform);
    }

    P* platform = nullptr;  // owned by the application
};

// A started UiApp with its log in a temporary folder.
class UiTest : public ::testing::Test {
protected:
    UiTest() { app.start(); }

    // A picture of the size in one colour, put into the image cache under the
    // name so that theme lines find it.
    TVK::SmartPtr<Image> cachePicture(const std::string& name, int32_t width, int32_t height,
                                      const Color& color = Color(255, 255, 255, 255), bool alpha = false);
    // A new theme loaded from the text, stored under name.
    TVK::SmartPtr<Theme> loadTheme(const std::string& text, const std::string& name = "test.theme");
    // A left click in the middle of the sprite, dispatched as the platform does.
    void click(Sprite* sprite);

    TempLog log;
    Journal journal;
    UiApp app{&journal};
};

// The mode's sprites of type T from top to bottom, then left to right.
template <class T>
std::vector<T*> spritesOf(GameMode* mode)
{
    std::vector<T*> found = modeSprites<T>(mode);
    std::sort(found.begin(), found.end(), [](T* a, T* b) {
        return a->getY() != b->getY() ? a->getY() < b->getY() : a->getX() < b->getX();
    });
    return found;
}
// The captions of the mode's buttons and the texts of its labels, in that order.
std::vector<std::string> captions(GameMode* mode);
std::vector<std::string> texts(GameMode* mode);
// The mode's button with the caption; a failure and null when there is none.
Button* buttonOf(GameMode* mode, const std::string& caption);

// The canvas pixel as "r,g,b,a", for readable failures.
std::string pixelAt(Image* image, int32_t x, int32_t y);

#endif
