// The shared card art: faces, backs, the special faces and the decorations. One instance for the
// whole run under the persistent root; a later copy destroys itself.
#pragma once
#include <vector>

#include "engine/gfx/Sprite.h"
#include "engine/scene/Component.h"
#include "game/core/Types.h"

namespace tp {
class Node;
class ParticleBurst;
}  // namespace tp

namespace game {

class CardResources : public tp::Component {
 public:
  static inline CardResources* instance = nullptr;
  tp::Sprite mapBt, mapBtHui, mapBtGreen;
  std::vector<tp::Sprite> card_DefNumber;   // 52 faces: 13 ranks of suit 0, then suits 1, 2, 3
  std::vector<tp::Sprite> card_CoinNumber;  // the bonus-coin faces, same order
  tp::Sprite card_DefBack;
  tp::Sprite bomdObj, cobwebObj;  // decoration art
  tp::Sprite addCoinBack_Sprite, fish_Big_Sprite, fish_Little_Sprite, wild_Sprite, addCard3_Sprite, volcanic_Sprite,
      red_Sprite, black_Sprite, golden_Sprite;
  tp::Sprite end_Sprite;
  std::vector<tp::Sprite> reward_Sprite;  // by PropsType
  tp::Sprite BX_Sprite;

  // The live holder, made under the persistent root on first use.
  static CardResources& Instance();
  // Loads the two- or four-colour card faces (the player's option).
  void UseFourColours(bool four);

  // Entry number + 13 x abcd - 1; an empty sprite outside the deck.
  void GetCardSprite(int number, int abcd, tp::Sprite& num) const;
  void GetAddCoinSpriteNumber(int number, int abcd, tp::Sprite& num) const;
  tp::Sprite GetPropsSprite(PropsType propsType) const;
  tp::Sprite GetRewardSprite(int index) const;
  static int FaceIndex(int number, int abcd) { return number + 13 * abcd - 1; }
  // The star trail left in the world by a thrown card (`cardRotFlyPS`) and by the streak spark.
  static tp::ParticleBurst* AddStarTrail(tp::Node& at);

  std::string TypeName() const override { return "CardResources"; }

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
