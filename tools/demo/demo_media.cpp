// The demo's media corner: a generated movie and a generated video.
#include "demo_media.h"

#include "flashsprite.h"
#include "gameapp.h"
#include "gamemode.h"
#include "moviewriter.h"
#include "videosprite.h"
#include "videowriter.h"

#include "tvk2/error.h"
#include "tvk2/memstream.h"
#include "tvk2/resource.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The movie resource is registered and opened under this one name, so both uses must stay equal.
const char* const MOVIE_NAME = "demo-movie.swf";
const int32_t STAGE_W = 160;
const int32_t STAGE_H = 120;
const int32_t DISC = 32;
const int32_t MOVIE_FRAMES = 24;

// Clamps before truncating, so out-of-range products saturate instead of wrapping; for example
// 300.0 gives 255 and -4.0 gives 0.
uint8_t toByte(float v)
{
    return (uint8_t)std::max(0.0f, std::min(255.0f, v));
}

// A rounded panel, opaque inside and fading at its rim, in the given tint.
std::vector<uint8_t> panel(uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> rgba;
    rgba.reserve((size_t)STAGE_W * STAGE_H * 4);
    for (int32_t y = 0; y < STAGE_H; ++y) {
        for (int32_t x = 0; x < STAGE_W; ++x) {
            // Distance outside a rectangle inset by the corner radius.
            const float dx = std::max(0.0f, std::fabs(x + 0.5f - STAGE_W / 2.0f) - (STAGE_W / 2.0f - 16.0f));
            // Both distances are zero inside a rectangle inset by 16 pixels; at the corner pixel
            // (0,0) each is 15.5.
            const float dy = std::max(0.0f, std::fabs(y + 0.5f - STAGE_H / 2.0f) - (STAGE_H / 2.0f - 16.0f));
            // Coverage is 16 minus the distance to the inset rectangle, clamped to 0..1, so the
            // rim fades over one pixel; the corner pixel lies about 21.9 away and gets 0.
            const float cover = std::max(0.0f, std::min(1.0f, 16.0f - std::sqrt(dx * dx + dy * dy)));
            // Brightness runs from 1.0 on the top line down to just above 0.6 on the bottom line.
            const float shade = 0.6f + 0.4f * (1.0f - (float)y / STAGE_H);
            rgba.insert(rgba.end(), {toByte(r * shade), toByte(g * shade), toByte(b * shade), toByte(220.0f * cover)});
        }
    }
    return rgba;
}

// A white disc with a dark bar, so that its turning shows.
std::vector<uint8_t> disc()
{
    std::vector<uint8_t> rgba;
    for (int32_t y = 0; y < DISC; ++y) {
        for (int32_t x = 0; x < DISC; ++x) {
            const float dx = x + 0.5f - DISC / 2.0f, dy = y + 0.5f - DISC / 2.0f;
            // The same one-pixel fade as the panel rim, at a radius of 16 from the disc centre.
            const float cover = std::max(0.0f, std::min(1.0f, DISC / 2.0f - std::sqrt(dx * dx + dy * dy)));
            // The bar reaches the right edge but stops 12 pixels left of centre, so it is
            // one-sided and a half turn looks different from no turn.
            const bool bar = std::fabs(dy) < 3.0f && dx > -12.0f;
            const uint8_t v = bar ? 40 : 245;
            rgba.insert(rgba.end(), {v, v, v, toByte(255.0f * cover)});
        }
    }
    return rgba;
}

