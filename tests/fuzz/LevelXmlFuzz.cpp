// The XML reader of the level files. Whatever it accepts, the writer must write in a form the
// reader takes back. (Not bit for bit: a rotation is read back from the angles written after it,
// as the serialized struct's angle setter does, and may move in its last digit.)
#include "game/data/LevelFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  std::string written;
  try {
    written = game::LevelFile::WriteXml(game::LevelFile::ParseXml(fuzz::Text(data, size), "fuzz"));
  } catch (const game::LevelFileError&) {
    return 0;
  }
  try {
    game::LevelFile::ParseXml(written, "written");
  } catch (const game::LevelFileError&) {
    fuzz::Check(false, "the reader refuses what the writer wrote");
  }
  return 0;
}
