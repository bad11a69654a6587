// An application on the SDL platform for the user-interface tests, with text
// resources in memory, pictures made to measure and the sample theme.
#ifndef TESTS_UI_UIFIXTURE_H
#define TESTS_UI_UIFIXTURE_H

#include "color.h"
#include "gameapp.h"
#include "probemode.h"
#include "testplatform.h"

#include "tvk2/refcount.h"

#include <gtest/gtest.h>

#include <string>

namespace TVK {
class MemoryResourceProvider;
}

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
    void addText(const std::string& name, const std::string& text);
    // The folder the build drew the sample theme into, at the end.
    void mountSampleTheme();

private:
    Journal* m_pJournal;
    TVK::MemoryResourceProvider* m_pTexts;  // owned by the application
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

    TempLog log;
    Journal journal;
    UiApp app{&journal};
};

// The canvas pixel as "r,g,b,a", for readable failures.
std::string pixelAt(Image* image, int32_t x, int32_t y);

#endif
