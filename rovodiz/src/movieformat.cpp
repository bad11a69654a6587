// Parser of the movie subset our player draws.
#include "movieformat.h"

#include "tvk2/error.h"
#include "tvk2/memstream.h"
#include "tvk2/zstream.h"

#include <cmath>
#include <cstring>

namespace {

enum {
    HEADER_SIZE = 8,
    // The largest body a compressed movie may declare.
    MAX_BODY_SIZE = 64 * 1024 * 1024,
    // deflate cannot shrink data by more than about 1032 to 1.
    MAX_DEFLATE_RATIO = 1032,
    INFLATE_CHUNK = 64 * 1024
};

// Bytes and bits of one range of the body, MSB first for bit fields as the
// format stores them. Every read checks the range and throws naming the
// movie and the body offset.
class Reader {
public:
    // base is the file offset of data[0] and is used only in error messages. name is held by
    // reference, so the string must outlive this reader and every sub-reader made from it.
    Reader(const uint8_t* data, int32_t size, int32_t base, const TVK::String& name)
        : m_pData(data), m_nSize(size), m_nBase(base), m_nPos(0), m_nBitBuffer(0), m_nBits(0), m_sName(name)
    {
    }

    int32_t offset() const { return m_nBase + m_nPos; }
    int32_t left() const { return m_nSize - m_nPos; }
    const uint8_t* here() const { return m_pData + m_nPos; }

    [[noreturn]] void fail(const char* what) const
    {
        TVK_TRACE();
        TVK_THROWF(TVK::BadStreamFormatException, "movie \"%s\" offset %d: %s", m_sName.c_str(), offset(), what);
    }

    void need(int32_t n, const char* what) const
    {
        if (n < 0 || n > left())
            fail(TVK::String::format("%s needs %d bytes, %d remain", what, n, left()).c_str());
    }

    // Dropping the buffered bits is all that alignment needs, because bits() moves m_nPos past a
    // byte as soon as it loads it.
    void align() { m_nBits = 0; }

    // Byte reads always align first, so a bit field never shares its last byte with the field that
    // follows.
    uint32_t u8(const char* what)
    {
        align();
        need(1, what);
        return m_pData[m_nPos++];
    }
    uint32_t u16(const char* what)
    {
        align();
        need(2, what);
        // The field is little-endian: bytes 0x34 0x12 give 0x1234.
        const uint32_t v = m_pData[m_nPos] | ((uint32_t)m_pData[m_nPos + 1] << 8);
        m_nPos += 2;
        return v;
    }
    uint32_t u32(const char* what)
    {
        align();
        need(4, what);
        const uint8_t* p = m_pData + m_nPos;
        m_nPos += 4;
        return p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
    }
    void skip(int32_t n, const char* what)
    {
        align();
        need(n, what);
        m_nPos += n;
    }

    // Bytes are loaded one at a time as bits are needed. Reading 5 bits from a byte 0xF8 gives 31
    // and leaves 3 bits buffered.
    uint32_t bits(int32_t n, const char* what)
    {
        uint32_t v = 0;
        for (int32_t i = 0; i < n; ++i) {
            if (m_nBits == 0) {
                need(1, what);
                m_nBitBuffer = m_pData[m_nPos++];
                m_nBits = 8;
            }
            --m_nBits;
            v = (v << 1) | ((m_nBitBuffer >> m_nBits) & 1);
        }
        return v;
    }
    int32_t sbits(int32_t n, const char* what)
    {
        if (n == 0)
            return 0;
        const uint32_t v = bits(n, what);
        // The top bit of the field is the sign: with n 5, the value 30 (binary 11110) becomes -2.
        if (n < 32 && (v & (1u << (n - 1))))
            return (int32_t)(v | ~((1u << n) - 1));
        return (int32_t)v;
    }
    // A signed 16.16 fixed-point field.
    float fbits(int32_t n, const char* what) { return (float)sbits(n, what) / 65536.0f; }

