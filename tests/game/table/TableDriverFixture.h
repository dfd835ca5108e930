// An engine with the card table registered and a driver on it, for tests that play a hand-made
// level in-process; the level is handed to the level cache, so no file is read.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LiveTableFixture.h"
#include "game/table/GameManage.h"

namespace game::tabletest {

using Json = nlohmann::json;

// A level slot at (x, y, z) with the slots it lies on (down) and the slots lying on it (up).
inline MyCardData Slot(float x, float y, float z, std::vector<int> down, std::vector<int> up, FaceValue v,
                       Suit s = Suit::Heart) {
  MyCardData c;
  c.pos = {x, y, z};
  c.downCards = std::move(down);
  c.upCards = std::move(up);
  c.myCardFaceValue = v;
  c.cardColor = s;
  return c;
}

inline MyCardData StockEntry(FaceValue v, Suit s) {
  MyCardData c;
  c.myCardFaceValue = v;
  c.cardColor = s;
  return c;
}

// Six cards in three rows: the top card on two, which lie on the bottom three. No specials.
inline std::shared_ptr<MyGameData> PeakLevel(FaceValue top = FaceValue::Eight) {
  auto l = std::make_shared<MyGameData>();
  l->entryGameCoin = 1000;
  l->bottom2CardCount = 3;
  l->myBonusCardChance = 0;
  l->mySTable.myWinBonus = 30;
  l->myCardPost = {Slot(-0.5f, 0, 2, {}, {3}, FaceValue::Jack),
                   Slot(0, 0, 2, {}, {3, 4}, FaceValue::Queen),
                   Slot(0.5f, 0, 2, {}, {4}, FaceValue::King),
                   Slot(-0.25f, 0.45f, 1, {0, 1}, {5}, FaceValue::Nine),
                   Slot(0.25f, 0.45f, 1, {1, 2}, {5}, FaceValue::Ten),
                   Slot(0, 0.9f, 0, {3, 4}, {}, top)};
  l->bottom2Data = {StockEntry(FaceValue::Seven, Suit::Spade)};
  l->bottom2RedMin = l->bottom2RedMax = 0;
  l->bottom2BlackMin = l->bottom2BlackMax = 0;
  l->bottom2GoldenMin = l->bottom2GoldenMax = 0;
  l->bottom2BlossomMin = l->bottom2BlossomMax = 0;
  l->bottom2VolcanoMin = l->bottom2VolcanoMax = 0;
  return l;
}

class TableDriverTest : public LiveTableTest {
 protected:
  void SetUp() override { StartEngine(7); }
  void TearDown() override { StopEngine(); }

  // Deals `level` as level `number` of the line `type` and lets the opening sequence finish (a
  // full tableau takes a few seconds more to fly in).
  void Start(std::shared_ptr<MyGameData> level, int number, LevelType type = LevelType::Gamel, double dealSeconds = 4) {
    static const char* letters[] = {"a", "b", "c", "d"};
    GameManage::levelType(type);
    LevelManage::templeveldata = std::move(level);
    LevelManage::chooseLevel = number;
    LevelManage::lastPath = letters[static_cast<int>(type)];
    Run("play " + std::to_string(number));
    Run("advance " + std::to_string(dealSeconds));
    ASSERT_TRUE(Table()["gameStar"]) << Table().dump();
  }

  Json Run(const std::string& line) {
    Json j = Json::parse(driver->Execute(line));
    EXPECT_FALSE(j.contains("error")) << line << ": " << j.dump();
    return j;
  }
  Json Table() { return Run("state")["table"]; }

  // Turns the top stock card and waits for it to land; returns the rank it shows.
  int TurnStock() {
    Run("tap stock");
    Run("advance 0.4");
    return Table()["waste"].back()["rank"];
  }
};

}  // namespace game::tabletest
