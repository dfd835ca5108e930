/*
 * Exercises the loading and sharing of skeleton packages, and the player that shows one on a node.
 * SetUp points the data root at a temporary folder and resets the loader's static state, so the
 * count of opened packages begins at zero. A test writes a package under AnimAndroid first and
 * then requests it by its enumeration value, whose name is also the file name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/effects/AnimSkeleton.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class AnimSkeletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps tests that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() /
           ("animskeleton-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "AnimAndroid");
    tp::DataFolder::SetRoot(dir_);
    // The cache outlives a single test, so a package loaded earlier could otherwise answer a
    // request for a file this test never wrote.
    AnimSkeleton::ResetForTests();
    tp::Log::Clear();
  }
  void TearDown() override { fs::remove_all(dir_); }
  void WritePackage(std::string_view name, const std::string& text) {
    std::ofstream(dir_ / "AnimAndroid" / std::string(name)) << text;
  }
  static std::string Figure() {
    return R"({"bones": [{"name": "root"}], "slots": [], "animations": {"idle": {"duration": 1}, "tap": {"duration": 0.5}}})";
  }
  fs::path dir_;
};

TEST_F(AnimSkeletonTest, APackageIsOpenedOnceAndSharedByBothPlayerKinds) {
  WritePackage("varnel_web", Figure());
  WritePackage("varnel_loading_screen", Figure());
  auto first = AnimSkeleton::GetAnimData(SkeletonAnimName::varnel_web);
  auto second = AnimSkeleton::GetAnimData(SkeletonAnimName::varnel_web);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(AnimSkeleton::PackagesOpened(), 1);

  // The UI getter loads this one first and the plain getter then finds it. The count ends at 2 and
  // not 3 because both share one cache.
  auto ui = AnimSkeleton::GetAnimData_UI(SkeletonAnimName::varnel_loading_screen);
  EXPECT_EQ(AnimSkeleton::GetAnimData(SkeletonAnimName::varnel_loading_screen), ui);
  EXPECT_EQ(AnimSkeleton::PackagesOpened(), 2);
}

TEST_F(AnimSkeletonTest, AMissingOrBrokenPackageLogsEveryTimeAndIsNeverCached) {
  WritePackage("varnel_bomb", "{ broken");
  for (auto name : {SkeletonAnimName::varnel_ship6, SkeletonAnimName::varnel_bomb}) {
    // The log is cleared before the second request, so the message found then must come from a new
    // attempt. One name has no file, the other has text that cannot be parsed.
    for (int i = 0; i < 2; ++i) {
      tp::Log::Clear();
      EXPECT_EQ(AnimSkeleton::GetAnimData(name), nullptr);
      EXPECT_TRUE(tp::Log::Contains("Failed to load AssetBundle!"));
    }
  }
  // Once the package appears, the next request loads it.
  WritePackage("varnel_ship6", Figure());
  EXPECT_NE(AnimSkeleton::GetAnimData(SkeletonAnimName::varnel_ship6), nullptr);
}

TEST_F(AnimSkeletonTest, APlayerWithoutDataShowsNothingAndIgnoresCalls) {
  tp::Node node("holder");
  // No package was written, yet a player is still attached, so callers need not test for null
  // before using it.
  auto* player = AnimSkeleton::AddToNode(&node, SkeletonAnimName::varnel_tree1);
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(player->HasData());
  EXPECT_EQ(player->SetAnimation(0, "idle", true), nullptr);
  EXPECT_EQ(player->AddAnimation(0, "idle", true, 1), nullptr);
  EXPECT_FALSE(player->SetSkin("empty"));
  EXPECT_EQ(player->CurrentName(), "");
  player->Advance(1.0f);
}

TEST_F(AnimSkeletonTest, NamesFollowTheEnumerationOrder) {
  EXPECT_EQ(Name(SkeletonAnimName::varnel_airdancer), "varnel_airdancer");
  // Pins a numeric position: an entry inserted earlier in the enumeration would move this one from
  // 38 to 39.
  EXPECT_EQ(static_cast<int>(SkeletonAnimName::varnel_ship6), 38);
  for (int i = 0; i < kSkeletonAnimNameCount; ++i) {
    auto n = static_cast<SkeletonAnimName>(i);
    EXPECT_EQ(ParseSkeletonAnimName(Name(n)), n);
  }
  // An unknown name gives an empty result instead of falling back to some entry.
  EXPECT_FALSE(ParseSkeletonAnimName("varnel_dragon"));
}

}  // namespace
}  // namespace game
