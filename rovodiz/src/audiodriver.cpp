/*
 * Holds the shared pick-random generator and the name-based music logic that every driver
 * inherits, while drivers supply the device work through the pure virtuals. startTrack records the
 * name, fetches the track from the application's music cache and hands it to playMusic. Both
 * playMusicByName and playPlaylist lead there, and updatePlaylist, called each frame, starts
 * another entry once isMusicPlaying turns false.
 */
#include "audiodriver.h"

#include "gameapp.h"

#include "tvk2/error.h"

TVK::Random& getPickRandom()
{
    TVK_TRACE();
    // A function-local static, built on the first call, so seedPickRandom and every later draw act
    // on one generator.
    static TVK::Random random;
    return random;
}

void seedPickRandom(uint32_t seed)
{
    TVK_TRACE();
    getPickRandom().seed(seed);
}

IAudioDriver::IAudioDriver()
{
    TVK_TRACE();
}

IAudioDriver::~IAudioDriver()
{
    TVK_TRACE();
}

bool IAudioDriver::isSamplePlaying(int32_t channel, const TVK::SmartPtr<Sample>&)
{
    return isChannelPlaying(channel);
}

void IAudioDriver::startTrack(const TVK::String& name, bool loop)
{
    TVK_TRACE();
    GameApp* app = GameApp::getApp();
    if (!app)
        TVK_THROWF(TVK::BadStateException, "IAudioDriver : no running application to fetch music '%s'",
                   name.c_str());
    m_sMusicName = name;
    playMusic(app->getMusic(m_sMusicName), loop);
}

void IAudioDriver::playMusicByName(const TVK::String& name, bool loop)
{
    TVK_TRACE();
    // The name alone does not decide: it is kept after a track ends, so asking again for a
    // finished track restarts it.
    if (m_sMusicName == name && isMusicPlaying())
        return;
    m_playlist.clear();
    startTrack(name, loop);
}

void IAudioDriver::stopMusicAndPlaylist()
{
    TVK_TRACE();
    stopMusic();
    m_sMusicName = "";
    m_playlist.clear();
}

void IAudioDriver::playPlaylist(const TVK::List<TVK::String>& names)
{
    TVK_TRACE();
    stopMusicAndPlaylist();
    m_playlist.assign(names);
    updatePlaylist(0.0f);
}

void IAudioDriver::updatePlaylist(float seconds)
{
    TVK_TRACE();
    if (m_playlist.isEmpty() || isMusicPlaying())
        return;
    TVK::String next;
    if (m_playlist.getLength() == 1) {
        next = m_playlist.first();
    } else {
        // Drawing only among the other names has the distribution of
        // re-drawing until the name differs, and ends even when every entry
        // is the current track.
        TVK::List<TVK::String> others;
        for (int32_t i = 0; i < m_playlist.getLength(); ++i) {
            const TVK::String name = m_playlist.at(i);
            if (name != m_sMusicName)
                others.append(name);
        }
        next = pickRandomItem(others.isEmpty() ? m_playlist : others);
    }
    // Playlist tracks never loop: the frame after one ends starts the next.
    startTrack(next, false);
}
