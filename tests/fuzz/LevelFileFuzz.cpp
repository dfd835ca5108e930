// A level file as it comes off the disk: the cipher, its padding, then the XML inside. Any input
// must end in a level or a LevelFileError.
#include "game/data/LevelFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string key = game::LevelFile::DefaultKey(), iv = game::LevelFile::DefaultVector();
  fuzz::QuietLog();
  try {
    game::LevelFile::Decode(fuzz::Text(data, size), "fuzz", key, iv);
  } catch (const game::LevelFileError&) {
  }
  return 0;
}
