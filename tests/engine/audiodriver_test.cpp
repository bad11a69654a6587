// The music operations every audio driver shares: tracks by name and the
// playlist. Tracks come through the application's music cache, so each test
// runs a headless application whose audio driver reports what it was asked to
// play.
#include "audiodriver.h"

#include "dummyaudio.h"
#include "gameapp.h"
#include "probemode.h"
#include "testplatform.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A silent driver whose track plays until the test ends it.
class ScriptedAudio : public DummyAudioDriver {
public:
    bool isMusicPlaying() override { return m_bPlaying; }
    void playMusic(const TVK::SmartPtr<Music>& music, bool loop) override
    {
        ASSERT_TRUE(music);
        started.push_back(getMusicName().c_str());
        loops.push_back(loop);
        m_bPlaying = true;
    }
    void stopMusic() override
    {
        ++stops;
        m_bPlaying = false;
    }
    // The track runs out; the next frame's update may start another.
    void endTrack() { m_bPlaying = false; }

    std::vector<std::string> started;   // the name as each track started
    std::vector<bool> loops;
    int stops = 0;

private:
    bool m_bPlaying = false;
};

TVK::List<TVK::String> names(std::initializer_list<const char*> items)
{
    TVK::List<TVK::String> list;
    for (const char* item : items)
        list.append(item);
    return list;
}

class PlaylistTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        audio = new ScriptedAudio();
        app.reset(new TestApp(&journal, audio));
        app->start();
        ASSERT_EQ(app->getAudioDriver(), audio);
        seedPickRandom(20240611);
    }
    void TearDown() override { app.reset(); }

    // Ends the playing track, then runs the frame's playlist step.
    void nextFrameAfterTrackEnds()
    {
        audio->endTrack();
        audio->updatePlaylist(1.0f / 30);
    }

    TempLog log;
    Journal journal;
    ScriptedAudio* audio = nullptr;     // owned by the application's platform
    std::unique_ptr<TestApp> app;
};

} // namespace

TEST_F(PlaylistTest, AOneNamePlaylistRepeatsItsTrack)
{
    audio->playPlaylist(names({"rain"}));
    for (int i = 0; i < 3; ++i)
        nextFrameAfterTrackEnds();
    EXPECT_EQ(audio->started, std::vector<std::string>(4, "rain"));
    EXPECT_EQ(audio->loops, std::vector<bool>(4, false));
}

TEST_F(PlaylistTest, TwoNamesAlternateStrictly)
{
    audio->playPlaylist(names({"rain", "wind"}));
    for (int i = 0; i < 20; ++i)
        nextFrameAfterTrackEnds();
    ASSERT_EQ(audio->started.size(), 21u);
    for (size_t i = 1; i < audio->started.size(); ++i)
        EXPECT_NE(audio->started[i], audio->started[i - 1]) << "track " << i;
}

TEST_F(PlaylistTest, NoTrackRepeatsWhileAnotherNameIsListed)
{
    // Duplicates weigh a name's chance but never repeat the track just played.
    audio->playPlaylist(names({"rain", "rain", "rain", "wind", "fog"}));
    for (int i = 0; i < 60; ++i)
        nextFrameAfterTrackEnds();
    int rain = 0;
    for (size_t i = 0; i < audio->started.size(); ++i) {
        if (i > 0) {
            EXPECT_NE(audio->started[i], audio->started[i - 1]) << "track " << i;
        }
        rain += audio->started[i] == "rain";
    }
    EXPECT_GT(rain, 0);
    EXPECT_LT(rain, 61);
}

