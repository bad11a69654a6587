// The application and fixture that the game's screen tests share.
#ifndef TESTS_GAME_GAMEFIXTURE_H
#define TESTS_GAME_GAMEFIXTURE_H

#include "color.h"
#include "gameapp.h"
#include "gamemode.h"
#include "modesprites.h"
#include "probemode.h"
#include "sprite.h"
#include "testplatform.h"

#include "tvk2/refcount.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TVK {
class MemoryResourceProvider;
}

class Font;
class IAudioDriver;
class Image;

// A test application whose files sit in memory in front of every other
// provider. It starts either on the test platform (manual clock, the audio
// driver it was given) or on SDL, whose TrueType fonts and image loaders
// some screens need; SDL gets a recording video driver and a journalling
// audio driver. Unhandled keys and quit requests are journalled as "app:...".
class GameTestApp : public TestApp {
public:
    // audio: owned by the platform once started on the test platform.
    explicit GameTestApp(Journal* journal, IAudioDriver* audio = nullptr);

    // audio: owned by the platform; null for a journalling fake.
    void startOnSdl(IAudioDriver* audio = nullptr);

    // A file in memory; a NUL past the end serves readers of text.
    void addFile(const std::string& name, const void* data, size_t size);
    void addFile(const std::string& name, const std::string& bytes);
    void addFile(const std::string& name, const std::vector<uint8_t>& bytes);
    // The table as "strings.txt", loaded as the string table.
    void setStrings(const std::string& table);
    // The installed DejaVu face (fonts-dejavu-core) as the font file name.
    void addSystemFont(const std::string& name);

    // A picture of one colour, cached under name.
    TVK::SmartPtr<Image> cachePicture(const std::string& name, int32_t width, int32_t height,
                                      const Color& color = Color(200, 180, 140, 255), bool alpha = false);
    // The counter pictures "digit1_0" .. "digit1_9" and their "a" variants.
    void cacheDigits();
    // "digit1_5a" for a picture cached by cacheDigits, else "?".
    std::string digitName(Image* image);
    // The pointer's picture: "cursor_default", "cursor_magnifying" or
    // "cursor_drag" as cached, else "?".
    std::string cursorName();

    // Moves the pointer there and presses and releases the left button.
    void clickAt(int32_t x, int32_t y);
    void click(Sprite* sprite);

private:
    Journal* m_pJournal;
    TVK::MemoryResourceProvider* m_pFiles;  // owned by the application
};

// How a GameTest's application starts.
enum class GamePlatform {
    Test,       // the test platform without audio
    TestAudio,  // the test platform with a journalling audio driver
    Sdl,        // SDL, see GameTestApp
};

// A started GameTestApp with its log in a temporary folder.
class GameTest : public ::testing::Test {
protected:
    // sdlAudio: the audio driver of an SDL start (see startOnSdl).
    explicit GameTest(GamePlatform platform = GamePlatform::Test, IAudioDriver* sdlAudio = nullptr);
    // The test platform with the audio driver that makeAudio returns.
    explicit GameTest(const std::function<IAudioDriver*(Journal*)>& makeAudio);

    // Pushes the mode and hands it back.
    template <class T>
    T* push(T* mode)
    {
        app.pushMode(mode);
        return mode;
    }
    // A probe mode journalling as name, pushed.
    ProbeMode* pushProbe(const std::string& name);

    bool logMentions(const std::string& text) const;

    TempLog log;
    Journal journal;
    GameTestApp app;
};

// The mode's sprites of type T, in the mode's order.
template <class T>
std::vector<T*> spritesOf(GameMode* mode)
{
    return modeSprites<T>(mode);
}

// The mode's sprites that show the picture.
std::vector<Sprite*> spritesShowing(GameMode* mode, const TVK::SmartPtr<Image>& picture);

// The point size of a TrueType font, -1 for any other.
int pointSize(const TVK::SmartPtr<Font>& font);

// A theme file whose default button shows "btn_back" in every state and whose
// default frame is "frm_back" in every part: what the stock message dialogs need.
std::string defaultDialogThemeText();

#endif
