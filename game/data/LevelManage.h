// The level store: finds the file of a level of the current family, deciphers and parses it, and
// caches exactly one record until a different level or family is asked for.
//
// Cache after a failed load: the call throws (LevelFileError naming the file) and the cache is
// left exactly as it was before the call: templeveldata, chooseLevel and lastPath still describe
// the previously loaded level, so a later request for the failed level tries the file again and
// the previous record is never returned under the failed level's number.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/MyGameData.h"

namespace game {

class LevelManage {
 public:
  LevelManage() = delete;

  static inline std::shared_ptr<const MyGameData> templeveldata;
  static inline int chooseLevel = -1;
  static inline std::string lastPath = "a";

  // Level levelID of the current family; -1 is the family's current level (UserData::DB_PassLevel).
  static std::shared_ptr<const MyGameData> GetLevelData(int levelID);
  // The cached record whatever levelID is; loads the current level only when nothing is cached.
  static std::shared_ptr<const MyGameData> GetNowLevelData(int levelID);

  // Bytes of the file name in the subfolder str of the data folder; throws when unreadable.
  static std::string loadDataFromAndroid(std::string_view str, std::string_view name);
  static std::string loadDataFromLocal(std::string_view name);
  static std::string loadDataFromAssetsios(std::string_view name);

  // The key and vector strings default to the build settings; tools and tests may replace them.
  static void SetCipher(std::optional<std::string> key, std::optional<std::string> vector);
  // Back to the start state (empty cache, chooseLevel -1, lastPath "a").
  static void ClearCache();

 private:
  static MyGameData GeneralDeserialize(int levelid);
  static std::string getkey();
  static std::string getv();
  static inline std::optional<std::string> keyOverride;
  static inline std::optional<std::string> vectorOverride;
};

}  // namespace game
