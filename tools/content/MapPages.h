// The level map's page templates: how many there are and how many levels the lines put on them.
#pragma once

namespace tools {

constexpr int kMapPageCount = 15;  // pages 1..15 carry line a, pages 1..14 line b
constexpr int kLevelsLineA = 214;
constexpr int kLevelsLineB = 200;

}  // namespace tools
