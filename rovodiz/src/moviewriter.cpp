// Writer of the movie subset; the reader is movieformat.cpp.
#include "moviewriter.h"

#include "tvk2/error.h"
#include "tvk2/file.h"
#include "tvk2/memstream.h"
#include "tvk2/zstream.h"

#include <cmath>
#include <cstring>

namespace {

// Bits MSB first, as the format packs its records.
class BitWriter {
public:
    // Appends bits to the caller's vector; m_nBits is how many bits of the last byte are used, and
    // 0 means the next bit starts a new byte. The destructor aligns, so the next record written to
    // the same vector begins on a fresh byte.
    explicit BitWriter(std::vector<uint8_t>& out) : m_out(out), m_nBits(0) {}
    ~BitWriter() { align(); }

    // Writes the low n bits of value, highest first. Each new byte is pushed as 0 and only 1 bits
    // are set, so the unused tail of a byte stays zero. For example, bits(5, 3) on an empty vector
    // pushes 0xA0 and leaves m_nBits at 3.
    void bits(uint32_t value, int32_t n)
    {
        for (int32_t i = n - 1; i >= 0; --i) {
            if (m_nBits == 0)
                m_out.push_back(0);
            if ((value >> i) & 1)
                m_out.back() |= (uint8_t)(1 << (7 - m_nBits));
            m_nBits = (m_nBits + 1) & 7;
        }
    }
    // Masks a two's-complement value to its low n bits, so sbits(-1, 3) writes 111. The n >= 32
    // case avoids shifting by 32, and n = 0 writes nothing.
    void sbits(int32_t value, int32_t n) { bits((uint32_t)value & (n >= 32 ? 0xFFFFFFFFu : ((1u << n) - 1)), n); }
    // Only resets the bit position; the partial byte's unused bits are already zero.
    void align() { m_nBits = 0; }

private:
    std::vector<uint8_t>& m_out;
    int32_t m_nBits;
};

// The width of the smallest signed field holding v (0 for 0).
int32_t signedBits(int32_t v)
{
    // A value of 0 needs no bits, so a field list of all zeros gets width 0 and no payload.
    if (v == 0)
        return 0;
    int32_t n = 1;
    // Finds the smallest n with -(2^(n-1)) <= v < 2^(n-1). For example, 2000 needs 12 bits (range
    // -2048 .. 2047), and -1 needs 1.
    while (n < 32 && !(v >= -(1 << (n - 1)) && v < (1 << (n - 1))))
        ++n;
    return n;
}

// Returns the one width every value fits in, since the format gives all fields of a record the
// same width; it is 0 when every value is 0.
int32_t maxSignedBits(std::initializer_list<int32_t> values)
{
    int32_t n = 0;
    for (int32_t v : values)
        n = std::max(n, signedBits(v));
    return n;
}

// Little-endian; put32 writes the low half first.
void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back((uint8_t)(v & 0xFF));
    out.push_back((uint8_t)((v >> 8) & 0xFF));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Writes the bytes plus a terminating 0, that is length + 1 bytes; gotoLabelAction's record length
// counts on that.
void putString(std::vector<uint8_t>& out, const TVK::String& s)
{
    TVK_TRACE();
    out.insert(out.end(), s.c_str(), s.c_str() + s.length());
    out.push_back(0);
}

// A 5-bit width followed by four fields of that width, in the order xMin, xMax, yMin, yMax. A 320
// x 240 stage in twips (0, 6400, 0, 4800) needs 14 bits per field: 5 + 56 = 61 bits, which take 8
// bytes.
void putRect(std::vector<uint8_t>& out, int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax)
{
    TVK_TRACE();
    BitWriter w(out);
    const int32_t n = maxSignedBits({xMin, xMax, yMin, yMax});
    w.bits((uint32_t)n, 5);
    w.sbits(xMin, n);
    w.sbits(xMax, n);
    w.sbits(yMin, n);
    w.sbits(yMax, n);
}

int32_t fixed16(float v)
{
    // A 16.16 fixed-point value, rounded to the nearest unit, so 1.5 becomes 98304.
    return (int32_t)std::lround((double)v * 65536.0);
}

void putMatrix(std::vector<uint8_t>& out, const MovieMatrix& m)
{
    TVK_TRACE();
    BitWriter w(out);
    // The scale part is written only when a or d is not 1, and the rotate part only when b or c is
    // not 0; a 0 flag bit stands for the identity.
    const bool scale = m.a != 1.0f || m.d != 1.0f;
    w.bits(scale ? 1 : 0, 1);
    if (scale) {
        const int32_t a = fixed16(m.a), d = fixed16(m.d);
        // At least 1 bit, because a scale of 0 on both axes would otherwise get a width of 0.
        const int32_t n = std::max(1, maxSignedBits({a, d}));
        w.bits((uint32_t)n, 5);
        w.sbits(a, n);
        w.sbits(d, n);
    }
    const bool rotate = m.b != 0.0f || m.c != 0.0f;
    w.bits(rotate ? 1 : 0, 1);
    if (rotate) {
        const int32_t b = fixed16(m.b), c = fixed16(m.c);
        const int32_t n = std::max(1, maxSignedBits({b, c}));
        w.bits((uint32_t)n, 5);
        w.sbits(b, n);
        w.sbits(c, n);
    }
    // Translation is rounded to whole units and always present. When both values are 0 only the
    // 5-bit width is written, so the fill matrix a = d = 20 takes 1 + 5 + 22 + 22 + 1 + 5 = 56
    // bits, which is 7 bytes.
    const int32_t tx = (int32_t)std::lround(m.tx), ty = (int32_t)std::lround(m.ty);
    const int32_t n = maxSignedBits({tx, ty});
    w.bits((uint32_t)n, 5);
    w.sbits(tx, n);
    w.sbits(ty, n);
}

void putColorTransform(std::vector<uint8_t>& out, const MovieColorTransform& cx)
{
    TVK_TRACE();
    bool hasMul = false, hasAdd = false;
    // All written terms share one width, held in 4 bits, and it starts at 1. A group equal to its
    // identity (multipliers 256, adds 0) is left out.
    int32_t n = 1;
    for (int32_t i = 0; i < 4; ++i) {
        hasMul = hasMul || cx.mul[i] != 256;
        hasAdd = hasAdd || cx.add[i] != 0;
    }
    for (int32_t i = 0; i < 4; ++i) {
        if (hasMul)
            n = std::max(n, signedBits(cx.mul[i]));
        if (hasAdd)
            n = std::max(n, signedBits(cx.add[i]));
    }
    // The check comes before anything is written, so a throw leaves out unchanged. Multipliers of
    // {256, 256, 256, 128} need 10 bits (256 does not fit 9), which gives 1 + 1 + 4 + 40 = 46
    // bits.
    if (n > 15)
        TVK_THROWF(TVK::BadParmException, "MovieWriter : colour transform terms need %d bits, at most 15 fit", n);
    BitWriter w(out);
    w.bits(hasAdd ? 1 : 0, 1);
    w.bits(hasMul ? 1 : 0, 1);
    w.bits((uint32_t)n, 4);
    for (int32_t i = 0; hasMul && i < 4; ++i)
        w.sbits(cx.mul[i], n);
    for (int32_t i = 0; hasAdd && i < 4; ++i)
        w.sbits(cx.add[i], n);
}

uint8_t premultiply(uint32_t c, uint32_t a)
{
    // Rounded c * a / 255. For example, c = 200 and a = 128 give (25600 + 127) / 255 = 100.
    return (uint8_t)((c * a + 127) / 255);
}

std::vector<uint8_t> deflateBytes(const uint8_t* data, size_t size)
{
    TVK_TRACE();
    TVK::MemStream out;
    {
        TVK::ZStream z(&out, 9);
        z.write((int32_t)size, data);
        z.finish();
    }
    return std::vector<uint8_t>(out.getData(), out.getData() + out.getSize());
}

} // namespace