TEST_F(PlaylistTest, APlaylistOfOnlyTheCurrentTrackStillEnds)
{
    // Re-drawing until the name differs never ends when every entry is the
    // current track. The child process guards the suite against that hang.
    audio->playMusicByName("rain", false);
    EXPECT_EXIT(
        {
            alarm(10);
            audio->playPlaylist(names({"rain", "rain"}));
            audio->endTrack();
            audio->updatePlaylist(0.0f);
            std::_Exit(audio->started.size() == 3 && audio->started[2] == "rain" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PlaylistTest, NothingStartsWhileMusicPlays)
{
    audio->playPlaylist(names({"rain", "wind"}));
    for (int i = 0; i < 5; ++i)
        audio->updatePlaylist(1.0f / 30);
    EXPECT_EQ(audio->started.size(), 1u);
}

TEST_F(PlaylistTest, AnEmptyPlaylistStopsTheMusic)
{
    audio->playMusicByName("rain", true);
    audio->playPlaylist(TVK::List<TVK::String>());
    EXPECT_EQ(audio->stops, 1);
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(audio->getMusicName(), "");
    for (int i = 0; i < 3; ++i)
        audio->updatePlaylist(1.0f / 30);
    EXPECT_EQ(audio->started, std::vector<std::string>{"rain"});
}

TEST_F(PlaylistTest, PlayingThePlayingTrackByNameChangesNothing)
{
    audio->playPlaylist(names({"rain", "wind"}));
    const TVK::String current = audio->getMusicName();
    audio->playMusicByName(current, true);
    EXPECT_EQ(audio->started.size(), 1u);
    EXPECT_EQ(audio->getPlaylist().getLength(), 2);

    // Once it has ended, the same name starts it again and drops the list.
    audio->endTrack();
    audio->playMusicByName(current, true);
    ASSERT_EQ(audio->started.size(), 2u);
    EXPECT_EQ(audio->started[1], current.c_str());
    EXPECT_TRUE(audio->loops[1]);
    EXPECT_TRUE(audio->getPlaylist().isEmpty());
    EXPECT_EQ(audio->getMusicName(), current);
}

TEST_F(PlaylistTest, StopMusicAndPlaylistForgetsTheNameAndTheList)
{
    audio->playPlaylist(names({"rain", "wind"}));
    audio->stopMusicAndPlaylist();
    EXPECT_EQ(audio->stops, 2);     // playPlaylist stops first, too
    EXPECT_EQ(audio->getMusicName(), "");
    EXPECT_TRUE(audio->getPlaylist().isEmpty());
}

TEST(PickRandomItem, DrawsEveryEntryAndRepeatsForASeed)
{
    const TVK::List<TVK::String> list = names({"a", "b", "c"});
    seedPickRandom(7);
    std::vector<std::string> first;
    for (int i = 0; i < 60; ++i)
        first.push_back(pickRandomItem(list).c_str());
    seedPickRandom(7);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(pickRandomItem(list).c_str(), first[i]) << i;
    for (const char* name : {"a", "b", "c"})
        EXPECT_NE(std::count(first.begin(), first.end(), name), 0) << name;
    EXPECT_THROW(pickRandomItem(TVK::List<TVK::String>()), TVK::AssertFailException);
}

TEST(AudioDriverWithoutApplication, NamedMusicNeedsARunningApplication)
{
    DummyAudioDriver driver;
    driver.init();
    EXPECT_THROW(driver.playMusicByName("rain", false), TVK::BadStateException);
    EXPECT_THROW(driver.getSampleLoader()->exists("click"), TVK::BadStateException);
}

TEST(DummyAudioDriverInApplication, LoaderSeesOnlyTheExactResourceName)
{
    TempLog log;
    Journal journal;
    TestApp app(&journal);      // no platform audio: the silent driver
    app.start();
    TVK::MemoryResourceProvider* provider = new TVK::MemoryResourceProvider();
    static char bytes[] = "RIFF";
    provider->addResource("click.wav", new TVK::Resource(4, bytes, false));
    provider->addResource("theme", new TVK::Resource(4, bytes, false));
    app.addResourceProvider(provider, true);

    IAudioDriver* audio = app.getAudioDriver();
    ASSERT_NE(dynamic_cast<DummyAudioDriver*>(audio), nullptr);
    EXPECT_FALSE(audio->getSampleLoader()->exists("click"));
    EXPECT_TRUE(audio->getSampleLoader()->exists("click.wav"));
    EXPECT_TRUE(audio->getMusicLoader()->exists("theme"));
    EXPECT_TRUE(audio->getSampleLoader()->load("click"));
    EXPECT_TRUE(app.getSample("click"));
}
