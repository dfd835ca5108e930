#include "game/features/leaderboard/PHBWeek.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

#include "engine/core/Random.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/DataPHB.h"
#include "game/data/RecordKeys.h"
#include "game/data/UserData.h"
#include "game/features/leaderboard/LeaderboardRecord.h"

namespace game {

namespace {

// The week's turnover is written before the reward is queued and removed when the new week
// stands, so an interrupted turnover is finished on the next start and the reward is queued once.
constexpr std::string_view kTurnoverKey = LeaderboardRecord::kTurnoverKey;

int Rows() { return static_cast<int>(DataPHB::Instance().dDataObj.size()); }

int IntCell(int row, DataPHBType column) {
  const std::string& text = DataPHB::Instance().GetKeyAndType(row, column);
  int v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

bool Contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

void ResetCounts() {
  for (int level = 1; level <= UserData::DB_PassLevelGame(); ++level)
    tp::PreferenceStore::Current().DeleteKey(keys::LevelRedStar(false, level));
  // The second line keeps its own copies; they restart too, or its stars could never count again.
  for (int level = 1; level <= UserData::DB_PassLevelUI1(); ++level)
    tp::PreferenceStore::Current().DeleteKey(keys::LevelRedStar(true, level));
  const std::vector<int> idle = LeaderboardRecord::DB_SetWeekPHBZeroStr(true);
  for (int num = 0; num < Rows(); ++num)
    LeaderboardRecord::DB_PHBRedStarCount(num, true, Contains(idle, num) ? 0 : tp::Random::Global().Range(1, 3));
  UserData::DB_PHBRedStarCountPlay(true, 0);
}

}  // namespace

bool PHBWeek::IsOpen() { return UserData::DB_PassLevel() >= openLevel; }

int PHBWeek::DayOfWeek(int64_t second) {
  // 0001-01-01 was a Monday.
  const int64_t days = second / 86400;
  return static_cast<int>((days + 1) % 7);
}

int64_t PHBWeek::NextWeekEnd(int64_t second) {
  const int64_t midnight = second - second % 86400;
  return midnight + static_cast<int64_t>(7 - DayOfWeek(second)) * 86400;
}

void PHBWeek::SaveNextWeekDay0() {
  LeaderboardRecord::DB_PHBWeekDay0(NextWeekEnd(UserData::GetCurrentSecond()));
  std::vector<int> idle;
  const int draws = tp::Random::Global().Range(6, 10);
  for (int k = 0; k < draws; ++k) {
    const int id = tp::Random::Global().Range(1, 100);
    if (!Contains(idle, id)) idle.push_back(id);
  }
  LeaderboardRecord::DB_SetWeekPHBZeroStr(false, idle, true);
}

void PHBWeek::SSSSS(std::vector<int>& list_Id, std::vector<int>& list_Count, int id, int count) {
  if (list_Count.empty()) return;
  // The lists are in descending order, so the first entry not above the newcomer is where it
  // goes: above every equal count.
  for (size_t i = 0; i < list_Count.size(); ++i)
    if (list_Count[i] <= count) {
      list_Id.insert(list_Id.begin() + static_cast<long>(i), id);
      list_Count.insert(list_Count.begin() + static_cast<long>(i), count);
      return;
    }
  list_Id.push_back(id);
  list_Count.push_back(count);
}

void PHBWeek::LoadData(std::vector<int>& list_Id, std::vector<int>& list_Count) {
  list_Id.clear();
  list_Count.clear();
  const std::vector<int> idle = LeaderboardRecord::DB_SetWeekPHBZeroStr(true);
  auto add = [&](int id, int count) {
    if (list_Id.empty()) {
      list_Id.push_back(id);
      list_Count.push_back(count);
    } else {
      SSSSS(list_Id, list_Count, id, count);
    }
  };
  for (int num = 0; num < Rows(); ++num) {
    int count = LeaderboardRecord::DB_PHBRedStarCount(num);
    if (count == -1) {
      count = Contains(idle, num) ? 0 : IntCell(num, DataPHBType::RedStar);
      LeaderboardRecord::DB_PHBRedStarCount(num, true, count);
    }
    add(num, count);
  }
  add(UserData::playId, UserData::DB_PHBRedStarCountPlay());
}

int PHBWeek::PlayerRank() {
  std::vector<int> ids, counts;
  LoadData(ids, counts);
  auto it = std::find(ids.begin(), ids.end(), UserData::playId);
  return static_cast<int>(it - ids.begin()) + 1;
}

std::optional<int> PHBWeek::RewardOfRank(int rank) {
  if (rank < 1 || rank > Rows()) return std::nullopt;
  return IntCell(rank - 1, DataPHBType::Reward);
}

int PHBWeek::GrowthValue() {
  auto& rnd = tp::Random::Global();
  const int r = rnd.Range(0, 101);
  auto between = [&rnd](int lo, int hi) { return rnd.Range(lo, hi + 1); };
  if (r < 2) return between(10, 20);
  if (r < 5) return between(1, 15);
  if (r < 10) return between(1, 10);
  if (r < 20) return 0;
  if (r < 40) return between(1, 5);
  if (r < 70) return between(3, 6);
  if (r < 100) return between(0, 3);
  return between(10, 20);
}

bool PHBWeek::FinishWeekIfOver() {
  auto& store = tp::PreferenceStore::Current();
  std::string journal = store.GetString(kTurnoverKey, "");
  if (journal.empty()) {
    const int64_t end = LeaderboardRecord::DB_PHBWeekDay0();
    if (end == 0 || UserData::GetCurrentSecond() < end) return false;
    const std::optional<int> reward = RewardOfRank(PlayerRank());
    journal = std::to_string(UserData::DB_PHBGetRewardCount().size()) + "|" + std::to_string(reward.value_or(0));
    store.SetString(kTurnoverKey, journal);
  }
  size_t before = 0;
  int reward = 0;
  if (std::sscanf(journal.c_str(), "%zu|%d", &before, &reward) != 2) reward = 0;
  // The reward list only grows by this append before the journal goes, so an unchanged length
  // means the reward is still to be queued.
  const std::string pending = UserData::DB_PHBGetRewardCount();
  if (reward > 0 && pending.size() == before) UserData::DB_PHBGetRewardCount(pending + std::to_string(reward) + "|");
  SaveNextWeekDay0();
  ResetCounts();
  store.DeleteKey(kTurnoverKey);
  return true;
}

void PHBWeek::DailyUpdate() {
  if (!IsOpen()) return;
  const int64_t now = UserData::GetCurrentSecond();
  // A clock set back leaves the stored end where it is: moving the end nearer would let the same
  // stretch of time pay a second week.
  if (LeaderboardRecord::DB_PHBWeekDay0() == 0) SaveNextWeekDay0();
  else FinishWeekIfOver();
  const int dow = DayOfWeek(now);
  const int d = dow == 0 ? 7 : dow;
  const int steps = std::max(0, std::min(d, UserData::DB_MessageGapDay()));
  const std::vector<int> idle = LeaderboardRecord::DB_SetWeekPHBZeroStr(true);
  for (int k = 0; k < steps; ++k)
    for (int num = 0; num < Rows(); ++num)
      LeaderboardRecord::DB_PHBRedStarCount(num, false, Contains(idle, num) ? 0 : GrowthValue(), true);
}

int64_t PHBWeek::SecondsLeft() {
  const int64_t end = LeaderboardRecord::DB_PHBWeekDay0();
  if (end == 0) return 0;
  return std::max<int64_t>(0, end - UserData::GetCurrentSecond());
}

std::string PHBWeek::FormatCountdown(int64_t seconds) {
  char text[48];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

}  // namespace game
