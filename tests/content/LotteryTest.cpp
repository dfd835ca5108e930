// The lottery's reward database in the data folder, and the check that keeps a broken one out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tools/content/LotteryRewards.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Holds the generated lottery rewards to their rules from two sides. The first test parses the
// real JSON, asserts the rules by hand and also requires tools::CheckLotteryDB to report no
// problems, so both views must agree. The parameterised test then feeds small broken databases to
// the same check and looks for the expected complaint in the problem strings it returns.
json Generated() {
  std::ifstream in(fs::path(TP_DATA_DIR) / "resources" / "Lottery" / "TreasureRewardDB.json");
  return json::parse(in);
}

TEST(LotteryDB, ChancesAddUpAndEverySequenceEndsWithinTheTenCards) {
  json db = Generated();
  double total = 0;
  for (auto& seq : db["sequences"]) {
    SCOPED_TRACE(seq["rewardId"].dump());
    total += seq["chance"].get<double>();
    const json& entries = seq["rewardSequence"];
    // An assertion that stops the test, because the loop below indexes entries 0 to 9 and a const
    // json array is not bounds-checked.
    ASSERT_GE(entries.size(), 10u);
    int ends = 0;
    for (size_t i = 0; i < 10; ++i) {
      int type = entries[i]["rewardType"];
      if (type == tools::kLotteryEnd) ++ends;
      if (type == 0) {
        EXPECT_GT(entries[i]["coinRewardAmount"].get<int>(), 0);
      }
    }
    EXPECT_GE(ends, 1);
  }
  // The chances are percentages added as doubles, so the sum may miss 100 by a rounding error;
  // 99.99 still fails.
  EXPECT_NEAR(total, 100.0, 1e-9);
  EXPECT_TRUE(tools::CheckLotteryDB(db).empty());
}

struct BadDB {
  const char* name;
  const char* json;
  const char* expected;
};

class LotteryCheck : public ::testing::TestWithParam<BadDB> {};

TEST_P(LotteryCheck, Refuses) {
  auto problems = tools::CheckLotteryDB(json::parse(GetParam().json));
  std::string all;
  // All problems are joined, so a database may break several rules and still pass on the one
  // expected text.
  for (auto& p : problems) all += p + "\n";
  EXPECT_NE(all.find(GetParam().expected), std::string::npos) << all;
}

// Ten-entry sequences: nine coin prizes and an end at the given place.
#define COINS9 \
  R"({"rewardType":0,"coinRewardAmount":100},{"rewardType":0,"coinRewardAmount":100},{"rewardType":0,"coinRewardAmount":100},{"rewardType":0,"coinRewardAmount":100},{"rewardType":0,"coinRewardAmount":100},{"rewardType":0,"coinRewardAmount":100},{"rewardType":0,"coinRewardAmount":100},{"rewardType":0,"coinRewardAmount":100},{"rewardType":0,"coinRewardAmount":100})"
#define END R"({"rewardType":4,"coinRewardAmount":0})"

// Adjacent literals join into one JSON text. In endTooLate, 9 coins + 1 coin + the end make 11
// entries, which puts the end at index 10, just past the ten cards.
INSTANTIATE_TEST_SUITE_P(
    Cases, LotteryCheck,
    ::testing::Values(
        BadDB{"chances", R"({"sequences":[{"rewardId":1,"chance":99,"rewardSequence":[)" COINS9 "," END "]}]}",
              "not 100"},
        BadDB{"short", R"({"sequences":[{"rewardId":1,"chance":100,"rewardSequence":[)" COINS9 "]}]}",
              "9 entries for 10 cards"},
        BadDB{"endTooLate",
              R"({"sequences":[{"rewardId":1,"chance":100,"rewardSequence":[)" COINS9
              R"(,{"rewardType":0,"coinRewardAmount":5},)" END "]}]}",
              "no end among the first ten"},
        BadDB{
            "zeroCoins",
            R"({"sequences":[{"rewardId":1,"chance":100,"rewardSequence":[{"rewardType":0,"coinRewardAmount":0},)" COINS9
            "," END "]}]}",
            "a coin prize of 0"},
        BadDB{"empty", R"({"sequences":[]})", "no sequences"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
