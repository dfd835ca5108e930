// Ogg Vorbis for the music: the generator's encoder (libvorbis; the same samples always give the
// same bytes) and a decoder for the checks of what it wrote.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tools::audio {

// quality: Vorbis's -0.1 .. 1 scale (0.3 is about 100 kbit/s for stereo music, far less for mono).
std::string EncodeOggVorbis(std::span<const int16_t> samples, int sampleRate, int channels, float quality);
// Interleaved 16-bit samples of an Ogg Vorbis stream; throws std::runtime_error when it is none.
std::vector<int16_t> DecodeOggVorbis(const std::string& bytes, int* sampleRate = nullptr, int* channels = nullptr);

}  // namespace tools::audio
