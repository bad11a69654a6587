// The video sprite on FFmpeg, with videos the test writes with the installed
// encoders. Sound runs through SDL_mixer under SDL's dummy audio driver; the
// mixer's own thread is paused and the test calls the post-mix hook itself.
#include "videosprite.h"
#include "videowriter.h"

#include "fakeaudio.h"
#include "gameapp.h"
#include "image.h"
#include "probemode.h"
#include "sdl_audio.h"
#include "tempfolder.h"
#include "testplatform.h"

#include "tvk2/error.h"
#include "tvk2/random.h"

#include "SDL.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

typedef TVK::SmartPtr<VideoSprite> VideoPtr;

enum Audio { NO_AUDIO, MIXER_AUDIO, FAKE_AUDIO };

IAudioDriver* makeDriver(Audio audio, Journal* journal)
{
    if (audio == FAKE_AUDIO)
        return new FakeAudioDriver(journal, true);
    if (audio == NO_AUDIO)
        return nullptr;
    SDLAudioDriver* driver = new SDLAudioDriver();
    driver->setFrequency(44100);
    return driver;
}

// A started application: without audio, with the SDL audio driver (its mixer
// open at 44100 Hz stereo on the dummy device, its thread paused unless asked
// to run), or with a driver that starts but opens no mixer.
class MediaApp {
public:
    explicit MediaApp(Audio audio, bool mixerThreadRuns = false)
        : m_env("SDL_AUDIODRIVER", "dummy"), m_app(&m_journal, makeDriver(audio, &m_journal))
    {
        m_app.start();
        if (audio == MIXER_AUDIO && !mixerThreadRuns) {
            SDL_PauseAudio(1);
            // A callback under way finishes before the test goes on.
            SDL_LockAudio();
            SDL_UnlockAudio();
        }
    }

    GameApp& app() { return m_app; }
    std::vector<std::string> logLines() const { return m_log.lines(); }

private:
    TempLog m_log;
    ScopedEnv m_env;
    Journal m_journal;
    TestApp m_app;
};

class VideoSpriteTest : public ::testing::Test {
protected:
    std::string video(const char* name, const TestVideoSpec& shape)
    {
        const std::string path = folder.file(name);
        writeTestVideo(path.c_str(), shape);
        return path;
    }
    static TestVideoSpec silentSpec()
    {
        TestVideoSpec shape;
        shape.audioRate = 0;
        return shape;
    }
    // A constant level, so that the mix can be checked sample by sample.
    static TestVideoSpec levelSpec(int32_t rate, int32_t channels, int32_t level)
    {
        TestVideoSpec shape;
        shape.audioRate = rate;
        shape.audioChannels = channels;
        shape.toneHz = 0.0f;
        shape.amplitude = level;
        return shape;
    }

    TempFolder folder;
};

// The test-video frame the sprite shows, from its grey; -1 without a picture.
int32_t shownFrame(const VideoPtr& sprite)
{
    TVK::SmartPtr<Image> image = sprite->getImage();
    if (!image)
        return -1;
    image->lock();
    const Color c = image->getPixel(image->getWidth() / 2, image->getHeight() / 2);
    image->unlock();
    return testVideoFrameOfGrey(c.red);
}

SDLVideoSpriteImpl* decoderOf(const VideoPtr& sprite)
{
    return dynamic_cast<SDLVideoSpriteImpl*>(sprite->getDecoder());
}

std::vector<int16_t> mixed(SDLVideoSpriteImpl* decoder, int32_t samples, int16_t before)
{
    std::vector<int16_t> out((size_t)samples, before);
    decoder->mixAudio((uint8_t*)out.data(), samples * 2);
    return out;
}

