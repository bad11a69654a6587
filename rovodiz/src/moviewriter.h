#ifndef ROVODIZ_MOVIEWRITER_H
#define ROVODIZ_MOVIEWRITER_H

#include "movieformat.h"

#include "tvk2/str.h"

#include <cstdint>
#include <vector>

namespace TVK {
class Stream;
}

// Writes movies in exactly the subset MovieFile reads (see there for the
// layout): the content tools make the game's logos, cut-scenes and circles
// with it, and the tests their fixtures. Calls append tags in order; the
// actions of a frame are collected and written as one DoAction just before
// its ShowFrame. Character ids count from 1 in the order of definition.
class MovieWriter {
public:
    // How addBitmap stores the pixels.
    enum {
        BITMAP_AUTO = 0,            // 24-bit when every pixel is opaque, else ARGB
        BITMAP_RGB24 = 1,           // DefineBitsLossless format 5
        BITMAP_RGB15 = 2,           // DefineBitsLossless format 4
        BITMAP_COLORMAPPED = 3,     // DefineBitsLossless format 3 (at most 256 colours)
        BITMAP_ARGB = 4,            // DefineBitsLossless2 format 5
        BITMAP_COLORMAPPED_ALPHA = 5 // DefineBitsLossless2 format 3
    };
    enum { VERSION = 8 };

    // width and height in pixels; frameRate in frames per second (8.8 fixed).
    MovieWriter(int32_t width, int32_t height, float frameRate);

    void setBackground(uint32_t rgb);
    // rgba: straight R G B A bytes, rows top to bottom. Returns the id. More
    // than 256 colours in a colour-mapped kind: TVK::BadParmException.
    int32_t addBitmap(int32_t width, int32_t height, const uint8_t* rgba, int32_t kind = BITMAP_AUTO);
    // A rectangle of the bitmap's size in pixels with its top-left at (0, 0),
    // filled with the bitmap (clipped). Returns the id.
    int32_t addBitmapShape(int32_t bitmapId, int32_t width, int32_t height);
    // A new object at the depth. matrix and colour transform may be null.
    void place(int32_t depth, int32_t characterId, const MovieMatrix* matrix = nullptr,
               const MovieColorTransform* colorTransform = nullptr);
    // Changes the object at the depth.
    void move(int32_t depth, const MovieMatrix* matrix, const MovieColorTransform* colorTransform);
    void remove(int32_t depth);
    void label(const TVK::String& name);
    void stopAction();
    void playAction();
    void gotoFrameAction(int32_t frame);
    void gotoLabelAction(const TVK::String& name);
    // Any tag, written as given (for tags outside the subset).
    void addTag(int32_t code, const uint8_t* body, int32_t size);
    // Ends the frame.
    void showFrame();
    int32_t getFrameCount() const { return m_nFrames; }

    // The whole movie: "CWS" with the body compressed, else "FWS". The
    // frame count is the number of showFrame calls.
    void save(TVK::Stream* out, bool compressed) const;
    // FileAccessException when the file cannot be written.
    void saveFile(const TVK::String& path, bool compressed) const;

private:
    void tag(int32_t code, const std::vector<uint8_t>& body);

    int32_t m_nWidth;
    int32_t m_nHeight;
    uint32_t m_nRate;
    int32_t m_nFrames;
    int32_t m_nNextId;
    std::vector<uint8_t> m_tags;
    std::vector<uint8_t> m_actions;
};

#endif
