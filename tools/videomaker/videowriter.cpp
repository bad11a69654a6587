// Test videos through libavformat and libavcodec.
#include "videowriter.h"

#include "tvk2/error.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
}

#include <cmath>
#include <cstring>

namespace {

// The muxer, an encoder per stream and the frames, freed on every way out.
class Writer {
public:
    // Only stores the spec; nothing is opened until write(). Every pointer starts null, so the
    // destructor copes with a failure at any step.
    Writer(const TVK::String& path, const TestVideoSpec& video) : m_path(path), m_spec(video) {}
    ~Writer();

    void write();

private:
    void check(int result, const char* step) const;
    AVCodecContext* openEncoder(AVCodecID id, AVStream** stream);
    void encode(AVCodecContext* encoder, AVStream* stream, AVFrame* frame);
    void writePicture(int32_t index);
    void writeSound(int32_t index);

    TVK::String m_path;
    TestVideoSpec m_spec;
    AVFormatContext* m_pFormat = nullptr;
    AVCodecContext* m_pVideo = nullptr;
    AVCodecContext* m_pAudio = nullptr;
    AVStream* m_pVideoStream = nullptr;
    AVStream* m_pAudioStream = nullptr;
    AVFrame* m_pFrame = nullptr;
    AVPacket* m_pPacket = nullptr;
    int64_t m_nSamplesWritten = 0;
};

// The free calls accept pointers that are already null. The file is closed only if avio_open set
// pb, and the muxer is freed last.
Writer::~Writer()
{
    TVK_TRACE();
    avcodec_free_context(&m_pVideo);
    avcodec_free_context(&m_pAudio);
    av_frame_free(&m_pFrame);
    av_packet_free(&m_pPacket);
    if (m_pFormat) {
        if (m_pFormat->pb)
            avio_closep(&m_pFormat->pb);
        avformat_free_context(m_pFormat);
    }
}

// Any negative FFmpeg result becomes a FatalErrorException naming the path, the step and
// av_strerror's text; other results pass through.
void Writer::check(int result, const char* step) const
{
    TVK_TRACE();
    if (result < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {0};
        av_strerror(result, text, sizeof text);
        TVK_THROWF(TVK::FatalErrorException, "writeTestVideo '%s' : %s failed: %s", m_path.c_str(), step, text);
    }
}

// Needs m_pFormat already made, since the global-header flag comes from its output format, and
// must run before the header is written. It opens the encoder, then adds a stream that takes the
// encoder's time base and parameters.
AVCodecContext* Writer::openEncoder(AVCodecID id, AVStream** stream)
{
    TVK_TRACE();
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec)
        TVK_THROWF(TVK::FatalErrorException, "writeTestVideo : no encoder for %s", avcodec_get_name(id));
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!c)
        TVK_THROW(TVK::FatalErrorException, "writeTestVideo : out of memory");
    if (codec->type == AVMEDIA_TYPE_VIDEO) {
        c->width = m_spec.width;
        c->height = m_spec.height;
        // Video time runs in frames: at 10 fps, a pts of 3 is 0.3 s.
        c->time_base = AVRational{1, m_spec.fps};
        c->framerate = AVRational{m_spec.fps, 1};
        // MJPEG gets full-range YUV and MPEG-4 gets limited-range YUV; writePicture picks its luma
        // scale from this choice.
        c->pix_fmt = id == AV_CODEC_ID_MJPEG ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
        const bool delayed = id == AV_CODEC_ID_MPEG4 && m_spec.bFrames > 0;
        // Without B-frames, every picture is a key frame; with them, pictures come in groups of
        // 12.
        c->gop_size = delayed ? 12 : 1;
        c->max_b_frames = delayed ? m_spec.bFrames : 0;
        // Fine quantising, so that flat greys come back within a level or two.
        c->flags |= AV_CODEC_FLAG_QSCALE;
        // With QSCALE the encoder uses each frame's quality, so writePicture copies this fixed
        // quantiser 2 into every frame.
        c->global_quality = FF_QP2LAMBDA * 2;
    } else {
        c->sample_fmt = AV_SAMPLE_FMT_S16;
        c->sample_rate = m_spec.audioRate;
        av_channel_layout_default(&c->ch_layout, m_spec.audioChannels);
        c->time_base = AVRational{1, m_spec.audioRate};
    }
    if (m_pFormat->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(c, codec, nullptr), "opening the encoder");
    *stream = avformat_new_stream(m_pFormat, nullptr);
    if (!*stream)
        TVK_THROW(TVK::FatalErrorException, "writeTestVideo : out of memory");
    (*stream)->time_base = c->time_base;
    check(avcodec_parameters_from_context((*stream)->codecpar, c), "describing the stream");
    return c;
}