    // A NUL-ended string inside the range.
    TVK::String string(const char* what)
    {
        align();
        // When no bytes are left the search finds nothing and the read fails.
        const void* end = memchr(m_pData + m_nPos, 0, (size_t)left());
        if (!end)
            fail(TVK::String::format("%s has no terminating NUL", what).c_str());
        const int32_t n = (int32_t)((const uint8_t*)end - (m_pData + m_nPos));
        TVK::String s((const char*)m_pData + m_nPos, n);
        // The extra byte steps over the NUL.
        m_nPos += n + 1;
        return s;
    }

    // A reader over the next n bytes, which this one skips.
    Reader sub(int32_t n, const char* what)
    {
        align();
        need(n, what);
        // The sub-reader starts at this reader's current offset, so its error offsets stay file
        // offsets. Reading past its n bytes fails even when this reader has more.
        Reader r(m_pData + m_nPos, n, offset(), m_sName);
        m_nPos += n;
        return r;
    }

private:
    const uint8_t* m_pData;
    int32_t m_nSize;
    int32_t m_nBase;
    int32_t m_nPos;
    uint32_t m_nBitBuffer;
    int32_t m_nBits;
    const TVK::String& m_sName;
};

// Inflates exactly expected bytes into out; false when the data yields fewer.
bool inflateExactly(const uint8_t* data, int32_t size, uint8_t* out, int32_t expected)
{
    TVK_TRACE();
    TVK::MemStream in(data, size);
    TVK::ZStream z(&in);
    int32_t got = 0;
    try {
        while (got < expected) {
            const int32_t n = z.read(expected - got, out + got);
            // A read of 0 or fewer bytes means the stream has ended; got then stays short of
            // expected.
            if (n <= 0)
                break;
            got += n;
        }
    } catch (const TVK::BadStreamFormatException&) {
        return false;   // the caller names the movie and the bitmap
    }
    // Inflated data beyond the expected bytes is never read.
    return got == expected;
}

MovieRect readRect(Reader& r, const char* what)
{
    TVK_TRACE();
    // The rectangle starts on a byte boundary, and the trailing align makes the next field start
    // on a fresh byte. A width of n 0 gives an all-zero rectangle.
    r.align();
    const int32_t n = (int32_t)r.bits(5, what);
    MovieRect rect;
    rect.xMin = r.sbits(n, what);
    rect.xMax = r.sbits(n, what);
    rect.yMin = r.sbits(n, what);
    rect.yMax = r.sbits(n, what);
    r.align();
    return rect;
}

MovieMatrix readMatrix(Reader& r)
{
    TVK_TRACE();
    const char* what = "matrix";
    r.align();
    MovieMatrix m;
    // The scale pair and the rotate pair each come only when their flag bit is set; otherwise
    // those fields keep their default values.
    if (r.bits(1, what)) {
        const int32_t n = (int32_t)r.bits(5, what);
        m.a = r.fbits(n, what);
        m.d = r.fbits(n, what);
    }
    if (r.bits(1, what)) {
        const int32_t n = (int32_t)r.bits(5, what);
        m.b = r.fbits(n, what);
        m.c = r.fbits(n, what);
    }
    // The translation is always present and is stored as whole units, not as 16.16 fixed point.
    const int32_t n = (int32_t)r.bits(5, what);
    m.tx = (float)r.sbits(n, what);
    m.ty = (float)r.sbits(n, what);
    r.align();
    return m;
}

MovieColorTransform readColorTransform(Reader& r)
{
    TVK_TRACE();
    const char* what = "colour transform";
    r.align();
    MovieColorTransform cx;
    // The add flag comes before the multiply flag, but the multiply terms are read first; both
    // share one field width.
    const bool hasAdd = r.bits(1, what) != 0;
    const bool hasMul = r.bits(1, what) != 0;
    const int32_t n = (int32_t)r.bits(4, what);
    if (hasMul) {
        for (int32_t i = 0; i < 4; ++i)
            cx.mul[i] = r.sbits(n, what);
    }
    if (hasAdd) {
        for (int32_t i = 0; i < 4; ++i)
            cx.add[i] = r.sbits(n, what);
    }
    r.align();
    return cx;
}

// Straight colour from premultiplied.
uint8_t unpremultiply(uint32_t c, uint32_t a)
{
    if (a == 0)
        return 0;
    // The division rounds to the nearest value: c 64 with a 128 gives (16320 + 64) / 128 = 128.
    // Values of c above a clamp to 255.
    const uint32_t v = (c * 255 + a / 2) / a;
    return (uint8_t)(v > 255 ? 255 : v);
}

} // namespace

