#ifndef ROVODIZ_MOVIEFORMAT_H
#define ROVODIZ_MOVIEFORMAT_H

#include "tvk2/hash.h"
#include "tvk2/list.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <cstdint>
#include <memory>
#include <vector>

// The movie format the cut-scenes, logos and difference circles are stored
// in, as far as our own player reads it. Needs the foundation only, so that
// the fuzz build can take it without the engine.

// Tag codes of the subset; every other code is skipped.
enum {
    MOVIE_TAG_END = 0,
    MOVIE_TAG_SHOW_FRAME = 1,
    MOVIE_TAG_DEFINE_SHAPE = 2,
    MOVIE_TAG_SET_BACKGROUND = 9,
    MOVIE_TAG_DO_ACTION = 12,
    MOVIE_TAG_DEFINE_LOSSLESS = 20,
    MOVIE_TAG_DEFINE_SHAPE2 = 22,
    MOVIE_TAG_PLACE_OBJECT2 = 26,
    MOVIE_TAG_REMOVE_OBJECT2 = 28,
    MOVIE_TAG_DEFINE_SHAPE3 = 32,
    MOVIE_TAG_DEFINE_LOSSLESS2 = 36,
    MOVIE_TAG_FRAME_LABEL = 43
};

// Action codes of the subset; a code of 0x80 or more carries a UI16 length.
enum {
    MOVIE_ACTION_END = 0x00,
    MOVIE_ACTION_PLAY = 0x06,
    MOVIE_ACTION_STOP = 0x07,
    MOVIE_ACTION_GOTO_FRAME = 0x81,
    MOVIE_ACTION_GOTO_LABEL = 0x8C
};

// An affine map in twips: x' = a x + c y + tx, y' = b x + d y + ty.
struct MovieMatrix {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    // this after inner: the map p -> this(inner(p)).
    MovieMatrix after(const MovieMatrix& inner) const;
    // False (and the identity) when the map is singular.
    bool invert(MovieMatrix* inverse) const;
};

// Colour transform with alpha: c' = c * mul / 256 + add, clamped to 0..255;
// channels in the order red, green, blue, alpha.
struct MovieColorTransform {
    int32_t mul[4] = {256, 256, 256, 256};
    int32_t add[4] = {0, 0, 0, 0};
};

// A rectangle in twips, as the format stores it.
struct MovieRect {
    int32_t xMin = 0;
    int32_t xMax = 0;
    int32_t yMin = 0;
    int32_t yMax = 0;
};

// A lossless bitmap, decoded to straight (not premultiplied) R G B A bytes,
// rows top to bottom without padding.
class MovieBitmap : public TVK::RefCountedObject {
public:
    MovieBitmap(int32_t id, int32_t width, int32_t height);

    int32_t getId() const { return m_nId; }
    int32_t getWidth() const { return m_nWidth; }
    int32_t getHeight() const { return m_nHeight; }
    uint8_t* getPixels() { return m_pixels.get(); }
    const uint8_t* getPixels() const { return m_pixels.get(); }

private:
    int32_t m_nId;
    int32_t m_nWidth;
    int32_t m_nHeight;
    // Not cleared: the decoder writes every pixel.
    std::unique_ptr<uint8_t[]> m_pixels;
};

// A shape, of which the player draws only the one kind the movies use: its
// bounds filled with a bitmap. Any other shape is kept (so that placing it
// is no error) and draws nothing.
class MovieShape : public TVK::RefCountedObject {
public:
    MovieShape() {}

    int32_t id = 0;
    MovieRect bounds;
    // A bitmap id of 0xFFFF (the format's "no bitmap") also draws nothing.
    bool bitmapFill = false;
    bool repeat = false;
    int32_t bitmapId = 0;
    // Bitmap pixels to shape twips.
    MovieMatrix fillMatrix;
};

// A change of the display list: place a character at a depth, change what
// stands there, or remove it.
struct MovieCommand {
    enum { PLACE = 0, REMOVE = 1 };

    int32_t type = PLACE;
    int32_t depth = 0;
    // PLACE: move = change the object at the depth; without it a new object
    // replaces whatever stood there.
    bool move = false;
    bool hasCharacter = false;
    int32_t characterId = 0;
    bool hasMatrix = false;
    MovieMatrix matrix;
    bool hasColorTransform = false;
    MovieColorTransform colorTransform;
    // The object is a mask (it has a clip depth): masks are not drawn.
    bool mask = false;
};

