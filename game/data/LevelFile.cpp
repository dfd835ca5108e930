// Sections: power-up flag names; XML reading (context with element path, scalar readers, the
// records); XML writing; cipher and file access.
#include "game/data/LevelFile.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstring>

#include "engine/core/BuildSettings.h"
#include "engine/core/DataFolder.h"
#include "engine/crypto/DesCbc.h"
#include "engine/xml/XmlSchema.h"

namespace game {
namespace {

// Names lists flags in the order of this table, whatever order they were read in. A new power-up
// must be added here, or values holding it can be neither written nor read.
constexpr std::pair<PowerUp::PowerUpType, const char*> kPowerUps[] = {
    {PowerUp::PowerUpType::ShowNTell, "ShowNTell"},
    {PowerUp::PowerUpType::PeekABoo, "PeekABoo"},
    {PowerUp::PowerUpType::MoreTime, "MoreTime"},
    {PowerUp::PowerUpType::MagicEye, "MagicEye"},
    {PowerUp::PowerUpType::SneakPeek, "SneakPeek"},
    {PowerUp::PowerUpType::AddTime, "AddTime"},
    {PowerUp::PowerUpType::SunShine, "SunShine"},
    {PowerUp::PowerUpType::TouristMap, "TouristMap"},
    {PowerUp::PowerUpType::Hook, "Hook"},
    {PowerUp::PowerUpType::DynamiteDiffuser, "DynamiteDiffuser"},
    {PowerUp::PowerUpType::WaveBreaker, "WaveBreaker"},
    {PowerUp::PowerUpType::ASongOfIceAndFire, "ASongOfIceAndFire"},
};

}  // namespace

// The inverse of Parse. Gives no result when a bit has no name, so that a caller cannot write a
// value that loses it.
std::optional<std::string> PowerUp::Names(PowerUpType v) {
  auto bits = static_cast<int32_t>(v);
  if (bits == 0) return std::string("None");
  std::string out;
  for (auto& [flag, name] : kPowerUps) {
    auto f = static_cast<int32_t>(flag);
    if (!(bits & f)) continue;
    if (!out.empty()) out += ' ';
    out += name;
    // Named bits are cleared, so whatever is left after the loop belongs to no known flag.
    bits &= ~f;
  }
  if (bits != 0) return std::nullopt;
  return out;
}

// Ors the flags of all words, so order and repeats do not matter: "Hook ShowNTell" and "ShowNTell
// Hook Hook" give the same value. Blank text gives 0, and one unknown word refuses the whole text.
std::optional<PowerUp::PowerUpType> PowerUp::Parse(std::string_view names) {
  // Names are separated by white space, as XmlSerializer splits a flags value.
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  int32_t bits = 0;
  size_t p = 0;
  while (p < names.size()) {
    if (isSpace(names[p])) {
      ++p;
      continue;
    }
    size_t e = p;
    while (e < names.size() && !isSpace(names[e])) ++e;
    std::string_view word = names.substr(p, e - p);
    p = e;
    // "None" adds no bits, so it is also accepted beside other names.
    if (word == "None") continue;
    bool found = false;
    for (auto& [flag, name] : kPowerUps)
      if (word == name) {
        bits |= static_cast<int32_t>(flag);
        found = true;
        break;
      }
    if (!found) return std::nullopt;
  }
  return static_cast<PowerUpType>(bits);
}

namespace {

// ---- XML reading ------------------------------------------------------------------------------

// Where the reader is, for error messages: "MyGameData/myCardPost/MyCardData[3]/pos/x", the
// index being the item's array position.
class Ctx {
 public:
  // Keeps only a view of the file name, and the path holds bare pointers to element names. Both
  // the name and the parsed document must outlive the context.
  explicit Ctx(std::string_view file) : file_(file) {}
  // Adds one path step for as long as it lives. Scopes must end in reverse order, which block
  // scope guarantees, because the destructor simply removes the last step.
  struct Scope {
    Ctx& c;
    Scope(Ctx& ctx, const char* name, int index = -1) : c(ctx) { c.path_.push_back({name, index}); }
    ~Scope() { c.path_.pop_back(); }
  };
  // Never returns. The message is built before the throw unwinds the readers and their scopes take
  // the path apart.
  [[noreturn]] void Fail(const std::string& what) const {
    std::string path;
    for (auto& [name, index] : path_) {
      if (!path.empty()) path += '/';
      path += name;
      // An index of -1 marks an element that is not an array item, so only list items show
      // brackets.
      if (index >= 0) path += "[" + std::to_string(index) + "]";
    }
    throw LevelFileError(std::string(file_) + ": " + path + ": " + what);
  }

