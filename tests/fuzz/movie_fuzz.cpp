// Movie parser and player on arbitrary bytes: a movie either parses, then
// plays, jumps and draws, or is refused with a format exception.

#include "movieformat.h"
#include "movieplayer.h"

#include "tvk2/error.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    static const uint8_t none = 0;
    try {
        TVK::SmartPtr<MovieFile> movie = MovieFile::parse(data ? data : &none, static_cast<int32_t>(size), "fuzz.swf");
        MoviePlayer player(movie);
        std::vector<uint8_t> pixels(32 * 24 * 4);
        player.render(pixels.data(), 32, 24, 32 * 4, true);
        player.advance(0.5f);
        player.gotoFrame(player.getTotalFrames() - 1);
        player.gotoLabel("step_01");
        player.play();
        player.advance(0.5f);
        player.render(pixels.data(), 32, 24, 32 * 4, false);
    } catch (const TVK::BadStreamFormatException&) {
    }
    return 0;
}
