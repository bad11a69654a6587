#ifndef ROVODIZ_MOVIEPLAYER_H
#define ROVODIZ_MOVIEPLAYER_H

#include "movieformat.h"

#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>
#include <map>

// Plays the root timeline of a parsed movie and draws its current frame.
// Needs the foundation only. Frames number from 0. The timeline advances by
// the seconds it is given, at the movie's rate, wraps from the last frame to
// frame 0, and runs each frame's actions when it enters the frame:
// - Stop and Play set the playing state; GotoFrame and GoToLabel jump
//   without changing it (a movie writes Goto then Play to go on playing);
//   the actions after a jump in the same list still run, and the target's
//   own actions run after them. At most MAX_JUMPS jumps follow from one
//   step, so movies that jump in a circle cannot hang the game.
// - Jumps to frames or labels that do not exist are ignored.
// The caller's jumps (gotoFrame, gotoLabel, rewind) stop the movie, then run
// the target frame's actions; callers play again when they want motion.
//
// Drawing: the stage is scaled uniformly to fit the target and centred
// (the host's "show all"); each object in ascending depth order, a shape
// with a bitmap fill as its bounds filled with the bitmap (nearest pixel,
// clamped at the bitmap's edges, or repeated), through the object's colour
// transform, blended over what lies below. Anything else draws nothing;
// masks are neither drawn nor clip what lies above them.
class MoviePlayer {
public:
    enum { MAX_JUMPS = 64, MAX_STEPS_PER_ADVANCE = 1000 };

    // At frame 0, playing; frame 0's actions have run.
    explicit MoviePlayer(const TVK::SmartPtr<MovieFile>& movie);

    const TVK::SmartPtr<MovieFile>& getMovie() const { return m_pMovie; }

    // While playing, steps one frame per 1 / rate seconds, the rest carried
    // to the next call. A rate of 0 never steps. At most
    // MAX_STEPS_PER_ADVANCE frames per call; time beyond is dropped.
    void advance(float seconds);
    // The next frame comes a full frame time after play.
    void play();
    void stop();
    bool isPlaying() const { return m_bPlaying; }
    // gotoFrame (0).
    void rewind();
    // Outside 0 .. count - 1: nothing happens, the movie keeps playing.
    void gotoFrame(int32_t frame);
    // False (nothing happens) for a label no frame carries; else the jump,
    // and true when the frame reached then carries the label.
    bool gotoLabel(const TVK::String& label);
    int32_t getCurrentFrame() const { return m_nFrame; }
    int32_t getTotalFrames() const { return m_pMovie->getFrameCount(); }
    // The current frame's first label; "" when it has none.
    TVK::String getCurrentLabel() const;
    // Grows whenever the picture may have changed.
    uint32_t getChangeCount() const { return m_nChanges; }
    // Objects on the display list now.
    int32_t getObjectCount() const { return (int32_t)m_display.size(); }

    // Draws the current frame into 32-bit pixels (little-endian words
    // 0xAARRGGBB: bytes B, G, R, A). transparent: the stage starts fully
    // transparent and keeps straight alpha; otherwise it starts opaque black.
    void render(uint8_t* pixels, int32_t width, int32_t height, int32_t pitch, bool transparent) const;

private:
    struct Placed {
        int32_t characterId = 0;
        MovieMatrix matrix;
        MovieColorTransform colorTransform;
        bool mask = false;
    };

    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Builds the display list of the frame (one step forward applies that
    // frame's changes; any other move rebuilds from frame 0), then runs its
    // actions and the jumps they make.
    void enterFrame(int32_t frame);
    void buildFrame(int32_t frame);
    void apply(const MovieFrame& frame);
    // -1 when the action does not jump.
    int32_t runActions(const MovieFrame& frame);
    void jump(int32_t frame);
    void drawObject(const Placed& object, uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
                    const MovieMatrix& stageToPixels) const;

    TVK::SmartPtr<MovieFile> m_pMovie;
    // Depth to object, drawn in ascending depth.
    std::map<int32_t, Placed> m_display;
    int32_t m_nFrame;
    bool m_bPlaying;
    double m_fTime;
    uint32_t m_nChanges;
};

#endif
