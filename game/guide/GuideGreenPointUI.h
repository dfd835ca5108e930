// The tutorial's pointing window on the card table. Absent (no instance) until the tutorial
// screens are built.
#pragma once
#include <vector>

namespace game {

class Card;

class GuideGreenPointUI {
 public:
  static inline GuideGreenPointUI* instance = nullptr;
  bool isNoClick4 = false;
  bool isHandClick5 = false;

  // Returns whether the click was taken by the tutorial.
  bool Click3(Card* card) { (void)card; return false; }
  void CardWarn(const std::vector<Card*>& cards) { (void)cards; }
  void NoClick4(Card* stockTop) { (void)stockTop; }
  void HandClick5() {}
};

}  // namespace game
