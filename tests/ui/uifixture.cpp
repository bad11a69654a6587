#include "uifixture.h"

#include "fakeaudio.h"
#include "image.h"
#include "recordingvideo.h"
#include "sdl_platform.h"
#include "theme.h"

#include "tvk2/resource.h"

#include <cstdlib>
#include <cstring>

UiApp::UiApp(Journal* journal) : m_pJournal(journal), m_pTexts(new TVK::MemoryResourceProvider())
{
    addResourceProvider(m_pTexts, true);
}

void UiApp::start()
{
    SDLPlatform* platform = new SDLPlatform();
    platform->setVideoDriver(new RecordingVideoDriver(m_pJournal));
    platform->setAudioDriver(new FakeAudioDriver(m_pJournal, true));
    setPlatform(platform);
    initialize(800, 600, 0, TVK::SmartPtr<Image>());
}

void UiApp::addText(const std::string& name, const std::string& text)
{
    void* data = malloc(text.size() + 1);
    memcpy(data, text.c_str(), text.size() + 1);
    m_pTexts->addResource(name.c_str(), TVK::SmartPtr<TVK::Resource>(
                                            new TVK::Resource(static_cast<int32_t>(text.size()), data, true)));
}

void UiApp::mountSampleTheme()
{
    addResourceFolder(SAMPLE_THEME_DIR, false);
}

TVK::SmartPtr<Image> UiTest::cachePicture(const std::string& name, int32_t width, int32_t height,
                                          const Color& color, bool alpha)
{
    TVK::SmartPtr<Image> picture = app.createImage(width, height, alpha);
    picture->fill(color);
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

std::string pixelAt(Image* image, int32_t x, int32_t y)
{
    const Color c = image->getCanvasPixel(x, y);
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + "," +
           std::to_string(c.alpha);
}
