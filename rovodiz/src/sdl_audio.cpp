// Sound samples and music over SDL_mixer.
#include "sdl_audio.h"

#include "gameapp.h"

#include "tvk2/error.h"
#include "tvk2/resource.h"
#include "tvk2/str.h"

#include <cmath>
#include <cstring>

namespace {

// Each list ends in nullptr as ResourceChain expects; the driver's two loaders are built over
// these same arrays, so exists and load probe the same extensions.
const char* const SAMPLE_EXTENSIONS[] = {".ogg", ".wav", ".voc", nullptr};
const char* const MUSIC_EXTENSIONS[] = {".ogg", ".wav", ".xm", nullptr};

// False while no application exists, so samples and tracks made before one stay empty instead of
// reaching the mixer.
bool audioEnabled()
{
    TVK_TRACE();
    GameApp* app = GameApp::getApp();
    return app && app->isAudioEnabled();
}

// Assembles four bytes, lowest first, whatever the host's byte order: bytes 10 00 00 00 give 16.
uint32_t littleEndian32(const uint8_t* p)
{
    return p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// Mixer volumes are 0..128.
int32_t mixerVolume(float volume)
{
    TVK_TRACE();
    // Truncates toward zero: 0.5 gives 64, 0.3 gives 38 and 1.0 gives MIX_MAX_VOLUME.
    return (int32_t)(volume * MIX_MAX_VOLUME);
}

// The loader's chain; the driver's loaders are connected by the application
// that plays through them.
const ResourceChain& connectedChain(const ResourceChain* resources, const char* operation, const TVK::String& name)
{
    TVK_TRACE();
    if (!resources)
        TVK_THROWF(TVK::BadStateException, "%s : not connected to an application's resources for '%s'", operation,
                   name.c_str());
    return *resources;
}

// SDL_mixer indexes its channel tables with any channel but -1 unchecked.
bool isMixChannel(int32_t channel)
{
    // These are the channels that init allocates; callers test -1 (any free channel, or all
    // channels) themselves.
    return channel >= 0 && channel < SDLAudioDriver::CHANNELS;
}

} // namespace

void checkWaveChunks(const uint8_t* data, int32_t size, const TVK::String& name)
{
    TVK_TRACE();
    // Only data that starts with "RIFF", a 4-byte size and "WAVE" is walked; shorter data or any
    // other kind returns at once.
    if (size < 12 || memcmp(data, "RIFF", 4) != 0 || memcmp(data + 8, "WAVE", 4) != 0)
        return;
    // Chunks begin after the 12-byte RIFF header. Each one is a 4-byte id and a 4-byte
    // little-endian length, and the loop stops once fewer than 8 bytes remain for another header.
    int32_t pos = 12;
    while (pos + 8 <= size) {
        const uint32_t length = littleEndian32(data + pos + 4);
        const int32_t left = size - pos - 8;
        // left is never negative here because the loop guard keeps pos + 8 within size, so the
        // unsigned comparison also catches lengths of 2^31 and above.
        if (length > (uint32_t)left)
            TVK_THROWF(TVK::ResourceException, "WAVE %s : chunk '%.4s' at offset %d claims %u bytes, %d remain",
                       name.c_str(), (const char*)(data + pos), pos, length, left);
        // SDL reads the format record whole.
        if (memcmp(data + pos, "fmt ", 4) == 0 && length < 16)
            TVK_THROWF(TVK::ResourceException, "WAVE %s : format chunk of %u bytes, expected at least 16",
                       name.c_str(), length);
        // Odd lengths carry one pad byte: a 5-byte chunk at offset 12 moves pos to 12 + 8 + 5 + 1
        // = 26. Since length is at most left, pos ends at most one past size and the loop stops.
        pos += 8 + (int32_t)length + (int32_t)(length & 1);
    }
}

// ---- SDLSample

SDLSample::SDLSample(const ResourceChain* resources, const TVK::String& name) : m_pChunk(nullptr)
{
    TVK_TRACE();
    // The trace text names the resource, in brackets, for any failure reported while it loads.
    TVK::setTraceText((TVK::String("[") + name + "]").c_str());
    // With audio off the sample stays empty and the name is never looked up, so even a missing
    // resource does not throw.
    if (!audioEnabled())
        return;
    // One search yields both the full name and its provider, and ResourceChain::read then reads
    // from that provider without a second search.
    const ResourceQuery file = connectedChain(resources, "SDLSample::Sample", name).find(name, SAMPLE_EXTENSIONS);
    if (!file.isFound())
        TVK_THROWF(TVK::ResourceException, "SDLSample::Sample : Resource %s not found [%s]", name.c_str(),
                   SDL_GetError());
    const TVK::String& fileName = file.fullName;
    TVK::SmartPtr<TVK::Resource> resource = ResourceChain::read(file);
    // Checked before SDL sees the bytes; the provider's full name, not the requested one, appears
    // in the error.
    checkWaveChunks(resource->getData(), resource->getSize(), fileName);
    SDL_RWops* rw = SDL_RWFromMem(resource->getData(), resource->getSize());
    if (!rw)
        TVK_THROWF(TVK::ResourceException, "SDLSample::Sample : Can't create RWOps for %s, size %d [%s]", name.c_str(),
                   resource->getSize(), SDL_GetError());
    // The 0 leaves the stream to this code, which frees it at once. The chunk is decoded whole, so
    // neither the stream nor the resource is needed afterwards.
    m_pChunk = Mix_LoadWAV_RW(rw, 0);
    SDL_FreeRW(rw);
    if (!m_pChunk)
        TVK_THROWF(TVK::ResourceException, "SDLSample::Sample : Can't load %s [%s]", name.c_str(), Mix_GetError());
}

SDLSample::~SDLSample()
{
    TVK_TRACE();
    if (m_pChunk)
        Mix_FreeChunk(m_pChunk);
}

float SDLSample::getVolume() const
{
    TVK_TRACE();
    // Mix_VolumeChunk with -1 only reads the chunk's volume; a value of 64 reads back as 0.5.
    return m_pChunk ? Mix_VolumeChunk(m_pChunk, -1) / (float)MIX_MAX_VOLUME : 0.0f;
}

void SDLSample::setVolume(float volume)
{
    TVK_TRACE();
    // Without a chunk (audio off) the value is dropped, and getVolume then answers 0.
    if (m_pChunk)
        Mix_VolumeChunk(m_pChunk, mixerVolume(volume));
}

// ---- SDLMusic

SDLMusic::SDLMusic(const ResourceChain* resources, const TVK::String& name)
    : m_pMusic(nullptr), m_pStream(nullptr), m_fTrackVolume(1.0f)
{
    TVK_TRACE();
    TVK::setTraceText(name.c_str());
    // Same rule as SDLSample: with audio off the track stays empty and nothing is looked up.
    if (!audioEnabled())
        return;
    const ResourceQuery file = connectedChain(resources, "SDLMusic::Music", name).find(name, MUSIC_EXTENSIONS);
    if (!file.isFound())
        TVK_THROWF(TVK::ResourceException, "SDLMusic::Music : Resource %s not found", name.c_str());
    const TVK::String& fileName = file.fullName;
    // Kept in a member because the stream made next points into these bytes, and SDL_mixer reads
    // from it for as long as the track plays.
    m_resource = ResourceChain::read(file);
    checkWaveChunks(m_resource->getData(), m_resource->getSize(), fileName);
    m_pStream = SDL_RWFromMem(m_resource->getData(), m_resource->getSize());
    if (!m_pStream)
        TVK_THROWF(TVK::ResourceException, "SDLMusic::Music : Can't create RWOps for %s, size %d [%s]", name.c_str(),
                   m_resource->getSize(), SDL_GetError());
    // The stream remains this object's to free: in the destructor, or just below when loading
    // fails.
    m_pMusic = Mix_LoadMUS_RW(m_pStream);
    if (!m_pMusic) {
        // The destructor does not run for a throwing constructor.
        SDL_FreeRW(m_pStream);
        m_pStream = nullptr;
        TVK_THROWF(TVK::ResourceException, "SDLMusic::Music : Can't load %s [%s]", name.c_str(), Mix_GetError());
    }
}

SDLMusic::~SDLMusic()
{
    TVK_TRACE();
    // The music is freed before the stream it reads from.
    if (m_pMusic)
        Mix_FreeMusic(m_pMusic);
    // SDL_mixer leaves the stream to its creator.
    if (m_pStream)
        SDL_FreeRW(m_pStream);
}

float SDLMusic::getVolume() const
{
    TVK_TRACE();
    return m_fTrackVolume;
}

void SDLMusic::setVolume(float volume)
{
    TVK_TRACE();
    // A playing track keeps its mixer volume; the new factor is read only by the next playMusic of
    // this track.
    m_fTrackVolume = volume;
}

// ---- SDLAudioDriver

SDLAudioDriver::SDLAudioDriver()
    : m_nFrequency(22050), m_nBufferSize(-1), m_fSoundVolume(1.0f), m_fMusicVolume(1.0f), m_fTrackVolume(1.0f),
      m_bPaused(false), m_bMuted(false),
      m_pSampleLoader(new ResourceLoaderImpl<Sample, SDLSample>(SAMPLE_EXTENSIONS)),
      m_pMusicLoader(new ResourceLoaderImpl<Music, SDLMusic>(MUSIC_EXTENSIONS))
{
    // 22050 Hz with buffer size -1 leaves chunkSizeFor to pick 2048.
    TVK_TRACE();
}

SDLAudioDriver::~SDLAudioDriver()
{
    TVK_TRACE();
    // The loaders die with the driver, so pointers from getSampleLoader and getMusicLoader must
    // not outlive it.
    delete m_pSampleLoader;
    delete m_pMusicLoader;
}

bool SDLAudioDriver::enabled() const
{
    TVK_TRACE();
    return audioEnabled();
}

int32_t SDLAudioDriver::chunkSizeFor(int32_t frequency, int32_t bufferSize)
{
    TVK_TRACE();
    // For example 44100 Hz with the default -1 gives 4096, while a request of 1 or more, say 1024,
    // is used as it stands.
    if (bufferSize >= 1)
        return bufferSize;
    return frequency == 22050 ? 2048 : 4096;
}

void SDLAudioDriver::sdlPosition(float angle, float distance, int16_t* sdlAngle, uint8_t* sdlDistance)
{
    TVK_TRACE();
    // Beyond 1 the byte would wrap round to a near sound.
    float d = distance;
    // The negated test also turns NaN into 0. Worked: distance 0.5 gives byte 127, since 127.5 is
    // truncated.
    if (!(d > 0.0f))
        d = 0.0f;
    if (d > 1.0f)
        d = 1.0f;
    *sdlDistance = (uint8_t)(d * 255.0f);
    // Counter-clockwise from the right becomes clockwise from ahead: angle 0 (right) gives 90, 90
    // (ahead) gives 0 and 180 (left) gives -90. An infinite or NaN angle means straight ahead.
    const float a = std::isfinite(angle) ? 90.0f - angle : 0.0f;
    int32_t degrees = (int32_t)std::fmod(a, 360.0f);
    // fmod keeps the sign of a, so negative results are folded into 0..359: -90 becomes 270.
    degrees = ((degrees % 360) + 360) % 360;
    *sdlAngle = (int16_t)degrees;
}

bool SDLAudioDriver::init()
{
    TVK_TRACE();
    const int32_t chunk = chunkSizeFor(m_nFrequency, m_nBufferSize);
    // Signed 16-bit samples in the host's byte order, two channels.
    if (Mix_OpenAudio(m_nFrequency, AUDIO_S16SYS, 2, chunk) < 0) {
        GameApp::log("A: Audio init failed : %s\n", SDL_GetError());
        return false;
    }
    Mix_AllocateChannels(CHANNELS);
    // After every successful open the stored volumes read as full again, whatever was set before.
    m_fSoundVolume = 1.0f;
    m_fMusicVolume = 1.0f;
    m_fTrackVolume = 1.0f;
    return true;
}

void SDLAudioDriver::shutdown()
{
    TVK_TRACE();
    Mix_CloseAudio();
}

void SDLAudioDriver::setMuted(bool muted)
{
    TVK_TRACE();
    // Only later plays are refused; sounds and music already playing go on.
    m_bMuted = muted;
}

int32_t SDLAudioDriver::playSample(const TVK::SmartPtr<Sample>& sample, bool loop, int32_t channel)
{
    TVK_TRACE();
    // Tested before the null check, so a null sample passes without error while muted or with
    // audio off.
    if (m_bMuted || !enabled())
        return -1;
    if (!sample)
        TVK_THROW(TVK::AssertFailException, "notNULL(pSample)");
    SDLSample* sdlSample = dynamic_cast<SDLSample*>(sample.get());
    if (!sdlSample)
        TVK_THROW(TVK::BadParmException, "SDLAudioDriver::playSample : not a sample of this driver");
    // -1 lets SDL_mixer pick the first free channel; any other channel outside 0..CHANNELS - 1
    // answers -1, as a failed play does.
    if (channel != -1 && !isMixChannel(channel))
        return -1;
    // Loops -1 repeats for ever and 0 plays once; the last -1 sets no time limit. The answer is
    // the channel used, or -1.
    const int32_t used = Mix_PlayChannelTimed(channel, sdlSample->getChunk(), loop ? -1 : 0, -1);
    // A sound started while paused waits for the resume.
    pause(m_bPaused);
    return used;
}

void SDLAudioDriver::playMusic(const TVK::SmartPtr<Music>& music, bool loop)
{
    TVK_TRACE();
    if (m_bMuted || !enabled())
        return;
    if (!music)
        TVK_THROW(TVK::AssertFailException, "notNULL(pMusic)");
    SDLMusic* sdlMusic = dynamic_cast<SDLMusic*>(music.get());
    if (!sdlMusic)
        TVK_THROW(TVK::BadParmException, "SDLAudioDriver::playMusic : not a track of this driver");
    // The track's factor is read after the start and the music volume re-applied, so the new track
    // plays at the driver's music volume times its own factor.
    Mix_PlayMusic(sdlMusic->getMusic(), loop ? -1 : 0);
    m_fTrackVolume = music->getVolume();
    // Worked: music volume 0.5 and track factor 0.8 give mixerVolume(0.4) = 51.
    setMusicVolume(m_fMusicVolume);
    pause(m_bPaused);
}

void SDLAudioDriver::setMusicPosition(float seconds)
{
    TVK_TRACE();
    if (isMusicPlaying())
        Mix_SetMusicPosition(seconds);
}

void SDLAudioDriver::setSoundVolume(float volume)
{
    TVK_TRACE();
    // Stored first, so the value holds even while audio is off; channel -1 sets every channel.
    m_fSoundVolume = volume;
    if (enabled())
        Mix_Volume(-1, mixerVolume(volume));
}

void SDLAudioDriver::setMusicVolume(float volume)
{
    TVK_TRACE();
    m_fMusicVolume = volume;
    if (enabled())
        Mix_VolumeMusic(mixerVolume(volume * m_fTrackVolume));
}

void SDLAudioDriver::setPanning(int32_t channel, uint8_t left, uint8_t right)
{
    TVK_TRACE();
    // Unlike the other operations SDL_mixer reads an unset format here while
    // the mixer is closed, so the state is checked too.
    if (enabled() && (isMixChannel(channel) || channel == MIX_CHANNEL_POST))
        Mix_SetPanning(channel, left, right);
}

void SDLAudioDriver::setPosition(int32_t channel, float angle, float distance)
{
    TVK_TRACE();
    if (!enabled() || !(isMixChannel(channel) || channel == MIX_CHANNEL_POST))
        return;
    // Exactly 0 resets the channel's position; a tiny positive distance still goes through
    // sdlPosition and becomes distance byte 0.
    if (distance == 0.0f) {
        Mix_SetPosition(channel, 0, 0);
        return;
    }
    int16_t sdlAngle;
    uint8_t sdlDistance;
    sdlPosition(angle, distance, &sdlAngle, &sdlDistance);
    Mix_SetPosition(channel, sdlAngle, sdlDistance);
}

bool SDLAudioDriver::isChannelPlaying(int32_t channel)
{
    TVK_TRACE();
    // -1 answers false here, although SDL_mixer would count every channel for it.
    if (!isMixChannel(channel) || !enabled())
        return false;
    return Mix_Playing(channel) != 0;
}

bool SDLAudioDriver::isSamplePlaying(int32_t channel, const TVK::SmartPtr<Sample>& sample)
{
    TVK_TRACE();
    const SDLSample* sdlSample = dynamic_cast<const SDLSample*>(sample.get());
    if (!sdlSample || !sdlSample->getChunk() || !isChannelPlaying(channel))
        return false;
    // Compared by chunk pointer, so the same file loaded as two samples counts as two different
    // sounds.
    return Mix_GetChunk(channel) == sdlSample->getChunk();
}

void SDLAudioDriver::stopChannel(int32_t channel)
{
    TVK_TRACE();
    // -1 halts every channel.
    if (enabled() && (channel == -1 || isMixChannel(channel)))
        Mix_HaltChannel(channel);
}

bool SDLAudioDriver::isMusicPlaying()
{
    TVK_TRACE();
    return enabled() && Mix_PlayingMusic() != 0;
}

void SDLAudioDriver::stopMusic()
{
    TVK_TRACE();
    if (enabled())
        Mix_HaltMusic();
}

void SDLAudioDriver::pause(bool paused)
{
    TVK_TRACE();
    // Stored even while audio is off, so that later plays apply it.
    m_bPaused = paused;
    if (!enabled())
        return;
    // Every channel: a sound on a high channel must not play on while the
    // game is in the background.
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

IResourceLoader<Sample>* SDLAudioDriver::getSampleLoader()
{
    TVK_TRACE();
    return m_pSampleLoader;
}

IResourceLoader<Music>* SDLAudioDriver::getMusicLoader()
{
    TVK_TRACE();
    return m_pMusicLoader;
}
