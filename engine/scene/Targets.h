// Interfaces that let tweens drive component properties without knowing the component types
// (sprites, texts, images and canvas groups implement the ones that apply to them).
#pragma once
#include <string>

#include "engine/core/Math.h"

namespace tp {

class IAlphaTarget {
 public:
  virtual ~IAlphaTarget() = default;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

class IFillTarget {
 public:
  virtual ~IFillTarget() = default;
  virtual float GetFillAmount() const = 0;
  virtual void SetFillAmount(float amount) = 0;
};

class ITextTarget {
 public:
  virtual ~ITextTarget() = default;
  virtual void SetText(std::string text) = 0;
};

class IColorTarget {
 public:
  virtual ~IColorTarget() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color color) = 0;
};

}  // namespace tp
