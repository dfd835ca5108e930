#include "game/lang/DataLangauge.h"

#include "game/data/MyData.h"
#include "game/data/UserData.h"
#include "game/lang/SystemLanguage.h"

namespace game {

std::map<std::string, DataLangauge::Row, std::less<>> DataLangauge::Parse(std::string_view text) {
  return TableText::ByKey<kColumnCount>(text, "GameData/DataLangauge.data");
}

void DataLangauge::InitDate() {
  const int stored = UserData::DB_LanguageKey();
  // A stored key that names no column (a damaged store) counts as none chosen, so texts still show.
  languageKey = stored >= 0 && stored < static_cast<int>(kColumnCount) ? static_cast<DataLangaugeType>(stored)
                                                                       : DataLangaugeType::Key;
  if (languageKey == DataLangaugeType::Key) ChooseFromSystem();
  if (loaded_) return;
  dDataObj = Parse(MyData::LoadGameData(kName));
  loaded_ = true;
}

void DataLangauge::ChooseFromSystem() {
  const std::string system = SystemLanguage::Name();
  if (system == "Chinese" || system == "ChineseSimplified" || system == "ChineseTraditional") {
    SetLanguageKey(DataLangaugeType::Chinese);
    return;
  }
  for (size_t i = 1; i < kColumnCount; ++i)
    if (system == kColumns[i]) {
      SetLanguageKey(static_cast<DataLangaugeType>(i));
      return;
    }
}

std::string DataLangauge::GetKeyAndType(std::string_view id) const {
  auto row = dDataObj.find(id);
  if (row == dDataObj.end()) return "Null_" + std::string(id);
  // A device language the table has no column for leaves the choice on the id column; its
  // players read English rather than ids such as "Wild_Data".
  const auto shown = languageKey == DataLangaugeType::Key ? DataLangaugeType::English : languageKey;
  const auto c = static_cast<size_t>(shown);
  return c < kColumnCount ? row->second[c] : row->second[0];
}

const std::string& DataLangauge::GetKeyAndType(std::string_view id, DataLangaugeType type) const {
  auto row = dDataObj.find(id);
  if (row == dDataObj.end()) throw TableError(std::string("DataLangauge: no row '") + std::string(id) + "'");
  const auto c = static_cast<size_t>(type);
  if (c >= kColumnCount) throw TableError("DataLangauge: no column " + std::to_string(static_cast<int>(type)));
  return row->second[c];
}

void DataLangauge::SetLanguageKey(DataLangaugeType type) {
  languageKey = type;
  UserData::DB_LanguageKey(static_cast<int>(type));
}

}  // namespace game
