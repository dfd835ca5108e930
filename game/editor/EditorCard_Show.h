// One card on the editor's canvas: a tableau card (dragged with the snap of the editor's gap) or a
// stock card of the strip. Its picture, its hazard mark and its layer tag are child nodes.
#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/input/IPointerTarget.h"
#include "engine/scene/Component.h"
#include "game/core/Types.h"
#include "game/data/EditorLevelText.h"

namespace game {

class EditorLevel;

class EditorCard_Show : public tp::Component, public tp::IPointerTarget {
 public:
  int cardIndex = 0;                         // creation number, for the driver and logs
  CardDicKey cardDicKey = CardDicKey::Show;  // Show: tableau card; Bottom2: stock card
  CardSkillType bottom2Type = CardSkillType::None;
  std::string bottom2Number = "Range";
  std::string color = "Range";
  float targetGap = 0.5f;  // the editor's gap, taken when a drag starts
  tp::Vec2 off;            // card minus pointer, in the board's plane
  bool o = false;          // being dragged

  EditorLevel* editor = nullptr;

  bool IsTableau() const { return cardDicKey == CardDicKey::Show; }
  // Redraws the picture from the card's values (a tableau card's from its map).
  void Redraw(const EditorCardMap* map);
  // The stock card as the file writes it.
  EditorStockCard Stock() const { return {bottom2Type, bottom2Number, color}; }

  bool TakesDrag() const override { return IsTableau(); }
  void OnPointerDown(const tp::PointerEvent& ev) override;
  void OnDragBegin(const tp::PointerEvent& ev) override;
  void OnPointerDrag(const tp::PointerEvent& ev) override;
  void OnDragEnd(const tp::PointerEvent& ev) override;

  std::unique_ptr<tp::Component> Clone() const override { return std::make_unique<EditorCard_Show>(*this); }
  std::string TypeName() const override { return "EditorCard_Show"; }

 private:
  tp::Vec2 PointerInBoard(tp::Vec2 screen) const;
};

}  // namespace game
