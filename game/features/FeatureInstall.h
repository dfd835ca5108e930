// The meta features' windows and driver fields: tasks, leaderboard, mailbox, settings and the
// language window.
#pragma once

namespace game {

void InstallMetaFeatures();

}  // namespace game
