// Level files: the files .NET wrote, our writer against them, round trips of every value kind,
// the XML rules and the ways a file can be broken.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "game/data/LevelFile.h"

namespace game {
namespace {
namespace fs = std::filesystem;

// Holds a001, the enciphered level, and a001.xml, the same level in plain text. Having both lets
// the cipher and the XML be tested apart.
const fs::path kDotnet = fs::path(TP_FIXTURES_DIR) / "dotnet";

// Binary, because the results are compared byte for byte. A file that can't be opened gives an
// empty string, which the comparisons then show.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Brings the angle into the range above -180 up to 180, so that a tilt of -90 read back as 270
// compares as -90.
float TiltOf(const tp::Quat& q) {
  float z = q.EulerAngles().z;
  return z > 180 ? z - 360 : z;
}

TEST(LevelFile, ReadsTheLevelDotnetWrote) {
  MyGameData d = LevelFile::Load(kDotnet / "a001");
  EXPECT_EQ(d.entryGameCoin, 1200);
  EXPECT_EQ(d.timeStarR, 90);
  EXPECT_EQ(d.Bottom2CardCount(), 20);
  MyGameData defaults;
  // Compared with a fresh record instead of a named value, so the test holds if the default
  // changes along with the file.
  EXPECT_EQ(d.mySlot1PowerUp, defaults.mySlot1PowerUp);
  EXPECT_EQ(d.myUBMLevelCost, 0.5f);
  EXPECT_EQ(d.bottom2VolcanoChance, 5);
  EXPECT_EQ(d.bottom2FireSpawnPosBot, 3);
  EXPECT_FALSE(d.bottom2Fire);
  EXPECT_EQ(d.myBonusCardChance, 10.0f);
  EXPECT_EQ(d.mySTable.MyWinningBonus(), 60.0f);
  EXPECT_EQ(d.mySTable.myTimeBonusCap, 40.0f);
  EXPECT_EQ(d.mySTable.myTimeBonusFactor, 0.5f);
  EXPECT_EQ(d.mySTable.myBonusCardBonus, 5.0f);
  EXPECT_EQ(d.mySTable.flowers, (std::vector<Flower>{{2, 10}, {4, 20}, {6, 30}}));
  ASSERT_EQ(d.myCardPost.size(), 28u);
  // Faces and suits both go round in fives: card 7 has face King and suit 2. Only card 20 differs
  // in type.
  const FaceValue faces[] = {FaceValue::Seven, FaceValue::Joker, FaceValue::King, FaceValue::Ace, FaceValue::Queen};
  for (int i = 0; i < 28; ++i) {
    const auto& c = d.myCardPost[i];
    EXPECT_EQ(c.myCardFaceValue, faces[i % 5]) << i;
    EXPECT_EQ(static_cast<int>(c.cardColor), i % 5) << i;
    EXPECT_EQ(c.myCardType, i == 20 ? CardType::NormalBonus : CardType::Normal) << i;
    // Every seventh card from the fourth on.
    const bool rotated = i == 3 || i == 10 || i == 17 || i == 24;
    // The angle is computed back from a quaternion, so it is only near 30.
    EXPECT_NEAR(TiltOf(c.rot), rotated ? 30.0f : 0.0f, 1e-3f) << i;
  }
  EXPECT_TRUE(d.myCardPost[0].downCards.empty());
  // upCards are the cards lying on this one, by index: cards 3 and 4 cover card 0, which itself
  // covers nothing.
  EXPECT_EQ(d.myCardPost[0].upCards, (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(d.myCardPost[27].upCards, std::vector<int32_t>{});
  EXPECT_TRUE(d.bottom2Data.empty());
}

// Checks the cipher and the removal of its padding without the XML reader, so a failure here
// points at the decryption alone.
TEST(LevelFile, DeciphersToTheDotnetPlaintext) {
  EXPECT_EQ(LevelFile::Decrypt(ReadFile(kDotnet / "a001"), LevelFile::DefaultKey(), LevelFile::DefaultVector()),
            ReadFile(kDotnet / "a001.xml"));
}

TEST(LevelFile, WritesTheBytesDotnetWrites) {
  const std::string xml = ReadFile(kDotnet / "a001.xml");
  const std::string ours = LevelFile::WriteXml(LevelFile::ParseXml(xml));
  // Equality of the text fixes the order of elements, the white space and the way each number is
  // printed, not just the values.
  EXPECT_EQ(ours, xml);
  // With the same key, vector and text the cipher gives the same bytes, so the written file can be
  // compared whole.
  EXPECT_EQ(LevelFile::Encrypt(ours, LevelFile::DefaultKey(), LevelFile::DefaultVector()), ReadFile(kDotnet / "a001"));
}

bool SameFloat(float a, float b) {
  // Plain == fails for NaN against NaN and takes 0 and -0 as equal. Here two NaNs match, and the
  // two zeros do not.
  return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

TEST(LevelFile, RoundTripsEveryValueKind) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  MyGameData d;
  // The two ends of the int range are where reading a number would overflow first.
  d.entryGameCoin = std::numeric_limits<int32_t>::min();
  d.timeStarR = std::numeric_limits<int32_t>::max();
  // Zero differs from the default of 8, so a field lost on the way would show.
  d.bottom2CardCount = 0;
  d.mySlot1PowerUp = PowerUp::PowerUpType::None;
  d.mySlot2PowerUp = PowerUp::PowerUpType::ShowNTell | PowerUp::PowerUpType::ASongOfIceAndFire;
  // 4095 is the twelve lowest bits all set, so every flag name has to be written and read. The
  // next bit, 4096, is refused in the test below.
  d.mySlot3PowerUp = static_cast<PowerUp::PowerUpType>(4095);
  d.moreBottom2BaseMultiOfLevelCost = inf;
  d.moreBottom2AddMultiOfLevelCost = -inf;
  d.myUBMLevelCost = nan;
  d.myUAMOLevelCost = -0.0f;
  // Rounds to the smallest float above zero, which comes back as 0 if too few digits are written
  // or small values are flushed.
  d.myBonusCardChance = 1e-45f;
  d.bottom2Fire = true;
  d.bottom2GoldenChance = -7;
  d.mySTable.myNewWinnBonus = 3.4028235e38f;
  // Has no exact binary form, so it returns unchanged only if enough digits are written.
  d.mySTable.myMarginMod = 0.1f;
  d.mySTable.flowers = {{-1, 0.333333343f}};
  const CardType kinds[] = {CardType::Normal,
                            CardType::Wild,
                            CardType::NormalBonus,
                            CardType::HazardTrap,
                            CardType::HazardSeaweedSurprise,
                            CardType::HazardDynamite,
                            CardType::HazardShark,
                            CardType::HazardSharkBait,
                            CardType::HazardBigWave,
                            CardType::TikiRed,
                            CardType::TikiBlack,
                            CardType::TikiGolden,
                            CardType::TikiBlossom,
                            CardType::TikiVolcano,
                            CardType::HazardIce,
                            CardType::TikiFire,
                            CardType::HazardMultiLock,
                            CardType::HazardCrystal,
                            CardType::Volcano,
                            CardType::None};
  // Twenty cards use each kind once, the faces 0 to 13 and the suits 0 to 4.
  for (int i = 0; i < 20; ++i) {
    MyCardData c;
    // Mixes fractions, large negative numbers and, on card 5, a NaN.
    c.pos = {i * 0.1f, -i * 1e10f, i == 5 ? nan : static_cast<float>(i)};
    c.rot = tp::Quat::Euler(0, 0, i * 17.5f);
    // Every third card has an empty list and the others hold -5. Card 19 names card 20 in upCards,
    // which doesn't exist. The file layer keeps such indices as they are; checking them is not its
    // task.
    c.downCards = i % 3 ? std::vector<int32_t>{i - 1, -5} : std::vector<int32_t>{};
    c.upCards = {i + 1};
    c.myCardType = kinds[i];
    c.myCardFaceValue = static_cast<FaceValue>(i % 14);
    c.cardColor = static_cast<Suit>(i % 5);
    d.myCardPost.push_back(c);
  }
  // Stock cards use the same record as table cards, so two of those are reused: 13 is TikiVolcano
  // and 4 is HazardSeaweedSurprise.
  d.bottom2Data = {d.myCardPost[13], d.myCardPost[4]};

  // Not the default key and vector, so the round trip also shows that the ones passed in are used
  // on both sides.
  const std::string file = LevelFile::Encrypt(LevelFile::WriteXml(d), "some-other-key!!", "vector12");
  MyGameData r = LevelFile::Decode(file, "x001", "some-other-key!!", "vector12");

  EXPECT_EQ(r.entryGameCoin, d.entryGameCoin);
  EXPECT_EQ(r.timeStarR, d.timeStarR);
  EXPECT_EQ(r.bottom2CardCount, 0);
  EXPECT_EQ(r.mySlot1PowerUp, d.mySlot1PowerUp);
  EXPECT_EQ(r.mySlot2PowerUp, d.mySlot2PowerUp);
  EXPECT_EQ(r.mySlot3PowerUp, d.mySlot3PowerUp);
  // These go through SameFloat because they include NaN, both infinities and -0. Only the first
  // pair names its type; the braces after it follow from that.
  for (auto [a, b] : {std::pair{r.moreBottom2BaseMultiOfLevelCost, d.moreBottom2BaseMultiOfLevelCost},
                      {r.moreBottom2AddMultiOfLevelCost, d.moreBottom2AddMultiOfLevelCost},
                      {r.myUBMLevelCost, d.myUBMLevelCost},
                      {r.myUAMOLevelCost, d.myUAMOLevelCost},
                      {r.myBonusCardChance, d.myBonusCardChance},
                      {r.mySTable.myNewWinnBonus, d.mySTable.myNewWinnBonus},
                      {r.mySTable.myMarginMod, d.mySTable.myMarginMod}})
    EXPECT_TRUE(SameFloat(a, b)) << a << " vs " << b;
  EXPECT_TRUE(r.bottom2Fire);
  EXPECT_EQ(r.bottom2GoldenChance, -7);
  EXPECT_EQ(r.mySTable.flowers, d.mySTable.flowers);
  ASSERT_EQ(r.myCardPost.size(), 20u);
  for (int i = 0; i < 20; ++i) {
    const auto &a = r.myCardPost[i], &b = d.myCardPost[i];
    EXPECT_TRUE(SameFloat(a.pos.x, b.pos.x) && SameFloat(a.pos.y, b.pos.y) && SameFloat(a.pos.z, b.pos.z)) << i;
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1. It
    // is only near 1 because the rotation is read back from the angles.
    EXPECT_NEAR(std::fabs(tp::Quat::Dot(a.rot, b.rot)), 1.0f, 1e-5f) << i;
    EXPECT_EQ(a.downCards, b.downCards) << i;
    EXPECT_EQ(a.upCards, b.upCards) << i;
    EXPECT_EQ(a.myCardType, b.myCardType) << i;
    EXPECT_EQ(a.myCardFaceValue, b.myCardFaceValue) << i;
    EXPECT_EQ(a.cardColor, b.cardColor) << i;
  }
  ASSERT_EQ(r.bottom2Data.size(), 2u);
  EXPECT_EQ(r.bottom2Data[0].myCardType, CardType::TikiVolcano);
  EXPECT_EQ(r.bottom2Data[1].myCardType, CardType::HazardSeaweedSurprise);
}

TEST(LevelFile, RefusesToWriteValuesTheFormatCannotName) {
  MyGameData d;
  // The first bit above the named flags. A value without a name makes the writer throw, so no file
  // is produced that the reader would refuse.
  d.mySlot1PowerUp = static_cast<PowerUp::PowerUpType>(4096);
  EXPECT_THROW(LevelFile::WriteXml(d), LevelFileError);
  MyGameData e;
  e.myCardPost.resize(1);
  // Faces run from 0 to 13, so 14 is the first without a name.
  e.myCardPost[0].myCardFaceValue = static_cast<FaceValue>(14);
  EXPECT_THROW(LevelFile::WriteXml(e), LevelFileError);
}

// A small level: the required elements around the given body fragments.
std::string Level(const std::string& fields, const std::string& card = "<downCards/><upCards/>",
                  const std::string& table = "<flowers/>") {
  // An argument for card or table replaces the default completely. It has to bring its own
  // downCards, upCards or flowers, unless their absence is what is being tested.
  return "<?xml version=\"1.0\"?><MyGameData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" + fields +
         "<mySTable>" + table + "</mySTable><myCardPost><MyCardData>" + card +
         "</MyCardData></myCardPost><bottom2Data/></MyGameData>";
}

TEST(LevelFile, ReadsTheXmlRules) {
  // Absent fields keep their defaults, unknown elements are skipped, order is free.
  MyGameData d = LevelFile::ParseXml(
      "<MyGameData><bottom2Data/><myCardPost><Junk/><MyCardData><myCardType>HazardShark</myCardType>"
      "<upCards><int> 2 </int><other>9</other><int>1</int></upCards><downCards></downCards></MyCardData>"
      "</myCardPost><unknown><entryGameCoin>5</entryGameCoin></unknown>"
      "<mySTable><flowers><Flower><myBonusAmount>1.5E1</myBonusAmount></Flower></flowers>"
      "<MyBaseWinningBonus>7</MyBaseWinningBonus><MyBaseBonusStart>-INF</MyBaseBonusStart></mySTable>"
      "<timeStarR>+12</timeStarR><mySlot2PowerUp> Hook \n\tSunShine None</mySlot2PowerUp></MyGameData>");
  // The only entryGameCoin in the text sits inside an unknown element, which is skipped with all
  // it holds, so the default of 3000 stays.
  EXPECT_EQ(d.entryGameCoin, 3000);
  EXPECT_EQ(d.timeStarR, 12);
  EXPECT_EQ(d.bottom2CardCount, 8);
  // Names are split at any white space, line breaks and tabs included, and None adds no bit.
  EXPECT_EQ(d.mySlot2PowerUp, PowerUp::PowerUpType::Hook | PowerUp::PowerUpType::SunShine);
  EXPECT_EQ(d.mySlot3PowerUp, PowerUp::PowerUpType::MagicEye);
  // Two bonus fields have other names in the file: MyBaseWinningBonus fills this one and
  // MyBaseBonusStart the next.
  EXPECT_EQ(d.mySTable.myWinBonus, 7.0f);
  EXPECT_EQ(d.mySTable.myBonusStart, -std::numeric_limits<float>::infinity());
  EXPECT_EQ(d.mySTable.myMarginMod, 1.0f);
  // The flower had no showCount, so that is 0; 1.5E1 is 15.
  EXPECT_EQ(d.mySTable.flowers, (std::vector<Flower>{{0, 15}}));
  ASSERT_EQ(d.myCardPost.size(), 1u);
  // Compared as a number to hold the value of the enum member as well as its name.
  EXPECT_EQ(static_cast<int>(d.myCardPost[0].myCardType), 6);
  // The spaces around 2 are ignored and the element other is skipped. The order of the file is
  // kept, not sorted.
  EXPECT_EQ(d.myCardPost[0].upCards, (std::vector<int32_t>{2, 1}));
  EXPECT_TRUE(d.myCardPost[0].downCards.empty());
  EXPECT_EQ(d.myCardPost[0].myCardFaceValue, FaceValue::Joker);
}

TEST(LevelFile, EulerAnglesReplaceTheRotationOnlyWhenReadAfterIt) {
  // z and w are the sine and cosine of half the tilt: 0.2588 and 0.9659 belong to 15 degrees, so
  // to a tilt of 30. Elements are applied in the order read. Angles that come last win with 45,
  // and angles that come first are overwritten, which leaves 30. Angles alone are enough.
  struct Case {
    const char* rot;
    float tilt;
  } cases[] = {
      {"<x>0</x><y>0</y><z>0.258819044</z><w>0.9659258</w>", 30},
      {"<x>0</x><y>0</y><z>0</z><w>1</w><eulerAngles><x>0</x><y>0</y><z>45</z></eulerAngles>", 45},
      {"<eulerAngles><z>45</z></eulerAngles><x>0</x><y>0</y><z>0.258819044</z><w>0.9659258</w>", 30},
      {"<eulerAngles><z>-90</z></eulerAngles>", -90},
  };
  for (auto& c : cases) {
    MyGameData d = LevelFile::ParseXml(Level("", std::string("<rot>") + c.rot + "</rot><downCards/><upCards/>"));
    EXPECT_NEAR(TiltOf(d.myCardPost[0].rot), c.tilt, 1e-3f) << c.rot;
  }
}

TEST(LevelFile, BrokenXmlNamesTheFileAndWhatIsWrong) {
  // The message is only a part of the whole text, so some rows check the file name, some the path
  // and some the value. List items in a path count from 0. 2147483648 is one above the int range.
  // Floats take a point and INF, but not a comma or inf. The spaces that a number may have around
  // it are refused in an enum name.
  struct Case {
    std::string xml;
    std::string message;
  } cases[] = {
      {Level("<entryGameCoin>12x</entryGameCoin>"), "lvl: MyGameData/entryGameCoin: '12x' is not an int"},
      {Level("<entryGameCoin/>"), "MyGameData/entryGameCoin: '' is not an int"},
      {Level("<timeStarR>2147483648</timeStarR>"), "MyGameData/timeStarR: '2147483648' is not an int"},
      {Level("<myUBMLevelCost>1,5</myUBMLevelCost>"), "MyGameData/myUBMLevelCost: '1,5' is not a float"},
      {Level("<myUBMLevelCost>inf</myUBMLevelCost>"), "'inf' is not a float"},
      {Level("<bottom2Fire>yes</bottom2Fire>"), "MyGameData/bottom2Fire: 'yes' is not a boolean"},
      {Level("<mySlot1PowerUp>SunShine Bogus</mySlot1PowerUp>"), "MyGameData/mySlot1PowerUp: 'SunShine Bogus'"},
      {Level("", "<downCards/><upCards/><myCardFaceValue>seven</myCardFaceValue>"),
       "MyGameData/myCardPost/MyCardData[0]/myCardFaceValue: 'seven' is not a member of FaceValue"},
      {Level("", "<downCards/><upCards/><myCardType>Bomb</myCardType>"), "'Bomb' is not a member of CardType"},
      {Level("", "<downCards/><upCards/><cardColor> Heart</cardColor>"), "' Heart' is not a member of Suit"},
      {Level("", "<pos><y>1e</y></pos><downCards/><upCards/>"), "MyGameData/myCardPost/MyCardData[0]/pos/y: '1e'"},
      {Level("", "<downCards><int>1.0</int></downCards><upCards/>"), "MyCardData[0]/downCards/int: '1.0'"},
      {Level("", "<upCards/>"), "MyGameData/myCardPost/MyCardData[0]: missing required element downCards"},
      {Level("", "<downCards/>"), "missing required element upCards"},
      {Level("", "<downCards/><upCards/>", "<myWinBonus>1</myWinBonus>"),
       "MyGameData/mySTable: missing required element flowers"},
      {Level("", "<downCards/><upCards/>", "<flowers><Flower><showCount>x</showCount></Flower></flowers>"),
       "MyGameData/mySTable/flowers/Flower[0]/showCount: 'x'"},
      {"<MyGameData><mySTable><flowers/></mySTable><bottom2Data/></MyGameData>", "missing required element myCardPost"},
      {"<MyGameData><mySTable><flowers/></mySTable><myCardPost/></MyGameData>", "missing required element bottom2Data"},
      {"<MyGameData><myCardPost/><bottom2Data/></MyGameData>", "missing required element mySTable"},
      {"<MyGameData><entryGameCoin>1</entryGameCoin>", "lvl: malformed XML at offset"},
      {"", "lvl: malformed XML"},
      {"<Level/>", "the root element is 'Level', not MyGameData"},
      {"<MyGameData xmlns=\"urn:x\"/>", "namespace 'urn:x'"},
      // What a wrong key or vector leaves: garbage around well-formed markup.
      {"q]7!" + Level(""), "lvl: text before the root element /MyGameData"},
      {Level("") + "x", "lvl: text after the root element /MyGameData"},
      {Level("") + "<MyGameData/>", "lvl: a second root element /MyGameData after the root element /MyGameData"},
  };
  // Any exception other than LevelFileError leaves the loop and fails the test.
  for (auto& c : cases) {
    try {
      LevelFile::ParseXml(c.xml, "lvl");
      ADD_FAILURE() << "accepted: " << c.xml;
    } catch (const LevelFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(LevelFile, DamagedCiphertextNamesTheFile) {
  const std::string good = ReadFile(kDotnet / "a001");
  std::string flipped = good;
  // Changes the last byte of the last block. That block then deciphers to something else, and its
  // padding no longer fits.
  flipped.back() ^= 0x5a;
  // The whole file has 17608 bytes, 2201 blocks of 8, so three bytes less give 17605, which is no
  // multiple of 8. An empty file is refused by its length too. For the wrong key only the file
  // name is checked, because where the decoding fails depends on what comes out.
  struct Case {
    std::string bytes;
    std::string key;
    std::string message;
  } cases[] = {
      {good.substr(0, good.size() - 3), LevelFile::DefaultKey(), "a001: ciphertext length 17605"},
      {"", LevelFile::DefaultKey(), "a001: ciphertext length 0"},
      {flipped, LevelFile::DefaultKey(), "a001: wrong padding"},
      {good, "Kz7mWq2X-other", "a001: "},  // wrong key: bad padding, or at best bad XML
      {good, "short", "needs at least 8 characters"},
  };
  for (auto& c : cases) {
    try {
      LevelFile::Decode(c.bytes, "a001", c.key, LevelFile::DefaultVector());
      ADD_FAILURE() << c.message;
    } catch (const LevelFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // A file that isn't there raises the same error type as a damaged one.
  EXPECT_THROW(LevelFile::Load(kDotnet / "no-such-level"), LevelFileError);
}

// Damage anywhere in a real file gives a LevelFileError or a record, never another failure.
TEST(LevelFile, DamageAnywhereOnlyEverRaisesLevelFileError) {
  const std::string xml = ReadFile(kDotnet / "a001.xml");
  const std::string cipher = ReadFile(kDotnet / "a001");
  // Trying every position would take too long for little gain; steps of 13 still land in tags,
  // values and white space.
  for (size_t pos = 0; pos < xml.size(); pos += 13) {
    // The start of a tag, the start of an entity, a letter, a zero byte and a digit. The last can
    // leave valid XML with another value, so no throw is demanded.
    for (char c : {'<', '&', 'x', '\0', '9'}) {
      // A fresh copy each time, so exactly one byte is damaged.
      std::string bad = xml;
      bad[pos] = c;
      try {
        LevelFile::ParseXml(bad, "lvl");
      } catch (const LevelFileError&) {
        // expected for most positions; any other exception fails the test
      }
    }
  }
  // Cuts at block ends, so every length but 0 passes the length check and the padding or the XML
  // has to give the cut away. The full length is left out, since that file is good.
  for (size_t n = 0; n < cipher.size(); n += 8)
    EXPECT_THROW(LevelFile::Decode(cipher.substr(0, n), "a001", LevelFile::DefaultKey(), LevelFile::DefaultVector()),
                 LevelFileError)
        << n;
}

// Three digits are the least, filled with zeros: 7 gives a007. A longer number is written in full,
// so 1000 gives a1000.
TEST(LevelFile, NamesFilesWithAtLeastThreeDigits) {
  struct Case {
    const char* letter;
    int level;
    const char* name;
  } cases[] = {{"a", 7, "a007"}, {"a", 1, "a001"}, {"d", 123, "d123"}, {"a", 1000, "a1000"}, {"b", 42, "b042"}};
  for (auto& c : cases) EXPECT_EQ(LevelFile::FileName(c.letter, c.level), c.name);
}

}  // namespace
}  // namespace game
