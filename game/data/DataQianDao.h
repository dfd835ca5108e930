// Sign-in rewards, one row per day (row = day - 1).
#pragma once
#include <array>

#include "game/data/IndexedTable.h"

namespace game {

enum class DataQianDaoType : int {
  Key = 0,
  Reward = 1,
  Count = 2,
};

class DataQianDao : public IndexedTable<DataQianDao, DataQianDaoType, 3> {
 public:
  static constexpr const char* kName = "DataQianDao";
  static constexpr std::array<const char*, 3> kColumns{"Key", "Reward", "Count"};

 private:
  friend class Singleton<DataQianDao>;
  DataQianDao() = default;
};

}  // namespace game
