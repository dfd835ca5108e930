/*
 * Checks EvaluateEase against reference formulas computed in double precision. kCurves pairs an
 * Ease value with a lambda for its expected output, and the first test walks that table at five
 * points of the range. The bounce rows share BounceOutRef, from which the In and InOut forms are
 * derived by mirroring. The second test leaves the table and passes its own overshoot to the Back
 * curves. A new curve needs a row here, or the count check stops the first test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/anim/Ease.h"

namespace tp {
namespace {

// Closed forms as published for the standard curves (Back with s = 1.70158, Elastic with
// period 0.3 and amplitude 1, InOutElastic period 0.45), written independently of Ease.cpp.
constexpr double kPiD = 3.14159265358979323846;
// Four parabolas of equal steepness, shifted so that they meet at the breakpoints. At x = 0.5 the
// second applies: 7.5625 * (0.5 - 0.5455)^2 + 0.75 = 0.765625. The tests must run in rising order,
// as each relies on the previous one having failed.
double BounceOutRef(double x) {
  const double n1 = 7.5625, d1 = 2.75;
  if (x < 1 / d1) return n1 * x * x;
  if (x < 2 / d1) return n1 * (x - 1.5 / d1) * (x - 1.5 / d1) + 0.75;
  if (x < 2.5 / d1) return n1 * (x - 2.25 / d1) * (x - 2.25 / d1) + 0.9375;
  return n1 * (x - 2.625 / d1) * (x - 2.625 / d1) + 0.984375;
}

struct Curve {
  Ease ease;
  std::function<double(double)> reference;
};

// The order of the rows is free, since a row carries its own Ease value, but each must name a
// different curve for the count check to mean anything.
const Curve kCurves[] = {
    {Ease::Linear, [](double x) { return x; }},
    {Ease::InSine, [](double x) { return 1 - std::cos(x * kPiD / 2); }},
    {Ease::OutSine, [](double x) { return std::sin(x * kPiD / 2); }},
    {Ease::InOutSine, [](double x) { return -(std::cos(kPiD * x) - 1) / 2; }},
    {Ease::InQuad, [](double x) { return x * x; }},
    {Ease::OutQuad, [](double x) { return 1 - (1 - x) * (1 - x); }},
    {Ease::InOutQuad, [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; }},
    {Ease::InCubic, [](double x) { return x * x * x; }},
    {Ease::OutCubic, [](double x) { return 1 - std::pow(1 - x, 3); }},
    {Ease::InOutCubic, [](double x) { return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2; }},
    {Ease::InQuart, [](double x) { return std::pow(x, 4); }},
    {Ease::OutQuart, [](double x) { return 1 - std::pow(1 - x, 4); }},
    {Ease::InOutQuart, [](double x) { return x < 0.5 ? 8 * std::pow(x, 4) : 1 - std::pow(-2 * x + 2, 4) / 2; }},
    {Ease::InQuint, [](double x) { return std::pow(x, 5); }},
    {Ease::OutQuint, [](double x) { return 1 - std::pow(1 - x, 5); }},
    {Ease::InOutQuint, [](double x) { return x < 0.5 ? 16 * std::pow(x, 5) : 1 - std::pow(-2 * x + 2, 5) / 2; }},
    {Ease::InExpo, [](double x) { return x == 0 ? 0 : std::pow(2, 10 * x - 10); }},
    {Ease::OutExpo, [](double x) { return x == 1 ? 1 : 1 - std::pow(2, -10 * x); }},
    {Ease::InOutExpo,
     [](double x) {
       // The ends are pinned because the exponential never reaches them: at x = 0 the formula
       // would give 2^-10 / 2, about 0.0005.
       return x == 0 ? 0 : x == 1 ? 1 : x < 0.5 ? std::pow(2, 20 * x - 10) / 2 : (2 - std::pow(2, -20 * x + 10)) / 2;
     }},
    {Ease::InCirc, [](double x) { return 1 - std::sqrt(1 - x * x); }},
    {Ease::OutCirc, [](double x) { return std::sqrt(1 - std::pow(x - 1, 2)); }},
    {Ease::InOutCirc,
     [](double x) {
       return x < 0.5 ? (1 - std::sqrt(1 - std::pow(2 * x, 2))) / 2 : (std::sqrt(1 - std::pow(-2 * x + 2, 2)) + 1) / 2;
     }},
    {Ease::InBack,
     [](double x) {
       // c3 is c1 + 1 so that the curve ends on c3 - c1 = 1. At x = 0.25 it is about -0.064.
       const double c1 = 1.70158, c3 = c1 + 1;
       return c3 * x * x * x - c1 * x * x;
     }},
    {Ease::OutBack,
     [](double x) {
       // InBack turned around, 1 - InBack(1 - x), so it overshoots to about 1.064 at x = 0.75.
       const double c1 = 1.70158, c3 = c1 + 1;
       return 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2);
     }},
    {Ease::InOutBack,
     [](double x) {
       // The overshoot is enlarged by 1.525 because each half of the curve is drawn at half
       // height.
       const double c2 = 1.70158 * 1.525;
       return x < 0.5 ? (std::pow(2 * x, 2) * ((c2 + 1) * 2 * x - c2)) / 2
                      : (std::pow(2 * x - 2, 2) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) / 2;
     }},
    {Ease::InElastic,
     [](double x) {
       // Multiplying 10 * x by 2 pi / 3 gives the period of 0.3. The phase 10.75 puts the sine at
       // -1 when x = 1, so the curve ends on 1.
       const double c4 = 2 * kPiD / 3;
       return x == 0 ? 0 : x == 1 ? 1 : -std::pow(2, 10 * x - 10) * std::sin((x * 10 - 10.75) * c4);
     }},
    {Ease::OutElastic,
     [](double x) {
       const double c4 = 2 * kPiD / 3;
       return x == 0 ? 0 : x == 1 ? 1 : std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * c4) + 1;
     }},
    {Ease::InOutElastic,
     [](double x) {
       const double c5 = 2 * kPiD / 4.5;
       // Both end values equal x itself; without this the sine term would leave a small remainder
       // there.
       if (x == 0 || x == 1) return x;
       return x < 0.5 ? -(std::pow(2, 20 * x - 10) * std::sin((20 * x - 11.125) * c5)) / 2
                      : (std::pow(2, -20 * x + 10) * std::sin((20 * x - 11.125) * c5)) / 2 + 1;
     }},
    {Ease::InBounce, [](double x) { return 1 - BounceOutRef(1 - x); }},
    {Ease::OutBounce, [](double x) { return BounceOutRef(x); }},
    {Ease::InOutBounce,
     [](double x) { return x < 0.5 ? (1 - BounceOutRef(1 - 2 * x)) / 2 : (1 + BounceOutRef(2 * x - 1)) / 2; }},
};

TEST(Ease, EveryCurveMatchesItsClosedForm) {
  // Relies on InOutBounce being the last enumerator and on the values counting up from 0.
  ASSERT_EQ(std::size(kCurves), static_cast<size_t>(Ease::InOutBounce) + 1);
  for (const Curve& c : kCurves) {
    // These points are exact in float, so the cast adds no error. They cover both ends and the
    // middle, where the two halves of an InOut curve meet.
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
      EXPECT_NEAR(EvaluateEase(c.ease, static_cast<float>(t)), c.reference(t), 1e-5) << EaseName(c.ease) << " at " << t;
    }
  }
}

// At 0.25 an overshoot of 3 gives 4 * 0.015625 - 3 * 0.0625 = -0.125, against about -0.064 by
// default. The end is unaffected, because the overshoot terms vanish at 1.
TEST(Ease, BackOvershootIsAParameter) {
  // A larger overshoot dips further below zero early on.
  EXPECT_LT(EvaluateEase(Ease::InBack, 0.25f, 3.0f), EvaluateEase(Ease::InBack, 0.25f));
  EXPECT_NEAR(EvaluateEase(Ease::OutBack, 1.0f, 3.0f), 1.0f, 1e-6);
}

}  // namespace
}  // namespace tp