TEST_F(VideoSpriteTest, PicturesShowAtTheirTimesAndLateOnesAreSkipped)
{
    MediaApp media(NO_AUDIO);
    for (int32_t codec : {TestVideoSpec::CODEC_MJPEG, TestVideoSpec::CODEC_MPEG4}) {
        SCOPED_TRACE(codec);
        TestVideoSpec shape = silentSpec();
        shape.codec = codec;
        VideoPtr sprite(new VideoSprite(video("paced.avi", shape).c_str()));
        EXPECT_TRUE(sprite->isPlaying());
        EXPECT_EQ(shownFrame(sprite), -1);
        // (seconds to advance, frame shown then); 10 frames a second.
        const std::vector<std::pair<float, int32_t>> steps = {
            {0.0f, 0}, {0.05f, 0}, {0.1f, 1}, {0.3f, 4}, {0.02f, 4}, {0.1f, 5}, {0.25f, 8}};
        for (const auto& step : steps) {
            sprite->update(step.first);
            EXPECT_EQ(shownFrame(sprite), step.second) << "at " << decoderOf(sprite)->getPlayTime();
        }
        EXPECT_FLOAT_EQ(decoderOf(sprite)->getFrameRate(), 10.0f);
        const PixelFormat format = sprite->getImage()->getPixelFormat();
        EXPECT_EQ(format.bitsPerPixel, 24);
        EXPECT_EQ(format.redMask, 0xFFu);
        EXPECT_EQ(format.blueMask, 0xFF0000u);
        EXPECT_EQ(sprite->getImage()->getWidth(), 64);
        EXPECT_EQ(sprite->getImage()->getHeight(), 48);
    }
}

TEST_F(VideoSpriteTest, AVideoEndsOnItsLastPictureOrLoops)
{
    MediaApp media(NO_AUDIO);
    const std::string path = video("end.avi", silentSpec());
    VideoPtr once(new VideoSprite(path.c_str()));
    VideoPtr looping(new VideoSprite(path.c_str()));
    looping->setLoop(true);
    std::vector<int32_t> loopFrames;
    for (int32_t i = 0; i < 14; ++i) {
        once->update(0.1f);
        looping->update(0.1f);
        loopFrames.push_back(shownFrame(looping));
    }
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(shownFrame(once), 9);
    once->update(1.0f);
    EXPECT_EQ(shownFrame(once), 9);

    EXPECT_TRUE(looping->isPlaying());
    // Frame 0's interval has passed at the first step of 0.1 s; at 1.0 s the
    // end is reached and the rewound video shows frame 0 at once.
    EXPECT_EQ(loopFrames, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4}));
}

TEST_F(VideoSpriteTest, EveryPictureShowsInOrderAndRewindingStartsOver)
{
    // With B-frames the decoder holds pictures back: the last ones come out
    // only when it is drained at the end of the file.
    MediaApp media(NO_AUDIO);
    struct Case {
        const char* what;
        int32_t codec;
        int32_t bFrames;
    };
    const Case cases[] = {{"MJPEG", TestVideoSpec::CODEC_MJPEG, 0},
                          {"MPEG-4", TestVideoSpec::CODEC_MPEG4, 0},
                          {"MPEG-4 with B-frames", TestVideoSpec::CODEC_MPEG4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestVideoSpec shape = silentSpec();
        shape.codec = c.codec;
        shape.bFrames = c.bFrames;
        VideoPtr sprite(new VideoSprite(video("order.avi", shape).c_str()));
        std::vector<int32_t> shown;
        sprite->update(0.0f);
        shown.push_back(shownFrame(sprite));
        for (int32_t i = 0; i < 10 && sprite->isPlaying(); ++i) {
            sprite->update(0.1f);
            shown.push_back(shownFrame(sprite));
        }
        EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9}));
        EXPECT_FALSE(sprite->isPlaying());

        // Rewound in the middle: frame 0 at once, then on at the video's pace.
        VideoPtr again(new VideoSprite(video("again.avi", shape).c_str()));
        again->update(0.45f);
        EXPECT_EQ(shownFrame(again), 4);
        again->getDecoder()->rewind();
        again->update(0.0f);
        EXPECT_EQ(shownFrame(again), 0);
        again->update(0.1f);
        EXPECT_EQ(shownFrame(again), 1);
        EXPECT_TRUE(again->isPlaying());
    }
}

