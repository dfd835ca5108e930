// The five tables whose rows are keyed by position, loaded from the built-in text resource
// "GameData/<Self::kName>". Self supplies kName and kColumns (the column enumeration's member
// names in value order).
#pragma once
#include <array>
#include <map>
#include <string>

#include "game/data/MyData.h"
#include "game/data/Singleton.h"
#include "game/data/TableText.h"

namespace game {

template <class Self, class Column, size_t N>
class IndexedTable : public Singleton<Self> {
 public:
  using Row = std::array<std::string, N>;
  static constexpr size_t kColumnCount = N;

  std::map<int, Row> dDataObj;

  // The cell of row id and column type; a missing row or column throws TableError.
  const std::string& GetKeyAndType(int id, Column type) const {
    auto row = dDataObj.find(id);
    if (row == dDataObj.end()) throw TableError(std::string(Self::kName) + ": no row " + std::to_string(id));
    const auto c = static_cast<size_t>(type);
    if (c >= N) throw TableError(std::string(Self::kName) + ": no column " + std::to_string(static_cast<int>(type)));
    return row->second[c];
  }

  static std::map<int, Row> Parse(std::string_view text) {
    return TableText::ByIndex<N>(text, std::string("GameData/") + Self::kName);
  }

 protected:
  void Init() override {
    if (!loaded_) InitDate();
  }
  void InitDate() {
    dDataObj = Parse(MyData::LoadGameData_Text(Self::kName));
    loaded_ = true;
  }

 private:
  bool loaded_ = false;
};

}  // namespace game
