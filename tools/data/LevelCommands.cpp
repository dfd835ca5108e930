// Subcommands "level show", "level decode" and "level encode": level files in and out.
#include "game/data/LevelFile.h"
#include "tools/cli/Command.h"
#include "tools/data/DataFiles.h"

namespace tools::data {
namespace {
using game::LevelFile;
using nlohmann::ordered_json;

// Shows, deciphers and enciphers level files. Show, Decode and Encode first let TakeCipher remove
// the key options, then have Usage count the remaining arguments, and print JSON at the end. Show
// loads the level and hands it to Record, which describes the cards and enum values through Card,
// PowerUps and Enum. Decode passes on the deciphered XML without parsing it, while Encode parses
// its XML as a check but enciphers the text as it was read.
struct Cipher {
  std::string key, iv;
};

// Works on the caller's vector, so the options are gone when Usage counts. It must therefore run
// before Usage.
Cipher TakeCipher(std::vector<std::string>& args) {
  return {TakeOption(args, "--key", LevelFile::DefaultKey()), TakeOption(args, "--iv", LevelFile::DefaultVector())};
}

// Gives the number along with the name, so the stored value stays visible.
template <class E>
ordered_json Enum(E v) {
  return {{"name", std::string(game::Name(v))}, {"value", static_cast<int>(v)}};
}

// Splits the names at white space into an array. When Names returns nothing the array is empty,
// and the value still shows the raw number.
ordered_json PowerUps(game::PowerUp::PowerUpType v) {
  ordered_json names = ordered_json::array();
  auto text = game::PowerUp::Names(v).value_or("");
  std::istringstream in(text);
  for (std::string n; in >> n;) names.push_back(n);
  return {{"value", static_cast<int>(v)}, {"names", names}};
}

// index is the card's position in its own list. The rotation appears twice: as the stored
// quaternion and as a tilt that is easier to read.
ordered_json Card(const game::MyCardData& c, size_t index) {
  float tilt = c.rot.EulerAngles().z;
  return {{"index", index},
          {"pos", {{"x", Number(c.pos.x)}, {"y", Number(c.pos.y)}, {"z", Number(c.pos.z)}}},
          {"rot", {{"x", Number(c.rot.x)}, {"y", Number(c.rot.y)}, {"z", Number(c.rot.z)}, {"w", Number(c.rot.w)}}},
          {"tilt", Number(tilt > 180 ? tilt - 360 : tilt)},
          {"downCards", c.downCards},
          {"upCards", c.upCards},
          {"myCardType", Enum(c.myCardType)},
          {"myCardFaceValue", Enum(c.myCardFaceValue)},
          {"cardColor", Enum(c.cardColor)}};
}

// ordered_json keeps the order of insertion, so the order of these statements is the order of the
// output.
ordered_json Record(const game::MyGameData& d) {
  ordered_json j;
  j["entryGameCoin"] = d.entryGameCoin;
  j["timeStarR"] = d.timeStarR;
  j["bottom2CardCount"] = d.bottom2CardCount;
  j["mySlot1PowerUp"] = PowerUps(d.mySlot1PowerUp);
  j["mySlot2PowerUp"] = PowerUps(d.mySlot2PowerUp);
  j["mySlot3PowerUp"] = PowerUps(d.mySlot3PowerUp);
  j["moreBottom2BaseMultiOfLevelCost"] = Number(d.moreBottom2BaseMultiOfLevelCost);
  j["moreBottom2AddMultiOfLevelCost"] = Number(d.moreBottom2AddMultiOfLevelCost);
  j["myUBMLevelCost"] = Number(d.myUBMLevelCost);
  j["myUAMOLevelCost"] = Number(d.myUAMOLevelCost);
  // Pairs output keys with pointers into d, which are used just below while d is alive. A new
  // int32_t field needs one more line here; a field of another type does not fit the pointer.
  const std::pair<const char*, const int32_t*> ints[] = {
      {"bottom2RedMin", &d.bottom2RedMin},
      {"bottom2RedMax", &d.bottom2RedMax},
      {"bottom2RedChance", &d.bottom2RedChance},
      {"bottom2BlackMin", &d.bottom2BlackMin},
      {"bottom2BlackMax", &d.bottom2BlackMax},
      {"bottom2BlackChance", &d.bottom2BlackChance},
      {"bottom2GoldenMin", &d.bottom2GoldenMin},
      {"bottom2GoldenMax", &d.bottom2GoldenMax},
      {"bottom2GoldenChance", &d.bottom2GoldenChance},
      {"bottom2BlossomMin", &d.bottom2BlossomMin},
      {"bottom2BlossomMax", &d.bottom2BlossomMax},
      {"bottom2BlossomChance", &d.bottom2BlossomChance},
      {"bottom2VolcanoMin", &d.bottom2VolcanoMin},
      {"bottom2VolcanoMax", &d.bottom2VolcanoMax},
      {"bottom2VolcanoChance", &d.bottom2VolcanoChance},
      {"bottom2FireSpawnPosTop", &d.bottom2FireSpawnPosTop},
      {"bottom2FireSpawnPosBot", &d.bottom2FireSpawnPosBot},
  };
  for (auto& [name, v] : ints) j[name] = *v;
  j["bottom2Fire"] = d.bottom2Fire;
  j["myBonusCardChance"] = Number(d.myBonusCardChance);
  // Created as an array so that a level without flowers shows [] and not null; the two card lists
  // below do the same.
  ordered_json flowers = ordered_json::array();
  for (auto& f : d.mySTable.flowers)
    flowers.push_back({{"showCount", f.showCount}, {"myBonusAmount", Number(f.myBonusAmount)}});
  j["mySTable"] = {{"myWinBonus", Number(d.mySTable.myWinBonus)},
                   {"myNewWinnBonus", Number(d.mySTable.myNewWinnBonus)},
                   {"myTimeBonusCap", Number(d.mySTable.myTimeBonusCap)},
                   {"myTimeBonusFactor", Number(d.mySTable.myTimeBonusFactor)},
                   {"myBonusCardBonus", Number(d.mySTable.myBonusCardBonus)},
                   {"myBonusStart", Number(d.mySTable.myBonusStart)},
                   {"myMarginMod", Number(d.mySTable.myMarginMod)},
                   {"flowers", flowers}};
  ordered_json cards = ordered_json::array(), stock = ordered_json::array();
  for (size_t i = 0; i < d.myCardPost.size(); ++i) cards.push_back(Card(d.myCardPost[i], i));
  for (size_t i = 0; i < d.bottom2Data.size(); ++i) stock.push_back(Card(d.bottom2Data[i], i));
  // Counts the cards of myCardPost alone; those in bottom2Data are not included.
  j["cardCount"] = d.myCardPost.size();
  j["myCardPost"] = cards;
  j["bottom2Data"] = stock;
  return j;
}

int Show(std::vector<std::string> args) {
  Cipher c = TakeCipher(args);
  Usage(args, 1, "level show FILE [--key KEY] [--iv IV]");
  auto d = LevelFile::Load(args[0], c.key, c.iv);
  ordered_json j;
  j["file"] = args[0];
  // update appends the record's keys after "file", which therefore stays first in the output.
  j.update(Record(d));
  return Print(j);
}

int Decode(std::vector<std::string> args) {
  Cipher c = TakeCipher(args);
  // Has to be taken before Usage, or the option and its value would count as extra arguments.
  std::string out = TakeOption(args, "--out");
  Usage(args, 1, "level decode FILE [--out XML] [--key KEY] [--iv IV]");
  std::string xml = LevelFile::Decrypt(ReadWhole(args[0]), c.key, c.iv, args[0]);
  // With --out the XML goes to the file byte for byte and just its size is printed. Without it the
  // XML becomes a JSON string, in which Print replaces invalid UTF-8, so --out is the way to get
  // the exact bytes.
  if (!out.empty()) {
    WriteWhole(out, xml);
    return Print({{"file", args[0]}, {"out", out}, {"bytes", xml.size()}});
  }
  return Print({{"file", args[0]}, {"xml", xml}});
}

int Encode(std::vector<std::string> args) {
  Cipher c = TakeCipher(args);
  Usage(args, 2, "level encode XML OUT [--key KEY] [--iv IV]");
  std::string xml = ReadWhole(args[0]);
  auto d = LevelFile::ParseXml(xml, args[0]);  // refuse to encipher what the game could not read
  // Enciphers xml, not a rewritten d, so the layout of the source text is kept. d supplies nothing
  // but the card count below.
  std::string bytes = LevelFile::Encrypt(xml, c.key, c.iv);
  WriteWhole(args[1], bytes);
  return Print({{"file", args[0]}, {"out", args[1]}, {"bytes", bytes.size()}, {"cardCount", d.myCardPost.size()}});
}

// The usage text also stands in Show, and likewise in Decode and Encode for their commands, so a
// new option must be added in both places.
CommandRegistrar gShow("level show", "level show FILE [--key KEY] [--iv IV]", [](const auto& a) { return Show(a); });
CommandRegistrar gDecode("level decode", "level decode FILE [--out XML] [--key KEY] [--iv IV]",
                         [](const auto& a) { return Decode(a); });
CommandRegistrar gEncode("level encode", "level encode XML OUT [--key KEY] [--iv IV]",
                         [](const auto& a) { return Encode(a); });

}  // namespace
}  // namespace tools::data
