// Playing a real level on the running table by the hint alone: the deal the table makes with
// "Every deal can be won" on, then at every decision the move the hint points at, tapped through
// the driver, until the game ends. What a hint-follower meets is counted: decisions, empty hints
// (the search cut short; the follower then takes a full search's move), a dead end the hint
// declared, and the hint's time per decision. Shared by the table test and the hint benchmark.
#pragma once
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Driver.h"
#include "engine/app/Engine.h"
#include "engine/core/Random.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "game/core/TableRules.h"
#include "game/data/LevelManage.h"
#include "game/data/MyGameData.h"
#include "game/data/UserData.h"
#include "game/guide/GuideControl.h"
#include "game/solver/Solver.h"
#include "game/table/Card.h"
#include "game/table/DealCheck.h"
#include "game/table/GameManage.h"
#include "game/table/TableHint.h"

namespace game {

struct FollowResult {
  bool winnable = false;  // the deal check found the deal winnable
  bool won = false;
  int decisions = 0;
  int firstEmpty = 0;        // decisions the first frame of the hint left undecided
  int empty = 0;             // decisions still undecided after the search went on over the next frames
  int goldenWait = 0;        // decisions taken while a golden card waited
  std::string failure;       // why the follower stopped short of the end, if it did
  std::string disagreement;  // the first move after which the table and the solver's rules differ
  std::vector<double> hintMs;
};

// Where the table, after `m`, differs from what the solver's rules make of the position before
// it: the cards left, the cobwebs, the waste top (and what lies under it where throws reach it),
// a waiting golden card, and the stock still to come. Empty when they agree card for card.
inline std::string Disagreement(const LivePosition& before, const tools::Move& m, const LivePosition& after) {
  tools::State predicted;
  tools::CopyState(predicted, before.state);
  if (!tools::Apply(before.table, predicted, m, 0)) return "the solver refuses " + tools::ToString(m);
  const tools::State& s = after.state;
  auto bits = [](uint64_t v) { return std::to_string(v); };
  if (predicted.remaining != s.remaining)
    return "cards left " + bits(s.remaining) + ", the solver has " + bits(predicted.remaining);
  if ((predicted.opened & predicted.remaining) != s.opened)
    return "found open " + bits(s.opened) + ", the solver has " + bits(predicted.opened & predicted.remaining);
  if (predicted.cobwebs != s.cobwebs)
    return "cobwebs " + bits(s.cobwebs) + ", the solver has " + bits(predicted.cobwebs);
  if (tools::Top(predicted) != tools::Top(s))
    return "waste top " + std::to_string(tools::Top(s)) + ", the solver has " + std::to_string(tools::Top(predicted));
  if (predicted.golden != s.golden) return "a golden card waits: " + std::to_string(s.golden);
  if (after.table.throwers)
    for (int k = 1; k < std::min(predicted.wasteLen, s.wasteLen); ++k)
      if (predicted.waste[size_t(predicted.wasteLen - 1 - k)] != s.waste[size_t(s.wasteLen - 1 - k)])
        return "waste card " + std::to_string(k) + " under the top differs";
  const int left = tools::StockLeft(before.table, predicted);
  if (left != tools::StockLeft(after.table, s))
    return "stock " + std::to_string(tools::StockLeft(after.table, s)) + " cards, the solver has " +
           std::to_string(left);
  for (int k = 0; k < left; ++k) {
    const tools::StockCard& want = before.table.stock[size_t(predicted.stockIndex + k)];
    const tools::StockCard& got = after.table.stock[size_t(s.stockIndex + k)];
    if (want.rank != got.rank || want.kind != got.kind)
      return "stock card " + std::to_string(k) + " is " + std::to_string(got.rank) + "/" +
             std::to_string(int(got.kind)) + ", the solver has " + std::to_string(want.rank) + "/" +
             std::to_string(int(want.kind));
  }
  return {};
}

class HintFollower {
 public:
  HintFollower(tp::Engine& engine, tp::Driver& driver) : engine_(engine), driver_(driver) {}

