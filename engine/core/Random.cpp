/*
 * Draws numbers from one 64-bit Mersenne Twister per instance, and can save, restore or reseed it.
 * The global stream and the looks stream are separate function-local statics; reseeding the global
 * one also reseeds the other from the same seed. Entropy seeds leave both streams alone.
 */
#include "engine/core/Random.h"

#include <sys/random.h>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tp {

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The subtraction runs in 64 bits because the span from INT_MIN to INT_MAX would overflow an
  // int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps the draw unbiased.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  // For a span of 10 the limit is 18446744073709551610, so the six highest values are drawn again.
  uint64_t v;
  do {
    v = engine_();
  } while (v >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(v % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
  // 24 random bits over [0, 2^24] inclusive gives a closed interval.
  uint64_t v = engine_() % ((1ull << 24) + 1);
  float t = static_cast<float>(v) / static_cast<float>(1ull << 24);
  return minInclusive + (maxInclusive - minInclusive) * t;
}

std::string Random::State() const {
  std::ostringstream out;
  out << engine_;
  return out.str();
}

Random Random::FromState(uint64_t seed, const std::string& state) {
  Random r(seed);
  std::istringstream in(state);
  in >> r.engine_;
  // The seed only remains as CurrentSeed(); the engine state comes from the text.
  if (in.fail()) throw std::invalid_argument("not a random source's state");
  return r;
}

void Random::Seed(uint64_t seed) {
  engine_.seed(seed);
  seed_ = seed;
  // Looks() is another object, so the nested call stops here.
  if (this == &Global()) Looks().Seed(seed ^ 0x9E3779B97F4A7C15ull);
}

Random& Random::Global() {
  static Random instance;
  return instance;
}

Random& Random::Looks() {
  static Random instance(0x5EEDu ^ 0x9E3779B97F4A7C15ull);
  return instance;
}

uint64_t Random::EntropySeed() {
  const uint64_t v = (static_cast<uint64_t>(CryptoU32()) << 32) | CryptoU32();
  return v & ((1ull << 53) - 1);
}

uint32_t Random::CryptoU32() {
  uint32_t v = 0;
  if (getrandom(&v, sizeof v, 0) == static_cast<ssize_t>(sizeof v)) return v;
  std::ifstream f("/dev/urandom", std::ios::binary);
  f.read(reinterpret_cast<char*>(&v), sizeof v);
  return v;
}

}  // namespace tp
