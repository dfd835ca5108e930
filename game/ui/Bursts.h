// The coin and star bursts that windows and scenes play. Each look is written once here, so a
// celebration reads the same wherever it plays and a new one starts from a named preset.
#pragma once
#include <string_view>

#include "engine/gfx/Atlas.h"
#include "engine/gfx/ParticleBurst.h"
#include "engine/scene/Node.h"

namespace game {

// Fields left out keep the burst's own defaults.
struct BurstLook {
  std::string_view sprite = "icons/coin";
  int count = 10;
  float lifetimeMin = 0.6f, lifetimeMax = 1.0f;
  float speedMin = 1, speedMax = 3;
  float spreadDegrees = 360;
  tp::Vec2 gravity{0, -6};
  float startScale = 1, endScale = 0.6f;
  float spin = 0;  // particles turn at up to this many degrees a second either way
  int sortingOrder = 0;
};

namespace bursts {
// Coins thrown up from a window's coin pill when a reward lands (units of a 100-unit node).
inline constexpr BurstLook kRewardCoins{.lifetimeMin = 0.6f,
                                        .lifetimeMax = 1.0f,
                                        .speedMin = 4,
                                        .speedMax = 7,
                                        .spreadDegrees = 110,
                                        .gravity = {0, -12},
                                        .startScale = 1.1f,
                                        .endScale = 0.7f,
                                        .spin = 180};
// Coins from a win screen's line as its figure counts up.
inline constexpr BurstLook kResultLineCoins{.count = 12,
                                            .lifetimeMin = 0.4f,
                                            .lifetimeMax = 0.7f,
                                            .speedMin = 3,
                                            .speedMax = 6,
                                            .spreadDegrees = 140,
                                            .gravity = {0, -10},
                                            .startScale = 0.6f,
                                            .endScale = 0.3f};
// The small spray over the table where a streak pays.
inline constexpr BurstLook kStreakCoins{
    .count = 12, .speedMin = 2, .speedMax = 4, .startScale = 0.35f, .endScale = 0.2f, .sortingOrder = 500};
// Stars over a map node whose level was just won.
inline constexpr BurstLook kMapStars{.sprite = "icons/star",
                                     .count = 16,
                                     .lifetimeMin = 0.5f,
                                     .lifetimeMax = 0.9f,
                                     .speedMin = 1.5f,
                                     .speedMax = 3.5f,
                                     .gravity = {0, -2},
                                     .startScale = 0.7f,
                                     .endScale = 0.25f,
                                     .spin = 180,
                                     .sortingOrder = 21};
}  // namespace bursts

inline void ApplyLook(tp::ParticleBurst& burst, const BurstLook& look) {
  burst.sprite = tp::Atlas::GetSprite(look.sprite);
  burst.count = look.count;
  burst.lifetimeMin = look.lifetimeMin;
  burst.lifetimeMax = look.lifetimeMax;
  burst.speedMin = look.speedMin;
  burst.speedMax = look.speedMax;
  burst.spreadDegrees = look.spreadDegrees;
  burst.gravity = look.gravity;
  burst.startScale = look.startScale;
  burst.endScale = look.endScale;
  burst.spinMin = -look.spin;
  burst.spinMax = look.spin;
  burst.sortingOrder = look.sortingOrder;
}

// Adds a burst with the look to the node (nullptr for no node).
inline tp::ParticleBurst* AddBurst(tp::Node* node, const BurstLook& look) {
  if (!node) return nullptr;
  auto* burst = node->AddComponent<tp::ParticleBurst>();
  ApplyLook(*burst, look);
  return burst;
}

}  // namespace game
