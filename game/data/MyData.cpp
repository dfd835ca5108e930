/*
 * Reads table text whole, either unpacked from an NRBF record in the data folder or taken as raw
 * bytes from a built-in resource; splitting into rows is left to the caller.
 */
#include "game/data/MyData.h"

#include "engine/core/DataFolder.h"
#include "engine/nrbf/Nrbf.h"
#include "game/data/TableText.h"

namespace game {

std::string MyData::LoadGameData(std::string_view nameStr) {
  const std::string relative = "GameData/" + std::string(nameStr) + ".data";
  auto bytes = tp::DataFolder::ReadBytes(tp::DataFolder::File(relative));
  if (!bytes) throw TableError(relative + ": cannot read the file");
  try {
    DTData d{tp::nrbf::ReadDTData(std::string_view(*bytes))};
    // A member of a local is not moved implicitly, so without std::move the text would be copied.
    return std::move(d.data1);
  } catch (const tp::nrbf::NrbfError& e) {
    throw TableError(relative + ": " + e.what());
  }
}

std::string MyData::LoadGameData_Text(std::string_view nameStr) {
  const std::string name = "GameData/" + std::string(nameStr);
  auto bytes = tp::DataFolder::ReadBytes(tp::DataFolder::Resource(name, ".txt"));
  if (!bytes) throw TableError(name + ": cannot read the built-in resource");
  return std::move(*bytes);
}

}  // namespace game
