/*
 * Builds the JSON for four driver state fields. Each builder reads the player's record and the
 * feature classes when it is called and keeps nothing between calls, so registration only hands
 * over functions. Json() stands for null where a value does not apply.
 */
#include "game/features/FeatureDriver.h"

#include "engine/app/Driver.h"
#include "game/data/DataTask.h"
#include "game/data/PlayerOptions.h"
#include "game/data/UserData.h"
#include "game/features/leaderboard/PHBWeek.h"
#include "game/features/mail/MailBox.h"
#include "game/features/tasks/TaskRow.h"
#include "game/lang/DataLangauge.h"

namespace game {

namespace {

using Json = tp::Driver::Json;

Json TasksField() {
  Json list = Json::array();
  for (int id = 0; id < TaskRow::Count(); ++id) {
    const TaskRow row = TaskRow::Read(id);
    // An empty optional goes out as null, so a reader can tell it from 0 seconds left.
    const std::optional<int64_t> left = TaskRules::SecondsLeft(row);
    list.push_back({{"key", id},
                    {"type", std::string(row.TypeName())},
                    {"count", DataTask::Instance().GetCount(id, row.type)},
                    {"target", row.targetCount},
                    {"state", std::string(Name(TaskRules::State(row)))},
                    {"secondsLeft", left ? Json(*left) : Json()}});
  }
  return list;
}

Json LeaderboardField() {
  // While closed, the whole field is null, so a reader must test for that before taking the rank.
  if (!PHBWeek::IsOpen()) return Json();
  return {{"rank", PHBWeek::PlayerRank()},
          {"stars", UserData::DB_PHBRedStarCountPlay()},
          {"weekEndsInSeconds", PHBWeek::SecondsLeft()}};
}

Json MessagesField() {
  // Daily entries come first in index order; leaderboard rewards follow and carry no index. Coins
  // is a single number except for a chest, where it is a pair of bounds.
  Json list = Json::array();
  if (MailBox::IsWaiting(0))
    list.push_back({{"kind", "DayReward"}, {"index", 0}, {"reward", {{"Coins", MailBox::DailyCoins()}}}});
  // A chest's coins are drawn when it is opened: two draws, 6000 to 14000 in all.
  for (int i = 1; i < MailBox::kDailyMessages; ++i)
    if (MailBox::IsWaiting(i))
      list.push_back({{"kind", "DayReward"}, {"index", i}, {"reward", {{"Coins", {6000, 14000}}, {"FreePlay", 1}}}});
  for (int amount : MailBox::PendingLeaderboard())
    list.push_back({{"kind", "PhbReward"}, {"reward", {{"Coins", amount}}}});
  return list;
}

Json OptionsField() {
  // Key 0 and keys outside the table give null; with five columns, only keys 1 to 4 would give a
  // name.
  const int key = UserData::DB_LanguageKey();
  return {{"fourColourSuits", PlayerOptions::DB_FourColourSuits()},
          {"leftHanded", PlayerOptions::DB_LeftHanded()},
          {"animationSpeed", std::string(Name(PlayerOptions::DB_AnimationSpeed()))},
          {"winnableDeals", UserData::DB_WinnableDeals() != 0},
          {"language", key >= 1 && key < static_cast<int>(DataLangauge::kColumns.size())
                           ? Json(DataLangauge::kColumns[key])
                           : Json()}};
}

}  // namespace

void RegisterFeatureDriver() {
  tp::Driver::AddStateField("tasks", TasksField);
  tp::Driver::AddStateField("leaderboard", LeaderboardField);
  tp::Driver::AddStateField("messages", MessagesField);
  tp::Driver::AddStateField("options", OptionsField);
}

}  // namespace game
