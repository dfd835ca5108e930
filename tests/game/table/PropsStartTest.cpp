// Boosters chosen before the game: spent when the table opens, the extra time kept through the
// start of the level timer, and the list of those used shown over the table.
#include "SkillTableFixture.h"
#include "engine/scene/Node.h"
#include "game/table/GameUI.h"
#include "game/table/GreenPoint_UseSkillUI.h"

namespace game::testing {
namespace {

class PropsAtStart : public SpecialTable {
 protected:
  // The selection lives beside the record, not in the store: leave it clear for the next test.
  void TearDown() override {
    UserData::InitPropsListObj();
    SpecialTable::TearDown();
  }
  static void SwitchOn(const std::vector<PropsType>& on) {
    for (auto& [type, flag] : UserData::dic) flag = false;
    for (PropsType t : on) UserData::dic[t] = true;
  }
};

TEST_F(PropsAtStart, SwitchedOnBoostersAreSpentAndListed) {
  struct Case {
    const char* name;
    std::vector<PropsType> slots;  // the level-start slots
    std::vector<PropsType> on;
    float extraSeconds;
    std::vector<PropsType> listed;
  };
  using P = PropsType;
  const Case cases[] = {
      {"none switched on", {P::Coin2, P::Warn, P::Times}, {}, 0, {}},
      {"all three, in slot order",
       {P::Coin2, P::Warn, P::Times},
       {P::Coin2, P::Warn, P::Times},
       30,
       {P::Coin2, P::Warn, P::Times}},
      {"time only", {P::Coin2, P::Warn, P::Times}, {P::Times}, 30, {P::Times}},
      // A remover is spent at the start like the rest but is shown when it acts on the table.
      {"removers are spent but not listed", {P::Coin2, P::Cobweb, P::Bomb}, {P::Cobweb, P::Coin2}, 0, {P::Coin2}},
      {"a flag without a slot is left alone", {P::Coin2, P::Warn, P::Times}, {P::Fish, P::Warn}, 0, {P::Warn}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    for (P t : {P::Coin2, P::Warn, P::Times, P::Cobweb, P::Bomb, P::Fish}) UserData::DB_Props(t, 2);
    UserData::list_Props = c.slots;
    SwitchOn(c.on);
    Start(TwoQueens());
    const float levelTime = static_cast<float>(LevelManage::templeveldata->timeStarR);
    EXPECT_FLOAT_EQ(GameUI::totalTimes, levelTime + c.extraSeconds) << "the timer keeps the extra time";
    for (P t : {P::Coin2, P::Warn, P::Times, P::Cobweb, P::Bomb, P::Fish}) {
      const bool spent = std::count(c.slots.begin(), c.slots.end(), t) && std::count(c.on.begin(), c.on.end(), t);
      EXPECT_EQ(UserData::DB_Props(t), spent ? 1 : 2) << Name(t);
    }
    // Open the list again on the running table to read its rows before it closes itself.
    GameUI::InitUseProps();
    auto* list = MyUiManager::GetUI<GreenPoint_UseSkillUI>();
    ASSERT_NE(list, nullptr) << "the list opens even when empty";
    EXPECT_EQ(list->shown, c.listed);
    ASSERT_EQ(list->trs.size(), c.listed.size());
    ASSERT_NE(list->item, nullptr);
    EXPECT_FALSE(list->item->ActiveSelf()) << "the template row is hidden";
    for (size_t i = 0; i < c.listed.size(); ++i) {
      tp::Node* text = list->trs[i]->Find("Pos/Text");
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->GetComponent<tp::Text>()->text, MyUiManager::Translate(std::string(Name(c.listed[i]))));
    }
    Run("advance 6");
    EXPECT_FALSE(HasWindow(GreenPoint_UseSkillUI::kWindowName)) << "the list closes by itself";
  }
}

}  // namespace
}  // namespace game::testing