// ---- MovieMatrix

MovieMatrix MovieMatrix::after(const MovieMatrix& inner) const
{
    TVK_TRACE();
    MovieMatrix m;
    // The result applies inner first and then this matrix, so m maps p to this(inner(p)).
    m.a = a * inner.a + c * inner.b;
    m.b = b * inner.a + d * inner.b;
    m.c = a * inner.c + c * inner.d;
    m.d = b * inner.c + d * inner.d;
    m.tx = a * inner.tx + c * inner.ty + tx;
    m.ty = b * inner.tx + d * inner.ty + ty;
    return m;
}

bool MovieMatrix::invert(MovieMatrix* inverse) const
{
    TVK_TRACE();
    // The determinant is computed in double. At or near zero the inverse stays the default matrix
    // and false is returned.
    const double det = (double)a * d - (double)b * c;
    *inverse = MovieMatrix();
    if (std::fabs(det) < 1e-12)
        return false;
    // For a scale of 2 with tx 10, the inverse has a 0.5 and tx (0 - 2 × 10) / 4 = -5.
    inverse->a = (float)(d / det);
    inverse->b = (float)(-b / det);
    inverse->c = (float)(-c / det);
    inverse->d = (float)(a / det);
    inverse->tx = (float)(((double)c * ty - (double)d * tx) / det);
    inverse->ty = (float)(((double)b * tx - (double)a * ty) / det);
    return true;
}

// ---- MovieBitmap

MovieBitmap::MovieBitmap(int32_t id, int32_t width, int32_t height)
    : m_nId(id), m_nWidth(width), m_nHeight(height), m_pixels(new uint8_t[(size_t)width * height * 4])
{
    // The pixel buffer holds four bytes per pixel, which parseBitmap writes in red, green, blue,
    // alpha order.
    TVK_TRACE();
}

// ---- MovieFile::Parser

class MovieFile::Parser {
public:
    // The frame under construction gathers commands, labels and actions until a show-frame tag
    // hands it to the movie.
    Parser(MovieFile* movie) : m_pMovie(movie), m_pFrame(new MovieFrame()) {}

    void parseBody(Reader& r);

private:
    void parseTag(int32_t code, Reader& tag);
    void parseBitmap(Reader& tag, bool withAlpha);
    void parseShape(Reader& tag, int32_t code);
    void parsePlace(Reader& tag);
    void parseActions(Reader& tag);
    void skipTag(int32_t code);

    MovieFile* m_pMovie;
    TVK::SmartPtr<MovieFrame> m_pFrame;
};

