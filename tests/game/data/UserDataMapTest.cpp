/*
 * Checks how the player record turns map pages and level files on disk, together with stored
 * preferences, into the page index, the shown page and the booster slots. The fixture points the
 * shared data root at a temporary folder, the tests write JSON pages or an encrypted level into
 * it, and the UserData calls then read them back. Files and preferences must be in place before
 * the call under test, and the root is put back afterwards because it outlives each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "UserDataTestSupport.h"
#include "engine/core/DataFolder.h"
#include "game/data/LevelFile.h"
#include "game/data/LevelManage.h"
#include "game/data/UserData.h"
#include "game/table/GameManage.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using testing::RecordTest;

// A data folder whose map pages hold the given numbers of level buttons; decorations and other
// children around "LevelButtons" must not be counted.
class UserDataMapTest : public RecordTest {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    savedRoot = tp::DataFolder::Root();
    // The process id keeps two test runs on one machine out of each other's folder.
    root = fs::temp_directory_path() / ("tp-userdata-maps-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "resources" / "Prefab" / "Map0");
    tp::DataFolder::SetRoot(root);
  }
  void TearDown() override {
    tp::DataFolder::SetRoot(savedRoot);
    fs::remove_all(root);
    RecordTest::TearDown();
  }
  void WritePage(int k, const std::string& json) {
    std::ofstream(root / "resources" / "Prefab" / "Map0" / ("Map" + std::to_string(k) + ".json")) << json;
  }
  void WritePages(int pages, int buttonsPerPage) {
    for (int k = 1; k <= pages; ++k) {
      std::string levels;
      // Page 1 gets one button more than the rest, so a wrong start number shows: WritePages(15,
      // 14) starts page 2 at 15, page 3 at 29 and page 4 at 43.
      for (int i = 1; i <= buttonsPerPage + (k == 1 ? 1 : 0); ++i)
        levels += std::string(i > 1 ? "," : "") + R"({"name": "Level)" + std::to_string(i) +
                  R"(", "children": [{"name": "Stars"}]})";
      WritePage(k, R"({"name": "Map)" + std::to_string(k) + R"(", "space": "world", "root": {"name": "Map)" +
                       std::to_string(k) + R"(", "children": [{"name": "Lines", "children": [{"name": "Line1"}]},)" +
                       R"({"name": "LevelButtons", "children": [)" + levels + "]}]}}");
    }
  }
  fs::path root, savedRoot;
};

TEST_F(UserDataMapTest, PageIndexAndShownPageFollowThePassedLevel) {
  WritePages(15, 10);  // page 1 holds 11 buttons, every other page 10
  struct Case {
    int passLevel;
    int page;
    int startBt;
  };
  // Page k starts after 11 + 10 (k - 2) levels; a page is shown once its start is below the passed level.
  for (const Case c : {Case{1, 1, 0}, Case{11, 1, 0}, Case{12, 2, 11}, Case{22, 3, 21}, Case{215, 15, 141}}) {
    // Calls the base SetUp on purpose: it gives a new store and an empty index but leaves the page
    // files written above, which this fixture's own SetUp would delete.
    RecordTest::SetUp();
    tp::PreferenceStore::Current().SetInt("PassLevel", c.passLevel);
    UserData::LoadMapData();
    EXPECT_EQ(UserData::startBtNumber_Dic.size(), 15u);
    EXPECT_EQ(UserData::startBtNumber_Dic.at(2), 11);
    EXPECT_EQ(UserData::DB_MapSelectNumber(), c.page) << c.passLevel;
    EXPECT_EQ(UserData::DB_MapPassNumber(), c.page) << c.passLevel;
    EXPECT_EQ(UserData::GetStartBtNumber(), c.startBt) << c.passLevel;
  }
}

TEST_F(UserDataMapTest, SetupResumesInTheLastMainFamily) {
  WritePages(15, 14);
  store->SetInt("MapLastLineIndex", 1);
  store->SetInt("GameLevelType", 3);  // family d when the last run ended
  store->SetInt("PassLevelUI1_220", 40);
  // Values Setup must replace, so that the checks on playId and list_Props below cannot pass on
  // leftovers.
  UserData::playId = 7;
  UserData::list_Props.clear();
  UserData::Setup();
  EXPECT_EQ(GameManage::levelType(), LevelType::UI1);
  EXPECT_EQ(UserData::GetabcdStr(), "b");
  EXPECT_EQ(UserData::playId, -100);
  EXPECT_EQ(UserData::MaxMapNumber, 14) << "the page setter fitted the limit to family b";
  EXPECT_EQ(UserData::DB_MapSelectNumber(), 3);  // level 40 lies on page 3 (starts 29)
  EXPECT_EQ(UserData::list_Props, (std::vector<PropsType>{PropsType::Coin2, PropsType::Warn, PropsType::Times}));
  EXPECT_EQ(UserData::dic.size(), 6u);
}

TEST_F(UserDataMapTest, MissingOrMalformedPageStopsTheIndex) {
  struct Case {
    const char* what;
    std::string page3;  // empty: no file
    const char* inMessage;
  };
  const Case cases[] = {
      {"missing", "", "Map3.json"},
      {"not JSON", "{\"root\": ", "Map3.json"},
      {"no button container", R"({"root": {"name": "Map3", "children": [{"name": "Lines"}]}})", "LevelButtons"},
  };
  for (const auto& c : cases) {
    fs::remove_all(root / "resources" / "Prefab" / "Map0");
    fs::create_directories(root / "resources" / "Prefab" / "Map0");
    // Pages 1 and 2 are good, so the failure has to come from page 3 and the message has to say
    // so.
    WritePages(2, 5);
    if (!c.page3.empty()) WritePage(3, c.page3);
    try {
      UserData::LoadMapData();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

// The dialog's slots come from the chosen level's own file.
TEST_F(UserDataMapTest, BoosterSlotsReadTheChosenLevel) {
  MyGameData level;
  for (CardType kind : {CardType::Normal, CardType::HazardTrap, CardType::HazardShark, CardType::HazardTrap}) {
    MyCardData card;
    card.myCardType = kind;
    level.myCardPost.push_back(card);
  }
  fs::create_directories(root / "b");
  // The name is the family letter b followed by level 12 padded to three digits; it must match the
  // family and level chosen below.
  std::ofstream(root / "b" / "b012", std::ios::binary)
      << LevelFile::Encrypt(LevelFile::WriteXml(level), LevelFile::DefaultKey(), LevelFile::DefaultVector());
  // The family comes first because DB_PassLevel writes under the current family's key.
  GameManage::levelType(LevelType::UI1);
  UserData::DB_PassLevel(12);
  // A level cached by an earlier test would hide the file just written; the second clear at the
  // end keeps this level from later tests.
  LevelManage::ClearCache();
  UserData::dic[PropsType::Coin2] = true;
  UserData::RestPropsList();
  EXPECT_EQ(UserData::list_Props, (std::vector<PropsType>{PropsType::Coin2, PropsType::Cobweb, PropsType::Fish}));
  EXPECT_FALSE(UserData::IsUseProps(PropsType::Coin2));
  LevelManage::ClearCache();
}

}  // namespace
}  // namespace game
