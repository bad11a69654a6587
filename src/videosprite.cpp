// The video sprite and its FFmpeg decoder.
#include "videosprite.h"

#include "videolibs.h"

#include "gameapp.h"
#include "image.h"
#include "threads.h"

#include "tvk2/error.h"

#include "SDL.h"
#include "SDL_mixer.h"

#include <algorithm>
#include <cstring>

namespace {

// A packet this far ahead of the play time is decoded at once.
const double DUE_SLACK = 0.0001;
// Stands for no picture yet in m_fLastFrameTime; far below any real stamp.
const double NO_TIME = -1e30;

// The decoder holding SDL_mixer's single post-mix slot; changed only with
// the slot, under SDL's audio lock.
SDLVideoSpriteImpl* s_pHookOwner = nullptr;

// Only after open has loaded the libraries: a decoder exists only once open
// succeeded or holds nothing FFmpeg made.
const VideoLibs& ffmpeg()
{
    return *VideoLibs::ifLoaded();
}

// Frees every packet and leaves the list empty; the callers hold the queue mutex.
void freePackets(TVK::List<AVPacket*>& packets)
{
    TVK_TRACE();
    while (!packets.isEmpty()) {
        AVPacket* p = packets.takeFirst();
        ffmpeg().av_packet_free(&p);
    }
}

} // namespace

// ---- SDLVideoSpriteImpl

SDLVideoSpriteImpl::SDLVideoSpriteImpl()
    : m_pFormat(nullptr), m_pVideo(nullptr), m_nVideoStream(-1), m_pFrame(nullptr), m_pScale(nullptr),
      m_pRGB(nullptr), m_nRGBPitch(0), m_nWidth(0), m_nHeight(0), m_fFrameRate(25.0), m_fPlayTime(0.0),
      m_fNextFrameTime(-1.0), m_fHeldTime(0.0), m_fLastFrameTime(NO_TIME), m_fTimeOrigin(0.0), m_bHeld(false),
      m_bEnd(false), m_pAudio(nullptr), m_nAudioStream(-1), m_pAudioFrame(nullptr), m_pResample(nullptr),
      m_nOutRate(0), m_nOutChannels(0), m_nReadPos(0), m_nBytesLeft(0), m_pQueueMutex(nullptr), m_bExclusive(false),
      m_nVolume(SDL_MIX_MAXVOLUME), m_nDroppedAudio(0)
{
    TVK_TRACE();
}

SDLVideoSpriteImpl::~SDLVideoSpriteImpl()
{
    TVK_TRACE();
    // m_pQueueMutex is made only when openSound set up the sound, so it marks a decoder that may
    // have taken the post-mix hook and queued packets.
    const bool sound = m_pQueueMutex != nullptr;
    if (sound) {
        // Mix_SetPostMix takes SDL's audio lock, so no callback is running
        // on this decoder once it returns.
        if (s_pHookOwner == this) {
            Mix_SetPostMix(nullptr, nullptr);
            s_pHookOwner = nullptr;
        }
        // Held until the end, so no mix callback runs while the queue and the FFmpeg objects below
        // are freed.
        SDL_LockAudio();
        m_pQueueMutex->lock();
        freePackets(m_lAudioQueue);
        m_pQueueMutex->unlock();
        delete m_pQueueMutex;
        m_pQueueMutex = nullptr;
    }
    // The image draws from m_pRGB, so it goes before the buffer.
    m_pImage.reset();
    // Without the libraries (open could not load them) FFmpeg made nothing.
    if (const VideoLibs* libs = VideoLibs::ifLoaded()) {
        libs->av_freep(&m_pRGB);
        libs->av_frame_free(&m_pFrame);
        libs->av_frame_free(&m_pAudioFrame);
        libs->avcodec_free_context(&m_pAudio);
        libs->avcodec_free_context(&m_pVideo);
        libs->swr_free(&m_pResample);
        libs->avformat_close_input(&m_pFormat);
        // sws_freeContext takes the pointer itself, not its address, so it is cleared here.
        libs->sws_freeContext(m_pScale);
        m_pScale = nullptr;
    }
    if (sound)
        SDL_UnlockAudio();
}

