// RIFF/WAVE files of integer PCM: the header walk that gives a clip's length without reading
// its samples, the sample reader, and the writer the content tool uses.
#pragma once
#include <cstdint>
#include <filesystem>
#include <istream>
#include <span>
#include <string>
#include <vector>

struct SDL_RWops;

namespace tp {

struct WavInfo {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  uint64_t dataOffset = 0;  // byte offset of the first sample in the file
  uint64_t dataBytes = 0;
  uint64_t Frames() const {
    return channels > 0 && bitsPerSample > 0 ? dataBytes / (channels * (bitsPerSample / 8)) : 0;
  }
  double Duration() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
};

class WavFile {
 public:
  // Walks the chunks of a WAVE stream up to the sample data. Throws std::runtime_error whose text
  // starts with `what` (the file name) and gives the reason.
  static WavInfo ParseHeader(std::istream& in, const std::string& what);
  static WavInfo ParseHeader(SDL_RWops* rw, const std::string& what);
  static WavInfo ReadInfo(const std::filesystem::path& path);
  // Samples of a 16-bit file, interleaved.
  static std::vector<int16_t> ReadSamples16(const std::filesystem::path& path, WavInfo* info = nullptr);
  // A canonical 44-byte-header file of 16-bit samples.
  static std::string Encode16(std::span<const int16_t> samples, int sampleRate, int channels);
};

}  // namespace tp