TEST_F(VideoSpriteTest, FilesThatAreNotPlayableVideosThrowClearErrors)
{
    MediaApp media(NO_AUDIO);
    TestVideoSpec soundOnly;
    soundOnly.withVideo = false;
    const std::string noVideo = video("sound.avi", soundOnly);
    const std::string garbage = folder.file("garbage.avi");
    writeFileBytes(garbage, std::string(4000, 'x'));
    const std::string empty = folder.file("empty.avi");
    writeFileBytes(empty, "");
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {folder.file("missing.avi"), "Can't open '" + folder.file("missing.avi") + "'"},
        {garbage, "Can't open '" + garbage + "'"},
        {empty, "Can't open '" + empty + "'"},
        {noVideo, "Can't find a video stream in '" + noVideo + "'"},
    };
    for (const Case& c : cases) {
        try {
            VideoPtr sprite(new VideoSprite(c.path.c_str()));
            ADD_FAILURE() << c.path << " opened";
        } catch (TVK::FatalErrorException& e) {
            EXPECT_EQ(std::string(e.getMessage()), c.message);
        }
    }
}

TEST_F(VideoSpriteTest, ATruncatedVideoFailsToOpenOrPlaysWhatItHas)
{
    MediaApp media(NO_AUDIO);
    const std::string whole = readFileBytes(video("whole.avi", TestVideoSpec()));
    for (size_t cut : {(size_t)12, (size_t)200, whole.size() / 3, whole.size() / 2, whole.size() - 100}) {
        SCOPED_TRACE(cut);
        const std::string path = folder.file("cut.avi");
        writeFileBytes(path, whole.substr(0, cut));
        try {
            VideoPtr sprite(new VideoSprite(path.c_str()));
            for (int32_t i = 0; i < 40 && sprite->isPlaying(); ++i)
                sprite->update(0.1f);
            EXPECT_FALSE(sprite->isPlaying());
        } catch (TVK::FatalErrorException&) {
        }
    }
}

TEST_F(VideoSpriteTest, RandomlyDamagedVideosPlayOrThrowOnly)
{
    // Hunts stray reads and writes in our handling of damaged pictures,
    // stamps and sound packets: under the sanitizers any of them fails.
    MediaApp media(MIXER_AUDIO);
    TVK::Random random;
    random.seed(4321);
    for (int32_t codec : {TestVideoSpec::CODEC_MJPEG, TestVideoSpec::CODEC_MPEG4}) {
        TestVideoSpec shape = levelSpec(22050, 1, 1000);
        shape.codec = codec;
        const std::string whole = readFileBytes(video("whole.avi", shape));
        const std::string path = folder.file("damaged.avi");
        for (int32_t round = 0; round < 40; ++round) {
            std::string bytes = whole;
            const int32_t flips = random.nextInt(1, 8);
            for (int32_t i = 0; i < flips; ++i)
                bytes[(size_t)random.nextInt(0, (int32_t)bytes.size() - 1)] = (char)random.nextInt(0, 255);
            writeFileBytes(path, bytes);
            try {
                VideoPtr sprite(new VideoSprite(path.c_str()));
                for (int32_t i = 0; i < 15 && sprite->isPlaying(); ++i) {
                    sprite->update(0.1f);
                    mixed(decoderOf(sprite), 2048, 0);
                }
            } catch (TVK::FatalErrorException&) {
            }
        }
    }
}

