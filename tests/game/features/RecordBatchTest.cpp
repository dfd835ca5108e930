#include <gtest/gtest.h>

#include "engine/store/MemoryStore.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/RecordBatch.h"
#include "game/data/UserData.h"

namespace game {
namespace {

// Writes through the record's own accessors while a capture lives reach the store only with the
// batch's commit, all together; until then the capture's own reads see them.
TEST(RecordBatchCapture, AccessorWritesLandTogetherAtTheCommit) {
  tp::PreferenceStore::Install(std::make_unique<tp::MemoryStore>());
  UserData::DB_Coin(100);
  UserData::DB_Streak(2);
  RecordBatch batch;
  {
    RecordBatch::Capture capture(batch);
    UserData::DB_Coin(UserData::DB_Coin() + 50);
    UserData::DB_Coin(UserData::DB_Coin() + 25);
    UserData::DB_Streak(UserData::DB_Streak() + 1);
    UserData::DB_LevelStar(LevelType::Gamel, 7, "1,0,1");
    EXPECT_EQ(UserData::DB_Coin(), 175) << "reads see the captured writes";
    EXPECT_EQ(UserData::DB_LevelStar(LevelType::Gamel, 7), "1,0,1");
  }
  // A kill here would leave the record as it was.
  EXPECT_EQ(UserData::DB_Coin(), 100);
  EXPECT_EQ(UserData::DB_Streak(), 2);
  EXPECT_EQ(UserData::DB_LevelStar(LevelType::Gamel, 7), "0,0,0");
  EXPECT_TRUE(batch.Commit());
  EXPECT_EQ(UserData::DB_Coin(), 175);
  EXPECT_EQ(UserData::DB_Streak(), 3);
  EXPECT_EQ(UserData::DB_LevelStar(LevelType::Gamel, 7), "1,0,1");
  EXPECT_FALSE(tp::PreferenceStore::Current().HasKey(RecordBatch::kJournalKey));
}

}  // namespace
}  // namespace game
