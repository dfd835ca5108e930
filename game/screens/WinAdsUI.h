// The video multiplier: a meter swings between 50 % and 100 % until the player stops it; one
// second later the callback gets the value and the window goes.
// Arguments: 0: AdsValueEnd (may be absent: the meter then only shows itself).
#pragma once
#include <functional>
#include <vector>

#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "game/ui/MyUIBase.h"

namespace game {

class WinAdsUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "WinAdsUI";
  using AdsValueEnd = std::function<void(int value)>;

  int minValue = 50;
  int maxValue = 100;
  int value = 50;
  bool isAdd = true;
  tp::ComponentRef<tp::Text> text;
  tp::ComponentRef<tp::Image> meter;
  bool isStop = false;  // the meter swings while set
  AdsValueEnd adsValueEnd;
  std::vector<tp::NodeRef> bts;

  void Show(const UIArgs& objs) override;
  void Stop();
  void End();
  // One step of the meter (once a frame).
  void Step();

  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;
  void Update(float dt) override;

 private:
  void ShowValue();
};

}  // namespace game
