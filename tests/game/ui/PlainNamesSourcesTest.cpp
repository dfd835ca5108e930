// Names that said nothing (a run of letters, pinyin, numbered tables, misspellings) were renamed
// to plain English where nothing outside the code relies on them; docs/glossary.md lists each old
// name with its new one. This scans the sources so that none of them comes back. The names that
// templates, stored data and the driver rely on stay: the node paths "zhizheng" (the wheel's pointer)
// and "gou" (the language's tick) and the layer MyUILayer::_meun (its template name) are not
// flagged.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/game/SourcesSupport.h"

namespace game {
namespace {

namespace fs = std::filesystem;

struct Renamed {
  const char* pattern;  // the old name as it would be written in code
  const char* now;      // what it is called now
};

TEST(PlainNamesSources, RenamedNamesDoNotComeBack) {
  const fs::path root = TP_SOURCE_DIR;
  const std::vector<Renamed> renamed = {
      {R"(\bGggggg\b)", "BuildCard::StreakMilestoneBonus"},
      {R"(\bUSEaLLpROPS\b)", "GameManage::ApplySwitchedOnProps"},
      {R"(\bClickChangeMapIndex_*)", "MapSelectUI::ClickPageChange"},
      {R"(\bClickLittelBt\b)", "MapSelectUI::ClickPagePicture"},
      // The template's node keeps its name: only the name outside a string literal is old.
      {R"((^|[^"\w])zhizheng($|[^"\w]))", "ZhuanPan::pointer"},
      {R"(\blastUIBase_\w+)", "MyUiManager::lastMenu, lastNormal, lastMultiple"},
      {R"(MyUiManager::_(meun|1|2|3)\b)", "MyUiManager::menuWindows, normalWindows, multipleWindows, pooledWindows"},
      {R"(\bPdIsFish\b)", "GameManage::TapFish"},
      {R"(\blastParTr\b)", "Card::parentBeforeFlight"},
      {R"(\bbxObj\b)", "ActiveUI::chestFigure"},
      {R"(\b(clickfuwus|clickyinsi|clickemail|clickebug)\b)", "SystemUserUI::ClickTerms, ClickPrivacy, ..."},
      {R"(\bTask__ClearCard\b)", "TaskControl::Task_ClearCard"},
      {R"((^|[^"\w])gou($|[^"\w]))", "DuoYuYanUI's tick"},
      {R"(\bisOpneShop\b)", "Map::secondOfferNext"},
  };
  // Inside the window manager its tables were written without the class name.
  const std::regex bareTables(R"((^|[^\w.":])_(meun|1|2|3)\b)");
  std::vector<std::string> found;
  size_t scanned = 0;
  for (const char* top : {"game", "app", "tools"})
    for (const fs::path& file : sources::Under(root / top)) {
      ++scanned;
      const std::string rel = fs::relative(file, root).generic_string();
      const std::string text = sources::Read(file);
      for (const Renamed& r : renamed) {
        const std::regex old(r.pattern);
        for (std::sregex_iterator m(text.begin(), text.end(), old), end; m != end; ++m)
          found.push_back(rel + ": " + m->str() + " (now " + r.now + ")");
      }
      if (!rel.starts_with("game/ui/MyUiManager.")) continue;
      for (std::sregex_iterator m(text.begin(), text.end(), bareTables), end; m != end; ++m)
        found.push_back(rel + ": " + m->str() + " (a table of open windows, named after its layer now)");
    }
  ASSERT_GT(scanned, 0u) << "no sources under " << root;
  std::string report;
  for (const auto& f : found) report += "\n  " + f;
  EXPECT_TRUE(found.empty()) << "a renamed name came back (docs/glossary.md has the new names):" << report;
}

}  // namespace
}  // namespace game
