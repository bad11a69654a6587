// Our movie player: the root timeline with its actions, and the pictures it
// draws.
#include "moviefixture.h"

#include "movieplayer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Ints rather than bytes, so EXPECT_EQ compares and prints numbers instead of characters.
typedef std::array<int, 4> RGBA;

// Renders the player's frame and reads it back as R G B A.
class Picture {
public:
    // Rows are packed with a stride of w * 4 bytes; the render's transparent flag is passed
    // through.
    Picture(const MoviePlayer& player, int32_t w, int32_t h, bool transparent)
        : m_nWidth(w), m_pixels((size_t)w * h * 4)
    {
        player.render(m_pixels.data(), w, h, w * 4, transparent);
    }
    RGBA at(int32_t x, int32_t y) const
    {
        const uint8_t* p = m_pixels.data() + ((size_t)y * m_nWidth + x) * 4;
        // The rendered buffer is in B G R A order; this swaps it back to R G B A.
        return {p[2], p[1], p[0], p[3]};
    }

private:
    // Needed to turn (x, y) into a row offset.
    int32_t m_nWidth;
    std::vector<uint8_t> m_pixels;
};

const RGBA BLACK = {0, 0, 0, 255};
const RGBA RED = {255, 0, 0, 255};
const RGBA GREEN = {0, 255, 0, 255};
const RGBA BLUE = {0, 0, 255, 255};
const RGBA WHITE = {255, 255, 255, 255};

// The frame each storyboard picture's grey names.
int32_t shownFrame(const MoviePlayer& player)
{
    // Storyboard pictures fill the stage, so pixel (1, 1) shows the frame's grey. Its red channel
    // is matched against the greys 40, 60, ... 180 of frames 0 to 7, and -1 means none matched.
    const RGBA p = Picture(player, 4, 4, false).at(1, 1);
    for (int32_t i = 0; i < 8; ++i) {
        if (p[0] == storyboardGrey(i))
            return i;
    }
    return -1;
}

TEST(MoviePlayerTest, TheTimelineStepsAtTheMovieRateAndWrapsToFrameZero)
{
    // At 10 frames a second one frame lasts 0.1 s; this storyboard is compressed, the next one
    // plain.
    MoviePlayer player(parseMovie(movieBytes(storyboardWriter(4, 4, 10.0f, {"", "", ""}, false), true)));
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(player.getTotalFrames(), 3);
    EXPECT_EQ(shownFrame(player), 0);
    // (seconds to advance, frame then)
    const std::vector<std::pair<float, int32_t>> steps = {
        {0.05f, 0}, {0.05f, 1}, {0.099f, 1}, {0.001f, 2}, {0.1f, 0}, {0.35f, 0}, {0.05f, 1}};
    // Leftover time carries across calls. For example, 0.05 + 0.05 reaches frame 1, and 0.099 +
    // 0.001 reaches frame 2. The step of 0.35 from frame 0 passes 1, 2 and 0 again, keeping 0.05,
    // so the next 0.05 gives frame 1.
    for (const auto& step : steps) {
        player.advance(step.first);
        EXPECT_EQ(player.getCurrentFrame(), step.second);
        EXPECT_EQ(shownFrame(player), step.second);
    }
}

TEST(MoviePlayerTest, AStopOnTheLastFrameHoldsIt)
{
    MoviePlayer player(parseMovie(movieBytes(storyboardWriter(4, 4, 10.0f, {"", "", ""}, true), false)));
    // 5 s would be 50 frame times, but the stop on frame 2 holds it there.
    player.advance(5.0f);
    EXPECT_EQ(player.getCurrentFrame(), 2);
    EXPECT_FALSE(player.isPlaying());
    player.advance(5.0f);
    EXPECT_EQ(player.getCurrentFrame(), 2);
    // Playing again wraps after a full frame time.
    player.play();
    player.advance(0.05f);
    // Half a frame time after play still shows frame 2.
    EXPECT_EQ(player.getCurrentFrame(), 2);
    player.advance(0.05f);
    EXPECT_EQ(player.getCurrentFrame(), 0);
    EXPECT_TRUE(player.isPlaying());
}

