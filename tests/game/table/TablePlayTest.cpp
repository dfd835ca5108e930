// Whole games on the card table, in-process through the driver: the deal, taps through the
// input path, the win with its payouts, and a loss by giving up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/Driver.h"
#include "engine/app/Engine.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Random.h"
#include "engine/gfx/Atlas.h"
#include "engine/gfx/SceneRenderer.h"
#include "engine/gfx/Screen.h"
#include "engine/input/Input.h"
#include "engine/res/TemplateLoader.h"
#include "engine/store/MemoryStore.h"
#include "game/audio/AudioManage.h"
#include "game/data/LevelManage.h"
#include "game/data/UserData.h"
#include "game/table/Card.h"
#include "game/table/GameManage.h"
#include "game/table/TableScene.h"
#include "game/ui/MyUiManager.h"

namespace game {
namespace {

using Json = nlohmann::json;

// Six cards in three rows: 8 on top of 9 and 10, which lie on J, Q, K; the stock opens with a 7.
std::shared_ptr<MyGameData> PeakLevel() {
  auto l = std::make_shared<MyGameData>();
  l->entryGameCoin = 1000;
  l->bottom2CardCount = 3;
  l->myBonusCardChance = 0;
  l->mySTable.myWinBonus = 30;
  auto slot = [](float x, float y, float z, std::vector<int> down, std::vector<int> up, FaceValue v) {
    MyCardData c;
    c.pos = {x, y, z};
    c.downCards = std::move(down);
    c.upCards = std::move(up);
    c.myCardFaceValue = v;
    c.cardColor = Suit::Heart;
    return c;
  };
  l->myCardPost = {slot(-0.5f, 0, 2, {}, {3}, FaceValue::Jack),   slot(0, 0, 2, {}, {3, 4}, FaceValue::Queen),
                   slot(0.5f, 0, 2, {}, {4}, FaceValue::King),    slot(-0.25f, 0.45f, 1, {0, 1}, {5}, FaceValue::Nine),
                   slot(0.25f, 0.45f, 1, {1, 2}, {5}, FaceValue::Ten), slot(0, 0.9f, 0, {3, 4}, {}, FaceValue::Eight)};
  MyCardData seven;
  seven.myCardFaceValue = FaceValue::Seven;
  seven.cardColor = Suit::Spade;
  l->bottom2Data = {seven};
  l->bottom2RedMin = l->bottom2RedMax = 0;
  l->bottom2BlackMin = l->bottom2BlackMax = 0;
  l->bottom2GoldenMin = l->bottom2GoldenMax = 0;
  l->bottom2BlossomMin = l->bottom2BlossomMax = 0;
  l->bottom2VolcanoMin = l->bottom2VolcanoMax = 0;
  return l;
}

class TablePlay : public ::testing::Test {
 protected:
  void SetUp() override {
    tp::PreferenceStore::Install(std::make_unique<tp::MemoryStore>());
    MyUiManager::ResetForTests();
    engine = std::make_unique<tp::Engine>();
    engine->SetHooks({.pollInput = [] { tp::Input::Process(); }, .render = nullptr});
    AudioManage::Reset();
    tp::Atlas::ClearCache();
    tp::TemplateLoader::ClearCache();
    tp::DataFolder::SetRoot(TP_DATA_DIR);
    tp::Screen::SetOverride({1280, 720});
    tp::SceneRenderer::InstallRaycasters();
    tp::Random::Global().Seed(7);
    RegisterTableScenes();
    driver = std::make_unique<tp::Driver>(*engine);
    UserData::DB_Coin(10000);
    LevelManage::templeveldata = PeakLevel();
    LevelManage::chooseLevel = 5;
    LevelManage::lastPath = "a";
  }
  void TearDown() override {
    driver.reset();
    engine.reset();
    LevelManage::ClearCache();
  }

  Json Run(const std::string& line) {
    Json j = Json::parse(driver->Execute(line));
    EXPECT_FALSE(j.contains("error")) << line << ": " << j.dump();
    return j;
  }
  Json Table() { return Run("state")["table"]; }

  void StartLevel5() {
    Run("prefs set ChooseLevel int 5");
    Run("scene GameScene");
    Run("advance 4");
  }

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

  std::unique_ptr<tp::Engine> engine;
  std::unique_ptr<tp::Driver> driver;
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
  EXPECT_EQ(credited, p["streakBonus"].get<int>() + p["stockBonus"].get<int>() +
                          p["completionBonus"].get<int>() + p["timeBonus"].get<int>());
  EXPECT_EQ(UserData::DB_Streak(), 1);
  EXPECT_EQ(GameManage::totalBonus, credited);
}

TEST_F(TablePlay, GivingUpLosesAndClearsTheTable) {
  UserData::DB_Streak(4);
  StartLevel5();
  Run("tap card 5");
  Run("advance 0.6");
  GameManage::instance->OutGame(false);
  Run("advance 3");
  const Json s = Run("state");
  EXPECT_TRUE(HasWindow(s, "LoseUI")) << s["windows"].dump();
  EXPECT_TRUE(s["table"]["tableau"].empty());
  EXPECT_TRUE(s["table"]["stock"].empty());
  EXPECT_EQ(UserData::DB_Streak(), 0);
  EXPECT_EQ(GameManage::totalBonus, 10) << "the loss figures are the streak coins earned";
}

}  // namespace
}  // namespace game
