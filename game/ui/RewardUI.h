// The reward window: credits the rewarded items when it is given them (unless the record holds
// them already), lays them out as tiles, and for coins showers coins into its coin counter.
// Arguments: 0 = RewardMap (or none when 1 is given), 1 (optional) = RewardListMap,
// 2 (optional) = bool true when the record holds the reward already (the window only shows it).
#pragma once
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gfx/CanvasGroup.h"
#include "engine/gfx/Text.h"
#include "engine/skeletal/SkeletonAnimation.h"
#include "game/core/Types.h"
#include "game/ui/MyUIBase.h"

namespace game {

using RewardListMap = std::map<PropsType, std::vector<int>>;

class RewardUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "RewardUI";

  tp::NodeRef posRect;
  std::optional<RewardMap> dic;
  std::optional<RewardListMap> dicList;
  tp::NodeRef obj;
  tp::ComponentRef<tp::CanvasGroup> canvasGroup;
  tp::NodeRef yhObj;
  tp::NodeRef coinRect;
  tp::ComponentRef<tp::Text> coinText;
  tp::NodeRef targetPosObj;
  tp::NodeRef coinObj;
  std::vector<tp::NodeRef> list;
  bool alreadyCredited = false;

  void Show(const UIArgs& objs) override;
  void ShowAnim() override;
  void HideAnim() override;

  // Anchored position of tile k (1-based) of n.
  static tp::Vec2 TilePosition(int n, int k);
  // Coins of the shower for `added` coins.
  static int CoinCount(int added);
  // The picture of an item ("icons/reward_<PropsType value>").
  static tp::Sprite GetPropsSprite(PropsType propsType);

  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;

 private:
  struct Tile {
    PropsType key;
    int count;
    int coinsBefore;  // coins: the record before this tile's coins, where the counter starts
  };
  std::vector<Tile> tiles_;  // the reward being shown, already credited
  std::vector<tp::NodeRef> shownTiles_;
  std::vector<tp::SequenceHandle> coinFlights_;
  // The panel's size for n tiles: as large as its tiles with a margin, never a few tiles lost
  // in a large empty frame.
  void FitPanel(int n);
  tp::Coroutine OpeningSequence();
  tp::Coroutine ItemSequence(std::vector<Tile> tiles);
  tp::Coroutine TilePop(tp::NodeRef tile, float delay);
  tp::Coroutine CoinFlight(int start, int added, tp::Vec2 from);
  tp::Coroutine ClosingSequence();
  tp::skeletal::FigurePlayer* fireworks_ = nullptr;  // lives on yhObj, a child of this window
  // A node's pivot in the window's plane (where the coins live).
  tp::Vec2 InWindowPlane(const tp::Node& node) const;
};

}  // namespace game
