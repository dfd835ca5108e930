#include "game/platform/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"

namespace game {

namespace {

uint32_t Be32(std::span<const uint8_t> b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | uint32_t(b[at + 3]);
}
int Be16(std::span<const uint8_t> b, size_t at) { return (int(b[at]) << 8) | int(b[at + 1]); }

std::optional<PictureDecoder::HeaderInfo> PngHeader(std::span<const uint8_t> b) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() < 8 + 8 + 13) return std::nullopt;
  for (size_t i = 0; i < 8; ++i)
    if (b[i] != kSignature[i]) return std::nullopt;
  // The first chunk must be IHDR with its fixed length.
  if (Be32(b, 8) != 13 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
  uint32_t w = Be32(b, 16), h = Be32(b, 20);
  if (w > 0x7fffffffu || h > 0x7fffffffu) return std::nullopt;
  return PictureDecoder::HeaderInfo{"png", int(w), int(h)};
}

// Walks the marker segments up to the first frame header (SOF), which holds the size.
std::optional<PictureDecoder::HeaderInfo> JpegHeader(std::span<const uint8_t> b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    uint8_t marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any frame header
    int length = Be16(b, at + 2);
    if (length < 2) return std::nullopt;
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 8 || at + 2 + 7 > b.size()) return std::nullopt;
      int h = Be16(b, at + 5), w = Be16(b, at + 7);
      return PictureDecoder::HeaderInfo{"jpeg", w, h};
    }
    at += 2 + size_t(length);
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureDecoder::HeaderInfo> PictureDecoder::ReadHeader(std::span<const uint8_t> bytes) {
  if (auto png = PngHeader(bytes)) return png;
  return JpegHeader(bytes);
}

std::shared_ptr<tp::Texture> PictureDecoder::Decode(std::span<const uint8_t> bytes) {
  auto header = ReadHeader(bytes);
  if (!header) {
    tp::Log::Warning("social picture dropped: neither a PNG nor a JPEG");
    return nullptr;
  }
  if (header->width < 1 || header->height < 1 || header->width > kMaxSide || header->height > kMaxSide) {
    tp::Log::Warning("social picture dropped: " + std::to_string(header->width) + "x" + std::to_string(header->height) +
                     " is larger than " + std::to_string(kMaxSide) + "x" + std::to_string(kMaxSide) + " or empty");
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return nullptr;
  // The format's own loader: IMG_LoadTyped_RW takes the type as a hint only and hands any bytes
  // whose magic it finds (an "<svg" inside a JPEG, for one) to that format's parser.
  SDL_Surface* surface = header->format == "png" ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
  SDL_RWclose(rw);
  if (!surface) {
    tp::Log::Warning(std::string("social picture dropped: the ") + header->format + " does not decode (" +
                     IMG_GetError() + ")");
    return nullptr;
  }
  // The decoder must agree with the header we checked.
  if (surface->w != header->width || surface->h != header->height) {
    SDL_FreeSurface(surface);
    tp::Log::Warning("social picture dropped: its size differs from its header");
    return nullptr;
  }
  return std::make_shared<tp::Texture>(surface, "fbimage");
}

}  // namespace game
