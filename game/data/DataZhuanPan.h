// Lucky-wheel segments, one row per segment.
#pragma once
#include <array>

#include "game/data/IndexedTable.h"

namespace game {

enum class DataZhuanPanType : int {
  Key = 0,
  reward = 1,
  rewardnum = 2,
  Szie = 3,
  Type = 4,
};

class DataZhuanPan : public IndexedTable<DataZhuanPan, DataZhuanPanType, 5> {
 public:
  static constexpr const char* kName = "DataZhuanPan";
  // Each name sits at the position of its DataZhuanPanType value, which also indexes the row
  // array; a new column needs the next value here and a larger N.
  static constexpr std::array<const char*, 5> kColumns{"Key", "reward", "rewardnum", "Szie", "Type"};

 private:
  friend class Singleton<DataZhuanPan>;
  DataZhuanPan() = default;
};

}  // namespace game
