#ifndef ROVODIZ_FLASHSPRITE_H
#define ROVODIZ_FLASHSPRITE_H

#include "point.h"
#include "sprite.h"

#include "tvk2/str.h"

#include <cstdint>

class FlashMovieHost;

// A sprite whose picture is the current frame of a movie (logos, cut-scenes,
// the difference circles), played by our own player (MoviePlayer) over the
// subset of the format that the game's movies use. The movie starts playing
// at construction; its owner calls update with the frame time, which
// advances the movie at its own rate and redraws the picture. Frames number
// from 0. The sprite owns its host and through it the movie and its pixels.
class FlashSprite : public Sprite {
public:
    // The movie is read through the application's resource chain. An unknown
    // name throws TVK::FatalErrorException "Resource %s not found", a damaged
    // movie TVK::BadStreamFormatException naming it; nothing is left behind.
    FlashSprite(const TVK::String& movieName, int32_t x, int32_t y, int32_t depth, bool transparent);
    ~FlashSprite() override;

    // Draws the first picture, so the sprite shows from the moment it is in
    // a mode.
    void onAddedToMode() override;
    // Resizes when a new scale is pending, advances the movie by the seconds,
    // redraws the picture and counts a loop when the frame went down.
    virtual void update(float seconds);

    bool isPlaying() const;
    void play();
    void stop();
    // Goes to frame 0 and stops.
    void rewind();
    // Goes to the frame and stops; a frame outside the movie changes nothing.
    void gotoFrame(int32_t frame);
    int32_t getCurrentFrame() const;
    int32_t getTotalFrames() const;
    // Goes to the label's frame and stops; true when that frame carries the
    // label. An unknown label answers false and changes nothing.
    bool gotoLabel(const TVK::String& label);
    // The current frame's label; "" when it has none.
    TVK::String getCurrentLabel() const;
    // How often the frame seen by update went down (a wrap or a jump back).
    int32_t getLoopCount() const { return m_nLoopCount; }
    // The picture's resolution becomes the movie size times the scale at the
    // next update (Sprite::setScale scales the drawn quad instead).
    void setMovieScale(float scale);
    float getMovieScale() const { return m_fMovieScale; }
    // The stage in pixels.
    Point getMovieSize() const;

    // Reads the movie now and parses it on a worker thread, so that the next
    // FlashSprite of the same name starts without that wait (it waits for the
    // worker if it has not finished). One movie is prepared at a time: a new
    // call lets go of the last one. An unknown name prepares nothing; a
    // damaged movie throws from the FlashSprite, as it would unprepared.
    static void prepareMovie(const TVK::String& movieName);
    // The prepared movie's worker has finished (also when nothing is pending).
    static bool isMovieReady();
    // Lets go of the prepared movie, after its worker has finished.
    static void dropPreparedMovie();

private:
    FlashMovieHost* m_pHost;    // owned
    bool m_bResizePending;
    float m_fMovieScale;
    int32_t m_nLastFrame;
    int32_t m_nLoopCount;
};

// Our player needs nothing installed: always true.
bool isFlashAvailable();

#endif
