// Generator "lottery": content/lottery/TreasureRewardDB.json (reward types by name) ->
// resources/Lottery/TreasureRewardDB.json (reward types by value), checked first.
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/cli/Command.h"
#include "tools/cli/SourceFiles.h"
#include "tools/content/LotteryRewards.h"

namespace tools {
namespace {
using nlohmann::json;

// Translates the names to numbers first, because CheckLotteryDB works on the converted form. A
// missing field makes at() throw, and nothing is written unless the check passes.
void GenerateLottery(const GenerateContext& ctx) {
  const std::string source = "content/lottery/TreasureRewardDB.json";
  json src = ReadJsonFile(ctx.contentDir / "lottery" / "TreasureRewardDB.json");
  json out = {{"sequences", json::array()}};
  for (auto& seq : src.at("sequences")) {
    json entries = json::array();
    for (auto& e : seq.at("rewardSequence")) {
      auto name = e.at("rewardType").get<std::string>();
      auto type = LotteryRewardType(name);
      // Tests whether a value is present, not whether it is nonzero: "Coins" maps to 0 and is
      // valid.
      if (!type)
        throw std::runtime_error(source + ": sequence " + seq.at("rewardId").dump() + ": unknown rewardType '" + name +
                                 "'");
      entries.push_back({{"rewardType", *type}, {"coinRewardAmount", e.at("coinRewardAmount")}});
    }
    out["sequences"].push_back(
        {{"rewardId", seq.at("rewardId")}, {"chance", seq.at("chance")}, {"rewardSequence", entries}});
  }
  auto problems = CheckLotteryDB(out);
  // Only the first problem is shown, so another may appear once it is solved.
  if (!problems.empty()) throw std::runtime_error(source + ": " + problems.front());
  WriteFileIfChanged(ctx.outDir / "resources" / "Lottery" / "TreasureRewardDB.json", out.dump(1) + "\n");
}

GeneratorRegistrar gLottery("lottery", 8, GenerateLottery);

}  // namespace

// Names match exactly, case included. The values are written to the output and are not
// consecutive, so they can't be replaced by positions in the table.
std::optional<int> LotteryRewardType(std::string_view name) {
  static const std::pair<const char*, int> types[] = {
      {"Coins", 0},         {"Wild", 1},    {"RedStarBooster", 2}, {"LevelBooster", 3},   {"End", 4},
      {"RandomBooster", 5}, {"Giftbox", 7}, {"FreePlay", 9},       {"FreeplayTimer", 10}, {"GEM", 11},
      {"VolcanoCard", 13},
  };
  for (auto& [n, v] : types)
    if (name == n) return v;
  return std::nullopt;
}

// Collects problems instead of throwing, except that a missing or empty "sequences" returns at
// once, as there is nothing to walk through.
std::vector<std::string> CheckLotteryDB(const nlohmann::json& db) {
  std::vector<std::string> problems;
  if (!db.contains("sequences") || !db["sequences"].is_array() || db["sequences"].empty()) return {"no sequences"};
  double total = 0;
  for (auto& seq : db["sequences"]) {
    std::string id = "sequence " + seq.value("rewardId", json()).dump();
    // A missing chance reads as -1, which fails the test below and also lowers the total: 60 plus
    // a missing one sums to 59.
    double chance = seq.value("chance", -1.0);
    if (chance <= 0) problems.push_back(id + ": chance must be above 0");
    total += chance;
    const json& entries = seq.value("rewardSequence", json::array());
    if (static_cast<int>(entries.size()) < kLotteryCards)
      problems.push_back(id + ": " + std::to_string(entries.size()) + " entries for " + std::to_string(kLotteryCards) +
                         " cards");
    // Index of the first end entry, or -1 when there is none. With ten cards, index 9 is accepted
    // and index 10 is not.
    int endAt = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
      int type = entries[i].value("rewardType", -1);
      int amount = entries[i].value("coinRewardAmount", -1);
      if (type == kLotteryEnd && endAt < 0) endAt = static_cast<int>(i);
      // Only coin entries need a positive amount; a missing one reads as -1 and fails. Other types
      // may carry any number.
      if (type == 0 && amount <= 0) problems.push_back(id + ": a coin prize of " + std::to_string(amount));
      if (type < 0) problems.push_back(id + ": entry without a rewardType");
    }
    // Without an end among the ten cards the player turns them all and the game never finishes.
    if (endAt < 0 || endAt >= kLotteryCards) problems.push_back(id + ": no end among the first ten entries");
  }
  // The tolerance absorbs floating-point rounding, as fractional chances such as 33.3, 33.3 and
  // 33.4 may not sum to exactly 100.
  if (std::abs(total - 100.0) > 1e-6) problems.push_back("chances add up to " + std::to_string(total) + ", not 100");
  return problems;
}

}  // namespace tools
