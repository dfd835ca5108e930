// The sign-in window: the seven days of the cycle with their rewards, the claimed marks, the
// highlight on the day a claim pays next, one button that claims or closes, and the countdown to
// the next claim. Arguments: none.
#pragma once
#include <vector>

#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "game/features/signin/SignIn.h"
#include "game/ui/MyUIBase.h"

namespace game {

// One day cell of the window.
class QianDaoItem : public tp::Component {
 public:
  int index = 0;
  int rewardIndex = 1;
  int count = 1;
  std::vector<std::string> bxReward;
  tp::ComponentRef<tp::Image> image;
  tp::ComponentRef<tp::Text> countText;
  tp::ComponentRef<tp::Text> dayText;
  tp::NodeRef OKobj;
  tp::NodeRef stImg;
  tp::NodeRef targetImg;

  void Show(int i);
  void ResetIsGetData();

  std::string TypeName() const override { return "QianDaoItem"; }

 protected:
  void Awake() override;
};

class Qiandao_KaPaiUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "Qiandao_KaPaiUI";

  std::vector<tp::ComponentRef<QianDaoItem>> qianDaoItems;
  tp::NodeRef bt;
  tp::ComponentRef<tp::Text> text;
  tp::ComponentRef<tp::Text> ttext;

  void Show(const UIArgs& objs) override;
  // The button: claims today's reward when it is open, then closes the window.
  void GetClick();
  void Close() override;

  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;

 private:
  void StartCountdown();
  tp::Coroutine CountdownLoop();
  tp::SequenceHandle countdown_;
};

// What the map calls when the player arrives from the loading screen: opens the window when
// today's claim is still open. Answers whether it opened.
bool OfferSignInOnArrival();

// Registers the window and the driver's "signin" state field.
void RegisterSignIn();

}  // namespace game
