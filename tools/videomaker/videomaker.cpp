// videomaker: writes a short test video with sound (AVI, MJPEG or MPEG-4
// pictures, 16-bit PCM sound) for the content and the tests.
#include "videowriter.h"

#include "tvk2/error.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Prints the usage text and returns 2, which main passes on as the exit status for any unusable
// command line.
int usage()
{
    fprintf(stderr,
            "usage: videomaker OUTPUT.avi [--size WxH] [--frames N] [--fps N] [--rate HZ] [--channels 1|2]\n"
            "                  [--tone HZ] [--amplitude N] [--mpeg4 [--bframes N]] [--silent]\n"
            "Frame i is a flat grey of level 32 + 12 (i mod 16); the sound is a sine tone\n"
            "(--tone 0: a constant level). Defaults: 64x48, 10 frames at 10 fps, 44100 Hz stereo,\n"
            "440 Hz at amplitude 8000, MJPEG. --bframes N puts up to N (at most 4) B-frames between\n"
            "MPEG-4 key frames.\n");
    return 2;
}

// Accepts only a whole decimal string from 0 to 1000000. An empty text, trailing characters such
// as "10x" or a negative number all fail, and *out is then left unchanged.
bool number(const char* text, int32_t* out)
{
    TVK_TRACE();
    char* end = nullptr;
    const long v = strtol(text, &end, 10);
    if (!*text || *end || v < 0 || v > 1000000)
        return false;
    *out = (int32_t)v;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    TVK_TRACE();
    // The output path must come first, so anything starting with '-' in that place is taken as a
    // misplaced option.
    if (argc < 2 || argv[1][0] == '-')
        return usage();
    TestVideoSpec video;
    for (int i = 2; i < argc; ++i) {
        const char* a = argv[i];
        // When an option is last, its value is "", which number and sscanf both reject, so a
        // missing value ends in usage.
        const char* v = i + 1 < argc ? argv[i + 1] : "";
        bool ok = true;
        if (!strcmp(a, "--size")) {
            // Sizes get no range check here; writeTestVideo refuses a zero or negative width or
            // height later.
            ok = sscanf(v, "%dx%d", &video.width, &video.height) == 2;
            // Skips the value just used; --mpeg4 and --silent take no value and so do not skip.
            ++i;
        } else if (!strcmp(a, "--frames")) {
            ok = number(v, &video.frames);
            ++i;
        } else if (!strcmp(a, "--fps")) {
            ok = number(v, &video.fps);
            ++i;
        } else if (!strcmp(a, "--rate")) {
            ok = number(v, &video.audioRate);
            ++i;
        } else if (!strcmp(a, "--channels")) {
            ok = number(v, &video.audioChannels);
            ++i;
        } else if (!strcmp(a, "--tone")) {
            int32_t hz = 0;
            ok = number(v, &hz);
            video.toneHz = (float)hz;
            ++i;
        } else if (!strcmp(a, "--amplitude")) {
            // Capped at 32767 so that the amplitude fits a 16-bit sample.
            ok = number(v, &video.amplitude) && video.amplitude <= 32767;
            ++i;
        } else if (!strcmp(a, "--mpeg4")) {
            video.codec = TestVideoSpec::CODEC_MPEG4;
        } else if (!strcmp(a, "--bframes")) {
            ok = number(v, &video.bFrames) && video.bFrames <= 4;
            ++i;
        } else if (!strcmp(a, "--silent")) {
            // Options apply in order, so a --rate given after --silent turns the sound back on.
            video.audioRate = 0;
        } else {
            ok = false;
        }
        if (!ok) {
            fprintf(stderr, "videomaker: bad argument '%s'\n", a);
            return usage();
        }
    }
    try {
        writeTestVideo(argv[1], video);
    } catch (TVK::Exception& e) {
        fprintf(stderr, "videomaker: %s\n", e.getMessage());
        // The exit status is 1 for a failed write, 2 for bad arguments and 0 otherwise.
        return 1;
    }
    return 0;
}
