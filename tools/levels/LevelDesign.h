// Designing every level of the four lines from the rules in content/levels/levels.json: a
// layout per level from its stage's pool, hazards placed on the layout, stock specials, costs,
// timers and payout tables, and a stock size tuned with the solver onto the difficulty curve.
#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/MyGameData.h"
#include "game/solver/Solver.h"
#include "tools/levels/Layout.h"

namespace tools {

struct DesignedLevel {
  std::string line;  // "a" .. "d"
  game::LevelType family = game::LevelType::Gamel;
  int number = 0;
  std::string layoutName;
  Layout layout;
  game::MyGameData data;
  double target = 0;  // win rate the stock was tuned for: the novice's, or the greedy player's
  bool forNovice = false;
  bool hard = false;  // the saw tooth's hard level  // the target is the novice's win rate per attempt
  double novice = 0;  // the novice's win rate with the tuned stock
  bool setPiece = false;
  bool handMade = false;  // kinds and faces written in the layout: no hazards added or taken off
  LevelStats stats;
};

struct CurveBounds {
  double greedyMin = 0.35;
  double noviceMin = 0.3;  // for levels tuned for the novice
  std::string earlyLine = "a";
  int earlyTo = 0;
  double earlyGreedyMin = 0.85;
  // Every fixed deal of the first levels of the early line must be won this often by a sensible
  // new player (SensibleWinRate), over this many games.
  int fairTo = 0;
  double fairWin = 0.95;
  int fairTries = 300;
};

class LevelDesign {
 public:
  // source names the rules in error messages. Throws std::runtime_error naming the source and the
  // problem for rules that would make a broken game (unknown or unsound layouts, gaps in a line).
  LevelDesign(const nlohmann::json& rules, std::string source);

  // Every level of one line ("" for all), laid out but not yet tuned.
  std::vector<DesignedLevel> Plan(const std::string& line = "") const;
  // Tunes the stock and measures the level; throws when the level cannot meet the bounds.
  void Tune(DesignedLevel& level, Solver& solver) const;
  // Tunes many levels over the given number of threads; the result does not depend on it.
  void TuneAll(std::vector<DesignedLevel>& levels, int jobs) const;

  const CurveBounds& Bounds() const { return bounds_; }
  const nlohmann::json& Rules() const { return rules_; }
  int Deals() const { return deals_; }
  int PerfectDeals() const { return perfectDeals_; }
  DealOptions Dealing() const;
  long NodeLimit() const { return nodeLimit_; }

 private:
  nlohmann::json rules_;
  std::string source_;
  CurveBounds bounds_;
  int deals_ = 48, perfectDeals_ = 16, maxPurchases_ = 3, bombMoves_ = 20;
  long nodeLimit_ = 150000;
  int stockLo_ = 3, stockHi_ = 45;
  int noviceTries_ = 4, noviceDeals_ = 48;  // novice games per deal, and deals
  double starPace_ = 0, starShare_ = 0;
  double stockPay_ = 0;  // stock size above which the payout curves are scaled down          // the time star: seconds
                         // a move, share of won games
  std::vector<double> saw_;
  std::map<std::string, Layout> layouts_;

  std::string Where(const DesignedLevel& l) const;
  DesignedLevel Design(const nlohmann::json& line, int number) const;
  void Freeze(DesignedLevel& level, int stock) const;
  bool MustBeFair(const DesignedLevel& level) const;
  double SensibleRate(const DesignedLevel& level, const Table& table) const;
  double NoviceRate(const DesignedLevel& level, std::vector<int>* wonMoves = nullptr) const;
};

// The record of a level as the solver sees it.
LevelRules RulesOf(const DesignedLevel& level);

// The curve of designed levels, as written beside the data folder (CurveFile) and printed by `curve`.
nlohmann::json CurveEntry(const DesignedLevel& level);

}  // namespace tools
