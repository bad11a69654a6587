#ifndef DRAVONIK_VIDEOSPRITE_H
#define DRAVONIK_VIDEOSPRITE_H

#include "image.h"
#include "sprite.h"

#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <atomic>
#include <cstdint>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;
class Mutex;

// The decoder behind a VideoSprite.
class VideoSpriteImpl {
public:
    virtual ~VideoSpriteImpl() {}
    // Opens the file; every failure throws TVK::FatalErrorException.
    virtual bool open(const TVK::String& path) = 0;
    // Moves the play time on; true once the end of the file is reached and
    // no picture is left.
    virtual bool advance(float seconds) = 0;
    virtual void rewind() = 0;
    // Null before the first picture.
    virtual TVK::SmartPtr<Image> getFrameImage() = 0;
    // 0..1, clamped.
    virtual void setVolume(float volume) = 0;
    virtual float getVolume() const = 0;
    // Exclusive: the video's sound replaces the mix instead of joining it.
    virtual void setExclusiveAudio(bool exclusive) = 0;
    virtual bool isExclusiveAudio() const = 0;
};

// Decodes with FFmpeg. Pictures are decoded on the main thread inside
// advance, paced by their time stamps counted from the first picture's: a
// picture shows from its time until its time plus one frame; one whose
// interval has already passed is decoded but not shown, and one more than
// 0.0001 s ahead of the play time waits, decoded, for its time. At the end
// of the file the decoder is drained of the pictures it held back. Sound
// packets go, under the engine mutex, to a queue that SDL_mixer's post-mix
// hook decodes and mixes on the audio thread, converted by libswresample to
// the mixer's rate and channels into a buffer sized for the conversion.
// Without an open mixer (or one that is not 16-bit) the video plays silent:
// no queue, no hook. SDL_mixer has one post-mix slot: the newest decoder
// with sound holds it, and an older one plays silent from then on.
class SDLVideoSpriteImpl : public VideoSpriteImpl {
public:
    enum { MAX_MIX_STEPS = 10000, MAX_PICTURE_SIZE = 4096 };

    SDLVideoSpriteImpl();
    // Removes the hook and holds SDL's audio lock while it frees, so that no
    // callback runs on anything freed.
    ~SDLVideoSpriteImpl() override;

    bool open(const TVK::String& path) override;
    bool advance(float seconds) override;
    // Back to time 0: the video decoder is flushed and a waiting picture
    // dropped; sound already queued plays on.
    void rewind() override;
    TVK::SmartPtr<Image> getFrameImage() override { return m_pImage; }
    // Mapped onto the mixer's 0..128.
    void setVolume(float volume) override;
    float getVolume() const override;
    void setExclusiveAudio(bool exclusive) override { m_bExclusive = exclusive; }
    bool isExclusiveAudio() const override { return m_bExclusive; }

    // The post-mix hook's work: mixes (or, exclusive, copies) the decoded
    // sound into length bytes of the mixer's output. Never waits for data.
    void mixAudio(uint8_t* stream, int32_t length);
    // Takes the packet for the audio queue; drops it without sound or when
    // another decoder holds the hook.
    void queueAudioPacket(AVPacket* packet);

    bool hasSound() const { return m_pQueueMutex != nullptr; }
    bool holdsMixHook() const;
    int32_t getQueuedAudioCount() const;
    // Audio packets the decoder refused.
    int32_t getDroppedAudioCount() const { return m_nDroppedAudio; }
    int32_t getWidth() const { return m_nWidth; }
    int32_t getHeight() const { return m_nHeight; }
    float getFrameRate() const { return (float)m_fFrameRate; }
    float getPlayTime() const { return (float)m_fPlayTime; }

private:
    SDLVideoSpriteImpl(const SDLVideoSpriteImpl&) = delete;
    SDLVideoSpriteImpl& operator=(const SDLVideoSpriteImpl&) = delete;

    void openSound(const TVK::String& path);
    // Seconds from the stream's start; a picture without a time stamp comes
    // a frame after the last one.
    double frameTime(const AVFrame* frame) const;
    // One packet: video to the decoder (at the end, the drain), sound to the
    // queue.
    void readPacket();
    // Converts the held picture into the RGB buffer behind the image.
    void showPicture();
    // Audio thread: decodes one packet into m_decoded.
    void decodeAudio(AVPacket* packet);
    static void postMix(void* decoder, uint8_t* stream, int length);

    TVK::String m_sPath;
    AVFormatContext* m_pFormat;
    AVCodecContext* m_pVideo;
    int32_t m_nVideoStream;
    AVFrame* m_pFrame;
    SwsContext* m_pScale;
    uint8_t* m_pRGB;            // av_malloc'd
    int32_t m_nRGBPitch;
    int32_t m_nWidth;
    int32_t m_nHeight;
    double m_fFrameRate;
    double m_fPlayTime;
    double m_fNextFrameTime;
    // The held picture's time from the first picture; the stream time of
    // the last picture (none before the first); the first one's.
    double m_fHeldTime;
    double m_fLastFrameTime;
    double m_fTimeOrigin;
    // m_pFrame holds a decoded picture waiting for its time.
    bool m_bHeld;
    bool m_bEnd;
    TVK::SmartPtr<Image> m_pImage;

    // Sound. Only the hook touches the decoder, the converter and the
    // decoded bytes once the hook is installed.
    AVCodecContext* m_pAudio;
    int32_t m_nAudioStream;
    AVFrame* m_pAudioFrame;
    SwrContext* m_pResample;
    int32_t m_nOutRate;
    int32_t m_nOutChannels;
    std::vector<uint8_t> m_decoded;
    int32_t m_nReadPos;
    int32_t m_nBytesLeft;
    Mutex* m_pQueueMutex;       // owned; null without sound
    TVK::List<AVPacket*> m_lAudioQueue;
    std::atomic<bool> m_bExclusive;
    std::atomic<int32_t> m_nVolume;
    std::atomic<int32_t> m_nDroppedAudio;
};

// A sprite that plays a video file with its sound: each update shows the
// picture due at the play time. Its owner calls update with the frame time.
// The sprite owns its decoder; the picture it shows is a view of the
// decoder's buffer, valid while the sprite lives.
class VideoSprite : public Sprite {
public:
    // Opens the file at the path and plays from time 0. The decoder's
    // failures (TVK::FatalErrorException) leave nothing behind.
    explicit VideoSprite(const TVK::String& path);
    ~VideoSprite() override;

    // Advances the decoder and shows its picture; at the end of the file the
    // video starts again when it loops, else it stops on its last picture.
    virtual void update(float seconds);
    bool isPlaying() const { return m_bPlaying; }
    void setVolume(float volume);
    void setLoop(bool loop) { m_bLoop = loop; }
    bool isLooping() const { return m_bLoop; }
    VideoSpriteImpl* getDecoder() const { return m_pDecoder; }

private:
    VideoSpriteImpl* m_pDecoder;    // owned
    bool m_bPlaying;
    bool m_bLoop;
};

#endif
