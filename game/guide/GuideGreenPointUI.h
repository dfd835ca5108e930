// The level-1 walkthrough: five instruction panels slid in one after another, arrows over the
// tableau cards that can be played and, once none can, an arrow over the stock. Turning a stock
// card jumps to the last panel and the walkthrough closes itself.
#pragma once
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Sequence.h"
#include "engine/scene/NodeRef.h"
#include "game/ui/MyUIBase.h"

namespace game {

class Card;

class GuideGreenPointUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "GuideGreenPointUI";
  static constexpr int kPanels = 5;
  static constexpr double kArrowDelay = 1.5;  // arrows move to newly playable cards this late
  static constexpr float kArrowAbove = 1.2f;  // world units above the hinted card
  static constexpr double kPanelRead = 3.0;   // how long a panel stands before the next replaces it
  static const char* PanelKey(int index);

  static inline GuideGreenPointUI* instance = nullptr;
  int index = 0;
  bool isClick3 = false;
  bool isNoClick4 = false;
  bool isHandClick5 = false;

  void Show(const UIArgs& objs) override;
  void HideAnim() override;
  // The first card played: panel 2. Returns whether this call moved the panels.
  bool Click3(Card* card);
  // Hints these cards after the arrow delay (an empty list changes nothing).
  void CardWarn(const std::vector<Card*>& cards);
  // Nothing on the tableau can be played: hints the stock. Returns whether it moved the panels.
  bool NoClick4(Card* stockTop);
  // Nothing fits right after the first play: the stock panel follows once panel 2 has been read.
  void NoClick4AfterReading();
  // A stock card turned: the last panel, then the walkthrough closes.
  bool HandClick5();
  // Hints one stock card alone.
  void CardBottom2Warn(Card* card);
  void ShowItem();
  // What the arrows point at now, for the driver: a tableau slot, the stock or nothing.
  nlohmann::json Target() const;

  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  tp::Coroutine PanelSequence();
  tp::Coroutine PlaceArrowsLater();
  tp::Coroutine StockAfterReading();
  tp::Coroutine Closing();
  void HideArrows();
  void PlaceArrows();
  void StopPanels();

  std::vector<tp::NodeRef> objs;
  std::vector<tp::NodeRef> arrrows;
  tp::NodeRef bottomArrrow;
  std::vector<tp::ComponentRef<Card>> lastWarnCards;
  std::vector<tp::ComponentRef<Card>> shownCards_;  // the cards the arrows stand over
  tp::ComponentRef<Card> lastWarnBottomCards;
  tp::SequenceHandle cor, warnCor, stockCor;
};

}  // namespace game
