// The pointer windows of the tutorial: an arrow with a bubble placed over a card or a button of
// the card table, following it every frame. When the target goes away (played, taken by a
// special card, hidden, off the screen) the window runs `onGone`, which closes the guide, so a
// vanished target never leaves the table waiting.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/gfx/Text.h"
#include "game/ui/MyUIBase.h"

namespace game {

class Card;

// Where a target is now (world), or none once it is gone.
using GuideFollow = std::function<std::optional<tp::Vec3>()>;

// A tableau card while it lies on the tableau and shows; a node while it is active.
GuideFollow FollowCard(Card* card);
GuideFollow FollowNode(tp::Node* node, tp::Vec3 offset = {});
// The driver's name of a target.
nlohmann::json SlotTarget(const Card* card);
nlohmann::json PathTarget(const tp::Node* node);
// Moves a canvas element over a followed point; false when the point is off the screen.
bool PlaceOver(tp::Node& holder, tp::Vec3 followed);

class GuidePointerUI : public MyUIBase {
 public:
  static constexpr float kArrivalSeconds = 1.0f;  // how long a target may take to come on the screen

  GuideFollow follow;
  std::function<void()> onGone;
  nlohmann::json target;  // null until pointed

  // Points at `what` with the bubble text of `textKey` (none: no bubble).
  void Point(GuideFollow what, nlohmann::json targetName, const std::string& textKey);
  // Whether the pointer stands over its target now.
  bool OnTarget() const { return placed_; }

 protected:
  void Awake() override;
  void Update(float dt) override;
  // Puts the pointer at a world point; false when the point is off the canvas.
  bool PlaceAt(tp::Node& holder, tp::Vec3 world, bool flip = true);

  tp::NodeRef pointer, hand, tip;
  tp::ComponentRef<tp::Text> text;

 private:
  bool placed_ = false;
  bool gone_ = false;
  bool seen_ = false;
  float waited_ = 0;
};

#define TP_GUIDE_POINTER(Name)                                    \
  class Name : public GuidePointerUI {                            \
   public:                                                        \
    static constexpr const char* kWindowName = #Name;             \
    std::string TypeName() const override { return kWindowName; } \
  };

TP_GUIDE_POINTER(GuideSkillUI)
TP_GUIDE_POINTER(GuideCardSkillUI)
TP_GUIDE_POINTER(GuideBackUI)
TP_GUIDE_POINTER(GuideBuyMoreCardUI)
TP_GUIDE_POINTER(GuideTaskGetRewardUI)
#undef TP_GUIDE_POINTER

// The bonus-coin card's pointer closes itself after 7 s; the guide's flags stay until the card
// is cleared or a card is played.
class GuideOpenAddCoinCardUI : public GuidePointerUI {
 public:
  static constexpr const char* kWindowName = "GuideOpenAddCoinCardUI";
  static constexpr double kShowSeconds = 7.0;
  void Show(const UIArgs& objs) override;
  std::string TypeName() const override { return kWindowName; }

 private:
  tp::Coroutine CloseLater();
};

// The first red, black or add-three stock card: a bubble with a button that closes the guide.
class GuideRedBlalckSkillUI : public GuidePointerUI {
 public:
  static constexpr const char* kWindowName = "GuideRedBlalckSkillUI";
  static const char* TextKey(int index);
  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;
};

// The first golden card: a marker over each tableau card that takes it.
class GuideCardGoldenUI : public GuidePointerUI {
 public:
  static constexpr const char* kWindowName = "GuideCardGoldenUI";
  void Mark(const std::vector<Card*>& cards);
  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;
  void Update(float dt) override;

 private:
  std::vector<tp::NodeRef> markers_;
  std::vector<GuideFollow> marked_;
};

}  // namespace game