TEST_F(VideoSpriteTest, TheSoundReachesTheMixAtTheMixersVolumeScale)
{
    MediaApp media(MIXER_AUDIO);
    ASSERT_TRUE(media.app().isAudioEnabled());
    VideoPtr sprite(new VideoSprite(video("level.avi", levelSpec(44100, 2, 1000)).c_str()));
    SDLVideoSpriteImpl* decoder = decoderOf(sprite);
    ASSERT_TRUE(decoder->hasSound());
    EXPECT_TRUE(decoder->holdsMixHook());
    sprite->update(0.0f);
    sprite->update(0.35f);
    EXPECT_GE(decoder->getQueuedAudioCount(), 3);

    // (volume, what a sample of 1000 becomes, added to 0); the mixer's full
    // volume is 128, so 0.75 must not amplify.
    const std::vector<std::pair<float, int16_t>> volumes = {{1.0f, 1000}, {0.75f, 750}, {0.5f, 500}, {0.0f, 0}, {2.0f, 1000}};
    for (const auto& v : volumes) {
        sprite->setVolume(v.first);
        const std::vector<int16_t> out = mixed(decoder, 1024, 0);
        EXPECT_EQ(out, std::vector<int16_t>(1024, v.second)) << "volume " << v.first;
    }
    sprite->setVolume(1.0f);
    EXPECT_EQ(mixed(decoder, 1024, 3000), std::vector<int16_t>(1024, 4000));
    decoder->setExclusiveAudio(true);
    EXPECT_EQ(mixed(decoder, 1024, 3000), std::vector<int16_t>(1024, 1000));
}

TEST_F(VideoSpriteTest, ConvertedSoundGetsABufferSizedForTheConversion)
{
    // 8000 Hz mono grows elevenfold into 44100 Hz stereo: two seconds in one
    // packet decode to 32000 bytes and convert to 352800, more than a buffer
    // sized for decoded blocks (288000 bytes) would hold.
    MediaApp media(MIXER_AUDIO);
    VideoPtr sprite(new VideoSprite(video("small.avi", levelSpec(8000, 1, 1000)).c_str()));
    SDLVideoSpriteImpl* decoder = decoderOf(sprite);
    ASSERT_TRUE(decoder->hasSound());
    AVPacket* packet = av_packet_alloc();
    ASSERT_EQ(av_new_packet(packet, 32000), 0);
    for (int32_t i = 0; i < 16000; ++i)
        ((int16_t*)packet->data)[i] = 1000;
    decoder->queueAudioPacket(packet);

    const std::vector<int16_t> out = mixed(decoder, 2 * 2 * 44100, 0);
    int32_t level = 0;
    for (size_t i = 0; i < out.size(); i += 2) {
        EXPECT_EQ(out[i], out[i + 1]) << "sample " << i / 2;
        if (out[i] >= 995 && out[i] <= 1005)
            ++level;
    }
    // All but the converter's delay and its settling at the start.
    EXPECT_GT(level, 2 * 44100 - 200);
    EXPECT_EQ(decoder->getQueuedAudioCount(), 0);
}

TEST_F(VideoSpriteTest, ASoundPacketTheDecoderRefusesIsDropped)
{
    MediaApp media(MIXER_AUDIO);
    VideoPtr sprite(new VideoSprite(video("drop.avi", levelSpec(44100, 2, 1000)).c_str()));
    SDLVideoSpriteImpl* decoder = decoderOf(sprite);
    ASSERT_TRUE(decoder->hasSound());
    // Three bytes are not a whole stereo 16-bit sample.
    AVPacket* bad = av_packet_alloc();
    ASSERT_EQ(av_new_packet(bad, 3), 0);
    memset(bad->data, 0x7F, 3);
    AVPacket* good = av_packet_alloc();
    ASSERT_EQ(av_new_packet(good, 400), 0);
    for (int32_t i = 0; i < 200; ++i)
        ((int16_t*)good->data)[i] = 1234;
    decoder->queueAudioPacket(bad);
    decoder->queueAudioPacket(good);

    EXPECT_EQ(mixed(decoder, 200, 0), std::vector<int16_t>(200, 1234));
    EXPECT_EQ(decoder->getDroppedAudioCount(), 1);
    EXPECT_EQ(decoder->getQueuedAudioCount(), 0);
    // Nothing left: silence, and the call returns.
    EXPECT_EQ(mixed(decoder, 200, 0), std::vector<int16_t>(200, 0));
}

