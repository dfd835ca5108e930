// The sign-in, the lucky wheel and the free coins: their windows, the wheel's scene and their
// driver fields. Call once at start-up, before the first scene loads; it also finishes any
// reward a killed run left half-written.
#pragma once

namespace game {

void RegisterDailyFeatures();

}  // namespace game
