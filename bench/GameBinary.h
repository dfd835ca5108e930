// The game binary and data folder the process benchmarks run: this build's, or another build's
// named by TP_BENCH_GAME and TP_BENCH_DATA, so one run can measure an older build beside this one.
#pragma once
#include <cstdlib>
#include <string>

namespace bench {

inline std::string GameBin() {
  const char* other = std::getenv("TP_BENCH_GAME");
  return other && *other ? other : TP_GAME_BIN;
}

inline std::string GameData() {
  const char* other = std::getenv("TP_BENCH_DATA");
  return other && *other ? other : TP_DATA_DIR;
}

}  // namespace bench
