// Sound synthesis for the game's samples and music, and the Ogg Vorbis
// writer. Everything is seeded, and the encoder is given a fixed stream
// serial, so the same recipe gives the same file.
#ifndef CONTENTGEN_SOUND_H
#define CONTENTGEN_SOUND_H

#include <cstdint>
#include <vector>

const int SAMPLE_RATE = 44100;

// Interleaved samples in -1..1 to an Ogg Vorbis file (VBR quality 0..1).
std::vector<uint8_t> encodeOgg(const std::vector<float>& samples, int channels, float quality);
struct Entry;
// The samples of a "sound" manifest line (mono, SAMPLE_RATE).
std::vector<float> renderSound(const Entry& entry);
// 16-bit PCM WAV (for the start-up video's sound track and tests).
std::vector<int16_t> toPcm16(const std::vector<float>& samples);

#endif
