// The loading scene "LoadingScene", the first scene of every start: the first-start grant, the
// day rollover, a progress bar, then the card table on the very first start and the map after.
// The grant and the rollover run again when the map starts; both do nothing when nothing is new.
#pragma once
#include <functional>
#include <string>

#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/NodeRef.h"

namespace game {

class LoadIng : public tp::Component {
 public:
  static constexpr const char* kSceneName = "LoadingScene";

  float speed = 2;      // seconds the bar takes
  float fillValue = 0;  // seconds elapsed
  tp::ComponentRef<tp::Image> fillImg;
  tp::ComponentRef<tp::Text> fillText;
  bool isEnd = false;
  bool isOut = false;
  bool isOneInGame = false;
  static inline LoadIng* instance = nullptr;
  // The leaderboard's part of the rollover (weekly turnover, the opponents' daily growth), given
  // the days since the last start; set by the leaderboard.
  static inline std::function<void(int gapDays)> leaderboardDayTurn;
  // Run once the start's bookkeeping is done, before the first scene (the map sets it).
  static inline std::function<void()> started;

  // The first-start grant: one free wheel spin, once per installation.
  static void OneEntryGameTest();
  // The day rollover, once per calendar day.
  static void MsgTest();
  // Stored level progress outside its line's range is put back in range, as the setters would
  // have stored it, so no screen ever reads a level that does not exist.
  static void ClampStoredProgress();

  float Progress() const { return speed > 0 ? fillValue / speed : 1.0f; }
  std::string TypeName() const override { return "LoadIng"; }

 protected:
  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void ShowProgress();
};

// Registers "LoadingScene" and its driver field "loading".
void RegisterLoadingScene();

}  // namespace game
