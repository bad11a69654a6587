/*
 * Supplies the test app and fixture the game tests build on, with in-memory files, cached plain
 * pictures, and clicks aimed at sprite centres. Files and string tables are added to a memory
 * resource provider that the app registers at construction, so any later load by name finds them.
 * GameTest picks the audio driver and start path before any test body runs. A set of free helpers
 * finds sprites by picture, reads a font's point size and builds default dialog theme text.
 */
#include "gamefixture.h"

#include "fakeaudio.h"
#include "font.h"
#include "image.h"
#include "recordingvideo.h"
#include "sdl_platform.h"
#include "sdl_truetype.h"

#include "tvk2/resource.h"
#include "tvk2/str.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Installed with fonts-dejavu-core; the build relies on it for the sample
// theme as well.
const char* const SYSTEM_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace

GameTestApp::GameTestApp(Journal* journal, IAudioDriver* audio)
    : TestApp(journal, audio), m_pJournal(journal), m_pFiles(new TVK::MemoryResourceProvider())
{
    // The memory provider is registered at construction, so files added at any later point can be
    // found by name.
    addResourceProvider(m_pFiles, true);
}

void GameTestApp::startOnSdl(IAudioDriver* audio)
{
    SDLPlatform* platform = new SDLPlatform();
    platform->setVideoDriver(new RecordingVideoDriver(m_pJournal));
    // The fake audio driver is used only when no driver is passed in.
    platform->setAudioDriver(audio ? audio : new FakeAudioDriver(m_pJournal, true));
    setPlatform(platform);
    initialize(800, 600, 0, TVK::SmartPtr<Image>());
}

void GameTestApp::addFile(const std::string& name, const void* data, size_t size)
{
    // One extra byte holds a terminating zero, so that text files can be read as C strings even
    // when empty.
    char* copy = static_cast<char*>(malloc(size + 1));
    // The guard skips memcpy when size is 0, since data may then be null, as with an empty vector.
    if (size)
        memcpy(copy, data, size);
    copy[size] = '\0';
    m_pFiles->addResource(name.c_str(), TVK::SmartPtr<TVK::Resource>(
                                            new TVK::Resource(static_cast<int32_t>(size), copy, true)));
}

void GameTestApp::addFile(const std::string& name, const std::string& bytes)
{
    addFile(name, bytes.data(), bytes.size());
}

void GameTestApp::addFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    addFile(name, bytes.data(), bytes.size());
}

void GameTestApp::setStrings(const std::string& table)
{
    // Each call replaces the file "strings.txt" and then loads it.
    addFile("strings.txt", table);
    loadStrings("strings.txt");
}

void GameTestApp::addSystemFont(const std::string& name)
{
    std::ifstream file(SYSTEM_FONT, std::ios::binary);
    const std::string face((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A missing font fails the test here, but an empty file is still added under the name.
    EXPECT_FALSE(face.empty()) << SYSTEM_FONT << " is not installed";
    addFile(name, face);
}

TVK::SmartPtr<Image> GameTestApp::cachePicture(const std::string& name, int32_t width, int32_t height,
                                               const Color& color, bool alpha)
{
    TVK::SmartPtr<Image> picture = createImage(width, height, alpha);
    picture->fill(color);
    cacheImage(name.c_str(), picture, true);
    return picture;
}

void GameTestApp::cacheDigits()
{
    for (int digit = 0; digit <= 9; ++digit) {
        // Each digit gets two 8 by 12 pictures: a plain one and an "a"-suffixed variant.
        cacheImage(TVK::String::format("digit1_%d", digit), createImage(8, 12, true), true);
        cacheImage(TVK::String::format("digit1_%da", digit), createImage(8, 12, true), true);
    }
}

std::string GameTestApp::digitName(Image* image)
{
    for (int digit = 0; digit <= 9; ++digit) {
        for (const char* suffix : {"", "a"}) {
            const TVK::String name = TVK::String::format("digit1_%d%s", digit, suffix);
            if (getImage(name).get() == image)
                return name.c_str();
        }
    }
    // Returns "?" when the image is none of the twenty digit pictures.
    return "?";
}

std::string GameTestApp::cursorName()
{
    RecordingVideoDriver* video = dynamic_cast<RecordingVideoDriver*>(getVideoDriver());
    // Returns "?" when the video driver is not the recording one or no cursor is set.
    if (!video || !video->getCursorImage())
        return "?";
    for (const char* name : {"cursor_default", "cursor_magnifying", "cursor_drag"})
        if (hasImage(name) && getImage(name).get() == video->getCursorImage().get())
            return name;
    return "?";
}

void GameTestApp::clickAt(int32_t x, int32_t y)
{
    setMousePos(x, y);
    // The move comes before the press, so the sprite under the pointer sees the pointer arrive as
    // it would in a real click.
    dispatchMouseMove(x, y, true);
    dispatchMouseDown(1, x, y);
    dispatchMouseUp(1, x, y);
}

void GameTestApp::click(Sprite* sprite)
{
    const Rect bounds = sprite->getBounds();
    // Aims at the bounds' centre, with integer division. For example, bounds from 10 to 21 give x
    // = 15.
    clickAt((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
}

GameTest::GameTest(GamePlatform platform, IAudioDriver* sdlAudio)
    : app(&journal, platform == GamePlatform::TestAudio ? new FakeAudioDriver(&journal, true) : nullptr)
{
    // For Sdl, the audio is chosen in startOnSdl, where a null sdlAudio falls back to a fake
    // driver.
    if (platform == GamePlatform::Sdl)
        app.startOnSdl(sdlAudio);
    else
        app.start();
}

GameTest::GameTest(const std::function<IAudioDriver*(Journal*)>& makeAudio) : app(&journal, makeAudio(&journal))
{
    app.start();
}

ProbeMode* GameTest::pushProbe(const std::string& name)
{
    return push(new ProbeMode(name, &journal));
}

bool GameTest::logMentions(const std::string& text) const
{
    // Does a substring search across the log lines, so a partial message counts as a mention.
    for (const std::string& line : log.lines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

std::vector<Sprite*> spritesShowing(GameMode* mode, const TVK::SmartPtr<Image>& picture)
{
    std::vector<Sprite*> found;
    // Walks a copy of the mode's sprite list and keeps each sprite whose image is exactly the
    // given picture.
    const TVK::List<TVK::SmartPtr<Sprite>> sprites = mode->getSprites();
    for (const TVK::ListNode<TVK::SmartPtr<Sprite>>* n = sprites.getHead(); n; n = n->next)
        if (n->value->getImage() == picture)
            found.push_back(n->value.get());
    return found;
}

int pointSize(const TVK::SmartPtr<Font>& font)
{
    SDLTrueTypeFont* trueType = dynamic_cast<SDLTrueTypeFont*>(font.get());
    // Returns -1 for any font that is not a TrueType font.
    return trueType ? trueType->getPointSize() : -1;
}

// Every button state uses btn_back and every frame part uses frm_back, so a dialog needs only
// these two cached pictures.
std::string defaultDialogThemeText()
{
    std::string text;
    for (const char* state : {"normal", "pushed", "highlight", "disabled"})
        text += std::string("buttonimage ") + state + " btn_back\n";
    for (const char* part : {"top", "bottom", "left", "right", "ul", "ur", "ll", "lr", "back"})
        text += std::string("frame ") + part + " frm_back\n";
    return text;
}
