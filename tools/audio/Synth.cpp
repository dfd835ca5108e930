/*
 * The signal-processing base of the recipes: seeding and random numbers, note names, envelopes,
 * filters, reverb, delay, and level and edge handling on whole buffers. Biquad, Reverb and Delay
 * carry state from sample to sample, and the circular helpers exploit this by running a loop
 * twice. The buffer functions change their argument in place and accept an empty one.
 */
#include "tools/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace tools::audio {

// Multiplication wraps modulo 2^64 by design. The result seeds the random generators, so changing
// a constant here would alter rendered sounds. Reading bytes as unsigned keeps non-ASCII names
// independent of the sign of char.
uint64_t Fnv1a(std::string_view text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// SplitMix64: the state advances by a fixed odd step, and the shifts and multiplications scramble
// a copy of it, so even neighbouring seeds give unrelated values.
uint64_t Rng::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Reads a letter, an optional accidental and an octave that may be negative. "C4" is 60, "A4" is
// (4 + 1) * 12 + 9 = 69, "Bb3" is 58. Throws std::invalid_argument on anything else.
int NoteToMidi(std::string_view note) {
  // Semitones above C, because octave numbers change at C: A and B lie at the top of their octave.
  static constexpr int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (note.size() < 2) throw std::invalid_argument("bad note name '" + std::string(note) + "'");
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
  if (letter < 'A' || letter > 'G') throw std::invalid_argument("bad note name '" + std::string(note) + "'");
  int semis = kSteps[letter - 'A'];
  size_t i = 1;
  if (note[i] == '#') ++semis, ++i;
  else if (note[i] == 'b') --semis, ++i;
  // Catches names such as "C#", which pass the length test but have no octave.
  if (i >= note.size()) throw std::invalid_argument("bad note name '" + std::string(note) + "'");
  bool negative = note[i] == '-';
  if (negative) ++i;
  int octave = 0;
  if (i >= note.size()) throw std::invalid_argument("bad note name '" + std::string(note) + "'");
  for (; i < note.size(); ++i) {
    if (note[i] < '0' || note[i] > '9') throw std::invalid_argument("bad note name '" + std::string(note) + "'");
    octave = octave * 10 + (note[i] - '0');
  }
  if (negative) octave = -octave;
  return (octave + 1) * 12 + semis;
}

double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Level at t seconds for a note released at `gate`: a linear attack, then an exponential decay
// towards the sustain level, of which under 1% of the distance is left after `decay` seconds.
float Envelope::Level(double t, double gate) const {
  auto held = [&](double u) {
    if (u < 0) return 0.0;
    if (attack > 0 && u < attack) return u / attack;
    if (decay <= 0) return 1.0;
    return sustain + (1.0 - sustain) * std::exp(-(u - attack) * 5.0 / decay);
  };
  if (t < gate) return static_cast<float>(held(t));
  const double r = t - gate;
  if (release <= 0 || r >= release) return 0.0f;
  // The release starts from the level reached at the gate, so a note let go during its attack does
  // not jump. The linear factor brings the exponential to exactly zero at the end.
  return static_cast<float>(held(gate) * std::exp(-r * 4.0 / release) * (1.0 - r / release));
}

// Replaces the coefficients and leaves the filter's memory alone, so the frequency can be changed
// while sound passes through.
void Biquad::Set(Type type, double freq, double q) {
  // The limits keep the frequency below half the sample rate and q above zero, as q is a divisor
  // below.
  freq = std::clamp(freq, 10.0, kSampleRate * 0.45);
  q = std::max(q, 0.05);
  const double w = 2.0 * std::numbers::pi * freq / kSampleRate;
  const double cs = std::cos(w), alpha = std::sin(w) / (2.0 * q);
  double b0, b1, b2;
  const double a0 = 1.0 + alpha;
  switch (type) {
    case Type::LowPass:
      b0 = (1 - cs) / 2;
      b1 = 1 - cs;
      b2 = (1 - cs) / 2;
      break;
    case Type::HighPass:
      b0 = (1 + cs) / 2;
      b1 = -(1 + cs);
      b2 = (1 + cs) / 2;
      break;
    default:
      // Band-pass with a gain of 1 at its centre frequency, whatever q is.
      b0 = alpha;
      b1 = 0;
      b2 = -alpha;
      break;
  }
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2 * cs / a0;
  a2_ = (1 - alpha) / a0;
}

Reverb::Reverb(double roomSize, double damping)
    : feedback_(static_cast<float>(0.7 + 0.28 * std::clamp(roomSize, 0.0, 1.0))),
      damp_(static_cast<float>(std::clamp(damping, 0.0, 1.0) * 0.4)) {
  static constexpr int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static constexpr int kAllPasses[4] = {556, 441, 341, 225};
  for (int n : kCombs) combs_.push_back({std::vector<float>(static_cast<size_t>(n), 0.0f)});
  for (int n : kAllPasses) allPasses_.push_back({std::vector<float>(static_cast<size_t>(n), 0.0f)});
}

// Replaces the input with the reverberated signal alone; callers mix in the dry sound. Eight combs
// in parallel build the tail, and four all-passes in series thicken it.
void Reverb::ProcessBlock(float* data, size_t count) {
  // The lines are held in locals: this runs over every minute of music twice, and in debug
  // builds the indexing calls would dominate otherwise.
  struct Line {
    float* p;
    size_t size, pos;
  };
  Line combs[8], passes[4];
  for (size_t c = 0; c < 8; ++c) combs[c] = {combs_[c].line.data(), combs_[c].line.size(), combs_[c].pos};
  for (size_t a = 0; a < 4; ++a) passes[a] = {allPasses_[a].line.data(), allPasses_[a].line.size(), allPasses_[a].pos};
  float store[8];
  for (size_t c = 0; c < 8; ++c) store[c] = combs_[c].store;
  const float fb = feedback_, damp = damp_, keep = 1.0f - damp_;
  for (size_t i = 0; i < count; ++i) {
    const float in = data[i] * 0.015f;
    float out = 0;
    for (size_t c = 0; c < 8; ++c) {
      Line& l = combs[c];
      const float y = l.p[l.pos];
      // A one-pole low-pass inside the feedback, so high frequencies fade sooner than low ones.
      store[c] = y * keep + store[c] * damp;
      l.p[l.pos] = in + store[c] * fb;
      if (++l.pos == l.size) l.pos = 0;
      out += y;
    }
    for (size_t a = 0; a < 4; ++a) {
      Line& l = passes[a];
      const float b = l.p[l.pos];
      l.p[l.pos] = out + b * 0.5f;
      if (++l.pos == l.size) l.pos = 0;
      out = b - out;
    }
    data[i] = out;
  }
  // Positions and filter memories go back to the members, so the next call continues the tail;
  // ReverbCircular needs this. The delay lines were written in place.
  for (size_t c = 0; c < 8; ++c) {
    combs_[c].pos = combs[c].pos;
    combs_[c].store = store[c];
  }
  for (size_t a = 0; a < 4; ++a) allPasses_[a].pos = passes[a].pos;
}

// At least one sample long, so Process has something to read even for a delay of zero.
Delay::Delay(double seconds, double feedback, double toneHz)
    : line_(std::max<size_t>(1, static_cast<size_t>(std::lround(seconds * kSampleRate))), 0.0f),
      feedback_(static_cast<float>(feedback)) {
  tone_.Set(Biquad::Type::LowPass, toneHz, 0.707);
}

float Delay::Process(float x) {
  const float y = line_[pos_];
  // Only what is fed back passes the low-pass: the first echo is unfiltered and each later one
  // duller. The old sample must be read before this write.
  line_[pos_] = x + tone_.Process(y) * feedback_;
  if (++pos_ == line_.size()) pos_ = 0;
  return y;
}

// The first pass only fills the effect's memory, so the second starts with the loop's own tail
// already sounding. The effect is therefore called twice per sample and must keep its state
// between calls.
void ProcessCircular(Buffer& loop, const std::function<float(float)>& effect) {
  for (float s : loop) effect(s);
  for (float& s : loop) s = effect(s);
}

void ReverbCircular(Buffer& loop, Reverb& reverb) {
  // Primes on a copy, because ProcessBlock overwrites its input and the second pass needs the
  // original.
  Buffer prime = loop;
  reverb.ProcessBlock(prime.data(), prime.size());
  reverb.ProcessBlock(loop.data(), loop.size());
}

void MixInto(Buffer& dst, const Buffer& src, size_t offset, float gain) {
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
  // Taken after the resize, which may move the samples.
  float* d = dst.data() + offset;
  for (size_t i = 0; i < src.size(); ++i) d[i] += src[i] * gain;
}

float Peak(const Buffer& b) {
  float p = 0;
  for (float s : b) p = std::max(p, std::fabs(s));
  return p;
}

// Leaves out the quiet end, so a long fading tail does not make a sound measure softer. Silence
// before or between sounds still counts.
double ActiveRms(const Buffer& b) {
  const float peak = Peak(b);
  if (peak <= 0) return 0;
  const float floor = peak * 0.01f;  // -40 dB under the peak
  size_t end = b.size();
  while (end > 0 && std::fabs(b[end - 1]) < floor) --end;
  if (end == 0) return 0;
  double sum = 0;
  for (size_t i = 0; i < end; ++i) sum += static_cast<double>(b[i]) * b[i];
  return std::sqrt(sum / static_cast<double>(end));
}

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
double GainToDb(double gain) { return gain > 0 ? 20.0 * std::log10(gain) : -200.0; }

void Normalise(Buffer& b, double rmsDb, double peakDb) {
  const double rms = ActiveRms(b);
  const float peak = Peak(b);
  if (rms <= 0 || peak <= 0) return;
  const double gain = std::min(DbToGain(rmsDb) / rms, DbToGain(peakDb) / peak);
  for (float& s : b) s = static_cast<float>(s * gain);
}

// The outermost samples become exactly zero. A fade of no samples skips its loop, and in a very
// short clip the two ramps overlap.
void FadeEdges(Buffer& b, double inSeconds, double outSeconds) {
  const size_t in = std::min(b.size(), static_cast<size_t>(inSeconds * kSampleRate));
  const size_t out = std::min(b.size(), static_cast<size_t>(outSeconds * kSampleRate));
  for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void TrimTail(Buffer& b, double thresholdDb) {
  const float floor = static_cast<float>(DbToGain(thresholdDb));
  size_t end = b.size();
  while (end > 0 && std::fabs(b[end - 1]) < floor) --end;
  // Keeps 5 ms past the last audible sample, as far as the buffer reaches.
  end = std::min(b.size(), end + kSampleRate / 200);
  b.resize(end);
}

std::vector<int16_t> ToPcm16(const Buffer& b) {
  std::vector<int16_t> out(b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    // Clamped first, because a value beyond full scale would not fit 16 bits. Scaling by 32767
    // lets +1.0 fit and keeps both signs symmetric.
    const float v = std::clamp(b[i], -1.0f, 1.0f) * 32767.0f;
    out[i] = static_cast<int16_t>(std::lround(v));
  }
  return out;
}

}  // namespace tools::audio
