// Short bursts of sprite particles (card trails, coin and win effects): each particle starts at
// the node with a random direction and speed, falls with gravity, shrinks or grows, fades and
// dies after its lifetime. Chance comes from Random::Looks(), so seeded runs repeat exactly.
#pragma once
#include <vector>

#include "engine/gfx/Renderable.h"
#include "engine/gfx/Sprite.h"

namespace tp {

enum class ParticleSpace { Local, World };

class ParticleBurst : public Renderable {
 public:
  Sprite sprite;
  int count = 10;  // particles per Play
  float lifetimeMin = 0.6f, lifetimeMax = 1.0f;
  float speedMin = 1, speedMax = 3;  // units per second
  float spreadDegrees = 360;         // around directionDegrees (0 = right, 90 = up)
  float directionDegrees = 90;
  Vec2 gravity{0, -6};
  float startScale = 1, endScale = 0.6f;
  float spinMin = 0, spinMax = 0;  // degrees per second
  Color color = Color::White();
  bool fadeOut = true;
  // World: particles stay where they were born while the node moves on (a trail).
  ParticleSpace space = ParticleSpace::Local;
  // Emit continuously this many particles a second while playing (0: bursts only).
  float rate = 0;
  bool playOnStart = false;

  void Play() {
    Emit(count);
    emitting_ = rate > 0;
  }
  void Stop() { emitting_ = false; }
  void Clear() { particles_.clear(); }
  void Emit(int n);
  bool IsAlive() const { return !particles_.empty() || emitting_; }
  size_t ParticleCount() const { return particles_.size(); }

  void Draw(const WorldDrawContext& ctx) override;
  std::unique_ptr<Component> Clone() const override;
  std::string TypeName() const override { return "ParticleBurst"; }

 protected:
  void Start() override;
  void Update(float dt) override;

 private:
  struct Particle {
    Vec2 position, velocity;
    float age = 0, lifetime = 1, rotation = 0, spin = 0;
  };
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float emitDebt_ = 0;
};

}  // namespace tp
