// One of the three buttons beside the table: undo, wild or volcanic. It slides in and out, shows
// the owned count or a buy badge, and turns a tap into the skill (or the purchase window).
#pragma once
#include "engine/scene/Component.h"
#include "game/core/Types.h"

namespace tp {
class Node;
}

namespace game {

enum class GameBtType { GoBack = 0, Wild = 1, Volcanic = 2 };

class GameBt : public tp::Component {
 public:
  GameBtType gameBtType = GameBtType::GoBack;
  tp::Node* wildAddObj = nullptr;  // buy badge
  tp::Node* wildNumObj = nullptr;  // count badge
  tp::Node* wildNumText = nullptr;
  tp::Node* volcanicAddObj = nullptr;
  tp::Node* volcanicNumObj = nullptr;
  tp::Node* volcanicNumText = nullptr;
  bool isShow = false;
  float shownY = 0;     // local y when slid in
  float hiddenY = -10;  // local y when slid away

  void Show(bool o);
  void Warn();
  void ResetWild();
  void ResetVolcanic();
  // The tap, after the button sound: refused while the table does not accept input.
  void OnClick();

  std::string TypeName() const override { return "GameBt"; }

 protected:
  void Start() override;

 private:
  void UseOwned(PropsType item);
};

}  // namespace game
