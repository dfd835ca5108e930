// One button of the HUD's prop strip: the prop's icon with the count owned, or a buy badge when
// none is owned. A tap switches the prop on for this game and spends one.
#pragma once
#include "engine/anim/Sequence.h"
#include "engine/scene/Component.h"
#include "game/data/UserData.h"

namespace tp {
class Node;
}

namespace game {

class SkillItem : public tp::Component {
 public:
  tp::Node* rect = nullptr;          // the button, slid in and out from the screen edge
  tp::Node* image = nullptr;         // prop icon
  tp::Node* chooseImgAdd = nullptr;  // buy badge
  tp::Node* numberText = nullptr;    // owned count
  tp::Node* arrowAnimObj = nullptr;  // one-time pointing arrow
  PropsType propsType = PropsType::Warn;
  bool isShown = false;  // the button shows an entry of the strip

  void Init(PropsType type);
  void ResetData();
  void Close();
  void OnClick();
  void UseAfterBuying();

  std::string TypeName() const override { return "SkillItem"; }

 protected:
  void Awake() override;

 private:
  tp::Coroutine ArrowForAWhile();
  tp::SequenceHandle arrow_;
  PropsType arrowType_ = PropsType::Warn;
  tp::Vec3 arrowHome_{};
};

}  // namespace game
