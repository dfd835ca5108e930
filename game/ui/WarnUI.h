// A short notice: shows the text of its key and closes itself after two seconds.
// Arguments: 0 = std::string localisation key of the message.
#pragma once
#include "engine/gfx/Text.h"
#include "game/ui/MyUIBase.h"

namespace game {

class WarnUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "WarnUI";
  static constexpr double kShowSeconds = 2.0;

  tp::ComponentRef<tp::Text> text;

  void Show(const UIArgs& objs) override;

  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;

 private:
  tp::Coroutine CloseLater();
  tp::SequenceHandle closeTimer_;
};

}  // namespace game
