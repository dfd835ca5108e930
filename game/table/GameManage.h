// The controller of one game on the card table. For now only the family switch, which the
// player record and the map read.
#pragma once
#include "engine/store/PreferenceStore.h"
#include "game/core/Types.h"
#include "game/data/UserData.h"

namespace game {

class GameManage {
 public:
  // The current level family, kept in the store so that the map and the card table agree.
  static LevelType levelType() {
    return static_cast<LevelType>(tp::PreferenceStore::Current().GetInt("GameLevelType", 0));
  }
  // Entering a main family (a or b) also remembers it as the one to resume in at the next start.
  static void levelType(LevelType value) {
    const int v = static_cast<int>(value);
    if (v == 0 || v == 1) UserData::DB_MapLastLineIndex(v);
    tp::PreferenceStore::Current().SetInt("GameLevelType", v);
  }
};

}  // namespace game