 private:
  std::string_view file_;
  std::vector<std::pair<const char*, int>> path_;
};

// Joins all direct text and CDATA pieces, since a comment or CDATA section splits the text into
// several nodes. Text inside child elements is not included.
std::string Text(pugi::xml_node n) {
  std::string s;
  for (auto c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) s += c.value();
  return s;
}

// pugixml gives an empty string for the name of a null node, so this is false for one and needs no
// null test.
bool Is(pugi::xml_node n, const char* name) { return std::strcmp(n.name(), name) == 0; }

// The element's text parsed by `parse`; a text it refuses fails the load, naming what it is not
// (`what` and `whose`, joined only then: loads are hot).
template <class Parse>
auto ReadParsed(Ctx& ctx, pugi::xml_node n, Parse parse, const char* what, const char* whose = "") {
  // The scope is opened first, so the message for a refused text includes the element's own name.
  Ctx::Scope s(ctx, n.name());
  std::string t = Text(n);
  auto v = parse(t);
  // Fail does not return, so the dereference below has a value.
  if (!v) ctx.Fail("'" + t + "' is not " + what + whose);
  return *v;
}

int32_t ReadInt(Ctx& ctx, pugi::xml_node n) {
  return ReadParsed(
      ctx, n, [](const std::string& t) { return tp::XmlSchema::ParseInt(t); }, "an int");
}

float ReadFloat(Ctx& ctx, pugi::xml_node n) {
  return ReadParsed(
      ctx, n, [](const std::string& t) { return tp::XmlSchema::ParseFloat(t); }, "a float");
}

bool ReadBool(Ctx& ctx, pugi::xml_node n) {
  return ReadParsed(
      ctx, n, [](const std::string& t) { return tp::XmlSchema::ParseBool(t); }, "a boolean");
}

// Matches member names through ParseEnum; enumName serves only the error message.
template <class E>
E ReadEnum(Ctx& ctx, pugi::xml_node n, const char* enumName) {
  return ReadParsed(
      ctx, n, [](const std::string& t) { return ParseEnum<E>(t); }, "a member of ", enumName);
}

PowerUp::PowerUpType ReadPowerUp(Ctx& ctx, pugi::xml_node n) {
  return ReadParsed(
      ctx, n, [](const std::string& t) { return PowerUp::Parse(t); }, "a combination of PowerUpType members");
}

// Children are matched by name and may come in any order. A missing one keeps the default, an
// unknown one is ignored, and the last of a repeated one counts.
tp::Vec3 ReadVec3(Ctx& ctx, pugi::xml_node n) {
  Ctx::Scope s(ctx, n.name());
  tp::Vec3 v;
  for (auto c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (Is(c, "x")) v.x = ReadFloat(ctx, c);
    else if (Is(c, "y")) v.y = ReadFloat(ctx, c);
    else if (Is(c, "z")) v.z = ReadFloat(ctx, c);
  }
  return v;
}

// Children in document order; eulerAngles replaces the rotation by its angles at the point it
// is read, as the property setter of the serialized struct does.
tp::Quat ReadQuat(Ctx& ctx, pugi::xml_node n) {
  Ctx::Scope s(ctx, n.name());
  // Starts from all zeros and not from the default of Quat, so a component missing in the file is
  // 0.
  tp::Quat q{0, 0, 0, 0};
  for (auto c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (Is(c, "x")) q.x = ReadFloat(ctx, c);
    else if (Is(c, "y")) q.y = ReadFloat(ctx, c);
    else if (Is(c, "z")) q.z = ReadFloat(ctx, c);
    else if (Is(c, "w")) q.w = ReadFloat(ctx, c);
    else if (Is(c, "eulerAngles")) q = tp::Quat::Euler(ReadVec3(ctx, c));
  }
  return q;
}

// Elements other than int are skipped. A failing number is reported under the list's path without
// its position in the list.
std::vector<int32_t> ReadIntList(Ctx& ctx, pugi::xml_node n) {
  Ctx::Scope s(ctx, n.name());
  std::vector<int32_t> out;
  for (auto c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && Is(c, "int")) out.push_back(ReadInt(ctx, c));
  return out;
}

// tableau is true for myCardPost and false for bottom2Data: a stock card has no neighbours on the
// table, so only tableau cards must bring their two cover lists.
MyCardData ReadCard(Ctx& ctx, pugi::xml_node n, int index, bool tableau) {
  Ctx::Scope s(ctx, n.name(), index);
  MyCardData card;
  bool down = false, up = false;
  for (auto c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (Is(c, "pos")) card.pos = ReadVec3(ctx, c);
    else if (Is(c, "rot")) card.rot = ReadQuat(ctx, c);
    else if (Is(c, "downCards")) card.downCards = ReadIntList(ctx, c), down = true;
    else if (Is(c, "upCards")) card.upCards = ReadIntList(ctx, c), up = true;
    else if (Is(c, "myCardType")) card.myCardType = ReadEnum<CardType>(ctx, c, "CardType");
    else if (Is(c, "myCardFaceValue")) card.myCardFaceValue = ReadEnum<FaceValue>(ctx, c, "FaceValue");
    else if (Is(c, "cardColor")) card.cardColor = ReadEnum<Suit>(ctx, c, "Suit");
  }
  if (tableau && !down) ctx.Fail("missing required element downCards");
  if (tableau && !up) ctx.Fail("missing required element upCards");
  return card;
}

// The size of out is the index of the next card. Other elements do not count, so the index in a
// message matches the position in the vector.
std::vector<MyCardData> ReadCards(Ctx& ctx, pugi::xml_node n, bool tableau) {
  Ctx::Scope s(ctx, n.name());
  std::vector<MyCardData> out;
  for (auto c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && Is(c, "MyCardData"))
      out.push_back(ReadCard(ctx, c, static_cast<int>(out.size()), tableau));
  return out;
}

std::vector<Flower> ReadFlowers(Ctx& ctx, pugi::xml_node n) {
  Ctx::Scope s(ctx, n.name());
  std::vector<Flower> out;
  for (auto c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element || !Is(c, "Flower")) continue;
    // The item needs its own scope here, because there is no separate function for one flower that
    // would open it.
    Ctx::Scope item(ctx, c.name(), static_cast<int>(out.size()));
    Flower f;
    for (auto m = c.first_child(); m; m = m.next_sibling()) {
      if (m.type() != pugi::node_element) continue;
      if (Is(m, "showCount")) f.showCount = ReadInt(ctx, m);
      else if (Is(m, "myBonusAmount")) f.myBonusAmount = ReadFloat(ctx, m);
    }
    out.push_back(f);
  }
  return out;
}

// The order matters: WriteXml writes the first seven entries in this order, and the two
// alternative names after them are only read. A new field goes before those two, and the 7 in
// WriteXml grows with it.
constexpr std::pair<const char*, float MySTable::*> kTableFloats[] = {
    {"myWinBonus", &MySTable::myWinBonus},
    {"myNewWinnBonus", &MySTable::myNewWinnBonus},
    {"myTimeBonusCap", &MySTable::myTimeBonusCap},
    {"myTimeBonusFactor", &MySTable::myTimeBonusFactor},
    {"myBonusCardBonus", &MySTable::myBonusCardBonus},
    {"myBonusStart", &MySTable::myBonusStart},
    {"myMarginMod", &MySTable::myMarginMod},
    // The two read-write properties that stand for fields.
    {"MyBaseWinningBonus", &MySTable::myWinBonus},
    {"MyBaseBonusStart", &MySTable::myBonusStart},
};

// Reads the float fields through the table. When a file has both a field and its alternative name,
// the later element wins, as both set the same member.
MySTable ReadSTable(Ctx& ctx, pugi::xml_node n) {
  Ctx::Scope s(ctx, n.name());
  MySTable t;
  bool flowers = false;
  for (auto c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (Is(c, "flowers")) {
      t.flowers = ReadFlowers(ctx, c);
      flowers = true;
      continue;
    }
    for (auto& [name, member] : kTableFloats)
      if (Is(c, name)) {
        t.*member = ReadFloat(ctx, c);
        break;
      }
  }
  // The element itself is required, but it may be empty.
  if (!flowers) ctx.Fail("missing required element flowers");
  return t;
}

// WriteXml depends on this order. It writes the first three and the last two entries by name and
// loops over those between, indexes 3 to 17 of the 20, so a new stock rule belongs before
// bottom2FireSpawnPosTop.
constexpr std::pair<const char*, int32_t MyGameData::*> kInts[] = {
    {"entryGameCoin", &MyGameData::entryGameCoin},
    {"timeStarR", &MyGameData::timeStarR},
    {"bottom2CardCount", &MyGameData::bottom2CardCount},
    {"bottom2RedMin", &MyGameData::bottom2RedMin},
    {"bottom2RedMax", &MyGameData::bottom2RedMax},
    {"bottom2RedChance", &MyGameData::bottom2RedChance},
    {"bottom2BlackMin", &MyGameData::bottom2BlackMin},
    {"bottom2BlackMax", &MyGameData::bottom2BlackMax},
    {"bottom2BlackChance", &MyGameData::bottom2BlackChance},
    {"bottom2GoldenMin", &MyGameData::bottom2GoldenMin},
    {"bottom2GoldenMax", &MyGameData::bottom2GoldenMax},
    {"bottom2GoldenChance", &MyGameData::bottom2GoldenChance},
    {"bottom2BlossomMin", &MyGameData::bottom2BlossomMin},
    {"bottom2BlossomMax", &MyGameData::bottom2BlossomMax},
    {"bottom2BlossomChance", &MyGameData::bottom2BlossomChance},
    {"bottom2VolcanoMin", &MyGameData::bottom2VolcanoMin},
    {"bottom2VolcanoMax", &MyGameData::bottom2VolcanoMax},
    {"bottom2VolcanoChance", &MyGameData::bottom2VolcanoChance},
    {"bottom2FireSpawnPosTop", &MyGameData::bottom2FireSpawnPosTop},
    {"bottom2FireSpawnPosBot", &MyGameData::bottom2FireSpawnPosBot},
};
// Used for reading only. WriteXml names these fields itself, because myBonusCardChance comes later
// in the file than the other four.
constexpr std::pair<const char*, float MyGameData::*> kFloats[] = {
    {"moreBottom2BaseMultiOfLevelCost", &MyGameData::moreBottom2BaseMultiOfLevelCost},
    {"moreBottom2AddMultiOfLevelCost", &MyGameData::moreBottom2AddMultiOfLevelCost},
    {"myUBMLevelCost", &MyGameData::myUBMLevelCost},
    {"myUAMOLevelCost", &MyGameData::myUAMOLevelCost},
    {"myBonusCardChance", &MyGameData::myBonusCardChance},
};
constexpr std::pair<const char*, PowerUp::PowerUpType MyGameData::*> kPowerUpFields[] = {
    {"mySlot1PowerUp", &MyGameData::mySlot1PowerUp},
    {"mySlot2PowerUp", &MyGameData::mySlot2PowerUp},
    {"mySlot3PowerUp", &MyGameData::mySlot3PowerUp},
};

// Calls fn with the member whose name matches the element and tells whether there was one, so the
// caller can go on to the next element. The member's type follows from the table, which lets one
// generic lambda serve each of them.
template <class Table, class Fn>
bool Dispatch(const Table& table, pugi::xml_node c, Fn&& fn) {
  for (auto& [name, member] : table)
    if (Is(c, name)) {
      fn(member);
      return true;
    }
  return false;
}

// Elements may come in any order and unknown ones are skipped. A missing plain field keeps its
// default, but the score table and the two card lists must be present.
MyGameData ReadGameData(Ctx& ctx, pugi::xml_node root) {
  Ctx::Scope s(ctx, root.name());
  MyGameData d;
  bool table = false, post = false, stock = false;
  for (auto c = root.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (Dispatch(kInts, c, [&](auto m) { d.*m = ReadInt(ctx, c); })) continue;
    if (Dispatch(kFloats, c, [&](auto m) { d.*m = ReadFloat(ctx, c); })) continue;
    if (Dispatch(kPowerUpFields, c, [&](auto m) { d.*m = ReadPowerUp(ctx, c); })) continue;
    if (Is(c, "bottom2Fire")) d.bottom2Fire = ReadBool(ctx, c);
    else if (Is(c, "mySTable")) d.mySTable = ReadSTable(ctx, c), table = true;
    else if (Is(c, "myCardPost")) d.myCardPost = ReadCards(ctx, c, true), post = true;
    else if (Is(c, "bottom2Data")) d.bottom2Data = ReadCards(ctx, c, false), stock = true;
  }
  // Checked after the loop, since only then is it known that an element did not come at all.
  if (!table) ctx.Fail("missing required element mySTable");
  if (!post) ctx.Fail("missing required element myCardPost");
  if (!stock) ctx.Fail("missing required element bottom2Data");
  return d;
}

// ---- XML writing (the XmlSerializer layout: two-space indent, "\n", no final line break) -----

class Writer {
 public:
  // Holds the finished text. Each line begins with its own line break, so the text ends without
  // one.
  std::string out;
  void Open(const char* name) {
    Indent();
    out += '<';
    out += name;
    out += '>';
    ++depth_;
  }
  // Raises the depth without writing a tag. It is for the root, whose opening tag has attributes
  // and is written by hand; Close lowers the depth again as usual.
  void Enter() { ++depth_; }
  void Close(const char* name) {
    // Lowered before indenting, so that the closing tag lines up with its opening tag.
    --depth_;
    Indent();
    out += "</";
    out += name;
    out += '>';
  }
  void Empty(const char* name) {
    Indent();
    out += '<';
    out += name;
    out += " />";
  }
  void Leaf(const char* name, std::string_view text) {
    Indent();
    out += '<';
    out += name;
    out += '>';
    out += text;  // member names and numbers only: nothing to escape
    out += "</";
    out += name;
    out += '>';
  }
  void Float(const char* name, float v) { Leaf(name, tp::XmlSchema::FormatFloat(v)); }
  void Int(const char* name, int32_t v) { Leaf(name, tp::XmlSchema::FormatInt(v)); }
  void Vec(const char* name, tp::Vec3 v) {
    Open(name);
    Float("x", v.x);
    Float("y", v.y);
    Float("z", v.z);
    Close(name);
  }
  void Ints(const char* name, const std::vector<int32_t>& list) {
    // An empty list still writes its element: ReadCard fails on a tableau card that lacks
    // downCards or upCards.
    if (list.empty()) return Empty(name);
    Open(name);
    for (int32_t v : list) Int("int", v);
    Close(name);
  }

