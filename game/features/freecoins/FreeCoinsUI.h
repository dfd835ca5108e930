// The free-coins window (the timed gift, the rewarded video, the way into the wheel), the
// pick-a-card window of the video prize, and the window that explains the video offer.
// Arguments: none (AdwindowsUI: 0 = PropsType, 1 = int amount of the prize already credited,
// 2 = int the prize's number today).
#pragma once
#include <map>
#include <vector>

#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "game/features/freecoins/FreeCoins.h"
#include "game/ui/MyUIBase.h"

namespace game {

class FreeCoinsUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "FreeCoinsUI";
  // The video button's label in a build without videos.
  static constexpr const char* kNoAdsLabel = "NO ADS";
  static inline tp::ComponentRef<FreeCoinsUI> instance;

  int targetCoin = FreeCoins::bonusCoins;
  bool isCanClick = false;
  bool isCanClickAds = false;
  tp::ComponentRef<tp::Text> freeText, freeCoinText, freeAdsText, freeAdsCoinText;
  tp::ComponentRef<tp::Image> bt1, bt3, adsFill;
  tp::NodeRef redPoint1, redPoint2, redPoint3, adsCoinItem, adsFillItem;

  void Show(const UIArgs& objs) override;
  void Close() override;
  void Click_Free();
  void Click_Ads();
  void Click_Lottery();
  void AdsWarnClick();
  // The watched video of this window's request: pays once, only while the window is open.
  void FreeReward();
  void RefreshAdsItem();
  // Whether a video asked for by this window has not reported back yet.
  bool AdsRequested() const { return adsRequested_; }

  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Refresh();
  tp::Coroutine RefreshLoop();
  tp::SequenceHandle refresh_;
  bool adsRequested_ = false;
};

class AdwindowsUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "AdwindowsUI";
  static constexpr int kCards = 3;

  bool isClick = false;
  int selectIndex = -1;
  std::vector<AdsPrize> itemDic;
  std::vector<tp::NodeRef> images;

  void Show(const UIArgs& objs) override;
  void Click(int index);
  void Close() override;

  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;

 private:
  void Turn(int index);
  tp::Coroutine Reveal();
  AdsPrize prize_{PropsType::Coins, 0};
  int number_ = 1;
};

class ADSWarnUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "ADSWarnUI";
  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;
};

}  // namespace game
