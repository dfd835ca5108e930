// Level progress of the four families, the map-page index, the booster slots and the record's
// set-up.
#include <algorithm>
#include <cassert>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/data/LevelManage.h"
#include "game/data/RecordKeys.h"
#include "game/data/UserData.h"
#include "game/data/UserDataStore.h"

namespace game {

namespace {

using detail::Flag;
using detail::GetI;
using detail::SetFlag;
using detail::SetI;

// Level numbers, stored and read: 1 ... the family's limit.
int Clamped(int value, int limit) {
  // Zero and negative numbers end up as 1 too, so a passed level is at least 1 even on a new
  // record.
  if (value < 2) return 1;
  return value > limit ? limit : value;
}

}  // namespace

void UserData::Setup() {
  MaxMapNumber = 15;
  MaxLevel_A = 215;
  MaxLevel_B = 200;
  MaxLevel_C = 151;
  MaxLevel_D = 601;
  startBtNumber_Dic.clear();
  list_Props.clear();
  dic.clear();
  playId = -100;
  // Every start resumes in the main family used last; c and d are entered only from the map.
  DB_LevelType(static_cast<LevelType>(DB_MapLastLineIndex()));
  // Needs the limits and the family set above: it reads MaxMapNumber pages, then places the map by
  // the passed level of the current family. If it throws, the booster slots and dic stay empty.
  LoadMapData();
  InitPropsListObj();
}

// ---- Level progress ------------------------------------------------------------------------

LevelType UserData::DB_LevelType() { return static_cast<LevelType>(GetI(keys::kGameLevelType, 0)); }
void UserData::DB_LevelType(LevelType value) {
  const int v = static_cast<int>(value);
  // Families 2 and 3 leave the remembered main family alone, which is what lets GetLastPassLevel
  // find the way back to it.
  if (v == 0 || v == 1) DB_MapLastLineIndex(v);
  SetI(keys::kGameLevelType, v);
}

int UserData::MaxLevel(LevelType line) {
  switch (line) {
    case LevelType::UI1: return MaxLevel_B;
    case LevelType::UI2: return MaxLevel_C;
    case LevelType::UI3: return MaxLevel_D;
    default: return MaxLevel_A;
  }
}

std::string UserData::GetabcdStr() {
  switch (DB_LevelType()) {
    case LevelType::UI1: return "b";
    case LevelType::UI2: return "c";
    case LevelType::UI3: return "d";
    default: return "a";
  }
}

int UserData::DB_PassLevel() {
  switch (DB_LevelType()) {
    case LevelType::Gamel: return DB_PassLevelGame();
    case LevelType::UI1: return DB_PassLevelUI1();
    case LevelType::UI2: return DB_PassLevelUI2();
    default: return DB_PassLevelUI3();
  }
}

void UserData::DB_PassLevel(int value) {
  switch (DB_LevelType()) {
    case LevelType::Gamel: DB_PassLevelGame(value); break;
    case LevelType::UI1: DB_PassLevelUI1(value); break;
    case LevelType::UI2: DB_PassLevelUI2(value); break;
    case LevelType::UI3: DB_PassLevelUI3(value); break;
    default: break;  // an unknown family owns no keys
  }
}

// The clamp is applied on reading as well, so a stored 300 reads as 215 in this family while the
// stored value stays untouched.
int UserData::DB_PassLevelGame() { return Clamped(GetI(keys::kPassLevel, 1), MaxLevel_A); }
void UserData::DB_PassLevelGame(int value) { SetI(keys::kPassLevel, Clamped(value, MaxLevel_A)); }
int UserData::DB_PassLevelUI1() { return Clamped(GetI(keys::kPassLevelUI1, 1), MaxLevel_B); }
void UserData::DB_PassLevelUI1(int value) { SetI(keys::kPassLevelUI1, Clamped(value, MaxLevel_B)); }
int UserData::DB_PassLevelUI2() { return Clamped(GetI(keys::kPassLevelUI2, 1), MaxLevel_C); }
void UserData::DB_PassLevelUI2(int value) { SetI(keys::kPassLevelUI2, Clamped(value, MaxLevel_C)); }
int UserData::DB_PassLevelUI3() { return Clamped(GetI(keys::kPassLevelUI3, 1), MaxLevel_D); }
void UserData::DB_PassLevelUI3(int value) { SetI(keys::kPassLevelUI3, Clamped(value, MaxLevel_D)); }

// Any stored number collapses to 0 or 1, so the cast in Setup can only yield one of the two main
// families.
int UserData::DB_MapLastLineIndex() { return GetI(keys::kMapLastLineIndex, 0) > 0 ? 1 : 0; }
void UserData::DB_MapLastLineIndex(int value) { SetI(keys::kMapLastLineIndex, value > 0 ? 1 : 0); }

bool UserData::DB_OnePlayLevel(int level, bool isSave, bool value) {
  const std::string key = keys::With(keys::kOnePlayLevel, level);
  if (isSave) SetFlag(key, value);
  return Flag(key);
}

// In families c and d this answers with family a's level, whichever main family was used last;
// GetLastPassLevel is the one that consults DB_MapLastLineIndex.
int UserData::GetPassLevelMap() { return DB_LevelType() == LevelType::UI1 ? DB_PassLevelUI1() : DB_PassLevelGame(); }

int UserData::GetLastPassLevel() {
  const LevelType family = DB_LevelType();
  if (family == LevelType::Gamel || family == LevelType::UI1) return DB_PassLevel();
  return DB_MapLastLineIndex() == 1 ? DB_PassLevelUI1() : DB_PassLevelGame();
}

// ---- Map-page index ------------------------------------------------------------------------

namespace {

// What the game reads from a map page outside the map itself: its level buttons (the children of
// the root's "LevelButtons" node) and the sprite of its first background tile (its picture in
// the map-pages window).
struct PageSummary {
  int buttons = 0;
  std::string background;
};

PageSummary SummarisePage(const std::filesystem::path& path, const std::string& bytes) {
  // The last argument turns parse exceptions off; bad JSON comes back as a discarded value, so the
  // error thrown below can name the page's path.
  nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
  if (doc.is_discarded() || !doc.is_object())
    throw std::runtime_error("map page " + path.string() + ": not valid JSON");
  const auto root = doc.find("root");
  if (root == doc.end() || !root->is_object()) throw std::runtime_error("map page " + path.string() + ": no root node");
  const auto children = root->find("children");
  PageSummary out;
  // Kept apart from the count because a page with zero buttons is valid, while a page without the
  // node is an error.
  bool hasButtons = false;
  if (children != root->end() && children->is_array()) {
    for (const auto& child : *children) {
      if (!child.is_object()) continue;
      const std::string name = child.value("name", "");
      const auto grand = child.find("children");
      if (grand == child.end() || !grand->is_array()) {
        // A "LevelButtons" node without a child array counts as present with no buttons, and a
        // later node of that name is then ignored.
        hasButtons |= name == "LevelButtons";
        continue;
      }
      if (name == "LevelButtons" && !hasButtons) {
        // Counts every entry of the array without looking at its type or name; the page starts,
        // and so the level numbering, follow from this number.
        out.buttons = static_cast<int>(grand->size());
        hasButtons = true;
      } else if (name == "Background" && out.background.empty()) {
        // Takes the first tile that has a text sprite, passing over tiles without one. If none
        // has, a later "Background" node may still supply it.
        for (const auto& tile : *grand)
          if (tile.is_object() && tile.contains("sprite") && tile["sprite"].is_string()) {
            out.background = tile["sprite"].get<std::string>();
            break;
          }
      }
    }
  }
  if (!hasButtons) throw std::runtime_error("map page " + path.string() + ": no \"LevelButtons\" node under the root");
  return out;
}

// The map-pages window and every map start read all pages; a page's JSON is parsed once per
// content (an edited or replaced page is read afresh), since reading the bytes is cheap and the
// parse is not.
const PageSummary& MapPage(const std::string& name) {
  struct Parsed {
    size_t size = 0, hash = 0;
    PageSummary summary;
  };
  // Lives as long as the program and holds one entry per path. Map nodes do not move, so a
  // returned reference survives later insertions, but its contents are replaced when the page is
  // parsed again after a change.
  static std::map<std::string, Parsed> parsed;  // by path
  const auto path = tp::DataFolder::Resource(name, ".json");
  const auto bytes = tp::DataFolder::ReadBytes(path);
  if (!bytes) throw std::runtime_error("map page " + path.string() + ": cannot be read");
  const size_t hash = std::hash<std::string>{}(*bytes);
  auto it = parsed.find(path.string());
  // The bytes are read on every call; only when both size and hash match is the parse skipped.
  if (it != parsed.end() && it->second.size == bytes->size() && it->second.hash == hash) return it->second.summary;
  // The right side is evaluated before the entry is created or replaced, so a page that fails to
  // parse leaves the cache as it was and is tried again next time.
  return (parsed[path.string()] = {bytes->size(), hash, SummarisePage(path, *bytes)}).summary;
}

std::string PageResource(int page) { return "Prefab/Map0/Map" + std::to_string(page); }

}  // namespace

std::map<int, int> UserData::MapPageStarts(int pages) {
  std::map<int, int> starts;
  int sum = 0;
  for (int k = 1; k <= pages; ++k) {
    starts[k] = sum;
    // Added after the page's own start is stored: pages of 20, 30 and 10 buttons give starts 0, 20
    // and 50. The last page's count goes unused, yet the page is still read and must be valid.
    sum += MapPage(PageResource(k)).buttons;
  }
  return starts;
}

std::string UserData::MapPageBackground(int page) { return MapPage(PageResource(page)).background; }

void UserData::LoadMapData() {
  // The index is assigned only once all pages have been counted, so a throw leaves the previous
  // one in place.
  startBtNumber_Dic = MapPageStarts(MaxMapNumber);
  InitMapNumber();
}

void UserData::InitMapNumber() {
  const int passLevel = DB_PassLevel();
  int page = 0;
  for (const auto& [k, start] : startBtNumber_Dic) {
    // The last page starting below the passed level wins. With starts 0, 20 and 50, level 20
    // selects page 1 and level 21 page 2.
    if (start < passLevel) page = k;
  }
  // The passed level is at least 1 and page 1 starts at 0, so page stays 0 only when the index is
  // empty; the saved selection is then kept.
  if (page > 0) DB_MapSelectNumber(page);
  // Reads the selection back instead of passing page on, so the value used is the clamped one, or
  // the saved one when the index is empty.
  DB_MapPassNumber(DB_MapSelectNumber());
}

int UserData::GetStartBtNumber() {
  const int page = DB_MapSelectNumber();
  const auto it = startBtNumber_Dic.find(page);
  if (it == startBtNumber_Dic.end()) {
    tp::Log::Warning("UserData: no map page " + std::to_string(page) + " in the page index; numbering from 1");
    return 0;
  }
  return it->second;
}

// ---- Booster slots -------------------------------------------------------------------------

void UserData::InitPropsListObj() {
  list_Props = {PropsType::Coin2, PropsType::Warn, PropsType::Times};
  // Every booster gets an entry, so IsUseProps finds each of them, and any earlier selection is
  // dropped.
  dic = {{PropsType::Bomb, false}, {PropsType::Cobweb, false}, {PropsType::Coin2, false},
         {PropsType::Fish, false}, {PropsType::Times, false},  {PropsType::Warn, false}};
}

void UserData::RestPropsList(const std::vector<CardType>& tableauKinds) {
  InitPropsListObj();
  std::vector<PropsType> found;
  for (CardType kind : tableauKinds) {
    PropsType booster;
    if (kind == CardType::HazardTrap) booster = PropsType::Cobweb;
    else if (kind == CardType::HazardDynamite) booster = PropsType::Bomb;
    else if (kind == CardType::HazardShark) booster = PropsType::Fish;
    else continue;
    // Keeps one entry per booster in order of first appearance, so found never holds more than
    // three.
    if (std::find(found.begin(), found.end(), booster) == found.end()) found.push_back(booster);
  }
  // Fewer than three hazards leave the first slot to Coin2.
  const size_t first = found.size() >= 3 ? 0 : 1;
  // A tableau with only traps gives Coin2, Cobweb, Times; two kinds of hazard fill the second and
  // third slots; three replace all the defaults.
  for (size_t i = 0; i < found.size() && first + i < list_Props.size(); ++i) list_Props[first + i] = found[i];
}

void UserData::RestPropsList() {
  InitPropsListObj();  // a level that fails to load leaves the plain slots
  const auto level = LevelManage::GetNowLevelData(-1);
  std::vector<CardType> kinds;
  kinds.reserve(level->myCardPost.size());
  for (const MyCardData& card : level->myCardPost) kinds.push_back(card.myCardType);
  RestPropsList(kinds);
}

bool UserData::IsUseProps(PropsType type) {
  const auto it = dic.find(type);
  // With asserts compiled out, an item that has no entry simply reads as not selected.
  assert(it != dic.end() && "IsUseProps is only asked about the booster slot items");
  return it != dic.end() && it->second;
}

bool UserData::IsPointerOverUIObject(tp::Vec2 screenPosition) { return tp::Input::HitTestUI(screenPosition); }

}  // namespace game
