#ifndef TOOLS_VIDEOWRITER_H
#define TOOLS_VIDEOWRITER_H

#include "tvk2/str.h"

#include <cstdint>

// What writeTestVideo makes: an AVI whose frame i is a flat grey of level
// testVideoGrey(i), with 16-bit PCM sound that is a sine tone or, with a
// tone of 0 Hz, a constant level. The sound comes in one packet per frame.
struct TestVideoSpec {
    enum { CODEC_MJPEG = 0, CODEC_MPEG4 = 1 };

    int32_t width = 64;
    int32_t height = 48;
    int32_t frames = 10;
    int32_t fps = 10;
    int32_t codec = CODEC_MJPEG;
    // MPEG-4 only: B-frames between the key frames, so that the decoder holds
    // pictures back and gives the last ones only when drained.
    int32_t bFrames = 0;
    bool withVideo = true;
    // 0: no sound.
    int32_t audioRate = 44100;
    int32_t audioChannels = 2;
    float toneHz = 440.0f;
    int32_t amplitude = 8000;
};

// The grey level of frame i: 32 + 12 (i mod 16).
int32_t testVideoGrey(int32_t frame);
// The frame whose grey level lies nearest to the level.
int32_t testVideoFrameOfGrey(int32_t grey);

// Writes the video with the installed FFmpeg encoders. A missing encoder or
// a failing write throws TVK::FatalErrorException naming the step.
void writeTestVideo(const TVK::String& path, const TestVideoSpec& video);

#endif