void MovieFile::Parser::parseBody(Reader& r)
{
    TVK_TRACE();
    MovieFile& m = *m_pMovie;
    // The stage rectangle, the rate and the frame count come before the tags; the stage size is
    // checked in whole pixels.
    m.m_frameRect = readRect(r, "frame rectangle");
    const int32_t w = m.getWidth(), h = m.getHeight();
    if (w <= 0 || h <= 0 || w > MAX_STAGE_SIZE || h > MAX_STAGE_SIZE)
        r.fail(TVK::String::format("stage of %d x %d pixels, expected 1 to %d each", w, h, (int)MAX_STAGE_SIZE)
                   .c_str());
    const uint32_t rate = r.u16("frame rate");
    // The rate is 8.8 fixed point: 0x1800 gives 24.0 and 0x0C80 gives 12.5 frames per second.
    m.m_fFrameRate = (float)(rate >> 8) + (float)(rate & 0xFF) / 256.0f;
    m.m_nFrameCount = (int32_t)r.u16("frame count");
    if (m.m_nFrameCount == 0)
        r.fail("the header declares no frames");

    for (;;) {
        if (r.left() == 0)
            r.fail("the tags end without an End tag");
        const int32_t start = r.offset();
        const uint32_t head = r.u16("tag header");
        // The header packs a 10-bit code above a 6-bit length. 0x0040 is code 1 with length 0, and
        // a length of 0x3F means a 32-bit length follows.
        const int32_t code = (int32_t)(head >> 6);
        uint32_t length = head & 0x3F;
        if (length == 0x3F)
            length = r.u32("tag length");
        // This check comes before sub() so the error can name the tag and its start.
        if (length > (uint32_t)r.left())
            r.fail(TVK::String::format("tag %d at offset %d claims %u bytes, %d remain", code, start, length,
                                       r.left())
                       .c_str());
        // The End tag is recognised before its body is taken, so nothing after it is read.
        if (code == MOVIE_TAG_END)
            break;
        // Each tag parser sees only its own bytes. Bytes it leaves unread are skipped, and reading
        // too far throws.
        Reader tag = r.sub((int32_t)length, "tag");
        parseTag(code, tag);
    }
    // Anything after the End tag is not part of the movie.
}

void MovieFile::Parser::parseTag(int32_t code, Reader& tag)
{
    TVK_TRACE();
    MovieFile& m = *m_pMovie;
    switch (code) {
    case MOVIE_TAG_SHOW_FRAME:
        // Frames past the declared count are never shown.
        if ((int32_t)m.m_frames.size() < m.m_nFrameCount)
            m.m_frames.push_back(m_pFrame);
        // A new frame starts even when the finished one was dropped.
        m_pFrame = new MovieFrame();
        break;
    case MOVIE_TAG_SET_BACKGROUND: {
        const uint32_t r = tag.u8("background colour"), g = tag.u8("background colour"),
                       b = tag.u8("background colour");
        // The colour is packed as 0xRRGGBB: 255, 128, 0 gives 0xFF8000.
        m.m_nBackground = (r << 16) | (g << 8) | b;
        break;
    }
    case MOVIE_TAG_FRAME_LABEL: {
        const TVK::String label = tag.string("frame label");
        m_pFrame->labels.append(label);
        // The label points at the frame still being built. Only the first frame that carries a
        // label is mapped, and only within the declared count.
        const int32_t index = (int32_t)m.m_frames.size();
        if (index < m.m_nFrameCount && !m.m_hLabels.hasKey(label))
            m.m_hLabels.set(label, index);
        break;
    }
    case MOVIE_TAG_DO_ACTION:
        parseActions(tag);
        break;
    case MOVIE_TAG_DEFINE_LOSSLESS:
        parseBitmap(tag, false);
        break;
    case MOVIE_TAG_DEFINE_LOSSLESS2:
        parseBitmap(tag, true);
        break;
    case MOVIE_TAG_DEFINE_SHAPE:
    case MOVIE_TAG_DEFINE_SHAPE2:
    case MOVIE_TAG_DEFINE_SHAPE3:
        parseShape(tag, code);
        break;
    case MOVIE_TAG_PLACE_OBJECT2:
        parsePlace(tag);
        break;
    case MOVIE_TAG_REMOVE_OBJECT2: {
        MovieCommand c;
        c.type = MovieCommand::REMOVE;
        c.depth = (int32_t)tag.u16("remove depth");
        m_pFrame->commands.append(c);
        break;
    }
    default:
        skipTag(code);
        break;
    }
}

