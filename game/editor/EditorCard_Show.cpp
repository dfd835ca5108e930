/*
 * Draws one editor card from its values and turns pointer events into selection and movement.
 * Redraw takes a tableau card's values from the map passed in and a stock card's from its own
 * members, then sets the sprite, caption, hazard mark and layer tag. A press selects the card in
 * the editor and records the grab offset, and the drag calls that follow use this offset to move a
 * tableau card. Dragging changes the node's position and the coordinates shown, but not the card's
 * map; the editor copies the position there later.
 */
#include "game/editor/EditorCard_Show.h"

#include <cmath>

#include "engine/gfx/Atlas.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Node.h"
#include "game/editor/EditorLevel.h"

namespace game {
namespace {

// The order is the suit index used in the card texts: 0 spades, 1 hearts, 2 clubs, 3 diamonds.
const char* const kSuitMarks[] = {"\u2660", "\u2665", "\u2663", "\u2666"};
const char* const kRankMarks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

// The back stands for a card of open rank or suit; the caption says what is fixed.
std::string Caption(std::string_view number, std::string_view color) {
  // A picture below kAnyCardPicture needs no caption. Otherwise the rank comes first, if it is
  // fixed, and then the suit or a question mark. Number "12" with picture kAnyCardPicture gives
  // "Q?"; picture 54 gives the heart, as 54 - 53 is 1.
  int picture = StockPictureIndex(number, color);
  if (picture < kAnyCardPicture) return "";
  std::string s;
  if (number != "Range" && !number.empty()) {
    // atoi yields 0 for text that is not a number, so the range check drops such a rank and also
    // guards the table index.
    int r = std::atoi(std::string(number).c_str());
    if (r >= 1 && r <= 13) s += kRankMarks[r - 1];
  }
  s += picture > kAnyCardPicture ? kSuitMarks[picture - 53] : "?";
  return s;
}

// Indices 0 to 51 have a face of their own; any other index shows the back.
tp::Sprite PictureSprite(int index) {
  if (index >= 0 && index < 52) return tp::Atlas::GetSprite("cards/face_" + std::to_string(index));
  return tp::Atlas::GetSprite("cards/back");
}

// A null result tells Redraw that the kind has no picture of its own, so rank and suit decide what
// is drawn.
const char* SpecialSprite(CardSkillType kind) {
  switch (kind) {
    case CardSkillType::AddCard_3: return "cards/addcard3";
    case CardSkillType::Golden: return "cards/golden";
    case CardSkillType::Volcanic: return "cards/volcanic";
    case CardSkillType::Red: return "cards/red";
    case CardSkillType::Black: return "cards/black";
    case CardSkillType::Fish_Big: return "cards/fish_big";
    case CardSkillType::Fish_Little: return "cards/fish_little";
    default: return nullptr;
  }
}

}  // namespace

void EditorCard_Show::Redraw(const EditorCardMap* map) {
  tp::Node* n = GetNode();
  auto* image = n->GetComponent<tp::Image>();
  auto* caption = n->Find("Caption") ? n->Find("Caption")->GetComponent<tp::Text>() : nullptr;
  tp::Node* hazard = n->Find("Hazard");
  tp::Node* layer = n->Find("Layer");
  // These are the stock card's values; a tableau card with a map overrides them below. A tableau
  // card without a map is drawn from them too, with its layer tag hidden.
  std::string number = bottom2Number, suit = color;
  CardSkillType kind = bottom2Type;
  CardSkillType skill = CardSkillType::None;
  if (IsTableau() && map) {
    number = map->Get(CardDicKey::Number);
    suit = map->Get(CardDicKey::Color);
    kind = ParseEnum<CardSkillType>(map->Get(CardDicKey::Show)).value_or(CardSkillType::None);
    skill = ParseEnum<CardSkillType>(map->Get(CardDicKey::CardSkill)).value_or(CardSkillType::None);
    if (layer) {
      layer->SetActive(true);
      layer->Find("Text")->GetComponent<tp::Text>()->text = map->Get(CardDicKey::Layer);
    }
    float angle = static_cast<float>(ParseEditorNumber(map->Get(CardDicKey::Angle)).value_or(0));
    n->SetLocalEulerAngles({0, 0, angle});
  } else if (layer) {
    layer->SetActive(false);
  }
  int picture = StockPictureIndex(number, suit);
  std::string text;
  // A special picture comes before rank and suit and leaves the caption empty. A coin card keeps
  // its face where one is known and otherwise gets the coin back with a caption.
  if (const char* special = SpecialSprite(kind)) {
    image->sprite = tp::Atlas::GetSprite(special);
  } else if (kind == CardSkillType::AddCoin) {
    image->sprite = tp::Atlas::GetSprite(picture < kAnyCardPicture ? "cards/coinface_" + std::to_string(picture)
                                                                   : "cards/coinback");
    if (picture >= kAnyCardPicture) text = Caption(number, suit);
  } else {
    image->sprite = PictureSprite(picture);
    text = Caption(number, suit);
  }
  if (caption) caption->text = text;
  if (hazard) {
    hazard->SetActive(skill == CardSkillType::Cobweb || skill == CardSkillType::Bomb);
    if (hazard->ActiveSelf())
      hazard->GetComponent<tp::Image>()->sprite =
          tp::Atlas::GetSprite(skill == CardSkillType::Bomb ? "icons/bomb" : "icons/cobweb");
  }
}

// Converts to the parent's plane because the card's local position is measured there too, which
// lets the two be subtracted and added. Without a parent or a canvas the result is the origin.
tp::Vec2 EditorCard_Show::PointerInBoard(tp::Vec2 screen) const {
  tp::Node* board = GetNode()->Parent();
  auto* canvas = GetNode()->GetComponentInParent<tp::Canvas>();
  if (!board || !canvas) return {};
  return canvas->ScreenToNodePlane(screen, *board);
}

void EditorCard_Show::OnPointerDown(const tp::PointerEvent& ev) {
  // Selection comes before the tableau check, so a stock card can be chosen although it cannot be
  // dragged.
  if (editor) editor->Choose(this);
  if (!IsTableau()) return;
  tp::Vec3 p = GetNode()->LocalPosition();
  tp::Vec2 at = PointerInBoard(ev.position);
  off = {p.x - at.x, p.y - at.y};
  if (editor) targetGap = editor->targetGap;
}

void EditorCard_Show::OnDragBegin(const tp::PointerEvent&) { o = true; }

void EditorCard_Show::OnPointerDrag(const tp::PointerEvent& ev) {
  if (!o) return;
  tp::Vec2 at = PointerInBoard(ev.position);
  tp::Vec2 p{at.x + off.x, at.y + off.y};
  // The offset keeps the grabbed spot under the pointer: a card at 20 grabbed at 23 has offset -3,
  // so a pointer at 41 puts it at 38 before snapping. A gap of 0 turns snapping off. Rounding to
  // hundredths follows in both cases.
  if (targetGap > 0) p = {SnapToStep(p.x, targetGap), SnapToStep(p.y, targetGap)};
  p = {std::round(p.x * 100) / 100, std::round(p.y * 100) / 100};
  tp::Vec3 old = GetNode()->LocalPosition();
  GetNode()->SetLocalPosition({p.x, p.y, old.z});
  if (editor) editor->ShowCoordinates(p);
}

void EditorCard_Show::OnDragEnd(const tp::PointerEvent&) { o = false; }

}  // namespace game
