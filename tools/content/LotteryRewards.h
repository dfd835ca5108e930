// The card lottery's reward database: prize sequences drawn by chance, their entries revealed in
// the order the ten cards are turned.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

constexpr int kLotteryCards = 10;
constexpr int kLotteryEnd = 4;  // the rewardType that ends the game

// rewardType names of the sources and their values in the generated database.
std::optional<int> LotteryRewardType(std::string_view name);

// Problems of a generated database (rewardType values): chances not adding up to 100, a sequence
// shorter than the cards or without an end among them, bad amounts. Empty when all is well.
std::vector<std::string> CheckLotteryDB(const nlohmann::json& db);

}  // namespace tools
