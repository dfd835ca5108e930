#include "game/data/WinRecord.h"

#include <sstream>
#include <vector>

#include "game/core/Types.h"
#include "game/data/UserData.h"

namespace game {

namespace {

constexpr int kRedStarLevel = kLeaderboardOpenLevel;

std::vector<std::string> StarFlags(const std::string& stored) {
  std::vector<std::string> flags;
  std::stringstream in(stored);
  for (std::string f; std::getline(in, f, ',');) flags.push_back(f == "1" ? "1" : "0");
  // A damaged record counts as no stars rather than losing the ones of this win.
  flags.resize(3, "0");
  return flags;
}

}  // namespace

WinRecord WinRecord::Write(int level, const std::map<int, bool>& reached) {
  WinRecord r;
  const LevelType line = UserData::DB_LevelType();
  UserData::DB_GetTotalWin(UserData::DB_GetTotalWin() + 1);
  // Replaying an older level does not move the frontier, and a win moves it one level at most.
  if (level >= UserData::DB_PassLevel()) UserData::DB_PassLevel(UserData::DB_PassLevel() + 1);
  std::vector<std::string> flags = StarFlags(UserData::DB_LevelStar(level));
  for (const auto& [index, on] : reached)
    if (index >= 0 && index < 3 && flags[index] == "0") {
      flags[index] = "1";
      ++r.newStars;
    }
  r.stars = flags[0] + "," + flags[1] + "," + flags[2];
  UserData::DB_LevelStar(level, r.stars);
  if (UserData::DB_PassLevel() >= kRedStarLevel && (line == LevelType::Gamel || line == LevelType::UI1)) {
    UserData::DB_LevelRedStar(level, r.stars);
    UserData::DB_PHBRedStarCountPlay(true, UserData::DB_PHBRedStarCountPlay() + r.newStars);
  }
  if (level == 1 || level == 2) UserData::DB_OnePlayLevel(level, true, true);
  return r;
}

}  // namespace game
