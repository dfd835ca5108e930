// The tutorial through the real binary from a fresh save: level 1 won by a player who taps only
// what the guide points at (checking at every step that it points at something playable), and
// the wild, volcano and hazard guides met once and not again on a replay.
#include <algorithm>
#include <string>
#include <vector>

#include "SessionE2ESupport.h"
#include "TableE2ESupport.h"

namespace {

using namespace e2e;

// The tableau card in `slot` when the waste pile takes it now, else null.
const json* Playable(const json& table, int slot) {
  if (!table["current"].is_object()) return nullptr;
  for (const json& c : table["tableau"])
    if (c["slot"] == slot && c["faceUp"] == true && c["covered"] == false &&
        Adjacent(c["rank"], table["current"]["rank"]))
      return &c;
  return nullptr;
}

std::vector<int> PlayableSlots(const json& table) {
  std::vector<int> out;
  for (const json& c : table["tableau"])
    if (Playable(table, c["slot"])) out.push_back(c["slot"]);
  return out;
}

int Owned(Session& game, const std::string& item) {
  const json p = game.Ask("prefs get Props_" + item);
  return p.contains("int") ? p["int"].get<int>() : 0;
}

using GuideE2E = FolderE2E;

TEST_F(GuideE2E, LevelOneFromAFreshSaveIsWonByFollowingOnlyTheGuide) {
  Session game(dir / "save", "--seed 5");
  game.Ask("frames 1");
  game.Ask("advance 2.2");
  json s = game.Ask("state");
  ASSERT_EQ(s["scene"], "GameScene") << "the very first start goes to the table";
  ASSERT_EQ(s["table"]["level"], 1);

  std::vector<std::string> followed;  // the guide windows whose pointing was taken ("... stock" at the stock)
  double idle = 0;
  bool won = false;
  for (int step = 0; step < 400 && !won; ++step) {
    s = game.Ask("state");
    ASSERT_FALSE(HasWindow(s, "LoseUI")) << "lost after " << followed.size() << " taps";
    if (HasWindow(s, "WinUI")) {
      won = true;
      break;
    }
    const json& table = s["table"];
    const json g = s["guide"];
    const json target = g.is_object() ? g["target"] : json();
    if (target.is_object() && target.contains("slot")) {
      ASSERT_NE(Playable(table, target["slot"]), nullptr)
          << g["window"] << " points at a card that cannot be played: " << table.dump();
      ASSERT_FALSE(game.Ask("tap card " + std::to_string(target["slot"].get<int>())).contains("error"));
      game.Ask("advance 0.6");
    } else if (target.is_object() && target.contains("stock")) {
      EXPECT_TRUE(PlayableSlots(table).empty()) << g["window"] << " points at the stock while a card fits";
      ASSERT_FALSE(table["stock"].empty()) << "the guide points at an empty stock";
      ASSERT_FALSE(game.Ask("tap stock").contains("error"));
      game.Ask("advance 0.5");
    } else if (target.is_object() && target.contains("path")) {
      ASSERT_FALSE(game.Ask("tap ui " + target["path"].get<std::string>()).contains("error"));
      game.Ask("advance 0.5");
    } else {
      // Nothing pointed at: the cards are on their way, or the next hint is still to come.
      idle += 0.5;
      const double limit = table["tableau"].empty() ? 20 : 8;
      ASSERT_LT(idle, limit) << "the guide stopped pointing: " << s.dump();
      game.Ask("advance 0.5");
      continue;
    }
    idle = 0;
    followed.push_back(g["window"].get<std::string>() + (target.contains("stock") ? " stock" : ""));
  }
  ASSERT_TRUE(won) << "not won after " << followed.size() << " taps";
  const auto took = [&](const std::string& w) {
    return std::find(followed.begin(), followed.end(), w) != followed.end();
  };
  EXPECT_TRUE(took("GuideGreenPointUI")) << "the walkthrough's arrows were followed";
  EXPECT_TRUE(took("GuideGreenPointUI stock")) << "the walkthrough pointed at the stock when nothing fitted";
  EXPECT_TRUE(took("hint") || took("hint stock")) << "and after it the hint";
  EXPECT_EQ(game.Ask("prefs get OnePlayLevel1")["int"], 1);
}

// Plays a guided level as a player who taps what a guide points at and otherwise plays the first
// card that fits or turns the stock; returns the guide windows that came up in `seconds`.
std::vector<std::string> PlayAlong(Session& game, double seconds) {
  std::vector<std::string> seen;
  for (double t = 0; t < seconds; t += 0.5) {
    const json s = game.Ask("state");
    if (HasWindow(s, "WinUI") || HasWindow(s, "LoseUI")) break;
    const json& g = s["guide"];
    if (g.is_object() && std::find(seen.begin(), seen.end(), g["window"]) == seen.end()) seen.push_back(g["window"]);
    const json& table = s["table"];
    const json target = g.is_object() ? g["target"] : json();
    if (target.is_object() && target.contains("path")) {
      game.Ask("tap ui " + target["path"].get<std::string>());
    } else if (table.is_object() && table["gameStar"] == true && table["canClick"] == true) {
      const std::vector<int> fits = PlayableSlots(table);
      if (!fits.empty()) game.Ask("tap card " + std::to_string(fits.front()));
      else if (!table["stock"].empty()) game.Ask("tap stock");
    }
    game.Ask("advance 0.5");
  }
  return seen;
}

// The walkthrough is drawn on a layer above the ordinary windows: a window opened over it (the
// settings, the shop) hides it, bubble and arrows, and lets taps through to that window; it comes
// back once the window closes. Measured at 4:3, where the bubble lies over the windows' middle.
TEST_F(GuideE2E, AWindowOpenedOverTheWalkthroughHidesItUntilItCloses) {
  Session game(dir / "save", "--seed 5 --size 1024x768");
  game.Ask("frames 1");
  game.Ask("advance 2.2");
  game.Ask("advance 5");
  auto guideTexts = [&game] {
    int n = 0;
    const json layout = game.Ask("layout");
    for (const json& t : layout["texts"]) n += t["window"] == "GuideGreenPointUI";
    return n;
  };
  ASSERT_TRUE(HasWindow(game.Ask("state"), "GuideGreenPointUI"));
  ASSERT_GT(guideTexts(), 0) << "the walkthrough's bubble shows";
  for (const char* window : {"SystemUserUI", "ShopUI"}) {
    SCOPED_TRACE(window);
    ASSERT_FALSE(game.Ask(std::string("open ") + window).contains("error"));
    game.Ask("advance 1");
    EXPECT_EQ(guideTexts(), 0) << "the bubble is drawn over the window";
    const json close = game.Ask("tap ui MyUiManager/UICanvas/_nor/" + std::string(window) + "/rect/Close");
    EXPECT_EQ(close["hit"], true);
    game.Ask("advance 1");
    EXPECT_FALSE(HasWindow(game.Ask("state"), window)) << "the close button took the tap";
    EXPECT_GT(guideTexts(), 0) << "the walkthrough came back";
  }
}

TEST_F(GuideE2E, SkillAndHazardGuidesComeOnceAndNotAgainOnAReplay) {
  struct Case {
    int level;
    const char* guide;  // the window of the first start
    const char* gift;   // the item it hands out ("" for none)
    bool replayed;      // the hazard introductions play at every start, skippable from the second
  };
  const Case cases[] = {
      {3, "GuideCardSkillUI", "Wild", false},  {10, "OneSkillCardGuideAnim", "", true},
      {19, "OneSkillCardGuideAnim", "", true}, {24, "GuideCardSkillUI", "Volcano", false},
      {28, "OneSkillCardGuideAnim", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const fs::path save = dir / ("save" + std::to_string(c.level));
    Session game(save, "--seed 7");
    for (const std::string& cmd : std::vector<std::string>{"scene GameScene", "prefs set OnePlayLevel1 int 1",
                                                           "prefs set PassLevel int " + std::to_string(c.level),
                                                           "play " + std::to_string(c.level), "advance 0.5"})
      ASSERT_FALSE(game.Ask(cmd).contains("error")) << cmd;

    json first = game.Ask("state");
    if (c.replayed) {
      ASSERT_TRUE(first["guide"].is_object()) << first.dump();
      EXPECT_EQ(first["guide"]["window"], c.guide);
      EXPECT_EQ(first["guide"]["target"].is_object(), c.level != 28) << "the first bomb introduction is watched";
    }
    const std::vector<std::string> seen = PlayAlong(game, 90);
    EXPECT_NE(std::find(seen.begin(), seen.end(), c.guide), seen.end()) << "came up the first time";
    const int owned = *c.gift ? Owned(game, c.gift) : 0;
    if (*c.gift) {
      EXPECT_EQ(owned, 1) << "two given, the guided one used";
    }

    ASSERT_FALSE(game.Ask("play " + std::to_string(c.level)).contains("error"));
    game.Ask("advance 0.5");
    const json again = game.Ask("state");
    if (c.replayed) {
      ASSERT_TRUE(again["guide"].is_object()) << again.dump();
      EXPECT_EQ(again["guide"]["window"], c.guide) << "the introduction plays at every start";
      EXPECT_TRUE(again["guide"]["target"].is_object()) << "and is skippable on a replay";
      game.Ask("tap ui " + again["guide"]["target"]["path"].get<std::string>());
      game.Ask("advance 4");
      EXPECT_TRUE(game.Ask("state")["table"]["gameStar"]) << "skipping lets the game start";
    } else {
      const std::vector<std::string> replay = PlayAlong(game, 60);
      EXPECT_EQ(std::find(replay.begin(), replay.end(), c.guide), replay.end()) << "not again on a replay";
      EXPECT_EQ(Owned(game, c.gift), owned) << "and no second gift";
    }
  }
}

}  // namespace