// advance(0.3) takes three frame times, from frame 0 to frame 3. Frame 3's actions then set the
// frame and the playing state within the same call. Targets that are unknown or past frame 4 are
// ignored.
TEST(MoviePlayerTest, FrameActionsJumpAndSetThePlayingState)
{
    // Frames 0 to 4; frame 2 carries the label "loop". (actions of frame 3,
    // frame after one step from 3, playing then)
    struct Case {
        const char* what;
        // The string is a label, or a frame number read with stoi.
        std::vector<std::pair<int32_t, std::string>> actions;  // (code, label or frame)
        int32_t frameAfter;
        bool playing;
    };
    const Case cases[] = {
        {"goto and play", {{MOVIE_ACTION_GOTO_FRAME, "1"}, {MOVIE_ACTION_PLAY, ""}}, 1, true},
        {"goto label and stop", {{MOVIE_ACTION_GOTO_LABEL, "loop"}, {MOVIE_ACTION_STOP, ""}}, 2, false},
        {"goto keeps playing", {{MOVIE_ACTION_GOTO_FRAME, "0"}}, 0, true},
        {"unknown label ignored", {{MOVIE_ACTION_GOTO_LABEL, "nowhere"}}, 3, true},
        {"frame past the end ignored", {{MOVIE_ACTION_GOTO_FRAME, "40"}}, 3, true},
        {"stop", {{MOVIE_ACTION_STOP, ""}}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MovieWriter writer(4, 4, 10.0f);
        for (int32_t f = 0; f < 5; ++f) {
            // A label written before showFrame names the frame being built, here frame 2.
            if (f == 2)
                writer.label("loop");
            // Actions are only written into frame 3.
            for (size_t i = 0; f == 3 && i < c.actions.size(); ++i) {
                const auto& a = c.actions[i];
                if (a.first == MOVIE_ACTION_GOTO_FRAME)
                    writer.gotoFrameAction(std::stoi(a.second));
                else if (a.first == MOVIE_ACTION_GOTO_LABEL)
                    writer.gotoLabelAction(a.second.c_str());
                else if (a.first == MOVIE_ACTION_PLAY)
                    writer.playAction();
                else
                    writer.stopAction();
            }
            writer.showFrame();
        }
        MoviePlayer player(parseMovie(movieBytes(writer, false)));
        player.advance(0.3f);
        EXPECT_EQ(player.getCurrentFrame(), c.frameAfter);
        EXPECT_EQ(player.isPlaying(), c.playing);
    }
}

TEST(MoviePlayerTest, FramesThatJumpToEachOtherCannotHangThePlayer)
{
    MovieWriter writer(4, 4, 10.0f);
    writer.gotoFrameAction(1);
    writer.showFrame();
    writer.gotoFrameAction(0);
    writer.showFrame();
    MoviePlayer player(parseMovie(movieBytes(writer, false)));
    player.advance(0.1f);
    player.gotoFrame(1);
    // 1e9 s is 1e10 frame times at this rate. The test only needs advance to return with a valid
    // frame.
    player.advance(1.0e9f);
    EXPECT_GE(player.getCurrentFrame(), 0);
    EXPECT_LE(player.getCurrentFrame(), 1);
}

TEST(MoviePlayerTest, TheCallersJumpsStopTheMovie)
{
    // Four storyboard frames, then frame 4, which has no picture of its own and only a play
    // action.
    MovieWriter writer = storyboardWriter(4, 4, 10.0f, {"step_01", "", "step_02", "step_02b"}, false);
    writer.playAction();    // frame 4 plays on when jumped to
    writer.showFrame();
    MoviePlayer player(parseMovie(movieBytes(writer, false)));

    // gotoLabel returns true for a known label, jumps, shows the frame and stops the movie.
    EXPECT_TRUE(player.gotoLabel("step_02"));
    EXPECT_EQ(player.getCurrentFrame(), 2);
    EXPECT_EQ(player.getCurrentLabel(), "step_02");
    EXPECT_EQ(shownFrame(player), 2);
    EXPECT_FALSE(player.isPlaying());
    player.advance(1.0f);
    EXPECT_EQ(player.getCurrentFrame(), 2);

    player.play();
    // One frame time takes it from frame 2 to frame 3, labelled step_02b.
    player.advance(0.1f);
    EXPECT_EQ(player.getCurrentLabel(), "step_02b");
    // An unknown label returns false and leaves the frame and the playing state as they were.
    EXPECT_FALSE(player.gotoLabel("step_03"));
    EXPECT_EQ(player.getCurrentFrame(), 3);
    EXPECT_TRUE(player.isPlaying());
    // With 5 frames, 5 and -1 are out of range and are ignored without stopping the movie.
    player.gotoFrame(5);
    player.gotoFrame(-1);
    EXPECT_EQ(player.getCurrentFrame(), 3);
    EXPECT_TRUE(player.isPlaying());

    player.gotoFrame(1);
    // Frame 1 has no label, so the current label is empty.
    EXPECT_EQ(player.getCurrentLabel(), "");
    EXPECT_EQ(shownFrame(player), 1);
    EXPECT_FALSE(player.isPlaying());
    // The target's own actions run.
    player.gotoFrame(4);
    // The jump stopped the movie, but frame 4's play action ran on arrival.
    EXPECT_TRUE(player.isPlaying());
    player.rewind();
    EXPECT_EQ(player.getCurrentFrame(), 0);
    EXPECT_EQ(shownFrame(player), 0);
    EXPECT_FALSE(player.isPlaying());
}

// A 2 x 2 picture: red, green / blue, white.
std::vector<uint8_t> quadrants()
{
    // Row-major R G B A, top row first.
    return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
}

TEST(MoviePlayerTest, BitmapsAreDrawnWhereTheirMatrixPlacesThem)
{
    struct Case {
        const char* what;
        MovieMatrix matrix;
        // (x, y, colour) on an 8 x 8 stage drawn at 8 x 8.
        std::vector<std::pair<std::pair<int, int>, RGBA>> expected;
    };
    MovieMatrix moved;
    moved.tx = 3 * 20.0f;
    moved.ty = 1 * 20.0f;
    MovieMatrix doubled;
    doubled.a = doubled.d = 2.0f;
    MovieMatrix turned;     // a quarter turn clockwise on the screen, then right by 2 pixels
    turned.a = turned.d = 0.0f;
    turned.b = 1.0f;
    turned.c = -1.0f;
    turned.tx = 2 * 20.0f;
    // The 8 x 8 stage is drawn at 8 x 8, one screen pixel per stage pixel, and translations are in
    // twips (20 a pixel). For the turn, x' = a x + c y + tx and y' = b x + d y. Red's centre (0.5,
    // 0.5) goes to (-0.5 + 2, 0.5), pixel (1, 0), and blue's (0.5, 1.5) goes to (0.5, 0.5), pixel
    // (0, 0).
    const Case cases[] = {
        {"identity", MovieMatrix(), {{{0, 0}, RED}, {{1, 0}, GREEN}, {{0, 1}, BLUE}, {{1, 1}, WHITE}, {{2, 0}, BLACK}}},
        {"moved", moved, {{{3, 1}, RED}, {{4, 1}, GREEN}, {{3, 2}, BLUE}, {{4, 2}, WHITE}, {{0, 0}, BLACK}}},
        {"doubled", doubled, {{{1, 1}, RED}, {{2, 1}, GREEN}, {{3, 3}, WHITE}, {{1, 2}, BLUE}, {{4, 4}, BLACK}}},
        {"turned", turned, {{{1, 0}, RED}, {{1, 1}, GREEN}, {{0, 0}, BLUE}, {{0, 1}, WHITE}, {{2, 0}, BLACK}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MovieWriter writer(8, 8, 10.0f);
        const std::vector<uint8_t> pixels = quadrants();
        const int32_t shape = writer.addBitmapShape(writer.addBitmap(2, 2, pixels.data()), 2, 2);
        // Depth 1; the matrix is the only transform.
        writer.place(1, shape, &c.matrix);
        writer.showFrame();
        MoviePlayer player(parseMovie(movieBytes(writer, false)));
        const Picture picture(player, 8, 8, false);
        for (const auto& e : c.expected)
            EXPECT_EQ(picture.at(e.first.first, e.first.second), e.second)
                << "at " << e.first.first << ", " << e.first.second;
    }
}

TEST(MoviePlayerTest, ColourTransformsAlphaAndDepthDecideTheBlend)
{
    MovieWriter writer(4, 2, 10.0f);
    const std::vector<uint8_t> red = solidRGBA(4, 2, 255, 0, 0);
    const std::vector<uint8_t> blue = solidRGBA(2, 2, 0, 0, 255, 128);
    const int32_t redShape = writer.addBitmapShape(writer.addBitmap(4, 2, red.data()), 4, 2);
    const int32_t blueShape = writer.addBitmapShape(writer.addBitmap(2, 2, blue.data()), 2, 2);
    MovieColorTransform darker;
    darker.mul[0] = 128;
    MovieMatrix right;
    right.tx = 2 * 20.0f;
    // Blue above red on the left; on the right blue under a darkened red.
    writer.place(2, blueShape);
    writer.place(1, redShape);
    writer.place(3, redShape, &right, &darker);
    writer.place(0, blueShape, &right);
    writer.showFrame();
    writer.remove(2);
    writer.showFrame();
    MoviePlayer player(parseMovie(movieBytes(writer, false)));

    for (bool transparent : {false, true}) {
        const Picture picture(player, 4, 2, transparent);
        // On the left the blue of alpha 128 is over full red: red 255 x 127/255 = 127 and blue
        // 128. On the right the darkened red is opaque and hides the blue under it: 255 x 128/256
        // = 127. The stage is fully covered, so both kinds of target agree.
        EXPECT_EQ(picture.at(0, 0), (RGBA{127, 0, 128, 255}));
        EXPECT_EQ(picture.at(3, 1), (RGBA{127, 0, 0, 255}));
    }
    // Frame 1 removed depth 2, so the left shows plain red.
    player.advance(0.1f);
    EXPECT_EQ(Picture(player, 4, 2, false).at(0, 0), RED);

    // Half-transparent blue alone: straight alpha on a transparent stage.
    MovieWriter lone(2, 2, 10.0f);
    lone.place(1, lone.addBitmapShape(lone.addBitmap(2, 2, blue.data()), 2, 2));
    lone.showFrame();
    MoviePlayer single(parseMovie(movieBytes(lone, false)));
    // A transparent target keeps straight alpha 128. An opaque one blends onto black, giving blue
    // 255 x 128/255 = 128.
    EXPECT_EQ(Picture(single, 2, 2, true).at(1, 1), (RGBA{0, 0, 255, 128}));
    EXPECT_EQ(Picture(single, 2, 2, false).at(1, 1), (RGBA{0, 0, 128, 255}));
}

TEST(MoviePlayerTest, AMaskIsNotDrawnAsAPicture)
{
    // A mask placed over a picture used to be drawn over it in full.
    MovieWriter writer(4, 2, 10.0f);
    const std::vector<uint8_t> red = solidRGBA(4, 2, 255, 0, 0);
    const std::vector<uint8_t> blue = solidRGBA(4, 2, 0, 0, 255);
    writer.place(1, writer.addBitmapShape(writer.addBitmap(4, 2, red.data()), 4, 2));
    const int32_t mask = writer.addBitmapShape(writer.addBitmap(4, 2, blue.data()), 4, 2);
    // PlaceObject2 with character, ratio, name and clip depth: depth 2,
    // ratio 5, name "m", clipping depths up to 3.
    const uint8_t place[] = {0x72, 2, 0, (uint8_t)mask, 0, 5, 0, 'm', 0, 3, 0};
    writer.addTag(MOVIE_TAG_PLACE_OBJECT2, place, sizeof place);
    writer.showFrame();
    MoviePlayer player(parseMovie(movieBytes(writer, false)));
    // The mask still counts as a placed object even though it is not drawn.
    EXPECT_EQ(player.getObjectCount(), 2);
    const Picture picture(player, 4, 2, false);
    // Red everywhere shows the blue mask picture was not painted over it.
    EXPECT_EQ(picture.at(0, 0), RED);
    EXPECT_EQ(picture.at(3, 1), RED);
}

TEST(MoviePlayerTest, TheStageIsScaledToFitAndCentred)
{
    MovieWriter writer(2, 2, 10.0f);
    const std::vector<uint8_t> pixels = quadrants();
    writer.place(1, writer.addBitmapShape(writer.addBitmap(2, 2, pixels.data()), 2, 2));
    writer.showFrame();
    MoviePlayer player(parseMovie(movieBytes(writer, false)));

    // A 2 x 2 stage in a 4 x 4 target scales by 2, so stage pixel (1, 1), white, covers (2..3,
    // 2..3).
    const Picture twice(player, 4, 4, true);
    EXPECT_EQ(twice.at(1, 1), RED);
    EXPECT_EQ(twice.at(2, 1), GREEN);
    EXPECT_EQ(twice.at(3, 3), WHITE);
    // A wider target keeps the aspect: one transparent column each side.
    const Picture wide(player, 4, 2, true);
    EXPECT_EQ(wide.at(0, 0), (RGBA{0, 0, 0, 0}));
    EXPECT_EQ(wide.at(1, 0), RED);
    EXPECT_EQ(wide.at(2, 1), WHITE);
    EXPECT_EQ(wide.at(3, 1), (RGBA{0, 0, 0, 0}));
}

} // namespace
