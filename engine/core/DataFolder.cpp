/*
 * Builds paths under one process-wide root and reads files through SDL streams owned by
 * RWopsHandle. SetRoot affects only paths built afterwards, so it belongs before the first File or
 * Resource call.
 */
#include "engine/core/DataFolder.h"

#include <SDL_rwops.h>

namespace tp {
namespace {
std::filesystem::path& RootSlot() {
  static std::filesystem::path root = "data";
  return root;
}
}  // namespace

void RWopsCloser::operator()(SDL_RWops* rw) const {
  if (rw) SDL_RWclose(rw);
}

void DataFolder::SetRoot(std::filesystem::path root) { RootSlot() = std::move(root); }
const std::filesystem::path& DataFolder::Root() { return RootSlot(); }

std::filesystem::path DataFolder::File(std::string_view relative) {
  // An absolute argument would replace the root instead of being appended to it.
  return RootSlot() / std::filesystem::path(relative);
}

std::filesystem::path DataFolder::Resource(std::string_view name, std::string_view extension) {
  return RootSlot() / "resources" / std::filesystem::path(std::string(name) + std::string(extension));
}

RWopsHandle DataFolder::Open(const std::filesystem::path& path) {
  // SDL would happily "open" a folder on some systems; a data file is never one.
  std::error_code ec;
  // The error_code overload does not throw; if the path cannot be examined, the decision is left
  // to SDL's open.
  if (std::filesystem::is_directory(path, ec)) return nullptr;
  return RWopsHandle(SDL_RWFromFile(path.string().c_str(), "rb"));
}

std::optional<std::string> DataFolder::ReadBytes(const std::filesystem::path& path) {
  RWopsHandle rw = Open(path);
  if (!rw) return std::nullopt;
  std::string bytes;
  const Sint64 size = SDL_RWsize(rw.get());
  if (size > 0) {
    bytes.resize(static_cast<size_t>(size));
    // A short read yields none rather than a truncated file.
    if (SDL_RWread(rw.get(), bytes.data(), 1, bytes.size()) != bytes.size()) return std::nullopt;
    return bytes;
  }
  // Size unknown (a stream that cannot tell): read in blocks until the end.
  char block[16384];
  for (size_t n; (n = SDL_RWread(rw.get(), block, 1, sizeof block)) > 0;) bytes.append(block, n);
  // An empty file also ends here and returns an empty string, distinct from none.
  return bytes;
}

bool DataFolder::Exists(const std::filesystem::path& path) { return Open(path) != nullptr; }

}  // namespace tp
