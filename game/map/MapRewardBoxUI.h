// The chest progress window, opened from the map's HUD: how far the player is from the level of
// the lottery chest. Arguments: none.
#pragma once
#include <string>

#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "game/ui/MyUIBase.h"

namespace game {

class MapRewardBoxUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "MapRewardBoxUI";
  static constexpr const char* kTextKey = "Win @ levels to get the treasure";

  tp::ComponentRef<tp::Text> fill_levelText;
  tp::ComponentRef<tp::Text> xText;
  tp::ComponentRef<tp::Image> fillLevelImg;

  void Show(const UIArgs& objs) override;
  void Close() override;

  // What the window shows for progress `pass`, chest level `chest` and progress baseline `last`
  // (line b shows its levels shifted by 214): the level put into the text, "p/t", the bar's fill.
  struct Progress {
    int shownLevel;
    std::string fillText;
    float fill;
  };
  static Progress Compute(int pass, int chest, int last, bool lineUI1);

  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;

 private:
  void Fill();
};

}  // namespace game
