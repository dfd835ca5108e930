// Whole games on the card table, in-process through the driver: the deal, taps through the
// input path, the win with its payouts, and a loss by giving up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TableDriverFixture.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "game/table/Card.h"

namespace game::tabletest {
namespace {

class TablePlay : public TableDriverTest {
 protected:
  void StartLevel5() { Start(PeakLevel(), 5); }

  // Plays the first uncovered matching card, else turns the stock; false when neither is possible.
  bool GreedyStep() {
    const Json t = Table();
    const int top = t["current"]["rank"];
    for (const Json& c : t["tableau"]) {
      const int r = c["rank"];
      if (!c["covered"] && (std::abs(r - top) == 1 || r + top == 14)) {
        Run("tap card " + std::to_string(c["slot"].get<int>()));
        Run("advance 0.6");
        return true;
      }
    }
    if (t["stock"].empty()) return false;
    Run("tap stock");
    Run("advance 0.4");
    return true;
  }

  static bool HasWindow(const Json& state, const std::string& name) {
    for (const Json& w : state["windows"])
      if (w["name"] == name) return true;
    return false;
  }
};

TEST_F(TablePlay, DealtLevelShowsOnlyUncoveredCardsFaceUp) {
  StartLevel5();
  const Json t = Table();
  EXPECT_EQ(t["level"], 5);
  EXPECT_TRUE(t["gameStar"]);
  EXPECT_TRUE(t["canClick"]);
  ASSERT_EQ(t["tableau"].size(), 6u);
  for (const Json& c : t["tableau"]) {
    EXPECT_EQ(c["covered"], c["slot"] != 5) << c.dump();
    EXPECT_EQ(c["faceUp"], c["slot"] == 5) << c.dump();
  }
  EXPECT_EQ(t["waste"].size(), 1u);
  EXPECT_EQ(t["current"]["rank"], 7);
  EXPECT_EQ(t["stock"].size(), 3u + 6u - 1u) << "level 5 of the main line gets five extra stock cards";
}

TEST_F(TablePlay, RefusedTapsChangeNothing) {
  StartLevel5();
  Run("tap card 0");  // covered and face down
  Run("advance 0.5");
  EXPECT_EQ(Table()["tableau"].size(), 6u);
  // The 8 on the 7 matches; a second tap on it while it flies is refused.
  const Card* eight = nullptr;
  for (const Card* c : GameManage::instance->cards_ShowPos)
    if (c->cardNumber == 5) eight = c;
  ASSERT_NE(eight, nullptr);
  TapCardOnScreen(eight);
  engine->StepFrames(2);
  TapCardOnScreen(eight);
  Run("advance 0.6");
  const Json t = Table();
  EXPECT_EQ(t["tableau"].size(), 5u);
  EXPECT_EQ(t["waste"].size(), 2u);
  EXPECT_EQ(t["lastCount"], 1);
}

TEST_F(TablePlay, ATapNearACardsEdgeGoesToThatCardNotItsNeighbour) {
  StartLevel5();
  Run("tap card 5");  // the 8 leaves; the 9 (slot 3) and the 10 (slot 4) lie side by side, free
  Run("advance 0.6");
  const Card *nine = nullptr, *ten = nullptr;
  for (const Card* c : GameManage::instance->cards_ShowPos) {
    if (c->cardNumber == 3) nine = c;
    if (c->cardNumber == 4) ten = c;
  }
  ASSERT_TRUE(nine && ten);
  const tp::Vec3 a = nine->GetNode()->Position(), b = ten->GetNode()->Position();
  ASSERT_LT(a.x, b.x);
  // Half the drawn width of a face, in world units.
  const float half = 0.5f * nine->card_Forward->sprite.WorldSize().x * nine->rotationTr->LossyScale().x;
  ASSERT_LT(b.x - a.x, 2 * half) << "the two faces overlap";
  auto tapAt = [&](float x, float y) {
    tp::Input::InjectTap(tp::Camera::Main()->WorldToScreen({x, y, a.z}));
    engine->StepFrames(1);
    Run("advance 0.6");
  };
  // Just past the edge of the other face: each point shows only one card.
  tapAt(a.x + 1.1f * half, b.y);  // on the 10, which does not match the 8: nothing is played
  EXPECT_EQ(Table()["tableau"].size(), 5u);
  tapAt(b.x - 1.1f * half, a.y);  // on the 9
  const Json t = Table();
  EXPECT_EQ(t["tableau"].size(), 4u);
  EXPECT_EQ(t["current"]["rank"], 9);
}

TEST_F(TablePlay, PlayedToAWinCreditsEveryPayout) {
  StartLevel5();
  const int coinsBefore = Run("state")["coins"];
  int steps = 0;
  while (!Table()["tableau"].empty() && steps++ < 40) ASSERT_TRUE(GreedyStep());
  EXPECT_TRUE(Table()["outGame"]);
  Run("advance 6");
  const Json s = Run("state");
  EXPECT_TRUE(HasWindow(s, "WinUI")) << s["windows"].dump();
  const Json p = s["table"]["payout"];
  // Streak 1..6 at 1000: 10, 11, 13, 15, 19, 22; eight stock cards cashed: 10, 10, 11, 13, 15, 19, 22, 26.
  EXPECT_EQ(p["streakBonus"], 90);
  EXPECT_EQ(p["stockBonus"], 126);
  EXPECT_GT(p["completionBonus"].get<int>(), 300) << "short of the entry cost: topped up";
  const int credited = s["coins"].get<int>() - coinsBefore;
  EXPECT_EQ(credited, p["streakBonus"].get<int>() + p["stockBonus"].get<int>() + p["completionBonus"].get<int>() +
                          p["timeBonus"].get<int>());
  EXPECT_EQ(UserData::DB_Streak(), 1);
  EXPECT_EQ(GameManage::instance->finished.totalBonus, credited);
}

TEST_F(TablePlay, GivingUpLosesAndClearsTheTable) {
  UserData::DB_Streak(4);
  StartLevel5();
  Run("tap card 5");
  Run("advance 0.6");
  Run("table giveup");
  Run("advance 3");
  const Json s = Run("state");
  EXPECT_TRUE(HasWindow(s, "LoseUI")) << s["windows"].dump();
  EXPECT_TRUE(s["table"]["tableau"].empty());
  EXPECT_TRUE(s["table"]["stock"].empty());
  EXPECT_EQ(UserData::DB_Streak(), 0);
  EXPECT_EQ(GameManage::instance->finished.totalBonus, 10) << "the loss figures are the streak coins earned";
}

}  // namespace
}  // namespace game::tabletest
