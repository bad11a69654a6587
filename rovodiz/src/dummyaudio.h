#ifndef ROVODIZ_DUMMYAUDIO_H
#define ROVODIZ_DUMMYAUDIO_H

#include "audiodriver.h"
#include "resourceloader.h"

#include "tvk2/str.h"

#include <cstdint>

// A sound that never plays: volume 1, setVolume ignored. Made for any name
// without touching resources (the loader's chain is not used).
class DummySample : public Sample {
public:
    DummySample(const ResourceChain* resources, const TVK::String& name);
    float getVolume() const override;
    void setVolume(float volume) override;
};

class DummyMusic : public Music {
public:
    DummyMusic(const ResourceChain* resources, const TVK::String& name);
    float getVolume() const override;
    void setVolume(float volume) override;
};

// The silent driver the application uses when audio is switched off or the
// platform's driver does not start: every request is accepted and does
// nothing, volumes are remembered unclamped, and the loaders hand out silent
// samples and tracks so that the caches and their callers work unchanged.
// The loaders exist between init and shutdown and are owned by the driver.
// No music ever plays, so a non-empty playlist starts a track every frame.
class DummyAudioDriver : public IAudioDriver {
public:
    DummyAudioDriver();
    ~DummyAudioDriver() override;

    bool init() override;
    void shutdown() override;
    void setMuted(bool muted) override;
    int32_t playSample(const TVK::SmartPtr<Sample>& sample, bool loop, int32_t channel) override;
    void playMusic(const TVK::SmartPtr<Music>& music, bool loop) override;
    void setMusicPosition(float seconds) override;
    float getSoundVolume() const override;
    void setSoundVolume(float volume) override;
    float getMusicVolume() const override;
    void setMusicVolume(float volume) override;
    void setPanning(int32_t channel, uint8_t left, uint8_t right) override;
    void setPosition(int32_t channel, float angle, float distance) override;
    bool isChannelPlaying(int32_t channel) override;
    void stopChannel(int32_t channel) override;
    bool isMusicPlaying() override;
    void stopMusic() override;
    void pause(bool paused) override;
    IResourceLoader<Sample>* getSampleLoader() override;
    IResourceLoader<Music>* getMusicLoader() override;

private:
    float m_fSoundVolume;
    float m_fMusicVolume;
    ResourceLoaderImpl<Sample, DummySample>* m_pSampleLoader;  // owned, null outside init..shutdown
    ResourceLoaderImpl<Music, DummyMusic>* m_pMusicLoader;     // owned, null outside init..shutdown
};

#endif
