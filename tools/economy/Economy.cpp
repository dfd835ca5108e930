/*
 * Simulates whole campaigns of three kinds of player to measure how the game's coins flow.
 * LoadIncomeTables reads the daily income once; RunEconomy then plays one Campaign per player kind
 * and seed on several threads, sharing that read-only data. A Campaign walks through the levels in
 * order, alternating map visits that bring free coins with games played on the solver's rules and
 * paid by BuildCard, and adds its figures to ten-level bands and per-level rows. RunEconomy merges
 * these, after which the goals are checked or the tables printed from the finished report.
 */
#include "tools/economy/Economy.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/core/Random.h"
#include "game/data/DataPHB.h"
#include "game/data/DataQianDao.h"
#include "game/data/DataTask.h"
#include "game/data/DataZhuanPan.h"
#include "game/features/freecoins/FreeCoins.h"
#include "game/features/lottery/LotteryRewards.h"
#include "game/features/mail/MailBox.h"
#include "game/features/signin/SignIn.h"
#include "game/features/wheel/ZhuanPan.h"
#include "game/solver/LevelRulesFromData.h"
#include "game/solver/Solver.h"
#include "game/table/BuildCard.h"

namespace tools {

// --- Options and results ---------------------------------------------------------------------

const char* Name(PlayerKind k) {
  // A value outside the three kinds falls through to "?" instead of leaving the function without a
  // result.
  switch (k) {
    case PlayerKind::Novice: return "novice";
    case PlayerKind::Decent: return "decent";
    case PlayerKind::Spender: return "spender";
  }
  return "?";
}

PlayerKind ParsePlayer(const std::string& name) {
  // Compares against Name, so the accepted spellings are the ones the reports print.
  for (PlayerKind k : {PlayerKind::Novice, PlayerKind::Decent, PlayerKind::Spender})
    if (name == Name(k)) return k;
  throw std::runtime_error("unknown player \"" + name + "\" (novice, decent, spender)");
}

// --- The daily income tables -----------------------------------------------------------------

struct IncomeTables {
  // A task's row in numbers. An empty open means no opening condition, seconds 0 means no time
  // limit, and repeat lets the task start over after it is claimed.
  struct Task {
    int level = 0, seconds = 0, reward = 0, count = 0, goal = 1, openCount = 0;
    std::string target, open;
    bool repeat = false;
  };
  struct WheelRow {
    int reward = 0, amount = 0;  // reward -1: a choice of skill items
  };
  std::vector<game::SignInDay> signIn;
  std::vector<int> wheelWeights;
  std::vector<WheelRow> wheel;
  std::vector<game::LotterySequence> lottery;
  std::vector<Task> tasks;
  // Two parallel lists in table order: the reward is looked up by the player's final rank, the
  // stars are the opponents' starting scores.
  std::vector<int> phbReward, phbStars;
};

std::shared_ptr<const IncomeTables> LoadIncomeTables() {
  game::DataQianDao::Release();
  game::DataZhuanPan::Release();
  game::DataTask::Release();
  game::DataPHB::Release();
  auto t = std::make_shared<IncomeTables>();
  for (int i = 0; i < game::SignIn::kDays; ++i) t->signIn.push_back(game::SignIn::Day(i));
  for (const auto& [id, row] : game::DataZhuanPan::Instance().dDataObj) {
    const std::string& reward = row[size_t(game::DataZhuanPanType::reward)];
    IncomeTables::WheelRow w;
    // An underscore marks a cell that lists several items. "3" becomes reward 3, while "3_5"
    // becomes -1 with amount 0, which Spin treats as a skill item. Other text that is not a number
    // makes std::stoi throw and ends the load.
    w.reward = reward.find('_') == std::string::npos ? std::stoi(reward) : -1;
    w.amount = w.reward < 0 ? 0 : std::stoi(row[size_t(game::DataZhuanPanType::rewardnum)]);
    t->wheel.push_back(w);
    // Pushed together with the row above: the index drawn from the weights is used directly on
    // wheel, so both lists must keep the same order and length.
    t->wheelWeights.push_back(std::stoi(row[size_t(game::DataZhuanPanType::Szie)]));
  }
  t->lottery = game::LoadTreasureRewardDB();
  for (const auto& [id, row] : game::DataTask::Instance().dDataObj) {
    using C = game::DataTaskType;
    IncomeTables::Task k;
    k.level = std::stoi(row[size_t(C::Level)]);
    k.seconds = std::stoi(row[size_t(C::Time)]);
    k.reward = std::stoi(row[size_t(C::RewradId)]);
    k.count = std::stoi(row[size_t(C::Count)]);
    k.target = row[size_t(C::Target)];
    // At least 1, because a goal of 0 would be met before anything is played and the task would be
    // claimed on the first map visit.
    k.goal = std::max(1, std::stoi(row[size_t(C::TargetCount)]));
    k.openCount = std::stoi(row[size_t(C::OpenType_Count)]);
    // A cell of at most one character counts as no condition. The Unlimited cell below is read the
    // same way: two or more characters make the task repeat.
    k.open = row[size_t(C::OpenType)].size() > 1 ? row[size_t(C::OpenType)] : "";
    k.repeat = row[size_t(C::Unlimited)].size() > 1;
    t->tasks.push_back(k);
  }
  for (const auto& [id, row] : game::DataPHB::Instance().dDataObj) {
    t->phbReward.push_back(std::stoi(row[size_t(game::DataPHBType::Reward)]));
    t->phbStars.push_back(std::stoi(row[size_t(game::DataPHBType::RedStar)]));
  }
  return t;
}

// --- Running ---------------------------------------------------------------------------------

namespace {

using game::CardSkillType;
using game::PropsType;

constexpr long long kStartCoins = 10000;  // the record's first coins
constexpr int kLeaderboardLevel = 10;     // the leaderboard opens here
constexpr int kSkillsOpenLevel = 29;      // the last skill item is introduced by then
constexpr int64_t kDay = 86400;
constexpr int64_t kGameOverhead = 20;  // dealing, the end screens, the map: seconds a game
constexpr int kSpenderBuys = 2;        // purchases of five a light spender allows a game
constexpr int kEvent1Coins = 20000, kEvent1Tickets = 5, kEvent2Tickets = 2;

struct GameResult {
  bool won = false;
  long long credited = 0;  // every coin of the game the table pays
  long long buySpent = 0, undoSpent = 0;
  int buys = 0, undos = 0, moves = 0;
  long long creditedAtBuy = 0;  // what the game would have kept lost at the first purchase
  bool timeStar = false, streakStar = false;
  int cleared[14] = {};  // plain cards cleared by rank
  int hearts = 0;
};

struct TaskState {
  // A start of -1 means the clock is not running, and end has a meaning only once start is set.
  // Assigning a fresh TaskState therefore resets the claim, the opening, the clock and the
  // progress together.
  bool claimed = false, opened = false;
  int64_t start = -1, end = 0;
  long long progress = 0;
};

}  // namespace

// Cards still to be drawn: the first stock, five for each purchase and three for each AddCard_3
// already played, less what was drawn. With a first stock of 20, one purchase, one such card and
// stockIndex 10 that is 28 - 10 = 18. The table's emptyAt entry for this number of purchases caps
// the cards dealt, so a cap of 26 would leave 16. The result is never below 0.
int StockInHand(const LevelRules& rules, const Table& t, const State& s) {
  int dealt = InitialStockSize(rules) + 5 * s.purchases;
  for (int i = 0; i < s.stockIndex && i < int(t.stock.size()); ++i)
    dealt += 3 * (t.stock[size_t(i)].kind == CardSkillType::AddCard_3);
  return std::max(0, std::min(dealt, t.emptyAt[size_t(s.purchases)]) - s.stockIndex);
}

namespace {

// One player's whole history: coins, tickets, clock, tasks and leaderboard carry over from level
// to level. All chance comes from rng_, so the order of the calls that draw from it is part of the
// result; an extra draw changes everything after it.
class Campaign {
 public:
  Campaign(const IncomeTables& income, const EconomyOptions& o, PlayerKind kind, uint64_t seed)
      : in_(income), o_(o), kind_(kind), rng_(seed), tasks_(income.tasks.size()) {}