TEST_F(VideoSpriteTest, WithoutAnOpenMixerTheVideoPlaysSilent)
{
    for (Audio audio : {NO_AUDIO, FAKE_AUDIO}) {
        SCOPED_TRACE(audio);
        MediaApp media(audio);
        VideoPtr sprite(new VideoSprite(video("mute.avi", levelSpec(44100, 2, 1000)).c_str()));
        SDLVideoSpriteImpl* decoder = decoderOf(sprite);
        EXPECT_FALSE(decoder->hasSound());
        EXPECT_FALSE(decoder->holdsMixHook());
        for (int32_t i = 0; i < 12 && sprite->isPlaying(); ++i)
            sprite->update(0.1f);
        EXPECT_FALSE(sprite->isPlaying());
        EXPECT_EQ(shownFrame(sprite), 9);
        EXPECT_EQ(decoder->getQueuedAudioCount(), 0);
        EXPECT_EQ(mixed(decoder, 64, 77), std::vector<int16_t>(64, 77));
    }
}

TEST_F(VideoSpriteTest, SoundWithoutADecoderLeavesTheVideoSilent)
{
    MediaApp media(MIXER_AUDIO);
    std::string bytes = readFileBytes(video("plain.avi", levelSpec(44100, 2, 1000)));
    // The sound stream's format tag (after its "strf" chunk header) becomes
    // one that no installed decoder knows.
    const size_t pictures = bytes.find("strf"), sound = bytes.find("strf", pictures + 4);
    ASSERT_NE(sound, std::string::npos);
    ASSERT_EQ(bytes.substr(sound + 8, 2), std::string("\x01\x00", 2));
    bytes[sound + 8] = 0x77;
    bytes[sound + 9] = 0x77;
    const std::string path = folder.file("unknown.avi");
    writeFileBytes(path, bytes);

    VideoPtr sprite(new VideoSprite(path.c_str()));
    SDLVideoSpriteImpl* decoder = decoderOf(sprite);
    EXPECT_FALSE(decoder->hasSound());
    EXPECT_FALSE(decoder->holdsMixHook());
    for (int32_t i = 0; i < 12 && sprite->isPlaying(); ++i)
        sprite->update(0.1f);
    EXPECT_EQ(shownFrame(sprite), 9);
    EXPECT_EQ(decoder->getQueuedAudioCount(), 0);
    bool logged = false;
    for (const std::string& line : media.logLines())
        logged = logged || line == "V: No decoder for the sound of '" + path + "', it plays silent\n";
    EXPECT_TRUE(logged);
}

TEST_F(VideoSpriteTest, TearingDownWhileTheMixerPlaysIsSafe)
{
    // The mixer's thread runs and calls the hook on its own: the
    // sanitizers catch a callback on anything freed.
    MediaApp media(MIXER_AUDIO, true);
    const std::string path = video("live.avi", TestVideoSpec());
    for (int32_t round = 0; round < 5; ++round) {
        VideoPtr sprite(new VideoSprite(path.c_str()));
        for (int32_t i = 0; i <= round; ++i)
            sprite->update(0.1f);
    }
    // One post-mix slot: the newest sprite holds it, and an older one going
    // away leaves it alone.
    VideoPtr older(new VideoSprite(path.c_str()));
    VideoPtr newer(new VideoSprite(path.c_str()));
    EXPECT_FALSE(decoderOf(older)->holdsMixHook());
    EXPECT_TRUE(decoderOf(newer)->holdsMixHook());
    // Sound no hook would play is not queued.
    older->update(0.5f);
    EXPECT_EQ(decoderOf(older)->getQueuedAudioCount(), 0);
    older.reset();
    EXPECT_TRUE(decoderOf(newer)->holdsMixHook());
    newer->update(0.5f);
}

} // namespace
