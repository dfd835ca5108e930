// A running card table on a small hand-made level, driven in-process: the deal is done, the
// first stock card lies on the waste pile and every later step goes through the driver.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LiveTableFixture.h"
#include "game/table/Card.h"
#include "game/table/GameManage.h"

namespace game::testing {

// One tableau slot: where it lies, what lies on it (slots), and its face.
struct Slot {
  float x, y;
  std::vector<int> up;
  FaceValue rank;
  Suit suit;
  CardSkillType kind = CardSkillType::None;
};

// Two queens side by side: a table that never ends by itself.
inline std::vector<Slot> TwoQueens() {
  return {{-1, 0, {}, FaceValue::Queen, Suit::Club}, {1, 0, {}, FaceValue::Queen, Suit::Heart}};
}

class SpecialTable : public LiveTableTest {
 protected:
  using Json = nlohmann::json;

  void SetUp() override {
    StartEngine(11);
    UserData::DB_PassLevel(20);
  }
  void TearDown() override {
    StopEngine();
    GameManage::soundHook = nullptr;
  }

  // Deals the slots (upper layers after lower ones in the list is not needed: `up` says what lies
  // on each slot) with a stock opening on `firstStock`. `started`: the game has begun after 4 s
  // (false where a guide holds the start).
  void Start(const std::vector<Slot>& slots, FaceValue firstStock = FaceValue::Seven, int level = 5,
             bool started = true) {
    auto l = std::make_shared<MyGameData>();
    l->entryGameCoin = 1000;
    l->bottom2CardCount = 3;
    l->myBonusCardChance = 0;
    l->mySTable.myWinBonus = 30;
    for (size_t i = 0; i < slots.size(); ++i) {
      MyCardData c;
      c.pos = {slots[i].x, slots[i].y, static_cast<float>(slots[i].up.empty() ? 0 : 2)};
      c.upCards = slots[i].up;
      for (size_t j = 0; j < slots.size(); ++j)
        for (int u : slots[j].up)
          if (u == static_cast<int>(i)) c.downCards.push_back(static_cast<int>(j));
      c.myCardFaceValue = slots[i].rank;
      c.cardColor = slots[i].suit;
      c.myCardType = static_cast<CardType>(slots[i].kind);
      l->myCardPost.push_back(c);
    }
    MyCardData first;
    first.myCardFaceValue = firstStock;
    first.cardColor = Suit::Spade;
    l->bottom2Data = {first};
    LevelManage::templeveldata = l;
    LevelManage::chooseLevel = level;
    LevelManage::lastPath = "a";
    Run("play " + std::to_string(level));
    Run("advance 4");
    if (started) {
      ASSERT_TRUE(GameManage::gameStar);
    }
  }

  Json Run(const std::string& line) {
    Json j = Json::parse(driver->Execute(line));
    EXPECT_FALSE(j.contains("error")) << line << ": " << j.dump();
    return j;
  }
  Json Table() { return Run("state")["table"]; }
  GameManage& Gm() { return *GameManage::instance; }

  // Makes the top stock card special and turns it.
  void TurnSpecial(CardSkillType kind, double settle = 0.5) {
    Gm().cards_BottomPos2.front()->InitSkillCard(CardStatus::BottomPos2, kind);
    Run("tap stock");
    Run("advance " + std::to_string(settle));
  }

  std::vector<int> TableauSlots() {
    std::vector<int> out;
    for (const Card* c : Gm().cards_ShowPos) out.push_back(c->cardNumber);
    return out;
  }
  const Card* InSlot(int slot) {
    for (const Card* c : Gm().cards_ShowPos)
      if (c->cardNumber == slot) return c;
    return nullptr;
  }
  bool HasWindow(const std::string& name) {
    const Json state = Run("state");
    for (const Json& w : state["windows"])
      if (w["name"] == name) return true;
    return false;
  }
};

}  // namespace game::testing
