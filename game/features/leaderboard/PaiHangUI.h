// The weekly leaderboard window: every entrant with rank, picture, name, red stars and the
// rank's coins, scrolled to the player's row, with the time left in the week.
// Arguments: none.
#pragma once
#include <vector>

#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "game/features/leaderboard/PHBWeek.h"
#include "game/ui/MyUIBase.h"

namespace game {

// One row of the ranking.
class PHBItem : public tp::Component {
 public:
  tp::ComponentRef<tp::Image> image, iconimage;
  tp::ComponentRef<tp::Text> numberText, nameText, redStarText, coinText;

  // Row of rank i for entrant id (UserData::playId for the player) with count stars.
  void Init(int i, int id, int count, const tp::Sprite* sprite);
  std::string TypeName() const override { return "PHBItem"; }

 protected:
  void Awake() override;
};

class PaiHangUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "PaiHangUI";
  static constexpr int openLevel = PHBWeek::openLevel;
  static constexpr float kRowHeight = 81.9f;
  static constexpr int kSlots = 99;  // no more than the table's rows: slot i shows row i - 1's reward
  static constexpr int kIcons = 12;

  tp::ComponentRef<tp::Text> timeText;
  std::vector<tp::ComponentRef<PHBItem>> pHBItems;
  tp::NodeRef conRect, scrollRect;
  std::vector<tp::Sprite> iconSprites;
  bool one = true;
  int playerRow = -1;  // slot of the player's row

  void Open(const UIArgs& objs) override;
  void Show(const UIArgs& objs) override;
  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;

 private:
  // Builds the ranking into the row slots.
  void Fill();
  void ScrollToPlayer();
  tp::Coroutine Countdown();
  tp::Coroutine ScrollLater();
  tp::SequenceHandle countdown_;
};

}  // namespace game