struct MovieAction {
    enum { PLAY = 0, STOP = 1, GOTO_FRAME = 2, GOTO_LABEL = 3 };

    int32_t type = PLAY;
    int32_t frame = 0;
    TVK::String label;
};

// One frame of the root timeline: the display-list changes that build it,
// its labels, and the actions run when it is shown.
class MovieFrame : public TVK::RefCountedObject {
public:
    TVK::List<MovieCommand> commands;
    TVK::List<MovieAction> actions;
    TVK::List<TVK::String> labels;
};

// A whole movie, parsed from its bytes. Layout read ("FWS" plain, "CWS" with
// everything after byte 8 zlib-compressed; little-endian):
//   header   signature[3] version:UI8 fileLength:UI32
//   body     frame RECT (twips), rate:UI16 (8.8 fixed), frameCount:UI16,
//            then tags until End: UI16 code << 6 | length (63: UI32 length
//            follows) and the length's bytes.
// The root timeline's frames end at ShowFrame tags and number from 0. The
// subset: SetBackgroundColor, FrameLabel, DoAction (Play, Stop, GotoFrame,
// GoToLabel), DefineBitsLossless/Lossless2 (colour-mapped, 15- and 24-bit,
// and ARGB), DefineShape/2/3 (a bitmap fill is drawn), PlaceObject2 and
// RemoveObject2. Other tags are skipped and counted.
//
// A damaged movie throws TVK::BadStreamFormatException naming the movie,
// the byte offset (in the uncompressed body for "CWS") and what was wrong;
// sizes and counts are checked against the bytes present before anything is
// allocated for them.
class MovieFile : public TVK::RefCountedObject {
public:
    // Limits that keep a damaged header from asking for huge pictures.
    enum { MAX_STAGE_SIZE = 4096, MAX_BITMAP_PIXELS = 4096 * 4096 };

    static TVK::SmartPtr<MovieFile> parse(const uint8_t* data, int32_t size, const TVK::String& name);

    const TVK::String& getName() const { return m_sName; }
    int32_t getVersion() const { return m_nVersion; }
    bool isCompressed() const { return m_bCompressed; }
    const MovieRect& getFrameRect() const { return m_frameRect; }
    // In pixels: each edge divided by 20 and truncated, then subtracted.
    int32_t getWidth() const;
    int32_t getHeight() const;
    float getFrameRate() const { return m_fFrameRate; }
    // The header's count; frames the tags do not fill are empty.
    int32_t getFrameCount() const { return m_nFrameCount; }
    // 0xRRGGBB; black when the movie sets none.
    uint32_t getBackgroundColor() const { return m_nBackground; }
    // Index 0 .. getFrameCount() - 1.
    TVK::SmartPtr<MovieFrame> getFrame(int32_t index) const;
    // The frames the tags fill; those after them are empty.
    int32_t getFilledFrameCount() const { return (int32_t)m_frames.size(); }
    // -1 when no frame carries the label; of several the first.
    int32_t findLabel(const TVK::String& label) const;
    // Null when not defined.
    TVK::SmartPtr<MovieBitmap> getBitmap(int32_t id) const;
    TVK::SmartPtr<MovieShape> getShape(int32_t id) const;
    // Codes of the tags that were skipped, in the order first met, and how
    // many of each.
    const TVK::List<int32_t>& getSkippedCodes() const { return m_lSkippedCodes; }
    int32_t getSkippedCount(int32_t code) const;

private:
    class Parser;
    friend class Parser;

    MovieFile();

    TVK::String m_sName;
    int32_t m_nVersion;
    bool m_bCompressed;
    MovieRect m_frameRect;
    float m_fFrameRate;
    int32_t m_nFrameCount;
    uint32_t m_nBackground;
    // The frames the tags fill, for indexed access; later ones are empty.
    std::vector<TVK::SmartPtr<MovieFrame>> m_frames;
    TVK::SmartPtr<MovieFrame> m_pEmptyFrame;
    TVK::Hash<TVK::String, int32_t> m_hLabels;
    TVK::Hash<int32_t, TVK::SmartPtr<MovieBitmap>> m_hBitmaps;
    TVK::Hash<int32_t, TVK::SmartPtr<MovieShape>> m_hShapes;
    TVK::List<int32_t> m_lSkippedCodes;
    TVK::Hash<int32_t, int32_t> m_hSkippedCounts;
};

#endif
