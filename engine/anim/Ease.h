// Ease curves: pure functions from progress in [0, 1] to eased progress (0 -> 0, 1 -> 1).
#pragma once

namespace tp {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;  // Back curves
inline constexpr float kDefaultElasticPeriod = 0.3f;

// `overshoot` shapes the Back curves and is the amplitude (at least 1) of the Elastic ones.
float EvaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = kDefaultElasticPeriod);
const char* EaseName(Ease ease);

}  // namespace tp