MovieWriter::MovieWriter(int32_t width, int32_t height, float frameRate)
    : m_nWidth(width), m_nHeight(height), m_nFrames(0), m_nNextId(1)
{
    TVK_TRACE();
    // MovieFile's limits are checked here so that the writer refuses a stage the reader would
    // refuse.
    if (width <= 0 || height <= 0 || width > MovieFile::MAX_STAGE_SIZE || height > MovieFile::MAX_STAGE_SIZE)
        TVK_THROWF(TVK::BadParmException, "MovieWriter : stage of %d x %d pixels", width, height);
    // The negated range test also rejects NaN.
    if (!(frameRate >= 0.0f && frameRate < 256.0f))
        TVK_THROWF(TVK::BadParmException, "MovieWriter : frame rate %g, expected 0 to 255", frameRate);
    // 8.8 fixed point, so 30 frames per second is stored as 7680.
    m_nRate = (uint32_t)std::lround(frameRate * 256.0f);
}

void MovieWriter::tag(int32_t code, const std::vector<uint8_t>& body)
{
    TVK_TRACE();
    // Bitmaps always take the long form, as players expect of them.
    const bool longForm = body.size() >= 0x3F || code == MOVIE_TAG_DEFINE_LOSSLESS ||
                          code == MOVIE_TAG_DEFINE_LOSSLESS2;
    // The record header is a 16-bit code shifted left by 6, with the length in the low 6 bits. The
    // value 0x3F means a 32-bit length follows. A 63-byte body therefore takes 2 + 4 + 63 bytes,
    // and an empty ShowFrame takes just 2.
    put16(m_tags, ((uint32_t)code << 6) | (longForm ? 0x3F : (uint32_t)body.size()));
    if (longForm)
        put32(m_tags, (uint32_t)body.size());
    m_tags.insert(m_tags.end(), body.begin(), body.end());
}

