// The solver's view of a level record as the level files carry it.
#pragma once
#include "game/data/MyGameData.h"
#include "game/solver/Deal.h"

namespace tools {

LevelRules RulesFromData(const game::MyGameData& data, game::LevelType family, int number);

}  // namespace tools
