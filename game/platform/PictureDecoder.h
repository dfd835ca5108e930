// Turns downloaded bytes into a texture, but only a well-formed PNG or JPEG whose header says
// at most kMaxSide pixels a side: the size is read from the header before anything is decoded,
// so a hostile file cannot make the decoder allocate a huge image.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/gfx/Texture.h"

namespace game {

class PictureDecoder {
 public:
  static constexpr int kMaxSide = 1024;

  struct HeaderInfo {
    std::string format;  // "png" or "jpeg"
    int width = 0;
    int height = 0;
  };

  // The format and size the header declares; none when it is neither a PNG nor a JPEG header.
  static std::optional<HeaderInfo> ReadHeader(std::span<const uint8_t> bytes);
  // The picture, or none (with a log line saying why) when it is not acceptable or not decodable.
  static std::shared_ptr<tp::Texture> Decode(std::span<const uint8_t> bytes);
};

}  // namespace game