void MovieWriter::setBackground(uint32_t rgb)
{
    TVK_TRACE();
    // The R, G and B bytes of a 0xRRGGBB value.
    tag(MOVIE_TAG_SET_BACKGROUND, {(uint8_t)(rgb >> 16), (uint8_t)(rgb >> 8), (uint8_t)rgb});
}

int32_t MovieWriter::addBitmap(int32_t width, int32_t height, const uint8_t* rgba, int32_t kind)
{
    TVK_TRACE();
    // The product is taken in 64 bits so that a large width times height cannot wrap. A zero width
    // or height passes this check. rgba must hold width * height * 4 bytes.
    if (width < 0 || height < 0 || width > 0xFFFF || height > 0xFFFF ||
        (int64_t)width * height > MovieFile::MAX_BITMAP_PIXELS)
        TVK_THROWF(TVK::BadParmException, "MovieWriter::addBitmap : %d x %d pixels", width, height);
    const size_t pixels = (size_t)width * height;
    if (kind == BITMAP_AUTO) {
        kind = BITMAP_RGB24;
        for (size_t i = 0; i < pixels; ++i) {
            if (rgba[i * 4 + 3] != 255) {
                kind = BITMAP_ARGB;
                break;
            }
        }
    }
    // Alpha kinds go in DefineBitsLossless2 and store premultiplied colour.
    const bool alpha = kind == BITMAP_ARGB || kind == BITMAP_COLORMAPPED_ALPHA;
    const bool mapped = kind == BITMAP_COLORMAPPED || kind == BITMAP_COLORMAPPED_ALPHA;

    std::vector<uint8_t> raw;
    int32_t colors = 0;
    if (mapped) {
        std::vector<uint32_t> table;
        std::vector<uint8_t> indices;
        indices.reserve(pixels);
        for (size_t i = 0; i < pixels; ++i) {
            const uint8_t* p = rgba + i * 4;
            const uint32_t a = alpha ? p[3] : 255;
            // The key packs R, G, B and A (premultiplied when alpha is on), so two colours that
            // differ only before premultiplying share one entry. The search is linear over at most
            // 256 entries.
            const uint32_t key = alpha ? ((uint32_t)premultiply(p[0], a) << 24 | (uint32_t)premultiply(p[1], a) << 16 |
                                          (uint32_t)premultiply(p[2], a) << 8 | a)
                                       : ((uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | 255);
            size_t index = 0;
            while (index < table.size() && table[index] != key)
                ++index;
            if (index == table.size()) {
                // The 257th distinct colour throws before anything is appended to the tags, and no
                // id is taken.
                if (table.size() == 256)
                    TVK_THROW(TVK::BadParmException, "MovieWriter::addBitmap : more than 256 colours");
                table.push_back(key);
            }
            indices.push_back((uint8_t)index);
        }
        // The table size is stored as count - 1 in one byte, so even an empty bitmap needs one
        // entry.
        if (table.empty())
            table.push_back(0);
        colors = (int32_t)table.size();
        for (uint32_t key : table) {
            raw.push_back((uint8_t)(key >> 24));
            raw.push_back((uint8_t)(key >> 16));
            raw.push_back((uint8_t)(key >> 8));
            if (alpha)
                raw.push_back((uint8_t)key);
        }
        // Index rows are padded with zeros to a multiple of 4 bytes, so a width of 5 gives a
        // stride of 8.
        const size_t stride = ((size_t)width + 3) & ~(size_t)3;
        for (int32_t y = 0; y < height; ++y) {
            raw.insert(raw.end(), indices.begin() + (ptrdiff_t)y * width, indices.begin() + (ptrdiff_t)(y + 1) * width);
            raw.resize(raw.size() + stride - width, 0);
        }
    } else if (kind == BITMAP_RGB15) {
        const size_t stride = ((size_t)width * 2 + 3) & ~(size_t)3;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const uint8_t* p = rgba + ((size_t)y * width + x) * 4;
                // Five bits per channel in the layout 0RRRRRGGGGGBBBBB, high byte first; white is
                // written as 7F FF. A row 3 pixels wide (6 bytes) is padded to 8.
                const uint32_t v = ((uint32_t)(p[0] >> 3) << 10) | ((uint32_t)(p[1] >> 3) << 5) | (p[2] >> 3);
                raw.push_back((uint8_t)(v >> 8));
                raw.push_back((uint8_t)v);
            }
            raw.resize(raw.size() + stride - (size_t)width * 2, 0);
        }
    } else {
        // Both 24-bit and ARGB use four bytes per pixel in the order A, R, G, B, so rows need no
        // padding. The opaque kind fills the first byte with 0xFF.
        for (size_t i = 0; i < pixels; ++i) {
            const uint8_t* p = rgba + i * 4;
            const uint32_t a = alpha ? p[3] : 255;
            raw.push_back(alpha ? (uint8_t)a : 0xFF);
            raw.push_back(alpha ? premultiply(p[0], a) : p[0]);
            raw.push_back(alpha ? premultiply(p[1], a) : p[1]);
            raw.push_back(alpha ? premultiply(p[2], a) : p[2]);
        }
    }

    // The id is taken only once the pixels are encoded.
    const int32_t id = m_nNextId++;
    std::vector<uint8_t> body;
    put16(body, (uint32_t)id);
    body.push_back(mapped ? 3 : (kind == BITMAP_RGB15 ? 4 : 5));
    put16(body, (uint32_t)width);
    put16(body, (uint32_t)height);
    // 256 colours are stored as 255.
    if (mapped)
        body.push_back((uint8_t)(colors - 1));
    const std::vector<uint8_t> packed = deflateBytes(raw.data(), raw.size());
    body.insert(body.end(), packed.begin(), packed.end());
    tag(alpha ? MOVIE_TAG_DEFINE_LOSSLESS2 : MOVIE_TAG_DEFINE_LOSSLESS, body);
    return id;
}

