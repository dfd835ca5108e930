// The short scripted introductions of the cobweb, fish and bomb at the start of levels 10, 19
// and 28. The game start waits while one plays; its end or the skip button lets it go on.
#pragma once
#include <nlohmann/json.hpp>

#include "engine/anim/Sequence.h"
#include "engine/scene/NodeRef.h"
#include "engine/skeletal/SkeletonGraphic.h"
#include "game/ui/MyUIBase.h"

namespace game {

class OneSkillCardGuideAnim : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "OneSkillCardGuideAnim";

  tp::NodeRef cobwebObj, fishObj, bombObj, animBtObj, card, flyer;

  void EntryCobweb();
  void EntryFish();
  void EntryBomb();
  void ShowSkip(bool shown);
  // The timeline's events.
  void OutCobweb();
  void End();
  static void PlayAudio_Wild1();
  static void PlayAudio_Fly();
  static void PlayAudio_Wild2();
  static void PlayAudio_BombWarn();
  static void PlayAudio_Bomb();
  static void PlayAudio_BombF();

  // The skip button, when it shows.
  nlohmann::json Target() const;
  // The skeletal figure playing (its holder and animation), or null when none shows.
  nlohmann::json Figure() const;

  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Begin(tp::Node* figure, const char* captionKey);
  tp::Coroutine OneCobwebAnim();
  tp::Coroutine OneFishAnim();
  tp::Coroutine OneBombAnim();
  tp::SequenceHandle anim;
  tp::ComponentRef<tp::skeletal::SkeletonGraphic> figure_;
  bool ended_ = false;
};

}  // namespace game
