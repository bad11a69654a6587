#ifndef TESTS_PLATFORM_SDLFIXTURES_H
#define TESTS_PLATFORM_SDLFIXTURES_H

#include "gameapp.h"
#include "sdl_platform.h"

#include <cstdint>
#include <string>
#include <vector>

class Journal;
class SDLAudioDriver;

namespace TVK {
class MemoryResourceProvider;
}

// File bytes made in memory, so that no binary fixture lives in the tree.
// Pixels are rows top to bottom; channels 1 (grey), 3 (R G B) or 4 (R G B A).
std::string encodePNG(int width, int height, int channels, const std::vector<uint8_t>& pixels);
// Baseline, quality 100, no chroma subsampling: flat 8 x 8 blocks come back
// within a few levels.
std::string encodeJPEG(int width, int height, const std::vector<uint8_t>& rgb);
// Uncompressed true colour, top-left origin; channels 3 or 4.
std::string encodeTGA(int width, int height, int channels, const std::vector<uint8_t>& pixels);
// 16-bit PCM.
std::string encodeWAV(int rate, int channels, const std::vector<int16_t>& samples);
// Ogg Vorbis of a mono sine tone.
std::string encodeOGG(int rate, float seconds, float hertz);
std::vector<int16_t> sineTone(int rate, float seconds, float hertz);
// The same colour for every pixel.
std::vector<uint8_t> solid(int width, int height, std::vector<uint8_t> pixel);
std::string readFile(const std::string& path);
// DejaVu Sans, installed with fonts-dejavu-core.
std::string dejaVuSans();

// SDLPlatform whose application state is set by the test: under the dummy
// video driver SDL always reports the application active.
class SDLTestPlatform : public SDLPlatform {
public:
    void setAppState(uint8_t state) { m_nAppState = state; }

protected:
    uint8_t queryAppState() override { return m_nAppState; }

private:
    uint8_t m_nAppState = SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS | SDL_APPACTIVE;
};

// An application on the SDL platform with a recording video driver (no
// window) and, when asked, the SDL audio driver. Resources come from a
// memory provider in front of all others. Mouse entering and leaving the
// window is journalled as "app:enter" / "app:leave". Open a TempLog first.
class SDLTestApp : public GameApp {
public:
    explicit SDLTestApp(Journal* journal, bool withAudio = true);

    // The platform and its drivers, before initialize.
    void preparePlatform();
    // preparePlatform, then initialize (800 x 600, flags 0, no icon).
    void start();
    void addResource(const std::string& name, const std::string& bytes);

    SDLTestPlatform* platform() const { return m_pPlatform; }
    SDLAudioDriver* sdlAudio() const { return m_pAudio; }

    void onMouseEnterWindow() override;
    void onMouseLeaveWindow() override;

private:
    Journal* m_pJournal;
    bool m_bWithAudio;
    SDLTestPlatform* m_pPlatform = nullptr;     // owned by the application once set
    SDLAudioDriver* m_pAudio = nullptr;         // owned by the platform
    TVK::MemoryResourceProvider* m_pResources;  // owned by the application
};

// Sets an environment variable for a scope and restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();

private:
    std::string m_sName;
    bool m_bHad;
    std::string m_sOld;
};

#endif
