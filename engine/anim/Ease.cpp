/*
 * Maps progress to eased progress through one table with a row per curve. EvaluateEase uses the
 * ease's enum value as the row index, settles what the shape parameter means for that curve, and
 * calls the row's function. Longer formulas live in helpers that several rows share. Two
 * compile-time checks tie the table to the enumeration, because the lookup itself never compares
 * the row's ease. Nothing here keeps state, so a result depends on the arguments alone.
 */
#include "engine/anim/Ease.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Math.h"

namespace tp {

namespace {
using Curve = float (*)(float t, float s, float p);

float PowIn(float t, int n) { return std::pow(t, static_cast<float>(n)); }
float PowOut(float t, int n) { return 1 - std::pow(1 - t, static_cast<float>(n)); }
// Both halves give 0.5 at the middle, so there is no jump. For n = 3 the first half is 4 * t^3,
// which is 0.5 at t = 0.5, and the second is 1 - 1 / 2.
float PowInOut(float t, int n) {
  return t < 0.5f ? std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n))
                  : 1 - std::pow(-2 * t + 2, static_cast<float>(n)) / 2;
}

// Four parabolas of the same steepness. Since n = d * d, the first reaches 1 at t = 1 / d. Each
// later one is centred between its two contact points and lifted so that it touches 1 at both: the
// second has its centre at 1.5 / d and half-width 0.5 / d, giving 0.25 + 0.75 = 1.
float BounceOut(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Elastic with amplitude a (at least 1) and period p; s is the phase that makes a = 1 start
// at rest.
float ElasticIn(float t, float a, float p) {
  // The formula only comes near its end values. With a = 1 and p = 0.3 it gives about -0.0005 at t
  // = 0, so the ends are returned exactly.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // asin is defined only up to 1, so an amplitude below 1 would turn the result into NaN. With a =
  // 1 the phase s is a quarter of the period.
  a = std::max(a, 1.0f);
  float s = p / (2 * kPi) * std::asin(1 / a);
  t -= 1;
  return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / p));
}
// Near t = 0 the sine is -1 / a because of the phase s, so a * sine + 1 starts at 0 for every
// amplitude.
float ElasticOut(float t, float a, float p) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  a = std::max(a, 1.0f);
  float s = p / (2 * kPi) * std::asin(1 / a);
  return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
}
float ElasticInOut(float t, float a, float p) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // t is remapped to -1..1, so each half of the curve spans one unit. The two halves meet at 0.5,
  // where a * sine is -1 in both.
  p *= 1.5f;
  a = std::max(a, 1.0f);
  float s = p / (2 * kPi) * std::asin(1 / a);
  t = 2 * t - 1;
  if (t < 0) return -0.5f * a * std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / p);
  return 0.5f * a * std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
}

// The second argument of a curve is the overshoot for Back rows and the amplitude for Elastic
// rows. The third is the period, which only Elastic rows read.
struct Entry {
  Ease ease;
  const char* name;
  Curve curve;
};