// Two storyboard steps on panels; a disc circles the stage, turning, with
// its tint cycling. Exercises bitmaps with alpha, placing, moving with a
// matrix and a colour transform, removing, labels and the loop.
std::vector<uint8_t> demoMovie()
{
    TVK_TRACE();
    MovieWriter writer(STAGE_W, STAGE_H, 12.0f);
    const std::vector<uint8_t> blue = panel(70, 110, 200), green = panel(60, 170, 90), round = disc();
    const int32_t bluePanel = writer.addBitmapShape(writer.addBitmap(STAGE_W, STAGE_H, blue.data()), STAGE_W, STAGE_H);
    const int32_t greenPanel =
        writer.addBitmapShape(writer.addBitmap(STAGE_W, STAGE_H, green.data()), STAGE_W, STAGE_H);
    const int32_t discShape = writer.addBitmapShape(writer.addBitmap(DISC, DISC, round.data()), DISC, DISC);
    for (int32_t f = 0; f < MOVIE_FRAMES; ++f) {
        // One full lap over the 24 frames; frame 6 gives a quarter turn.
        const float angle = 2.0f * (float)M_PI * f / MOVIE_FRAMES;
        // Turn about the disc's centre, then put the centre on a circle;
        // in twips.
        const float cx = (STAGE_W / 2.0f + 40.0f * std::cos(angle)) * 20.0f;
        // The vertical radius of 30 is smaller than the horizontal 40, so the path is an ellipse.
        const float cy = (STAGE_H / 2.0f + 30.0f * std::sin(angle)) * 20.0f;
        const float half = DISC / 2.0f * 20.0f;
        MovieMatrix m;
        // The rotation angle is twice the lap angle, so the disc turns twice per lap.
        m.a = m.d = std::cos(2.0f * angle);
        m.b = std::sin(2.0f * angle);
        m.c = -m.b;
        // Subtracts the rotated offset of the disc centre so that the centre lands on (cx, cy); at
        // frame 0 the rotation is identity and tx is cx minus half.
        m.tx = cx - (m.a * half + m.c * half);
        m.ty = cy - (m.b * half + m.d * half);
        MovieColorTransform tint;
        // Red and green multipliers swing between 128 and 255; for example cos 1 gives 255 and cos
        // -1 gives 128. Blue is left as it is.
        tint.mul[0] = 128 + (int32_t)(127.0f * (0.5f + 0.5f * std::cos(angle)));
        tint.mul[1] = 128 + (int32_t)(127.0f * (0.5f + 0.5f * std::sin(angle)));
        // Depth 2 keeps the disc above the panel at depth 1.
        if (f == 0) {
            writer.place(1, bluePanel);
            writer.place(2, discShape, &m, &tint);
            writer.label("step_01");
        } else if (f == MOVIE_FRAMES / 2) {
            writer.remove(1);
            writer.place(1, greenPanel);
            writer.move(2, &m, &tint);
            writer.label("step_02");
        } else {
            writer.move(2, &m, &tint);
        }
        writer.showFrame();
    }
    TVK::MemStream out;
    writer.save(&out, true);
    return std::vector<uint8_t>(out.getData(), out.getData() + out.getSize());
}

class MediaMode : public GameMode {
public:
    explicit MediaMode(GameApp& app) : GameMode(GameApp::MODE_SEE_THROUGH | GameApp::MODE_UPDATE_BELOW)
    {
        TVK_TRACE();
        const std::vector<uint8_t> bytes = demoMovie();
        // The bytes vector dies when the constructor returns, while the resource is built over
        // this separate heap block.
        void* data = malloc(bytes.size());
        if (!data)
            TVK_THROW(TVK::FatalErrorException, "demo: out of memory for the movie");
        memcpy(data, bytes.data(), bytes.size());
        TVK::MemoryResourceProvider* provider = new TVK::MemoryResourceProvider();
        provider->addResource(MOVIE_NAME,
                              TVK::SmartPtr<TVK::Resource>(new TVK::Resource((int32_t)bytes.size(), data, true)));
        // The provider is added before the sprite that opens the movie by MOVIE_NAME is created.
        app.addResourceProvider(provider, true);
        m_movie = new FlashSprite(MOVIE_NAME, 600, 400, 6, true);
        addSprite(m_movie);

        // Any engine exception leaves m_video unset, and the mode keeps running with the movie
        // alone.
        try {
            m_video = openVideo();
            m_video->setPosition(650, 10);
            m_video->setDepth(6);
            addSprite(m_video);
        } catch (TVK::Exception& e) {
            GameApp::log("demo: no video: %s\n", e.getMessage());
        }
    }

    void update(float dt) override
    {
        TVK_TRACE();
        m_movie->update(dt);
        // m_video stays null when opening the video failed.
        if (m_video)
            m_video->update(dt);
    }

private:
    // A looping test video with a quiet tone. The file goes as soon as the
    // decoder holds it open, so nothing is left behind.
    static TVK::SmartPtr<VideoSprite> openVideo()
    {
        TVK_TRACE();
        // mkdtemp rewrites the trailing XXXXXX in place, so the name must be a writable array.
        char folder[] = "/tmp/dravonik-demo-XXXXXX";
        if (!mkdtemp(folder))
            TVK_THROW(TVK::FileAccessException, "cannot make a temporary folder for the video");
        const std::string path = std::string(folder) + "/demo-video.avi";
        TVK::SmartPtr<VideoSprite> video;
        try {
            TestVideoSpec shape;
            shape.width = 128;
            shape.height = 96;
            shape.frames = 30;
            shape.amplitude = 3000;
            writeTestVideo(path.c_str(), shape);
            video = new VideoSprite(path.c_str());
        } catch (...) {
            // Cleanup on failure before rethrowing; the file may not exist yet, and rmdir succeeds
            // only once the folder is empty.
            unlink(path.c_str());
            rmdir(folder);
            throw;
        }
        // The file is unlinked before the folder, since rmdir needs an empty folder.
        unlink(path.c_str());
        rmdir(folder);
        video->setLoop(true);
        video->setVolume(0.5f);
        return video;
    }

    TVK::SmartPtr<FlashSprite> m_movie;
    TVK::SmartPtr<VideoSprite> m_video;
};

} // namespace

GameMode* createMediaDemoMode(GameApp& app)
{
    TVK_TRACE();
    return new MediaMode(app);
}
