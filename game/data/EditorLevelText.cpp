/*
 * Moves a level between three forms: the editor's two-line text, the string maps of
 * EditorLevelText and the MyGameData record. Parse checks values as it reads them, while
 * EditorToLevel tests again what it depends on, because a layout can also be built in memory
 * through Set. The kind tables near the top serve both the validation and the conversion in either
 * direction. WriteFileReplacing puts finished bytes on disk, and EditorLevelFile picks a level's
 * path from a process-wide folder setting.
 */
#include "game/data/EditorLevelText.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/DataFolder.h"
#include "game/data/CardOverlap.h"

namespace game {
namespace {

// Indexed by the value of CardDicKey, so the order here must follow the enumeration; a new key
// also needs the loop bound in ParseCardDicKey raised.
constexpr std::string_view kCardKeys[] = {"Layer", "Angle", "Show", "Bottom2", "Color", "Number", "Pos", "CardSkill"};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The pieces are views into s, so its text must outlive them. Without dropEmpty, "a|" gives "a"
// and "", and an empty s gives one empty piece; with it, an empty s gives none.
std::vector<std::string_view> Split(std::string_view s, char sep, bool dropEmpty) {
  std::vector<std::string_view> out;
  for (size_t start = 0;;) {
    size_t end = s.find(sep, start);
    std::string_view piece = s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!dropEmpty || !piece.empty()) out.push_back(piece);
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

std::string Quote(std::string_view piece) {
  constexpr size_t kShown = 60;  // enough to find the piece, short enough for one line
  std::string s(piece.substr(0, kShown));
  if (piece.size() > kShown) s += "...";
  return "\"" + s + "\"";
}

// from_chars accepts a minus sign but no plus or leading blank, and reports overflow, so a true
// result means std::stoi on the same text cannot throw.
bool IsWhole(std::string_view s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// "1".."13" (rank) or "0".."3" (suit index), "Range" or "".
bool ChoiceInRange(std::string_view s, int lo, int hi) {
  if (s.empty() || s == "Range") return true;
  if (!IsWhole(s)) return false;
  int v = std::stoi(std::string(s));
  // Comparing with to_string refuses other spellings of a number: "07" reads as 7 but is not "7".
  return v >= lo && v <= hi && std::to_string(v) == s;
}

// Nothing here checks the range; nullopt means the choice is left open.
std::optional<int> FixedChoice(std::string_view s) {
  if (s.empty() || s == "Range" || !IsWhole(s)) return std::nullopt;
  return std::stoi(std::string(s));
}

// One row of a two-way mapping. The lookups return the first match, so a kind must stand at most
// once on each side of a table.
struct KindPair {
  CardSkillType editor;
  CardType level;
};
// The editor's kinds and the level kinds that carry them.
constexpr KindPair kShowKinds[] = {{CardSkillType::None, CardType::Normal},
                                   {CardSkillType::AddCoin, CardType::NormalBonus},
                                   {CardSkillType::Fish_Big, CardType::HazardShark},
                                   {CardSkillType::Fish_Little, CardType::HazardSharkBait}};
// None has no row here: a null lookup in this table means "no hazard", which is why CheckValue
// tests "None" by itself.
constexpr KindPair kHazardKinds[] = {{CardSkillType::Cobweb, CardType::HazardTrap},
                                     {CardSkillType::Bomb, CardType::HazardDynamite}};
constexpr KindPair kStockKinds[] = {{CardSkillType::None, CardType::Normal},
                                    {CardSkillType::AddCard_3, CardType::TikiBlossom},
                                    {CardSkillType::Golden, CardType::TikiGolden},
                                    {CardSkillType::Volcanic, CardType::TikiVolcano},
                                    {CardSkillType::Red, CardType::TikiRed},
                                    {CardSkillType::Black, CardType::TikiBlack}};

// The result points into the constant table, so it stays valid; null means the table does not
// carry the kind.
template <size_t N>
const KindPair* ByEditor(const KindPair (&table)[N], CardSkillType k) {
  for (const KindPair& p : table)
    if (p.editor == k) return &p;
  return nullptr;
}
template <size_t N>
const KindPair* ByLevel(const KindPair (&table)[N], CardType k) {
  for (const KindPair& p : table)
    if (p.level == k) return &p;
  return nullptr;
}

// Checks one value of a tableau card; the reason it is refused, or "".
std::string CheckValue(CardDicKey key, std::string_view v) {
  // Knowing the name is not enough, the table must hold it too: "Golden" passes for Bottom2 but is
  // refused for Show.
  auto kindIn = [&](auto& table) {
    auto k = ParseEnum<CardSkillType>(v);
    return k && ByEditor(table, *k);
  };
  switch (key) {
    case CardDicKey::Layer:
      return IsWhole(v) && std::stoi(std::string(v)) >= 0 ? "" : "is not a whole number of 0 or more";
    case CardDicKey::Angle: return ParseEditorNumber(v) ? "" : "is not a number";
    case CardDicKey::Show:
      return kindIn(kShowKinds) ? "" : "is not a tableau kind (None, AddCoin, Fish_Big, Fish_Little)";
    case CardDicKey::Bottom2: return kindIn(kStockKinds) ? "" : "is not a stock kind";
    case CardDicKey::Color: return ChoiceInRange(v, 0, 3) ? "" : "is not a suit (0 to 3, Range or empty)";
    case CardDicKey::Number: return ChoiceInRange(v, 1, 13) ? "" : "is not a rank (1 to 13, Range or empty)";
    case CardDicKey::Pos: return ParseEditorPos(v) ? "" : "is not a position (x, y, z)";
    case CardDicKey::CardSkill:
      return v == "None" || kindIn(kHazardKinds) ? "" : "is not a hazard (None, Cobweb, Bomb)";
  }
  return "";
}

// Cards end in '|' and their entries in '#'. "0#Layer@2#Pos@(0, 0, 0)#|" gives one piece with the
// parts "0", "Layer@2" and "Pos@(0, 0, 0)"; the empty pieces after the closing separators are
// dropped and not counted in index.
void ParseCards(std::string_view body, const std::string& where, EditorLevelText& out) {
  int index = 0;
  for (std::string_view piece : Split(body, '|', true)) {
    ++index;
    std::string at = where + ", card " + std::to_string(index) + " " + Quote(piece);
    // This never returns, so the code after each call may rely on the condition it tested, such as
    // kv having two elements or key holding a value.
    auto fail = [&](const std::string& why) { throw EditorLevelError(at + ": " + why); };
    std::vector<std::string_view> parts = Split(piece, '#', true);
    // A piece made of '#' alone leaves no parts, so the empty test has to come before front().
    if (parts.empty() || parts.front().find('@') != std::string_view::npos) fail("a card starts with \"0#\"");
    EditorCardMap card;
    for (size_t i = 1; i < parts.size(); ++i) {
      // Empty pieces are kept so that "Color@" still counts as a key with an empty value, while
      // "a@b@c" gives three pieces and is refused.
      std::vector<std::string_view> kv = Split(parts[i], '@', false);
      if (kv.size() != 2) fail("\"" + std::string(parts[i]) + "\" is not key@value");
      auto key = ParseCardDicKey(kv[0]);
      if (!key) fail("unknown key \"" + std::string(kv[0]) + "\"");
      if (card.Has(*key)) fail("the key " + std::string(kv[0]) + " comes twice");
      if (std::string why = CheckValue(*key, kv[1]); !why.empty())
        fail(std::string(kv[0]) + " \"" + std::string(kv[1]) + "\" " + why);
      card.entries.emplace_back(std::string(kv[0]), std::string(kv[1]));
    }
    if (!card.Has(CardDicKey::Pos)) fail("the card has no Pos");
    // The dereference holds because CheckValue has already parsed this Pos; the same goes for the
    // earlier cards in out, which got there through this loop.
    tp::Vec3 pos = *ParseEditorPos(card.Get(CardDicKey::Pos));
    for (size_t j = 0; j < out.cards.size(); ++j) {
      const EditorCardMap& other = out.cards[j];
      tp::Vec3 p = *ParseEditorPos(other.Get(CardDicKey::Pos));
      // Positions compare as numbers, so "(1, 2, 0)" and "(1.0, 2, 5)" are the same place; z takes
      // no part. Two cards without a Layer both read as "" and so match.
      if (p.x == pos.x && p.y == pos.y && other.Get(CardDicKey::Layer) == card.Get(CardDicKey::Layer))
        fail("repeats card " + std::to_string(j + 1) + " (same place and layer)");
    }
    out.cards.push_back(std::move(card));
  }
}

void ParseStock(std::string_view body, const std::string& where, EditorLevelText& out) {
  int index = 0;
  for (std::string_view piece : Split(body, '|', true)) {
    ++index;
    std::string at = where + ", stock card " + std::to_string(index) + " " + Quote(piece);
    // Keeping empty pieces makes "None@@" three parts, with rank and suit left empty.
    std::vector<std::string_view> parts = Split(piece, '@', false);
    if (parts.size() != 3) throw EditorLevelError(at + ": not kind@rank@suit");
    auto kind = ParseEnum<CardSkillType>(parts[0]);
    if (!kind || !ByEditor(kStockKinds, *kind))
      throw EditorLevelError(at + ": \"" + std::string(parts[0]) +
                             "\" is not a stock kind (None, AddCard_3, Golden, Volcanic, Red, Black)");
    if (!ChoiceInRange(parts[1], 1, 13))
      throw EditorLevelError(at + ": rank \"" + std::string(parts[1]) + "\" is not 1 to 13, Range or empty");
    if (!ChoiceInRange(parts[2], 0, 3))
      throw EditorLevelError(at + ": suit \"" + std::string(parts[2]) + "\" is not 0 to 3, Range or empty");
    // Rank and suit stay text, so that "Range" and "" are still told apart when Write puts them
    // back.
    out.stock.push_back({*kind, std::string(parts[1]), std::string(parts[2])});
  }
}

// A turn about z, built from the half angle in radians, hence 360 and not 180. For 90 degrees half
// is about 0.785, and both the sine and the cosine are about 0.707.
tp::Quat TiltQuat(float degrees) {
  if (degrees == 0) return tp::Quat{};
  float half = degrees * 3.14159265f / 360;
  return tp::Quat{0, 0, std::sin(half), std::cos(half)};
}

}  // namespace

// --- The card map ---------------------------------------------------------------------------

std::string_view Name(CardDicKey key) { return kCardKeys[static_cast<int>(key)]; }

// The match is exact, including case. The bound 8 is the length of kCardKeys.
std::optional<CardDicKey> ParseCardDicKey(std::string_view name) {
  for (int i = 0; i < 8; ++i)
    if (kCardKeys[i] == name) return static_cast<CardDicKey>(i);
  return std::nullopt;
}

// An absent key and an empty value look the same here; Has tells them apart.
std::string EditorCardMap::Get(CardDicKey key) const {
  for (const auto& [k, v] : entries)
    if (k == Name(key)) return v;
  return "";
}

bool EditorCardMap::Has(CardDicKey key) const {
  return std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.first == Name(key); });
}

// The value is not checked, unlike one that comes through Parse. Replacing in place keeps the
// order in which Write puts out the entries.
void EditorCardMap::Set(CardDicKey key, std::string value) {
  for (auto& [k, v] : entries)
    if (k == Name(key)) {
      v = std::move(value);
      return;
    }
  entries.emplace_back(std::string(Name(key)), std::move(value));
}

// --- The file -------------------------------------------------------------------------------

EditorLevelText EditorLevelText::Parse(std::string_view text) {
  // The result stays local until the end, so an exception from any line discards it and the caller
  // never gets half a layout.
  EditorLevelText out;
  bool sawCards = false, sawStock = false;
  int lineNumber = 0;
  // Empty lines are kept in the split so that lineNumber agrees with the file; Trim then also
  // removes the '\r' of a CR LF line end.
  for (std::string_view raw : Split(text, '\n', false)) {
    ++lineNumber;
    std::string_view line = Trim(raw);
    if (line.empty()) continue;
    std::string where = "line " + std::to_string(lineNumber);
    constexpr std::string_view kCards = "CardData:", kStock = "Bottom2:";
    if (line.starts_with(kCards)) {
      // Each of the two lines may come once, in either order, and neither is required: an empty
      // text parses to an empty layout, which EditorToLevel refuses.
      if (sawCards) throw EditorLevelError(where + ": a second CardData line");
      sawCards = true;
      ParseCards(Trim(line.substr(kCards.size())), where, out);
    } else if (line.starts_with(kStock)) {
      if (sawStock) throw EditorLevelError(where + ": a second Bottom2 line");
      sawStock = true;
      ParseStock(Trim(line.substr(kStock.size())), where, out);
    } else {
      throw EditorLevelError(where + " " + Quote(line) + ": neither a CardData nor a Bottom2 line");
    }
  }
  return out;
}

// Keys and values go out as they stand, without escaping, so one that holds '#', '@' or '|' would
// not read back. The separators that close each card and entry leave empty pieces, which Parse
// drops.
std::string EditorLevelText::Write() const {
  std::string s = "CardData:";
  for (const EditorCardMap& c : cards) {
    s += "0#";
    for (const auto& [k, v] : c.entries) s += k + "@" + v + "#";
    s += "|";
  }
  s += "\nBottom2:";
  for (const EditorStockCard& c : stock) s += std::string(Name(c.kind)) + "@" + c.number + "@" + c.color + "|";
  return s;
}

std::optional<double> ParseEditorNumber(std::string_view text) {
  text = Trim(text);
  // from_chars does not take a leading plus, so "+5" needs it removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Comparing p with the end refuses trailing text such as "12px"; isfinite refuses "inf" and
  // "nan", which from_chars accepts.
  if (text.empty() || ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

namespace {
// In double, so that a position scaled down to level units lands on the float the file had.
std::optional<std::array<double, 3>> ParsePosExact(std::string_view text) {
  text = Trim(text);
  // The size test comes first because a lone bracket has no room for the inner substr: size() - 2
  // would wrap around.
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') return std::nullopt;
  std::vector<std::string_view> parts = Split(text.substr(1, text.size() - 2), ',', false);
  if (parts.size() != 3) return std::nullopt;
  std::array<double, 3> v;
  for (size_t i = 0; i < 3; ++i) {
    auto n = ParseEditorNumber(parts[i]);
    if (!n) return std::nullopt;
    v[i] = *n;
  }
  return v;
}
}  // namespace

// Narrows to float right away. EditorToLevel calls ParsePosExact instead, to divide before it
// narrows.
std::optional<tp::Vec3> ParseEditorPos(std::string_view text) {
  auto v = ParsePosExact(text);
  if (!v) return std::nullopt;
  return tp::Vec3{static_cast<float>((*v)[0]), static_cast<float>((*v)[1]), static_cast<float>((*v)[2])};
}

std::string FormatEditorNumber(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  // Zeros are cut only after a point: with decimals 0, "100" must stay "100". "1.5000" becomes
  // "1.5", and "2.0000" becomes "2." and then "2".
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A small negative such as -0.00001 prints as "-0.0000" and is cut down to "-0".
  if (s == "-0") s = "0";
  return s;
}

std::string FormatEditorPos(tp::Vec3 p) {
  return "(" + FormatEditorNumber(p.x) + ", " + FormatEditorNumber(p.y) + ", " + FormatEditorNumber(p.z) + ")";
}

// --- Editing rules --------------------------------------------------------------------------

float SnapToStep(float c, float step) {
  // Written as a negation so that a NaN step returns c as well; it also keeps the division below
  // from dividing by 0.
  if (!(step > 0)) return c;
  // In double, so that 1.26 is not read as 1.2599999 and a half step lands where a person expects.
  double m = std::abs(double(c)), s = double(step);
  // k is the count of whole steps in the magnitude and r what is left. For c = 7 and step 5, k is
  // 1 and r is 2, under 2.5, so the result is 5; for 7.5, r is 2.5 and the result is 10.
  double k = std::floor(m / s), r = m - k * s;
  double snapped = (r < s / 2 ? k : k + 1) * s;
  // Because the magnitude was snapped, halves go away from zero on both sides: -7.5 with step 5
  // gives -10.
  return static_cast<float>(c < 0 ? -snapped : snapped);
}

// Rank "13" of suit "3" gives 13 * 3 + 13 - 1 = 51, and an open rank of suit "2" gives 55. A fixed
// rank with an open suit has no picture of its own and gets the any-card one.
int StockPictureIndex(std::string_view number, std::string_view color) {
  std::optional<int> r = FixedChoice(number), s = FixedChoice(color);
  // A value out of range counts as open, which keeps the result within 0 to 56.
  if (s && (*s < 0 || *s > 3)) s.reset();
  if (r && (*r < 1 || *r > 13)) r.reset();
  if (r && s) return 13 * *s + *r - 1;
  if (s) return 53 + *s;
  return kAnyCardPicture;
}

// These follow the tables alone, so None is a show kind and a stock kind but not a hazard kind,
// although CardSkill may hold the text "None".
bool IsEditorShowKind(CardSkillType kind) { return ByEditor(kShowKinds, kind) != nullptr; }
bool IsEditorHazardKind(CardSkillType kind) { return ByEditor(kHazardKinds, kind) != nullptr; }
bool IsEditorStockKind(CardSkillType kind) { return ByEditor(kStockKinds, kind) != nullptr; }

// --- Level conversion -----------------------------------------------------------------------

MyGameData EditorToLevel(const EditorLevelText& text, const MyGameData* templ) {
  if (text.cards.empty()) throw EditorLevelError("the layout has no tableau cards");
  // The template itself is left unchanged. Both lists are cleared in the copy because the loops
  // below append to them.
  MyGameData d = templ ? *templ : MyGameData{};
  d.myCardPost.clear();
  d.bottom2Data.clear();
  // feet[i] belongs to d.myCardPost[i]; the two must grow together, since the overlap test uses
  // one index for both.
  std::vector<CardFootprint> feet;
  for (size_t i = 0; i < text.cards.size(); ++i) {
    const EditorCardMap& c = text.cards[i];
    std::string at = "card " + std::to_string(i + 1);
    auto pos = ParsePosExact(c.Get(CardDicKey::Pos));
    if (!pos) throw EditorLevelError(at + ": Pos \"" + c.Get(CardDicKey::Pos) + "\" is not a position (x, y, z)");
    float angle = static_cast<float>(ParseEditorNumber(c.Get(CardDicKey::Angle)).value_or(0));
    MyCardData card;
    // The division runs in double and narrows once, so 7.5 becomes the float nearest 0.075. Depth
    // comes from Layer, 0 when that is absent, and the z of Pos is not used.
    card.pos = {static_cast<float>((*pos)[0] / kEditorUnitsPerLevelUnit),
                static_cast<float>((*pos)[1] / kEditorUnitsPerLevelUnit),
                static_cast<float>(FixedChoice(c.Get(CardDicKey::Layer)).value_or(0))};
    card.rot = TiltQuat(angle);
    // Text that is missing or no known kind falls back to None; a known kind that the show table
    // lacks throws below.
    auto show = ParseEnum<CardSkillType>(c.Get(CardDicKey::Show)).value_or(CardSkillType::None);
    auto hazard = ParseEnum<CardSkillType>(c.Get(CardDicKey::CardSkill)).value_or(CardSkillType::None);
    const KindPair* showKind = ByEditor(kShowKinds, show);
    const KindPair* hazardKind = ByEditor(kHazardKinds, hazard);
    if (!showKind) throw EditorLevelError(at + ": Show \"" + c.Get(CardDicKey::Show) + "\" is not a tableau kind");
    if (hazardKind && show != CardSkillType::None)
      throw EditorLevelError(at + ": " + std::string(Name(show)) + " with the hazard " + std::string(Name(hazard)) +
                             ": a level card has one kind");
    // A hazard takes the place of the show kind, which the test above has ensured is None, so
    // nothing the editor chose is lost.
    card.myCardType = hazardKind ? hazardKind->level : showKind->level;
    // An open rank or suit leaves the field at the default of MyCardData.
    if (auto r = FixedChoice(c.Get(CardDicKey::Number))) card.myCardFaceValue = static_cast<FaceValue>(*r);
    // The editor counts suits from 0 and Suit is one higher, so "0" becomes value 1; LevelToEditor
    // subtracts the 1 again.
    if (auto s = FixedChoice(c.Get(CardDicKey::Color))) card.cardColor = static_cast<Suit>(*s + 1);
    d.myCardPost.push_back(card);
    feet.push_back({card.pos.x, card.pos.y, angle});
  }
  // A card lies on every card of a deeper layer it overlaps.
  for (size_t i = 0; i < d.myCardPost.size(); ++i)
    for (size_t j = 0; j < d.myCardPost.size(); ++j)
      if (d.myCardPost[i].pos.z < d.myCardPost[j].pos.z && CardsOverlap(feet[i], feet[j])) {
        // The smaller z is on top. Each pair is noted on both cards, over all deeper layers and
        // not just the next one; cards of equal depth never cover each other. The numbers are
        // positions in myCardPost, so reordering that list later would break them.
        d.myCardPost[i].downCards.push_back(int32_t(j));
        d.myCardPost[j].upCards.push_back(int32_t(i));
      }
  // The size reached here also sets bottom2CardCount below: five stock cards ask for at least 4,
  // and an empty stock gives -1, which max passes over for a default of 0 or more.
  for (const EditorStockCard& s : text.stock) {
    MyCardData card;
    const KindPair* kind = ByEditor(kStockKinds, s.kind);
    if (!kind)
      throw EditorLevelError("stock card " + std::to_string(d.bottom2Data.size() + 1) + ": " +
                             std::string(Name(s.kind)) + " is not a stock kind");
    card.myCardType = kind->level;
    if (auto r = FixedChoice(s.number)) card.myCardFaceValue = static_cast<FaceValue>(*r);
    if (auto c = FixedChoice(s.color)) card.cardColor = static_cast<Suit>(*c + 1);
    d.bottom2Data.push_back(card);
  }
  // Without a template every stock card drawn is dealt: the table deals at least one card more
  // than bottom2CardCount. A template's count is the designer's choice and stays.
  if (!templ)
    d.bottom2CardCount = std::max<int32_t>(d.bottom2CardCount, static_cast<int32_t>(d.bottom2Data.size()) - 1);
  return d;
}

// Cover lists are not carried over, since EditorToLevel works them out again from the overlap.
// Neither are fields such as bottom2CardCount, so converting back needs the original level as the
// template to keep them.
EditorLevelText LevelToEditor(const MyGameData& level) {
  EditorLevelText t;
  // Joker and Suit::None stand for an open choice and are written as "Range".
  auto rank = [](FaceValue f) {
    return f == FaceValue::Joker ? std::string("Range") : std::to_string(static_cast<int>(f));
  };
  auto suit = [](Suit s) { return s == Suit::None ? std::string("Range") : std::to_string(static_cast<int>(s) - 1); };
  for (size_t i = 0; i < level.myCardPost.size(); ++i) {
    const MyCardData& c = level.myCardPost[i];
    // The two tables share no level kind, so at most one of these is set.
    const KindPair* show = ByLevel(kShowKinds, c.myCardType);
    const KindPair* hazard = ByLevel(kHazardKinds, c.myCardType);
    if (!show && !hazard)
      throw EditorLevelError("card " + std::to_string(i + 1) + ": the kind " + std::string(Name(c.myCardType)) +
                             " has no editor choice");
    float tilt = c.rot.EulerAngles().z;
    // Angles over half a turn become negative tilts: 350 turns into -10.
    if (tilt > 180) tilt -= 360;
    // Starting from an empty map, each Set appends, so the order of these calls is the order of
    // the entries in the file.
    EditorCardMap m;
    m.Set(CardDicKey::Layer, std::to_string(static_cast<int>(std::lround(c.pos.z))));
    m.Set(CardDicKey::Angle, FormatEditorNumber(tilt, 2));
    m.Set(CardDicKey::Show, std::string(Name(show ? show->editor : CardSkillType::None)));
    // A tableau card has no stock kind; EditorToLevel does not read this key.
    m.Set(CardDicKey::Bottom2, "None");
    m.Set(CardDicKey::Color, suit(c.cardColor));
    m.Set(CardDicKey::Number, rank(c.myCardFaceValue));
    // In double: 0.075f * 100 must read back as the same float.
    m.Set(CardDicKey::Pos, FormatEditorPos({static_cast<float>(double(c.pos.x) * kEditorUnitsPerLevelUnit),
                                            static_cast<float>(double(c.pos.y) * kEditorUnitsPerLevelUnit), 0}));
    m.Set(CardDicKey::CardSkill, std::string(Name(hazard ? hazard->editor : CardSkillType::None)));
    t.cards.push_back(std::move(m));
  }
  for (size_t i = 0; i < level.bottom2Data.size(); ++i) {
    const MyCardData& c = level.bottom2Data[i];
    const KindPair* kind = ByLevel(kStockKinds, c.myCardType);
    if (!kind)
      throw EditorLevelError("stock card " + std::to_string(i + 1) + ": the kind " + std::string(Name(c.myCardType)) +
                             " has no editor choice");
    t.stock.push_back({kind->editor, rank(c.myCardFaceValue), suit(c.cardColor)});
  }
  return t;
}

// --- Saving ---------------------------------------------------------------------------------

namespace {

// Writes and closes, so that the errors a full disk shows only at the last flush count too.
bool WriteAll(const std::filesystem::path& path, std::string_view bytes, std::ios::openmode mode) {
  // Binary mode keeps '\n' as one byte on Windows too.
  std::ofstream out(path, std::ios::binary | mode);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing by hand brings a failed flush into the stream state; the destructor would drop it
  // unseen.
  out.close();
  return static_cast<bool>(out);
}

std::string WriteError(const std::filesystem::path& path) {
  // Read first, because building the message may change errno. Callers set it to 0 before writing,
  // so an older error is not reported, and 0 leaves the reason out.
  const int error = errno;
  return path.string() + ": cannot write the file" + (error ? std::string(" (") + std::strerror(error) + ")" : "");
}

}  // namespace

void WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A device, a pipe or a terminal is written to, never replaced by a regular file.
  const fs::file_status target = fs::status(path, ec);
  if (!ec && fs::exists(target) && !fs::is_regular_file(target)) {
    if (fs::is_directory(target)) throw std::runtime_error(path.string() + ": is a folder, not a file");
    errno = 0;
    if (!WriteAll(path, bytes, std::ios::out)) throw std::runtime_error(WriteError(path));
    return;
  }
  // The error code is passed over here: if the folder could not be made, opening the temporary
  // file fails next and reports it.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  // Staying in the target's folder lets the rename work within one file system; "7.txt" is written
  // as "7.txt.tmp".
  fs::path temp = path;
  temp += ".tmp";
  errno = 0;
  if (!WriteAll(temp, bytes, std::ios::trunc)) {
    // The message is built before remove, which may overwrite errno. It names the file the caller
    // asked for, not the temporary one.
    const std::string why = WriteError(path);
    fs::remove(temp, ec);
    throw std::runtime_error(why);
  }
  fs::rename(temp, path, ec);
  if (ec) {
    // After a failed rename only the temporary file is removed.
    fs::remove(temp, ec);
    throw std::runtime_error(path.string() + ": cannot replace the file");
  }
}

namespace {
// A function-local static is set up at its first use, so the folder can be set or read during
// static initialisation as well.
std::filesystem::path& LevelFolder() {
  static std::filesystem::path folder;
  return folder;
}
}  // namespace

// An empty path switches back to the built-in resource.
void SetEditorLevelFolder(std::filesystem::path folder) { LevelFolder() = std::move(folder); }

// The number is not padded, so level 7 is "7.txt". Whether the file exists is not checked here.
std::filesystem::path EditorLevelFile(int level) {
  if (!LevelFolder().empty()) return LevelFolder() / (std::to_string(level) + ".txt");
  return tp::DataFolder::Resource("Level/" + std::to_string(level), ".txt");
}

}  // namespace game