 private:
  // At depth 2 this adds a line break and four blanks.
  void Indent() {
    out += '\n';
    out.append(2 * depth_, ' ');
  }
  int depth_ = 0;
};

// Refuses a value with unnamed bits instead of writing the known part, so a saved file never
// silently loses a flag.
std::string PowerUpText(PowerUp::PowerUpType v) {
  auto names = PowerUp::Names(v);
  if (!names)
    throw LevelFileError("PowerUpType value " + std::to_string(static_cast<int32_t>(v)) +
                         " holds bits that are no member");
  return *names;
}

// An empty name marks a value outside the enumeration. Written as it is, it would give an element
// that ReadEnum could not match to a member.
template <class E>
std::string_view EnumText(E v, const char* enumName) {
  auto n = Name(v);
  if (n.empty())
    throw LevelFileError(std::string(enumName) + " value " + std::to_string(static_cast<int32_t>(v)) + " is no member");
  return n;
}

// Used for both lists, so stock cards get their cover lists written too, although reading does not
// require them.
void WriteCards(Writer& w, const char* name, const std::vector<MyCardData>& cards) {
  if (cards.empty()) return w.Empty(name);
  w.Open(name);
  for (auto& c : cards) {
    w.Open("MyCardData");
    w.Vec("pos", c.pos);
    w.Open("rot");
    w.Float("x", c.rot.x);
    w.Float("y", c.rot.y);
    w.Float("z", c.rot.z);
    w.Float("w", c.rot.w);
    // Written after the four components, so on loading these angles replace them: ReadQuat takes
    // the children in document order.
    w.Vec("eulerAngles", c.rot.EulerAngles());
    w.Close("rot");
    w.Ints("downCards", c.downCards);
    w.Ints("upCards", c.upCards);
    w.Leaf("myCardType", EnumText(c.myCardType, "CardType"));
    w.Leaf("myCardFaceValue", EnumText(c.myCardFaceValue, "FaceValue"));
    w.Leaf("cardColor", EnumText(c.cardColor, "Suit"));
    w.Close("MyCardData");
  }
  w.Close(name);
}

// DES uses a key and a starting vector of 8 bytes each. Longer text is cut to its first 8 bytes,
// so two keys that differ only later are the same; shorter text is refused and not padded.
std::string KeyBytes(std::string_view s, const char* what) {
  if (s.size() < 8) throw LevelFileError(std::string("the level ") + what + " needs at least 8 characters");
  return std::string(s.substr(0, 8));
}

}  // namespace

