// The SDL audio driver over SDL_mixer, headless under SDL's dummy audio
// driver; samples and music are WAV and Ogg Vorbis made by the test.
#include "sdl_audio.h"
#include "sdlfixtures.h"

#include "dummyaudio.h"
#include "probemode.h"
#include "testplatform.h"
#include "theme.h"

#include "tvk2/error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test gets an SDL app with three half-second tones at 22050 Hz, registered before start: a
// mono WAV beep, an Ogg theme and a stereo WAV jingle.
class SDLAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.addResource("beep.wav", encodeWAV(22050, 1, sineTone(22050, 0.5f, 440.0f)));
        app.addResource("theme.ogg", encodeOGG(22050, 0.5f, 330.0f));
        app.addResource("jingle.wav", encodeWAV(22050, 2, sineTone(22050, 0.5f, 220.0f)));
        app.start();
        // With an assertion in SetUp, a test body does not run when the mixer failed to open.
        ASSERT_TRUE(app.isAudioEnabled());
        audio = app.sdlAudio();
    }

    TempLog log;
    // The journal is declared before the app, which takes its address, so members built in
    // declaration order create it first.
    Journal journal;
    SDLTestApp app{&journal};
    SDLAudioDriver* audio = nullptr;
};

TEST_F(SDLAudioTest, AWavSamplePlaysOnAChannelUntilStopped)
{
    TVK::SmartPtr<Sample> beep = app.getSample("beep");
    // Channel −1 lets the driver choose one, and the chosen index is returned; an explicit channel
    // such as 9 is returned as given.
    const int32_t channel = audio->playSample(beep, true, -1);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(audio->isChannelPlaying(channel));
    EXPECT_EQ(audio->playSample(beep, false, 9), 9);
    EXPECT_TRUE(audio->isChannelPlaying(9));

    // Stopping channel −1 stops every channel; asking whether −1 is playing answers false.
    audio->stopChannel(-1);
    EXPECT_FALSE(audio->isChannelPlaying(channel));
    EXPECT_FALSE(audio->isChannelPlaying(9));
    EXPECT_FALSE(audio->isChannelPlaying(-1));
    // Channels outside the mixer's table are refused, not indexed.
    audio->stopChannel(-5);
    EXPECT_FALSE(audio->isChannelPlaying(99));
    // Channel 16 is refused with −1, while 12, 14 and 15 are used in other tests.
    EXPECT_EQ(audio->playSample(beep, false, 16), -1);

    beep->setVolume(0.5f);
    EXPECT_FLOAT_EQ(beep->getVolume(), 0.5f);

    audio->setMuted(true);
    // While muted, playSample returns −1 and plays nothing.
    EXPECT_EQ(audio->playSample(beep, false, -1), -1);
    try {
        // Sound is unmuted first, so the null sample reaches the check instead of returning early
        // as muted; the exception's message names that check.
        audio->setMuted(false);
        audio->playSample(TVK::SmartPtr<Sample>(), false, -1);
        FAIL() << "a null sample was played";
    } catch (const TVK::AssertFailException& e) {
        EXPECT_STREQ(e.getMessage(), "notNULL(pSample)");
    }
}

// A channel that one sound left and another took does not play the first.
TEST_F(SDLAudioTest, ASampleIsPlayingOnlyWhileItsChannelHoldsIt)
{
    TVK::SmartPtr<Sample> beep = app.getSample("beep");
    TVK::SmartPtr<Sample> jingle = app.getSample("jingle");
    // isSamplePlaying holds only when the channel is playing and it holds that very sample.
    ASSERT_EQ(audio->playSample(beep, true, 4), 4);
    EXPECT_TRUE(audio->isSamplePlaying(4, beep));
    EXPECT_FALSE(audio->isSamplePlaying(4, jingle));
    EXPECT_FALSE(audio->isSamplePlaying(5, beep));

    audio->stopChannel(4);
    EXPECT_FALSE(audio->isSamplePlaying(4, beep));
    ASSERT_EQ(audio->playSample(jingle, true, 4), 4);
    EXPECT_TRUE(audio->isChannelPlaying(4));
    EXPECT_FALSE(audio->isSamplePlaying(4, beep));
    EXPECT_TRUE(audio->isSamplePlaying(4, jingle));
    EXPECT_FALSE(audio->isSamplePlaying(-1, jingle));
    // Channel −1 and a null sample both answer false.
    EXPECT_FALSE(audio->isSamplePlaying(4, TVK::SmartPtr<Sample>()));
}