  void Run(const std::vector<EconomyLevel>& levels, EconomyReport& local, std::vector<LevelRow>& rows) {
    const int k = int(kind_);
    // Opens day 0 before any band exists, so the coins of this first sign-in and lottery reach the
    // balance and the income sources but no band's free coins.
    NewDay();
    std::string line;
    for (size_t i = 0; i < levels.size(); ++i) {
      const EconomyLevel& lv = levels[i];
      // A new line starts its own chest count and leaderboard. The zero in weekEnd_ makes the next
      // Leaderboard call begin a first week again.
      if (lv.line != line) {
        line = lv.line;
        chest_ = 4;
        weekEnd_ = 0;
      }
      pass_ = lv.number;
      // The next chest lies at least three levels on, plus a small random extra, counted from the
      // level where this one was opened.
      if (pass_ >= chest_) Lottery(&BandOf(local, lv), "treasure chest"), chest_ = pass_ + 3 + rng_.Range(0, 2);
      // Refers into local.bands and would dangle once BandOf appends another band. It is fetched
      // anew for each level, and nothing in the attempt loop adds one.
      BandRow& band = BandOf(local, lv);
      rows[i].reached[k]++;
      rows[i].balance[k] += double(coins_) / Entry(lv);
      // Bounds a level that cannot be won. After 400 passes, days without a game included, the
      // player moves on to the next level without a win.
      for (int attempt = 0; attempt < 400; ++attempt) {
        // Comes before the payment, so tasks, the gift and free spins can still supply the coins
        // for this entry.
        MapVisit(lv, band);
        if (gamesToday_ >= o_.gamesPerDay) NewDay(&band);
        const long long paid = PayEntry(lv);
        if (paid < 0) {
          // Nothing to claim and too few coins: the player comes back the next day.
          band.daysStuck++;
          band.longestStuck = std::max(band.longestStuck, ++stuckRun_);
          NewDay(&band);
          continue;
        }
        stuckRun_ = 0;
        band.coinsSpent += paid;
        const GameResult r = Play(lv, uint64_t(rng_.NextU64()));
        Record(lv, band, r);
        rows[i].attempts[k]++;
        if (r.won) {
          rows[i].wins[k]++;
          rows[i].winPay[k] += double(r.credited) / Entry(lv);
          break;
        }
      }
      // The balance is measured in entries of the level ahead: 12000 coins before an entry of 600
      // count as 20. The last level has none ahead and uses its own entry.
      const EconomyLevel& next = i + 1 < levels.size() ? levels[i + 1] : lv;
      const double entries = double(coins_) / Entry(next);
      // Samples once per band, at its last level in the run. RunEconomy divides the sum by the
      // number of seeds, so a second sample in a band would inflate the mean.
      if (i + 1 == levels.size() || levels[i + 1].line != lv.line || (lv.number % 10) == 0) {
        band.balance += entries;
        band.minBalance = std::min(band.minBalance, entries);
      }
    }
    local.finalCoins[k] += coins_;
    for (const auto& [name, c] : sources_) local.income[k][name] += c;
    local.days[k] += day_ + 1;
  }

 private:
  const IncomeTables& in_;
  const EconomyOptions& o_;
  PlayerKind kind_;
  tp::Random rng_;
  long long coins_ = kStartCoins;
  int tickets_ = 0, spins_ = 1, wheelBar_ = 0;
  // The clock starts at nine o'clock on day 0 and the last gift lies a day before midnight. The
  // first map visit thus sees 33 hours gone by.
  int64_t now_ = 9 * 3600, lastGift_ = -kDay;
  int day_ = -1, gamesToday_ = 0, stuckRun_ = 0;
  int winStreak_ = 0, signIn_ = 0;
  bool event1_ = false;
  int event2Day_ = -1;
  int pass_ = 1, chest_ = 4;  // the level reached and the treasure chest's level
  std::vector<TaskState> tasks_;
  std::vector<int> active_;  // tasks counting in the game in progress
  long long totalPlay_ = 0, totalWin_ = 0;
  int sameLevelFail_ = 0, sameLevelBuy_ = 0, totalBuy_ = 0;
  std::string lastLevel_;
  std::map<std::string, int> stars_;  // stars stored per level
  int64_t weekEnd_ = 0;
  std::vector<int> opponents_;
  std::vector<bool> idle_;
  int myStars_ = 0;
  std::map<std::string, long long> sources_;

