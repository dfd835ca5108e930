// The card-table scene "GameScene", its windows and its driver commands.
#pragma once
#include <nlohmann/json.hpp>

namespace game {

class Card;

// Registers "GameScene", the table's windows, `tap card SLOT`, `tap stock`, `table giveup` (a loss,
// as from the end-of-stock panel) and the `table` and
// `coins` fields of the driver's state. Call once at start-up, before the first scene loads.
void RegisterTableScenes();

// The `table` field of the driver's state; null when no game runs.
nlohmann::json TableState();

// A tap at the card's current screen position, through the input path of a finger.
void TapCardOnScreen(const Card* card);

}  // namespace game