// A null frame drains the encoder. Every packet that is ready after a send gets written; EAGAIN
// means the encoder wants more input, and EOF means draining is done. av_interleaved_write_frame
// takes the packet's data and resets it, so m_pPacket can be reused.
void Writer::encode(AVCodecContext* encoder, AVStream* stream, AVFrame* frame)
{
    TVK_TRACE();
    check(avcodec_send_frame(encoder, frame), "encoding");
    for (;;) {
        const int r = avcodec_receive_packet(encoder, m_pPacket);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return;
        check(r, "encoding");
        av_packet_rescale_ts(m_pPacket, encoder->time_base, stream->time_base);
        m_pPacket->stream_index = stream->index;
        check(av_interleaved_write_frame(m_pFormat, m_pPacket), "writing a packet");
    }
}

void Writer::writePicture(int32_t index)
{
    TVK_TRACE();
    // One frame object serves both streams, so this drops the previous picture or sound buffers.
    // It then gets a fresh buffer rather than writing into one the encoder may still hold.
    av_frame_unref(m_pFrame);
    m_pFrame->format = m_pVideo->pix_fmt;
    m_pFrame->width = m_spec.width;
    m_pFrame->height = m_spec.height;
    check(av_frame_get_buffer(m_pFrame, 0), "making a picture");
    // MJPEG's luma spans 0..255; MPEG-4's spans 16..235.
    const int32_t grey = testVideoGrey(index);
    // For example, grey 32 maps to 16 + 7135 / 255 = 43 for MPEG-4 and stays 32 for MJPEG.
    const int32_t luma = m_pVideo->pix_fmt == AV_PIX_FMT_YUVJ420P ? grey : 16 + (grey * 219 + 127) / 255;
    // Filled row by row because linesize may be wider than the picture.
    for (int32_t y = 0; y < m_spec.height; ++y)
        memset(m_pFrame->data[0] + (size_t)y * m_pFrame->linesize[0], luma, (size_t)m_spec.width);
    for (int32_t plane = 1; plane < 3; ++plane) {
        // The chroma planes are half size, rounded up (65x49 gives 33x25), and 128 means no
        // colour.
        for (int32_t y = 0; y < (m_spec.height + 1) / 2; ++y)
            memset(m_pFrame->data[plane] + (size_t)y * m_pFrame->linesize[plane], 128, (size_t)(m_spec.width + 1) / 2);
    }
    m_pFrame->pts = index;
    m_pFrame->quality = m_pVideo->global_quality;
    encode(m_pVideo, m_pVideoStream, m_pFrame);
}

void Writer::writeSound(int32_t index)
{
    TVK_TRACE();
    // The target is cumulative, so rounding never drifts. At 22050 Hz and 4 fps, frame 0 gets 5512
    // samples and frame 1 gets 11025 - 5512 = 5513.
    const int64_t end = (int64_t)(index + 1) * m_spec.audioRate / m_spec.fps;
    const int32_t samples = (int32_t)(end - m_nSamplesWritten);
    // With fewer samples per second than frames per second, some frames get none. For example, 5
    // Hz at 10 fps gives frame 0 nothing and frame 1 one sample.
    if (samples <= 0)
        return;
    av_frame_unref(m_pFrame);
    m_pFrame->format = AV_SAMPLE_FMT_S16;
    m_pFrame->nb_samples = samples;
    m_pFrame->sample_rate = m_spec.audioRate;
    check(av_channel_layout_copy(&m_pFrame->ch_layout, &m_pAudio->ch_layout), "making a sound frame");
    check(av_frame_get_buffer(m_pFrame, 0), "making a sound frame");
    // Packed S16: all the channels' copies of a sample sit together in data[0].
    int16_t* out = (int16_t*)m_pFrame->data[0];
    for (int32_t i = 0; i < samples; ++i) {
        // Taking time from the absolute sample index keeps the sine continuous across packets.
        const double t = (double)(m_nSamplesWritten + i) / m_spec.audioRate;
        const int16_t v = m_spec.toneHz > 0.0f
                              ? (int16_t)std::lround(m_spec.amplitude * std::sin(2.0 * M_PI * m_spec.toneHz * t))
                              : (int16_t)m_spec.amplitude;
        for (int32_t c = 0; c < m_spec.audioChannels; ++c)
            *out++ = v;
    }
    // pts is the first sample of this packet; m_nSamplesWritten moves on only once the samples are
    // filled.
    m_pFrame->pts = m_nSamplesWritten;
    m_nSamplesWritten = end;
    encode(m_pAudio, m_pAudioStream, m_pFrame);
}

