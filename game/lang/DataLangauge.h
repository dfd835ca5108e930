// The language table: every player-facing text by key, one column per language, and the
// current language. Loaded from the MS-NRBF file "GameData/DataLangauge.data" on first use; the
// language is then taken from DB_LanguageKey, or on a first run from the system language.
#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "game/data/Singleton.h"
#include "game/data/TableText.h"

namespace game {

enum class DataLangaugeType : int {
  Key = 0,
  English = 1,
  French = 2,
  Spanish = 3,
  Portuguese = 4,
  Italian = 5,
  Russian = 6,
  Chinese = 7,
};

class DataLangauge : public Singleton<DataLangauge> {
 public:
  static constexpr const char* kName = "DataLangauge";
  static constexpr size_t kColumnCount = 8;
  static constexpr std::array<const char*, kColumnCount> kColumns{"Key",        "English", "French",  "Spanish",
                                                                  "Portuguese", "Italian", "Russian", "Chinese"};
  using Row = std::array<std::string, kColumnCount>;

  std::map<std::string, Row, std::less<>> dDataObj;
  DataLangaugeType languageKey = DataLangaugeType::Key;

  // The text of id in the current language (English while no language is chosen); "Null_" + id
  // when the table has no such row.
  std::string GetKeyAndType(std::string_view id) const;
  // The cell of row id and column type; a missing row or column throws TableError.
  const std::string& GetKeyAndType(std::string_view id, DataLangaugeType type) const;
  // Sets the language and stores it as DB_LanguageKey.
  void SetLanguageKey(DataLangaugeType type);

  static std::map<std::string, Row, std::less<>> Parse(std::string_view text);

 protected:
  void Init() override { InitDate(); }

 private:
  friend class Singleton<DataLangauge>;
  DataLangauge() = default;
  void InitDate();
  void ChooseFromSystem();
  bool loaded_ = false;
};

}  // namespace game
