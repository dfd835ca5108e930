/*
 * Reads and writes integer PCM WAV data. Both ParseHeader overloads wrap their source in a
 * read-at-position function and share Walk, which checks the format and finds the samples without
 * loading them. ReadSamples16 builds on that to return 16-bit samples, and Encode16 builds a file
 * image in memory. Failures are thrown as std::runtime_error starting with the caller's name for
 * the source.
 */
#include "engine/audio/WavFile.h"

#include <SDL_rwops.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "engine/core/DataFolder.h"

namespace tp {
namespace {
// The top byte is widened to unsigned first, since shifting 128 or more left by 24 would not fit a
// signed int.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Writes the low byte first whatever the host's byte order: 16 becomes 10 00 00 00 in hexadecimal.
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
[[noreturn]] void Fail(const std::string& what, const std::string& reason) {
  throw std::runtime_error(what + ": " + reason);
}

// The chunk walk over any source that can read n bytes at a position.
using ReadAt = std::function<bool(uint64_t pos, void* out, size_t n)>;

// Steps from chunk to chunk until the data chunk and returns there, so later chunks are not looked
// at. The fmt chunk must come first. Positions are 64-bit, so a chunk size near 4 GiB cannot wrap
// them, and each step moves at least 8 bytes, so the loop ends.
WavInfo Walk(uint64_t size, const ReadAt& readAt, const std::string& what) {
  unsigned char riff[12];
  if (size < 12 || !readAt(0, riff, 12)) Fail(what, "too short for a WAVE header");
  if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) Fail(what, "not a RIFF/WAVE file");

  WavInfo info;
  bool haveFormat = false;
  uint64_t pos = 12;
  while (true) {
    unsigned char head[8];
    // Running out of chunks ends here as well; the message depends on whether a format was seen.
    if (pos + 8 > size || !readAt(pos, head, 8)) Fail(what, haveFormat ? "no data chunk" : "no fmt chunk");
    const uint32_t chunkSize = U32(head + 4);
    const uint64_t body = pos + 8;
    if (std::memcmp(head, "fmt ", 4) == 0) {
      if (chunkSize < 16) Fail(what, "fmt chunk too short");
      unsigned char fmt[40] = {};
      // Reads at most 40 bytes, enough to reach the sub-format; a longer chunk is still skipped by
      // its full size.
      const uint32_t want = chunkSize < 40 ? chunkSize : 40;
      if (body + want > size || !readAt(body, fmt, want)) Fail(what, "fmt chunk truncated");
      uint16_t tag = U16(fmt);
      // WAVE_FORMAT_EXTENSIBLE carries the real tag in the first two bytes of its sub-format GUID.
      if (tag == 0xFFFE && chunkSize >= 40) tag = U16(fmt + 24);
      if (tag != 1) Fail(what, "not integer PCM (format tag " + std::to_string(tag) + ")");
      info.channels = U16(fmt + 2);
      info.sampleRate = static_cast<int>(U32(fmt + 4));
      info.bitsPerSample = U16(fmt + 14);
      const uint16_t blockAlign = U16(fmt + 12);
      if (info.channels < 1 || info.channels > 8) Fail(what, "bad channel count " + std::to_string(info.channels));
      if (info.sampleRate < 1000 || info.sampleRate > 384000)
        Fail(what, "bad sample rate " + std::to_string(info.sampleRate));
      if (info.bitsPerSample != 8 && info.bitsPerSample != 16 && info.bitsPerSample != 24 && info.bitsPerSample != 32)
        Fail(what, "unsupported sample size " + std::to_string(info.bitsPerSample));
      // Bytes for one sample of every channel: stereo at 16 bits must give 4.
      if (blockAlign != info.channels * info.bitsPerSample / 8) Fail(what, "block alignment does not match the format");
      haveFormat = true;
    } else if (std::memcmp(head, "data", 4) == 0) {
      if (!haveFormat) Fail(what, "data chunk before the fmt chunk");
      if (body + chunkSize > size) Fail(what, "data chunk runs past the end of the file");
      info.dataOffset = body;
      info.dataBytes = chunkSize;
      return info;
    }
    // A chunk of 5 bytes at position 12 has its body at 20 and the next chunk at 26.
    pos = body + chunkSize + (chunkSize & 1u);  // chunks are padded to even sizes
  }
}

}  // namespace