MyGameData LevelFile::ParseXml(std::string_view xml, std::string_view fileName) {
  // Owns the nodes and their names, to which the context below holds pointers, so it must live
  // until reading is done.
  pugi::xml_document doc;
  // As a fragment, text outside the root element stays in the tree, to be refused below.
  auto r = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
  if (!r)
    throw LevelFileError(std::string(fileName) + ": malformed XML at offset " + std::to_string(r.offset) + ": " +
                         r.description());
  auto root = doc.document_element();
  // Parsing as a fragment also succeeds on input without any element, so that case has to be
  // caught here.
  if (!root) throw LevelFileError(std::string(fileName) + ": malformed XML: no root element");
  // One root element and nothing but markup around it: a file deciphered with a wrong key or
  // vector often reads as well-formed XML behind a few bytes of garbage.
  bool pastRoot = false;
  for (auto c = doc.first_child(); c; c = c.next_sibling()) {
    const std::string where = std::string(pastRoot ? "after" : "before") + " the root element /" + root.name();
    if (c.type() == pugi::node_element) {
      if (pastRoot) throw LevelFileError(std::string(fileName) + ": a second root element /" + c.name() + " " + where);
      // document_element returns the first element, so the first one met in this loop is the root
      // and any later one is refused.
      pastRoot = true;
    } else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
      const std::string_view text = c.value();
      // Blanks and line breaks around the root are allowed; anything else there fails the load.
      if (text.find_first_not_of(" \t\r\n") != std::string_view::npos)
        throw LevelFileError(std::string(fileName) + ": text " + where);
    }
  }
  if (!root || !Is(root, "MyGameData"))
    throw LevelFileError(std::string(fileName) + ": the root element is '" + root.name() + "', not MyGameData");
  // Only a default namespace that is not empty is refused. The xmlns:xsd and xmlns:xsi
  // declarations that WriteXml puts on the root have other attribute names and pass.
  if (auto ns = root.attribute("xmlns"); ns && *ns.value())
    throw LevelFileError(std::string(fileName) + ": the root element is in namespace '" + ns.value() + "'");
  Ctx ctx(fileName);
  return ReadGameData(ctx, root);
}

