// The level-start dialog: level number, stars earned, the entry cost or a free-play ticket, the
// coins, three power-up slots, and the play button that charges the cost and starts the table.
// Arguments: 0 = int level of the current line (none: Route::Level()), 1 = bool the table's replay.
// The entry is charged on the tap and given back when the level does not start after all (its
// scene change is refused).
#pragma once
#include <array>

#include "engine/anim/Sequence.h"
#include "engine/scene/NodeRef.h"
#include "game/core/Types.h"
#include "game/ui/MyUIBase.h"

namespace tp {
class Text;
}

namespace game {

class PlayUI;

class PlayUIItem : public tp::Component {
 public:
  tp::NodeRef img, chooseObj, wenHaoObj, numberObj, arrowAnimObj;
  tp::ComponentRef<tp::Text> numberText;
  PropsType propsType = PropsType::Coin2;
  int index = 0;
  bool isActive = false;
  tp::ComponentRef<PlayUI> playUI;

  void Init(int index, PropsType propsType, bool isRest, PlayUI* playUI);
  void Click();
  void OpenBuySkill();
  std::unique_ptr<tp::Component> Clone() const override { return std::make_unique<PlayUIItem>(*this); }
  std::string TypeName() const override { return "PlayUIItem"; }

 private:
  void SetSelected(bool on);
  tp::Coroutine HideArrowLater();
};

class PlayUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "PlayUI";
  static inline tp::ComponentRef<PlayUI> instance;

  std::array<tp::ComponentRef<PlayUIItem>, 3> playUIItems;
  std::array<tp::NodeRef, 3> stars;
  tp::ComponentRef<tp::Text> levelText, needNumberCoin, _needNumberCoin, haveCoin, freePlayText;
  tp::NodeRef freePlayObj, phbui, freeBoj, redPos_free;
  int lastLevel = -1;
  bool isPlay = false;
  int chooseLevel = 1;
  bool replayclickTemp = false;
  int entryCost = 0;

  // Opens the dialog for `level` (0: the level the scene on show has chosen; `replay`: from the
  // table's replay); where this build has none, that level starts at once.
  static void Open(bool replay = false, int level = 0);

  void Show(const UIArgs& objs) override;
  void ResetUI() override;
  void ClickPlayer();
  void Close() override;
  void OpenShop();
  void OpenFreeUI();
  void OpenPaiHangBang();
  void EntryLottry();

  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  tp::Coroutine StartLevel(bool ticket);
  tp::Coroutine CountCoins(int from, int to);
  tp::SequenceHandle coinCount_;
  int shownCoins_ = 0;
};

void RegisterPlayUI();

}  // namespace game
