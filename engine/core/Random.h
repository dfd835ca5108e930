// The one seeded source of chance. Every game draw goes through Random::Global(), so a game
// started with the same seed replays exactly.
#pragma once
#include <cstdint>
#include <random>
#include <string>

namespace tp {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5EEDu) : engine_(seed), seed_(seed) {}
  // Seeding the global source seeds Looks() from it too.
  void Seed(uint64_t seed);
  // The seed last set, so a game can be replayed with it.
  uint64_t CurrentSeed() const { return seed_; }
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Real in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // Real in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  uint64_t NextU64() { return engine_(); }
  // The generator's whole state as text, and a source standing exactly there (a dealt game
  // written to a file replays its later draws); FromState throws std::invalid_argument on text
  // that is not such a state.
  std::string State() const;
  static Random FromState(uint64_t seed, const std::string& state);

  static Random& Global();
  // Chance that only changes how a move looks or sounds (a card's tumble, which refusal sound
  // plays): a stream of its own, seeded with the global one, so that animations never move the
  // draws that decide the cards still to come (the solver reads those ahead).
  static Random& Looks();
  // Four bytes from the operating system's cryptographic source (the wheel's draw).
  static uint32_t CryptoU32();
  // A fresh seed from the operating system, below 2^53 so that it survives any JSON reader.
  static uint64_t EntropySeed();

 private:
  std::mt19937_64 engine_;
  uint64_t seed_;
};

}  // namespace tp
