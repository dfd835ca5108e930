// The decoder of downloaded pictures: any bytes give a texture within the size limit or none.
#include "game/platform/PictureDecoder.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  auto texture = game::PictureDecoder::Decode(std::span<const uint8_t>(data, size));
  if (texture)
    fuzz::Check(texture->Width() <= game::PictureDecoder::kMaxSide &&
                    texture->Height() <= game::PictureDecoder::kMaxSide,
                "a picture larger than the limit was decoded");
  return 0;
}
