// Driver state fields of the meta features: "tasks", "leaderboard", "messages", "options".
#pragma once

namespace game {

void RegisterFeatureDriver();

}  // namespace game
