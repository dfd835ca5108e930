// The sound tool's small synthesiser: deterministic noise, note names, envelopes, filters,
// oscillators, a plate-like reverb and a feedback delay, and the level tools (peak, RMS,
// normalising, edge fades, 16-bit conversion). Everything is mono at one sample rate.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace tools::audio {

inline constexpr int kSampleRate = 44100;
using Buffer = std::vector<float>;

uint64_t Fnv1a(std::string_view text);

// splitmix64: small, fast and identical on every platform, so renders repeat bit for bit.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1 << 24); }  // [0, 1)
  float Bipolar() { return Unit() * 2.0f - 1.0f; }

 private:
  uint64_t state_;
};

// "C4" = MIDI 60, "A4" = 440 Hz; sharps "#", flats "b". Throws std::invalid_argument.
int NoteToMidi(std::string_view note);
double MidiToHz(double midi);

struct Envelope {
  double attack = 0.005, decay = 0.0, sustain = 1.0, release = 0.05;
  // Level at time t of a note held for `gate` seconds: a linear attack, an exponential decay to
  // the sustain level, and a release that reaches exactly 0 at gate + release.
  float Level(double t, double gate) const;
};

class Biquad {
 public:
  enum class Type { LowPass, HighPass, BandPass };
  void Set(Type type, double freq, double q);
  float Process(float x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// Mono Schroeder-Moorer reverb (eight damped combs into four all-passes), wet signal only.
class Reverb {
 public:
  Reverb(double roomSize, double damping);
  // In place: the input is replaced by the wet signal.
  void ProcessBlock(float* data, size_t count);

 private:
  struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> line;
    size_t pos = 0;
  };
  std::vector<Comb> combs_;
  std::vector<AllPass> allPasses_;
  float feedback_, damp_;
};

// Feedback delay with a darkening filter in the loop, wet signal only.
class Delay {
 public:
  Delay(double seconds, double feedback, double toneHz);
  float Process(float x);

 private:
  std::vector<float> line_;
  size_t pos_ = 0;
  float feedback_;
  Biquad tone_;
};

// Runs a stateful effect over a loop as if it had been playing forever: a first pass primes its
// state with the whole loop, the second pass is kept, so the end joins the start seamlessly.
void ProcessCircular(Buffer& loop, const std::function<float(float)>& effect);
void ReverbCircular(Buffer& loop, Reverb& reverb);

// Mixes `src` into `dst` starting at `offset`, growing `dst` when needed.
void MixInto(Buffer& dst, const Buffer& src, size_t offset, float gain = 1.0f);

float Peak(const Buffer& b);
// RMS over the part of the sound that is not near-silent tail.
double ActiveRms(const Buffer& b);
double DbToGain(double db);
double GainToDb(double gain);
// Scales to the RMS target, but never above the peak ceiling.
void Normalise(Buffer& b, double rmsDb, double peakDb);
// Short fades at both ends so a clip never starts or stops on a step.
void FadeEdges(Buffer& b, double inSeconds, double outSeconds);
// Drops the tail once it stays below the threshold (keeping a few milliseconds).
void TrimTail(Buffer& b, double thresholdDb);
std::vector<int16_t> ToPcm16(const Buffer& b);

}  // namespace tools::audio
