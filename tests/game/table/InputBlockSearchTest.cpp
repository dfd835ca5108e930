// A search for input sequences that keep the table refusing taps: the shipped levels with golden
// cards and small fish are played from their real files, every tap and wait chosen by a seeded
// source or walked exhaustively, and the time until the table takes taps again is measured frame
// by frame. A skill sequence may hold input only as long as its own timings say; once the table
// has settled it must take taps, and a waiting golden or wild card with nothing to take must not
// hold the stock.
//
// TP_BLOCK_SEARCH=N widens the search (every pattern of the six stock turns, N random games per
// level) and prints the longest block found with the steps that led to it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LiveTableFixture.h"
#include "engine/gfx/Button.h"
#include "engine/scene/SceneManager.h"
#include "game/data/LevelFile.h"
#include "game/table/Card.h"
#include "game/table/GameManage.h"
#include "game/table/GameUI.h"

namespace game {
namespace {

// The longest a skill sequence may hold input: the colour card over a dozen uncovered cards of
// its colour (1 s, a card every 0.2 s, 1 s more), more than any shipped layout uncovers at once;
// the volcanic card takes 3.5 s.
constexpr double kLongestSequence = 1.0 + 12 * 0.2 + 1.0;

struct Level {
  LevelType line;
  int number;
  std::string Name() const { return (line == LevelType::Gamel ? "a" : "b") + std::to_string(number); }
  std::filesystem::path File() const {
    const std::string letter = line == LevelType::Gamel ? "a" : "b";
    return std::filesystem::path(TP_DATA_DIR) / letter / LevelFile::FileName(letter, number);
  }
};

// The levels of the two map lines whose file has golden cards in the stock and small fish on
// the tableau.
std::vector<Level> GoldenFishLevels() {
  std::vector<Level> out;
  for (LevelType line : {LevelType::Gamel, LevelType::UI1})
    for (int n = 1; n <= 214; ++n) {
      try {
        const MyGameData l = LevelFile::Load(Level{line, n}.File());
        bool fish = false;
        for (const MyCardData& c : l.myCardPost) fish = fish || c.myCardType == CardType::HazardSharkBait;
        if (fish && l.bottom2GoldenMax > 0) out.push_back({line, n});
      } catch (const std::exception&) {
      }
    }
  return out;
}

// One thing a player does, then a wait before the next.
struct Step {
  enum Kind { Stock, Card, Undo, Wild, Volcanic, BuyCards, FreeCards, Prop, Wait } kind;
  int pick = 0;     // which uncovered card (modulo their number), or which prop
  double wait = 0;  // seconds after the step
  std::string Describe() const {
    static const char* names[] = {"stock", "card", "undo", "wild", "volcanic", "buy", "free", "prop", "wait"};
    std::string s = names[kind];
    if (kind == Card || kind == Prop) s += " " + std::to_string(pick);
    return s + " +" + std::to_string(wait).substr(0, 4);
  }
};

struct Found {
  double skill = 0, input = 0;  // the longest stretches: a skill sequence, and any refusal
  std::string where;            // the steps up to the longest skill stretch
};

class InputBlockSearch : public LiveTableTest {
 protected:
  void TearDown() override {
    StopEngine();
    for (auto& [type, on] : UserData::dic) on = false;
  }

  // A fresh player at `level` with coins and items to spend; `guidesSeen` false leaves every
  // first-meeting guide to open as it would in a new save.
  // `props`: the removers and the hint switched on before the game, as the level-start dialog does.
  void Deal(Level level, uint64_t seed, bool guidesSeen, bool props = false) {
    StopEngine();
    StartEngine(seed);
    for (PropsType p : {PropsType::Warn, PropsType::Cobweb, PropsType::Fish, PropsType::Bomb}) {
      UserData::dic[p] = props;
      UserData::DB_Props(p, props ? 1 : 0);
    }
    SeenEveryGuide(guidesSeen);
    GameManage::levelType(level.line);
    UserData::DB_PassLevel(level.number - 1);
    UserData::DB_Coin(1000000);
    UserData::DB_Props(PropsType::Wild, 3);
    UserData::DB_Props(PropsType::Volcano, 3);
    Exec("play " + std::to_string(level.number));
    Frames(4.0);
  }

