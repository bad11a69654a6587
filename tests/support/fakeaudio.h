#ifndef TESTSUPPORT_FAKEAUDIO_H
#define TESTSUPPORT_FAKEAUDIO_H

#include "audiodriver.h"
#include "dummyaudio.h"

#include <string>
#include <vector>

class Journal;

// An audio driver whose start succeeds or fails as told and which journals
// its calls as "audio:call(args)". Samples and music come from silent loaders;
// playSample answers the channel it was told (-1 by default).
class FakeAudioDriver : public IAudioDriver {
public:
    FakeAudioDriver(Journal* journal, bool startSucceeds);
    ~FakeAudioDriver() override;

    void setPlayChannel(int32_t channel) { m_nPlayChannel = channel; }

    bool init() override;
    void shutdown() override;
    void setMuted(bool muted) override;
    int32_t playSample(const TVK::SmartPtr<Sample>& sample, bool loop, int32_t channel) override;
    void playMusic(const TVK::SmartPtr<Music>& music, bool loop) override;
    void setMusicPosition(float seconds) override;
    float getSoundVolume() const override { return m_fSoundVolume; }
    void setSoundVolume(float volume) override;
    float getMusicVolume() const override { return m_fMusicVolume; }
    void setMusicVolume(float volume) override;
    void setPanning(int32_t channel, uint8_t left, uint8_t right) override;
    void setPosition(int32_t channel, float angle, float distance) override;
    bool isChannelPlaying(int32_t channel) override { return false; }
    void stopChannel(int32_t channel) override;
    bool isMusicPlaying() override { return false; }
    void stopMusic() override;
    void pause(bool paused) override;
    IResourceLoader<Sample>* getSampleLoader() override { return &m_sampleLoader; }
    IResourceLoader<Music>* getMusicLoader() override { return &m_musicLoader; }

private:
    void note(const std::string& line);

    Journal* m_pJournal;
    bool m_bStartSucceeds;
    int32_t m_nPlayChannel;
    float m_fSoundVolume;
    float m_fMusicVolume;
    ResourceLoaderImpl<Sample, DummySample> m_sampleLoader;
    ResourceLoaderImpl<Music, DummyMusic> m_musicLoader;
};

// A fake driver that also keeps every sample it was asked to play, in order.
class RecordingAudioDriver : public FakeAudioDriver {
public:
    explicit RecordingAudioDriver(Journal* journal) : FakeAudioDriver(journal, true) {}

    int32_t playSample(const TVK::SmartPtr<Sample>& sample, bool loop, int32_t channel) override
    {
        played.push_back(sample.get());
        return FakeAudioDriver::playSample(sample, loop, channel);
    }

    std::vector<Sample*> played;
};

#endif
