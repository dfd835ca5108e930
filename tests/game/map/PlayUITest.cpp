// The level-start dialog on the shipped levels: paying with a ticket or with coins, refusing
// without either, a double tap paying once, and the power-up selection kept only for the
// same level.
#include <gtest/gtest.h>

#include "engine/gfx/Text.h"
#include "game/data/LevelManage.h"
#include "game/screens/PlayUI.h"
#include "game/ui/CoinText.h"
#include "tests/game/map/MapTestSupport.h"

namespace game::maptest {
namespace {

// Adds to the map set-up what the dialog needs: the level files, a window class to open, and a
// GameScene to start into.
class PlayUITest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    LinkShippedLevels();
    // Levels an earlier test cached are dropped, so level 37 is read from the folder just linked.
    LevelManage::ClearCache();
    // An empty scene is enough: the tests only read the current scene's name to see whether the
    // level started.
    tp::SceneManager::Global().RegisterScene("GameScene", [](tp::Node&) {});
    RegisterPlayUI();
  }
  void TearDown() override {
    // The base class unregisters MainScene alone, so this scene has to go here.
    tp::SceneManager::Global().UnregisterScene("GameScene");
    MapTest::TearDown();
  }
  PlayUI* OpenFor(int level) {
    PlayUI* ui = MyUiManager::OpenUI<PlayUI>({level});
    Frames(2);
    return ui;
  }
  static std::string Cost(PlayUI* ui) { return ui->needNumberCoin->text; }
};

TEST_F(PlayUITest, PlayPaysWithATicketOrTheCostAndNeverWithout) {
  // Must come before the next line, which dereferences level 37's data.
  if (!HasLevels() || !HasArt()) GTEST_SKIP() << "the generated data is not built";
  const int cost = LevelManage::GetLevelData(37)->entryGameCoin;
  struct Case {
    const char* name;
    int tickets, coins;
    std::string label;
    int coinsAfter, ticketsAfter;
    bool starts;
  };
  // With cost N: a ticket leaves the coins alone, exactly N coins end at 0, and N - 1 coins stay N
  // - 1 with the scene still MainScene.
  const Case cases[] = {
      {"a ticket plays free even without coins", 1, 0, "Free", 0, 0, true},
      {"the exact cost", 0, cost, CoinText(cost), 0, 0, true},
      {"one coin short: nothing is charged", 0, cost - 1, CoinText(cost), cost - 1, 0, false},
  };
  // Returning the key itself makes the ticket label "Free" in any language.
  MyUiManager::SetTranslator([](const std::string& key) { return key; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A case that starts the level ends in GameScene, so the next one has to go back first.
    tp::SceneManager::Global().LoadScene("MainScene");
    Frames(1);
    // DB_Props adds its count while DB_Coin sets it: owning 0 and wanting 1 passes 1, owning 1 and
    // wanting 0 passes -1.
    UserData::DB_Props(PropsType::FreePlay, c.tickets - UserData::DB_Props(PropsType::FreePlay));
    UserData::DB_Coin(c.coins);
    PlayUI* ui = OpenFor(37);
    ASSERT_TRUE(ui);
    EXPECT_EQ(Cost(ui), c.label);
    // No frame runs between the two taps, so the first one itself has to block the second.
    ui->ClickPlayer();
    ui->ClickPlayer();  // a double tap
    Seconds(2.2);       // the level loads under the transition's cover, which is gone after 2.05 s
    EXPECT_EQ(UserData::DB_Coin(), c.coinsAfter);
    EXPECT_EQ(UserData::DB_Props(PropsType::FreePlay), c.ticketsAfter);
    EXPECT_EQ(tp::SceneManager::Global().CurrentSceneName(), c.starts ? "GameScene" : "MainScene");
    MyUiManager::CloseUI("PlayUI");
    MyUiManager::CloseUI("ShopUI");
    Frames(1);
  }
}

TEST_F(PlayUITest, ASelectedPowerUpStaysSelectedOnlyForTheSameLevel) {
  if (!HasLevels() || !HasArt()) GTEST_SKIP() << "the generated data is not built";
  UserData::DB_Props(PropsType::Coin2, 2);
  PlayUI* ui = OpenFor(37);
  ASSERT_TRUE(ui);
  PlayUIItem* slot = ui->playUIItems[0].Get();
  // The later checks read Coin2 in UserData::dic, so they mean something only if this slot is
  // Coin2's.
  ASSERT_EQ(slot->propsType, PropsType::Coin2);
  slot->Click();
  EXPECT_TRUE(slot->isActive);
  // The selection lives in UserData::dic, outside the window, which is how it can outlast the
  // close below.
  EXPECT_TRUE(UserData::dic[PropsType::Coin2]);
  MyUiManager::CloseUI("PlayUI");
  Seconds(1);
  ui = OpenFor(37);
  EXPECT_TRUE(ui->playUIItems[0]->isActive) << "same level: kept";
  MyUiManager::CloseUI("PlayUI");
  Seconds(1);
  ui = OpenFor(36);
  EXPECT_FALSE(ui->playUIItems[0]->isActive) << "another level: cleared";
  EXPECT_FALSE(UserData::dic[PropsType::Coin2]);
}

}  // namespace
}  // namespace game::maptest
