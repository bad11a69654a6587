// PNG encoding for the build-time tools that draw pictures.
#ifndef TOOLS_COMMON_PNGWRITE_H
#define TOOLS_COMMON_PNGWRITE_H

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a PNG file holding an 8-bit picture. pixels: rows top to
// bottom, channels per pixel 1 (grey), 2 (grey, alpha), 3 (red, green, blue)
// or 4 (red, green, blue, alpha). A size that does not match throws
// std::runtime_error.
std::vector<uint8_t> encodePng(int width, int height, int channels, const std::vector<uint8_t>& pixels);

// Writes the bytes, replacing the file; failures throw std::runtime_error.
void writeBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes);

#endif
