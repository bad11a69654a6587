/*
 * A silent audio driver. Samples and music load as empty objects that report full volume, playback
 * calls do nothing, and queries report nothing playing. Only the sound and music volume settings
 * are kept, so their getters return what was last set. init creates the two resource loaders once,
 * and shutdown deletes them. The destructor calls shutdown, so loader pointers obtained from
 * getSampleLoader or getMusicLoader are invalid after either.
 */
#include "dummyaudio.h"

#include "tvk2/error.h"

DummySample::DummySample(const ResourceChain* resources, const TVK::String& name)
{
    // The resource chain and name are ignored; nothing is read.
    TVK_TRACE();
}

float DummySample::getVolume() const
{
    TVK_TRACE();
    // Fixed at 1.0 whatever setVolume was given.
    return 1.0f;
}

void DummySample::setVolume(float volume)
{
    TVK_TRACE();
}

DummyMusic::DummyMusic(const ResourceChain* resources, const TVK::String& name)
{
    TVK_TRACE();
}

float DummyMusic::getVolume() const
{
    TVK_TRACE();
    return 1.0f;
}

void DummyMusic::setVolume(float volume)
{
    TVK_TRACE();
}

DummyAudioDriver::DummyAudioDriver()
    : m_fSoundVolume(1.0f), m_fMusicVolume(1.0f), m_pSampleLoader(nullptr), m_pMusicLoader(nullptr)
{
    TVK_TRACE();
}

DummyAudioDriver::~DummyAudioDriver()
{
    TVK_TRACE();
    shutdown();
}

bool DummyAudioDriver::init()
{
    TVK_TRACE();
    // A second init keeps the loaders: the caches hold them borrowed.
    if (!m_pSampleLoader)
        m_pSampleLoader = new ResourceLoaderImpl<Sample, DummySample>();
    if (!m_pMusicLoader)
        m_pMusicLoader = new ResourceLoaderImpl<Music, DummyMusic>();
    return true;
}

void DummyAudioDriver::shutdown()
{
    TVK_TRACE();
    // Deleting a null pointer does nothing, so shutdown may run before init and again from the
    // destructor.
    delete m_pSampleLoader;
    m_pSampleLoader = nullptr;
    delete m_pMusicLoader;
    m_pMusicLoader = nullptr;
}

void DummyAudioDriver::setMuted(bool muted)
{
    TVK_TRACE();
}

int32_t DummyAudioDriver::playSample(const TVK::SmartPtr<Sample>& sample, bool loop, int32_t channel)
{
    TVK_TRACE();
    // -1 as the channel, since no sound is started.
    return -1;
}

void DummyAudioDriver::playMusic(const TVK::SmartPtr<Music>& music, bool loop)
{
    TVK_TRACE();
}

void DummyAudioDriver::setMusicPosition(float seconds)
{
    TVK_TRACE();
}

float DummyAudioDriver::getSoundVolume() const
{
    TVK_TRACE();
    return m_fSoundVolume;
}

void DummyAudioDriver::setSoundVolume(float volume)
{
    TVK_TRACE();
    m_fSoundVolume = volume;
}

float DummyAudioDriver::getMusicVolume() const
{
    TVK_TRACE();
    return m_fMusicVolume;
}

void DummyAudioDriver::setMusicVolume(float volume)
{
    TVK_TRACE();
    m_fMusicVolume = volume;
}

void DummyAudioDriver::setPanning(int32_t channel, uint8_t left, uint8_t right)
{
    TVK_TRACE();
}

void DummyAudioDriver::setPosition(int32_t channel, float angle, float distance)
{
    TVK_TRACE();
}

bool DummyAudioDriver::isChannelPlaying(int32_t channel)
{
    TVK_TRACE();
    // Every channel reports idle.
    return false;
}

void DummyAudioDriver::stopChannel(int32_t channel)
{
    TVK_TRACE();
}

bool DummyAudioDriver::isMusicPlaying()
{
    TVK_TRACE();
    return false;
}

void DummyAudioDriver::stopMusic()
{
    TVK_TRACE();
}

void DummyAudioDriver::pause(bool paused)
{
    TVK_TRACE();
}

IResourceLoader<Sample>* DummyAudioDriver::getSampleLoader()
{
    TVK_TRACE();
    // Null before init and after shutdown.
    return m_pSampleLoader;
}

IResourceLoader<Music>* DummyAudioDriver::getMusicLoader()
{
    TVK_TRACE();
    return m_pMusicLoader;
}