  // At least 1, because balances and payouts are divided by it.
  static int64_t Entry(const EconomyLevel& lv) { return std::max(1, lv.data->entryGameCoin); }

  // Finds or appends the ten-level band of a level: number 37 gives from = 36 / 10 * 10 + 1 = 31
  // and to = 40, while 10 still belongs to 1. The player is not compared, since one campaign has
  // only one; RunEconomy fills it in afterwards.
  static BandRow& BandOf(EconomyReport& r, const EconomyLevel& lv) {
    const int from = (lv.number - 1) / 10 * 10 + 1;
    for (BandRow& b : r.bands)
      if (b.line == lv.line && b.from == from) return b;
    BandRow b;
    b.line = lv.line;
    b.from = from;
    b.to = from + 9;
    r.bands.push_back(b);
    return r.bands.back();
  }

  void Credit(long long coins, BandRow* band, const char* source) {
    coins_ += coins;
    if (band) band->coinsFree += coins;
    sources_[source] += coins;
  }

  // Only coins, free plays and wheel spins matter to the simulation. Any other reward type is
  // dropped without a trace.
  void Grant(int type, int amount, BandRow* band, const char* source) {
    if (type == int(PropsType::Coins)) Credit(amount, band, source);
    else if (type == int(PropsType::FreePlay)) tickets_ += amount;
    else if (type == int(PropsType::FreeZhuanPan)) spins_ += amount;
  }

  // The first map of a day: the daily update, the sign-in, the daily message, the map button's
  // free lottery, the leaderboard's day.
  void NewDay(BandRow* band = nullptr) {
    ++day_;
    now_ = int64_t(day_) * kDay + 9 * 3600;
    gamesToday_ = 0;
    // The player signs in on every simulated day, so the position only moves forward and wraps
    // after kDays.
    const game::SignInReward s = game::SignIn::Pick(in_.signIn[size_t(signIn_ % game::SignIn::kDays)], rng_);
    ++signIn_;
    Grant(int(s.type), s.amount, band, "sign-in");
    if (day_ > 0) Credit(game::MailBox::kDailyCoins, band, "daily message");  // no message on the first day of play
    Lottery(band, "lottery button");
    Leaderboard(band);
  }

  void Leaderboard(BandRow* band) {
    if (pass_ < kLeaderboardLevel) return;
    const size_t n = in_.phbStars.size();
    auto newWeek = [&](bool first) {
      // Midnight seven days on: a week begun during day 0 ends at the start of day 7 and is
      // settled by that day's first map.
      weekEnd_ = (now_ / kDay + 7) * kDay;
      idle_.assign(n, false);
      // Repeated draws may hit the same opponent, so the number of draws is the most that can be
      // idle, not the exact count. The table must have at least one row for the remainder to be
      // defined.
      for (int d = 6 + rng_.Range(0, 4); d > 0; --d) idle_[size_t(rng_.Range(1, 100)) % n] = true;
      opponents_.resize(n);
      for (size_t i = 0; i < n; ++i) opponents_[i] = idle_[i] ? 0 : first ? in_.phbStars[i] : 1 + rng_.Range(0, 2);
      myStars_ = 0;
    };
    if (weekEnd_ == 0) newWeek(true);
    else if (now_ >= weekEnd_) {
      // The rank is the number of opponents with strictly more stars, so ties go to the player.
      // With 12 stars against 20, 12 and 5 the rank is 1, the second reward. A player behind every
      // opponent gets a rank past the end of the rewards and is paid nothing.
      int rank = 0;
      for (int c : opponents_) rank += c > myStars_;
      if (size_t(rank) < in_.phbReward.size()) Credit(in_.phbReward[size_t(rank)], band, "leaderboard");
      newWeek(false);
    }
    for (size_t i = 0; i < n; ++i)
      if (!idle_[i]) opponents_[i] += Growth();
  }

  // The opponents' daily growth of the leaderboard.
  int Growth() {
    // The limits are cumulative: each line covers the rolls from the limit above it up to its own.
    // A roll of 35 passes the test for 20 and takes the one for 40.
    const int r = rng_.Range(0, 101);
    if (r < 2) return rng_.Range(10, 21);
    if (r < 5) return rng_.Range(1, 16);
    if (r < 10) return rng_.Range(1, 11);
    if (r < 20) return 0;
    if (r < 40) return rng_.Range(1, 6);
    if (r < 70) return rng_.Range(3, 7);
    if (r < 100) return rng_.Range(0, 4);
    return rng_.Range(10, 21);
  }

  void Lottery(BandRow* band, const char* source) {
    if (in_.lottery.empty()) return;
    // DrawSequence turns a roll on the 0 to 100 scale into the index of a sequence, which is then
    // paid out in order until its End entry.
    const auto& seq = in_.lottery[size_t(game::DrawSequence(in_.lottery, rng_.Range(0.0f, 100.0f)))];
    for (const game::LotteryReward& r : seq.rewardSequence) {
      if (r.rewardType == int(game::LotteryRewardType::End)) break;
      if (r.rewardType == int(game::LotteryRewardType::Coins)) Credit(r.coinRewardAmount, band, source);
      else if (r.rewardType == int(game::LotteryRewardType::RandomBooster)) continue;  // an item
      else if (game::GetProps(r.rewardType, rng_) == PropsType::FreePlay) tickets_++;
    }
  }

  // One random number serves twice, whole as the seed and shifted by 8 bits as the second value.
  // Up to level 29 a skill-item row pays the price of a spin instead; later it adds nothing to the
  // balance. Each full bar gives one more spin, which the loop in MapVisit also uses up.
  void Spin(BandRow* band) {
    const uint32_t seed = uint32_t(rng_.NextU64());
    const bool skills = pass_ > kSkillsOpenLevel;
    const int row = game::ZhuanPan::Draw(in_.wheelWeights, seed, skills, seed >> 8);
    const IncomeTables::WheelRow& w = in_.wheel[size_t(row)];
    if (w.reward >= 0) Grant(w.reward, w.amount, band, "wheel");
    else if (!skills) Credit(game::ZhuanPan::kSpinPrice, band, "wheel");
    if (++wheelBar_ >= game::ZhuanPan::kBarSteps) wheelBar_ = 0, spins_++;
  }

