// One playing card on the table: a sprite with a face and a back on an inner flip node, a rank
// and a suit, a special kind and a place. The rules that move cards between places live in
// GameManage; this class holds the card's own state and animations.
#pragma once
#include <cassert>
#include <cstdint>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/NodeRef.h"
#include "game/core/Types.h"

namespace tp {
class SpriteRenderer;
class TapArea;
class Node;
namespace skeletal {
class SkeletonAnimation;
}
}  // namespace tp

namespace game {

class Card : public tp::Component {
 public:
  tp::Node* rotationTr = nullptr;  // the flip node; its first child holds the decoration
  tp::SpriteRenderer* card_Back = nullptr;
  tp::SpriteRenderer* card_Forward = nullptr;
  CardStatus cardStatus = CardStatus::Show;
  CardSkillType cardSkillType = CardSkillType::None;
  bool isShow_BF = false;
  bool bottomPos2CanClick = false;
  bool openStatus = false;
  bool isOutScene = false;
  CardStatus lastCardStatus = CardStatus::Show;
  tp::Vec3 lastPos{};
  tp::Vec3 lastSize{0.63f, 0.63f, 1};
  tp::Node* parentBeforeFlight = nullptr;
  tp::Node* cardShowTypeObj = nullptr;
  int cardNumber = -1;
  std::vector<int> coveredByCards;
  int suit = 0;
  int number = 0;
  int abcd = 0;
  float rotationZ = 0;
  // What playing this card paid, so that undoing the play takes it back: the coins, the coins
  // the player held just before, and the change it made to the carried coin fraction.
  struct PlayPaid {
    int coins = 0;
    int coinsBefore = 0;
    float fraction = 0;
  } playPaid;
  tp::Tween tweenerTr;
  tp::Tween tweenerRot;
  bool inFly = false;

  // Builds a card object with its flip node, both sprites and its tap area under `parent`.
  static Card* Create(tp::Node* parent);

  void Init(CardStatus status, int num, int abcd, tp::Vec3 pos);
  void InitShowType();
  void InitBottom2SkillType();
  void InitSkillCard(CardStatus status, CardSkillType kind);
  void InitNumColor();
  void SetSortingOrder(int i);

  void RotationCard(bool isShow, bool isInit);
  void ShowSkillCard(bool o);
  void RemoveCardShowTypeObj();
  void RemoveAddCoin();
  void RemoveCobwebTypeObj();
  // A mismatched tap on a cobweb card: the web twitches once, then idles again.
  void WebTap();
  // The skeletal figure on the decoration's first child, if any.
  tp::skeletal::SkeletonAnimation* DecorationAnim() const;
  void RemoveBombTypeObj();

  tp::Vec3 GetLastPos() const;

  void MoveLastPos();
  void MoveLastPos_SpeedTest();
  void FlyPos(tp::Vec3 pos1, std::function<void()> animCall, float times);
  void FlyPos_Rot(tp::Vec3 pos1, std::function<void()> animCall, float times);
  // A waste card thrown at a cobweb or bomb: it spins with a trail, reaches `pos1`, calls back,
  // flies on through and is destroyed.
  void FlyPos_Cobweb(tp::Vec3 pos1, std::function<void()> animCall, float times);
  void OutScene();
  void OutScene_Down();
  void ShakeRotation();
  void Warn(bool strong);
  void AnimIdle();
  void ReScale();
  void RotationCard_Z(bool toTableau);
  void SetBottomPos2Cards(tp::Vec3 localEulerAngles, tp::Vec3 localPosition, bool canClick, bool isOpenCard,
                          float times);

  tp::TapArea* TapAreaOf() const;
  bool IsFish() const {
    return cardSkillType == CardSkillType::Fish_Big || cardSkillType == CardSkillType::Fish_Little;
  }
  bool IsStockSpecial() const {
    const int k = static_cast<int>(cardSkillType);
    return k >= 9 && k <= 13;
  }

  std::unique_ptr<tp::Component> Clone() const override { return std::make_unique<Card>(*this); }
  std::string TypeName() const override { return "Card"; }

 private:
  // The shared end of leaving the table: decoration gone, tumbling, no taps.
  void SpinAway(float turnSeconds);
  void Fly(int order);
  void OnTap();
};

// The card's tableau slot as a bit of a 64-bit slot mask (the shared rules draw from such masks).
inline uint64_t SlotBit(const Card* c) {
  assert(c->cardNumber >= 0 && c->cardNumber < 64 && "tableau slots fit a 64-bit mask");
  return uint64_t{1} << c->cardNumber;
}

}  // namespace game
