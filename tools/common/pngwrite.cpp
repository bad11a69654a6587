/*
 * Builds a whole PNG file in memory: the fixed signature, an IHDR chunk, one IDAT chunk of
 * zlib-compressed rows and an empty IEND, each chunk framed by putChunk with its length and CRC.
 * encodePng checks the buffer against the size before reading any row. writeBinaryFile then stores
 * the bytes, reporting failures by exception.
 */
#include "pngwrite.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>

namespace {

void putU32(std::vector<uint8_t>& out, uint32_t v)
{
    // PNG integers are big-endian, most significant byte first.
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    putU32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the type and data but not the length, which is why start is taken after the
    // length is written.
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    putU32(out, static_cast<uint32_t>(crc));
}

} // namespace

std::vector<uint8_t> encodePng(int width, int height, int channels, const std::vector<uint8_t>& pixels)
{
    // Indexed by channels: 1 gives grey (0), 2 grey with alpha (4), 3 RGB (2), 4 RGBA (6); index 0
    // is never read, since channels below 1 throw.
    static const uint8_t COLOR_TYPES[] = {0, 0, 4, 2, 6};
    // This match keeps every row slice below inside pixels.
    if (width < 1 || height < 1 || channels < 1 || channels > 4 ||
        pixels.size() != static_cast<size_t>(width) * height * channels)
        throw std::runtime_error("encodePng: the pixels do not match the size");

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putU32(header, static_cast<uint32_t>(width));
    putU32(header, static_cast<uint32_t>(height));
    header.push_back(8);                        // bits per channel
    header.push_back(COLOR_TYPES[channels]);
    header.push_back(0);                        // deflate
    header.push_back(0);                        // adaptive filtering (every line uses filter 0)
    header.push_back(0);                        // not interlaced
    putChunk(png, "IHDR", header);

    const size_t rowBytes = static_cast<size_t>(width) * channels;
    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * height);
    for (int y = 0; y < height; ++y) {
        // Each row starts with filter byte 0, so a row 3 pixels wide with 4 channels takes 13
        // bytes.
        raw.push_back(0);
        raw.insert(raw.end(), pixels.begin() + y * rowBytes, pixels.begin() + (y + 1) * rowBytes);
    }
    // compressBound is the worst case; compress2 overwrites size with the real length, and the
    // buffer is cut to it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> data(size);
    if (compress2(data.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("encodePng: zlib cannot compress the picture");
    data.resize(size);
    putChunk(png, "IDAT", data);
    putChunk(png, "IEND", {});
    return png;
}

void writeBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot create " + path);
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is checked as well, since buffered bytes can fail when they are flushed.
    if (fclose(f) != 0 || !ok)
        throw std::runtime_error("cannot write " + path);
}
