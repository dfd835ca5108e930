// Campaigns of simulated players through the levels on the table's rules (the solver's state
// machine) and the table's own payout code (BuildCard), with the free daily income a player who
// watches no advertisements gets: the sign-in, the daily message, the free-coins gift, tasks,
// free wheel spins, the lottery (the chest's and the map button's free one a day), the weekly
// leaderboard and the shortage gifts. The economy goals are checked on the bands of 10 levels.
//
// Sections: options and results, the daily income tables, running, goals, the printed table.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Types.h"
#include "game/data/MyGameData.h"
#include "game/solver/Deal.h"
#include "game/solver/Rules.h"

namespace tools {

enum class PlayerKind { Novice, Decent, Spender };
const char* Name(PlayerKind k);
PlayerKind ParsePlayer(const std::string& name);  // throws on an unknown name

struct EconomyLevel {
  std::string line;
  game::LevelType family = game::LevelType::Gamel;
  int number = 0;
  std::shared_ptr<const game::MyGameData> data;
  // The novice's win rate per game as the level generator measured it over its deals (far more
  // games than the campaigns play), or -1; the saw tooth is judged on it when there is one.
  double noviceRate = -1;
};

struct EconomyOptions {
  std::vector<PlayerKind> players{PlayerKind::Novice, PlayerKind::Decent, PlayerKind::Spender};
  int seeds = 16;
  int gamesPerDay = 5;       // one simulated day every this many games
  double moveSeconds = 1.5;  // a human pace, for the level timer
  int jobs = 1;
};

// What the free income is made of, read from the game's tables (sign-in, wheel, tasks,
// leaderboard) and the lottery's prize sequences.
struct IncomeTables;
// Reads them from the data folder the game reads (tp::DataFolder's root). Throws naming the file.
std::shared_ptr<const IncomeTables> LoadIncomeTables();

// One band of levels of one line for one kind of player, summed over the seeds.
struct BandRow {
  PlayerKind player = PlayerKind::Novice;
  std::string line;
  int from = 0, to = 0;
  int games = 0, wins = 0;
  double winPay = 0;   // coins credited by won games, in entries of their level
  double lossPay = 0;  // coins kept from lost games, in entries
  long long coinsWon = 0, coinsSpent = 0, coinsFree = 0;
  double balance = 0;       // mean over seeds of the balance in entries of the next level, at the band's end
  double minBalance = 1e9;  // the lowest of those
  int daysStuck = 0, longestStuck = 0;  // days waited with too few coins, and the longest wait
  int timeStars = 0;
  int buyGames = 0, buyPaidBack = 0;  // games with a purchase of five cards, and those it paid for
  long long buyCoins = 0;
};

// Per level and kind of player: attempts and wins over the seeds, and the mean balance in entries
// when the level was reached.
struct LevelRow {
  std::string line;
  int number = 0;
  int attempts[3] = {0, 0, 0}, wins[3] = {0, 0, 0};
  double balance[3] = {0, 0, 0};
  double winPay[3] = {0, 0, 0};  // coins credited by its wins, in entries
  int reached[3] = {0, 0, 0};
  bool lastCardHelp = false;
  double noviceRate = -1;  // from EconomyLevel
};

struct EconomyReport {
  std::vector<BandRow> bands;
  std::vector<LevelRow> levels;
  long long finalCoins[3] = {0, 0, 0};         // summed over the seeds
  long long days[3] = {0, 0, 0};               // simulated days, summed over the seeds
  std::map<std::string, long long> income[3];  // free coins by source, summed over the seeds
  int seeds = 0;
  bool has[3] = {false, false, false};
};

// Plays every campaign: each seed of each kind of player plays the levels in order (lines in
// the order given, the balance carried from one to the next), each level until it is won.
EconomyReport RunEconomy(const std::vector<EconomyLevel>& levels, const IncomeTables& income,
                         const EconomyOptions& options);

// The stock cards left on the table in a game at state s: the solver's stock sequence also holds
// the cards that add-three cards not yet turned would deal, which the game has not dealt.
int StockInHand(const LevelRules& rules, const Table& t, const State& s);

// The goals the shipped economy must meet; each failure names its band, empty when all hold.
std::vector<std::string> CheckEconomyGoals(const EconomyReport& report);

// The table per band, as text.
std::string FormatEconomyTable(const EconomyReport& report);
// Per level: each kind of player's win rate per attempt, and the novice's balance on arrival.
std::string FormatLevelTable(const EconomyReport& report);
// The balance in entries against the level, one curve per kind of player, as PNG bytes.
std::string PlotBalance(const EconomyReport& report, const std::string& line);

}  // namespace tools