  // A task counts when it is unclaimed, its level is reached, its clock has not run out and its
  // condition, if it has one, was met. The second that equals end still belongs to the task.
  bool TaskActive(size_t i) const {
    const IncomeTables::Task& t = in_.tasks[i];
    const TaskState& s = tasks_[i];
    if (s.claimed || pass_ < t.level) return false;
    if (s.start != -1 && s.end - now_ < 0) return false;
    return t.open.empty() || s.opened;
  }

  long long TaskCount(size_t i) const {
    const std::string& target = in_.tasks[i].target;
    // These two read the campaign's totals, so games played before the task became active count
    // towards it. Every other target uses the progress stored with the task.
    if (target == "Play") return totalPlay_;
    if (target == "Win") return totalWin_;
    return tasks_[i].progress;
  }

  // Back on the map: claims what is done, starts the listed tasks' clocks, takes the gift when
  // its timer has run out, spins the free spins.
  void MapVisit(const EconomyLevel& lv, BandRow& band) {
    for (size_t i = 0; i < tasks_.size(); ++i) {
      if (!TaskActive(i)) continue;
      const IncomeTables::Task& t = in_.tasks[i];
      // The time limit runs from the first map visit that finds the task active, not from the
      // moment its level was reached.
      if (t.seconds && tasks_[i].start == -1) tasks_[i].start = now_, tasks_[i].end = now_ + t.seconds;
      if (TaskCount(i) < t.goal) continue;
      Grant(t.reward, t.count, &band, "tasks");
      // A repeating task loses its opening and its clock along with its progress, so a condition
      // has to be met again before it counts.
      if (t.repeat) tasks_[i] = TaskState{};
      else tasks_[i].claimed = true;
    }
    if (now_ - lastGift_ >= game::FreeCoins::intervalInMins * 60) {
      Credit(game::FreeCoins::GetBonusCoinAmount(Entry(lv), coins_), &band, "free-coins gift");
      lastGift_ = now_;
    }
    while (spins_ > 0) --spins_, Spin(&band);
  }

  // The coins the entry took (0 for a free play), or -1 when the player cannot enter.
  long long PayEntry(const EconomyLevel& lv) {
    const std::string key = lv.line + std::to_string(lv.number);
    // Moving to another level ends the run of failures and purchases on the same level, which two
    // of the task conditions are tested against.
    if (key != lastLevel_) lastLevel_ = key, sameLevelFail_ = 0, sameLevelBuy_ = 0;
    // A free play is used before coins, even when the player could afford the entry.
    if (tickets_ > 0) {
      --tickets_;
      return 0;
    }
    if (coins_ < Entry(lv)) return -1;
    coins_ -= Entry(lv);
    return Entry(lv);
  }

  // Adds to the tasks in active_ only. Without all, just the first task with this target advances:
  // of two active WinCoin tasks, the second waits until the first is no longer active. Cleared
  // cards pass true and advance every match.
  void Count(const char* target, long long amount, bool all = false) {
    for (int i : active_) {
      if (in_.tasks[size_t(i)].target != target) continue;
      tasks_[size_t(i)].progress += amount;
      if (!all) return;
    }
  }

  void Open(const char* kind, long long value, long long scale = 1) {
    for (size_t i = 0; i < tasks_.size(); ++i) {
      const IncomeTables::Task& t = in_.tasks[i];
      if (t.open != kind || tasks_[i].claimed || tasks_[i].opened) continue;
      if (tasks_[i].start != -1 && tasks_[i].end - now_ < 0) continue;
      // This condition is a shortage, so its test is reversed: with openCount 2 and a scale of 500
      // it opens below 1000 coins. The others open once the value reaches openCount.
      if (std::string(kind) == "WinCurrentCoinUnderNextCoin" ? value < t.openCount * scale : value >= t.openCount)
        tasks_[i].opened = true;
    }
  }

  void Record(const EconomyLevel& lv, BandRow& band, const GameResult& r) {
    band.games++;
    // The clock advances by the fixed overhead plus the playing time: 40 moves at 3.5 seconds take
    // 20 + 140 = 160 seconds.
    now_ += kGameOverhead + int64_t(std::lround(o_.moveSeconds * r.moves));
    gamesToday_++;
    band.coinsWon += r.credited;
    band.coinsSpent += r.buySpent + r.undoSpent;
    // Play only reads coins_, so the payout and the prices of undos and purchases are settled
    // here, once per game.
    coins_ += r.credited - r.buySpent - r.undoSpent;
    if (r.buys) {
      band.buyGames++;
      band.buyCoins += r.buySpent;
      // Adds 1 when the coins gained after the first purchase cover everything spent on purchases.
      // With 400 at the purchase, 1500 at the end and a price of 1000, the gain of 1100 counts as
      // paid back.
      band.buyPaidBack += r.credited - r.creditedAtBuy >= r.buySpent;
    }
    for (int rank : {1, 11, 12, 13}) {
      static const char* names[14] = {"", "ClearACard", "", "", "",           "",           "",
                                      "", "",           "", "", "ClearJCard", "ClearQCard", "ClearKCard"};
      Count(names[rank], r.cleared[rank], true);
    }
    Count("ClearHeartCard", r.hearts, true);
    if (r.undos) Count("UseGoBack", r.undos);
    if (r.buys) {
      Count("UseAdd5Card", r.buys);
      sameLevelBuy_ += r.buys, totalBuy_ += r.buys;
      Open("SameLevelContinuousBuyMoreCard", sameLevelBuy_);
      Open("BuyMoreCard", totalBuy_);
    }
    const double entry = double(Entry(lv));
    if (r.won) {
      band.wins++;
      band.winPay += double(r.credited) / entry;
      band.timeStars += r.timeStar;
      totalWin_++;
      Count("WinCoin", r.credited);
      const int stars = 1 + r.timeStar + r.streakStar;
      int& stored = stars_[lv.line + std::to_string(lv.number)];
      // Only stars beyond the level's best result are new: three stars after a stored one add 2,
      // and a weaker repeat adds 0.
      const int fresh = std::max(0, stars - stored);
      stored = std::max(stored, stars);
      Count("CollectStar", fresh);
      // The win has already opened the next level, so winning level 9 counts for a leaderboard
      // that opens at level 10.
      if (pass_ + 1 >= kLeaderboardLevel && (lv.line == "a" || lv.line == "b")) myStars_ += fresh;
      Open("WinCurrentCoinUnderNextCoin", coins_, Entry(lv));
      // Leaving with the next-level button when the coins do not cover it: the shortage gifts.
      const bool giftReady = now_ - lastGift_ >= game::FreeCoins::intervalInMins * 60;
      if (!giftReady && coins_ < Entry(lv)) {
        // The first shortage of the campaign brings coins and tickets; later ones bring tickets
        // only, at most once a day. Free plays bypass the coin check in PayEntry, so they help
        // even with an empty purse.
        if (!event1_) event1_ = true, Credit(kEvent1Coins, &band, "shortage gifts"), tickets_ += kEvent1Tickets;
        else if (event2Day_ != day_) event2Day_ = day_, tickets_ += kEvent2Tickets;
      }
    } else {
      band.lossPay += double(r.credited) / entry;
      sameLevelFail_++;
      Open("SameLevelContinuousFail", sameLevelFail_);
    }
  }

