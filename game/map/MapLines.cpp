#include "game/map/MapLines.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "game/data/UserData.h"
#include "game/table/GameManage.h"

namespace game {

// --- The line rules ------------------------------------------------------------------------

int MapLines::Pages(LevelType line) {
  switch (line) {
    case LevelType::Gamel: return 15;
    case LevelType::UI1: return 14;
    default: return 0;
  }
}

int MapLines::Screens(LevelType line) {
  switch (line) {
    case LevelType::UI2: return 7;
    case LevelType::UI3: return 25;
    default: return 3;
  }
}

int MapLines::MaxLevel(LevelType line) { return UserData::MaxLevel(line); }

int MapLines::PassLevel(LevelType line) {
  switch (line) {
    case LevelType::UI1: return UserData::DB_PassLevelUI1();
    case LevelType::UI2: return UserData::DB_PassLevelUI2();
    case LevelType::UI3: return UserData::DB_PassLevelUI3();
    default: return UserData::DB_PassLevelGame();
  }
}

bool MapLines::Locked(int line) { return line >= 1 && line <= 3 && !UserData::DB_IsBuyMapLine(line); }

// The map runs in page order, so the last match wins. With 20 levels before page 2, a passLevel of
// 20 stays on page 1 and 21 gives page 2.
int MapLines::PassPage(const std::map<int, int>& starts, int passLevel) {
  int page = 1;
  for (const auto& [k, before] : starts)
    if (before < passLevel) page = k;
  return page;
}

MapLines::GridButton MapLines::Grid(int k, int screen, int passLevel, int maxLevel, LevelType line) {
  GridButton b;
  // Button 3 of screen 2 is level 3 + 24 = 27.
  b.level = k + kLevelsPerScreen * (screen - 1);
  b.hidden = b.level > maxLevel;
  // The level equal to passLevel is open: it is the one to play next.
  b.locked = b.level > passLevel;
  b.label = std::to_string(b.level + LineOffset(line));
  return b;
}

int MapLines::FinishedLineToOpen() {
  const LevelType line = GameManage::levelType();
  int next = 0;
  if (line == LevelType::Gamel && UserData::DB_PassLevelGame() >= UserData::MaxLevel_A) next = 1;
  if (line == LevelType::UI1 && UserData::DB_PassLevel() >= UserData::MaxLevel_B) next = 2;
  if (line == LevelType::UI2 && UserData::DB_PassLevel() >= UserData::MaxLevel_C) next = 3;
  return next && Locked(next) ? next : 0;
}

void MapLines::SwitchTo(LevelType line) {
  const LevelType before = GameManage::levelType();
  GameManage::levelType(line);
  const int pages = Pages(line);
  if (pages == 0) return;
  UserData::MaxMapNumber = pages;
  // Line b's map is a page shorter: the page index follows the line the map will show.
  if (static_cast<int>(UserData::startBtNumber_Dic.size()) != pages) {
    try {
      UserData::startBtNumber_Dic = UserData::MapPageStarts(pages);
    } catch (const std::exception& e) {
      tp::Log::Error(std::string("map pages: ") + e.what());
    }
  }
  // The furthest page reached is kept for the line on show: carried over from the line before,
  // it would hide every page end of the new line (no page advance, a map without its level).
  if (line != before) UserData::DB_MapPassNumber(PassPage(UserData::startBtNumber_Dic, PassLevel(line)));
}

}  // namespace game
