/*
 * Translates enumeration values to their member names and back. Each enumeration handled here has
 * one constant table of value and name pairs, and both directions search that table, so what Name
 * writes ParseEnum reads back as the same value. Name is chosen by overload and ParseEnum by
 * explicit specialization; both hand over to the shared Find and Parse. A new member needs a pair
 * in its table and a larger array size, or it has no name and cannot be parsed.
 */
#include "game/core/Types.h"

#include <array>
#include <utility>

namespace game {
namespace {

// N must equal the number of listed pairs. Too many fail to compile, but too few leave trailing
// pairs of value 0 and an empty name, which would make Parse accept empty text.
template <class E, size_t N>
using Table = std::array<std::pair<E, std::string_view>, N>;

constexpr Table<CardStatus, 3> kCardStatus{
    {{CardStatus::Show, "Show"}, {CardStatus::BottomPos1, "BottomPos1"}, {CardStatus::BottomPos2, "BottomPos2"}}};

// Case matters when parsing: "None" is 0, "none_1" is 4, and "none" matches nothing.
constexpr Table<CardSkillType, 19> kCardSkillType{{
    {CardSkillType::None, "None"},           {CardSkillType::Wild, "Wild"},
    {CardSkillType::AddCoin, "AddCoin"},     {CardSkillType::Cobweb, "Cobweb"},
    {CardSkillType::none_1, "none_1"},       {CardSkillType::Bomb, "Bomb"},
    {CardSkillType::Fish_Big, "Fish_Big"},   {CardSkillType::Fish_Little, "Fish_Little"},
    {CardSkillType::none_2, "none_2"},       {CardSkillType::Red, "Red"},
    {CardSkillType::Black, "Black"},         {CardSkillType::Golden, "Golden"},
    {CardSkillType::AddCard_3, "AddCard_3"}, {CardSkillType::Volcanic, "Volcanic"},
    {CardSkillType::none_3, "none_3"},       {CardSkillType::none_4, "none_4"},
    {CardSkillType::none_5, "none_5"},       {CardSkillType::none_6, "none_6"},
    {CardSkillType::none_7, "none_7"},
}};

// None is 63 while the others run from 0 to 18, so a value cannot serve as an index and the pairs
// are searched instead.
constexpr Table<CardType, 20> kCardType{{
    {CardType::Normal, "Normal"},
    {CardType::Wild, "Wild"},
    {CardType::NormalBonus, "NormalBonus"},
    {CardType::HazardTrap, "HazardTrap"},
    {CardType::HazardSeaweedSurprise, "HazardSeaweedSurprise"},
    {CardType::HazardDynamite, "HazardDynamite"},
    {CardType::HazardShark, "HazardShark"},
    {CardType::HazardSharkBait, "HazardSharkBait"},
    {CardType::HazardBigWave, "HazardBigWave"},
    {CardType::TikiRed, "TikiRed"},
    {CardType::TikiBlack, "TikiBlack"},
    {CardType::TikiGolden, "TikiGolden"},
    {CardType::TikiBlossom, "TikiBlossom"},
    {CardType::TikiVolcano, "TikiVolcano"},
    {CardType::HazardIce, "HazardIce"},
    {CardType::TikiFire, "TikiFire"},
    {CardType::HazardMultiLock, "HazardMultiLock"},
    {CardType::HazardCrystal, "HazardCrystal"},
    {CardType::Volcano, "Volcano"},
    {CardType::None, "None"},
}};

constexpr Table<FaceValue, 14> kFaceValue{{
    {FaceValue::Joker, "Joker"},
    {FaceValue::Ace, "Ace"},
    {FaceValue::Two, "Two"},
    {FaceValue::Three, "Three"},
    {FaceValue::Four, "Four"},
    {FaceValue::Five, "Five"},
    {FaceValue::Six, "Six"},
    {FaceValue::Seven, "Seven"},
    {FaceValue::Eight, "Eight"},
    {FaceValue::Nine, "Nine"},
    {FaceValue::Ten, "Ten"},
    {FaceValue::Jack, "Jack"},
    {FaceValue::Queen, "Queen"},
    {FaceValue::King, "King"},
}};

constexpr Table<Suit, 5> kSuit{{{Suit::None, "None"},
                                {Suit::Spade, "Spade"},
                                {Suit::Heart, "Heart"},
                                {Suit::Club, "Club"},
                                {Suit::Diamond, "Diamond"}}};

constexpr Table<LevelType, 4> kLevelType{
    {{LevelType::Gamel, "Gamel"}, {LevelType::UI1, "UI1"}, {LevelType::UI2, "UI2"}, {LevelType::UI3, "UI3"}}};

// Names repeat across enumerations with different numbers: Cobweb is 6 here and 3 in
// CardSkillType. Text must be parsed as the enumeration it was written for.
constexpr Table<PropsType, 11> kPropsType{{
    {PropsType::Coins, "Coins"},
    {PropsType::Wild, "Wild"},
    {PropsType::Volcano, "Volcano"},
    {PropsType::Coin2, "Coin2"},
    {PropsType::Times, "Times"},
    {PropsType::Warn, "Warn"},
    {PropsType::Cobweb, "Cobweb"},
    {PropsType::Fish, "Fish"},
    {PropsType::Bomb, "Bomb"},
    {PropsType::FreePlay, "FreePlay"},
    {PropsType::FreeZhuanPan, "FreeZhuanPan"},
}};

// A number without an entry, such as 40 cast to CardType, yields an empty view. Other results
// point at string literals and stay valid for the whole run.
template <class E, size_t N>
std::string_view Find(const Table<E, N>& t, E v) {
  for (auto& [e, n] : t)
    if (e == v) return n;
  return {};
}

// Compares the whole text exactly, without trimming, so " Wild" gives none.
template <class E, size_t N>
std::optional<E> Parse(const Table<E, N>& t, std::string_view name) {
  for (auto& [e, n] : t)
    if (n == name) return e;
  return std::nullopt;
}

}  // namespace

std::string_view Name(CardStatus v) { return Find(kCardStatus, v); }
std::string_view Name(CardSkillType v) { return Find(kCardSkillType, v); }
std::string_view Name(CardType v) { return Find(kCardType, v); }
std::string_view Name(FaceValue v) { return Find(kFaceValue, v); }
std::string_view Name(Suit v) { return Find(kSuit, v); }
std::string_view Name(LevelType v) { return Find(kLevelType, v); }
std::string_view Name(PropsType v) { return Find(kPropsType, v); }

// The header only declares the template, so each enumeration to be parsed needs its own
// specialization.
template <>
std::optional<CardStatus> ParseEnum<CardStatus>(std::string_view n) {
  return Parse(kCardStatus, n);
}
template <>
std::optional<CardSkillType> ParseEnum<CardSkillType>(std::string_view n) {
  return Parse(kCardSkillType, n);
}
template <>
std::optional<CardType> ParseEnum<CardType>(std::string_view n) {
  return Parse(kCardType, n);
}
template <>
std::optional<FaceValue> ParseEnum<FaceValue>(std::string_view n) {
  return Parse(kFaceValue, n);
}
template <>
std::optional<Suit> ParseEnum<Suit>(std::string_view n) {
  return Parse(kSuit, n);
}
template <>
std::optional<LevelType> ParseEnum<LevelType>(std::string_view n) {
  return Parse(kLevelType, n);
}
template <>
std::optional<PropsType> ParseEnum<PropsType>(std::string_view n) {
  return Parse(kPropsType, n);
}

}  // namespace game