  nlohmann::json Exec(const std::string& line) { return nlohmann::json::parse(driver->Execute(line)); }
  GameManage* Gm() { return GameManage::instance; }

  void Frames(double seconds) {
    const int n = static_cast<int>(seconds / tp::Engine::kFixedStep + 0.5);
    for (int i = 0; i < n && Gm(); ++i) engine->StepFrames(1);
  }

  void ClickHud(const std::string& path) {
    if (tp::Node* n = tp::SceneManager::Global().SceneRoot().Find("HUD/GameUI/" + path))
      if (n->ActiveInHierarchy())
        if (auto* b = n->GetComponent<tp::Button>()) b->Click();
  }

  void Do(const Step& s) {
    GameManage& gm = *Gm();
    switch (s.kind) {
      case Step::Stock:
        if (!gm.cards_BottomPos2.empty()) TapCardOnScreen(gm.cards_BottomPos2.front());
        break;
      case Step::Card: {
        const std::vector<game::Card*> open = gm.GetAllNoIsIntersect();
        if (!open.empty()) TapCardOnScreen(open[s.pick % open.size()]);
        break;
      }
      case Step::Undo: ClickHud("Buttons/BackSlot/BackBt"); break;
      case Step::Wild: ClickHud("Buttons/WildSlot/WildBt"); break;
      case Step::Volcanic: ClickHud("Buttons/VolcanicSlot/VolcanicBt"); break;
      case Step::BuyCards: ClickHud("readyEndObj/buyMoreCardObj"); break;
      case Step::FreeCards: ClickHud("readyEndObj/loseFreeMoreCardObj"); break;
      case Step::Prop: ClickHud("skillRect/SkillItem" + std::to_string(s.pick % 6) + "/rect"); break;
      case Step::Wait: break;
    }
  }

  // Plays the steps on a fresh deal, then lets the table settle; the longest stretches seen.
  Found Play(Level level, uint64_t seed, bool guidesSeen, const std::vector<Step>& steps, bool props = false) {
    Deal(level, seed, guidesSeen, props);
    Found f;
    std::string done;
    double lastSkill = 0;
    for (const Step& s : steps) {
      if (!Gm() || Gm()->outGame) break;
      Do(s);
      done += s.Describe() + ", ";
      Frames(std::max(s.wait, tp::Engine::kFixedStep));
      if (!Gm()) break;
      if (Gm()->skillBlock.longest > lastSkill) {
        lastSkill = Gm()->skillBlock.longest;
        f.where = done;
      }
    }
    Frames(30);
    if (Gm()) {
      if (Gm()->skillBlock.longest > lastSkill) f.where = done + "settle";
      f.skill = Gm()->skillBlock.longest;
      f.input = Gm()->inputBlock.longest;
      EXPECT_TRUE(Gm()->outGame || (Gm()->langAnimEndClick && Gm()->canClick))
          << "level " << level.Name() << " seed " << seed << ": input still refused 30 s after " << done;
      EXPECT_FALSE(HeldWithNothingToTake())
          << "level " << level.Name() << " seed " << seed << ": a waiting card holds the stock after " << done;
    }
    return f;
  }

  // A waiting wild or golden card refuses the stock; with nothing uncovered that it could take
  // that would hold the table for good, so the stock must turn.
  bool HeldWithNothingToTake() {
    GameManage& gm = *Gm();
    if (gm.outGame || gm.cards_BottomPos2.empty() || !gm.AcceptsInput() || (!gm.wild && !gm.wildGolden)) return false;
    if (gm.wild ? !gm.GetAllNoIsIntersect().empty() : gm.GoldenUsable()) return false;
    const size_t stock = gm.cards_BottomPos2.size();
    TapCardOnScreen(gm.cards_BottomPos2.front());
    Frames(0.5);
    return Gm() && !Gm()->outGame && Gm()->cards_BottomPos2.size() == stock;
  }

