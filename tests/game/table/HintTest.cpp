// The hint that knows, on the running table: it points at the next move of a winning line (the
// card or the stock), every move it points at keeps the game winnable all the way to the win,
// and a table no line wins any more says so instead of pointing at a card.
#include <gtest/gtest.h>

#include <filesystem>

#include "TableDriverFixture.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SceneRenderer.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/data/LevelFile.h"
#include "game/solver/Solver.h"
#include "game/table/GreenPointUI.h"
#include "game/table/TableHint.h"
#include "game/ui/MyUiManager.h"

namespace game::tabletest {
namespace {

// One uncovered Eight (slot 0) on a covered Two (slot 1); line b deals exactly the written stock.
std::shared_ptr<MyGameData> TwoCardLevel(std::vector<FaceValue> stock) {
  auto l = PeakLevel();
  l->myCardPost = {Slot(0, 0, 1, {}, {1}, FaceValue::Two), Slot(0, 0.4f, 0, {0}, {}, FaceValue::Eight)};
  // Slot 0 is the Two under slot 1, the Eight.
  l->bottom2Data.clear();
  for (FaceValue v : stock) l->bottom2Data.push_back(StockEntry(v, Suit::Club));
  l->bottom2CardCount = static_cast<int32_t>(stock.size()) - 1;
  return l;
}

class HintTest : public TableDriverTest {
 protected:
  // Waits until the table takes taps again (a flight, a skill or a cobweb throw has ended).
  void Settle() {
    for (int i = 0; i < 40 && !(Table()["canClick"] && Table()["langAnimEndClick"]) && !Table()["outGame"]; ++i)
      Run("advance 0.2");
  }
};

TEST_F(HintTest, PointsAtTheCardTheStockOrNothing) {
  struct Case {
    const char* what;
    std::vector<FaceValue> stock;  // the first is turned at the deal
    Json hint;
  } cases[] = {
      {"the Eight fits the Seven now", {FaceValue::Seven, FaceValue::Ace, FaceValue::Three}, {{"slot", 1}}},
      // Playing the Eight on the Nine would leave the Two with nothing: the Three must come first.
      {"the stock's Three and Nine win, the Eight must wait",
       {FaceValue::King, FaceValue::Nine, FaceValue::Three},
       {{"stock", true}}},
      {"nothing in the stock ever fits", {FaceValue::King, FaceValue::King, FaceValue::Queen}, {{"none", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(TwoCardLevel(c.stock), 40, LevelType::UI1);
    EXPECT_EQ(Table()["hint"], c.hint) << Table().dump();
    StopEngine();
    StartEngine(7);
  }
}

// The refresh that finds newly uncovered cards open runs a frame after the play: the hint read in
// between must already count them open, or two fish a play has just freed look unable to eat.
TEST_F(HintTest, CardsJustUncoveredCountAsOpen) {
  auto l = PeakLevel();
  l->myCardPost = {Slot(-0.5f, 0, 1, {}, {1}, FaceValue::Joker), Slot(0, 0.4f, 0, {0, 2}, {}, FaceValue::Eight),
                   Slot(0.5f, 0, 1, {}, {1}, FaceValue::Joker)};
  l->myCardPost[0].myCardType = CardType::HazardShark;
  l->myCardPost[2].myCardType = CardType::HazardSharkBait;
  l->bottom2Data = {StockEntry(FaceValue::Seven, Suit::Club)};
  l->bottom2CardCount = 0;
  Start(l, 40, LevelType::UI1);
  Run("tap card 1");  // the Eight on the Seven: nothing is left but the two fish
  ASSERT_TRUE(GameManage::instance->bigFish_Open.empty()) << "the refresh is still to come";
  const tools::Hint h = TableHint(*GameManage::instance);
  EXPECT_EQ(h.kind, tools::Hint::Kind::Slot);
  Run("frames 2");
  EXPECT_EQ(Table()["hint"].value("slot", -1), h.slot) << Table().dump();
}

TEST_F(HintTest, ADeadTableSaysSoWhenAsked) {
  Start(TwoCardLevel({FaceValue::King, FaceValue::King, FaceValue::Queen}), 40, LevelType::UI1);
  ASSERT_EQ(Table()["hint"], Json({{"none", true}}));
  GameManage::instance->ShowHint(true);  // what H does
  Run("frames 2");
  std::string said;
  for (tp::Node* root : tp::SceneManager::Global().Roots())
    for (GreenPointUI* banner : root->GetComponentsInChildren<GreenPointUI>(true))
      if (tp::Node* t = banner->GetNode()->Find("rect/Text")) said = t->GetComponent<tp::Text>()->GetText();
  EXPECT_EQ(said, MyUiManager::Translate(kNoWinningMoveKey));
  EXPECT_NE(said.find("No winning move left"), std::string::npos) << said;
  // The banner over the table, for people to look at (build folder: test-output/table/).
  Run("advance 0.4");
  auto renderer = tp::Renderer::Headless(1280, 720);
  tp::SceneRenderer::Render(*renderer, tp::SceneManager::Global().Roots());
  const std::filesystem::path out = std::filesystem::path(TP_BINARY_DIR) / "test-output" / "table" / "hint-none.png";
  std::filesystem::create_directories(out.parent_path());
  EXPECT_TRUE(renderer->SavePng(out)) << out;
}

// Real levels of the four lines with winnable deals: from the deal to the win, the hinted move is
// played every time, and after each one a full search still wins the table as it stands.
TEST_F(HintTest, EveryHintedMoveKeepsTheGameWinnableToTheWin) {
  struct Sample {
    const char* line;
    LevelType type;
    int number;
  } samples[] = {{"a", LevelType::Gamel, 7},
                 {"a", LevelType::Gamel, 95},
                 {"b", LevelType::UI1, 60},
                 {"d", LevelType::UI3, 333}};
  tools::Solver full;
  for (const Sample& s : samples) {
    SCOPED_TRACE(std::string(s.line) + std::to_string(s.number));
    tp::Random::Global().Seed(11);
    UserData::DB_WinnableDeals(1);
    UserData::DB_OnePlayLevel(s.number, true, true);
    auto data = std::make_shared<MyGameData>(
        LevelFile::Load(std::filesystem::path(TP_DATA_DIR) / s.line / LevelFile::FileName(s.line, s.number)));
    Start(std::move(data), s.number, s.type, 8);
    Settle();
    int moves = 0;
    for (; !Table()["outGame"] && moves < 200; ++moves) {
      const Json hint = Table()["hint"];
      ASSERT_TRUE(hint.is_object() && !hint.contains("none")) << "move " << moves << ": " << Table().dump();
      Run(hint.contains("slot") ? "tap card " + std::to_string(hint["slot"].get<int>()) : "tap stock");
      Run("advance 0.6");
      Settle();
      if (Table()["outGame"]) break;
      const auto position = ReadPosition(*GameManage::instance);
      ASSERT_TRUE(position) << Table().dump();
      const tools::SolveResult r = full.SolveFrom(position->table, position->state, 0);
      EXPECT_TRUE(r.won || !r.complete) << "move " << moves << " lost the game: " << Table().dump();
    }
    EXPECT_TRUE(Table()["outGame"]);
    EXPECT_TRUE(Table()["tableau"].empty()) << "the hints led to the win";
    StopEngine();
    StartEngine(7);
  }
}

}  // namespace
}  // namespace game::tabletest
