#include "engine/audio/WavFile.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tp {
namespace {
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
[[noreturn]] void Fail(const std::string& what, const std::string& reason) { throw std::runtime_error(what + ": " + reason); }
}  // namespace

WavInfo WavFile::ParseHeader(std::istream& in, const std::string& what) {
  in.seekg(0, std::ios::end);
  const auto endPos = in.tellg();
  if (endPos < 0) Fail(what, "cannot read");
  const uint64_t size = static_cast<uint64_t>(endPos);
  in.seekg(0);
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12)) Fail(what, "too short for a WAVE header");
  if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) Fail(what, "not a RIFF/WAVE file");

  WavInfo info;
  bool haveFormat = false;
  uint64_t pos = 12;
  while (true) {
    unsigned char head[8];
    in.seekg(static_cast<std::streamoff>(pos));
    if (pos + 8 > size || !in.read(reinterpret_cast<char*>(head), 8)) Fail(what, haveFormat ? "no data chunk" : "no fmt chunk");
    const uint32_t chunkSize = U32(head + 4);
    const uint64_t body = pos + 8;
    if (std::memcmp(head, "fmt ", 4) == 0) {
      if (chunkSize < 16) Fail(what, "fmt chunk too short");
      unsigned char fmt[40] = {};
      const uint32_t want = chunkSize < 40 ? chunkSize : 40;
      if (body + want > size || !in.read(reinterpret_cast<char*>(fmt), want)) Fail(what, "fmt chunk truncated");
      uint16_t tag = U16(fmt);
      // WAVE_FORMAT_EXTENSIBLE carries the real tag in the first two bytes of its sub-format GUID.
      if (tag == 0xFFFE && chunkSize >= 40) tag = U16(fmt + 24);
      if (tag != 1) Fail(what, "not integer PCM (format tag " + std::to_string(tag) + ")");
      info.channels = U16(fmt + 2);
      info.sampleRate = static_cast<int>(U32(fmt + 4));
      info.bitsPerSample = U16(fmt + 14);
      const uint16_t blockAlign = U16(fmt + 12);
      if (info.channels < 1 || info.channels > 8) Fail(what, "bad channel count " + std::to_string(info.channels));
      if (info.sampleRate < 1000 || info.sampleRate > 384000) Fail(what, "bad sample rate " + std::to_string(info.sampleRate));
      if (info.bitsPerSample != 8 && info.bitsPerSample != 16 && info.bitsPerSample != 24 && info.bitsPerSample != 32)
        Fail(what, "unsupported sample size " + std::to_string(info.bitsPerSample));
      if (blockAlign != info.channels * info.bitsPerSample / 8) Fail(what, "block alignment does not match the format");
      haveFormat = true;
    } else if (std::memcmp(head, "data", 4) == 0) {
      if (!haveFormat) Fail(what, "data chunk before the fmt chunk");
      if (body + chunkSize > size) Fail(what, "data chunk runs past the end of the file");
      info.dataOffset = body;
      info.dataBytes = chunkSize;
      return info;
    }
    pos = body + chunkSize + (chunkSize & 1u);  // chunks are padded to even sizes
  }
}

WavInfo WavFile::ReadInfo(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path.string(), "cannot open");
  return ParseHeader(in, path.string());
}

std::vector<int16_t> WavFile::ReadSamples16(const std::filesystem::path& path, WavInfo* infoOut) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path.string(), "cannot open");
  WavInfo info = ParseHeader(in, path.string());
  if (info.bitsPerSample != 16) Fail(path.string(), "not 16-bit samples");
  std::vector<int16_t> samples(info.dataBytes / 2);
  std::vector<unsigned char> raw(samples.size() * 2);
  in.seekg(static_cast<std::streamoff>(info.dataOffset));
  if (!in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()))) Fail(path.string(), "samples truncated");
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(U16(&raw[2 * i]));
  if (infoOut) *infoOut = info;
  return samples;
}

std::string WavFile::Encode16(std::span<const int16_t> samples, int sampleRate, int channels) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string s;
  s.reserve(44 + dataBytes);
  s += "RIFF";
  Put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);
  Put16(s, static_cast<uint16_t>(channels));
  Put32(s, static_cast<uint32_t>(sampleRate));
  Put32(s, static_cast<uint32_t>(sampleRate * channels * 2));
  Put16(s, static_cast<uint16_t>(channels * 2));
  Put16(s, 16);
  s += "data";
  Put32(s, dataBytes);
  for (int16_t v : samples) Put16(s, static_cast<uint16_t>(v));
  return s;
}

}  // namespace tp
