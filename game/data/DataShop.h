// Shop products; the row index is the product id.
#pragma once
#include <array>

#include "game/data/IndexedTable.h"

namespace game {

enum class DataShopType : int {
  Key = 0,
  RewardIndex0 = 1,
  RewardIndex1 = 2,
  RewardIndex2 = 3,
  RewardIndex3 = 4,
  RewardIndex4 = 5,
  RewardIndex5 = 6,
  RewardIndex6 = 7,
  RewardIndex7 = 8,
  RewardIndex8 = 9,
  RewardIndex9 = 10,
  RewardIndex10 = 11,
  PayStr = 12,
};

class DataShop : public IndexedTable<DataShop, DataShopType, 13> {
 public:
  static constexpr const char* kName = "DataShop";
  static constexpr std::array<const char*, 13> kColumns{"Key",          "RewardIndex0", "RewardIndex1", "RewardIndex2",
                                                        "RewardIndex3", "RewardIndex4", "RewardIndex5", "RewardIndex6",
                                                        "RewardIndex7", "RewardIndex8", "RewardIndex9", "RewardIndex10",
                                                        "PayStr"};

  using IndexedTable::GetKeyAndType;
  // The product id (row index) of the first row whose PayStr is payStr; 0 when none is.
  int GetKeyAndType(std::string_view payStr) const {
    for (auto& [id, row] : dDataObj)
      if (row[static_cast<size_t>(DataShopType::PayStr)] == payStr) return id;
    return 0;
  }

 private:
  friend class Singleton<DataShop>;
  DataShop() = default;
};

}  // namespace game