// Lossless bitmaps: id UI16, format UI8 (3 colour-mapped, 4 15-bit, 5
// 24-bit or ARGB), width UI16, height UI16, [colour count - 1 UI8 for 3],
// then zlib data: [colour table RGB or RGBA], pixels with rows padded to 4
// bytes. With alpha (Lossless2) the colours are premultiplied.
void MovieFile::Parser::parseBitmap(Reader& tag, bool withAlpha)
{
    TVK_TRACE();
    const int32_t id = (int32_t)tag.u16("bitmap id");
    const int32_t format = (int32_t)tag.u8("bitmap format");
    const int32_t w = (int32_t)tag.u16("bitmap width");
    const int32_t h = (int32_t)tag.u16("bitmap height");
    // Format 4 is accepted only without alpha; every other format outside 3 and 5 is refused.
    if (format != 3 && format != 5 && !(format == 4 && !withAlpha))
        tag.fail(TVK::String::format("bitmap %d has format %d, expected 3 or 5%s", id, format,
                                     withAlpha ? "" : " or 4")
                     .c_str());
    // The stored byte is one less than the colour count: 0 means 1 colour and 255 means 256.
    const int32_t colors = format == 3 ? (int32_t)tag.u8("colour table size") + 1 : 0;
    // The product is taken in 64 bits so that two 16-bit sides cannot overflow before the
    // comparison.
    if ((int64_t)w * h > MAX_BITMAP_PIXELS)
        tag.fail(TVK::String::format("bitmap %d of %d x %d pixels is larger than %d pixels", id, w, h,
                                     (int)MAX_BITMAP_PIXELS)
                     .c_str());
    const int32_t entry = withAlpha ? 4 : 3;
    int64_t stride = 0, expected = 0;
    if (format == 3) {
        // Rows are padded to 4 bytes. A width of 5 gives a stride of 8 in format 3; a width of 3
        // gives (6 + 3) & ~3 = 8 in format 4. Format 5 rows need no padding.
        stride = ((int64_t)w + 3) & ~3;
        expected = (int64_t)colors * entry + stride * h;
    } else if (format == 4) {
        stride = ((int64_t)w * 2 + 3) & ~3;
        expected = stride * h;
    } else {
        stride = (int64_t)w * 4;
        expected = stride * h;
    }
    const int32_t packed = tag.left();
    // The size check refuses data that could not inflate to the needed size: 100 compressed bytes
    // can hold at most 103264.
    if (expected > (int64_t)packed * MAX_DEFLATE_RATIO + 64)
        tag.fail(TVK::String::format("bitmap %d: %d compressed bytes cannot hold %d x %d pixels", id, packed, w,
                                     h)
                     .c_str());

    TVK::SmartPtr<MovieBitmap> bitmap(new MovieBitmap(id, w, h));
    // Filled by the inflate or refused.
    std::unique_ptr<uint8_t[]> raw(new uint8_t[(size_t)expected]);
    if (expected > 0 && !inflateExactly(tag.here(), packed, raw.get(), (int32_t)expected))
        tag.fail(TVK::String::format("bitmap %d: the compressed data holds fewer than the %d bytes of %d x %d "
                                     "pixels",
                                     id, (int32_t)expected, w, h)
                     .c_str());

    uint8_t* out = bitmap->getPixels();
    const uint8_t* table = raw.get();
    // In format 3 the pixel rows start right after the colour table.
    const uint8_t* rows = raw.get() + (format == 3 ? (size_t)colors * entry : 0);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = rows + (size_t)stride * y;
        for (int32_t x = 0; x < w; ++x, out += 4) {
            uint32_t r = 0, g = 0, b = 0, a = 255;
            if (format == 3) {
                const int32_t index = row[x];
                // An index past the table is a transparent hole, as in the
                // players that tolerate it.
                if (index >= colors) {
                    a = 0;
                } else {
                    const uint8_t* e = table + (size_t)index * entry;
                    r = e[0];
                    g = e[1];
                    b = e[2];
                    if (withAlpha)
                        a = e[3];
                }
            } else if (format == 4) {
                // Each pixel is two bytes, high byte first, with 5 bits per channel scaled to 0 to
                // 255: 0x7FFF gives white.
                const uint32_t v = ((uint32_t)row[x * 2] << 8) | row[x * 2 + 1];
                r = ((v >> 10) & 31) * 255 / 31;
                g = ((v >> 5) & 31) * 255 / 31;
                b = (v & 31) * 255 / 31;
            } else {
                const uint8_t* p = row + (size_t)x * 4;
                // Each pixel is four bytes: alpha, red, green, blue. Without alpha the first byte
                // is ignored and the pixel is opaque.
                if (withAlpha)
                    a = p[0];
                r = p[1];
                g = p[2];
                b = p[3];
            }
            // Every format with alpha is stored premultiplied, the colour table included, so each
            // channel is divided back by its alpha.
            if (withAlpha) {
                r = unpremultiply(r, a);
                g = unpremultiply(g, a);
                b = unpremultiply(b, a);
            }
            out[0] = (uint8_t)r;
            out[1] = (uint8_t)g;
            out[2] = (uint8_t)b;
            out[3] = (uint8_t)a;
        }
    }
    // Bitmaps are stored by id for getBitmap and for shape fills.
    m_pMovie->m_hBitmaps.set(id, bitmap);
}

