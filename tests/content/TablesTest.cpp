// The built-in tables as generated into the data folder, and the generator's refusal of broken
// sources.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/DataFolder.h"
#include "engine/store/MemoryStore.h"
#include "game/data/DataPHB.h"
#include "game/data/DataQianDao.h"
#include "game/data/DataShop.h"
#include "game/data/DataTask.h"
#include "game/data/DataZhuanPan.h"
#include "game/lang/DataLangauge.h"
#include "game/lang/SystemLanguage.h"
#include "tools/cli/Command.h"
#include "tools/cli/SourceFiles.h"
#include "tools/content/ContentTables.h"

namespace {
namespace fs = std::filesystem;

// Checks the built-in tables as generated text, as data loaded by the game's own classes, and
// through the generator's refusal of bad sources. GeneratedRows takes the column count from the
// layout in tools::BuiltInTables and returns rows of string cells, which the tests read by column
// index, so a changed column order means changing them too. The table name must be one of the
// built-in layouts. The loading test sets the store, data root and language source and releases
// the table singletons before it uses them. The refusal test edits a scratch copy and leaves the
// real sources alone.
std::vector<std::vector<std::string>> GeneratedRows(const std::string& table) {
  const auto& layouts = tools::BuiltInTables();
  auto layout = std::find_if(layouts.begin(), layouts.end(), [&](auto& s) { return s.name == table; });
  std::string text = tools::ReadTextFile(fs::path(TP_DATA_DIR) / "resources" / "GameData" / (table + ".txt"));
  return tools::ParseTableRows(text, layout->columns.size(), table);
}

// Pieces as getline cuts them: a trailing empty piece is dropped.
std::vector<std::string> Pieces(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream ss(s);
  // Splitting "a||b|" at the bar gives a, an empty piece and b; an empty string gives no pieces at
  // all.
  for (std::string piece; std::getline(ss, piece, sep);) out.push_back(piece);
  return out;
}

TEST(TablesGenerated, EveryTableIsTextTheGameCanLoad) {
  for (const auto& layout : tools::BuiltInTables()) {
    SCOPED_TRACE(layout.name);
    std::string text = tools::ReadTextFile(fs::path(TP_DATA_DIR) / "resources" / "GameData" / (layout.name + ".txt"));
    ASSERT_FALSE(text.empty());
    // A final line break would be an empty row, which fails the game's load.
    EXPECT_NE(text.back(), '\n');
    // Splitting at the line feed alone would leave a carriage return inside the last cell of a
    // row.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    auto lines = Pieces(text, '\n');
    // The column names stand on the second line and the data starts on the third, so a table with
    // at least one row has three lines.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(Pieces(lines[1], '|').front(), layout.columns.front());
    for (size_t i = 2; i < lines.size(); ++i) {
      // A row may have more pieces than columns but not fewer. Since Pieces drops a trailing empty
      // piece, a row whose last cell is empty comes out one short and fails.
      EXPECT_GE(Pieces(lines[i], '|').size(), layout.columns.size()) << "line " << i + 1;
    }
  }
}

TEST(TablesGenerated, ShopProductsEachGrantSomethingAndNameTheirStoreProduct) {
  auto rows = GeneratedRows("DataShop");
  ASSERT_EQ(rows.size(), 34u);
  std::set<std::string> products;
  for (size_t r = 0; r < rows.size(); ++r) {
    int granted = 0;
    // Cells 1 to 11 hold the granted amounts. Each comparison adds 0 or 1, so granted counts the
    // kinds of reward and not their sum.
    for (int n = 0; n <= 10; ++n) granted += std::stoi(rows[r][1 + n]) > 0;
    EXPECT_GT(granted, 0) << "row " << r << " would be bought for nothing";
    products.insert(rows[r][12]);
  }
  // The set drops repeats: with 34 rows and one product id used twice, it would hold 33.
  EXPECT_EQ(products.size(), rows.size()) << "two rows sell one product; the purchase grants only the first";
  // The offer windows and the map-line purchase name these rows directly.
  EXPECT_EQ(rows[27][12], "varnel.tripeaks.times.1");
  EXPECT_EQ(rows[30][12], "varnel.tripeaks.christmas.2");
  EXPECT_EQ(rows[33][12], "varnel.tripeaks.open.3");
}

TEST(TablesGenerated, SignInBoxAndWheelChoicesHoldOnlyWhatTheirFeaturesCanPay) {
  auto days = GeneratedRows("DataQianDao");
  ASSERT_EQ(days.size(), 7u);
  EXPECT_EQ(days[6][1], "1000");
  // The seventh day's box is a comma-separated list of pairs. An entry such as 0_3000 splits into
  // index 0, which must lie in 0 to 10, and count 3000, which must be positive.
  for (auto& entry : Pieces(days[6][2], ',')) {
    auto parts = Pieces(entry, '_');
    ASSERT_EQ(parts.size(), 2u) << entry;
    EXPECT_GE(std::stoi(parts[0]), 0);
    EXPECT_LE(std::stoi(parts[0]), 10);
    EXPECT_GT(std::stoi(parts[1]), 0);
  }
  auto wheel = GeneratedRows("DataZhuanPan");
  ASSERT_EQ(wheel.size(), 10u);
  int weight = 0;
  for (size_t r = 0; r < wheel.size(); ++r) {
    weight += std::stoi(wheel[r][3]);
    if (r == 3 || r == 8) {
      // The guard skips these rows for players without skill items; they must offer exactly those.
      for (auto& t : Pieces(wheel[r][1], '_')) {
        EXPECT_TRUE(t == "6" || t == "7" || t == "8") << t;
      }
      // Items and amounts are parallel lists, so an item cell of 6_7_8 needs three amounts.
      EXPECT_EQ(Pieces(wheel[r][1], '_').size(), Pieces(wheel[r][2], '_').size());
    }
  }
  // If all weights were zero, no segment would have a share in a weighted draw.
  EXPECT_GT(weight, 0);
}

TEST(TablesGenerated, TasksGiveANewPlayerSomethingAndLeaderboardNamesAreDistinct) {
  auto tasks = GeneratedRows("DataTask");
  int atStart = 0, timed = 0, repeatable = 0;
  for (auto& t : tasks) {
    // A cell of one character, such as 0, stands for no value, so the length test separates it
    // from a real entry. Counted here are tasks whose cell 1 is at most 1 and whose cell 9 is
    // unset.
    atStart += std::stoi(t[1]) <= 1 && t[9].size() <= 1;
    timed += std::stoi(t[2]) > 0;
    repeatable += t[10].size() > 1;
    // A repeatable lifetime task would be complete again the moment it is claimed.
    if (t[10].size() > 1) {
      EXPECT_TRUE(t[5] != "Play" && t[5] != "Win") << t[0];
    }
  }
  EXPECT_GT(atStart, 0);
  EXPECT_GT(timed, 0);
  EXPECT_GT(repeatable, 0);
  auto opponents = GeneratedRows("DataPHB");
  ASSERT_EQ(opponents.size(), 99u);
  std::set<std::string> names;
  for (auto& o : opponents) names.insert(o[3]);
  EXPECT_EQ(names.size(), opponents.size());
}

// The game's own table classes load what the generator wrote and answer the look-ups the
// features make.
TEST(TablesGenerated, LoadThroughTheGameTables) {
  tp::PreferenceStore::Install(std::make_unique<tp::MemoryStore>());
  tp::DataFolder::SetRoot(TP_DATA_DIR);
  // The source is shared by the whole process, so it is cleared again at the end of the test.
  game::SystemLanguage::SetSource([] { return std::string("German"); });
  game::DataTask::Release();
  game::DataShop::Release();
  game::DataQianDao::Release();
  game::DataZhuanPan::Release();
  game::DataPHB::Release();
  game::DataLangauge::Release();

  EXPECT_GE(game::DataTask::Instance().dDataObj.size(), 30u);
  // The bridge finds a product's row by its id; the map-line purchase sells rows 31 to 33.
  const auto& shop = game::DataShop::Instance();
  // The look-up turns a product id into its row index counted from 0, the same numbering as the
  // rows read from the text above.
  EXPECT_EQ(shop.GetKeyAndType("varnel.tripeaks.1"), 0);
  EXPECT_EQ(shop.GetKeyAndType("varnel.tripeaks.coins.1"), 3);
  EXPECT_EQ(shop.GetKeyAndType("varnel.tripeaks.open.1"), 31);
  EXPECT_EQ(shop.GetKeyAndType("varnel.tripeaks.open.3"), 33);
  // Day 7 is asked for as 6, because rows count from 0; this is the same cell as days[6][1] above.
  EXPECT_EQ(game::DataQianDao::Instance().GetKeyAndType(6, game::DataQianDaoType::Reward), "1000");
  EXPECT_EQ(game::DataZhuanPan::Instance().dDataObj.size(), 10u);
  EXPECT_EQ(game::DataPHB::Instance().dDataObj.size(), 99u);

  auto& lang = game::DataLangauge::Instance();
  EXPECT_EQ(lang.GetKeyAndType("L_Name", game::DataLangaugeType::Russian), "Русский");
  lang.SetLanguageKey(game::DataLangaugeType::French);
  // Without a language argument the look-up uses the key set just before, so each SetLanguageKey
  // must come ahead of its check.
  EXPECT_EQ(lang.GetKeyAndType("Play"), "Jouer");
  lang.SetLanguageKey(game::DataLangaugeType::Chinese);
  EXPECT_EQ(lang.GetKeyAndType("Day 7"), "第7天");
  // Drops the instance left set to Chinese, so that a later test does not inherit it. The lang
  // reference must not be used after this.
  game::DataLangauge::Release();
  game::SystemLanguage::SetSource({});
}

// The generator, run on a copy of the sources with one line replaced, refuses with the source and
// line in the message.
struct BrokenSource {
  const char* table;
  int line;  // 1-based line of the source to replace
  const char* replacement;
  const char* expected;
};

class TablesRefuse : public ::testing::TestWithParam<BrokenSource> {};

TEST_P(TablesRefuse, NamesSourceAndLine) {
  const auto& c = GetParam();
  fs::path content = fs::path(TP_BINARY_DIR) / "scratch" / ("tables_refuse_" + std::to_string(::getpid())) / "content";
  fs::path out = content.parent_path() / "out";
  // Cases run in one process share this path, so leftovers of an earlier case are removed first.
  fs::remove_all(content.parent_path());
  fs::create_directories(content / "tables");
  // All tables are copied, not just the one to be broken, so the replaced line is the only
  // difference from the real sources.
  for (auto& e : fs::directory_iterator(fs::path(TP_SOURCE_DIR) / "content" / "tables"))
    fs::copy_file(e.path(), content / "tables" / e.path().filename());
  auto lines = Pieces(tools::ReadTextFile(content / "tables" / (std::string(c.table) + ".txt")), '\n');
  // The line number counts from 1 and must lie within the file. For DataPHB, 101 is index 100: two
  // head lines and then the 99th opponent.
  lines[c.line - 1] = c.replacement;
  std::string text;
  // Pieces dropped the line breaks, so each line gets one back, the last included.
  for (auto& l : lines) text += l + "\n";
  // The temporary stream closes with this statement, so the generator reads the finished file.
  std::ofstream(content / "tables" / (std::string(c.table) + ".txt"), std::ios::binary) << text;

  tools::GenerateContext ctx{content, out, 1};
  try {
    tools::RunGenerators(ctx, {"tables"});
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
  }
  fs::remove_all(content.parent_path());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TablesRefuse,
    ::testing::Values(
        BrokenSource{"DataQianDao", 4, "2|1", "content/tables/DataQianDao.txt:4: row has 2 pieces, the table needs 3"},
        BrokenSource{"DataPHB", 101, "99|200|0|Last", "content/tables/DataPHB.txt:101: row has 4 pieces"},
        BrokenSource{"DataTask", 3, "Task0|1|0|0|300|Play|3|Play 3 games|0|None|0", "DataTask.txt:3: OpenType"},
        BrokenSource{"DataTask", 4, "Task1|1|0|0|500|Winn|5|Win 5 games|0|0|0", "DataTask.txt:4: Target"},
        BrokenSource{"DataShop", 3, "Starter pack|15000|3|1|0|0|0|0|0|0|2|0|varnel.tripeaks.2",
                     "DataShop.txt:3: PayStr"},
        BrokenSource{"DataShop", 5, "Mega pack|lots|30|10|6|6|6|4|4|4|10|5|varnel.tripeaks.3",
                     "DataShop.txt:5: RewardIndex0"},
        BrokenSource{"DataZhuanPan", 6, "3|6|1|8|item", "rows 3 and 8"},
        BrokenSource{"DataQianDao", 9, "7|1000|0_3000,1", "DataQianDao.txt:9: Count"},
        BrokenSource{"DataZhuanPan", 2, "Key|reward|rewardnum|Type|Szie", "DataZhuanPan.txt:2: the header"}),
    [](const auto& info) { return std::string(info.param.table) + "_line" + std::to_string(info.param.line); });

}  // namespace