int32_t MovieWriter::addBitmapShape(int32_t bitmapId, int32_t width, int32_t height)
{
    TVK_TRACE();
    const int32_t id = m_nNextId++;
    // Pixels become twips, 20 per pixel, so 100 x 50 pixels gives bounds of 2000 x 1000.
    const int32_t w = width * 20, h = height * 20;
    std::vector<uint8_t> body;
    put16(body, (uint32_t)id);
    putRect(body, 0, w, 0, h);
    body.push_back(1);      // one fill style
    body.push_back(0x41);   // clipped bitmap
    put16(body, (uint32_t)bitmapId);
    MovieMatrix fill;
    // Scales the bitmap's pixels to 20 twips each, so the bitmap covers the rectangle exactly.
    fill.a = fill.d = 20.0f;
    putMatrix(body, fill);
    body.push_back(0);      // no line styles
    {
        // The outline, so that other players draw the rectangle too: one
        // fill bit, no line bits; move to (0, 0) with fill style 1, four
        // straight edges clockwise, end of shape.
        BitWriter bw(body);
        bw.bits(1, 4);
        bw.bits(0, 4);
        bw.bits(0x05, 6);   // style change: fill style 1, move to
        bw.bits(0, 5);      // move bits: (0, 0)
        bw.bits(1, 1);      // fill style 1 = the bitmap
        // At least 2 bits, because the 4-bit field holds n - 2. For a width of 2000, ±2000 need 12
        // bits, so the field holds 10 and each edge takes 2 + 4 + 1 + 1 + 12 bits.
        const int32_t n = std::max(2, maxSignedBits({w, h, -w, -h}));
        const int32_t deltas[4][2] = {{w, 0}, {0, h}, {-w, 0}, {0, -h}};
        for (const auto& delta : deltas) {
            bw.bits(0x3, 2);    // edge, straight
            bw.bits((uint32_t)(n - 2), 4);
            bw.bits(0, 1);      // not general: vertical or horizontal
            const bool vertical = delta[0] == 0;
            bw.bits(vertical ? 1 : 0, 1);
            bw.sbits(vertical ? delta[1] : delta[0], n);
        }
        bw.bits(0, 6);      // end of shape
    }
    tag(MOVIE_TAG_DEFINE_SHAPE, body);
    return id;
}

void MovieWriter::place(int32_t depth, int32_t characterId, const MovieMatrix* matrix,
                        const MovieColorTransform* colorTransform)
{
    TVK_TRACE();
    std::vector<uint8_t> body;
    // Flag 0x02 marks a character id, 0x04 a matrix and 0x08 a colour transform; the fields follow
    // in that order after the depth.
    body.push_back((uint8_t)(0x02 | (matrix ? 0x04 : 0) | (colorTransform ? 0x08 : 0)));
    put16(body, (uint32_t)depth);
    put16(body, (uint32_t)characterId);
    if (matrix)
        putMatrix(body, *matrix);
    if (colorTransform)
        putColorTransform(body, *colorTransform);
    tag(MOVIE_TAG_PLACE_OBJECT2, body);
}