// Shapes: id UI16, bounds RECT, fill style count UI8 (0xFF: UI16 follows in
// Shape2 and Shape3), then the styles. Only the first style is read: a
// bitmap fill (0x40 to 0x43: bitmap id UI16, MATRIX) makes the shape drawn.
void MovieFile::Parser::parseShape(Reader& tag, int32_t code)
{
    TVK_TRACE();
    TVK::SmartPtr<MovieShape> shape(new MovieShape());
    shape->id = (int32_t)tag.u16("shape id");
    shape->bounds = readRect(tag, "shape bounds");
    uint32_t count = tag.u8("fill style count");
    // A count byte of 0xFF is followed by a 16-bit count, but only in the later shape tags.
    if (count == 0xFF && code != MOVIE_TAG_DEFINE_SHAPE)
        count = tag.u16("fill style count");
    if (count > 0) {
        const uint32_t type = tag.u8("fill style type");
        // Only the first fill style is looked at; the types 0x40 and 0x42 repeat the bitmap.
        if (type >= 0x40 && type <= 0x43) {
            shape->bitmapId = (int32_t)tag.u16("fill bitmap id");
            shape->fillMatrix = readMatrix(tag);
            // A bitmap id of 0xFFFF names no bitmap.
            shape->bitmapFill = shape->bitmapId != 0xFFFF;
            shape->repeat = type == 0x40 || type == 0x42;
        }
    }
    // A shape with no bitmap fill is still stored, and its tag code is counted among the skipped
    // codes.
    if (!shape->bitmapFill)
        skipTag(code);
    m_pMovie->m_hShapes.set(shape->id, shape);
}

// PlaceObject2: flags UI8 (0x01 move, 0x02 character, 0x04 matrix, 0x08
// colour transform, 0x10 ratio, 0x20 name, 0x40 clip depth, 0x80 clip
// actions), depth UI16, then the fields the flags announce in that order.
void MovieFile::Parser::parsePlace(Reader& tag)
{
    TVK_TRACE();
    const uint32_t flags = tag.u8("place flags");
    MovieCommand c;
    c.type = MovieCommand::PLACE;
    c.depth = (int32_t)tag.u16("place depth");
    // The move flag marks a change to the object already at this depth.
    c.move = (flags & 0x01) != 0;
    if (flags & 0x02) {
        c.hasCharacter = true;
        c.characterId = (int32_t)tag.u16("place character");
    }
    if (flags & 0x04) {
        c.hasMatrix = true;
        c.matrix = readMatrix(tag);
    }
    if (flags & 0x08) {
        c.hasColorTransform = true;
        c.colorTransform = readColorTransform(tag);
    }
    // Ratio and name change nothing drawn; they are read to reach the clip
    // depth, whose object is a mask and must not be drawn as a picture.
    if (flags & 0x10)
        tag.u16("place ratio");
    if (flags & 0x20)
        tag.string("place name");
    if (flags & 0x40) {
        tag.u16("place clip depth");
        // The clip depth value itself is not kept; only the fact that the object is a mask is
        // recorded.
        c.mask = true;
    }
    m_pFrame->commands.append(c);
}