// The order of the calls is the order of the elements in the file. Throws LevelFileError when an
// enumeration or power-up value has no name; nothing is returned then.
std::string LevelFile::WriteXml(const MyGameData& d) {
  Writer w;
  // A size estimate that spares repeated growth; a level that needs more is still written in full.
  w.out.reserve(1024 + 640 * d.myCardPost.size());
  w.out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  // The root line carries the two namespace declarations XmlSerializer writes.
  w.out +=
      "\n<MyGameData xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
  // Stands in for Open, since the root tag is already written; the Close at the end balances it.
  w.Enter();
  w.Int("entryGameCoin", d.entryGameCoin);
  w.Int("timeStarR", d.timeStarR);
  w.Int("bottom2CardCount", d.bottom2CardCount);
  w.Leaf("mySlot1PowerUp", PowerUpText(d.mySlot1PowerUp));
  w.Leaf("mySlot2PowerUp", PowerUpText(d.mySlot2PowerUp));
  w.Leaf("mySlot3PowerUp", PowerUpText(d.mySlot3PowerUp));
  w.Float("moreBottom2BaseMultiOfLevelCost", d.moreBottom2BaseMultiOfLevelCost);
  w.Float("moreBottom2AddMultiOfLevelCost", d.moreBottom2AddMultiOfLevelCost);
  w.Float("myUBMLevelCost", d.myUBMLevelCost);
  w.Float("myUAMOLevelCost", d.myUAMOLevelCost);
  // The stock rules: the int fields between bottom2CardCount and the two fire positions.
  for (size_t i = 3; i < std::size(kInts) - 2; ++i) w.Int(kInts[i].first, d.*kInts[i].second);
  w.Int("bottom2FireSpawnPosTop", d.bottom2FireSpawnPosTop);
  w.Int("bottom2FireSpawnPosBot", d.bottom2FireSpawnPosBot);
  w.Leaf("bottom2Fire", tp::XmlSchema::FormatBool(d.bottom2Fire));
  w.Float("myBonusCardChance", d.myBonusCardChance);
  w.Open("mySTable");
  // Stops before the two alternative names, which would write myWinBonus and myBonusStart a second
  // time.
  for (size_t i = 0; i < 7; ++i) w.Float(kTableFloats[i].first, d.mySTable.*kTableFloats[i].second);
  // The element is written even without flowers, because ReadSTable requires it.
  if (d.mySTable.flowers.empty()) {
    w.Empty("flowers");
  } else {
    w.Open("flowers");
    for (auto& f : d.mySTable.flowers) {
      w.Open("Flower");
      w.Int("showCount", f.showCount);
      w.Float("myBonusAmount", f.myBonusAmount);
      w.Close("Flower");
    }
    w.Close("flowers");
  }
  w.Close("mySTable");
  WriteCards(w, "myCardPost", d.myCardPost);
  WriteCards(w, "bottom2Data", d.bottom2Data);
  w.Close("MyGameData");
  // out is a member of w and not a local variable, so without the move it would be copied.
  return std::move(w.out);
}