WavInfo WavFile::ParseHeader(std::istream& in, const std::string& what) {
  in.seekg(0, std::ios::end);
  const auto endPos = in.tellg();
  if (endPos < 0) Fail(what, "cannot read");
  return Walk(
      static_cast<uint64_t>(endPos),
      [&](uint64_t pos, void* out, size_t n) {
        in.clear();
        in.seekg(static_cast<std::streamoff>(pos));
        return bool(in.read(static_cast<char*>(out), static_cast<std::streamsize>(n)));
      },
      what);
}

// The caller keeps `rw` and must seek before reading on, as the position is left wherever the last
// read ended.
WavInfo WavFile::ParseHeader(SDL_RWops* rw, const std::string& what) {
  const Sint64 size = SDL_RWsize(rw);
  if (size < 0) Fail(what, "cannot read");
  return Walk(
      static_cast<uint64_t>(size),
      [&](uint64_t pos, void* out, size_t n) {
        return SDL_RWseek(rw, static_cast<Sint64>(pos), RW_SEEK_SET) >= 0 && SDL_RWread(rw, out, 1, n) == n;
      },
      what);
}

WavInfo WavFile::ReadInfo(const std::filesystem::path& path) {
  RWopsHandle rw = DataFolder::Open(path);
  if (!rw) Fail(path.string(), "cannot open");
  return ParseHeader(rw.get(), path.string());
}

// Loads the whole file and returns the samples interleaved by channel. `infoOut` may be null and
// is written only on success.
std::vector<int16_t> WavFile::ReadSamples16(const std::filesystem::path& path, WavInfo* infoOut) {
  const auto bytes = DataFolder::ReadBytes(path);
  if (!bytes) Fail(path.string(), "cannot open");
  std::istringstream in(*bytes);
  WavInfo info = ParseHeader(in, path.string());
  if (info.bitsPerSample != 16) Fail(path.string(), "not 16-bit samples");
  if (info.dataOffset + info.dataBytes > bytes->size()) Fail(path.string(), "samples truncated");
  // An odd last byte is dropped: 5 data bytes give 2 samples.
  std::vector<int16_t> samples(info.dataBytes / 2);
  const auto* raw = reinterpret_cast<const unsigned char*>(bytes->data() + info.dataOffset);
  // Built from single bytes, so neither alignment nor host byte order matters; FF FF becomes 65535
  // and then -1.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(U16(&raw[2 * i]));
  if (infoOut) *infoOut = info;
  return samples;
}

// `samples` holds the values of all channels interleaved, so 100 stereo frames are 200 values and
// 400 data bytes.
std::string WavFile::Encode16(std::span<const int16_t> samples, int sampleRate, int channels) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string s;
  s.reserve(44 + dataBytes);
  s += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 400 data bytes give 436 here and a file of
  // 444.
  Put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  Put32(s, 16);
  // Format tag 1, integer PCM, the one Walk accepts.
  Put16(s, 1);
  Put16(s, static_cast<uint16_t>(channels));
  Put32(s, static_cast<uint32_t>(sampleRate));
  // Bytes per second: 44100 Hz mono gives 88200.
  Put32(s, static_cast<uint32_t>(sampleRate * channels * 2));
  Put16(s, static_cast<uint16_t>(channels * 2));
  Put16(s, 16);
  s += "data";
  Put32(s, dataBytes);
  for (int16_t v : samples) Put16(s, static_cast<uint16_t>(v));
  return s;
}

}  // namespace tp