// One row per curve, in the order of the enumeration.
constexpr Entry kCurves[] = {
    {Ease::Linear, "Linear", [](float t, float, float) { return t; }},
    {Ease::InSine, "InSine", [](float t, float, float) { return 1 - std::cos(t * kPi / 2); }},
    {Ease::OutSine, "OutSine", [](float t, float, float) { return std::sin(t * kPi / 2); }},
    {Ease::InOutSine, "InOutSine", [](float t, float, float) { return -(std::cos(kPi * t) - 1) / 2; }},
    {Ease::InQuad, "InQuad", [](float t, float, float) { return PowIn(t, 2); }},
    {Ease::OutQuad, "OutQuad", [](float t, float, float) { return PowOut(t, 2); }},
    {Ease::InOutQuad, "InOutQuad", [](float t, float, float) { return PowInOut(t, 2); }},
    {Ease::InCubic, "InCubic", [](float t, float, float) { return PowIn(t, 3); }},
    {Ease::OutCubic, "OutCubic", [](float t, float, float) { return PowOut(t, 3); }},
    {Ease::InOutCubic, "InOutCubic", [](float t, float, float) { return PowInOut(t, 3); }},
    {Ease::InQuart, "InQuart", [](float t, float, float) { return PowIn(t, 4); }},
    {Ease::OutQuart, "OutQuart", [](float t, float, float) { return PowOut(t, 4); }},
    {Ease::InOutQuart, "InOutQuart", [](float t, float, float) { return PowInOut(t, 4); }},
    {Ease::InQuint, "InQuint", [](float t, float, float) { return PowIn(t, 5); }},
    {Ease::OutQuint, "OutQuint", [](float t, float, float) { return PowOut(t, 5); }},
    {Ease::InOutQuint, "InOutQuint", [](float t, float, float) { return PowInOut(t, 5); }},
    {Ease::InExpo, "InExpo", [](float t, float, float) { return t <= 0 ? 0.0f : std::pow(2.0f, 10 * t - 10); }},
    {Ease::OutExpo, "OutExpo", [](float t, float, float) { return t >= 1 ? 1.0f : 1 - std::pow(2.0f, -10 * t); }},
    {Ease::InOutExpo, "InOutExpo",
     [](float t, float, float) {
       // Without these two lines the curve would start at 2^-10 / 2, about 0.0005, and end just as
       // far below 1.
       if (t <= 0) return 0.0f;
       if (t >= 1) return 1.0f;
       return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
     }},
    {Ease::InCirc, "InCirc", [](float t, float, float) { return 1 - std::sqrt(std::max(0.0f, 1 - t * t)); }},
    {Ease::OutCirc, "OutCirc", [](float t, float, float) { return std::sqrt(std::max(0.0f, 1 - (t - 1) * (t - 1))); }},
    {Ease::InOutCirc, "InOutCirc",
     [](float t, float, float) {
       // The max keeps a slightly negative value, from rounding or from t outside the range, away
       // from the square root.
       return t < 0.5f ? (1 - std::sqrt(std::max(0.0f, 1 - 4 * t * t))) / 2
                       : (std::sqrt(std::max(0.0f, 1 - (-2 * t + 2) * (-2 * t + 2))) + 1) / 2;
     }},
    {Ease::InBack, "InBack", [](float t, float s, float) { return t * t * ((s + 1) * t - s); }},
    {Ease::OutBack, "OutBack",
     [](float t, float s, float) {
       t -= 1;
       return t * t * ((s + 1) * t + s) + 1;
     }},
    {Ease::InOutBack, "InOutBack",
     [](float t, float s, float) {
       // The overshoot is enlarged because each half is drawn at half height. With t doubled, the
       // first half runs over 0..1 and the second over -1..0, and both give 0.5 where they meet.
       s *= 1.525f;
       t *= 2;
       if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
       t -= 2;
       return 0.5f * (t * t * ((s + 1) * t + s) + 2);
     }},
    {Ease::InElastic, "InElastic", [](float t, float a, float p) { return ElasticIn(t, a, p); }},
    {Ease::OutElastic, "OutElastic", [](float t, float a, float p) { return ElasticOut(t, a, p); }},
    {Ease::InOutElastic, "InOutElastic", [](float t, float a, float p) { return ElasticInOut(t, a, p); }},
    {Ease::InBounce, "InBounce", [](float t, float, float) { return 1 - BounceOut(1 - t); }},
    {Ease::OutBounce, "OutBounce", [](float t, float, float) { return BounceOut(t); }},
    {Ease::InOutBounce, "InOutBounce",
     [](float t, float, float) { return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2; }},
};

// EvaluateEase and EaseName index the table directly, so a row out of place would play and name
// the wrong curve.
constexpr bool TableInEnumOrder() {
  for (size_t i = 0; i < std::size(kCurves); ++i)
    if (static_cast<size_t>(kCurves[i].ease) != i) return false;
  return true;
}
static_assert(TableInEnumOrder(), "ease table rows must follow the enumeration");
// Catches rows missing at the end, which the order check would pass. It relies on InOutBounce
// staying the last enumerator, so an ease added after it must also change this line.
static_assert(std::size(kCurves) == static_cast<size_t>(Ease::InOutBounce) + 1, "every ease needs a row");
}  // namespace

// An ease value outside the table acts as Linear. t is not clamped here.
float EvaluateEase(Ease ease, float t, float overshoot, float period) {
  auto i = static_cast<size_t>(ease);
  if (i >= std::size(kCurves)) return t;
  // Elastic curves read the overshoot argument as their amplitude, whose neutral value is 1.
  bool elastic = ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
  // The default overshoot stands for "not given", so passing exactly that value to an Elastic
  // curve also yields amplitude 1.
  float s = elastic && overshoot == kDefaultOvershoot ? 1.0f : overshoot;
  return kCurves[i].curve(t, s, period);
}

const char* EaseName(Ease ease) {
  auto i = static_cast<size_t>(ease);
  return i < std::size(kCurves) ? kCurves[i].name : "?";
}

}  // namespace tp
