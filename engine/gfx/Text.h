// A text label of a canvas element: wrapped to the element's width, aligned left, centred or
// right and centred vertically, in DejaVu Sans or (for CJK text, automatically) WenQuanYi Micro
// Hei. fontSize is in canvas units; the glyphs are rasterised at the output's pixel size, so
// they stay sharp at any window size. An outline colour with alpha > 0 draws an outline.
// A text that does not fit its element even wrapped (a long word, too many lines, one line too
// wide) is drawn smaller until it does, down to a third of its size, so no translation spills
// out of its pill or panel.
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
  bool shrinkToFit = true;
  Color outlineColor = Color::Clear();
  float outlineWidth = 2;  // canvas units
  // The localisation key this label shows, when it came from one (templates set it).
  std::string key;

  Text() { raycastTarget = false; }

  void SetText(std::string t) override { text = std::move(t); }
  const std::string& GetText() const { return text; }

  void DrawUI(const UIDrawContext& ctx) override;
  // The picture drawn for an element of `rect` (its own units) at `pixelScale` output pixels a
  // unit, and where its glyphs stand in those units (an empty rectangle when nothing is drawn).
  TextImage Layout(const Rect& rect, float pixelScale, Rect& drawn) const;

  std::unique_ptr<Component> Clone() const override { return std::make_unique<Text>(*this); }
  std::string TypeName() const override { return "Text"; }

 private:
  // The pixel size the last fitting settled on, for the same text, box and scale: a label
  // costs one look-up a frame, not one per size tried.
  struct FitMemo {
    std::string text;
    float w = -1, h = -1, px = -1, fontSize = -1;
    bool wrap = true, shrink = true;
    FontFace font = FontFace::Sans;
    int pixelSize = 0;
  };
  mutable FitMemo fit_;
};

}  // namespace tp
