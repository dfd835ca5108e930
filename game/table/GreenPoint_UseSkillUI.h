// The list of props put to use, one row each (icon and name), sliding in and out over the table.
// It never catches a finger. Arguments: 0 = std::vector<PropsType> (may be empty).
#pragma once
#include <vector>

#include "engine/anim/Sequence.h"
#include "game/data/UserData.h"
#include "game/ui/MyUIBase.h"

namespace tp {
class Node;
}

namespace game {

class GreenPoint_UseSkillUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "GreenPoint_UseSkillUI";
  tp::Node* item = nullptr;      // the template row
  std::vector<tp::Node*> trs;    // the rows made from it
  std::vector<PropsType> shown;  // what the rows show, in order
  void Show(const UIArgs& objs) override;
  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;

 private:
  tp::Coroutine RunRows();
  tp::SequenceHandle rows_;
};

}  // namespace game
