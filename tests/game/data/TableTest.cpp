// The table text format, the lazy single instances and the lookups of the index-keyed tables.
#include <gtest/gtest.h>

#include "game/data/DataPHB.h"
#include "game/data/DataQianDao.h"
#include "game/data/DataShop.h"
#include "game/data/DataTask.h"
#include "game/data/DataZhuanPan.h"
#include "game/data/TableText.h"
#include "tests/game/data/TableTestSupport.h"

namespace game {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The first two lines are skipped whatever they hold. Lines split at the newline only, so a
// carriage return stays in the last cell; cells beyond the third are dropped and empty cells are
// kept.
TEST(TableText, SplitsRowsByPosition) {
  struct Case {
    const char* text;
    Rows rows;
  } cases[] = {
      {"desc\nKey|Reward|Count\n7|3|500", {{"7", "3", "500"}}},
      {"desc\nthe header is not read\n7|3|500\n8|1|2|extra|more", {{"7", "3", "500"}, {"8", "1", "2"}}},
      {"desc\nh\n1|2|3\r", {{"1", "2", "3\r"}}},
      {"desc\nh\n||", {{"", "", ""}}},
      {"desc\nh", {}},
      {"only a description", {}},
      {"", {}},
  };
  for (auto& c : cases) EXPECT_EQ(TableText::Rows(c.text, 3, "T"), c.rows) << c.text;
}

TEST(TableText, ShortRowsFailWithTheirLineNumber) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"desc\nh\n1|2|3\n1|2", "T: line 4: row has 2 pieces, the table needs 3"},
      {"desc\nh\n1|2|3\n", "T: line 4: row has 0 pieces, the table needs 3"},
      {"desc\nh\n\n1|2|3", "T: line 3: row has 0 pieces"},
      {"desc\nh\n1", "T: line 3: row has 1 pieces"},
  };
  for (auto& c : cases) {
    try {
      TableText::Rows(c.text, 3, "T");
      ADD_FAILURE() << c.text;
    } catch (const TableError& e) {
      // Searches for a part of the message because the last two cases give only its beginning.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(TableText, KeyedRowsRefuseARepeatedKey) {
  auto rows = TableText::ByKey<2>("d\nh\nA|1\nB|2|x", "L");
  // The key stays in its row as cell 0, so the value is cell 1; the extra "x" is dropped.
  EXPECT_EQ(rows.at("B")[1], "2");
  try {
    TableText::ByKey<2>("d\nh\nA|1\nB|2\nA|3", "L");
    ADD_FAILURE();
  } catch (const TableError& e) {
    EXPECT_STREQ(e.what(), "L: line 5: key 'A' repeats line 3");
  }
}

class TableTest : public testing::DataFolderTest {
 protected:
  // The tables are static and would carry one test's rows into the next. All five are released
  // though a test loads just one, so Release has to accept a table that was never loaded.
  void TearDown() override {
    DataQianDao::Release();
    DataShop::Release();
    DataTask::Release();
    DataZhuanPan::Release();
    DataPHB::Release();
    DataFolderTest::TearDown();
  }
};

TEST_F(TableTest, LoadsOnFirstUseAndRetriesAfterAFailedLoad) {
  EXPECT_FALSE(DataQianDao::HasInstance());
  try {
    DataQianDao::Instance();
    ADD_FAILURE();
  } catch (const TableError& e) {
    EXPECT_NE(std::string(e.what()).find("GameData/DataQianDao"), std::string::npos) << e.what();
  }
  // A failed load must not leave a half-built instance, or the retry below would return it instead
  // of reading the file.
  EXPECT_FALSE(DataQianDao::HasInstance());
  // The second row has two of its three cells, so the whole table is refused, including the good
  // first row.
  Put("resources/GameData/DataQianDao.txt", "sign-in\nKey|Reward|Count\n7|3|500\n8|1000");
  EXPECT_THROW(DataQianDao::Instance(), TableError);
  Put("resources/GameData/DataQianDao.txt", "sign-in\nKey|Reward|Count\n7|3|500\n8|1000|1_2");
  auto& t = DataQianDao::Instance();
  // Equal addresses show that the second call returns the same object.
  EXPECT_EQ(&t, &DataQianDao::Instance());
  EXPECT_EQ(t.GetKeyAndType(0, DataQianDaoType::Key), "7");
  EXPECT_EQ(t.GetKeyAndType(0, DataQianDaoType::Reward), "3");
  EXPECT_EQ(t.GetKeyAndType(1, DataQianDaoType::Count), "1_2");
  // Loaded once: later changes to the file are not seen.
  Put("resources/GameData/DataQianDao.txt", "x\ny\n1|1|1");
  EXPECT_EQ(DataQianDao::Instance().GetKeyAndType(0, DataQianDaoType::Key), "7");
}

TEST_F(TableTest, MissingRowsAndColumnsAreErrors) {
  Put("resources/GameData/DataPHB.txt", "opponents\nID|Reward|RedStar|Name|Icon\n0|500|10|Ann|3");
  auto& t = DataPHB::Instance();
  EXPECT_EQ(t.GetKeyAndType(0, DataPHBType::Name), "Ann");
  EXPECT_THROW(t.GetKeyAndType(1, DataPHBType::Name), TableError);
  EXPECT_THROW(t.GetKeyAndType(-1, DataPHBType::ID), TableError);
  // The header names five columns, numbered 0 to 4, so 5 is the first one past the end.
  EXPECT_THROW(t.GetKeyAndType(0, static_cast<DataPHBType>(5)), TableError);
}

TEST_F(TableTest, FindsAShopProductByItsStoreId) {
  Put("resources/GameData/DataShop.txt",
      "shop\nKey|R0|R1|R2|R3|R4|R5|R6|R7|R8|R9|R10|PayStr\n"
      "0|100|0|0|0|0|0|0|0|0|0|0|coins.1\n"
      "1|200|0|0|0|0|0|0|0|0|0|0|coins.2\n"
      "2|300|0|0|0|0|0|0|0|0|0|0|coins.2");
  auto& shop = DataShop::Instance();
  struct Case {
    const char* payStr;
    int id;
  } cases[] = {{"coins.1", 0}, {"coins.2", 1}, {"nothing", 0}, {"", 0}, {"coins.2\r", 0}};
  // The first match wins: "coins.2" stands in rows 1 and 2 and gives 1. An unknown or empty id
  // gives 0, the same answer as a match in row 0. The comparison is exact, so a trailing carriage
  // return prevents a match.
  for (auto& c : cases) EXPECT_EQ(shop.GetKeyAndType(c.payStr), c.id) << c.payStr;
  EXPECT_EQ(shop.GetKeyAndType(2, DataShopType::RewardIndex0), "300");
}

}  // namespace
}  // namespace game
