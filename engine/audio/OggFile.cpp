/*
 * Reads a clip's format from the start of an Ogg Vorbis stream and its length from at most the
 * last 64 KiB; the read position ends up at the stream's end, so a caller must rewind before
 * decoding.
 */
#include "engine/audio/OggFile.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace tp {
namespace {

constexpr size_t kPageHeader = 27;

// Little-endian, folded from the top byte down: 44 AC 00 00 gives 0xAC44, 44100.
uint64_t Le(const unsigned char* p, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

bool OggFile::IsOgg(const std::string& path) {
  return path.size() >= 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
}

WavInfo OggFile::ParseHeader(SDL_RWops* rw, const std::string& what) {
  auto fail = [&](const std::string& why) { return std::runtime_error(what + ": " + why); };
  const Sint64 size = SDL_RWsize(rw);
  if (size < Sint64(kPageHeader)) throw fail("too short for an Ogg stream");
  // The first page holds the identification header alone: "\x01vorbis", version, channels, rate.
  unsigned char first[kPageHeader + 255 + 30];
  const size_t got = SDL_RWread(rw, first, 1, sizeof first);
  if (got < kPageHeader || std::memcmp(first, "OggS", 4) != 0) throw fail("not an Ogg stream");
  const size_t segments = first[26];
  const size_t body = kPageHeader + segments;
  if (got < body + 16 || std::memcmp(first + body, "\x01vorbis", 7) != 0) throw fail("not Vorbis audio");
  WavInfo info;
  info.channels = first[body + 11];
  info.sampleRate = int(Le(first + body + 12, 4));
  info.bitsPerSample = 16;
  if (info.channels < 1 || info.sampleRate <= 0) throw fail("no channels or no sample rate");
  // The last page's granule position is the stream's length in frames.
  const Sint64 tail = std::min<Sint64>(size, 65536);
  std::vector<unsigned char> end(static_cast<size_t>(tail));
  if (SDL_RWseek(rw, size - tail, RW_SEEK_SET) < 0 || SDL_RWread(rw, end.data(), 1, end.size()) != end.size())
    throw fail("cannot read its end");
  // Backwards, so the first match is the last page. Starting a whole header before the end keeps
  // the eight bytes at i + 6 inside the buffer; the size check above rules out an underflow.
  for (size_t i = end.size() - kPageHeader + 1; i-- > 0;) {
    if (std::memcmp(&end[i], "OggS", 4) != 0) continue;
    const uint64_t frames = Le(&end[i + 6], 8);
    // Two bytes a sample: 44100 mono frames give 88200, which WavInfo::Frames divides back.
    info.dataBytes = frames * uint64_t(info.channels) * 2;
    return info;
  }
  throw fail("no last page");
}

}  // namespace tp
