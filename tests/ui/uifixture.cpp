/*
 * Builds the user-interface test application and fixture helpers. UiApp registers an in-memory
 * text provider when it is constructed, and on start it puts a recording video driver and a
 * journaling fake audio driver on an SDL platform before initializing. Themes and string tables
 * are then loaded from texts added to that provider. UiTest's helpers make filled pictures in the
 * image cache, build themes from text and dispatch clicks. The free functions read buttons, labels
 * and pixels out of a mode, sorted from top to bottom.
 */
#include "uifixture.h"

#include "button.h"
#include "fakeaudio.h"
#include "image.h"
#include "label.h"
#include "recordingvideo.h"
#include "sdl_platform.h"
#include "theme.h"

#include "tvk2/resource.h"

#include <cstdlib>
#include <cstring>

UiApp::UiApp(Journal* journal) : m_pJournal(journal), m_pTexts(new TVK::MemoryResourceProvider())
{
    // Ownership passes to the application; the raw pointer is kept only so that addText can add to
    // it later.
    addResourceProvider(m_pTexts, true);
}

void UiApp::start()
{
    start(new SDLPlatform());
}

void UiApp::start(SDLPlatform* platform)
{
    // Both drivers are set before setPlatform and initialize, so the initialization already draws
    // and plays through them.
    platform->setVideoDriver(new RecordingVideoDriver(m_pJournal));
    platform->setAudioDriver(new FakeAudioDriver(m_pJournal, true));
    setPlatform(platform);
    initialize(800, 600, 0, TVK::SmartPtr<Image>());
}

void UiApp::addText(const std::string& name, const std::string& text)
{
    // The copy includes the terminating zero, so the data reads as a C string, while the length
    // given to the resource, text.size(), leaves it out.
    void* data = malloc(text.size() + 1);
    memcpy(data, text.c_str(), text.size() + 1);
    m_pTexts->addResource(name.c_str(), TVK::SmartPtr<TVK::Resource>(
                                            new TVK::Resource(static_cast<int32_t>(text.size()), data, true)));
}

void UiApp::setStrings(const std::string& table)
{
    addText("strings.txt", table);
    // The text is stored first because loadStrings reads it by name from the resources.
    loadStrings("strings.txt");
}

void UiApp::mountSampleTheme()
{
    addResourceFolder(SAMPLE_THEME_DIR, false);
}

TVK::SmartPtr<Theme> UiApp::useSampleTheme()
{
    mountSampleTheme();
    // The folder has to be mounted before load, since the theme's pictures and text are found
    // through it.
    TVK::SmartPtr<Theme> theme(new Theme());
    theme->load("sample.theme");
    setTheme(theme);
    return theme;
}

TVK::SmartPtr<Image> UiTest::cachePicture(const std::string& name, int32_t width, int32_t height,
                                          const Color& color, bool alpha)
{
    TVK::SmartPtr<Image> picture = app.createImage(width, height, alpha);
    picture->fill(color);
    // Cached under the name, so that a theme line naming the picture finds it.
    app.cacheImage(name.c_str(), picture, true);
    return picture;
}

TVK::SmartPtr<Theme> UiTest::loadTheme(const std::string& text, const std::string& name)
{
    app.addText(name, text);
    TVK::SmartPtr<Theme> theme(new Theme());
    theme->load(name.c_str());
    return theme;
}

void UiTest::click(Sprite* sprite)
{
    const Rect bounds = sprite->getBounds();
    // Integer division gives the middle: bounds from 10 to 21 give 15.
    const int x = (bounds.left + bounds.right) / 2;
    const int y = (bounds.top + bounds.bottom) / 2;
    // The move comes first, so the pointer is over the sprite before the press and the release.
    app.dispatchMouseMove(x, y, true);
    app.dispatchMouseDown(1, x, y);
    app.dispatchMouseUp(1, x, y);
}

std::vector<std::string> captions(GameMode* mode)
{
    std::vector<std::string> result;
    for (Button* button : spritesOf<Button>(mode))
        result.push_back(button->getCaption().c_str());
    return result;
}

std::vector<std::string> texts(GameMode* mode)
{
    std::vector<std::string> result;
    for (Label* label : spritesOf<Label>(mode))
        result.push_back(label->getText().c_str());
    return result;
}

Button* buttonOf(GameMode* mode, const std::string& caption)
{
    for (Button* button : spritesOf<Button>(mode))
        if (caption == button->getCaption().c_str())
            return button;
    // The failure is non-fatal, so the test goes on and the caller gets null.
    ADD_FAILURE() << "no button " << caption;
    return nullptr;
}

std::string pixelAt(Image* image, int32_t x, int32_t y)
{
    const Color c = image->getCanvasPixel(x, y);
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + "," +
           std::to_string(c.alpha);
}
