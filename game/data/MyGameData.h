// One level's definition as the level files carry it: the record, its payout table, the
// streak-meter stages and the card slots. Plain data; the defaults are the values a field keeps
// when its element is absent from the file.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/Types.h"

namespace game {

// The power-up record; only its flag enumeration is carried by the level files.
struct PowerUp {
  enum class PowerUpType : int32_t {
    None = 0,
    ShowNTell = 1,
    PeekABoo = 2,
    MoreTime = 4,
    MagicEye = 8,
    SneakPeek = 16,
    AddTime = 32,
    SunShine = 64,
    TouristMap = 128,
    Hook = 256,
    DynamiteDiffuser = 512,
    WaveBreaker = 1024,
    ASongOfIceAndFire = 2048,
  };
  // Space-separated member names in ascending value order, "None" for 0; none when the value
  // holds bits that are no member.
  static std::optional<std::string> Names(PowerUpType v);
  // Member names separated by white space (an empty text is None); none on a name that is no member.
  static std::optional<PowerUpType> Parse(std::string_view names);
};

constexpr PowerUp::PowerUpType operator|(PowerUp::PowerUpType a, PowerUp::PowerUpType b) {
  return static_cast<PowerUp::PowerUpType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

struct Flower {
  int32_t showCount = 0;    // win-streak count at which the stage is reached
  float myBonusAmount = 0;  // percent of the entry cost
  bool operator==(const Flower&) const = default;
};

struct MySTable {
  float myWinBonus = 0;
  float myNewWinnBonus = 0;
  float myTimeBonusCap = 0;
  float myTimeBonusFactor = 0;
  float myBonusCardBonus = 0;
  float myBonusStart = 1;
  float myMarginMod = 1;
  std::vector<Flower> flowers;

  float MyWinningBonus() const { return myWinBonus; }
  float MyBaseWinningBonus() const { return myWinBonus; }
  void MyBaseWinningBonus(float v) { myWinBonus = v; }
  float MyBaseBonusStart() const { return myBonusStart; }
  void MyBaseBonusStart(float v) { myBonusStart = v; }
};

struct MyCardData {
  tp::Vec3 pos;
  tp::Quat rot;                    // identity when the file gives none
  std::vector<int32_t> downCards;  // slots this card lies on
  std::vector<int32_t> upCards;    // slots lying on this card
  CardType myCardType = CardType::Normal;
  FaceValue myCardFaceValue = FaceValue::Joker;
  Suit cardColor = Suit::None;
};

struct MyGameData {
  int32_t entryGameCoin = 3000;
  int32_t timeStarR = 75;
  int32_t bottom2CardCount = 8;
  PowerUp::PowerUpType mySlot1PowerUp = PowerUp::PowerUpType::SunShine;
  PowerUp::PowerUpType mySlot2PowerUp = PowerUp::PowerUpType::MoreTime;
  PowerUp::PowerUpType mySlot3PowerUp = PowerUp::PowerUpType::MagicEye;
  float moreBottom2BaseMultiOfLevelCost = 2;
  float moreBottom2AddMultiOfLevelCost = 1;
  float myUBMLevelCost = 0.5f;
  float myUAMOLevelCost = 0.5f;
  int32_t bottom2RedMin = 0, bottom2RedMax = 1, bottom2RedChance = 5;
  int32_t bottom2BlackMin = 0, bottom2BlackMax = 1, bottom2BlackChance = 5;
  int32_t bottom2GoldenMin = 0, bottom2GoldenMax = 1, bottom2GoldenChance = 5;
  int32_t bottom2BlossomMin = 0, bottom2BlossomMax = 1, bottom2BlossomChance = 5;
  int32_t bottom2VolcanoMin = 0, bottom2VolcanoMax = 1, bottom2VolcanoChance = 5;
  int32_t bottom2FireSpawnPosTop = 1;
  int32_t bottom2FireSpawnPosBot = 3;
  bool bottom2Fire = false;
  float myBonusCardChance = 10;
  MySTable mySTable;
  std::vector<MyCardData> myCardPost;   // the tableau; the index is the card's number
  std::vector<MyCardData> bottom2Data;  // a fixed stock (only kind, rank and suit are read)

  int32_t Bottom2CardCount() const { return bottom2CardCount; }
};

}  // namespace game
