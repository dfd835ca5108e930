/*
 * Reads the prize sequences from a JSON resource, picks one by its chance, and turns an entry's
 * numeric reward type into an item. The loader refuses an empty list, so a list it returned gives
 * the draw a valid index. The mapping draws from the random source it is handed, but also reads
 * the record to see whether a skill is open.
 */
#include "game/features/lottery/LotteryRewards.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/DataFolder.h"
#include "game/data/UserData.h"

namespace game {

std::vector<LotterySequence> LoadTreasureRewardDB() {
  const auto path = tp::DataFolder::Resource("Lottery/TreasureRewardDB", ".json");
  const auto bytes = tp::DataFolder::ReadBytes(path);
  if (!bytes) throw std::runtime_error("Lottery/TreasureRewardDB.json: cannot be read");
  std::vector<LotterySequence> db;
  try {
    const nlohmann::json j = nlohmann::json::parse(*bytes);
    for (const auto& s : j.at("sequences")) {
      // rewardId and coinRewardAmount may be absent and default to 0 and 1; a missing chance,
      // rewardSequence or rewardType throws and fails the whole load.
      LotterySequence seq{s.value("rewardId", 0), s.at("chance").get<float>(), {}};
      for (const auto& r : s.at("rewardSequence"))
        seq.rewardSequence.push_back({r.at("rewardType").get<int>(), r.value("coinRewardAmount", 1)});
      db.push_back(std::move(seq));
    }
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(std::string("Lottery/TreasureRewardDB.json: ") + e.what());
  }
  if (db.empty()) throw std::runtime_error("Lottery/TreasureRewardDB.json: no sequence");
  return db;
}

int DrawSequence(const std::vector<LotterySequence>& db, float r) {
  float total = 0;
  for (size_t i = 0; i < db.size(); ++i) {
    // With chances 50, 30 and 20 and r = 60 the totals run 50, 80, so index 1 is returned.
    total += db[i].chance;
    if (total >= r) return static_cast<int>(i);
  }
  return static_cast<int>(db.size()) - 1;
}

PropsType GetProps(int rewardType, tp::Random& random) {
  constexpr PropsType kBoosters[] = {PropsType::Coin2, PropsType::Times, PropsType::Warn};
  constexpr PropsType kSkills[] = {PropsType::Cobweb, PropsType::Fish, PropsType::Bomb};
  switch (static_cast<LotteryRewardType>(rewardType)) {
    case LotteryRewardType::Coins: return PropsType::Coins;
    case LotteryRewardType::Wild:
    case LotteryRewardType::GEM: return PropsType::Wild;
    case LotteryRewardType::RedStarBooster: return PropsType::Coin2;
    case LotteryRewardType::LevelBooster:
    case LotteryRewardType::Giftbox: return kBoosters[random.Range(0, 3)];
    case LotteryRewardType::RandomBooster: {
      const PropsType skill = kSkills[random.Range(0, 3)];
      // A skill that is not open yet is replaced by a second draw among the boosters, so this type
      // can use two random numbers.
      return UserData::DB_SkillOpenState(skill) ? skill : kBoosters[random.Range(0, 3)];
    }
    case LotteryRewardType::FreeplayTimer: return PropsType::Times;
    case LotteryRewardType::VolcanoCard: return PropsType::Volcano;
    // End lands here as well, so a caller must test for the end mark before using the item.
    default: return PropsType::FreePlay;
  }
}

}  // namespace game
