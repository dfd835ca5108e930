// A text label of a canvas element: wrapped to the element's width, aligned left, centred or
// right and centred vertically, in DejaVu Sans or (for CJK text, automatically) WenQuanYi Micro
// Hei. fontSize is in canvas units; the glyphs are rasterised at the output's pixel size, so
// they stay sharp at any window size. An outline colour with alpha > 0 draws an outline.
#pragma once
#include <string>

#include "engine/gfx/FontLibrary.h"
#include "engine/gfx/Graphic.h"

namespace tp {

class Text : public Graphic, public ITextTarget {
 public:
  std::string text;
  float fontSize = 36;
  TextAlign align = TextAlign::Center;
  FontFace font = FontFace::Sans;
  bool wrap = true;
  Color outlineColor = Color::Clear();
  float outlineWidth = 2;  // canvas units
  // The localisation key this label shows, when it came from one (templates set it).
  std::string key;

  Text() { raycastTarget = false; }

  void SetText(std::string t) override { text = std::move(t); }
  const std::string& GetText() const { return text; }

  void DrawUI(const UIDrawContext& ctx) override;

  std::unique_ptr<Component> Clone() const override { return std::make_unique<Text>(*this); }
  std::string TypeName() const override { return "Text"; }
};

}  // namespace tp