  static std::vector<Step> RandomSteps(tp::Random& rng, int count) {
    std::vector<Step> out;
    for (int i = 0; i < count; ++i) {
      Step s{};
      const int what = rng.Range(0, 24);
      if (what < 8) s.kind = Step::Stock;
      else if (what < 16) s.kind = Step::Card;
      else if (what < 18) s.kind = Step::Undo;
      else if (what == 18) s.kind = Step::Wild;
      else if (what == 19) s.kind = Step::Volcanic;
      else if (what == 20) s.kind = Step::BuyCards;
      else if (what == 21) s.kind = Step::FreeCards;
      else if (what == 22) s.kind = Step::Prop;
      else s.kind = Step::Wait;
      s.pick = rng.Range(0, 60);
      // Mostly quick taps, sometimes a wait through a whole sequence or past the level timer.
      const int pace = rng.Range(0, 20);
      s.wait = pace < 12 ? rng.Range(0.0f, 0.6f) : pace < 19 ? rng.Range(0.6f, 4.0f) : 90.0;
      out.push_back(s);
    }
    return out;
  }
};

int SearchGames() {
  const char* v = std::getenv("TP_BLOCK_SEARCH");
  return v ? std::max(1, std::atoi(v)) : 0;
}

TEST_F(InputBlockSearch, SixStockTurnsInEveryPatternOnLevel183Seed191) {
  for (const Level level : {Level{LevelType::Gamel, 183}, Level{LevelType::UI1, 183}}) {
    // Between the six turns: nothing, a card, a card then undo, a wild, a volcanic card; each at
    // once, mid-flight or after the table has settled.
    const Step::Kind between[] = {Step::Wait, Step::Card, Step::Undo, Step::Wild, Step::Volcanic};
    const std::vector<double> paces = {tp::Engine::kFixedStep, 0.25, 4.0};
    Found worst;
    int games = 0;
    tp::Random rng;
    rng.Seed(191);
    for (bool guidesSeen : {true, false})
      // Guides come only on the main line.
      for (double pace : guidesSeen || level.line == LevelType::Gamel ? paces : std::vector<double>{})
        for (Step::Kind k : between) {
          // Every pattern of "play between or not" over the five gaps, with the pick varied.
          for (int mask = 0; mask < 32; ++mask) {
            // Without a wider search: no plays, every gap, and every other gap.
            if (!SearchGames() && mask != 0 && mask != 21 && mask != 31) continue;
            std::vector<Step> steps;
            for (int turn = 0; turn < 6; ++turn) {
              steps.push_back({Step::Stock, 0, pace});
              if (turn < 5 && (mask >> turn & 1)) {
                steps.push_back({k == Step::Undo ? Step::Card : k, rng.Range(0, 60), pace});
                if (k == Step::Undo) steps.push_back({Step::Undo, 0, pace});
              }
            }
            const Found f = Play(level, 191, guidesSeen, steps);
            ++games;
            if (f.skill > worst.skill) worst = f;
            worst.input = std::max(worst.input, f.input);
            EXPECT_LE(f.skill, kLongestSequence) << f.where;
          }
        }
    std::printf("level %s seed 191: %d games, longest skill block %.2f s, longest refusal %.2f s after %s\n",
                level.Name().c_str(), games, worst.skill, worst.input, worst.where.c_str());
  }
}

TEST_F(InputBlockSearch, RandomPlayOnEveryLevelWithGoldenCardsAndSmallFish) {
  const std::vector<Level> levels = GoldenFishLevels();
  ASSERT_FALSE(levels.empty()) << "no shipped level has golden cards and small fish";
  const int perLevel = SearchGames() ? SearchGames() : 1;
  tp::Random rng;
  rng.Seed(2026);
  Found worst;
  std::string worstLevel;
  int games = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    // Without a wider search: level 183 and a spread of the others, so the default run stays short.
    if (!SearchGames() && levels[i].number != 183 && i % 8 != 0) continue;
    for (int g = 0; g < perLevel; ++g) {
      const uint64_t seed = g == 0 ? 191 : 1000 + g;
      const Found f = Play(levels[i], seed, g % 2 == 0, RandomSteps(rng, 40), g % 3 == 1);
      ++games;
      EXPECT_LE(f.skill, kLongestSequence) << levels[i].Name() << " seed " << seed << ": " << f.where;
      if (f.skill > worst.skill) worst = f, worstLevel = levels[i].Name();
    }
  }
  std::printf("%zu levels, %d games: longest skill block %.2f s (level %s, after %s)\n", levels.size(), games,
              worst.skill, worstLevel.c_str(), worst.where.c_str());
}

}  // namespace
}  // namespace game
