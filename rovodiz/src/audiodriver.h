#ifndef ROVODIZ_AUDIODRIVER_H
#define ROVODIZ_AUDIODRIVER_H

#include "tvk2/error.h"
#include "tvk2/list.h"
#include "tvk2/random.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>

template <class T> class IResourceLoader;

// A sound effect. Its volume is its own playback volume, 0..1.
class Sample : public TVK::RefCountedObject {
public:
    virtual float getVolume() const = 0;
    virtual void setVolume(float volume) = 0;
};

// A music track. Its volume is a per-track factor that the driver multiplies
// into the music volume while the track plays.
class Music : public TVK::RefCountedObject {
public:
    virtual float getVolume() const = 0;
    virtual void setVolume(float volume) = 0;
};

// The process-wide generator behind pickRandomItem: made on first use, seeded
// from the clock.
TVK::Random& getPickRandom();
// Makes later draws repeatable (tests, replays).
void seedPickRandom(uint32_t seed);

// A copy of a uniformly drawn entry. The list must not be empty.
template <class T>
T pickRandomItem(const TVK::List<T>& list)
{
    TVK_TRACE();
    TVK_ASSERT(!list.isEmpty());
    return list.at(getPickRandom().nextInt(0, list.getLength() - 1));
}

// Sound samples on mixing channels, one music stream and a music playlist.
// Owned by the platform, or by the application when it falls back to the
// silent driver. Called from the main thread only. Volumes are 0..1.
//
// The name-based music operations below are shared by every driver: they
// fetch tracks through the application's music cache (which throws for a
// missing name; nothing here catches it) and remember the name started last.
class IAudioDriver {
public:
    IAudioDriver();
    virtual ~IAudioDriver();

    // Opens the sound device; false when it cannot.
    virtual bool init() = 0;
    virtual void shutdown() = 0;
    // While muted, starting sounds and music does nothing.
    virtual void setMuted(bool muted) = 0;
    // channel -1: any free channel. Answers the channel used, or -1.
    virtual int32_t playSample(const TVK::SmartPtr<Sample>& sample, bool loop, int32_t channel) = 0;
    // Replaces the current track.
    virtual void playMusic(const TVK::SmartPtr<Music>& music, bool loop) = 0;
    virtual void setMusicPosition(float seconds) = 0;
    virtual float getSoundVolume() const = 0;
    // The volume of every channel.
    virtual void setSoundVolume(float volume) = 0;
    virtual float getMusicVolume() const = 0;
    virtual void setMusicVolume(float volume) = 0;
    // Per-ear volume of a channel, 255 = full.
    virtual void setPanning(int32_t channel, uint8_t left, uint8_t right) = 0;
    // Positional effect: angle in degrees, distance 0..1.
    virtual void setPosition(int32_t channel, float angle, float distance) = 0;
    virtual bool isChannelPlaying(int32_t channel) = 0;
    // Whether the channel still plays that sample: a channel that the sample
    // left and another sound took is not playing it. A driver that cannot
    // tell answers by the channel alone.
    virtual bool isSamplePlaying(int32_t channel, const TVK::SmartPtr<Sample>& sample);
    // channel -1: every channel.
    virtual void stopChannel(int32_t channel) = 0;
    virtual bool isMusicPlaying() = 0;
    virtual void stopMusic() = 0;
    // true pauses, false resumes sounds and music.
    virtual void pause(bool paused) = 0;
    // The loaders the application's sample and music caches use; owned by
    // the driver.
    virtual IResourceLoader<Sample>* getSampleLoader() = 0;
    virtual IResourceLoader<Music>* getMusicLoader() = 0;

    TVK::String getMusicName() const { return m_sMusicName; }
    const TVK::List<TVK::String>& getPlaylist() const { return m_playlist; }

    // Starts the named track, dropping the playlist; nothing happens when that
    // track is the one playing.
    void playMusicByName(const TVK::String& name, bool loop);
    // Stops the music and forgets the name and the playlist.
    void stopMusicAndPlaylist();
    // Called once a frame: when no music plays, starts the next playlist
    // entry, never looping. A one-entry list repeats its track; otherwise the
    // entry just played is avoided while another name is on the list.
    void updatePlaylist(float seconds);
    // Replaces the playlist with names and starts it at once; an empty list
    // leaves the music stopped.
    void playPlaylist(const TVK::List<TVK::String>& names);

private:
    IAudioDriver(const IAudioDriver&) = delete;
    IAudioDriver& operator=(const IAudioDriver&) = delete;

    void startTrack(const TVK::String& name, bool loop);

    TVK::String m_sMusicName;   // started last by name; kept after it ends
    TVK::List<TVK::String> m_playlist;
};

#endif
