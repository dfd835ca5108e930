// tripeaks: the game. Filled in as the engine's app layer lands.
#include <cstdio>

int main() {
  std::printf("tripeaks\n");
  return 0;
}