  // One game on the table's rules, paid by the table's own payout code.
  GameResult Play(const EconomyLevel& lv, uint64_t dealSeed) {
    totalPlay_++;
    active_.clear();
    // The list is fixed for the whole game. A task that Record opens afterwards does not count
    // this game's cards or coins.
    for (size_t i = 0; i < tasks_.size(); ++i)
      if (TaskActive(i)) active_.push_back(int(i));
    const LevelRules rules = RulesFromData(*lv.data, lv.family, lv.number);
    DealOptions deal;
    // The table is dealt for the same number of purchases whatever the player; the budget below is
    // what keeps the others from buying.
    deal.maxPurchases = kSpenderBuys;
    const Table t = MakeTable(rules, dealSeed, deal);
    game::BuildCard bc;
    bc.UsePayoutTable(lv.data);
    GameResult r;
    State s = Start(t);
    int streak = 0, meter = 0;
    bool milestone[3] = {};
    const int budget = kind_ == PlayerKind::Spender ? kSpenderBuys : 0;

    // Everything a play changes that an undo must restore, together with the other tap to make
    // instead. The streak bonus needs its fractional remainder too, or the rounding of later
    // payouts would differ.
    struct Snapshot {
      State s;
      int streak = 0, meter = 0;
      bool milestone[3] = {};
      int64_t streakBonus = 0;
      float leftover = 0;
      Move alternative;
    };
    // A plain value and a flag rather than an optional: GCC misreads the optional's members as
    // used before they are set.
    Snapshot undoPoint;
    bool canUndo = false;
    std::vector<Move> moves, taps;

    auto pay = [&](uint64_t removed, int tapped, bool turned) {
      // Drawing or buying ends the streak, but the meter keeps its completed fives: 13 falls back
      // to 10.
      if (turned) streak = 0, meter = 5 * (meter / 5);
      // When a big and a little fish leave in the same move, the pair raises the streak and the
      // meter once, after the loop, instead of once per card.
      const bool fishPair = (removed & t.bigFishMask) && (removed & t.littleFishMask);
      // Clears the lowest set bit each time, so the cards are paid in ascending slot order. The
      // order matters because the streak grows from card to card.
      for (uint64_t m = removed; m; m &= m - 1) {
        const int slot = std::countr_zero(m);
        const TableCard& c = t.cards[size_t(slot)];
        CardSkillType kind = c.kind;
        // A cobweb cleared or a bomb defused by a tap is played as a plain card.
        if (slot == tapped && (kind == CardSkillType::Cobweb || kind == CardSkillType::Bomb))
          kind = CardSkillType::None;
        if (kind == CardSkillType::None && c.rank >= 1 && c.rank <= 13) {
          r.cleared[c.rank]++;
          r.hearts += c.suit == 1;
        }
        if (!fishPair) {
          ++streak;
          // Meter readings of 5, 10 and 15 pay milestones 0, 1 and 2; at 20 the index is 3 and
          // nothing is paid. The flags keep a milestone from paying twice.
          if (++meter % 5 == 0 && meter / 5 - 1 < 3 && !milestone[meter / 5 - 1]) {
            milestone[meter / 5 - 1] = true;
            bc.StreakMilestoneBonus(meter / 5 - 1);
          }
        }
        bc.GetStreakBonus(streak, kind);  // a fish pair pays both at the streak before the step
      }
      if (fishPair) {
        ++streak;
        if (++meter % 5 == 0 && meter / 5 - 1 < 3 && !milestone[meter / 5 - 1]) {
          milestone[meter / 5 - 1] = true;
          bc.StreakMilestoneBonus(meter / 5 - 1);
        }
      }
    };

    // Chooses a tap other than avoid, or nothing when none is left. The novice picks at random,
    // which needs Range to exclude its upper bound. The others try each tap on a copy of the state
    // and take the one that opens most cards: of taps opening 0, 2 and 2 the second wins, as a tie
    // keeps the earlier. A tap that loses the game scores -2 and is taken only when all of them
    // lose.
    auto pickTap = [&](const std::vector<Move>& from, const Move* avoid) -> std::optional<Move> {
      std::vector<Move> options;
      for (const Move& m : from)
        if (!avoid || !(m == *avoid)) options.push_back(m);
      if (options.empty()) return std::nullopt;
      if (kind_ == PlayerKind::Novice) return options[size_t(rng_.Range(0, int(options.size())))];
      Move best = options.front();
      int bestScore = -100;
      for (const Move& m : options) {
        State c = s;
        Apply(t, c, m, budget);
        const int score = c.lost ? -2 : std::popcount(c.opened & ~s.opened);
        if (score > bestScore) bestScore = score, best = m;
      }
      return best;
    };

    while (!Won(s) && !s.lost) {
      LegalMoves(t, s, moves, budget);
      taps.clear();
      bool canStock = false, canBuy = false;
      for (const Move& m : moves) {
        if (m.kind == Move::Kind::Tap) taps.push_back(m);
        else if (m.kind == Move::Kind::Stock) canStock = true;
        else canBuy = true;
      }
      Move pick;
      // The order of preference is a tap, then the stock, then an undo or a purchase, so no player
      // draws while a card can be played.
      if (!taps.empty()) {
        pick = *pickTap(taps, nullptr);
        if (kind_ == PlayerKind::Spender && taps.size() > 1) {
          if (auto alt = pickTap(taps, &pick)) {
            undoPoint = Snapshot{s,
                                 streak,
                                 meter,
                                 {milestone[0], milestone[1], milestone[2]},
                                 bc.streakBonus,
                                 bc.leftoverFractionalTokens,
                                 *alt};
            canUndo = true;
          }
        } else if (kind_ == PlayerKind::Spender) {
          // An undo reaches back one play only. A forced tap has no alternative to return to, and
          // neither does a card drawn from the stock, so both drop the snapshot.
          canUndo = false;
        }
      } else if (canStock) {
        pick = Move{Move::Kind::Stock, -1};
        canUndo = false;
      } else {
        // A dead end: the light spender first takes back the last play for another one, once a
        // game, then buys five more cards while it keeps coins for another try.
        if (kind_ != PlayerKind::Spender) break;
        // Coins left after this game's own spending, which is not yet taken from coins_. With an
        // entry of 500 and a price of 800, an undo needs 1300 and a purchase 1800, so one or two
        // more entries stay affordable.
        const long long left = coins_ - r.buySpent - r.undoSpent;
        if (canUndo && r.undos == 0 && left >= bc.GetBackCoin() + Entry(lv)) {
          // Read before AddBack registers the undo, so the amount booked is the one just checked
          // against the purse.
          const long long price = bc.GetBackCoin();
          r.undoSpent += price;
          r.undos++;
          bc.AddBack();
          s = undoPoint.s;
          streak = undoPoint.streak;
          meter = undoPoint.meter;
          std::copy(undoPoint.milestone, undoPoint.milestone + 3, milestone);
          bc.streakBonus = undoPoint.streakBonus;  // the undone play's streak coins are taken back
          bc.leftoverFractionalTokens = undoPoint.leftover;
          pick = undoPoint.alternative;
          canUndo = false;
        } else if (canBuy && left >= bc.GetBuyMoreCard() + 2 * Entry(lv)) {
          // Taken before the first purchase only: Record compares the final payout with what the
          // game had earned without any purchase.
          if (r.buys == 0) r.creditedAtBuy = bc.stockBonus + bc.streakBonus;
          r.buySpent += bc.GetBuyMoreCard();
          r.buys++;
          bc.AddBuyCard();
          pick = Move{Move::Kind::Buy, -1};
        } else {
          break;
        }
      }
      const State before = s;
      if (!Apply(t, s, pick, budget)) break;
      r.moves++;
      // Comparing the cards before and after the move also finds those an effect took away, not
      // just the tapped one. An undo restored the state before the copy was made, so its
      // alternative tap is paid like any other.
      pay(before.remaining & ~s.remaining, pick.kind == Move::Kind::Tap ? pick.slot : -1, pick.kind != Move::Kind::Tap);
    }
    // The time star follows from the number of moves: 120 seconds at 3.5 a move leave 15 after 30
    // moves, but -20 after 40, and then there is no star. Moves that were undone still cost their
    // time.
    const float secondsLeft = float(lv.data->timeStarR - o_.moveSeconds * r.moves);
    game::BuildCard::Figures f;
    if (Won(s)) {
      r.won = true;
      for (int k = 0, n = StockInHand(rules, t, s); k < n; ++k) bc.GetStockBonus(k);
      // Raised before the payout, so the first win after a loss is paid with a streak of 1. The
      // streak runs on across levels.
      ++winStreak_;
      r.credited = bc.GetWinBonus(f, winStreak_, secondsLeft);
      r.timeStar = secondsLeft > 0;
      r.streakStar = meter >= 15;
    } else {
      winStreak_ = 0;
      r.credited = bc.GetF(f, secondsLeft);
    }
    return r;
  }
};

}  // namespace

// Plays every combination of player and seed as a separate job, then merges the results into
// totals and means. With no levels the report holds only the seed count.
EconomyReport RunEconomy(const std::vector<EconomyLevel>& levels, const IncomeTables& income, const EconomyOptions& o) {
  EconomyReport report;
  report.seeds = o.seeds;
  if (levels.empty()) return report;
  for (const EconomyLevel& lv : levels) {
    LevelRow row;
    row.line = lv.line;
    row.number = lv.number;
    // CheckEconomyGoals exempts these levels from its limit on low win rates and from the count of
    // hard levels.
    row.lastCardHelp = lv.family == game::LevelType::Gamel && lv.number <= 30;
    row.noviceRate = lv.noviceRate;
    report.levels.push_back(row);
  }
  struct Job {
    PlayerKind kind;
    int seed;
  };
  std::vector<Job> jobs;
  for (PlayerKind k : o.players) {
    report.has[int(k)] = true;
    for (int s = 0; s < o.seeds; ++s) jobs.push_back({k, s});
  }
  // Each job writes only to its own slot in these two lists, so the threads need no lock for
  // results. The rows start as copies of the report's levels and keep the same indices.
  std::vector<EconomyReport> parts(jobs.size());
  std::vector<std::vector<LevelRow>> rows(jobs.size(), report.levels);
  std::atomic<size_t> next{0};
  std::mutex lock;
  std::exception_ptr error;
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
      try {
        // Adding 1 keeps seed 0 from wiping out the product, and adding the kind gives players
        // with the same seed number different random sequences.
        Campaign c(income, o, jobs[i].kind,
                   0x9E3779B97F4A7C15ull * uint64_t(jobs[i].seed + 1) + uint64_t(jobs[i].kind));
        c.Run(levels, parts[i], rows[i]);
        for (BandRow& b : parts[i].bands) b.player = jobs[i].kind;
      } catch (...) {
        // An exception that left a thread would end the program, so the first one is kept and
        // rethrown after all threads have joined. The other jobs still run.
        std::lock_guard<std::mutex> g(lock);
        if (!error) error = std::current_exception();
      }
    }
  };
  std::vector<std::thread> threads;
  // Starts at 1 because the calling thread works too: four jobs mean three extra threads.
  for (int k = 1; k < std::max(1, o.jobs); ++k) threads.emplace_back(work);
  work();
  for (auto& t : threads) t.join();
  if (error) std::rethrow_exception(error);

  // Sums in job order, so the result does not depend on the threads.
  for (size_t j = 0; j < jobs.size(); ++j) {
    const int k = int(jobs[j].kind);
    report.finalCoins[k] += parts[j].finalCoins[k];
    report.days[k] += parts[j].days[k];
    for (const auto& [name, c] : parts[j].income[k]) report.income[k][name] += c;
    for (size_t i = 0; i < report.levels.size(); ++i) {
      report.levels[i].attempts[k] += rows[j][i].attempts[k];
      report.levels[i].wins[k] += rows[j][i].wins[k];
      report.levels[i].winPay[k] += rows[j][i].winPay[k];
      report.levels[i].balance[k] += rows[j][i].balance[k];
      report.levels[i].reached[k] += rows[j][i].reached[k];
    }
    for (const BandRow& b : parts[j].bands) {
      // Bands are matched by player, line and first level, so the seeds of one player merge while
      // different players stay apart.
      auto it = std::find_if(report.bands.begin(), report.bands.end(), [&](const BandRow& x) {
        return x.player == b.player && x.line == b.line && x.from == b.from;
      });
      if (it == report.bands.end()) {
        report.bands.push_back(b);
        report.bands.back().minBalance = b.minBalance;
        continue;
      }
      it->games += b.games, it->wins += b.wins, it->winPay += b.winPay, it->lossPay += b.lossPay;
      it->coinsWon += b.coinsWon, it->coinsSpent += b.coinsSpent, it->coinsFree += b.coinsFree;
      // Balances are summed here and averaged further down, while the lowest balance and the
      // longest stuck run take the extreme over the seeds.
      it->balance += b.balance, it->minBalance = std::min(it->minBalance, b.minBalance);
      it->daysStuck += b.daysStuck, it->longestStuck = std::max(it->longestStuck, b.longestStuck);
      it->timeStars += b.timeStars, it->buyGames += b.buyGames, it->buyPaidBack += b.buyPaidBack;
      it->buyCoins += b.buyCoins;
    }
  }
  for (BandRow& b : report.bands) {
    b.balance /= std::max(1, o.seeds);
    // Searching from the back finds the line's last level. When that is 214, the band 211-220 is
    // shown as 211-214. A band's line comes from these levels, so the search finds one.
    auto last = std::find_if(levels.rbegin(), levels.rend(), [&](const EconomyLevel& l) { return l.line == b.line; });
    b.to = std::min(b.to, last->number);
  }
  for (LevelRow& r : report.levels)
    for (int k = 0; k < 3; ++k)
      if (r.reached[k]) r.balance[k] /= r.reached[k];
  // Compares the player alone; the stable sort keeps each player's bands in the order they were
  // met, which is level order.
  std::stable_sort(report.bands.begin(), report.bands.end(), [&](const BandRow& a, const BandRow& b) {
    if (a.player != b.player) return a.player < b.player;
    return false;
  });
  return report;
}

