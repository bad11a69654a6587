#ifndef ROVODIZ_FLASHSPRITE_IMPL_H
#define ROVODIZ_FLASHSPRITE_IMPL_H

#include "movieformat.h"
#include "movieplayer.h"
#include "point.h"

#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>
#include <memory>
#include <vector>

class Image;

// Hosts one movie for a FlashSprite: reads it through the application's
// resource chain (packs and folders alike), owns the player and the 32-bit
// picture it draws into, and wraps that picture as an engine image (masks
// red 0xFF0000, green 0xFF00, blue 0xFF, alpha 0xFF000000 when transparent,
// else none). The image is a view of the host's pixels: it stays valid only
// while the host lives and shows each new drawing.
class FlashMovieHost {
public:
    // The name is resolved without an extension list; an unknown name throws
    // TVK::FatalErrorException "Resource %s not found", a damaged movie
    // TVK::BadStreamFormatException. Logs one line per kind of tag skipped.
    FlashMovieHost(const TVK::String& movieName, bool transparent);
    ~FlashMovieHost();

    MoviePlayer& getPlayer() { return *m_pPlayer; }
    const TVK::SmartPtr<MovieFile>& getMovie() const { return m_pMovie; }
    // The stage in pixels.
    Point getMovieSize() const;
    // The picture becomes the movie size times the scale (each truncated, at
    // least 1 and at most MovieFile::MAX_STAGE_SIZE) at the next draw.
    void resize(float scale);
    int32_t getPictureWidth() const { return m_nWidth; }
    int32_t getPictureHeight() const { return m_nHeight; }
    // Draws the current frame when it or the size changed since the last
    // draw, and answers the image over the picture.
    TVK::SmartPtr<Image> draw();

private:
    FlashMovieHost(const FlashMovieHost&) = delete;
    FlashMovieHost& operator=(const FlashMovieHost&) = delete;

    TVK::SmartPtr<MovieFile> m_pMovie;
    MoviePlayer* m_pPlayer;     // owned
    bool m_bTransparent;
    int32_t m_nWidth;
    int32_t m_nHeight;
    // Not cleared: every draw writes the whole picture before it is shown.
    std::unique_ptr<uint8_t[]> m_pixels;
    TVK::SmartPtr<Image> m_pImage;
    bool m_bDrawn;
    uint32_t m_nDrawnChange;
};

#endif