// Action records until code 0: UI8 code, and from 0x80 a UI16 length and
// that many bytes. GotoFrame carries the frame UI16, GoToLabel a string.
void MovieFile::Parser::parseActions(Reader& tag)
{
    TVK_TRACE();
    while (tag.left() > 0) {
        const uint32_t code = tag.u8("action code");
        if (code == MOVIE_ACTION_END)
            break;
        // Codes below 0x80 carry no body, and their sub-reader is empty. An unknown action's bytes
        // are skipped with it.
        Reader body = tag.sub(code >= 0x80 ? (int32_t)tag.u16("action length") : 0, "action");
        MovieAction a;
        switch (code) {
        case MOVIE_ACTION_PLAY:
            a.type = MovieAction::PLAY;
            break;
        case MOVIE_ACTION_STOP:
            a.type = MovieAction::STOP;
            break;
        case MOVIE_ACTION_GOTO_FRAME:
            a.type = MovieAction::GOTO_FRAME;
            a.frame = (int32_t)body.u16("goto frame");
            break;
        case MOVIE_ACTION_GOTO_LABEL:
            a.type = MovieAction::GOTO_LABEL;
            a.label = body.string("goto label");
            break;
        default:
            // Other actions change nothing the player shows.
            continue;
        }
        m_pFrame->actions.append(a);
    }
}

void MovieFile::Parser::skipTag(int32_t code)
{
    TVK_TRACE();
    MovieFile& m = *m_pMovie;
    // Codes keep the order in which they were first seen, each with its own count.
    if (!m.m_hSkippedCounts.hasKey(code)) {
        m.m_lSkippedCodes.append(code);
        m.m_hSkippedCounts.set(code, 0);
    }
    ++m.m_hSkippedCounts.get(code);
}

// ---- MovieFile

MovieFile::MovieFile()
    : m_nVersion(0), m_bCompressed(false), m_fFrameRate(0.0f), m_nFrameCount(0), m_nBackground(0),
      m_pEmptyFrame(new MovieFrame())
{
    TVK_TRACE();
}