std::string LevelFile::DefaultKey() { return tp::BuildSettings::kLevelKey; }
std::string LevelFile::DefaultVector() { return tp::BuildSettings::kLevelVector; }

std::string LevelFile::FileName(std::string_view letter, int level) {
  char digits[16];
  // Pads to at least three digits and never cuts: with the letter "A", level 7 gives "A007" and
  // level 1234 gives "A1234".
  std::snprintf(digits, sizeof digits, "%03d", level);
  return std::string(letter) + digits;
}

// Takes the same key and vector as Decrypt, both cut by KeyBytes, and throws LevelFileError when
// one is too short.
std::string LevelFile::Encrypt(std::string_view xml, std::string_view key, std::string_view iv) {
  return tp::DesCbc::Encrypt(xml, KeyBytes(key, "key"), KeyBytes(iv, "vector"));
}

std::string LevelFile::Decrypt(std::string_view cipher, std::string_view key, std::string_view iv,
                               std::string_view fileName) {
  try {
    return tp::DesCbc::Decrypt(cipher, KeyBytes(key, "key"), KeyBytes(iv, "vector"));
  } catch (const tp::DesCbc::Error& e) {
    throw LevelFileError(std::string(fileName) + ": " + e.what());
  }
}

MyGameData LevelFile::Decode(std::string_view cipher, std::string_view fileName, std::string_view key,
                             std::string_view iv) {
  // Deciphering with a wrong key does not have to fail in itself, so the checks of ParseXml on the
  // root and its surroundings are a second line of defence against it.
  return ParseXml(Decrypt(cipher, key, iv, fileName), fileName);
}

// The two strings are temporaries that live until the call returns, which is long enough for the
// views the other overload takes.
MyGameData LevelFile::Load(const std::filesystem::path& path) { return Load(path, DefaultKey(), DefaultVector()); }

MyGameData LevelFile::Load(const std::filesystem::path& path, std::string_view key, std::string_view iv) {
  auto bytes = tp::DataFolder::ReadBytes(path);
  if (!bytes) throw LevelFileError(path.string() + ": cannot read the file");
  // The path text lives to the end of this statement, so the view of it that the error context
  // keeps stays valid throughout the parse.
  return Decode(*bytes, path.string(), key, iv);
}

}  // namespace game
