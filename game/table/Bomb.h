// The bomb decoration of a tableau card: its countdown ring empties one step per frame while the
// card lies face up (hidden, it pauses), beeps towards the end and, when empty, explodes and
// ends the game as lost.
#pragma once
#include <memory>

#include "engine/anim/Sequence.h"
#include "engine/scene/Component.h"

namespace tp {
class AudioPlayer;
class Image;
class Node;
}  // namespace tp

namespace game {

class Bomb : public tp::Component {
 public:
  float fill = 1;   // the ring's fill amount, 1 down to 0
  float time = 25;  // the ring empties in 60 x time frames
  bool o = true;    // the countdown runs
  tp::Node* parSize = nullptr;
  tp::Node* bombAnim = nullptr;
  tp::Node* bombImg = nullptr;
  tp::Node* par = nullptr;
  bool fastFried = false, fastFried0 = false, fastFriedAnim = false;
  std::shared_ptr<tp::AudioPlayer> audioSource;
  tp::Node* bombObj = nullptr;  // carries the bomb figure
  tp::Image* ring = nullptr;    // the countdown ring, a radial fill that follows `fill`
  bool exploded = false;

  // One frame of the countdown (the engine calls it from Update; tests may call it directly).
  void Tick();

  std::unique_ptr<tp::Component> Clone() const override { return std::make_unique<Bomb>(*this); }
  std::string TypeName() const override { return "Bomb"; }

 protected:
  void Awake() override;
  void Update(float dt) override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  tp::Coroutine Beeping();
  tp::Coroutine Explode();
  tp::SequenceHandle beeping_;
};

}  // namespace game