// --- Goals -----------------------------------------------------------------------------------

std::vector<std::string> CheckEconomyGoals(const EconomyReport& rep) {
  // Collects one message per goal missed; an empty list means that all were met.
  std::vector<std::string> fail;
  auto band = [](const BandRow& b) {
    return std::string(Name(b.player)) + " line " + b.line + " levels " + std::to_string(b.from) + "-" +
           std::to_string(b.to);
  };
  char buf[256];
  for (const BandRow& b : rep.bands) {
    // The first ten levels of line a are exempt from the balance range. The spender has no range
    // at all.
    const bool early = b.line == "a" && b.to <= 10;
    if (!early && (b.player == PlayerKind::Novice || b.player == PlayerKind::Decent)) {
      const double lo = b.player == PlayerKind::Novice ? 3 : 5, hi = b.player == PlayerKind::Novice ? 25 : 40;
      if (b.balance < lo || b.balance > hi) {
        std::snprintf(buf, sizeof buf, "%s: balance %.1f entries, outside %.0f-%.0f", band(b).c_str(), b.balance, lo,
                      hi);
        fail.push_back(buf);
      }
    }
    if (b.player == PlayerKind::Novice && b.longestStuck > 1) {
      std::snprintf(buf, sizeof buf, "%s: stuck %d days in a row", band(b).c_str(), b.longestStuck);
      fail.push_back(buf);
    }
    if (b.player == PlayerKind::Novice && b.wins) {
      const double ts = double(b.timeStars) / b.wins;
      if (ts > 0.6) {
        std::snprintf(buf, sizeof buf, "%s: the time star in %.0f%% of won games, above 60%%", band(b).c_str(),
                      ts * 100);
        fail.push_back(buf);
      }
    }
  }
  // What a win pays and a loss keeps, over every player's games of a band.
  std::map<std::pair<std::string, int>, BandRow> all;
  for (const BandRow& b : rep.bands) {
    BandRow& a = all[{b.line, b.from}];
    a.line = b.line, a.from = b.from, a.to = b.to;
    a.games += b.games, a.wins += b.wins, a.winPay += b.winPay, a.lossPay += b.lossPay;
  }
  for (const auto& [key, b] : all) {
    const std::string where = "line " + b.line + " levels " + std::to_string(b.from) + "-" + std::to_string(b.to);
    // A band without wins gets 1.0 and one without losses 0.0, values that pass the checks below,
    // so missing data raises no message.
    const double w = b.wins ? b.winPay / b.wins : 1.0, l = b.games > b.wins ? b.lossPay / (b.games - b.wins) : 0.0;
    // The top-up pays back the entry with its fraction truncated: 0.995 is a win that pays it.
    if (w < 0.995 || w > 1.6) {
      std::snprintf(buf, sizeof buf, "%s: a win pays %.2f entries, outside 1.0-1.6", where.c_str(), w);
      fail.push_back(buf);
    }
    if (l > 0.4) {
      std::snprintf(buf, sizeof buf, "%s: a loss keeps %.2f entries, above 0.4", where.c_str(), l);
      fail.push_back(buf);
    }
  }
  // The saw tooth, per band of 10 levels of the novice's win rate per attempt.
  const int nov = int(PlayerKind::Novice);
  if (rep.has[nov]) {
    // Takes each run of neighbouring levels with the same line and the same ten, so the levels
    // must be in order. Setting i to j at the end moves on to the next run.
    for (size_t i = 0; i < rep.levels.size();) {
      size_t j = i;
      while (j < rep.levels.size() && rep.levels[j].line == rep.levels[i].line &&
             (rep.levels[j].number - 1) / 10 == (rep.levels[i].number - 1) / 10)
        ++j;
      int hard = 0, easyIn = 0, easy = 0;
      for (size_t k = i; k < j; ++k) {
        const LevelRow& r = rep.levels[k];
        // With neither a game played nor a given rate there is nothing to judge, and the division
        // below would be by zero. A given noviceRate takes precedence over the simulated one.
        if (!r.attempts[nov] && r.noviceRate < 0) continue;
        const double w = r.noviceRate >= 0 ? r.noviceRate : double(r.wins[nov]) / r.attempts[nov];
        if (!r.lastCardHelp && w < 0.25) {
          std::snprintf(buf, sizeof buf, "novice line %s level %d: won %.0f%% of games, below 25%%", r.line.c_str(),
                        r.number, w * 100);
          fail.push_back(buf);
        }
        // 16 seeds measure a level's rate to about 0.1: the bands allow for it.
        if (w < (r.noviceRate >= 0 ? 0.55 : 0.62)) hard++;
        if (w >= 0.55 && w <= 0.95) easyIn++;
        easy++;
      }
      const LevelRow& first = rep.levels[i];
      const bool full = j - i >= 5;
      // Asks for one to four hard levels and lets two others miss the easy range: of ten levels
      // with two hard ones, at least six must lie in it. Groups of fewer than five levels are too
      // small to judge.
      if (full && !first.lastCardHelp && (hard < 1 || hard > 4 || easyIn < easy - hard - 2)) {
        std::snprintf(buf, sizeof buf,
                      "novice line %s levels %d-%d: %d hard levels (30-50%% wanted once or twice), %d of %d levels in "
                      "60-90%%",
                      first.line.c_str(), first.number, rep.levels[j - 1].number, hard, easyIn, easy);
        fail.push_back(buf);
      }
      i = j;
    }
  }
  // Buying five more cards is a choice.
  const int dec = int(PlayerKind::Decent), sp = int(PlayerKind::Spender);
  if (rep.has[dec] && rep.has[sp]) {
    if (rep.finalCoins[sp] >= rep.finalCoins[dec])
      fail.push_back("the light spender ends with no fewer coins than the decent player");
    int games = 0, paid = 0;
    for (const BandRow& b : rep.bands)
      if (b.player == PlayerKind::Spender) games += b.buyGames, paid += b.buyPaidBack;
    // Exactly half already fails: 5 of 10 gives 10 >= 10, while 4 of 10 passes.
    if (games && paid * 2 >= games) {
      std::snprintf(buf, sizeof buf, "buying five more cards paid back its price in %d of %d games, half or more", paid,
                    games);
      fail.push_back(buf);
    }
  }
  return fail;
}

