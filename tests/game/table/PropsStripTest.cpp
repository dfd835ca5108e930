// The HUD's prop strip: what it offers for the cards on the table, and what a tap on one of its
// buttons spends, switches on or sells.
#include "SkillTableFixture.h"
#include "engine/gfx/Button.h"
#include "engine/scene/SceneManager.h"
#include "game/table/BuySkillUI.h"
#include "game/table/GameUI.h"
#include "game/table/SkillItem.h"

namespace game::testing {
namespace {

using K = CardSkillType;
using P = PropsType;

// Works on the strip as the driver reports it: the state JSON gives each button's prop, owned
// count and node path, so the checks and the taps go by the same report.
class PropStrip : public SpecialTable {
 protected:
  // The prop flags are static and outlive the engine, so one test's choices would otherwise reach
  // the next.
  void TearDown() override {
    UserData::InitPropsListObj();
    SpecialTable::TearDown();
  }
  Json Strip() { return Run("state")["hud"]["strip"]; }
  // Keeps the strip's own order, so comparing the result checks order and repeats as well as
  // contents.
  std::vector<std::string> Offers() {
    std::vector<std::string> out;
    for (const Json& e : Strip()) out.push_back(e["prop"]);
    return out;
  }
  // Taps the strip button showing `prop` by the path the driver's state gives for it.
  void Tap(const std::string& prop) {
    for (const Json& e : Strip())
      if (e["prop"] == prop) {
        tp::Node* n = tp::SceneManager::Global().SceneRoot().Find(e["path"].get<std::string>());
        ASSERT_NE(n, nullptr) << e.dump();
        n->GetComponent<tp::Button>()->Click();
        // Gives the click one frame to act; longer effects are left to the caller's own advance.
        engine->StepFrames(1);
        return;
      }
    // A fatal failure here ends only this helper, and the calling test carries on.
    FAIL() << prop << " is not offered";
  }
};

TEST_F(PropStrip, OffersFollowTheHazardsOnTheTableAndTheSwitchedOnProps) {
  struct Case {
    const char* name;
    std::vector<Slot> slots;
    std::vector<P> on;
    bool timeOut;
    std::vector<std::string> offers;
  };
  const Slot queen{-1, 0, {}, FaceValue::Queen, Suit::Club};
  const Case cases[] = {
      {"plain table", {queen}, {}, false, {"Warn", "Coin2", "Times"}},
      {"the timer has run out", {queen}, {}, true, {"Warn", "Coin2"}},
      {"cobweb before bomb, each once",
       {{-2, 0, {}, FaceValue::Two, Suit::Club, K::Cobweb},
        {0, 0, {}, FaceValue::Two, Suit::Heart, K::Bomb},
        {2, 0, {}, FaceValue::Four, Suit::Club, K::Cobweb}},
       {},
       false,
       {"Cobweb", "Bomb", "Warn", "Coin2", "Times"}},
      {"big and little fish offer one net",
       {{-1, 0, {}, FaceValue::Two, Suit::Club, K::Fish_Big}, {1, 0, {}, FaceValue::Four, Suit::Club, K::Fish_Little}},
       {P::Warn},
       false,
       {"Fish", "Coin2", "Times"}},
      {"a switched-on remover is not offered again",
       {queen, {1, 0, {}, FaceValue::Two, Suit::Club, K::Fish_Big}},
       {P::Fish, P::Coin2},
       false,
       {"Warn", "Times"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp once, so each case stops that engine before starting a
    // fresh one.
    TearDown();
    SetUp();
    // Flags are set after the restart and before the deal, so the strip is built with them in
    // place.
    for (auto& [type, flag] : UserData::dic) flag = false;
    for (P t : c.on) UserData::dic[t] = true;
    Start(c.slots);
    if (c.timeOut) {
      // Half a second left and 1.5 s advanced takes the timer past zero, which drops Times from
      // the offers.
      GameUI::times = 0.5f;
      Run("advance 1.5");
    }
    EXPECT_EQ(Offers(), c.offers);
  }
}

TEST_F(PropStrip, TapSpendsAnOwnedPropOnceAndTheButtonMovesOn) {
  UserData::DB_Props(P::Times, 2);
  Start({{-1, 0, {}, FaceValue::Queen, Suit::Club}});
  const Json before = Strip();
  ASSERT_EQ(before.size(), 3u);
  EXPECT_EQ(before[2]["owned"], 2);
  EXPECT_EQ(before[0]["owned"], 0);
  // Read after the deal, so the level's own time is already in it and the tap alone accounts for
  // the 30 added.
  const float total = GameUI::totalTimes;
  Tap("Times");
  Run("advance 0.5");
  EXPECT_FLOAT_EQ(GameUI::totalTimes, total + 30);
  EXPECT_EQ(UserData::DB_Props(P::Times), 1);
  EXPECT_TRUE(UserData::dic[P::Times]);
  EXPECT_EQ(Offers(), (std::vector<std::string>{"Warn", "Coin2"}));
  // A button still showing a prop that is already on does nothing.
  UserData::dic[P::Warn] = true;
  UserData::DB_Props(P::Warn, 1);
  // Clicked directly, with no frame run since the flag was set, so the button cannot move on
  // first. Owning one Warn makes a wrong spend show as 0.
  GameUI::instance->skillItems[0]->OnClick();
  EXPECT_EQ(UserData::DB_Props(P::Warn), 1);
  EXPECT_FALSE(HasWindow("BuySkillUI"));
}

TEST_F(PropStrip, WithNoneOwnedTheTapSellsOneAndUsesIt) {
  UserData::DB_Coin(7000);
  Start({{-1, 0, {}, FaceValue::Two, Suit::Club, K::Cobweb}, {1, 0, {}, FaceValue::Queen, Suit::Club}});
  ASSERT_NE(Gm().cards_ShowPos.front()->cardShowTypeObj, nullptr);
  Tap("Cobweb");
  ASSERT_TRUE(HasWindow("BuySkillUI"));
  EXPECT_FALSE(UserData::dic[P::Cobweb]) << "nothing is switched on before paying";
  auto* buy = MyUiManager::GetUI<BuySkillUI>();
  ASSERT_NE(buy, nullptr);
  // The price is read while the window is known to be open, before the purchase.
  const int price = buy->money;
  buy->GetNode()->Find("rect/Buy")->GetComponent<tp::Button>()->Click();
  Run("advance 1");
  EXPECT_TRUE(UserData::dic[P::Cobweb]);
  // The count goes from 0 to 1 on buying and back to 0 on use.
  EXPECT_EQ(UserData::DB_Props(P::Cobweb), 0) << "bought and spent";
  EXPECT_EQ(UserData::DB_Coin(), 7000 - price);
  // The card itself stays in slot 0; only its kind changes.
  EXPECT_EQ(InSlot(0)->cardSkillType, K::None) << "the cobweb is cut";
  EXPECT_EQ(Offers(), (std::vector<std::string>{"Warn", "Coin2", "Times"}));
}

}  // namespace
}  // namespace game::testing
