// The mailbox window: the daily coins, the welcome-back chests and one message per queued
// leaderboard reward, each with a claim button.
// Arguments: none.
#pragma once
#include <functional>
#include <vector>

#include "engine/gfx/Text.h"
#include "game/features/mail/MailBox.h"
#include "game/ui/MyUIBase.h"

namespace game {

// One message of the mailbox.
class msgItem : public tp::Component {
 public:
  int index = 0;
  int coinCount = 3000;
  MsgType msgType = MsgType::DayReward;
  tp::ComponentRef<tp::Text> text, context, coinText, btText;

  void Init(int i, int gapDay, MsgType type);
  void PhbInit(int count, MsgType type);
  static bool isHave(int i) { return MailBox::isHave(i); }
  void ClickGetReward();
  std::string TypeName() const override { return "msgItem"; }

 protected:
  void Awake() override;
};

class MessageRewardUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "MessageRewardUI";
  static constexpr float kRowHeight = 153;
  // Told after a daily message is claimed (the map refreshes its message dot).
  static inline std::function<void()> onDailyClaimed;

  std::vector<tp::ComponentRef<msgItem>> msgItems;
  tp::NodeRef msgPHBObj, conRect;

  void Show(const UIArgs& objs) override;
  void Close() override;
  // Lays the shown messages out from the top.
  void Relayout();
  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;

 private:
  std::vector<tp::NodeRef> phbCopies_;
};

}  // namespace game