// --- The printed table -----------------------------------------------------------------------

std::string FormatEconomyTable(const EconomyReport& rep) {
  std::string out;
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "| player | line | levels | games | win %% | win pays | loss keeps | won | spent | free | "
                "balance | lowest | days stuck | time star %% | buys paid back |\n");
  out += buf;
  out += "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (const BandRow& b : rep.bands) {
    const int losses = b.games - b.wins;
    std::snprintf(
        buf, sizeof buf,
        "| %s | %s | %d-%d | %d | %.0f | %.2f | %.2f | %lld | %lld | %lld | %.1f | %.1f | %d (%d) | %.0f | %d/%d |\n",
        Name(b.player), b.line.c_str(), b.from, b.to, b.games, b.games ? 100.0 * b.wins / b.games : 0.0,
        b.wins ? b.winPay / b.wins : 0.0, losses ? b.lossPay / losses : 0.0, b.coinsWon, b.coinsSpent, b.coinsFree,
        b.balance, b.minBalance > 1e8 ? 0.0 : b.minBalance, b.daysStuck, b.longestStuck,
        b.wins ? 100.0 * b.timeStars / b.wins : 0.0, b.buyPaidBack, b.buyGames);
    out += buf;
  }
  out += "\n| player | days | coins at the end | free coins a day by source |\n|---|---|---|---|\n";
  for (int k = 0; k < 3; ++k) {
    // Skips players that were not simulated; the days are the divisor below.
    if (!rep.has[k] || !rep.days[k]) continue;
    std::string parts;
    for (const auto& [name, c] : rep.income[k]) {
      // Coins and days are both summed over all seeds, so the quotient is one player's daily
      // income: 90000 coins over 60 days print as 1500. The fraction is dropped.
      std::snprintf(buf, sizeof buf, "%s%s %lld", parts.empty() ? "" : ", ", name.c_str(), c / rep.days[k]);
      parts += buf;
    }
    std::snprintf(buf, sizeof buf, "| %s | %.1f | %lld | %s |\n", Name(PlayerKind(k)),
                  double(rep.days[k]) / std::max(1, rep.seeds), rep.finalCoins[k] / std::max(1, rep.seeds),
                  parts.c_str());
    out += buf;
  }
  return out;
}

std::string FormatLevelTable(const EconomyReport& rep) {
  std::string out =
      "| line | level | novice win % | decent win % | spender win % | novice balance | a decent win pays |\n"
      "|---|---|---|---|---|---|---|\n";
  char buf[256];
  for (const LevelRow& r : rep.levels) {
    // The columns address players by number, so they rely on novice, decent and spender being 0, 1
    // and 2. A level without attempts shows 0.
    auto pct = [&](int k) { return r.attempts[k] ? 100.0 * r.wins[k] / r.attempts[k] : 0.0; };
    std::snprintf(buf, sizeof buf, "| %s | %d | %.0f | %.0f | %.0f | %.1f | %.2f |\n", r.line.c_str(), r.number, pct(0),
                  pct(1), pct(2), r.balance[0], r.wins[1] ? r.winPay[1] / r.wins[1] : 0.0);
    out += buf;
  }
  return out;
}

}  // namespace tools