// Every failure throws TVK::FatalErrorException; VideoSprite then deletes the decoder, whose
// destructor frees whatever this had made so far. On success it returns true.
bool SDLVideoSpriteImpl::open(const TVK::String& path)
{
    TVK_TRACE();
    // A decoder is opened once.
    TVK_ASSERT(!m_pFormat);
    // Throws when the libraries cannot be loaded; after this the ffmpeg() calls are valid.
    VideoLibs::get();
    m_sPath = path;
    const char* name = path.c_str();
    // FFmpeg's notes on damaged or unusual files would go to the terminal.
    ffmpeg().av_log_set_level(AV_LOG_ERROR);
    if (ffmpeg().avformat_open_input(&m_pFormat, name, nullptr, nullptr) != 0)
        TVK_THROWF(TVK::FatalErrorException, "Can't open '%s'", name);
    if (ffmpeg().avformat_find_stream_info(m_pFormat, nullptr) < 0)
        TVK_THROWF(TVK::FatalErrorException, "Can't read streams in '%s'", name);
    // The first video and the first audio stream are taken; any others are ignored.
    for (unsigned i = 0; i < m_pFormat->nb_streams; ++i) {
        const AVCodecParameters* par = m_pFormat->streams[i]->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && m_nVideoStream < 0)
            m_nVideoStream = (int32_t)i;
        else if (par->codec_type == AVMEDIA_TYPE_AUDIO && m_nAudioStream < 0)
            m_nAudioStream = (int32_t)i;
    }
    if (m_nVideoStream < 0)
        TVK_THROWF(TVK::FatalErrorException, "Can't find a video stream in '%s'", name);

    AVStream* stream = m_pFormat->streams[m_nVideoStream];
    AVRational rate = stream->r_frame_rate;
    // Without a usable r_frame_rate the rate is guessed; if that fails too, the 25 set in the
    // constructor stays. Example: 30000/1001 gives about 29.97 pictures a second.
    if (rate.num <= 0 || rate.den <= 0)
        rate = ffmpeg().av_guess_frame_rate(m_pFormat, stream, nullptr);
    if (rate.num > 0 && rate.den > 0)
        m_fFrameRate = av_q2d(rate);

    const AVCodec* codec = ffmpeg().avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        TVK_THROWF(TVK::FatalErrorException, "Unsupported codec in '%s'", name);
    m_pVideo = ffmpeg().avcodec_alloc_context3(codec);
    if (!m_pVideo || ffmpeg().avcodec_parameters_to_context(m_pVideo, stream->codecpar) < 0)
        TVK_THROWF(TVK::FatalErrorException, "Couldn't open codec in '%s'", name);
    // With one thread the codec starts no threads of its own.
    m_pVideo->thread_count = 1;
    if (ffmpeg().avcodec_open2(m_pVideo, codec, nullptr) < 0)
        TVK_THROWF(TVK::FatalErrorException, "Couldn't open codec in '%s'", name);
    m_nWidth = stream->codecpar->width;
    m_nHeight = stream->codecpar->height;
    if (m_nWidth <= 0 || m_nHeight <= 0 || m_nWidth > MAX_PICTURE_SIZE || m_nHeight > MAX_PICTURE_SIZE)
        TVK_THROWF(TVK::FatalErrorException, "Picture of %d x %d pixels in '%s', expected 1 to %d each", m_nWidth,
                   m_nHeight, name, (int)MAX_PICTURE_SIZE);

    m_pFrame = ffmpeg().av_frame_alloc();
    // Packed RGB24 with alignment 1 is width times height times 3 bytes with no row padding, e.g.
    // 921600 for 640 x 480, which is why the pitch is width times 3.
    const int size = ffmpeg().av_image_get_buffer_size(AV_PIX_FMT_RGB24, m_nWidth, m_nHeight, 1);
    m_pRGB = size > 0 ? (uint8_t*)ffmpeg().av_mallocz((size_t)size) : nullptr;
    if (!m_pFrame || !m_pRGB)
        TVK_THROWF(TVK::FatalErrorException, "Out of memory for the pictures of '%s'", name);
    m_nRGBPitch = m_nWidth * 3;

    // Sound that cannot be set up leaves the video silent instead of failing the open.
    if (m_nAudioStream >= 0)
        openSound(path);
    m_bEnd = false;
    m_fPlayTime = 0.0;
    // Below any play time, so the first advance decodes at once.
    m_fNextFrameTime = -1.0;
    return true;
}

