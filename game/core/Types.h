// Enumerations shared by the level files, the preference store and the table logic. Their
// numbers are fixed: stored data carries them.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

enum class CardStatus : int32_t { Show = 0, BottomPos1 = 1, BottomPos2 = 2 };

enum class CardSkillType : int32_t {
  None = 0,
  Wild = 1,
  AddCoin = 2,
  Cobweb = 3,
  none_1 = 4,
  Bomb = 5,
  Fish_Big = 6,
  Fish_Little = 7,
  none_2 = 8,
  Red = 9,
  Black = 10,
  Golden = 11,
  AddCard_3 = 12,
  Volcanic = 13,
  none_3 = 14,
  none_4 = 15,
  none_5 = 16,
  none_6 = 17,
  none_7 = 18,
};

enum class CardType : int32_t {
  Normal = 0,
  Wild = 1,
  NormalBonus = 2,
  HazardTrap = 3,
  HazardSeaweedSurprise = 4,
  HazardDynamite = 5,
  HazardShark = 6,
  HazardSharkBait = 7,
  HazardBigWave = 8,
  TikiRed = 9,
  TikiBlack = 10,
  TikiGolden = 11,
  TikiBlossom = 12,
  TikiVolcano = 13,
  HazardIce = 14,
  TikiFire = 15,
  HazardMultiLock = 16,
  HazardCrystal = 17,
  Volcano = 18,
  None = 63,
};

enum class FaceValue : int32_t {
  Joker = 0,
  Ace = 1,
  Two = 2,
  Three = 3,
  Four = 4,
  Five = 5,
  Six = 6,
  Seven = 7,
  Eight = 8,
  Nine = 9,
  Ten = 10,
  Jack = 11,
  Queen = 12,
  King = 13,
};

enum class Suit : int32_t { None = 0, Spade = 1, Heart = 2, Club = 3, Diamond = 4 };

enum class ColorType : int32_t { None = 127, Red = 0, Black = 1 };

enum class LevelType : int32_t { Gamel = 0, UI1 = 1, UI2 = 2, UI3 = 3 };

// What a line's levels show added to their own numbers: the lines follow one another (b after
// a's 214, c after 414, d after 564).
constexpr int LineOffset(LevelType line) {
  switch (line) {
    case LevelType::UI1: return 214;
    case LevelType::UI2: return 414;
    case LevelType::UI3: return 564;
    case LevelType::Gamel: break;
  }
  return 0;
}

// The weekly leaderboard (and the red stars it counts) opens once this level is passed; the
// features that pay into it or show its rewards share the one number.
inline constexpr int kLeaderboardOpenLevel = 10;
// The main-line level from which the shop's offers exist.
inline constexpr int kShopOffersOpenLevel = 15;

enum class PropsType : int32_t {
  Coins = 0,
  Wild = 1,
  Volcano = 2,
  Coin2 = 3,
  Times = 4,
  Warn = 5,
  Cobweb = 6,
  Fish = 7,
  Bomb = 8,
  FreePlay = 9,
  FreeZhuanPan = 10,
};

// A reward: item -> count (the argument of the reward window).
using RewardMap = std::map<PropsType, int>;

// Member names of the enumerations, as level files, logs and the driver spell them.
std::string_view Name(CardStatus v);
std::string_view Name(CardSkillType v);
std::string_view Name(CardType v);
std::string_view Name(FaceValue v);
std::string_view Name(Suit v);
std::string_view Name(LevelType v);
std::string_view Name(PropsType v);

// Parse a member name; none when the text is no member of the enumeration.
template <class E>
std::optional<E> ParseEnum(std::string_view name);

}  // namespace game