  FollowResult Play(const MyGameData& level, LevelType type, int number, uint64_t seed) {
    static const char* letters[] = {"a", "b", "c", "d"};
    FollowResult r;
    bool won = false, lost = false;
    GameManage::soundHook = [&](std::string_view s) {
      if (s == "胜利音效") won = true;
      if (s == "失败") lost = true;
    };
    // A player who has seen every tutorial: none stops the table at its moment.
    GuideControl::standIn = [](std::string_view) { return false; };
    tp::Random::Global().Seed(seed);
    UserData::DB_WinnableDeals(1);
    UserData::DB_OnePlayLevel(number, true, true);  // a replay: every card comes from chance
    GameManage::levelType(type);
    LevelManage::templeveldata = std::make_shared<MyGameData>(level);
    LevelManage::chooseLevel = number;
    LevelManage::lastPath = letters[static_cast<int>(type)];
    driver_.Execute("play " + std::to_string(number));
    for (int f = 0; f < 900 && !(GameManage::gameStar && GameManage::instance && GameManage::instance->AcceptsInput());
         ++f)
      engine_.StepFrames(1);
    r.winnable = LastDeal().checked && LastDeal().check.winnable;
    int idle = 0;
    std::optional<LivePosition> previous;
    tools::Move previousMove;
    uint64_t lastKey = 0;
    int repeats = 0;
    while (r.failure.empty()) {
      GameManage* gm = GameManage::instance;
      if (!gm) {
        r.failure = "the table went away";
        break;
      }
      if (gm->outGame) break;
      const std::optional<LivePosition> p = gm->AcceptsInput() ? ReadPosition(*gm) : std::nullopt;
      if (!p) {
        if (++idle > 600) {
          // No position can be read now: the last one the table showed is the one to judge.
          r.failure = "the table took no move for 20 s";
          if (previous) r.failure += FullSearchVerdict(*previous);
        }
        engine_.StepFrames(1);
        continue;
      }
      idle = 0;
      // What a move changes (a bomb's countdown changes on its own); the stock is read from its
      // top, so its length tells turns apart.
      const uint64_t key = game::SplitMix64(p->state.remaining ^ game::SplitMix64(p->state.cobwebs)) ^
                           uint64_t(gm->cards_BottomPos2.size()) << 40 ^ uint64_t(gm->cards_BottomPos1.size()) << 50 ^
                           uint64_t(p->state.golden) << 60;
      if (previous && r.disagreement.empty() && key != lastKey) {
        const std::string d = Disagreement(*previous, previousMove, *p);
        if (!d.empty())
          r.disagreement =
              "after decision " + std::to_string(r.decisions) + " (" + tools::ToString(previousMove) + "): " + d;
      }
      repeats = key == lastKey ? repeats + 1 : 0;
      lastKey = key;
      ++r.decisions;
      if (p->state.golden) ++r.goldenWait;
      auto ask = [&] {
        const auto start = std::chrono::steady_clock::now();
        tools::Hint answer = TableHint(*gm);
        r.hintMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        return answer;
      };
      tools::Hint h = ask();
      // An undecided search goes on over the next frames, as the table's hint does.
      if (h.kind == tools::Hint::Kind::Unknown) ++r.firstEmpty;
      for (int step = 1; step < tools::HintSearch::kMaxSteps && h.kind == tools::Hint::Kind::Unknown; ++step) {
        engine_.StepFrames(1);
        if (!gm->AcceptsInput() || !ReadPosition(*gm)) break;
        h = ask();
      }
      if (h.kind == tools::Hint::Kind::None) {
        r.failure = "No winning move left, at decision " + std::to_string(r.decisions) + " with " +
                    std::to_string(gm->cards_BottomPos2.size()) + " stock cards";
        for (uint64_t m = p->state.remaining & p->table.bombMask & p->state.opened; m; m &= m - 1) {
          const int slot = std::countr_zero(m);
          r.failure += ", a bomb " +
                       std::to_string(p->state.moves - p->state.openedAt[size_t(p->table.hazardIndex[size_t(slot)])]) +
                       " moves old";
        }
        r.failure += FullSearchVerdict(*p);
        break;
      }
      if (h.kind == tools::Hint::Kind::Unknown) {
        ++r.empty;
        const tools::SolveResult full = fallback_.SolveFrom(p->table, p->state, 0, true);
        if (!full.won || full.moves.empty()) {
          r.failure = "an empty hint on a table no search wins";
          break;
        }
        h.kind = full.moves.front().kind == tools::Move::Kind::Tap ? tools::Hint::Kind::Slot : tools::Hint::Kind::Stock;
        h.slot = full.moves.front().slot;
      }
      const std::string tap = h.kind == tools::Hint::Kind::Slot ? "tap card " + std::to_string(h.slot) : "tap stock";
      previous = p;
      previousMove = {h.kind == tools::Hint::Kind::Slot ? tools::Move::Kind::Tap : tools::Move::Kind::Stock, h.slot};
      const size_t stockBefore = gm->cards_BottomPos2.size(), wasteBefore = gm->cards_BottomPos1.size();
      const std::string answer = driver_.Execute(tap);
      if (std::getenv("HINT_FOLLOW_DUMP"))
        std::fprintf(stderr, "%d: top %d stock %zu waste %zu %s -> %s; now stock %zu waste %zu tableau %zu\n",
                     r.decisions, tools::Top(p->state), stockBefore, wasteBefore, tap.c_str(),
                     answer.substr(0, 80).c_str(), gm->cards_BottomPos2.size(), gm->cards_BottomPos1.size(),
                     gm->cards_ShowPos.size());
      // A coin pop-up or a card flying past takes a tap meant for the card under it; the player
      // taps again a moment later.
      if (repeats > 0) engine_.StepFrames(6);
      if (repeats == 15) {
        r.failure = "the table refused \"" + tap + "\": " + answer.substr(0, 200);
        for (const Card* c : gm->cards_ShowPos)
          if (h.kind == tools::Hint::Kind::Slot && c->cardNumber == h.slot && tp::Camera::Main()) {
            const tp::Vec2 at = tp::Camera::Main()->WorldToScreen(c->GetNode()->Position());
            r.failure += " at " + std::to_string(at.x) + "," + std::to_string(at.y) +
                         (tp::Input::HitTestUI(at) ? " under a window or button" : "");
          }
        {
          const tools::SolveResult full = fallback_.SolveFrom(p->table, p->state, 0, true);
          r.failure += full.won ? ", yet a full search wins" : full.complete ? ", and a full search agrees" : "";
          if (std::getenv("HINT_FOLLOW_DUMP")) {
            for (const tools::Move& m : full.moves) r.failure += " " + tools::ToString(m);
            r.failure += " opened " + std::to_string(p->state.opened) + " free " + std::to_string(p->state.free) +
                         " remaining " + std::to_string(p->state.remaining) + " stockleft " +
                         std::to_string(tools::StockLeft(p->table, p->state));
          }
        }
        if (std::getenv("HINT_FOLLOW_DUMP")) r.failure += "\n" + driver_.Execute("state");
      }
      if (r.decisions > 600) r.failure = "no end after 600 decisions";
    }
    // The end sequence starts with the result's sound.
    for (int f = 0; f < 60 && !won && !lost; ++f) engine_.StepFrames(1);
    r.won = won && !lost;
    if (r.failure.empty() && !r.won) r.failure = "the game was lost";
    GameManage::soundHook = nullptr;
    GuideControl::standIn = nullptr;
    return r;
  }

 private:
  // What a full search says of a position the hint gave up on; with HINT_FOLLOW_DUMP set, also
  // its line, the position's bits and the driver's state.
  std::string FullSearchVerdict(const LivePosition& p) {
    const tools::SolveResult full = fallback_.SolveFrom(p.table, p.state, 0, true);
    std::string out = full.won ? ", yet a full search wins" : full.complete ? ", and a full search agrees" : "";
    if (!std::getenv("HINT_FOLLOW_DUMP")) return out;
    for (const tools::Move& m : full.moves) out += " " + tools::ToString(m);
    out += " opened " + std::to_string(p.state.opened) + " free " + std::to_string(p.state.free) + " remaining " +
           std::to_string(p.state.remaining) + " stockleft " + std::to_string(tools::StockLeft(p.table, p.state));
    return out + "\n" + driver_.Execute("state");
  }

  tp::Engine& engine_;
  tp::Driver& driver_;
  tools::Solver fallback_;
};

}  // namespace game
