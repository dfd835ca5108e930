// Texture atlases of the data folder: "resources/Atlas/<name>.json" indexes sprites in
// "<name>.png" (docs/formats.md). Sprites are asked for as "atlas/sprite"; atlases load on first
// use and stay cached. A missing atlas or sprite is logged once and gives the empty sprite.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/gfx/Sprite.h"

namespace tp {

class Atlas {
 public:
  // Parses an index; the image is loaded relative to the index file. Throws std::runtime_error
  // naming the file when the index is malformed.
  static std::shared_ptr<Atlas> LoadFile(const std::filesystem::path& indexPath);

  // "atlas/sprite" through the cache.
  static Sprite GetSprite(std::string_view fullName);
  // The atlas of that name from the data folder, none when it is missing or broken (logged once).
  static std::shared_ptr<Atlas> Get(std::string_view atlasName);
  static void ClearCache();
  // Lets go of every atlas (and cached texture) that nothing outside the caches holds: the art of
  // a scene that is gone. A later request loads it again.
  static void DropUnused();
  // Starts decoding the images of these atlases on worker threads, so that the scene that uses
  // them next finds them ready (a loading screen asks for the next scene's art while its bar
  // runs). Their first use waits for a decode still running; a failed one is left to it.
  static void Prefetch(const std::vector<std::string>& atlasNames);
  // Called while a scene is shown that will not come back soon (a loading screen): once the next
  // scene has had its first frame, the art nothing draws any more is let go. Scenes the player
  // goes back and forth between keep their art, so a change between them decodes nothing.
  static void ReleaseWithScene() { releaseWithScene_ = true; }
  // The frame loop's side: whether the scene being left asked for that (and forgets the ask).
  static bool TakeSceneRelease() { return std::exchange(releaseWithScene_, false); }

  const std::string& Name() const { return name_; }
  // A sprite of this atlas; none when it has no sprite of that name.
  const Sprite* Find(std::string_view spriteName) const;
  const std::map<std::string, Sprite, std::less<>>& Sprites() const { return sprites_; }

 private:
  static inline bool releaseWithScene_ = false;
  std::string name_;
  std::map<std::string, Sprite, std::less<>> sprites_;
};

}  // namespace tp
