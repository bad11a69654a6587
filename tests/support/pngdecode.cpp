/*
 * Decodes an in-memory PNG to 8-bit RGBA in three passes: it walks the chunks, checking each CRC,
 * reading IHDR and joining every IDAT body; it inflates the joined data with zlib into rows that
 * each start with a filter byte; then it undoes the filters row by row and widens every pixel to
 * four bytes. Any failure throws std::runtime_error with a short reason.
 */
#include "pngdecode.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Reads four bytes as a big-endian number, the byte order PNG uses for lengths, sizes and CRCs.
uint32_t be32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Picks whichever of left (a), above (b) and upper-left (c) lies nearest to a + b - c, preferring
// a, then b, on ties: for a=10, b=20, c=15, p is 15 and c wins with distance 0.
uint8_t paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = abs(p - a);
    const int pb = abs(p - b);
    const int pc = abs(p - c);
    if (pa <= pb && pa <= pc)
        return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

} // namespace

DecodedPng decodePng(const uint8_t* data, size_t size)
{
    static const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || memcmp(data, SIGNATURE, 8) != 0)
        throw std::runtime_error("png: bad signature");
    DecodedPng out;
    std::vector<uint8_t> compressed;
    bool ended = false;
    // A chunk is a 4-byte length, a 4-byte type, the body and a 4-byte CRC, hence the 12; chunks
    // after IEND and trailing bytes too short for a chunk are not read.
    for (size_t p = 8; p + 12 <= size && !ended;) {
        const uint32_t length = be32(data + p);
        // The loop condition keeps p + 12 <= size, so the subtraction cannot wrap.
        if (length > size - p - 12)
            throw std::runtime_error("png: chunk runs past the end");
        const std::string type(reinterpret_cast<const char*>(data + p + 4), 4);
        const uint8_t* body = data + p + 8;
        // The CRC covers the type and the body, length + 4 bytes, and is stored right after the
        // body.
        if (crc32(crc32(0L, nullptr, 0), data + p + 4, length + 4) != be32(body + length))
            throw std::runtime_error("png: bad CRC in " + type);
        if (type == "IHDR") {
            if (length != 13)
                throw std::runtime_error("png: bad IHDR");
            out.width = static_cast<int32_t>(be32(body));
            out.height = static_cast<int32_t>(be32(body + 4));
            out.colorType = body[9];
            // Byte 8 is the bit depth and byte 12 the interlace method, so only 8-bit,
            // non-interlaced images up to 16384 on a side pass.
            if (body[8] != 8 || body[12] != 0 || out.width <= 0 || out.height <= 0 || out.width > 16384 ||
                out.height > 16384)
                throw std::runtime_error("png: unsupported header");
        } else if (type == "IDAT") {
            compressed.insert(compressed.end(), body, body + length);
        } else if (type == "IEND") {
            ended = true;
        }
        p += 12 + length;
    }
    if (!ended || out.width == 0)
        throw std::runtime_error("png: missing IHDR or IEND");

    int channels;
    switch (out.colorType) {
    case 0: channels = 1; break;
    case 2: channels = 3; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: throw std::runtime_error("png: unsupported colour type");
    }
    const size_t stride = static_cast<size_t>(out.width) * channels;
    // Each row carries one filter byte before its samples: a 2-pixel RGB image has a stride of 6
    // and raw rows of 7 bytes.
    std::vector<uint8_t> raw((stride + 1) * out.height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // The inflated size must match exactly; shorter data fails the size check.
    if (uncompress(raw.data(), &rawSize, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK ||
        rawSize != raw.size())
        throw std::runtime_error("png: bad image data");

    std::vector<uint8_t> pixels(stride * out.height);
    for (int32_t y = 0; y < out.height; ++y) {
        const uint8_t filter = raw[y * (stride + 1)];
        const uint8_t* in = &raw[y * (stride + 1) + 1];
        uint8_t* line = &pixels[y * stride];
        const uint8_t* above = y > 0 ? &pixels[(y - 1) * stride] : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            // a, b and c are the same channel one pixel left, directly above and above-left, each
            // 0 past the left edge or on the first row.
            const int a = i >= size_t(channels) ? line[i - channels] : 0;
            const int b = above ? above[i] : 0;
            const int c = above && i >= size_t(channels) ? above[i - channels] : 0;
            int predictor;
            switch (filter) {
            case 0: predictor = 0; break;
            case 1: predictor = a; break;
            case 2: predictor = b; break;
            case 3: predictor = (a + b) / 2; break;
            case 4: predictor = paeth(a, b, c); break;
            default: throw std::runtime_error("png: bad filter");
            }
            // The cast keeps the sum modulo 256, which is how PNG filters are undone.
            line[i] = static_cast<uint8_t>(in[i] + predictor);
        }
    }

    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (size_t i = 0; i < static_cast<size_t>(out.width) * out.height; ++i) {
        const uint8_t* s = &pixels[i * channels];
        uint8_t* d = &out.rgba[i * 4];
        switch (channels) {
        case 1: d[0] = d[1] = d[2] = s[0]; d[3] = 255; break;
        case 2: d[0] = d[1] = d[2] = s[0]; d[3] = s[1]; break;
        case 3: d[0] = s[0]; d[1] = s[1]; d[2] = s[2]; d[3] = 255; break;
        default: memcpy(d, s, 4); break;
        }
    }
    return out;
}
