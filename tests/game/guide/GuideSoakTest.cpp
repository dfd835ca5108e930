// Random taps on the shipped levels 1 to 30 from a fresh save, every guide still to come: the
// table never stands stuck, that is with nothing the player can do (no card or stock to take, no
// window button, no guide pointing at something) and no end, for more than 30 simulated seconds.
#include <random>
#include <string>
#include <vector>

#include "game/guide/GuideControl.h"
#include "game/table/Card.h"
#include "game/table/GameManage.h"
#include "game/table/GameUI.h"
#include "tests/game/guide/GuideTableFixture.h"

namespace game::testing {
namespace {

using Json = nlohmann::json;

constexpr double kStuckLimit = 30;
constexpr int kTapsPerLevel = 90;

class GuideSoak : public GuideTable {
 protected:
  // Something the player can do now, or an end.
  static bool Actionable(const Json& state) {
    const GameManage* gm = GameManage::instance;
    if (!gm || gm->outGame) return true;
    for (const Json& w : state["windows"])
      if (!w["buttons"].empty()) return true;
    if (state["guide"].is_object() && !state["guide"]["target"].is_null()) return true;
    if (!gm->AcceptsInput() || !GameManage::gameStar) return false;
    return gm->wild || (gm->wildGolden && gm->GoldenUsable()) || !gm->GetWarnAllAdjacentCard().empty() ||
           !gm->cards_BottomPos2.empty() || GameUI::readyEndCard;
  }

  // One level of random taps; fails when the table stands stuck too long.
  void Soak(int level, std::mt19937& draw) {
    UserData::DB_PassLevel(level);
    LevelManage::ClearCache();
    Run("play " + std::to_string(level));
    double stuck = 0;
    for (int tap = 0; tap < kTapsPerLevel; ++tap) {
      const Json state = Run("state");
      if (state["scene"] != "GameScene" || !GameManage::instance || GameManage::instance->outGame) return;
      GameManage& gm = *GameManage::instance;
      std::vector<std::string> buttons;
      for (const Json& w : state["windows"])
        for (const Json& b : w["buttons"]) buttons.push_back(b["path"]);
      if (state["hud"].is_object())
        for (const Json& s : state["hud"]["strip"]) buttons.push_back(s["path"]);
      const Json target = state["guide"].is_object() ? state["guide"]["target"] : Json();
      switch (draw() % 6) {
        case 0:
        case 1:
          if (!gm.cards_ShowPos.empty()) TapCardOnScreen(gm.cards_ShowPos[draw() % gm.cards_ShowPos.size()]);
          break;
        case 2:
          if (!gm.cards_BottomPos2.empty()) TapCardOnScreen(gm.cards_BottomPos2.front());
          break;
        case 3:
        case 4:
          if (target.is_object() && target.contains("path")) TapUi(target["path"]);
          else if (target.is_object() && target.contains("slot")) Run("tap card " + target["slot"].dump());
          else if (target.is_object() && target.contains("stock") && !gm.cards_BottomPos2.empty()) Run("tap stock");
          break;
        default:
          if (!buttons.empty()) TapUi(buttons[draw() % buttons.size()]);
      }
      const double dt = 0.1 * static_cast<double>(1 + draw() % 12);
      Run("advance " + std::to_string(dt));
      const Json after = Run("state");
      if (Actionable(after)) {
        stuck = 0;
        continue;
      }
      stuck += dt;
      ASSERT_LE(stuck, kStuckLimit) << "level " << level << " stands stuck after " << tap << " taps: " << after.dump();
    }
  }
};

TEST_F(GuideSoak, RandomTapsOnTheFirstThirtyLevelsNeverLeaveTheTableStuck) {
  for (uint32_t seed : {1u, 2u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 draw(seed);
    for (int level = 1; level <= 30; ++level) {
      SCOPED_TRACE("level " + std::to_string(level));
      // A fresh save: every guide and gift is still to come.
      StopEngine();
      StartEngine(seed * 100 + static_cast<uint64_t>(level));
      GuideControl::ResetForTests();
      UserData::dic.clear();
      for (const char* key : {"IsOneRed", "IsOneBlack", "IsOneAdd3Card", "GoldenGuide", "IsOneBack", "IsOneBuyMoreCard",
                              "IsOneOpenAddCoinCard", "SongWild2_3"})
        tp::PreferenceStore::Current().SetInt(key, 0);
      Soak(level, draw);
      if (HasFatalFailure()) return;
      StopEngine();
    }
  }
}

}  // namespace
}  // namespace game::testing
