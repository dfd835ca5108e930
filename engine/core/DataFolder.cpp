#include "engine/core/DataFolder.h"

#include <fstream>
#include <sstream>

namespace tp {
namespace {
std::filesystem::path& RootSlot() {
  static std::filesystem::path root = "data";
  return root;
}
}  // namespace

void DataFolder::SetRoot(std::filesystem::path root) { RootSlot() = std::move(root); }
const std::filesystem::path& DataFolder::Root() { return RootSlot(); }

std::filesystem::path DataFolder::File(std::string_view relative) { return RootSlot() / std::filesystem::path(relative); }

std::filesystem::path DataFolder::Resource(std::string_view name, std::string_view extension) {
  return RootSlot() / "resources" / std::filesystem::path(std::string(name) + std::string(extension));
}

std::optional<std::string> DataFolder::ReadBytes(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream ss;
  ss << f.rdbuf();
  if (f.bad()) return std::nullopt;
  return std::move(ss).str();
}

}  // namespace tp