void SDLVideoSpriteImpl::openSound(const TVK::String& path)
{
    TVK_TRACE();
    GameApp* app = GameApp::getApp();
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Without an open mixer the hook would never run and the queue would
    // only grow: such a video plays silent.
    if (!app || !app->isAudioEnabled() || !Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 ||
        channels <= 0) {
        m_nAudioStream = -1;
        return;
    }
    // The decoded sound is converted to signed 16-bit samples and copied or mixed byte for byte,
    // so the mixer must use that format in native byte order.
    if (format != AUDIO_S16SYS) {
        GameApp::log("V: Mixer format 0x%X is not 16-bit, '%s' plays silent\n", format, path.c_str());
        m_nAudioStream = -1;
        return;
    }
    const AVCodecParameters* par = m_pFormat->streams[m_nAudioStream]->codecpar;
    const AVCodec* codec = ffmpeg().avcodec_find_decoder(par->codec_id);
    m_pAudio = codec ? ffmpeg().avcodec_alloc_context3(codec) : nullptr;
    if (!m_pAudio || ffmpeg().avcodec_parameters_to_context(m_pAudio, par) < 0 ||
        ffmpeg().avcodec_open2(m_pAudio, codec, nullptr) < 0 || m_pAudio->sample_rate <= 0 ||
        m_pAudio->ch_layout.nb_channels <= 0) {
        GameApp::log("V: No decoder for the sound of '%s', it plays silent\n", path.c_str());
        ffmpeg().avcodec_free_context(&m_pAudio);
        m_nAudioStream = -1;
        return;
    }
    m_nOutRate = frequency;
    m_nOutChannels = channels;
    // A converter is made only when sample format, rate or channel count differ from the mixer's;
    // otherwise decodeAudio copies the samples unchanged. Example: 48000 Hz stereo S16 into a
    // 44100 Hz mixer needs one.
    if (m_pAudio->sample_fmt != AV_SAMPLE_FMT_S16 || m_pAudio->sample_rate != frequency ||
        m_pAudio->ch_layout.nb_channels != channels) {
        AVChannelLayout in, out;
        // A layout without a channel order gets the default one for its channel count.
        if (m_pAudio->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            ffmpeg().av_channel_layout_default(&in, m_pAudio->ch_layout.nb_channels);
        else
            ffmpeg().av_channel_layout_copy(&in, &m_pAudio->ch_layout);
        ffmpeg().av_channel_layout_default(&out, channels);
        const int made = ffmpeg().swr_alloc_set_opts2(&m_pResample, &out, AV_SAMPLE_FMT_S16, frequency, &in,
                                                      m_pAudio->sample_fmt, m_pAudio->sample_rate, 0, nullptr);
        ffmpeg().av_channel_layout_uninit(&in);
        ffmpeg().av_channel_layout_uninit(&out);
        // Mono goes to both speakers at its full level, not 3 dB down.
        const double duplicate[2] = {1.0, 1.0};
        // swr_set_matrix must come before swr_init.
        if (made >= 0 && m_pAudio->ch_layout.nb_channels == 1 && channels == 2)
            ffmpeg().swr_set_matrix(m_pResample, duplicate, 1);
        if (made < 0 || ffmpeg().swr_init(m_pResample) < 0) {
            GameApp::log("V: Cannot convert the sound of '%s', it plays silent\n", path.c_str());
            ffmpeg().swr_free(&m_pResample);
            ffmpeg().avcodec_free_context(&m_pAudio);
            m_nAudioStream = -1;
            return;
        }
    }
    // The post-mix hook is taken last, once everything it reads exists; it replaces any earlier
    // decoder's, whose packets queueAudioPacket then drops.
    m_pAudioFrame = ffmpeg().av_frame_alloc();
    m_pQueueMutex = new Mutex();
    m_bExclusive = false;
    m_nVolume = SDL_MIX_MAXVOLUME;
    Mix_SetPostMix(&SDLVideoSpriteImpl::postMix, this);
    s_pHookOwner = this;
}

double SDLVideoSpriteImpl::frameTime(const AVFrame* frame) const
{
    TVK_TRACE();
    const AVStream* stream = m_pFormat->streams[m_nVideoStream];
    // Prefers the decoder's best-effort stamp, then pts; with neither, the picture is placed one
    // frame after the last (0 for the first). Example: stamp 3003, start 0, time base 1/30000
    // gives 0.1001 seconds.
    int64_t ts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
    if (ts == AV_NOPTS_VALUE)
        return m_fLastFrameTime == NO_TIME ? 0.0 : m_fLastFrameTime + 1.0 / m_fFrameRate;
    if (stream->start_time != AV_NOPTS_VALUE)
        ts -= stream->start_time;
    return (double)ts * av_q2d(stream->time_base);
}

// Moves the play time on by seconds and shows the picture that is due, if any. Returns true only
// once the file is read and the decoder holds no more pictures.
bool SDLVideoSpriteImpl::advance(float seconds)
{
    TVK_TRACE();
    m_fPlayTime += seconds;
    // Before the shown picture's time is over nothing is decoded.
    if (m_fPlayTime < m_fNextFrameTime)
        return false;
    for (;;) {
        // m_bHeld keeps a waiting picture in m_pFrame from being overwritten by the next one.
        if (!m_bHeld && ffmpeg().avcodec_receive_frame(m_pVideo, m_pFrame) >= 0) {
            const double stamp = frameTime(m_pFrame);
            // Times count from the first picture: a decoder that holds
            // pictures back (B-frames in AVI, which stores no presentation
            // times) stamps the first one a frame or more late, and the
            // first picture still shows with the first update.
            if (m_fLastFrameTime == NO_TIME)
                m_fTimeOrigin = stamp;
            m_bHeld = true;
            m_fHeldTime = stamp - m_fTimeOrigin;
            m_fLastFrameTime = stamp;
        }
        if (m_bHeld) {
            // A picture ahead of its time waits for it.
            if (m_fHeldTime > m_fPlayTime + DUE_SLACK)
                return false;
            m_bHeld = false;
            // Example at 25 pictures a second and play time 0.5: a picture at 0.44 ends at 0.48
            // and is dropped; one at 0.48 ends at 0.52, shows, and sets the next frame time to
            // 0.52.
            const double end = m_fHeldTime + 1.0 / m_fFrameRate;
            // A late picture is decoded but not shown: the video keeps to
            // real time.
            if (m_fPlayTime > end) {
                ffmpeg().av_frame_unref(m_pFrame);
                continue;
            }
            m_fNextFrameTime = end;
            showPicture();
            return false;
        }
        // Ended only when the drained decoder gives no more pictures.
        if (m_bEnd)
            return true;
        // Feeds one packet and tries again; an audio or other packet makes no picture, so one call
        // may read several.
        readPacket();
    }
}

void SDLVideoSpriteImpl::readPacket()
{
    TVK_TRACE();
    AVPacket* p = ffmpeg().av_packet_alloc();
    if (!p)
        TVK_THROW(TVK::FatalErrorException, "SDLVideoSpriteImpl::advance : out of memory");
    // Any read failure counts as the end of the file.
    if (ffmpeg().av_read_frame(m_pFormat, p) < 0) {
        ffmpeg().av_packet_free(&p);
        // The end: the decoder gives up the pictures it still holds.
        m_bEnd = true;
        ffmpeg().avcodec_send_packet(m_pVideo, nullptr);
        return;
    }
    if (p->stream_index == m_nVideoStream) {
        // A packet the decoder refuses is dropped; the next one goes on.
        ffmpeg().avcodec_send_packet(m_pVideo, p);
    } else if (p->stream_index == m_nAudioStream && m_pQueueMutex) {
        queueAudioPacket(p);
        // The queue now owns the packet; clearing p keeps the free below from touching it.
        p = nullptr;
    }
    ffmpeg().av_packet_free(&p);
}

void SDLVideoSpriteImpl::showPicture()
{
    TVK_TRACE();
    // The full-range "J" formats are their plain twins with the range set.
    AVPixelFormat format = (AVPixelFormat)m_pFrame->format;
    bool fullRange = m_pFrame->color_range == AVCOL_RANGE_JPEG;
    // swscale is given the plain format with the full range set explicitly.
    const AVPixelFormat twins[][2] = {{AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUV420P},
                                      {AV_PIX_FMT_YUVJ422P, AV_PIX_FMT_YUV422P},
                                      {AV_PIX_FMT_YUVJ444P, AV_PIX_FMT_YUV444P},
                                      {AV_PIX_FMT_YUVJ440P, AV_PIX_FMT_YUV440P}};
    for (const auto& twin : twins) {
        if (format == twin[0]) {
            format = twin[1];
            fullRange = true;
        }
    }
    // The cached context is reused while the source size and format stay the same; the output is
    // always m_nWidth x m_nHeight RGB24.
    m_pScale = ffmpeg().sws_getCachedContext(m_pScale, m_pFrame->width, m_pFrame->height, format, m_nWidth,
                                             m_nHeight, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
    // Without a context the buffer keeps the last picture.
    if (m_pScale) {
        int* inTable = nullptr;
        int* outTable = nullptr;
        int inRange = 0, outRange = 0, brightness = 0, contrast = 0, saturation = 0;
        // Changes the input range only when it differs: 1 for full range, 0 for limited.
        if (ffmpeg().sws_getColorspaceDetails(m_pScale, &inTable, &inRange, &outTable, &outRange, &brightness,
                                              &contrast, &saturation) >= 0 &&
            inRange != (fullRange ? 1 : 0))
            ffmpeg().sws_setColorspaceDetails(m_pScale, inTable, fullRange ? 1 : 0, outTable, outRange, brightness,
                                              contrast, saturation);
        // RGB24 has a single packed plane.
        uint8_t* planes[4] = {m_pRGB, nullptr, nullptr, nullptr};
        int pitches[4] = {m_nRGBPitch, 0, 0, 0};
        ffmpeg().sws_scale(m_pScale, m_pFrame->data, m_pFrame->linesize, 0, m_pFrame->height, planes, pitches);
    }
    ffmpeg().av_frame_unref(m_pFrame);
    // The image is made once over m_pRGB with the masks of red, green and blue; later pictures are
    // written into the same buffer and only invalidate the image.
    if (!m_pImage)
        m_pImage = GameApp::getApp()->createImageFromPixels(m_pRGB, m_nWidth, m_nHeight, 24, m_nRGBPitch, 0xFF,
                                                            0xFF00, 0xFF0000, 0);
    else
        m_pImage->invalidate();
}

void SDLVideoSpriteImpl::rewind()
{
    TVK_TRACE();
    // Tries a seek to any frame at 0 first, then to the nearest key frame back; a failure is
    // logged and the state below is reset anyway.
    if (ffmpeg().av_seek_frame(m_pFormat, -1, 0, AVSEEK_FLAG_ANY) < 0 &&
        ffmpeg().av_seek_frame(m_pFormat, -1, 0, AVSEEK_FLAG_BACKWARD) < 0)
        GameApp::log("V: Cannot rewind '%s'\n", m_sPath.c_str());
    ffmpeg().avcodec_flush_buffers(m_pVideo);
    ffmpeg().av_frame_unref(m_pFrame);
    m_bHeld = false;
    m_fPlayTime = 0.0;
    m_fNextFrameTime = -1.0;
    // NO_TIME makes the next picture set a new time origin.
    m_fLastFrameTime = NO_TIME;
    m_bEnd = false;
}

void SDLVideoSpriteImpl::setVolume(float volume)
{
    TVK_TRACE();
    // Example: 0.5 gives 64; 1.5 is clamped to 1 and gives 128.
    const float v = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    // SDL_MixAudio's full volume is 128; more would amplify and clip.
    m_nVolume = (int32_t)(v * SDL_MIX_MAXVOLUME);
}

float SDLVideoSpriteImpl::getVolume() const
{
    TVK_TRACE();
    return (float)m_nVolume / SDL_MIX_MAXVOLUME;
}

bool SDLVideoSpriteImpl::holdsMixHook() const
{
    TVK_TRACE();
    return s_pHookOwner == this;
}

int32_t SDLVideoSpriteImpl::getQueuedAudioCount() const
{
    TVK_TRACE();
    if (!m_pQueueMutex)
        return 0;
    // Locked because the audio thread takes packets from the queue.
    MutexLock lock(*m_pQueueMutex);
    return m_lAudioQueue.size();
}

// Takes ownership of the packet: it is queued or freed.
void SDLVideoSpriteImpl::queueAudioPacket(AVPacket* packet)
{
    TVK_TRACE();
    // A decoder whose hook a newer one replaced would queue sound that no
    // one plays, for the whole video.
    if (!m_pQueueMutex || s_pHookOwner != this) {
        ffmpeg().av_packet_free(&packet);
        return;
    }
    MutexLock lock(*m_pQueueMutex);
    m_lAudioQueue.append(packet);
}

// The functions below run on the audio thread and push no trace frames: the
// trace stack is the main thread's.

void SDLVideoSpriteImpl::postMix(void* decoder, uint8_t* stream, int length)
{
    // decoder is the pointer openSound registered with Mix_SetPostMix.
    static_cast<SDLVideoSpriteImpl*>(decoder)->mixAudio(stream, length);
}

// Runs on the mixer's finished buffer, filling it from the decoded sound and decoding queued
// packets as it runs dry; with the queue empty the rest stays as the mixer wrote it. MAX_MIX_STEPS
// bounds the steps of one call, each a decode or a copy. Example: 4096 bytes asked with 1000 left:
// 1000 are written, the next packet is decoded and its bytes fill on.
void SDLVideoSpriteImpl::mixAudio(uint8_t* stream, int32_t length)
{
    if (!m_pQueueMutex)
        return;
    // Read once so a change made mid-call cannot switch between copying and mixing halfway.
    const bool exclusive = m_bExclusive;
    const int32_t volume = m_nVolume;
    int32_t done = 0;
    for (int32_t step = 0; step < MAX_MIX_STEPS && done < length; ++step) {
        if (m_nBytesLeft == 0) {
            AVPacket* packet = nullptr;
            // The lock covers only taking the packet; decoding runs outside it.
            m_pQueueMutex->lock();
            if (!m_lAudioQueue.isEmpty())
                packet = m_lAudioQueue.takeFirst();
            m_pQueueMutex->unlock();
            if (!packet)
                break;
            decodeAudio(packet);
            ffmpeg().av_packet_free(&packet);
            continue;
        }
        const int32_t n = std::min(m_nBytesLeft, length - done);
        // Exclusive sound replaces what the mixer made; otherwise it is added at the volume.
        if (exclusive)
            memcpy(stream + done, m_decoded.data() + m_nReadPos, (size_t)n);
        else
            SDL_MixAudio(stream + done, m_decoded.data() + m_nReadPos, (Uint32)n, volume);
        m_nReadPos += n;
        m_nBytesLeft -= n;
        done += n;
    }
}

void SDLVideoSpriteImpl::decodeAudio(AVPacket* packet)
{
    // Called only with nothing left, so the new packet's sound starts at the front of m_decoded.
    m_nReadPos = 0;
    m_nBytesLeft = 0;
    // A packet the decoder refuses is dropped whole; nothing of it is read.
    if (ffmpeg().avcodec_send_packet(m_pAudio, packet) < 0) {
        ++m_nDroppedAudio;
        return;
    }
    // Bytes per sample frame: 2 per channel, 4 for stereo.
    const int32_t frameBytes = 2 * m_nOutChannels;
    for (;;) {
        const int r = ffmpeg().avcodec_receive_frame(m_pAudio, m_pAudioFrame);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            break;
        if (r < 0) {
            // The decoder may still hold the packet that failed.
            ++m_nDroppedAudio;
            ffmpeg().avcodec_flush_buffers(m_pAudio);
            break;
        }
        const int32_t inSamples = m_pAudioFrame->nb_samples;
        // The room the conversion may need, never the decoder's size.
        const int32_t outSamples = m_pResample ? ffmpeg().swr_get_out_samples(m_pResample, inSamples) : inSamples;
        if (outSamples > 0) {
            // m_decoded grows to hold the sound so far plus this frame's room and never shrinks.
            const size_t need = (size_t)m_nBytesLeft + (size_t)outSamples * frameBytes;
            if (m_decoded.size() < need)
                m_decoded.resize(need);
            uint8_t* out = m_decoded.data() + m_nBytesLeft;
            int32_t got = 0;
            if (m_pResample) {
                got = ffmpeg().swr_convert(m_pResample, &out, outSamples,
                                           (const uint8_t**)m_pAudioFrame->extended_data, inSamples);
            } else {
                // Signed 16-bit interleaved sound sits in one plane, so a plain copy does; 1024
                // stereo samples are 4096 bytes.
                memcpy(out, m_pAudioFrame->data[0], (size_t)inSamples * frameBytes);
                got = inSamples;
            }
            // Only what the conversion delivered counts; it may be less than the room made.
            if (got > 0)
                m_nBytesLeft += got * frameBytes;
        }
        ffmpeg().av_frame_unref(m_pAudioFrame);
    }
}

// ---- VideoSprite

VideoSprite::VideoSprite(const TVK::String& path) : Sprite(), m_pDecoder(nullptr), m_bPlaying(false), m_bLoop(false)
{
    TVK_TRACE();
    SDLVideoSpriteImpl* decoder = new SDLVideoSpriteImpl();
    // A failed open throws; the half-made decoder is deleted and the error passed on, so a
    // VideoSprite never holds one.
    try {
        m_bPlaying = decoder->open(path);
    } catch (...) {
        delete decoder;
        throw;
    }
    m_pDecoder = decoder;
}

VideoSprite::~VideoSprite()
{
    TVK_TRACE();
    // The picture is a view of the decoder's buffer: let go of it first.
    setImage(TVK::SmartPtr<Image>());
    delete m_pDecoder;
}

void VideoSprite::update(float seconds)
{
    TVK_TRACE();
    if (!m_pDecoder) {
        m_bPlaying = false;
        return;
    }
    if (!m_bPlaying)
        return;
    bool ended = m_pDecoder->advance(seconds);
    if (ended && m_bLoop) {
        // Frame 0 shows at once: played from the rest of this step it
        // would already be late.
        m_pDecoder->rewind();
        ended = m_pDecoder->advance(0.0f);
    }
    // Null until the first picture; afterwards the same image, refreshed in place.
    setImage(m_pDecoder->getFrameImage());
    // Without looping the video stops, still showing its last picture.
    if (ended)
        m_bPlaying = false;
}

void VideoSprite::setVolume(float volume)
{
    TVK_TRACE();
    if (m_pDecoder)
        m_pDecoder->setVolume(volume);
}
