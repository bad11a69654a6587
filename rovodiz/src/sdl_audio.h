#ifndef ROVODIZ_SDL_AUDIO_H
#define ROVODIZ_SDL_AUDIO_H

#include "audiodriver.h"
#include "resourceloader.h"

#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include "SDL.h"
#include "SDL_mixer.h"

#include <cstdint>

namespace TVK {
class Resource;
}

// A sound decoded from a resource (".ogg", ".wav" or ".voc") into an
// SDL_mixer chunk. While audio is not enabled it stays empty.
class SDLSample : public Sample {
public:
    // Reads from resources (borrowed; null only while the loader is not
    // connected). A missing, damaged or undecodable resource throws
    // TVK::ResourceException.
    SDLSample(const ResourceChain* resources, const TVK::String& name);
    ~SDLSample() override;

    // The chunk's own volume, 0..1; 0 without a chunk.
    float getVolume() const override;
    void setVolume(float volume) override;

    Mix_Chunk* getChunk() const { return m_pChunk; }

private:
    SDLSample(const SDLSample&) = delete;
    SDLSample& operator=(const SDLSample&) = delete;

    Mix_Chunk* m_pChunk;
};

// A music track (".ogg", ".wav" or ".xm") that SDL_mixer streams from the
// resource's bytes, which the track therefore holds, with the read stream
// over them, for as long as it lives.
class SDLMusic : public Music {
public:
    // As SDLSample.
    SDLMusic(const ResourceChain* resources, const TVK::String& name);
    ~SDLMusic() override;

    // The per-track factor; it reaches the mixer at the track's next start.
    float getVolume() const override;
    void setVolume(float volume) override;

    Mix_Music* getMusic() const { return m_pMusic; }

private:
    SDLMusic(const SDLMusic&) = delete;
    SDLMusic& operator=(const SDLMusic&) = delete;

    Mix_Music* m_pMusic;
    SDL_RWops* m_pStream;                   // over m_resource's bytes
    TVK::SmartPtr<TVK::Resource> m_resource;
    float m_fTrackVolume;
};

// The platform's IAudioDriver over SDL_mixer: CHANNELS mixing channels, one
// music stream. Made by the game, which sets the rate and buffer size first;
// owned by the platform. Every mixer operation does nothing (answering false
// or -1) unless this driver's init succeeded (GameApp::isAudioEnabled).
// Pausing reaches every channel and the music, and is re-applied to every
// sound and track started while paused.
class SDLAudioDriver : public IAudioDriver {
public:
    enum { CHANNELS = 16 };

    SDLAudioDriver();
    ~SDLAudioDriver() override;

    // For init; no effect afterwards.
    void setFrequency(int32_t hertz) { m_nFrequency = hertz; }
    void setBufferSize(int32_t samples) { m_nBufferSize = samples; }
    int32_t getFrequency() const { return m_nFrequency; }
    int32_t getBufferSize() const { return m_nBufferSize; }
    bool isPaused() const { return m_bPaused; }
    bool isMuted() const { return m_bMuted; }

    // Logs "A: Audio init failed : ..." and answers false when the mixer
    // cannot open.
    bool init() override;
    void shutdown() override;
    void setMuted(bool muted) override;
    // Muted: -1. A null sample: TVK::AssertFailException "notNULL(pSample)".
    int32_t playSample(const TVK::SmartPtr<Sample>& sample, bool loop, int32_t channel) override;
    // Muted: nothing. A null track: TVK::AssertFailException "notNULL(pMusic)".
    void playMusic(const TVK::SmartPtr<Music>& music, bool loop) override;
    void setMusicPosition(float seconds) override;
    float getSoundVolume() const override { return m_fSoundVolume; }
    void setSoundVolume(float volume) override;
    float getMusicVolume() const override { return m_fMusicVolume; }
    // The mixer gets volume x the playing track's factor.
    void setMusicVolume(float volume) override;
    // channel: 0..CHANNELS - 1, or MIX_CHANNEL_POST for the whole mix;
    // others are ignored.
    void setPanning(int32_t channel, uint8_t left, uint8_t right) override;
    // distance 0 removes the effect; otherwise see sdlPosition.
    void setPosition(int32_t channel, float angle, float distance) override;
    bool isChannelPlaying(int32_t channel) override;
    // By the chunk the mixer has on the channel.
    bool isSamplePlaying(int32_t channel, const TVK::SmartPtr<Sample>& sample) override;
    void stopChannel(int32_t channel) override;
    bool isMusicPlaying() override;
    void stopMusic() override;
    void pause(bool paused) override;
    IResourceLoader<Sample>* getSampleLoader() override;
    IResourceLoader<Music>* getMusicLoader() override;

    // The mixer's chunk size for a rate and a requested buffer size: the
    // request, or below 1 2048 at 22050 Hz and 4096 at other rates.
    static int32_t chunkSizeFor(int32_t frequency, int32_t bufferSize);
    // SDL_mixer's position for the engine's angle (degrees counter-clockwise
    // from the listener's right) and distance (0..1, clamped): the angle
    // clockwise from straight ahead in 0..359, the distance as 0..255.
    static void sdlPosition(float angle, float distance, int16_t* sdlAngle, uint8_t* sdlDistance);

private:
    SDLAudioDriver(const SDLAudioDriver&) = delete;
    SDLAudioDriver& operator=(const SDLAudioDriver&) = delete;

    // GameApp::isAudioEnabled.
    bool enabled() const;

    int32_t m_nFrequency;
    int32_t m_nBufferSize;
    float m_fSoundVolume;
    float m_fMusicVolume;
    float m_fTrackVolume;
    bool m_bPaused;
    bool m_bMuted;
    ResourceLoaderImpl<Sample, SDLSample>* m_pSampleLoader;     // owned
    ResourceLoaderImpl<Music, SDLMusic>* m_pMusicLoader;        // owned
};

// Walks the chunks of a RIFF WAVE resource and throws TVK::ResourceException
// naming the resource when a chunk claims more bytes than remain (SDL would
// allocate the claimed size). Other data passes unchecked.
void checkWaveChunks(const uint8_t* data, int32_t size, const TVK::String& name);

#endif