TEST_F(SDLAudioTest, VolumesReachTheMixerScaledTo128)
{
    // A volume of 0.5 becomes 64 of the mixer's 128 on every channel, from 0 through 15.
    audio->setSoundVolume(0.5f);
    EXPECT_EQ(Mix_Volume(0, -1), 64);
    EXPECT_EQ(Mix_Volume(15, -1), 64);
    EXPECT_FLOAT_EQ(audio->getSoundVolume(), 0.5f);

    TVK::SmartPtr<Music> theme = app.getMusic("theme");
    theme->setVolume(0.5f);
    // With no track playing, a music volume of 1.0 gives 128; starting the theme applies its 0.5
    // for 64, and a later 0.5 music volume with the track still playing gives 128 × 0.5 × 0.5 =
    // 32.
    audio->setMusicVolume(1.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
    // The track's factor applies when it starts.
    audio->playMusic(theme, true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    audio->setMusicVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
}

TEST_F(SDLAudioTest, PauseReachesEveryChannelAndSoundsStartedWhilePaused)
{
    // Channels 8 to 15 used to play on while the game was in the background.
    TVK::SmartPtr<Sample> beep = app.getSample("beep");
    ASSERT_EQ(audio->playSample(beep, true, 3), 3);
    ASSERT_EQ(audio->playSample(beep, true, 12), 12);
    audio->playMusic(app.getMusic("theme"), true);

    // Pausing reaches channels 3 and 12 and the music alike.
    audio->pause(true);
    EXPECT_EQ(Mix_Paused(3), 1);
    EXPECT_EQ(Mix_Paused(12), 1);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    // A sample started during the pause begins paused on its channel.
    ASSERT_EQ(audio->playSample(beep, true, 14), 14);
    EXPECT_EQ(Mix_Paused(14), 1);

    audio->pause(false);
    // Mix_Paused(−1) counts the paused channels, so 0 means every channel resumed.
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_TRUE(audio->isChannelPlaying(12));
}

TEST_F(SDLAudioTest, MusicPlaysFromThePlaylist)
{
    TVK::List<TVK::String> names;
    names.append("theme");
    // A list of one name starts that track; its name is reported back.
    audio->playPlaylist(names);
    EXPECT_TRUE(audio->isMusicPlaying());
    EXPECT_STREQ(audio->getMusicName().c_str(), "theme");

    // A WAV track streams as well.
    app.playMusic("jingle", 1);
    EXPECT_TRUE(audio->isMusicPlaying());
    EXPECT_STREQ(app.getMusicName().c_str(), "jingle");
    // Seeking and then stopping leave no music playing.
    audio->setMusicPosition(0.1f);
    audio->stopMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
}

TEST_F(SDLAudioTest, AFreedTrackReleasesItsStream)
{
    // SDL_mixer does not free the read stream it streams music from: the
    // track must, or every track leaks one (LeakSanitizer reports it).
    TVK::SmartPtr<Music> track = audio->getMusicLoader()->load("jingle");
    // The loader returns an SDLMusic with a mixer handle.
    ASSERT_NE(static_cast<SDLMusic*>(track.get())->getMusic(), nullptr);
    audio->playMusic(track, false);
    // Once the test drops its reference, the track no longer plays.
    track.reset();
    EXPECT_FALSE(audio->isMusicPlaying());
}

struct BadSound {
    const char* name;
    // The expected message is matched as a substring of the exception's message.
    const char* extension;  // null: no resource at all
    std::string bytes;
    bool music;
    const char* message;
};

TEST_F(SDLAudioTest, MissingAndDamagedSoundsRaiseResourceExceptions)
{
    // A valid 0.1 s mono WAV, from which the two damaged copies are made.
    const std::string wav = encodeWAV(22050, 1, sineTone(22050, 0.1f, 440.0f));
    std::string claims = wav;
    // Bytes 40 to 43 hold the data chunk's length in little-endian order; ff ff ff 7f reads
    // 2147483647, far beyond the file's size.
    claims[40] = claims[41] = claims[42] = (char)0xff;   // the data chunk's length
    claims[43] = 0x7f;
    std::string shortFormat = wav;
    // Byte 16 is the low byte of the format chunk's length, set to 8.
    shortFormat[16] = 8;                                 // the format chunk's length
    // Each damage is tried through both the sample and the music loader where the messages are
    // listed, so both loaders must report it.
    const std::vector<BadSound> cases = {
        {"absent", nullptr, "", false, "SDLSample::Sample : Resource absent not found ["},
        {"absent", nullptr, "", true, "SDLMusic::Music : Resource absent not found"},
        {"badogg", ".ogg", "OggS and nothing more", false, "SDLSample::Sample : Can't load badogg ["},
        {"badmusic", ".ogg", "not music at all", true, "SDLMusic::Music : Can't load badmusic ["},
        {"claims", ".wav", claims, false, "chunk 'data' at offset 36 claims 2147483647 bytes"},
        {"claimsmusic", ".wav", claims, true, "chunk 'data' at offset 36 claims 2147483647 bytes"},
        {"shortformat", ".wav", shortFormat, false, "format chunk of 8 bytes"},
    };
    for (const BadSound& c : cases) {
        // Only cases with an extension register a resource; the "absent" cases load a name with
        // none.
        if (c.extension)
            app.addResource(std::string(c.name) + c.extension, c.bytes);
        try {
            if (c.music)
                app.getMusic(c.name);
            else
                app.getSample(c.name);
            // ADD_FAILURE rather than FAIL, so the remaining cases still run after one loads.
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const TVK::ResourceException& e) {
            EXPECT_NE(std::string(e.getMessage()).find(c.message), std::string::npos) << e.getMessage();
        }
    }

    // A theme's button sound is such a sample: its line stops the load.
    app.addResource("sounds.theme", "buttonsound clicked beep\nbuttonsound highlighted absent\n");
    Theme theme;
    try {
        theme.load("sounds.theme");
        ADD_FAILURE() << "a theme with a missing sound loaded";
    } catch (const TVK::ResourceException& e) {
        // rfind at position 0 checks a prefix: the sample's error is wrapped with the theme's name
        // and line number.
        EXPECT_EQ(std::string(e.getMessage())
                      .rfind("theme \"sounds.theme\" line 2: SDLSample::Sample : Resource absent not found [", 0),
                  0u)
            << e.getMessage();
    }
}

TEST(SDLAudioDriverFailure, WithoutADeviceTheEngineRunsSilent)
{
    // The driver named in the environment does not exist, so opening audio fails.
    ScopedEnv noDevice("SDL_AUDIODRIVER", "no-such-device");
    TempLog log;
    Journal journal;
    {
        SDLTestApp app(&journal);
        app.start();
        EXPECT_FALSE(app.isAudioEnabled());
        // On failure the app falls back to DummyAudioDriver, and playing through it returns −1.
        EXPECT_NE(dynamic_cast<DummyAudioDriver*>(app.getAudioDriver()), nullptr);
        EXPECT_EQ(app.playSample(app.getSample("anything"), 0, -1), -1);
        // The platform's driver answers nothing while it is not enabled, and
        // leaves the closed mixer alone.
        SDLAudioDriver* idle = app.sdlAudio();
        EXPECT_FALSE(idle->isMusicPlaying());
        EXPECT_FALSE(idle->isChannelPlaying(0));
        idle->setSoundVolume(0.5f);
        idle->setMusicVolume(0.5f);
        idle->setPanning(3, 255, 0);
        idle->setPosition(3, 45.0f, 0.5f);
        idle->setMusicPosition(1.0f);
        idle->stopChannel(-1);
        idle->stopMusic();
        idle->pause(true);
        // Pause state and sound volume are still kept without a mixer.
        EXPECT_TRUE(idle->isPaused());
        EXPECT_FLOAT_EQ(idle->getSoundVolume(), 0.5f);
        // A sample loaded without a device is empty: its volume is 0 and it does not play.
        TVK::SmartPtr<Sample> empty = idle->getSampleLoader()->load("anything");
        EXPECT_EQ(idle->playSample(empty, false, -1), -1);
        EXPECT_FLOAT_EQ(empty->getVolume(), 0.0f);
        // Asked again, the driver still reports the failure.
        SDLAudioDriver driver;
        // A fresh driver also fails to initialise under the same environment.
        EXPECT_FALSE(driver.init());
    }
    bool failed = false, silent = false;
    // The audio layer's failure line and the game's summary line must both appear in the log.
    for (const std::string& line : log.lines()) {
        failed = failed || line.rfind("A: Audio init failed : ", 0) == 0;
        silent = silent || line == "G: Init audio : FAIL\n";
    }
    EXPECT_TRUE(failed);
    EXPECT_TRUE(silent);
}

TEST(SDLAudioDriverSettings, ChunkSizeFollowsTheRateWhenNoneIsSet)
{
    // With no size set (−1 or 0) the chunk size scales with the rate: 22050 gives 2048 and 44100
    // gives 4096; an explicit 2048 is kept as given.
    EXPECT_EQ(SDLAudioDriver::chunkSizeFor(22050, -1), 2048);
    EXPECT_EQ(SDLAudioDriver::chunkSizeFor(44100, -1), 4096);
    EXPECT_EQ(SDLAudioDriver::chunkSizeFor(44100, 0), 4096);
    EXPECT_EQ(SDLAudioDriver::chunkSizeFor(44100, 2048), 2048);
    SDLAudioDriver driver;
    // A new driver defaults to 22050 Hz and an unset buffer size of −1.
    EXPECT_EQ(driver.getFrequency(), 22050);
    EXPECT_EQ(driver.getBufferSize(), -1);
}

TEST(SDLAudioDriverSettings, PositionsMapToSDLMixerAngleAndClampedDistance)
{
    // The angle cases fit (90 − angle) mod 360, e.g. 180 gives −90, which is 270; the distances
    // fit distance × 255 truncated, e.g. 0.25 gives 63.75, which is 63.
    const struct {
        float angle;
        float distance;
        int16_t sdlAngle;
        uint8_t sdlDistance;
    } cases[] = {
        {90.0f, 1.0f, 0, 255},      // straight ahead, far
        {180.0f, 0.5f, 270, 127},   // the left
        {0.0f, 0.25f, 90, 63},      // the right
        {-90.0f, 1.0f, 180, 255},   // behind
        {450.0f, 1.0f, 0, 255},
        {90.0f, 2.0f, 0, 255},      // wrapped to 254 before the clamp
        {90.0f, -1.0f, 0, 0},
    };
    for (const auto& c : cases) {
        // The outputs start at −1 and 0, so an output that sdlPosition leaves untouched fails most
        // cases.
        int16_t angle = -1;
        uint8_t distance = 0;
        SDLAudioDriver::sdlPosition(c.angle, c.distance, &angle, &distance);
        EXPECT_EQ(angle, c.sdlAngle) << c.angle;
        EXPECT_EQ(distance, c.sdlDistance) << c.distance;
    }
}

} // namespace
