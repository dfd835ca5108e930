// The level store's one-level cache: which file it reads, when it reads again, and what a failed
// load leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "game/data/LevelFile.h"
#include "game/data/LevelManage.h"
#include "game/data/UserData.h"
#include "game/table/GameManage.h"

namespace game {
namespace {
namespace fs = std::filesystem;

// Gives each test its own folder of encrypted level files and an empty cache. LevelManage and the
// data root are process-wide, so both are put back afterwards.
class LevelManageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tp::PreferenceStore::Install(std::make_unique<tp::MemoryStore>());
    dir =
        fs::temp_directory_path() / ("tp_levels_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The seed and test name can be the same in a later run, so files left by a run that was cut
    // short are removed first.
    fs::remove_all(dir);
    previousRoot = tp::DataFolder::Root();
    tp::DataFolder::SetRoot(dir);
    LevelManage::ClearCache();
    // Each file's entry cost tells which file was read.
    Write("a", 5, 5);
    Write("a", 12, 12);
    Write("b", 5, 205);
    Write("a", 1000, 1000);
    // Reads counts log lines, so each test has to start from an empty log.
    tp::Log::Clear();
  }
  void TearDown() override {
    LevelManage::ClearCache();
    tp::DataFolder::SetRoot(previousRoot);
    fs::remove_all(dir);
    tp::PreferenceStore::Install(nullptr);
  }
  void Write(const std::string& letter, int level, int cost) {
    // Goes the way of a real level file, XML first and then the cipher with the default key and
    // vector, so that GetLevelData can read it back.
    MyGameData d;
    d.entryGameCoin = cost;
    WriteBytes(letter, level,
               LevelFile::Encrypt(LevelFile::WriteXml(d), LevelFile::DefaultKey(), LevelFile::DefaultVector()));
  }
  void WriteBytes(const std::string& letter, int level, const std::string& bytes) {
    fs::create_directories(dir / letter);
    std::ofstream(dir / letter / LevelFile::FileName(letter, level), std::ios::binary) << bytes;
  }
  // Counts loads from disk by the line logged for each one, such as "________a________005". A
  // change to that line's prefix would make the count 0.
  static size_t Reads() {
    size_t n = 0;
    for (auto& l : tp::Log::Lines())
      if (l.rfind("________", 0) == 0) ++n;
    return n;
  }
  fs::path dir, previousRoot;
};

TEST_F(LevelManageTest, CachesOneLevelOfOneFamily) {
  EXPECT_EQ(LevelManage::GetLevelData(5)->entryGameCoin, 5);
  EXPECT_EQ(LevelManage::GetLevelData(5)->entryGameCoin, 5);
  EXPECT_EQ(Reads(), 1u);
  EXPECT_TRUE(tp::Log::Contains("________a________005"));
  // The level number stays 5 and only the family changes. The cache has to compare both, or it
  // would hand back the 5 of folder a instead of the 205 of folder b.
  GameManage::levelType(LevelType::UI1);
  EXPECT_EQ(LevelManage::GetLevelData(5)->entryGameCoin, 205);
  EXPECT_EQ(LevelManage::lastPath, "b");
  EXPECT_EQ(Reads(), 2u);
  GameManage::levelType(LevelType::Gamel);
  EXPECT_EQ(LevelManage::GetLevelData(1000)->entryGameCoin, 1000);
  EXPECT_EQ(LevelManage::chooseLevel, 1000);
}

TEST_F(LevelManageTest, MinusOneIsTheLinesCurrentLevelAndNowLevelKeepsTheCache) {
  Write("a", 1, 1);
  // There is no file for level 40, so using the argument would throw. With nothing cached, the
  // fresh save's current level 1 is loaded instead.
  EXPECT_EQ(LevelManage::GetNowLevelData(40)->entryGameCoin, 1) << "an empty cache loads the current level";
  UserData::DB_PassLevel(12);
  auto chosen = LevelManage::GetLevelData(-1);
  // Compares the pointers, not the contents: -1 and 12 must lead to the same cached object.
  EXPECT_EQ(chosen, LevelManage::GetLevelData(12));
  EXPECT_EQ(chosen->entryGameCoin, 12);
  EXPECT_EQ(LevelManage::GetNowLevelData(40), chosen);
}

TEST_F(LevelManageTest, AFailedLoadLeavesThePreviousLevelCachedUnderItsOwnNumber) {
  WriteBytes("a", 7, "not a level file");
  auto five = LevelManage::GetLevelData(5);
  // The two cases fail at different stages, one in decoding a file and one in finding it, and must
  // leave the same state behind.
  struct Case {
    int level;
    const char* message;
  } cases[] = {{7, "a/a007: wrong padding"}, {8, "a/a008: cannot read the file"}};
  for (auto& c : cases) {
    for (int attempt = 0; attempt < 2; ++attempt) {  // nothing is remembered: the next call tries again
      try {
        LevelManage::GetLevelData(c.level);
        ADD_FAILURE() << c.level;
      } catch (const LevelFileError& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      }
      // The number, the folder and the data have to stay together. If the number moved to 7 while
      // the data stayed at 5, the next request for 7 would be answered with level 5.
      EXPECT_EQ(LevelManage::chooseLevel, 5);
      EXPECT_EQ(LevelManage::lastPath, "a");
      EXPECT_EQ(LevelManage::GetNowLevelData(-1), five);
    }
  }
  // Level 7 failed twice above, but a good file in its place loads at once.
  Write("a", 7, 77);
  EXPECT_EQ(LevelManage::GetLevelData(7)->entryGameCoin, 77);
}

TEST_F(LevelManageTest, UsesTheCipherSettings) {
  MyGameData d;
  d.entryGameCoin = 99;
  WriteBytes("a", 9, LevelFile::Encrypt(LevelFile::WriteXml(d), "OtherKey", "OtherIv!"));
  // The default key cannot open this file. The failure is not cached, so the same level loads as
  // soon as the cipher is changed.
  EXPECT_THROW(LevelManage::GetLevelData(9), LevelFileError);
  LevelManage::SetCipher("OtherKey", "OtherIv!");
  EXPECT_EQ(LevelManage::GetLevelData(9)->entryGameCoin, 99);
  // The cipher setting outlives the test, and the other tests write their files with the default
  // key.
  LevelManage::SetCipher(std::nullopt, std::nullopt);
}

}  // namespace
}  // namespace game
