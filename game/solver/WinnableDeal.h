// Dealing only games that can be won: the deal the table is about to make is played through by
// the solver first, and the random source moved on to a fresh deal while perfect play loses it.
#pragma once
#include "engine/core/Random.h"
#include "game/data/MyGameData.h"
#include "game/solver/Deal.h"
#include "game/solver/Solver.h"

namespace tools {

// The level as the table deals it this time: a level played before takes every card from the
// shuffled deck, so its written faces and stock no longer count.
LevelRules DealtRules(const game::MyGameData& data, game::LevelType family, int number, bool playedBefore);

// Whether any tableau or stock card of the deal comes from chance (else the deal is fixed).
bool HasRandomCards(const LevelRules& rules);

struct DealCheck {
  bool winnable = false;  // perfect play without purchases wins the deal rng now stands at
  int redraws = 0;
  double milliseconds = 0;
};

// Moves rng on, one draw per redraw and at most maxRedraws times, until the deal it stands at can
// be won with perfect play, no purchases and the stock's special cards as planned. A search the
// solver's node limit cuts short counts as lost, so the check stays quick on hard deals.
// passLevel: the player's passed levels, which decide the last-card help.
DealCheck FindWinnableDeal(const LevelRules& rules, tp::Random& rng, Solver& solver, int maxRedraws = 20,
                           int passLevel = 0);

// A solver sized for checking deals while a level opens.
Solver DealCheckSolver();

}  // namespace tools