void Writer::write()
{
    TVK_TRACE();
    // A frame count of 0 is allowed and writes only the header and trailer. Without video, sound
    // must be on, and with sound there must be 1 or 2 channels.
    if (m_spec.width <= 0 || m_spec.height <= 0 || m_spec.frames < 0 || m_spec.fps <= 0 ||
        (!m_spec.withVideo && m_spec.audioRate <= 0) ||
        (m_spec.audioRate > 0 && (m_spec.audioChannels < 1 || m_spec.audioChannels > 2)))
        TVK_THROWF(TVK::BadParmException, "writeTestVideo '%s' : nothing sensible to write", m_path.c_str());
    // The muxer is AVI whatever the path's extension.
    check(avformat_alloc_output_context2(&m_pFormat, nullptr, "avi", m_path.c_str()), "choosing the AVI muxer");
    if (m_spec.withVideo)
        m_pVideo = openEncoder(m_spec.codec == TestVideoSpec::CODEC_MPEG4 ? AV_CODEC_ID_MPEG4 : AV_CODEC_ID_MJPEG,
                               &m_pVideoStream);
    if (m_spec.audioRate > 0)
        m_pAudio = openEncoder(AV_CODEC_ID_PCM_S16LE, &m_pAudioStream);
    m_pFrame = av_frame_alloc();
    m_pPacket = av_packet_alloc();
    if (!m_pFrame || !m_pPacket)
        TVK_THROW(TVK::FatalErrorException, "writeTestVideo : out of memory");
    check(avio_open(&m_pFormat->pb, m_path.c_str(), AVIO_FLAG_WRITE), "opening the file");
    check(avformat_write_header(m_pFormat, nullptr), "writing the header");
    // Each frame's picture goes before its sound, so the interleaver gets both streams in step.
    for (int32_t i = 0; i < m_spec.frames; ++i) {
        if (m_pVideo)
            writePicture(i);
        if (m_pAudio)
            writeSound(i);
    }
    if (m_pVideo)
        encode(m_pVideo, m_pVideoStream, nullptr);
    if (m_pAudio)
        encode(m_pAudio, m_pAudioStream, nullptr);
    check(av_write_trailer(m_pFormat), "writing the index");
}

} // namespace

// For example, frame 17 gives 32 + 12 = 44, and the highest level is 212 at frame 15. A negative
// frame keeps C++'s negative remainder, so frame -1 gives 20.
int32_t testVideoGrey(int32_t frame)
{
    TVK_TRACE();
    return 32 + 12 * (frame % 16);
}

int32_t testVideoFrameOfGrey(int32_t grey)
{
    TVK_TRACE();
    // Rounds to the nearest step and clamps to 0..15. Grey 50 is 1.5 steps, which rounds away from
    // zero to frame 2; grey 255 gives 15.
    const int32_t i = (int32_t)std::lround((grey - 32) / 12.0);
    return i < 0 ? 0 : (i > 15 ? 15 : i);
}

void writeTestVideo(const TVK::String& path, const TestVideoSpec& video)
{
    TVK_TRACE();
    // The writer is a local, so its destructor frees everything even when write throws.
    Writer writer(path, video);
    writer.write();
}
