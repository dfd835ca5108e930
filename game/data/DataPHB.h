// Leaderboard opponents; row r also holds the coins for finishing the week at rank r + 1.
#pragma once
#include <array>

#include "game/data/IndexedTable.h"

namespace game {

enum class DataPHBType : int {
  ID = 0,
  Reward = 1,
  RedStar = 2,
  Name = 3,
  Icon = 4,
};

class DataPHB : public IndexedTable<DataPHB, DataPHBType, 5> {
 public:
  static constexpr const char* kName = "DataPHB";
  static constexpr std::array<const char*, 5> kColumns{"ID", "Reward", "RedStar", "Name", "Icon"};

 private:
  friend class Singleton<DataPHB>;
  DataPHB() = default;
};

}  // namespace game