TVK::SmartPtr<MovieFile> MovieFile::parse(const uint8_t* data, int32_t size, const TVK::String& name)
{
    TVK_TRACE();
    TVK::SmartPtr<MovieFile> movie(new MovieFile());
    movie->m_sName = name;
    // A null buffer or one shorter than the 8-byte header is refused before any byte is read.
    if (!data || size < HEADER_SIZE)
        TVK_THROWF(TVK::BadStreamFormatException, "movie \"%s\": short header of %d bytes, expected %d",
                   name.c_str(), size, (int)HEADER_SIZE);
    // The first three bytes are the signature and decide between a plain and a zlib body.
    if (memcmp(data, "ZWS", 3) == 0)
        TVK_THROWF(TVK::BadStreamFormatException, "movie \"%s\": LZMA-compressed movies (\"ZWS\") are not supported",
                   name.c_str());
    const bool compressed = memcmp(data, "CWS", 3) == 0;
    if (!compressed && memcmp(data, "FWS", 3) != 0)
        TVK_THROWF(TVK::BadStreamFormatException,
                   "movie \"%s\": signature bytes %02X %02X %02X, expected \"FWS\" or \"CWS\"", name.c_str(),
                   data[0], data[1], data[2]);
    movie->m_bCompressed = compressed;
    // The fourth byte is the version. The next four are the little-endian total length, which is
    // used only for compressed movies.
    movie->m_nVersion = data[3];
    const uint32_t fileLength = data[4] | ((uint32_t)data[5] << 8) | ((uint32_t)data[6] << 16) |
                                ((uint32_t)data[7] << 24);

    std::vector<uint8_t> inflated;
    const uint8_t* body = data + HEADER_SIZE;
    int32_t bodySize = size - HEADER_SIZE;
    if (compressed) {
        // The declared length includes the header and is bounded both ways before it is used as a
        // size.
        if (fileLength < HEADER_SIZE || fileLength - HEADER_SIZE > MAX_BODY_SIZE)
            TVK_THROWF(TVK::BadStreamFormatException,
                       "movie \"%s\": the header declares %u bytes, expected %d to %d", name.c_str(), fileLength,
                       (int)HEADER_SIZE, (int)(MAX_BODY_SIZE + HEADER_SIZE));
        // Grown as the data inflates, so a false length costs nothing.
        const int32_t declared = (int32_t)(fileLength - HEADER_SIZE);
        TVK::MemStream in(body, bodySize);
        TVK::ZStream z(&in);
        int32_t got = 0;
        try {
            while (got < declared) {
                // The buffer grows by at most 64 KiB per read, so it never gets ahead of the data
                // that actually inflates.
                const int32_t chunk = declared - got < INFLATE_CHUNK ? declared - got : INFLATE_CHUNK;
                inflated.resize((size_t)got + chunk);
                const int32_t n = z.read(chunk, inflated.data() + got);
                if (n <= 0)
                    break;
                got += n;
            }
        } catch (TVK::BadStreamFormatException& e) {
            // The inflate error is prefixed with the movie name and then rethrown.
            e.setMessage(TVK::String::format("movie \"%s\": %s", name.c_str(), e.getMessage()).c_str());
            throw;
        }
        if (got < declared)
            TVK_THROWF(TVK::BadStreamFormatException,
                       "movie \"%s\": the compressed body ends after %d of the %d bytes the header declares",
                       name.c_str(), got, declared);
        body = inflated.data();
        bodySize = got;
    }

    // The base of 8 makes every offset in an error count from the start of the file, as if the
    // file were uncompressed.
    Reader r(body, bodySize, HEADER_SIZE, movie->m_sName);
    Parser parser(movie.get());
    parser.parseBody(r);
    return movie;
}

int32_t MovieFile::getWidth() const
{
    // The bounds are in twentieths of a pixel, and each bound is divided before subtracting: xMin
    // 0 and xMax 11000 give 550.
    return m_frameRect.xMax / 20 - m_frameRect.xMin / 20;
}

int32_t MovieFile::getHeight() const
{
    return m_frameRect.yMax / 20 - m_frameRect.yMin / 20;
}

TVK::SmartPtr<MovieFrame> MovieFile::getFrame(int32_t index) const
{
    TVK_TRACE();
    if (index < 0 || index >= m_nFrameCount)
        TVK_THROWF(TVK::BadParmException, "MovieFile::getFrame : frame %d of \"%s\", expected 0 to %d", index,
                   m_sName.c_str(), m_nFrameCount - 1);
    // Declared frames that never got a show-frame tag share one empty frame.
    return index < (int32_t)m_frames.size() ? m_frames[(size_t)index] : m_pEmptyFrame;
}

int32_t MovieFile::findLabel(const TVK::String& label) const
{
    TVK_TRACE();
    const auto* node = m_hLabels.findNode(label);
    // An unknown label gives -1.
    return node ? node->value : -1;
}

TVK::SmartPtr<MovieBitmap> MovieFile::getBitmap(int32_t id) const
{
    TVK_TRACE();
    const auto* node = m_hBitmaps.findNode(id);
    return node ? node->value : TVK::SmartPtr<MovieBitmap>();
}

TVK::SmartPtr<MovieShape> MovieFile::getShape(int32_t id) const
{
    TVK_TRACE();
    const auto* node = m_hShapes.findNode(id);
    return node ? node->value : TVK::SmartPtr<MovieShape>();
}

int32_t MovieFile::getSkippedCount(int32_t code) const
{
    TVK_TRACE();
    const auto* node = m_hSkippedCounts.findNode(code);
    return node ? node->value : 0;
}
