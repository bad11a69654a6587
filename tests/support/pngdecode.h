#ifndef TESTSUPPORT_PNGDECODE_H
#define TESTSUPPORT_PNGDECODE_H

#include <cstddef>
#include <cstdint>
#include <vector>

// A PNG file decoded to 8-bit RGBA: enough of the format for the engine's
// own pictures in tests (8 bits per channel; grey, grey with alpha, RGB,
// RGBA; not interlaced; all five line filters). Anything else, or damage,
// throws std::runtime_error.
struct DecodedPng {
    int32_t width = 0;
    int32_t height = 0;
    int32_t colorType = 0;          // as in the header: 0, 2, 4 or 6
    std::vector<uint8_t> rgba;      // width * height * 4 bytes, rows top down
};

DecodedPng decodePng(const uint8_t* data, size_t size);

#endif
