// The language table: the file .NET wrote, the language chosen at start, the lookups.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/nrbf/Nrbf.h"
#include "game/data/UserData.h"
#include "game/lang/DataLangauge.h"
#include "game/lang/SystemLanguage.h"
#include "tests/game/data/TableTestSupport.h"

namespace game {
namespace {

// Opened as binary because the file is a serialized stream, in which line-end bytes must stay as
// they are.
std::string Fixture() {
  std::ifstream in(std::filesystem::path(TP_FIXTURES_DIR) / "dotnet" / "DataLangauge.data", std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Puts a text into a stream our own writer makes, so a test gets past the stream reader and
// reaches the row rules.
std::string Wrapped(const std::string& text) {
  auto b = tp::nrbf::WriteDTData(text);
  return std::string(b.begin(), b.end());
}

class LangTableTest : public testing::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    Put("GameData/DataLangauge.data", Fixture());
    // The source reads the member each time it is asked, so a test may change the language after
    // setup. It holds this fixture, so TearDown has to remove it.
    SystemLanguage::SetSource([this] { return system; });
  }
  void TearDown() override {
    DataLangauge::Release();
    SystemLanguage::SetSource(nullptr);
    DataFolderTest::TearDown();
  }
  std::string system = "English";
};

// A stored language wins over the system's: 3 stays Spanish on a Russian system. A stored 0 or 42
// names no language and the system decides, as with nothing stored. German is not in the table, so
// the choice is Key and nothing is stored.
TEST_F(LangTableTest, ChoosesTheLanguageAtFirstUse) {
  struct Case {
    int stored;  // DB_LanguageKey before; -1 for none
    const char* system;
    DataLangaugeType chosen;
    int storedAfter;  // -1 for none
  } cases[] = {
      {-1, "Russian", DataLangaugeType::Russian, 6},
      {-1, "German", DataLangaugeType::Key, -1},
      {-1, "ChineseTraditional", DataLangaugeType::Chinese, 7},
      {-1, "ChineseSimplified", DataLangaugeType::Chinese, 7},
      {-1, "Key", DataLangaugeType::Key, -1},
      {0, "French", DataLangaugeType::French, 2},
      {3, "Russian", DataLangaugeType::Spanish, 3},
      {42, "Italian", DataLangaugeType::Italian, 5},
  };
  for (auto& c : cases) {
    store->DeleteAll();
    if (c.stored >= 0) UserData::DB_LanguageKey(c.stored);
    system = c.system;
    // The choice is made when the instance is built, so each row needs a new one.
    DataLangauge::Release();
    EXPECT_EQ(DataLangauge::Instance().languageKey, c.chosen) << c.system;
    if (c.storedAfter >= 0) EXPECT_EQ(UserData::DB_LanguageKey(), c.storedAfter) << c.system;
    else EXPECT_FALSE(store->HasKey("LanguageKey")) << c.system << ": detection must run again next start";
  }
}

TEST_F(LangTableTest, LooksUpTextsOfTheDotnetFile) {
  system = "German";
  auto& t = DataLangauge::Instance();
  EXPECT_EQ(t.GetKeyAndType("Play"), "Play") << "no language: the key itself";
  // With no language chosen a missing key gives a marked text; with a language given, as further
  // down, it throws.
  EXPECT_EQ(t.GetKeyAndType("Missing"), "Null_Missing");
  t.SetLanguageKey(DataLangaugeType::French);
  // Setting the language also stores it for the next start.
  EXPECT_EQ(UserData::DB_LanguageKey(), 2);
  EXPECT_EQ(t.GetKeyAndType("Play"), "Jouer");
  // A language given in the call goes before the current one, which is French here. The expected
  // UTF-8 bytes are written out so that they don't depend on the source's encoding.
  EXPECT_EQ(t.GetKeyAndType("L_Name", DataLangaugeType::Russian),
            "\xd0\xa0\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9");
  EXPECT_EQ(t.GetKeyAndType("L_Name", DataLangaugeType::Chinese), "\xe4\xb8\xad\xe6\x96\x87");
  EXPECT_THROW(t.GetKeyAndType("Missing", DataLangaugeType::English), TableError);
  // One past Chinese, which is 7.
  EXPECT_THROW(t.GetKeyAndType("Play", static_cast<DataLangaugeType>(8)), TableError);
}

TEST_F(LangTableTest, ABrokenFileFailsTheFirstUseAndTheNextUseTriesAgain) {
  struct Case {
    std::string bytes;
    const char* message;
  } cases[] = {
      {Fixture().substr(0, 100), "GameData/DataLangauge.data: MS-NRBF: stream truncated"},
      {"", "GameData/DataLangauge.data: MS-NRBF: stream truncated"},
      {Wrapped("d\nh\nA|1|2|3|4|5|6|7\nA|1|2|3|4|5|6|7"), "GameData/DataLangauge.data: line 4: key 'A' repeats line 3"},
      {Wrapped("d\nh\nA|1|2|3|4|5|6|7\n"), "GameData/DataLangauge.data: line 4: row has 0 pieces"},
  };
  for (auto& c : cases) {
    Put("GameData/DataLangauge.data", c.bytes);
    try {
      DataLangauge::Instance();
      ADD_FAILURE() << c.message;
    } catch (const TableError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // A failed load leaves no instance behind. That is why the next row is read afresh without a
    // call to Release.
    EXPECT_FALSE(DataLangauge::HasInstance());
  }
  std::filesystem::remove(dir / "GameData" / "DataLangauge.data");
  EXPECT_THROW(DataLangauge::Instance(), TableError);
  Put("GameData/DataLangauge.data", Fixture());
  EXPECT_EQ(DataLangauge::Instance().GetKeyAndType("L_Name", DataLangaugeType::Spanish), "Espa\xc3\xb1ol");
}

// The part before _ or - names the language, and anything from a dot or @ on is ignored. Only
// Chinese looks further: TW and Hant give Traditional, CN gives Simplified, and the bare code
// stays plain Chinese.
TEST(SystemLanguage, NamesLocaleCodes) {
  struct Case {
    const char* code;
    const char* name;
  } cases[] = {{"ru_RU.UTF-8", "Russian"},
               {"de_DE", "German"},
               {"pt-BR", "Portuguese"},
               {"en", "English"},
               {"zh_TW.UTF-8", "ChineseTraditional"},
               {"zh-Hant", "ChineseTraditional"},
               {"zh_CN", "ChineseSimplified"},
               {"zh", "Chinese"},
               {"C", "Unknown"},
               {"", "Unknown"},
               {"fr_CA@euro", "French"}};
  for (auto& c : cases) EXPECT_EQ(SystemLanguage::FromLocale(c.code), c.name) << c.code;
}

}  // namespace
}  // namespace game
