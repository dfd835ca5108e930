// The editor's text file, its snap and picture rules, and the conversion to level records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/data/EditorLevelText.h"

namespace game {
namespace {
namespace fs = std::filesystem;

TEST(EditorLevelText, SnapKeepsTheSignAndRoundsHalfStepsAway) {
  // The size is divided by the step, rounded and multiplied back, then the sign returns: 1.25 /
  // 0.5 = 2.5 goes to 3 and gives 1.5, while 137 / 25 = 5.48 goes to 5 and gives 125. A step of
  // zero or less leaves the coordinate as it is.
  struct Case {
    float c, step, snapped;
  } cases[] = {{1.26f, 0.5f, 1.5f}, {-1.24f, 0.5f, -1.0f},   {1.25f, 0.5f, 1.5f},  {-0.26f, 0.5f, -0.5f},
               {0.24f, 0.5f, 0.0f}, {137.0f, 25.0f, 125.0f}, {-0.3f, 0.0f, -0.3f}, {7.0f, -1.0f, 7.0f}};
  for (const Case& k : cases) EXPECT_FLOAT_EQ(SnapToStep(k.c, k.step), k.snapped) << k.c << " by " << k.step;
}

TEST(EditorLevelText, StockPictureByRankAndSuit) {
  // A fixed card is suit * 13 + rank - 1, so rank 12 of suit 1 is 13 + 11 = 24. With only the suit
  // fixed it is 53 + suit, so suit 2 gives 55. Without a fixed suit the answer is 52, even when
  // the rank is known.
  struct Case {
    const char *number, *color;
    int picture;
  } cases[] = {{"Range", "2", 55}, {"1", "0", 0},      {"13", "3", 51},    {"Range", "Range", 52},
               {"", "", 52},       {"5", "Range", 52}, {"Range", "0", 53}, {"12", "1", 24}};
  for (const Case& k : cases) EXPECT_EQ(StockPictureIndex(k.number, k.color), k.picture) << k.number << "/" << k.color;
}

TEST(EditorLevelText, ReadsAndWritesTheTwoLinesKeepingTheKeyOrderOfTheFile) {
  const std::string text =
      "CardData:0#Pos@(12.5, -130, 0)#Layer@2#Angle@-15#Show@AddCoin#Bottom2@None#Color@Range#Number@7#CardSkill@None#|"
      "0#Layer@0#Angle@0#Show@None#Bottom2@Golden#Color@3#Number@#Pos@(0, 0, 0)#CardSkill@Bomb#|"
      "\nBottom2:Golden@Range@Range|None@1@0|Red@@|";
  EditorLevelText t = EditorLevelText::Parse(text);
  ASSERT_EQ(t.cards.size(), 2u);
  // Pos comes first in one card and near the end in the other. Entries are kept as an ordered
  // list, which is what lets the text be written back unchanged.
  EXPECT_EQ(t.cards[0].entries.front().first, "Pos");
  EXPECT_EQ(t.cards[0].Get(CardDicKey::Number), "7");
  // A key with nothing after its @ is accepted and keeps its empty value; the empty rank and suit
  // of the third stock card work alike.
  EXPECT_EQ(t.cards[1].Get(CardDicKey::Number), "");
  EXPECT_EQ(t.cards[1].Get(CardDicKey::CardSkill), "Bomb");
  ASSERT_EQ(t.stock.size(), 3u);
  EXPECT_EQ(t.stock[1], (EditorStockCard{CardSkillType::None, "1", "0"}));
  EXPECT_EQ(t.stock[2], (EditorStockCard{CardSkillType::Red, "", ""}));
  EXPECT_EQ(t.Write(), text);
  // Windows line ends and blank lines are no fault.
  std::string crlf = "\r\n" + text.substr(0, text.find('\n')) + "\r\n\r\n" + text.substr(text.find('\n') + 1) + "\r\n";
  // The line ends and blank lines are not kept: the output is the plain form again.
  EXPECT_EQ(EditorLevelText::Parse(crlf).Write(), text);
}

TEST(EditorLevelText, BadInputNamesItsLineAndPieceAndLoadsNothing) {
  const std::string good = "0#Layer@0#Pos@(0, 0, 0)#|";
  struct Case {
    std::string text, where, why;
  } cases[] = {
      {"CardData:" + good + "\nHello", "line 2 \"Hello\"", "neither"},
      {"CardData:" + good + "0#Layer@0#Show@Dragon#Pos@(50, 0, 0)#|", "line 1, card 2", "Show \"Dragon\""},
      {"CardData:0#Layer@1#Pos@(1, two, 0)#|", "line 1, card 1", "not a position"},
      {"CardData:0#Layer@1#Pos@(1, 2)#|", "line 1, card 1", "not a position"},
      {"CardData:" + good + good, "line 1, card 2", "repeats card 1"},
      {"CardData:0#Layer@-1#Pos@(0, 0, 0)#|", "card 1", "Layer \"-1\""},
      {"CardData:0#Colour@1#Pos@(0, 0, 0)#|", "card 1", "unknown key \"Colour\""},
      {"CardData:0#Layer@0#Layer@1#Pos@(0, 0, 0)#|", "card 1", "twice"},
      {"CardData:0#Layer0#Pos@(0, 0, 0)#|", "card 1", "key@value"},
      {"CardData:0#Number@14#Pos@(0, 0, 0)#|", "card 1", "Number \"14\""},
      {"CardData:0#Layer@0#|", "card 1", "no Pos"},
      {"CardData:Layer@0#Pos@(0, 0, 0)#|", "card 1", "0#"},
      {"CardData:" + good + "\nBottom2:None@1@0|Fire@Range@Range|", "line 2, stock card 2", "\"Fire\""},
      {"CardData:" + good + "\nBottom2:None@1|", "line 2, stock card 1", "kind@rank@suit"},
      {"CardData:" + good + "\nBottom2:None@1@4|", "line 2, stock card 1", "suit \"4\""},
      {"CardData:" + good + "\nCardData:" + good, "line 2", "second CardData"},
  };
  // Place and reason are looked for separately, so the wording between them may change. A text
  // that is accepted is reported and the loop goes on with the rest.
  for (const Case& k : cases) {
    try {
      EditorLevelText::Parse(k.text);
      ADD_FAILURE() << "accepted: " << k.text;
    } catch (const EditorLevelError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find(k.where), std::string::npos) << m;
      EXPECT_NE(m.find(k.why), std::string::npos) << m;
    }
  }
}

// A card as the editor would hold it, with rank and suit left open as "Range"; tests overwrite the
// entries they care about. No Bottom2 entry is set, so the conversion has to manage without one.
EditorCardMap MapCard(const std::string& pos, int layer, const std::string& show = "None",
                      const std::string& skill = "None", const std::string& angle = "0") {
  EditorCardMap m;
  m.Set(CardDicKey::Layer, std::to_string(layer));
  m.Set(CardDicKey::Angle, angle);
  m.Set(CardDicKey::Show, show);
  m.Set(CardDicKey::Color, "Range");
  m.Set(CardDicKey::Number, "Range");
  m.Set(CardDicKey::Pos, pos);
  m.Set(CardDicKey::CardSkill, skill);
  return m;
}

TEST(EditorLevelText, ConversionScalesPositionsAndCoversTheDeeperLayerItOverlaps) {
  EditorLevelText t;
  // Card 1 lies 25 across and 30 up from card 0 and close to card 3 as well, so it overlaps both.
  // Card 2 is 300 away and overlaps nothing.
  t.cards = {MapCard("(0, -130, 0)", 3), MapCard("(25, -100, 0)", 0, "AddCoin", "None", "30"),
             MapCard("(300, 0, 0)", 1, "Fish_Big"), MapCard("(20, -130, 0)", 3, "None", "Cobweb")};
  t.cards[0].Set(CardDicKey::Number, "12");
  t.cards[0].Set(CardDicKey::Color, "1");
  t.stock = {{CardSkillType::Golden, "Range", "Range"}, {CardSkillType::None, "1", "3"}};
  MyGameData templ;
  templ.entryGameCoin = 4321;
  // Deliberately not the number of stock cards, which is two, so the check below can tell the
  // template's count from a computed one.
  templ.bottom2CardCount = 1;
  MyGameData d = EditorToLevel(t, &templ);
  EXPECT_EQ(d.entryGameCoin, 4321);
  ASSERT_EQ(d.myCardPost.size(), 4u);
  EXPECT_FLOAT_EQ(d.myCardPost[0].pos.x, 0);
  // Editor units are a hundredth of a level unit: -130 becomes -1.3. The layer number becomes z.
  EXPECT_FLOAT_EQ(d.myCardPost[0].pos.y, -1.3f);
  EXPECT_FLOAT_EQ(d.myCardPost[0].pos.z, 3);
  // Rank 12 and suit 1 of the editor text.
  EXPECT_EQ(d.myCardPost[0].myCardFaceValue, FaceValue::Queen);
  EXPECT_EQ(d.myCardPost[0].cardColor, Suit::Heart);
  // Layer 0 lies on the layer 3 cards it overlaps; cards of one layer never cover each other.
  EXPECT_EQ(d.myCardPost[1].downCards, (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(d.myCardPost[0].upCards, (std::vector<int32_t>{1}));
  EXPECT_TRUE(d.myCardPost[2].downCards.empty());
  EXPECT_TRUE(d.myCardPost[2].upCards.empty());
  EXPECT_NEAR(d.myCardPost[1].rot.EulerAngles().z, 30, 1e-3);
  // In card order: no mark, AddCoin, Fish_Big, and the skill Cobweb. Show and CardSkill both end
  // in the one card type a level has.
  const CardType kinds[] = {CardType::Normal, CardType::NormalBonus, CardType::HazardShark, CardType::HazardTrap};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d.myCardPost[size_t(i)].myCardType, kinds[i]) << i;
  ASSERT_EQ(d.bottom2Data.size(), 2u);
  EXPECT_EQ(d.bottom2Data[0].myCardType, CardType::TikiGolden);
  EXPECT_EQ(d.bottom2Data[1].myCardFaceValue, FaceValue::Ace);
  EXPECT_EQ(d.bottom2Data[1].cardColor, Suit::Diamond);
  EXPECT_EQ(d.bottom2CardCount, 1) << "the template's stock count stays";
  t.stock.resize(12);
  // One less than the stock: 12 cards give 11.
  EXPECT_EQ(EditorToLevel(t).bottom2CardCount, 11) << "without a template every stock card drawn is dealt";

  // And back: the editor form of the converted level gives the same level again.
  MyGameData again = EditorToLevel(EditorLevelText::Parse(LevelToEditor(d).Write()), &d);
  // Positions are compared exactly, so -1.3 must go out as -130 and come back as the same float.
  // The text holds no cover lists; the upCards are worked out again from position and layer.
  for (size_t i = 0; i < d.myCardPost.size(); ++i) {
    EXPECT_EQ(again.myCardPost[i].pos, d.myCardPost[i].pos) << i;
    EXPECT_EQ(again.myCardPost[i].upCards, d.myCardPost[i].upCards) << i;
    EXPECT_EQ(again.myCardPost[i].myCardType, d.myCardPost[i].myCardType) << i;
  }
}

TEST(EditorLevelText, ConversionRefusesWhatALevelCannotCarry) {
  EditorLevelText coinBomb;
  // Coin and bomb would each need the card type, and a level card has only one.
  coinBomb.cards = {MapCard("(0, 0, 0)", 0, "AddCoin", "Bomb")};
  EXPECT_THROW(EditorToLevel(coinBomb), EditorLevelError);
  // A text without cards is refused as well.
  EXPECT_THROW(EditorToLevel(EditorLevelText{}), EditorLevelError);
  MyGameData wild;
  // The first card is an ordinary one, so the message has to count to the second; cards are
  // numbered from 1 although the index is 1.
  wild.myCardPost.resize(2);
  wild.myCardPost[1].myCardType = CardType::Wild;
  try {
    LevelToEditor(wild);
    ADD_FAILURE() << "a Wild card has no editor choice";
  } catch (const EditorLevelError& e) {
    EXPECT_NE(std::string(e.what()).find("card 2"), std::string::npos) << e.what();
  }
}

TEST(EditorLevelText, AFailedSaveLeavesTheOldFileWhole) {
  fs::path dir = fs::path(TP_BINARY_DIR) / "test-output" / "editor-save";
  // The blocker made below would survive into the next run and stop the first write. Removing it
  // all also means the Level folder is missing, so the write has to create it.
  fs::remove_all(dir);
  fs::path file = dir / "Level" / "7.txt";
  WriteFileReplacing(file, "first");
  WriteFileReplacing(file, "second");
  // Opens the file anew on each call, so it sees what is on disk now.
  auto read = [&] {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  EXPECT_EQ(read(), "second");
  // The temporary file cannot be made: the write fails and the file stays as it was.
  fs::create_directories(fs::path(file.string() + ".tmp") / "blocker");
  // The name with .tmp is now a folder with something in it, so it can neither be opened as a file
  // nor be removed like one.
  EXPECT_THROW(WriteFileReplacing(file, "third, cut short"), std::runtime_error);
  EXPECT_EQ(read(), "second");
}

}  // namespace
}  // namespace game
