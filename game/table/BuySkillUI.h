// The purchase window of a missing wild or volcanic card: one item for coins, then the caller's
// use step. Too few coins open the shop and keep this window.
// Arguments: 0 = PropsType item, 1 = BuySkillUI::Callback run after a purchase (optional).
#pragma once
#include <functional>

#include "game/core/Types.h"
#include "game/ui/MyUIBase.h"

namespace game {

class BuySkillUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "BuySkillUI";
  using Callback = std::function<void()>;

  PropsType propsType = PropsType::Wild;
  Callback buySuccess;
  int money = 6000;

  void Show(const UIArgs& objs) override;
  void ResetUI() override;
  void Buy();
  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;

 private:
  void SetText(const char* path, const std::string& text);
};

}  // namespace game
