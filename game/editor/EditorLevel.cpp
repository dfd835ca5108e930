/*
 * Builds and runs an editor screen on which a level's tableau and stock cards are laid out,
 * loaded, saved and tried out. Build makes the widgets and must come before Start, which reads the
 * remembered level number and loads its file. Text parsed from a file becomes card nodes, with a
 * value map kept for each tableau card; CurrentText turns these back into text for saving and
 * playing. Selecting a tableau card copies its values into the panel's fields and choices, and an
 * edit goes the other way after a short shared delay. Changes to the editor's state reach the
 * widgets through the Refresh methods, so a new action has to call the ones it affects.
 */
#include "game/editor/EditorLevel.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Sequence.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/RectTransform.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/Text.h"
#include "engine/input/Input.h"
#include "game/data/LevelFile.h"
#include "game/data/LevelManage.h"
#include "game/data/UserData.h"
#include "game/editor/EditorCard_Show.h"
#include "game/ui/Transition.h"

namespace game {
namespace {

constexpr tp::Vec2 kCardSize{50, 70};  // editor units: half a level unit wide
// At this scale a 50 x 70 card covers 87.5 x 122.5 canvas units, and the 1340 x 770 board shows
// about 383 editor units to either side of the centre and 220 above and below it.
constexpr float kBoardScale = 1.75f;   // canvas units per editor unit on the board
constexpr float kStripScale = 1.6f;
constexpr float kStripWidth = 1340;
// Used when a card is added with no tableau card selected, and for a loaded card whose position
// does not parse.
constexpr tp::Vec3 kNewCardPos{0, -130, 0};

const tp::Color kPanel = tp::Color::Rgba8(28, 44, 52);
const tp::Color kBoardColor = tp::Color::Rgba8(22, 92, 64);
const tp::Color kButton = tp::Color::Rgba8(64, 96, 128);
// Must stay different from kChoiceOff: DriverState tells a lit mark from a dark one by comparing
// its image with this colour.
const tp::Color kChoiceOn = tp::Color::Rgba8(226, 170, 48);
const tp::Color kChoiceOff = tp::Color::Rgba8(70, 80, 90);
const tp::Color kFieldColor = tp::Color::Rgba8(236, 236, 228);
const tp::Color kFieldFocus = tp::Color::Rgba8(255, 244, 180);
const tp::Color kSelected = tp::Color::Rgba8(255, 214, 120);

// The position is relative to the parent node, and the layout arithmetic below treats it as the
// centre of the rectangle.
tp::Node* Rect(tp::Node& parent, const std::string& name, tp::Vec2 pos, tp::Vec2 size) {
  tp::Node* n = parent.AddChild(name);
  auto* rt = n->AddComponent<tp::RectTransform>();
  rt->sizeDelta = size;
  n->SetLocalPosition({pos.x, pos.y, 0});
  return n;
}

// Backgrounds and tags leave `catches` false so that they do not take pointer hits meant for cards
// or buttons; AddButton passes true.
tp::Image* Fill(tp::Node& n, tp::Color c, bool catches = false) {
  auto* img = n.AddComponent<tp::Image>();
  img->color = c;
  img->raycastTarget = catches;
  return img;
}

tp::Text* Label(tp::Node& parent, const std::string& name, const std::string& text, tp::Vec2 pos, tp::Vec2 size,
                float fontSize = 24, tp::TextAlign align = tp::TextAlign::Left, tp::Color color = tp::Color::White()) {
  tp::Node* n = Rect(parent, name, pos, size);
  auto* t = n->AddComponent<tp::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->align = align;
  t->color = color;
  return t;
}

// DriverState hands out this exact text as its counters, so a change of wording shows there too.
std::string Counter(size_t n) { return "Nunber : " + std::to_string(n); }

// Gives no value for text that is not a number, for a fraction such as 12.5, and for anything
// beyond a million either way. The size limit also keeps the cast to int defined. Negative numbers
// pass, so callers that need a lower bound check it themselves.
std::optional<int> WholeNumber(const std::string& s) {
  auto v = ParseEditorNumber(s);
  if (!v || *v != std::floor(*v) || std::abs(*v) > 1e6) return std::nullopt;
  return static_cast<int>(*v);
}

// Cuts the last UTF-8 character.
void PopCharacter(std::string& s) {
  // Continuation bytes have the form 10xxxxxx, so bytes are dropped until one without that form
  // has gone. For "2é", stored as 32 C3 A9, A9 is a continuation byte and the loop goes on; C3 is
  // the lead byte and ends it, leaving "2".
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

// The function is taken by value so that it lives in the coroutine's own frame; a reference to the
// caller's temporary would dangle after the wait.
tp::Coroutine CommitLater(std::function<void()> commit) {
  co_await tp::Wait(0.1);
  commit();
}

}  // namespace

// --- Choices ---------------------------------------------------------------------------------

std::string EditorLevel::ChosenColor() const {
  // A picked suit wins over the "Any suit" switch, which may stay on beside it. With neither, the
  // result is the empty string.
  if (suitChoice >= 0) return std::to_string(suitChoice);
  return anySuit ? "Range" : "";
}

std::string EditorLevel::ChosenNumber() const {
  // The choice counts from 0 and the stored number from 1: Q is choice 11 and is written as "12".
  // ChooseCardDate takes the 1 off again.
  if (rankChoice >= 0) return std::to_string(rankChoice + 1);
  return anyRank ? "Range" : "";
}

// A card holds one hazard, although the two switches are independent: with both on, Cobweb is what
// gets stored.
CardSkillType EditorLevel::ChosenHazard() const {
  if (cobwebChoice) return CardSkillType::Cobweb;
  if (bombChoice) return CardSkillType::Bomb;
  return CardSkillType::None;
}

// --- Actions -------------------------------------------------------------------------------

void EditorLevel::Start() {
  // Build must have run by now, since LoadLevel puts cards under board_ and strip_ and ReGap takes
  // the steps from the Gap and ArrowGap fields.
  currentNumber = UserData::DB_DefEditorLoadLevel();
  ReGap();
  LoadLevel();
  RefreshMarks();
}

void EditorLevel::ReGap() {
  auto gap = ParseEditorNumber(FieldNamed("Gap").value), arrow = ParseEditorNumber(FieldNamed("ArrowGap").value);
  // The two fields stand or fall together: if either does not parse, both steps take their
  // fallback values, even when the other field holds a good number.
  if (!gap || !arrow) {
    targetGap = 0;
    targetArrowGap = 0.01f;
  } else {
    targetGap = static_cast<float>(*gap);
    targetArrowGap = static_cast<float>(*arrow);
  }
}

void EditorLevel::LoadClick() { LoadLevel(); }

// Changes which file Load and Save use, and remembers it in the player's preferences at once, but
// leaves the cards on screen alone. Saving right afterwards therefore writes the present layout
// under the new number, which is a way to copy a level. A refused entry puts the current number
// back into the field.
void EditorLevel::SetLevelNumber() {
  auto n = WholeNumber(FieldNamed("Level").value);
  if (!n || *n < 1) {
    SetStatus("The level number must be a whole number of 1 or more.");
    FieldNamed("Level").value = std::to_string(currentNumber);
    RefreshPanel();
    return;
  }
  UserData::DB_DefEditorLoadLevel(*n);
  currentNumber = *n;
  SetStatus("Level " + std::to_string(*n) + " chosen: Load reads its file, Save writes it.");
  RefreshPanel();
}

void EditorLevel::ClearAll() {
  // Comes first because it recolours the selected card's image, which needs the node still in
  // place, and because chooseCard must not be left pointing at a destroyed card.
  ClearChooseCard();
  for (EditorCard_Show* c : editorCard_Shows) c->GetNode()->Destroy();
  for (EditorCard_Show* c : editorCard_Bottoms) c->GetNode()->Destroy();
  editorCard_Shows.clear();
  editorCard_Bottoms.clear();
  // The map is keyed by card pointers, so it is emptied together with the lists. The strip, marks
  // and counters still show the old cards after this method; LoadLevel and DefClick refresh them
  // afterwards.
  cardNumber_Data.clear();
  FieldNamed("Layer").value = "0";
  FieldNamed("Angle").value = "0";
  FieldNamed("Level").value = std::to_string(currentNumber);
  showChoice = CardSkillType::None;
  bottom2Choice = CardSkillType::None;
  suitChoice = rankChoice = -1;
  anySuit = anyRank = true;
  cobwebChoice = bombChoice = false;
}

void EditorLevel::LoadLevel() {
  std::filesystem::path file = EditorLevelFile(currentNumber);
  std::optional<std::string> bytes = tp::DataFolder::ReadBytes(file);
  EditorLevelText text;
  if (bytes) {
    // Read it whole before touching the screen: a bad file leaves the current layout standing.
    try {
      text = EditorLevelText::Parse(*bytes);
    } catch (const EditorLevelError& e) {
      SetStatus("Level/" + std::to_string(currentNumber) + ".txt was not loaded: " + e.what());
      tp::Log::Error("EditorLevel: " + file.string() + ": " + e.what());
      RefreshPanel();
      return;
    }
  }
  // From here the old layout is gone. An unreadable text has already returned above, so what
  // remains is a parsed file or no file at all.
  ClearAll();
  if (!bytes) {
    // Nothing is written until Save: the data folder may be read-only, and a typo in the level
    // number must not leave a file behind.
    SetStatus("Level " + std::to_string(currentNumber) + " has no file yet (" + file.string() +
              "): an empty layout. Save writes it.");
  } else {
    // Each map is moved out of its element, but the vector keeps its length, so the card count in
    // the status below is still right.
    for (EditorCardMap& m : text.cards) CreateShowCard(std::move(m));
    for (const EditorStockCard& s : text.stock) CreateStockCard(s);
    SetStatus("Loaded level " + std::to_string(currentNumber) + ": " + std::to_string(text.cards.size()) +
              " tableau cards, " + std::to_string(text.stock.size()) + " stock cards.");
  }
  // Cards were created in file order; this puts their nodes into drawing order by layer, and
  // RefreshStrip then places the stock cards, which are created without a position.
  SortLayers();
  RefreshStrip();
  RefreshMarks();
  RefreshPanel();
}

// Collects the layout for SaveClick and PlayClick. Tableau cards come out in creation order, not
// drawing order, because SortLayers sorts a copy of the list.
EditorLevelText EditorLevel::CurrentText() {
  EditorLevelText t;
  for (EditorCard_Show* c : editorCard_Shows) {
    EditorCardMap& m = cardNumber_Data[c];
    tp::Vec3 p = c->GetNode()->LocalPosition();
    // The arrow keys and the X and Y fields move the node without touching the map, so the
    // position is taken from the node here. Without this step such moves would be missing from the
    // saved text.
    m.Set(CardDicKey::Pos, FormatEditorPos({p.x, p.y, 0}));
    t.cards.push_back(m);
  }
  for (EditorCard_Show* c : editorCard_Bottoms) t.stock.push_back(c->Stock());
  return t;
}

// Writes to the level number last set, not to digits still waiting in the Level field. A failure
// while the text is made or written ends in the status line, and the layout on screen stays as it
// was.
void EditorLevel::SaveClick() {
  std::filesystem::path file = EditorLevelFile(currentNumber);
  try {
    WriteFileReplacing(file, CurrentText().Write());
  } catch (const std::exception& e) {
    SetStatus(std::string("Not saved: ") + e.what());
    tp::Log::Error(std::string("EditorLevel: ") + e.what());
    return;
  }
  tp::Log::Info("SaveLevelData" + std::to_string(currentNumber));
  SetStatus("Saved level " + std::to_string(currentNumber) + " as Level/" + std::to_string(currentNumber) + ".txt.");
}

// Hands the current layout to the card table without saving it. The shared level data is set after
// the conversion has succeeded, so a layout that cannot be converted leaves the earlier data in
// place.
void EditorLevel::PlayClick() {
  std::optional<MyGameData> templ;
  // The shipped level of this number lends the costs, stock rules and payouts.
  std::string letter = UserData::GetabcdStr();
  try {
    templ = LevelFile::Load(tp::DataFolder::File(letter + "/" + LevelFile::FileName(letter, currentNumber)));
  } catch (const std::exception&) {
    // A shipped level that cannot be loaded is no obstacle: the conversion then gets a null
    // template.
    templ.reset();
  }
  MyGameData level;
  try {
    level = EditorToLevel(CurrentText(), templ ? &*templ : nullptr);
  } catch (const EditorLevelError& e) {
    SetStatus(std::string("Cannot play: ") + e.what());
    return;
  }
  // The editor accepts numbers above the line's last level, but the table is started with one
  // inside the line's range: with 300 levels, number 450 is played as 300. The cards still come
  // from the editor.
  const int number = std::clamp(currentNumber, 1, UserData::MaxLevel(UserData::DB_LevelType()));
  LevelManage::templeveldata = std::make_shared<const MyGameData>(std::move(level));
  LevelManage::chooseLevel = number;
  LevelManage::lastPath = letter;
  if (!Transition::LoadLevel("GameScene", 0, Arrival{.line = UserData::DB_LevelType(), .level = number}))
    SetStatus("Cannot play: this build has no card table.");
}

// Makes a tableau card from the panel as it stands, including a layer or angle that was typed but
// not committed. A layer that is empty, fractional or negative becomes "0", as does an angle that
// is not a number.
void EditorLevel::AddShowClick() {
  EditorCardMap m;
  m.Set(CardDicKey::Layer, FieldNamed("Layer").value.empty() ? "0" : FieldNamed("Layer").value);
  if (!WholeNumber(m.Get(CardDicKey::Layer)) || *WholeNumber(m.Get(CardDicKey::Layer)) < 0)
    m.Set(CardDicKey::Layer, "0");
  m.Set(CardDicKey::Angle, ParseEditorNumber(FieldNamed("Angle").value) ? FieldNamed("Angle").value : "0");
  m.Set(CardDicKey::Show, std::string(Name(showChoice)));
  m.Set(CardDicKey::Bottom2, std::string(Name(bottom2Choice)));
  m.Set(CardDicKey::Color, ChosenColor());
  m.Set(CardDicKey::Number, ChosenNumber());
  // A new card comes beside the selected one, so it does not hide under it.
  tp::Vec3 at = kNewCardPos;
  // One card width to the right: with the selected card at (10, 20) the new one goes to (60, 20).
  // It has to be read before Choose replaces the selection.
  if (chooseCard && chooseCard->IsTableau()) at = chooseCard->GetNode()->LocalPosition() + tp::Vec3{kCardSize.x, 0, 0};
  m.Set(CardDicKey::Pos, FormatEditorPos(at));
  m.Set(CardDicKey::CardSkill, std::string(Name(ChosenHazard())));
  // CreateShowCard stores the card's map before it returns, and Choose depends on that, as it
  // fills the panel from the map.
  Choose(CreateShowCard(std::move(m)));
  SortLayers();
  RefreshMarks();
  RefreshPanel();
}

// Accepts a card of either kind, since erasing from the list that does not hold it does nothing.
// Every pointer to the card is dropped before its node is destroyed. A commit still waiting then
// finds no selection and returns. Strip, marks and counters are left to the caller.
void EditorLevel::RemoveCard(EditorCard_Show* card) {
  if (!card) return;
  if (chooseCard == card) chooseCard = nullptr;
  std::erase(editorCard_Shows, card);
  std::erase(editorCard_Bottoms, card);
  cardNumber_Data.erase(card);
  card->GetNode()->Destroy();
}

// Without a selected tableau card the newest one goes, as cards are appended when created. A
// selected stock card is not touched.
void EditorLevel::RemoveShowClick() {
  if (chooseCard && chooseCard->IsTableau()) {
    RemoveCard(chooseCard);
  } else if (!editorCard_Shows.empty()) {
    RemoveCard(editorCard_Shows.back());
  }
  RefreshMarks();
  RefreshPanel();
}

// The loop ends because RemoveCard takes the card out of this same list. Stock cards stay.
void EditorLevel::RemoveAllShowClick() {
  while (!editorCard_Shows.empty()) RemoveCard(editorCard_Shows.back());
  RefreshMarks();
  RefreshPanel();
}

void EditorLevel::AddBootomClick() {
  // Selecting a stock card does not load its values into the panel, so the choices stand and
  // pressing Add again makes another card of the same kind. RefreshStrip then gives the new card
  // its place.
  Choose(CreateStockCard({bottom2Choice, ChosenNumber(), ChosenColor()}));
  RefreshStrip();
  RefreshPanel();
}

void EditorLevel::RemoveBootomClick() {
  if (chooseCard && !chooseCard->IsTableau()) {
    RemoveCard(chooseCard);
  } else if (!editorCard_Bottoms.empty()) {
    RemoveCard(editorCard_Bottoms.back());
  }
  RefreshStrip();
  RefreshPanel();
}

void EditorLevel::DefClick() {
  ClearAll();
  RefreshStrip();
  RefreshMarks();
  RefreshPanel();
  SetStatus("Cleared (nothing saved).");
}

void EditorLevel::SetLayerClick() { ReCardDic(); }
void EditorLevel::SetAngleClick() { ReCardDic(); }

// Gathers quick changes into one commit. The first request starts the wait and further ones during
// it return at once; CommitNow reads the panel when the wait ends, so it sees them too. Tapping a
// suit and then a rank within a tenth of a second updates the card once, with both.
void EditorLevel::ReCardDic() {
  if (commitPending_) return;
  commitPending_ = true;
  StartSequence(CommitLater([this] {
    // Must be cleared, or each later request would return at the check above and no edit would
    // reach a card again.
    commitPending_ = false;
    CommitNow();
  }));
}

// Writes the panel into whichever card is selected when it runs. A stock card takes kind, number
// and colour; a tableau card also takes layer, angle, position and hazard.
void EditorLevel::CommitNow() {
  if (!chooseCard) return;
  if (!chooseCard->IsTableau()) {
    chooseCard->bottom2Type = bottom2Choice;
    chooseCard->bottom2Number = ChosenNumber();
    chooseCard->color = ChosenColor();
    chooseCard->Redraw(nullptr);
    RefreshPanel();
    return;
  }
  EditorCardMap& m = cardNumber_Data[chooseCard];
  auto layer = WholeNumber(FieldNamed("Layer").value);
  // A bad layer or angle does not stop the commit: that value stays as it was and the others are
  // still written. If both are bad, the status line ends up showing the angle's message.
  if (layer && *layer >= 0) {
    m.Set(CardDicKey::Layer, std::to_string(*layer));
  } else {
    SetStatus("The layer must be a whole number of 0 or more; the card keeps layer " + m.Get(CardDicKey::Layer) + ".");
  }
  if (ParseEditorNumber(FieldNamed("Angle").value)) {
    m.Set(CardDicKey::Angle, FormatEditorNumber(*ParseEditorNumber(FieldNamed("Angle").value), 2));
  } else {
    SetStatus("The angle must be a number; the card keeps its angle.");
  }
  m.Set(CardDicKey::Show, std::string(Name(showChoice)));
  m.Set(CardDicKey::Color, ChosenColor());
  m.Set(CardDicKey::Number, ChosenNumber());
  tp::Vec3 p = chooseCard->GetNode()->LocalPosition();
  m.Set(CardDicKey::Pos, FormatEditorPos({p.x, p.y, 0}));
  m.Set(CardDicKey::CardSkill, std::string(Name(ChosenHazard())));
  chooseCard->Redraw(&m);
  // The layer may have changed, and with it the card's place among the others.
  SortLayers();
  RefreshMarks();
  RefreshPanel();
}

void EditorLevel::SetX() { SetCoordinate(0); }
void EditorLevel::SetY() { SetCoordinate(1); }

void EditorLevel::SetCoordinate(int axis) {
  auto v = ParseEditorNumber(FieldNamed(axis == 0 ? "X" : "Y").value);
  if (!v || !chooseCard || !chooseCard->IsTableau()) return;  // text that does not parse is ignored
  // Starts from the present position so that the other axis is kept. Just the node moves; the
  // map's position follows at the next commit or in CurrentText.
  tp::Vec3 p = chooseCard->GetNode()->LocalPosition();
  (axis == 0 ? p.x : p.y) = static_cast<float>(*v);
  chooseCard->GetNode()->SetLocalPosition(p);
  ShowCoordinates({p.x, p.y});
}

// Drops the selection and takes the highlight off; the card and its stored values stay. The fields
// and choices keep what they show, so they can serve for the next card added.
void EditorLevel::ClearChooseCard() {
  if (chooseCard) {
    if (auto* img = chooseCard->GetNode()->GetComponent<tp::Image>()) img->color = tp::Color::White();
  }
  chooseCard = nullptr;
  RefreshPanel();
}

void EditorLevel::Choose(EditorCard_Show* card) {
  // The old card loses its tint before the new one gets it, so one card at a time is highlighted.
  // Choosing the selected card again skips this and reloads its values into the panel.
  if (chooseCard && chooseCard != card) {
    if (auto* img = chooseCard->GetNode()->GetComponent<tp::Image>()) img->color = tp::Color::White();
  }
  chooseCard = card;
  if (!card) return;
  if (auto* img = card->GetNode()->GetComponent<tp::Image>()) img->color = kSelected;
  if (card->IsTableau()) ChooseCardDate();
  RefreshPanel();
}

// The reverse of CommitNow's tableau branch: fills the fields and choices from the selected card's
// map. It must be called with a tableau card selected, since looking up another card with [] would
// add a blank entry to cardNumber_Data.
void EditorLevel::ChooseCardDate() {
  const EditorCardMap& m = cardNumber_Data[chooseCard];
  FieldNamed("Layer").value = m.Get(CardDicKey::Layer);
  FieldNamed("Angle").value = m.Get(CardDicKey::Angle).empty() ? "0" : m.Get(CardDicKey::Angle);
  showChoice = ParseEnum<CardSkillType>(m.Get(CardDicKey::Show)).value_or(CardSkillType::None);
  CardSkillType skill = ParseEnum<CardSkillType>(m.Get(CardDicKey::CardSkill)).value_or(CardSkillType::None);
  cobwebChoice = skill == CardSkillType::Cobweb;
  bombChoice = skill == CardSkillType::Bomb;
  std::string color = m.Get(CardDicKey::Color), number = m.Get(CardDicKey::Number);
  // A stored "1" lights suit 1 and turns "Any suit" off; "Range" gives -1 and turns it on. Text
  // that is neither leaves both off.
  suitChoice = WholeNumber(color).value_or(-1);
  anySuit = color == "Range";
  rankChoice = WholeNumber(number) ? *WholeNumber(number) - 1 : -1;
  anyRank = number == "Range";
  tp::Vec3 p = chooseCard->GetNode()->LocalPosition();
  ShowCoordinates({p.x, p.y});
}

// Shows a position in the labels and also in the X and Y fields, overwriting text typed there. The
// labels are null until Build has made them.
void EditorLevel::ShowCoordinates(tp::Vec2 p) {
  std::string x = FormatEditorNumber(p.x, 2), y = FormatEditorNumber(p.y, 2);
  if (xLabel_) xLabel_->text = "X: " + x;
  if (yLabel_) yLabel_->text = "Y: " + y;
  FieldNamed("X").value = x;
  FieldNamed("Y").value = y;
  RefreshPanel();
}

// --- Cards on the screen -------------------------------------------------------------------

namespace {
// The parts shared by tableau and stock cards. The hazard picture starts hidden.
tp::Node* CardNode(tp::Node& parent, const std::string& name, bool tableau) {
  tp::Node* n = Rect(parent, name, {0, 0}, kCardSize);
  auto* img = n->AddComponent<tp::Image>();
  img->preserveAspect = false;
  Label(*n, "Caption", "", {0, -6}, {kCardSize.x, 30}, 20, tp::TextAlign::Center, tp::Color::Rgba8(250, 240, 200))
      ->outlineColor = tp::Color::Black();
  tp::Node* hazard = Rect(*n, "Hazard", {0, 0}, {40, 40});
  hazard->AddComponent<tp::Image>()->raycastTarget = false;
  hazard->SetActive(false);
  // Centred at 70 / 2 - 2 = 33 and 14 high, the tag reaches from 26 to 40 and so sticks out 5
  // units past the card's top edge at 35.
  if (tableau) {
    // The layer on a dark tag at the top edge, where stacked cards still show.
    tp::Node* tag = Rect(*n, "Layer", {0, kCardSize.y / 2 - 2}, {18, 14});
    Fill(*tag, tp::Color::Rgba8(30, 40, 90, 220));
    Label(*tag, "Text", "0", {0, 0}, {18, 14}, 12, tp::TextAlign::Center);
  }
  return n;
}
}  // namespace

EditorCard_Show* EditorLevel::CreateShowCard(EditorCardMap map) {
  // Tableau and stock cards draw on the same counter, which ClearAll does not reset, so node names
  // do not repeat after a reload.
  tp::Node* n = CardNode(*board_, "Card" + std::to_string(nextIndex_), true);
  auto* card = n->AddComponent<EditorCard_Show>();
  card->cardIndex = nextIndex_++;
  card->cardDicKey = CardDicKey::Show;
  card->editor = this;
  card->bottom2Type = ParseEnum<CardSkillType>(map.Get(CardDicKey::Bottom2)).value_or(CardSkillType::None);
  tp::Vec3 p = ParseEditorPos(map.Get(CardDicKey::Pos)).value_or(kNewCardPos);
  n->SetLocalPosition({p.x, p.y, 0});
  editorCard_Shows.push_back(card);
  // The parameter is empty after this move, so the kind and position are read from it above, and
  // the redraw below uses the stored copy.
  cardNumber_Data[card] = std::move(map);
  card->Redraw(&cardNumber_Data[card]);
  return card;
}

// A stock card keeps its values in its own members and has no entry in cardNumber_Data. It is left
// without a position; the caller has to run RefreshStrip.
EditorCard_Show* EditorLevel::CreateStockCard(const EditorStockCard& stock) {
  tp::Node* n = CardNode(*strip_, "Stock" + std::to_string(nextIndex_), false);
  auto* card = n->AddComponent<EditorCard_Show>();
  card->cardIndex = nextIndex_++;
  card->cardDicKey = CardDicKey::Bottom2;
  card->editor = this;
  card->bottom2Type = stock.kind;
  card->bottom2Number = stock.number;
  card->color = stock.color;
  card->Redraw(nullptr);
  editorCard_Bottoms.push_back(card);
  return card;
}

void EditorLevel::SortLayers() {
  // Layer 0 on top: deeper layers draw first (sorting order 101 - layer), then creation order.
  std::vector<EditorCard_Show*> order = editorCard_Shows;
  auto layerOf = [this](EditorCard_Show* c) {
    return WholeNumber(cardNumber_Data[c].Get(CardDicKey::Layer)).value_or(0);
  };
  // The stable sort keeps cards of one layer in creation order, so they do not swap places at each
  // refresh.
  std::stable_sort(order.begin(), order.end(),
                   [&](EditorCard_Show* a, EditorCard_Show* b) { return layerOf(a) > layerOf(b); });
  // Moving each node to the end in turn leaves the siblings in the sorted order: layers 2, 0, 1
  // are moved as 2, 1, 0, and layer 0 ends up last, in front.
  for (size_t i = 0; i < order.size(); ++i) order[i]->GetNode()->SetAsLastSibling();
}

void EditorLevel::RefreshStrip() {
  size_t count = editorCard_Bottoms.size();
  // 15 cards make a width of 800, and 1300 / 800 = 1.625 leaves the normal scale of 1.6. 25 cards
  // make 1300 and are drawn at scale 1.
  float width = 50.0f * float(count) + 50;
  // A long stock is squeezed to the strip rather than cut off.
  float scale = std::min(kStripScale, (kStripWidth - 40) / width);
  strip_->SetLocalScale({scale, scale, 1});
  // The first card sits nearest the right edge and later ones run to the left, 50 units apart, so
  // cards touch but do not overlap.
  for (size_t i = 0; i < count; ++i) editorCard_Bottoms[i]->GetNode()->SetLocalPosition({-50.0f * float(i + 1), 0, 0});
  if (stockCount_) stockCount_->text = Counter(count);
}

void EditorLevel::RefreshMarks() {
  bool bomb = false, cobweb = false, big = false, little = false;
  for (auto& [card, m] : cardNumber_Data) {
    std::string skill = m.Get(CardDicKey::CardSkill), show = m.Get(CardDicKey::Show);
    bomb |= skill.find("Bomb") != std::string::npos;
    cobweb |= skill.find("Cobweb") != std::string::npos;
    big |= show == "Fish_Big";
    little |= show == "Fish_Little";
  }
  // The order must match markNames in Build, because marks are matched by index. A fifth mark
  // there needs a fifth value here.
  const bool on[] = {bomb, cobweb, big, little};
  for (size_t i = 0; i < marks_.size(); ++i) marks_[i].second->color = on[i] ? kChoiceOn : kChoiceOff;
}

void EditorLevel::RefreshPanel() {
  for (size_t i = 0; i < fields_.size(); ++i) {
    Field& f = fields_[i];
    // The bar standing for the cursor goes into the displayed text, not into the value, so it
    // cannot end up in a commit.
    f.text->text = f.value + (int(i) == focused_ ? "|" : "");
    f.back->color = int(i) == focused_ ? kFieldFocus : kFieldColor;
  }
  // Each choice is asked for its state on every refresh, so a change made by ChooseCardDate or
  // ClearAll shows without any further bookkeeping.
  for (Choice& c : choices_) c.back->color = c.on() ? kChoiceOn : kChoiceOff;
  if (showCount_) showCount_->text = Counter(editorCard_Shows.size());
  if (stockCount_) stockCount_->text = Counter(editorCard_Bottoms.size());
  if (levelTitle_)
    levelTitle_->text = "Level editor - level " + std::to_string(currentNumber) + " (file Level/" +
                        std::to_string(currentNumber) + ".txt)";
  if (statusText_) statusText_->text = status_;
}

void EditorLevel::SetStatus(std::string s) {
  status_ = std::move(s);
  if (statusText_) statusText_->text = status_;
}

// The reference points into fields_, so it must not be kept across an AddField, which may move the
// elements. An unknown name gives the scratch field: it reads as empty, and what is written to it
// is lost at the next such call.
EditorLevel::Field& EditorLevel::FieldNamed(const std::string& name) {
  for (Field& f : fields_)
    if (f.name == name) return f;
  static Field none;  // before Build: a scratch field
  none = Field{};
  return none;
}

// An index into fields_, or -1 for no field.
void EditorLevel::Focus(int index) {
  focused_ = index;
  RefreshPanel();
}

// --- Keyboard ------------------------------------------------------------------------------

void EditorLevel::Update(float) {
  // Letterbox: the whole 1920 x 1080 layout fits at any window shape.
  if (auto* canvas = GetNode()->GetComponent<tp::Canvas>()) {
    tp::Vec2 size = tp::Screen::Size();
    // 0 fits the width and 1 the height. A 1280 x 1024 window has a ratio of 1.25, below 16:9, and
    // fits the width; 2560 x 1080 fits the height. The height check avoids a division by zero.
    canvas->matchWidthOrHeight = size.y > 0 && size.x / size.y < 16.0f / 9.0f ? 0.0f : 1.0f;
  }
  if (!tp::Input::KeysThisFrame().empty() || !tp::Input::TextThisFrame().empty()) HandleKeys();
}

void EditorLevel::HandleKeys() {
  // While a field has the focus it takes the keys, so digits typed into it do not also change the
  // selected card's layer.
  if (focused_ >= 0 && focused_ < int(fields_.size())) {
    Field& f = fields_[size_t(focused_)];
    // Control characters are dropped. The comparison is unsigned because the bytes of a non-ASCII
    // character have the top bit set and would count as negative in a signed char.
    for (char ch : tp::Input::TextThisFrame())
      if (static_cast<unsigned char>(ch) >= 0x20) f.value += ch;
    for (const std::string& k : tp::Input::KeysThisFrame()) {
      if (k == "Backspace") {
        PopCharacter(f.value);
      } else if (k == "Return" || k == "Tab") {
        // The focus moves before the commit runs, so that a refresh inside the commit already
        // draws the new state. Tab goes to the next field in the order of the AddField calls and
        // wraps from the last to the first; Return leaves the fields.
        auto commit = f.onCommit;
        focused_ = k == "Tab" ? (focused_ + 1) % int(fields_.size()) : -1;
        if (commit) commit();
        break;  // the rest of this frame's keys belonged to the field just left
      } else if (k == "Escape") {
        // Leaves without committing, but the typed text stays in the field.
        focused_ = -1;
      }
    }
    RefreshPanel();
    return;
  }
  if (!chooseCard || !chooseCard->IsTableau()) return;
  for (const std::string& k : tp::Input::KeysThisFrame()) {
    if (k.size() == 1 && ((k[0] >= '0' && k[0] <= '9') || k[0] == '`')) {
      // The new layer goes the same way as a typed one: into the field and then through the
      // delayed commit, which writes the card's other panel values as well.
      FieldNamed("Layer").value = k[0] == '`' ? "0" : k;
      ReCardDic();
    } else if (k == "Left" || k == "Right" || k == "Up" || k == "Down") {
      tp::Vec3 p = chooseCard->GetNode()->LocalPosition();
      float d = targetArrowGap;
      if (k == "Left") p.x -= d;
      if (k == "Right") p.x += d;
      if (k == "Up") p.y += d;
      if (k == "Down") p.y -= d;
      chooseCard->GetNode()->SetLocalPosition(p);
      ShowCoordinates({p.x, p.y});
    }
  }
  RefreshPanel();
}

// --- The screen ----------------------------------------------------------------------------

tp::Node* EditorLevel::AddButton(tp::Node& parent, const std::string& name, const std::string& label, tp::Vec2 pos,
                                 tp::Vec2 size, std::function<void()> fn) {
  tp::Node* n = Rect(parent, name, pos, size);
  Fill(*n, kButton, true);
  n->AddComponent<tp::Button>()->AddListener([this, fn] {
    // The focus is dropped before the action runs, because a field is itself a button whose action
    // sets the focus to that field. In the other order no field could be entered. Text in the
    // field being left is kept but not committed.
    focused_ = -1;
    fn();
    RefreshPanel();
  });
  Label(*n, "Text", label, {0, 0}, size, 24, tp::TextAlign::Center);
  std::string path = name;
  // Walks up the parents and puts each name in front. The topmost node has no parent, ends the
  // loop and is left out of the path.
  for (tp::Node* p = &parent; p && p->Parent(); p = p->Parent()) path = p->Name() + "/" + path;
  buttons_.emplace_back(name, path);
  return n;
}

void EditorLevel::AddField(tp::Node& parent, const std::string& name, const std::string& label, tp::Vec2 pos,
                           float width, std::string value, std::function<void()> commit) {
  constexpr float kLabelWidth = 150, kGap = 10;
  // The label ends 10 units before the field. For the Level field at -125, 90 wide, the field
  // starts at -170, and the label, centred at -255 and 150 wide, ends at -180.
  if (!label.empty())
    Label(parent, name + "Label", label, {pos.x - width / 2 - kGap - kLabelWidth / 2, pos.y}, {kLabelWidth, 44}, 24,
          tp::TextAlign::Right);
  // Taken before the field is added, so it equals the place push_back gives it below. The tap
  // action keeps this number, so fields must not be removed or reordered later.
  int index = int(fields_.size());
  tp::Node* n = AddButton(parent, name + "Field", "", pos, {width, 44}, [this, index] { focused_ = index; });
  Field f;
  f.name = name;
  f.node = n;
  f.back = n->GetComponent<tp::Image>();
  f.text = n->Find("Text")->GetComponent<tp::Text>();
  f.text->color = tp::Color::Rgba8(20, 20, 20);
  f.value = std::move(value);
  f.onCommit = std::move(commit);
  fields_.push_back(std::move(f));
}

void EditorLevel::AddChoice(tp::Node& parent, const std::string& name, const std::string& label, tp::Vec2 pos,
                            tp::Vec2 size, std::function<void()> tap, std::function<bool()> on) {
  // The tap changes the editor's own state, and ReCardDic then carries it to the selected card.
  // Without a selection it simply sets up the next card to be added.
  tp::Node* n = AddButton(parent, name, label, pos, size, [this, tap] {
    tap();
    ReCardDic();
  });
  choices_.push_back({name, n->GetComponent<tp::Image>(), std::move(on)});
}

// Makes the whole widget tree once. Siblings added later are drawn in front, so the background
// comes first and each panel comes before its contents.
void EditorLevel::Build(tp::Node& canvas) {
  canvas_ = &canvas;
  // Larger than the 1920 x 1080 layout so that the space beside or above it is covered too: a 5:4
  // window fitted by width shows 1920 x 1536 units.
  tp::Node* bg = Rect(canvas, "Background", {0, 0}, {4000, 3000});
  Fill(*bg, tp::Color::Rgba8(16, 26, 32));

  levelTitle_ = Label(canvas, "Title", "", {-260, 510}, {1340, 48}, 30);
  tp::Node* boardPanel = Rect(canvas, "Board", {-260, 85}, {1340, 770});
  Fill(*boardPanel, kBoardColor);
  tp::Node* axisX = Rect(*boardPanel, "AxisX", {0, 0}, {1340, 2});
  Fill(*axisX, tp::Color(1, 1, 1, 0.15f));
  tp::Node* axisY = Rect(*boardPanel, "AxisY", {0, 0}, {2, 770});
  Fill(*axisY, tp::Color(1, 1, 1, 0.15f));
  Label(*boardPanel, "Hint", "Drag cards; keys 0-9 set the layer of the selected card, arrows nudge it.", {0, -365},
        {1320, 30}, 20, tp::TextAlign::Center, tp::Color(1, 1, 1, 0.6f));
  // An empty node at the centre of the board carries the scale, so card positions under it stay in
  // editor units with (0, 0) where the two axes cross.
  board_ = Rect(*boardPanel, "Cards", {0, 0}, {0, 0});
  board_->SetLocalScale({kBoardScale, kBoardScale, 1});

  tp::Node* stripPanel = Rect(canvas, "Strip", {-260, -392}, {1340, 176});
  Fill(*stripPanel, kPanel);
  Label(*stripPanel, "Title", "Stock (first card at the right)", {-470, 68}, {400, 30}, 20, tp::TextAlign::Left,
        tp::Color(1, 1, 1, 0.7f));
  // The origin lies 20 units inside the strip's right edge; RefreshStrip counts leftwards from it
  // and also sets the scale.
  strip_ = Rect(*stripPanel, "Cards", {kStripWidth / 2 - 20, -10}, {0, 0});

  tp::Node* panel = Rect(canvas, "Panel", {690, 0}, {520, 1080});
  Fill(*panel, kPanel);
  const tp::Color heading(1, 1, 1, 0.7f);
  auto sectionTitle = [&](const char* name, const char* text, float y) {
    Label(*panel, name, text, {-60, y}, {360, 26}, 20, tp::TextAlign::Left, heading);
  };
  // The height of the current row, lowered step by step, so changing one step shifts everything
  // below it. The last row ends up at -494 and reaches down to -510, which leaves 30 units to the
  // panel's bottom edge at -540.
  float y = 500;
  AddField(*panel, "Level", "Level", {-125, y}, 90, std::to_string(currentNumber), [this] { SetLevelNumber(); });
  AddButton(*panel, "SetLevelBt", "Set", {-30, y}, {80, 44}, [this] { SetLevelNumber(); });
  AddButton(*panel, "LoadBt", "Load", {80, y}, {100, 44}, [this] { LoadClick(); });
  AddButton(*panel, "SaveBt", "Save", {195, y}, {100, 44}, [this] { SaveClick(); });
  y -= 62;
  AddButton(*panel, "PlayBt", "Play", {-150, y}, {200, 48}, [this] { PlayClick(); });
  AddButton(*panel, "DefBt", "Clear all", {40, y}, {160, 48}, [this] { DefClick(); });
  AddButton(*panel, "RefreshBt", "Refresh", {190, y}, {120, 48}, [this] { RefreshClick(); });
  y -= 62;
  Label(*panel, "TableauLabel", "Tableau", {-190, y}, {120, 44}, 24);
  AddButton(*panel, "AddShowBt", "Add", {-70, y}, {100, 44}, [this] { AddShowClick(); });
  AddButton(*panel, "RemoveShowBt", "Remove", {50, y}, {120, 44}, [this] { RemoveShowClick(); });
  AddButton(*panel, "RemoveAllShowBt", "Remove all", {188, y}, {144, 44}, [this] { RemoveAllShowClick(); });
  y -= 56;
  Label(*panel, "StockLabel", "Stock", {-190, y}, {120, 44}, 24);
  AddButton(*panel, "AddBootomBt", "Add", {-70, y}, {100, 44}, [this] { AddBootomClick(); });
  AddButton(*panel, "RemoveBootomBt", "Remove", {50, y}, {120, 44}, [this] { RemoveBootomClick(); });
  AddButton(*panel, "ClearChooseBt", "Deselect", {185, y}, {130, 44}, [this] { ClearChooseCard(); });
  y -= 62;
  AddField(*panel, "Layer", "Layer", {-140, y}, 70, "0", [this] { SetLayerClick(); });
  AddButton(*panel, "SetLayerBt", "Set", {-60, y}, {70, 44}, [this] { SetLayerClick(); });
  AddField(*panel, "Angle", "Angle", {125, y}, 70, "0", [this] { SetAngleClick(); });
  AddButton(*panel, "SetAngleBt", "Set", {205, y}, {70, 44}, [this] { SetAngleClick(); });
  y -= 56;
  AddField(*panel, "X", "X", {-120, y}, 110, "0", [this] { SetX(); });
  AddField(*panel, "Y", "Y", {145, y}, 110, "0", [this] { SetY(); });
  y -= 42;
  xLabel_ = Label(*panel, "XLabel", "X: -", {-90, y}, {200, 30}, 20, tp::TextAlign::Left, heading);
  yLabel_ = Label(*panel, "YLabel", "Y: -", {175, y}, {200, 30}, 20, tp::TextAlign::Left, heading);
  y -= 48;
  // These starting values become the steps when Start calls ReGap.
  AddField(*panel, "Gap", "Snap", {-140, y}, 80, "5", [this] { ReGap(); });
  AddField(*panel, "ArrowGap", "Arrow step", {205, y}, 80, "1", [this] { ReGap(); });
  y -= 46;

  sectionTitle("ShowKindLabel", "Tableau kind", y);
  y -= 36;
  const std::pair<CardSkillType, const char*> shows[] = {{CardSkillType::None, "Default"},
                                                         {CardSkillType::AddCoin, "Coin"},
                                                         {CardSkillType::Fish_Big, "Big fish"},
                                                         {CardSkillType::Fish_Little, "Little fish"}};
  // The loop variable is copied into k so that each button's functions keep their own kind.
  for (int i = 0; i < 4; ++i) {
    CardSkillType k = shows[i].first;
    AddChoice(
        *panel, std::string("Show") + std::string(Name(k)), shows[i].second, {-183 + 122 * float(i), y}, {116, 42},
        [this, k] { showChoice = k; }, [this, k] { return showChoice == k; });
  }
  y -= 40;
  sectionTitle("HazardLabel", "Hazard", y);
  y -= 36;
  AddChoice(
      *panel, "CobwebChoice", "Cobweb", {-183, y}, {116, 42}, [this] { cobwebChoice = !cobwebChoice; },
      [this] { return cobwebChoice; });
  AddChoice(
      *panel, "BombChoice", "Bomb", {-61, y}, {116, 42}, [this] { bombChoice = !bombChoice; },
      [this] { return bombChoice; });
  y -= 40;
  sectionTitle("StockKindLabel", "Stock kind", y);
  y -= 36;
  const std::pair<CardSkillType, const char*> stocks[] = {{CardSkillType::None, "Default"},
                                                          {CardSkillType::AddCard_3, "Add three"},
                                                          {CardSkillType::Golden, "Golden"},
                                                          {CardSkillType::Volcanic, "Volcanic"},
                                                          {CardSkillType::Red, "Red"},
                                                          {CardSkillType::Black, "Black"}};
  // Three to a row: number 4, Black's neighbour Red, has column 1 and row 1, which puts it at x =
  // 0 and 48 below the first row.
  for (int i = 0; i < 6; ++i) {
    CardSkillType k = stocks[i].first;
    AddChoice(
        *panel, std::string("Stock") + std::string(Name(k)), stocks[i].second,
        {-164 + 164 * float(i % 3), y - 48 * float(i / 3)}, {158, 42}, [this, k] { bottom2Choice = k; },
        [this, k] { return bottom2Choice == k; });
  }
  y -= 88;
  sectionTitle("SuitLabel", "Suit", y);
  y -= 36;
  // The position in this list is the suit number stored in the level text, so reordering it would
  // change the meaning of saved cards. Tapping the chosen suit again clears it to -1.
  const char* suits[] = {"\u2660", "\u2665", "\u2663", "\u2666"};
  for (int i = 0; i < 4; ++i)
    AddChoice(
        *panel, "Suit" + std::to_string(i), suits[i], {-205 + 82 * float(i), y}, {78, 42},
        [this, i] { suitChoice = suitChoice == i ? -1 : i; }, [this, i] { return suitChoice == i; });
  AddChoice(
      *panel, "AnySuit", "Any suit", {165, y}, {160, 42}, [this] { anySuit = !anySuit; }, [this] { return anySuit; });
  y -= 40;
  sectionTitle("RankLabel", "Rank", y);
  y -= 36;
  // Seven to a row: K has index 12, so column 5 of the second row, which leaves column 6 for
  // "Any". The index plus 1 is the stored number.
  const char* ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  for (int i = 0; i < 13; ++i)
    AddChoice(
        *panel, "Rank" + std::to_string(i + 1), ranks[i], {-210 + 70 * float(i % 7), y - 48 * float(i / 7)}, {64, 42},
        [this, i] { rankChoice = rankChoice == i ? -1 : i; }, [this, i] { return rankChoice == i; });
  AddChoice(
      *panel, "AnyRank", "Any", {-210 + 70 * 6, y - 48}, {64, 42}, [this] { anyRank = !anyRank; },
      [this] { return anyRank; });
  y -= 96;
  Label(*panel, "ShowCountLabel", "Tableau cards", {-130, y}, {240, 32}, 22);
  showCount_ = Label(*panel, "ShowCount", Counter(0), {110, y}, {220, 32}, 22);
  y -= 34;
  Label(*panel, "StockCountLabel", "Stock cards", {-130, y}, {240, 32}, 22);
  stockCount_ = Label(*panel, "StockCount", Counter(0), {110, y}, {220, 32}, 22);
  y -= 42;
  // Same order as the values in RefreshMarks; the names are also the keys under "marks" in
  // DriverState.
  const char* markNames[] = {"Bomb", "Cobweb", "Fish_Big", "Fish_Little"};
  const char* markLabels[] = {"Bomb", "Cobweb", "Big fish", "Little fish"};
  for (int i = 0; i < 4; ++i) {
    tp::Node* m = Rect(*panel, std::string("Mark") + markNames[i], {-183 + 122 * float(i), y}, {116, 32});
    marks_.emplace_back(markNames[i], Fill(*m, kChoiceOff));
    Label(*m, "Text", markLabels[i], {0, 0}, {116, 32}, 20, tp::TextAlign::Center);
  }
  statusText_ =
      Label(canvas, "Status", "", {-260, -512}, {1340, 52}, 20, tp::TextAlign::Left, tp::Color::Rgba8(255, 230, 150));
  RefreshPanel();
}

// A snapshot of the screen as JSON: cards, stock, fields, choices, counters and button paths. It
// changes nothing in the editor, so a commit still waiting is not yet visible in the card values.
nlohmann::json EditorLevel::DriverState() const {
  using nlohmann::json;
  json cards = json::array(), stock = json::array(), fields = json::object(), choices = json::object(),
       buttons = json::array();
  for (EditorCard_Show* c : editorCard_Shows) {
    // Uses at() because the method is const; CreateShowCard gives each tableau card its entry, so
    // the lookup finds one.
    const EditorCardMap& m = cardNumber_Data.at(c);
    json j{{"index", c->cardIndex},
           {"node", "EditorCanvas/Board/Cards/" + c->GetNode()->Name()},
           {"selected", c == chooseCard}};
    // The stored values go in under their own keys. The stored position can lag behind a card that
    // was just moved, while x and y below come from the node.
    for (const auto& [k, v] : m.entries) j[k] = v;
    tp::Vec3 p = c->GetNode()->LocalPosition();
    j["x"] = p.x;
    j["y"] = p.y;
    int layer = WholeNumber(m.Get(CardDicKey::Layer)).value_or(0);
    // Worked out from the layer, so layer 3 gives 98. drawIndex beside it is the node's real place
    // among its siblings, and the two can be checked against each other.
    j["sortingOrder"] = 101 - layer;
    j["drawIndex"] = c->GetNode()->SiblingIndex();
    cards.push_back(j);
  }
  for (EditorCard_Show* c : editorCard_Bottoms)
    stock.push_back(
        {{"index", c->cardIndex},
         {"node", "EditorCanvas/Strip/Cards/" + c->GetNode()->Name()},
         {"kind", std::string(Name(c->bottom2Type))},
         {"number", c->bottom2Number},
         {"color", c->color},
         {"picture", c->bottom2Type == CardSkillType::None ? StockPictureIndex(c->bottom2Number, c->color) : -1},
         {"x", c->GetNode()->LocalPosition().x},
         {"selected", c == chooseCard}});
  for (const Field& f : fields_) fields[f.name] = f.value;
  for (const Choice& ch : choices_) choices[ch.name] = ch.on();
  for (const auto& [name, path] : buttons_) buttons.push_back({{"name", name}, {"path", path}});
  json marks = json::object();
  for (const auto& [name, img] : marks_) marks[name] = img->color == kChoiceOn;
  return {{"currentNumber", currentNumber},
          {"file", "Level/" + std::to_string(currentNumber) + ".txt"},
          {"targetGap", targetGap},
          {"targetArrowGap", targetArrowGap},
          {"status", status_},
          {"focused", focused_ >= 0 ? json(fields_[size_t(focused_)].name) : json()},
          {"fields", fields},
          {"choices", choices},
          {"counters",
           {{"tableau", showCount_ ? showCount_->text : ""}, {"stock", stockCount_ ? stockCount_->text : ""}}},
          {"marks", marks},
          {"cards", cards},
          {"stock", stock},
          {"buttons", buttons}};
}

}  // namespace game
