/*
 * Simulates and draws short-lived sprites. Emit appends particles with random motion, Update adds
 * those due from a steady rate, moves them all and removes the expired, and Draw derives size and
 * opacity from age. Emit and Draw must agree on the space that positions are stored in.
 */
#include "engine/gfx/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/Node.h"

namespace tp {

// Copies the settings only: a clone starts with no particles and not emitting.
std::unique_ptr<Component> ParticleBurst::Clone() const {
  auto c = std::make_unique<ParticleBurst>(*this);
  c->particles_.clear();
  c->emitting_ = false;
  return c;
}

void ParticleBurst::Start() {
  if (playOnStart) Play();
}

void ParticleBurst::Emit(int n) {
  auto& rnd = Random::Looks();  // how sparks fly, never a draw that decides cards
  // Local particles start at zero because Draw applies the node's transform to them later.
  Vec2 origin = space == ParticleSpace::World && GetNode() ? GetNode()->Position().xy() : Vec2{};
  for (int i = 0; i < n; ++i) {
    Particle p;
    float angle = (directionDegrees + rnd.Range(-spreadDegrees / 2, spreadDegrees / 2)) * kDeg2Rad;
    float speed = rnd.Range(speedMin, speedMax);
    p.position = origin;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // The floor keeps Draw's division by the lifetime finite.
    p.lifetime = std::max(0.01f, rnd.Range(lifetimeMin, lifetimeMax));
    p.spin = rnd.Range(spinMin, spinMax);
    particles_.push_back(p);
  }
}

void ParticleBurst::Update(float dt) {
  if (emitting_) {
    // Fractions carry over between frames: a rate of 30 at 60 frames per second adds 0.5 each
    // time, giving one particle every second frame.
    emitDebt_ += rate * dt;
    int n = int(emitDebt_);
    emitDebt_ -= float(n);
    if (n > 0) Emit(n);
  }
  for (auto& p : particles_) {
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    p.age += dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
}

void ParticleBurst::Draw(const WorldDrawContext& ctx) {
  if (sprite.Empty() || particles_.empty() || !GetNode()) return;
  Affine2 base = space == ParticleSpace::World ? ctx.worldToScreen : ctx.NodeToScreen(*GetNode());
  for (const auto& p : particles_) {
    float t = p.age / p.lifetime;
    float scale = Lerp(startScale, endScale, t);
    Color c = color;
    if (fadeOut) c.a *= 1 - t;
    // Applied right to left: scale, turn, then move.
    Affine2 m =
        base * Affine2::Translation(p.position) * Affine2::Rotation(p.rotation) * Affine2::Scale({scale, scale});
    ctx.DrawSprite(sprite, m, c);
  }
}

}  // namespace tp
