/*
 * Turns a JSON index and its image into named sprites, and keeps the results in a process-wide
 * cache. A sprite request splits its name, fetches the atlas through the cache and copies the
 * sprite out, so the caller's copy also holds the texture. Failures are cached as well, which
 * keeps each one to a single log line. Dropping unused art relies on reference counts of both the
 * atlas and its shared texture.
 */
#include "engine/gfx/Atlas.h"

#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"

namespace tp {
namespace {
struct AtlasCache {
  std::map<std::string, std::shared_ptr<Atlas>, std::less<>> atlases;  // none = known missing
  // Full names already warned about; they are forgotten only by ClearCache, after which a miss is
  // logged again.
  std::set<std::string, std::less<>> missingSprites;
};
AtlasCache& Cache() {
  static AtlasCache cache;
  return cache;
}
}  // namespace

std::shared_ptr<Atlas> Atlas::LoadFile(const std::filesystem::path& indexPath) {
  auto bytes = DataFolder::ReadBytes(indexPath);
  if (!bytes) throw std::runtime_error(indexPath.string() + ": cannot read the atlas index");
  auto atlas = std::make_shared<Atlas>();
  atlas->name_ = indexPath.stem().string();
  try {
    auto j = nlohmann::json::parse(*bytes);
    float ppu = j.value("pixelsPerUnit", 100.0f);
    if (ppu <= 0) throw std::runtime_error("pixelsPerUnit must be positive");
    std::string image = j.at("image").get<std::string>();
    // Loaded once and shared by every sprite below; the count in DropUnused depends on one
    // reference per sprite.
    auto texture = Texture::LoadCached(indexPath.parent_path() / image);
    for (auto& [name, s] : j.at("sprites").items()) {
      Sprite sp;
      sp.texture = texture;
      sp.rect = {s.at("x").get<float>(), s.at("y").get<float>(), s.at("w").get<float>(), s.at("h").get<float>()};
      if (s.contains("pivot")) sp.pivot = {s["pivot"].at(0).get<float>(), s["pivot"].at(1).get<float>()};
      if (s.contains("border"))
        for (int i = 0; i < 4; ++i) sp.border[i] = s["border"].at(i).get<float>();
      sp.pixelsPerUnit = ppu;
      sp.name = atlas->name_ + "/" + name;
      atlas->sprites_.emplace(name, std::move(sp));
    }
  } catch (const nlohmann::json::exception& e) {
    // JSON errors do not derive from std::runtime_error, so they need their own handler to get the
    // path in front and leave as the type callers expect.
    throw std::runtime_error(indexPath.string() + ": " + e.what());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(indexPath.string() + ": " + e.what());
  }
  return atlas;
}

const Sprite* Atlas::Find(std::string_view spriteName) const {
  auto it = sprites_.find(spriteName);
  return it == sprites_.end() ? nullptr : &it->second;
}

std::shared_ptr<Atlas> Atlas::Get(std::string_view atlasName) {
  auto& cache = Cache();
  if (auto it = cache.atlases.find(atlasName); it != cache.atlases.end()) return it->second;
  std::shared_ptr<Atlas> atlas;
  auto path = DataFolder::Resource("Atlas/" + std::string(atlasName), ".json");
  if (!DataFolder::Exists(path)) {
    Log::Warning("missing atlas " + path.string());
  } else {
    try {
      atlas = LoadFile(path);
    } catch (const std::exception& e) {
      Log::Error(std::string("broken atlas ") + e.what());
    }
  }
  // Stored even when null, so a missing or broken index is not read and logged again on the next
  // request.
  cache.atlases.emplace(std::string(atlasName), atlas);
  return atlas;
}

Sprite Atlas::GetSprite(std::string_view fullName) {
  if (fullName.empty()) return {};
  auto slash = fullName.find('/');
  auto atlas = slash == std::string_view::npos ? nullptr : Get(fullName.substr(0, slash));
  // Only the first slash splits: "a/b/c" looks for sprite "b/c" in atlas "a". An atlas is only
  // found when there was a slash, so slash + 1 is a valid offset here.
  const Sprite* s = atlas ? atlas->Find(fullName.substr(slash + 1)) : nullptr;
  if (s) return *s;
  auto& missing = Cache().missingSprites;
  // When the named atlas itself is absent, Get has already logged that, so the sprite adds no
  // second warning.
  if (atlas || slash == std::string_view::npos) {
    if (missing.insert(std::string(fullName)).second) Log::Warning("missing sprite " + std::string(fullName));
  }
  Sprite none;
  none.name = std::string(fullName);  // remembers what was asked for; still draws nothing
  return none;
}

void Atlas::Prefetch(const std::vector<std::string>& atlasNames) {
  for (const std::string& name : atlasNames) {
    if (Cache().atlases.count(name)) continue;
    const auto path = DataFolder::Resource("Atlas/" + name, ".json");
    const auto bytes = DataFolder::ReadBytes(path);
    if (!bytes) continue;  // the load on first use says what is missing
    // Parsing without exceptions gives a discarded value on bad text; such an index is skipped
    // here and reported by LoadFile on first use.
    const auto j = nlohmann::json::parse(*bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("image") || !j["image"].is_string()) continue;
    Texture::Prefetch(path.parent_path() / j["image"].get<std::string>());
  }
}

void Atlas::DropUnused() {
  std::erase_if(Cache().atlases, [](const auto& entry) {
    const std::shared_ptr<Atlas>& atlas = entry.second;
    if (!atlas) return false;  // a missing atlas stays remembered
    // The cache holds one reference, so a higher count means somebody outside still has the atlas.
    if (atlas.use_count() > 1) return false;
    // Its sprites share one texture: held by each of them and by the texture cache, and by
    // every copy of a sprite that something draws.
    if (atlas->sprites_.empty()) return true;
    const auto& texture = atlas->sprites_.begin()->second.texture;
    // With 3 sprites the idle count is 3 + 1 = 4; a fifth reference is a copy still in use, and
    // the atlas stays.
    return !texture || texture.use_count() <= static_cast<long>(atlas->sprites_.size()) + 1;
  });
  // Must follow the erase: until then the sprites of the dropped atlases still hold their
  // textures.
  Texture::DropUnused();
}

void Atlas::ClearCache() {
  Cache().atlases.clear();
  Cache().missingSprites.clear();
}

}  // namespace tp
