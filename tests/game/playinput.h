// What a scene or puzzle test plays with: input that takes the whole road a
// player's does, SDL events (dummy video driver) pumped by the platform into
// the engine's dispatch, and an audio driver that keeps the samples it was
// asked to play.
#ifndef TESTS_GAME_PLAYINPUT_H
#define TESTS_GAME_PLAYINPUT_H

#include "fakeaudio.h"

#include "audiodriver.h"
#include "gameapp.h"
#include "platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

// Channel 7 plays each sample until the test stops it, when asked to.
class SampleLog : public FakeAudioDriver {
public:
    enum { CHANNEL = 7 };

    SampleLog() : FakeAudioDriver(nullptr, true) {}

    int32_t playSample(const TVK::SmartPtr<Sample>& sample, bool loop, int32_t channel) override
    {
        played.push_back(sample.get());
        if (!holdChannel)
            return -1;
        // A channel the test stopped is free: what plays next takes it over.
        if (!playing)
            onChannel.clear();
        playing = true;
        onChannel.push_back(sample.get());
        return CHANNEL;
    }
    bool isChannelPlaying(int32_t channel) override { return channel == CHANNEL && playing; }
    bool isSamplePlaying(int32_t channel, const TVK::SmartPtr<Sample>& sample) override
    {
        return isChannelPlaying(channel) &&
               std::find(onChannel.begin(), onChannel.end(), sample.get()) != onChannel.end();
    }
    // Each stop with the number of samples played before it.
    void stopChannel(int32_t channel) override
    {
        stopped.push_back(std::make_pair(channel, static_cast<int>(played.size())));
        FakeAudioDriver::stopChannel(channel);
    }

    // How often the application's sample of that name was played.
    int plays(GameApp* app, const char* name) const
    {
        Sample* sample = app->getSample(name).get();
        int count = 0;
        for (Sample* p : played)
            count += p == sample;
        return count;
    }

    std::vector<Sample*> played;
    std::vector<std::pair<int32_t, int>> stopped;
    bool holdChannel = false;
    bool playing = false;
    // Every sample started since the channel was last free.
    std::vector<Sample*> onChannel;
};

class SdlInput {
public:
    // SDL's button numbers.
    enum { LEFT = 1, RIGHT = 3 };

    explicit SdlInput(GameApp* app) : m_pApp(app) {}

    // A video mode of the screen's size, for the pointer to move in; the
    // application's own video driver does not need one.
    void open()
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_NE(SDL_SetVideoMode(800, 600, 32, SDL_SWSURFACE), nullptr) << SDL_GetError();
        pump();
    }
    void pump() { m_pApp->getPlatform()->processEvents(); }
    void moveTo(int x, int y)
    {
        SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
        pump();
    }
    void button(Uint8 type, int number)
    {
        SDL_Event e;
        memset(&e, 0, sizeof(e));
        e.type = type;
        e.button.button = static_cast<Uint8>(number);
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 0);
        pump();
    }
    void click(int x, int y, int number = LEFT)
    {
        moveTo(x, y);
        button(SDL_MOUSEBUTTONDOWN, number);
        button(SDL_MOUSEBUTTONUP, number);
    }
    // A key pressed and released, by its SDL key code (27 Escape, 13 Return).
    void pressKey(int key)
    {
        for (Uint8 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e;
            memset(&e, 0, sizeof(e));
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = static_cast<SDLKey>(key);
            ASSERT_EQ(SDL_PushEvent(&e), 0);
        }
        pump();
    }
    // Press at from, move to to, release there.
    void drag(int fromX, int fromY, int toX, int toY)
    {
        moveTo(fromX, fromY);
        button(SDL_MOUSEBUTTONDOWN, LEFT);
        moveTo(toX, toY);
        button(SDL_MOUSEBUTTONUP, LEFT);
    }

private:
    GameApp* m_pApp;
};

#endif
