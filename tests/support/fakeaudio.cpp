/*
 * An audio driver that plays nothing and records each call as an "audio:" line in an optional
 * journal. init reports the start result given at construction. playSample answers a preset
 * channel. The volume setters only store their value, so the getters read it back.
 */
#include "fakeaudio.h"

#include "probemode.h"

// Until setPlayChannel is called, playSample answers -1, and both volumes start at 1.0.
FakeAudioDriver::FakeAudioDriver(Journal* journal, bool startSucceeds)
    : m_pJournal(journal), m_bStartSucceeds(startSucceeds), m_nPlayChannel(-1), m_fSoundVolume(1.0f),
      m_fMusicVolume(1.0f)
{
}

FakeAudioDriver::~FakeAudioDriver()
{
    note("~");
}

void FakeAudioDriver::note(const std::string& line)
{
    // With a null journal, every call goes unrecorded.
    if (m_pJournal)
        m_pJournal->add("audio:" + line);
}

bool FakeAudioDriver::init()
{
    note(m_bStartSucceeds ? "init ok" : "init fail");
    return m_bStartSucceeds;
}

void FakeAudioDriver::shutdown()
{
    note("shutdown");
}

void FakeAudioDriver::setMuted(bool muted)
{
    note(std::string("setMuted(") + (muted ? "1" : "0") + ")");
}

int32_t FakeAudioDriver::playSample(const TVK::SmartPtr<Sample>& sample, bool loop, int32_t channel)
{
    note("playSample(" + std::to_string(channel) + ")");
    // The requested channel is only journalled; the answer is always the preset one.
    return m_nPlayChannel;
}

void FakeAudioDriver::playMusic(const TVK::SmartPtr<Music>& music, bool loop)
{
    note("playMusic");
}

void FakeAudioDriver::setMusicPosition(float seconds)
{
    note("setMusicPosition");
}

void FakeAudioDriver::setSoundVolume(float volume)
{
    // Volume changes are not journalled.
    m_fSoundVolume = volume;
}

void FakeAudioDriver::setMusicVolume(float volume)
{
    m_fMusicVolume = volume;
}

void FakeAudioDriver::setPanning(int32_t channel, uint8_t left, uint8_t right)
{
    // The std::to_string calls print the uint8_t levels as numbers, as in "setPanning(2,255,0)".
    note("setPanning(" + std::to_string(channel) + "," + std::to_string(left) + "," + std::to_string(right) + ")");
}

void FakeAudioDriver::setPosition(int32_t channel, float angle, float distance)
{
    note("setPosition");
}

void FakeAudioDriver::stopChannel(int32_t channel)
{
    note("stopChannel(" + std::to_string(channel) + ")");
}

void FakeAudioDriver::stopMusic()
{
    note("stopMusic");
}

void FakeAudioDriver::pause(bool paused)
{
    note(std::string("pause(") + (paused ? "1" : "0") + ")");
}