void MovieWriter::move(int32_t depth, const MovieMatrix* matrix, const MovieColorTransform* colorTransform)
{
    TVK_TRACE();
    std::vector<uint8_t> body;
    // Flag 0x01 changes the object already at the depth, so no character id follows.
    body.push_back((uint8_t)(0x01 | (matrix ? 0x04 : 0) | (colorTransform ? 0x08 : 0)));
    put16(body, (uint32_t)depth);
    if (matrix)
        putMatrix(body, *matrix);
    if (colorTransform)
        putColorTransform(body, *colorTransform);
    tag(MOVIE_TAG_PLACE_OBJECT2, body);
}

void MovieWriter::remove(int32_t depth)
{
    TVK_TRACE();
    std::vector<uint8_t> body;
    put16(body, (uint32_t)depth);
    tag(MOVIE_TAG_REMOVE_OBJECT2, body);
}

void MovieWriter::label(const TVK::String& name)
{
    TVK_TRACE();
    std::vector<uint8_t> body;
    putString(body, name);
    tag(MOVIE_TAG_FRAME_LABEL, body);
}

void MovieWriter::stopAction()
{
    TVK_TRACE();
    // Actions are only collected here; showFrame writes them out.
    m_actions.push_back(MOVIE_ACTION_STOP);
}

void MovieWriter::playAction()
{
    TVK_TRACE();
    m_actions.push_back(MOVIE_ACTION_PLAY);
}

void MovieWriter::gotoFrameAction(int32_t frame)
{
    TVK_TRACE();
    m_actions.push_back(MOVIE_ACTION_GOTO_FRAME);
    // The record is the action code, a 16-bit payload length of 2, then the frame.
    put16(m_actions, 2);
    put16(m_actions, (uint32_t)frame);
}

void MovieWriter::gotoLabelAction(const TVK::String& name)
{
    TVK_TRACE();
    m_actions.push_back(MOVIE_ACTION_GOTO_LABEL);
    // The length counts the terminating 0 that putString adds.
    put16(m_actions, (uint32_t)name.length() + 1);
    putString(m_actions, name);
}

void MovieWriter::addTag(int32_t code, const uint8_t* body, int32_t size)
{
    TVK_TRACE();
    tag(code, std::vector<uint8_t>(body, body + size));
}

void MovieWriter::showFrame()
{
    TVK_TRACE();
    // A DoAction is written only when the frame has actions, and a closing END action terminates
    // its list.
    if (!m_actions.empty()) {
        m_actions.push_back(MOVIE_ACTION_END);
        tag(MOVIE_TAG_DO_ACTION, m_actions);
        m_actions.clear();
    }
    tag(MOVIE_TAG_SHOW_FRAME, {});
    ++m_nFrames;
}

void MovieWriter::save(TVK::Stream* out, bool compressed) const
{
    TVK_TRACE();
    TVK_ASSERT(out);
    std::vector<uint8_t> body;
    // The stage rectangle is in twips, 20 per pixel.
    putRect(body, 0, m_nWidth * 20, 0, m_nHeight * 20);
    put16(body, m_nRate);
    put16(body, (uint32_t)m_nFrames);
    body.insert(body.end(), m_tags.begin(), m_tags.end());
    put16(body, MOVIE_TAG_END);

    std::vector<uint8_t> header = {(uint8_t)(compressed ? 'C' : 'F'), 'W', 'S', VERSION};
    // The file length counts the 8-byte header plus the uncompressed body, even when the body is
    // stored deflated.
    put32(header, (uint32_t)(header.size() + 4 + body.size()));
    // Only the body is deflated; the 8-byte header stays plain in both forms.
    const std::vector<uint8_t> stored = compressed ? deflateBytes(body.data(), body.size()) : body;
    if (out->write((int32_t)header.size(), header.data()) != (int32_t)header.size() ||
        out->write((int32_t)stored.size(), stored.data()) != (int32_t)stored.size())
        TVK_THROW(TVK::FileAccessException, "MovieWriter::save : the stream took fewer bytes than written");
}

void MovieWriter::saveFile(const TVK::String& path, bool compressed) const
{
    TVK_TRACE();
    // Errors from opening the file or from save reach the caller.
    TVK::File file(path, TVK::Stream::MODE_WRITE);
    save(&file, compressed);
}
