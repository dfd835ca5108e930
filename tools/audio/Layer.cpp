/*
 * Parses a sound layer from JSON and renders it into samples. Parsing fills in defaults and
 * reports bad values with the place they came from, so rendering works on the finished struct.
 * RenderLayer schedules the notes or repeats of a layer, and RenderNote makes each one in three
 * stages: the raw source, the filters, then envelope and gain. Random draws come from one
 * generator passed along by reference, so the order of notes and draws decides the exact output.
 */
#include "tools/audio/Layer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace tools::audio {

// [[noreturn]] lets callers such as ParsePitch end in a call to this without returning a value.
[[noreturn]] void Bad(const std::string& where, const std::string& what) {
  throw std::runtime_error(where + ": " + what);
}

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Just an absent key gives the fallback; a key that is present with another type, even null, is an
// error.
double Num(const nlohmann::json& j, const char* key, double fallback, const std::string& where) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_number()) Bad(where, std::string("'") + key + "' must be a number");
  return j[key].get<double>();
}

// Keeps "not given" apart from 0, so the renderer can pick a default that depends on other values,
// such as the gate for a missing glide.
std::optional<double> OptNum(const nlohmann::json& j, const char* key, const std::string& where) {
  if (!j.contains(key)) return std::nullopt;
  return Num(j, key, 0, where);
}

// An absent pair gives depth 0, which switches vibrato or tremolo off in RenderNote.
std::pair<double, double> Pair(const nlohmann::json& j, const char* key, const std::string& where) {
  if (!j.contains(key)) return {0, 0};
  const auto& v = j[key];
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    Bad(where, std::string("'") + key + "' must be [number, number]");
  return {v[0].get<double>(), v[1].get<double>()};
}

// Naive saw and square have aliasing steps; polyBLEP rounds each step over one sample.
double PolyBlep(double t, double dt) {
  // t is the phase in 0..1 and dt the phase step per sample. Just after the wrap the result climbs
  // from -1 to 0, just before it from 0 to 1, and elsewhere it is 0.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Wave(Layer::Wave w, double phase, double dt, double pulse) {
  switch (w) {
    case Layer::Wave::Sine: return std::sin(kTwoPi * phase);
    case Layer::Wave::Triangle: return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    // At phase 0 the raw value is -1 and the correction is -1, so the result is 0, the middle of
    // the jump from 1 to -1.
    case Layer::Wave::Saw: return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    case Layer::Wave::Square: {
      // A square has two steps: up at phase 0, where the correction is added, and down at pulse,
      // where it is subtracted. The fmod shifts the phase so that the second step falls on 0: with
      // pulse 0.25 and phase 0.25 it gives 0, and the output is -1 + 1 = 0.
      double v = phase < pulse ? 1.0 : -1.0;
      v += PolyBlep(phase, dt);
      v -= PolyBlep(std::fmod(phase + 1.0 - pulse, 1.0), dt);
      return v;
    }
  }
  return 0.0;
}

// Sums three leaky integrators with different decay times to approximate a pink spectrum. They
// carry over from sample to sample, so one instance must serve a whole note.
struct PinkState {
  double b0 = 0, b1 = 0, b2 = 0;
  double Next(double white) {
    b0 = 0.99765 * b0 + white * 0.0990460;
    b1 = 0.96300 * b1 + white * 0.2965164;
    b2 = 0.57000 * b2 + white * 1.0526913;
    return (b0 + b1 + b2 + white * 0.1848) * 0.25;
  }
};

// Exponential sweep from `from` to `to` over `glide` seconds; `to` <= 0 means no sweep.
double Sweep(double from, double to, double t, double glide) {
  // Equal times give equal ratios, as pitch is heard: from 400 to 100 over 1 s it is at 200 after
  // 0.5 s. The clamp holds the end value after the glide, and the early return keeps zero and
  // negative values out of the ratio.
  if (glide <= 0 || from <= 0 || to <= 0) return from;
  const double u = std::clamp(t / glide, 0.0, 1.0);
  return from * std::pow(to / from, u);
}
}  // namespace

// baseMidi affects relative pitches alone, so a repeat's semitoneStep leaves a pitch given in Hz
// or as a note name unchanged.
double Pitch::Hz(double baseMidi) const {
  switch (kind) {
    case Kind::Hz: return value;
    case Kind::Midi: return MidiToHz(value);
    case Kind::Relative: return MidiToHz(baseMidi + value);
  }
  return value;
}

// A number is Hz, "n" is the base note itself, "n+7" and "n-12" are semitone offsets from it, and
// any other string is taken as a note name.
Pitch ParsePitch(const nlohmann::json& j, const std::string& where) {
  if (j.is_number()) return {Pitch::Kind::Hz, j.get<double>()};
  if (!j.is_string()) Bad(where, "a pitch is Hz, a note name or \"n+k\"");
  const std::string s = j.get<std::string>();
  if (!s.empty() && s[0] == 'n') {
    if (s.size() == 1) return {Pitch::Kind::Relative, 0};
    try {
      size_t used = 0;
      const double v = std::stod(s.substr(1), &used);
      // stod stops at the first character it can't read, so this check rejects leftovers: in "n7x"
      // it uses one character of the two after the n.
      if (used + 1 != s.size()) Bad(where, "bad relative pitch '" + s + "'");
      return {Pitch::Kind::Relative, v};
    } catch (const std::logic_error&) {
      // stod's exceptions derive from logic_error, while Bad throws a runtime_error, so the error
      // raised inside the try block passes this handler untouched.
      Bad(where, "bad relative pitch '" + s + "'");
    }
  }
  try {
    return {Pitch::Kind::Midi, static_cast<double>(NoteToMidi(s))};
  } catch (const std::invalid_argument& e) {
    Bad(where, e.what());
  }
}

// Builds a Layer from its JSON object and throws on the first bad value. An absent "env" or "freq"
// leaves the struct's own default in place.
Layer ParseLayer(const nlohmann::json& j, const std::string& where) {
  if (!j.is_object()) Bad(where, "a layer must be an object");
  Layer l;
  const std::string type = j.value("type", "tone");
  if (type == "tone") l.type = Layer::Type::Tone;
  else if (type == "fm") l.type = Layer::Type::Fm;
  else if (type == "noise") l.type = Layer::Type::Noise;
  else if (type == "pluck") l.type = Layer::Type::Pluck;
  else if (type == "crackle") l.type = Layer::Type::Crackle;
  else Bad(where, "unknown layer type '" + type + "'");

  const std::string wave = j.value("wave", "sine");
  if (wave == "sine") l.wave = Layer::Wave::Sine;
  else if (wave == "triangle") l.wave = Layer::Wave::Triangle;
  else if (wave == "square") l.wave = Layer::Wave::Square;
  else if (wave == "saw") l.wave = Layer::Wave::Saw;
  else Bad(where, "unknown wave '" + wave + "'");

  const std::string color = j.value("color", "white");
  if (color == "white") l.color = Layer::Color::White;
  else if (color == "pink") l.color = Layer::Color::Pink;
  else if (color == "brown") l.color = Layer::Color::Brown;
  else Bad(where, "unknown noise colour '" + color + "'");

  l.at = Num(j, "at", 0, where);
  l.dur = OptNum(j, "dur", where);
  if (j.contains("env")) {
    const auto& e = j["env"];
    if (!e.is_array() || e.size() != 4) Bad(where, "'env' must be [attack, decay, sustain, release]");
    for (const auto& v : e)
      if (!v.is_number() || v.get<double>() < 0) Bad(where, "'env' values must be numbers >= 0");
    l.env = {e[0].get<double>(), e[1].get<double>(), e[2].get<double>(), e[3].get<double>()};
  }
  // "db" wins when both keys are given; "gain" is then not even checked.
  l.gain = j.contains("db") ? DbToGain(Num(j, "db", 0, where)) : Num(j, "gain", 1, where);
  if (j.contains("freq")) l.freq = ParsePitch(j["freq"], where);
  if (j.contains("freqEnd")) l.freqEnd = ParsePitch(j["freqEnd"], where);
  l.glide = OptNum(j, "glide", where);
  l.pulse = Num(j, "pulse", 0.5, where);
  std::tie(l.vibratoRate, l.vibratoDepth) = Pair(j, "vibrato", where);
  std::tie(l.tremoloRate, l.tremoloDepth) = Pair(j, "tremolo", where);
  // The cast drops fractions, so 2.9 gives 2 voices. The range check guarantees at least one
  // voice, which the level scaling in RenderNote divides by.
  l.unison = static_cast<int>(Num(j, "unison", 1, where));
  if (l.unison < 1 || l.unison > 8) Bad(where, "'unison' must be 1..8");
  l.detune = Num(j, "detune", 0, where);
  l.ratio = Num(j, "ratio", 1, where);
  l.index = Num(j, "index", 0, where);
  l.indexEnd = OptNum(j, "indexEnd", where);
  l.brightness = std::clamp(Num(j, "brightness", 0.6, where), 0.0, 1.0);
  l.feedback = Num(j, "feedback", 0.996, where);
  l.rate = Num(j, "rate", 100, where);
  l.click = Num(j, "click", 0.004, where);

  if (j.contains("filters")) {
    const auto& fs = j["filters"];
    if (!fs.is_array()) Bad(where, "'filters' must be an array");
    for (const auto& f : fs) {
      FilterSpec spec;
      const std::string ft = f.value("type", "lowpass");
      if (ft == "lowpass") spec.type = Biquad::Type::LowPass;
      else if (ft == "highpass") spec.type = Biquad::Type::HighPass;
      else if (ft == "bandpass") spec.type = Biquad::Type::BandPass;
      else Bad(where, "unknown filter '" + ft + "'");
      spec.freq = Num(f, "freq", 1000, where);
      spec.freqEnd = OptNum(f, "freqEnd", where);
      spec.q = Num(f, "q", 0.707, where);
      // With "track" set, freq and freqEnd are multiples of the note's start frequency: 2 on a 440
      // Hz note means 880 Hz.
      spec.relative = f.value("track", false);
      l.filters.push_back(spec);
    }
  }

  if (j.contains("notes")) {
    if (!j["notes"].is_string()) Bad(where, "'notes' must be a string of note names");
    const std::string text = j["notes"].get<std::string>();
    size_t p = 0;
    // Spaces separate time steps and '+' joins the notes of a chord. "r" stores an empty chord,
    // which sounds nothing but still takes a step, so "a+b r c" gives chords of 2, 0 and 1 notes.
    while (p < text.size()) {
      while (p < text.size() && text[p] == ' ') ++p;
      if (p >= text.size()) break;
      size_t e = text.find(' ', p);
      if (e == std::string::npos) e = text.size();
      const std::string token = text.substr(p, e - p);
      p = e;
      std::vector<Pitch> chord;
      if (token != "r") {
        size_t q = 0;
        // The <= lets a trailing '+' yield one more, empty name that ParsePitch has to judge
        // instead of being dropped silently.
        while (q <= token.size()) {
          size_t plus = token.find('+', q);
          if (plus == std::string::npos) plus = token.size();
          chord.push_back(ParsePitch(nlohmann::json(token.substr(q, plus - q)), where));
          q = plus + 1;
        }
      }
      l.notes.push_back(std::move(chord));
    }
    l.step = Num(j, "step", 0.1, where);
    l.lastDur = OptNum(j, "lastDur", where);
  }
  l.repeat = static_cast<int>(Num(j, "repeat", 1, where));
  if (l.repeat < 1 || l.repeat > 200) Bad(where, "'repeat' must be 1..200");
  l.every = Num(j, "every", 0.1, where);
  l.semitoneStep = Num(j, "semitoneStep", 0, where);
  l.gainStep = Num(j, "gainStep", 1, where);
  l.jitter = Num(j, "jitter", 0, where);
  return l;
}

// gate is the time the note is held; the release comes after it.
double NoteLength(const Layer& layer, double gate) { return gate + layer.env.release; }

// The envelope is applied after the filters, so whatever they leave ringing fades out with the
// note as well.
Buffer RenderNote(const Layer& layer, double baseMidi, double gate, Rng& rng) {
  const double length = NoteLength(layer, gate);
  // The extra sample keeps the buffer from being empty at length 0; half a second gives 22051
  // samples.
  const size_t n = static_cast<size_t>(std::ceil(length * kSampleRate)) + 1;
  Buffer out(n, 0.0f);
  // The floor of 1 Hz keeps the pluck's period finite and the start of a sweep positive.
  const double f0 = std::max(1.0, layer.freq.Hz(baseMidi));
  const double f1 = layer.freqEnd ? layer.freqEnd->Hz(baseMidi) : 0.0;
  const double glide = layer.glide.value_or(gate);
  const double dt = 1.0 / kSampleRate;

  switch (layer.type) {
    case Layer::Type::Tone: {
      const int voices = layer.unison;
      std::vector<double> phase(static_cast<size_t>(voices)), cents(static_cast<size_t>(voices));
      for (int v = 0; v < voices; ++v) {
        // Stacked voices start at random phases so that they don't all peak together; a single
        // voice starts at 0 and draws nothing from the generator.
        phase[static_cast<size_t>(v)] = voices > 1 ? rng.Unit() : 0.0;
        // Voices spread evenly over detune cents around the pitch: 3 voices with detune 20 sit at
        // -10, 0 and +10. The test for a single voice avoids dividing by zero.
        cents[static_cast<size_t>(v)] = voices > 1 ? layer.detune * (static_cast<double>(v) / (voices - 1) - 0.5) : 0.0;
      }
      std::vector<double> mult(static_cast<size_t>(voices));
      for (int v = 0; v < voices; ++v)
        mult[static_cast<size_t>(v)] = std::pow(2.0, cents[static_cast<size_t>(v)] / 1200.0);
      // Voices at unrelated phases add up in power rather than amplitude, so four of them are
      // scaled by 1/2, not 1/4.
      const double norm = 1.0 / std::sqrt(static_cast<double>(voices));
      for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * dt;
        double f = Sweep(f0, f1, t, glide);
        // The depth is in semitones to either side: 0.5 swings the pitch half a semitone up and
        // down.
        if (layer.vibratoDepth != 0)
          f *= std::pow(2.0, layer.vibratoDepth / 12.0 * std::sin(kTwoPi * layer.vibratoRate * t));
        double s = 0;
        for (size_t v = 0; v < phase.size(); ++v) {
          const double inc = f * mult[v] * dt;
          s += Wave(layer.wave, phase[v], inc, layer.pulse);
          // Adding up the step keeps the wave continuous while the frequency changes; computing
          // the phase as f * t would make it jump during sweeps and vibrato. The wrap below keeps
          // it in the 0..1 range that Wave expects.
          phase[v] += inc;
          phase[v] -= std::floor(phase[v]);
        }
        out[i] = static_cast<float>(s * norm);
      }
      break;
    }
    case Layer::Type::Fm: {
      double pc = 0, pm = 0;
      const double i0 = layer.index, i1 = layer.indexEnd.value_or(layer.index);
      for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * dt;
        double f = Sweep(f0, f1, t, glide);
        if (layer.vibratoDepth != 0)
          f *= std::pow(2.0, layer.vibratoDepth / 12.0 * std::sin(kTwoPi * layer.vibratoRate * t));
        // The modulation index moves over the gate, not the glide. A geometric sweep can't start
        // from or reach 0, so in that case it moves in a straight line: from 4 to 0 it is 2 at
        // half the gate.
        const double index = (i0 > 0 && i1 > 0) ? Sweep(i0, i1, t, gate > 0 ? gate : glide)
                                                : i0 + (i1 - i0) * std::min(1.0, t / std::max(gate, 1e-6));
        out[i] = static_cast<float>(std::sin(kTwoPi * pc + index * std::sin(kTwoPi * pm)));
        pc += f * dt;
        pm += f * layer.ratio * dt;
        pc -= std::floor(pc);
        pm -= std::floor(pm);
      }
      break;
    }
    case Layer::Type::Noise: {
      PinkState pink;
      double brown = 0;
      for (size_t i = 0; i < n; ++i) {
        const double w = rng.Bipolar();
        double s = w;
        if (layer.color == Layer::Color::Pink) s = pink.Next(w);
        else if (layer.color == Layer::Color::Brown) {
          // Brown noise is summed white noise; dividing by 1.02 leaks a little away each sample,
          // so the sum can't drift off. The factor below brings the small sum back up to a usable
          // level.
          brown = (brown + 0.02 * w) / 1.02;
          s = brown * 3.5;
        }
        out[i] = static_cast<float>(s);
      }
      break;
    }
    case Layer::Type::Pluck: {
      // Karplus-Strong: a burst of filtered noise circulating in a loop one period long. The loop
      // is a delay line, the two-point average (half a sample) and an all-pass for the fraction.
      const double period = kSampleRate / f0;
      // At 440 Hz the period is 100.23 samples; less the average's half sample this is 99.73, so
      // the line holds 99 and the all-pass supplies 0.73.
      int whole = static_cast<int>(std::floor(period - 0.5));
      double frac = period - 0.5 - whole;
      // A fraction near 0 would push the all-pass coefficient towards 1, where the filter itself
      // rings. Borrowing one sample from the line turns 99.05 into 98 + 1.05 and the coefficient
      // into about -0.02.
      if (frac < 0.1) {
        --whole;
        frac += 1.0;
      }
      whole = std::max(whole, 2);
      const double c = (1.0 - frac) / (1.0 + frac);
      std::vector<float> line(static_cast<size_t>(whole));
      float lp = 0;
      // Brightness 1 lets the noise through unchanged; 0 leaves a coefficient of 0.05 and a dull
      // pluck.
      const float pass = static_cast<float>(0.05 + layer.brightness * 0.95);
      for (float& v : line) {
        lp += (rng.Bipolar() - lp) * pass;
        v = lp;
      }
      // A constant offset passes both loop filters unchanged and would fade through feedback
      // alone, so it is removed from the burst first.
      float mean = 0;
      for (float v : line) mean += v;
      mean /= static_cast<float>(line.size());
      for (float& v : line) v -= mean;
      size_t idx = 0;
      double prev = 0, apX = 0, apY = 0;
      for (size_t i = 0; i < n; ++i) {
        const double x = line[idx];
        const double avg = 0.5 * (x + prev);
        prev = x;
        const double ap = c * avg + apX - c * apY;
        apX = avg;
        apY = ap;
        // Feedback acts about once per period, so high notes die away faster: at 440 Hz, 0.996
        // alone leaves about 17% of the level after one second.
        line[idx] = static_cast<float>(layer.feedback * ap);
        out[i] = static_cast<float>(x);
        if (++idx == line.size()) idx = 0;
      }
      break;
    }
    case Layer::Type::Crackle: {
      double next = 0;
      std::vector<std::pair<size_t, float>> clicks;
      const double length = static_cast<double>(n) * dt;
      while (layer.rate > 0) {
        // Exponentially distributed gaps make the clicks arrive at random, on average rate per
        // second: 100 means 10 ms apart. The lower bound keeps the logarithm finite, and a rate of
        // 0 or less gives silence.
        next += -std::log(std::max(1e-6f, rng.Unit())) / layer.rate;
        if (next >= length) break;
        clicks.push_back({static_cast<size_t>(next * kSampleRate), 0.3f + 0.7f * rng.Unit()});
      }
      // The default click of 0.004 s is 176 samples; very short settings still get 8.
      const size_t clickLen = std::max<size_t>(8, static_cast<size_t>(layer.click * kSampleRate));
      for (auto [start, amp] : clicks) {
        for (size_t k = 0; k < clickLen && start + k < n; ++k) {
          const float decay = std::exp(-5.0f * static_cast<float>(k) / static_cast<float>(clickLen));
          // Clicks are added, so overlapping ones build on each other. Each is a noise burst that
          // decays to under 1% by its end.
          out[start + k] += amp * decay * rng.Bipolar();
        }
      }
      break;
    }
  }

  // Filters, swept with the pitch glide time; coefficients refreshed every 32 samples.
  for (const auto& spec : layer.filters) {
    Biquad bq;
    const double scale = spec.relative ? f0 : 1.0;
    const double end = spec.freqEnd ? *spec.freqEnd * scale : 0.0;
    for (size_t i = 0; i < n; ++i) {
      if (i % 32 == 0) bq.Set(spec.type, Sweep(spec.freq * scale, end, static_cast<double>(i) * dt, glide), spec.q);
      out[i] = bq.Process(out[i]);
    }
  }

  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * dt;
    double g = layer.env.Level(t, gate) * layer.gain;
    // The factor starts at 1 and only dips: with depth 0.5 it swings between 1 and 0.5, so tremolo
    // never makes the note louder.
    if (layer.tremoloDepth > 0) g *= 1.0 - layer.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * layer.tremoloRate * t));
    out[i] = static_cast<float>(out[i] * g);
  }
  return out;
}

// Adds the layer to what out already holds. A layer with notes plays them as a sequence and
// ignores repeat, every, semitoneStep and jitter; otherwise its single pitch is repeated.
void RenderLayer(const Layer& layer, double baseMidi, Rng& rng, Buffer& out) {
  const double gate = layer.dur.value_or(0.1);
  auto place = [&](double time, double midi, double g, double noteGate) {
    Buffer note = RenderNote(layer, midi, noteGate, rng);
    // jitter shifts the start by a random number of seconds either way. The clamp to 0 matters
    // because a negative time would turn into a huge sample index.
    const double at = std::max(0.0, time + (layer.jitter > 0 ? layer.jitter * rng.Bipolar() : 0.0));
    MixInto(out, note, static_cast<size_t>(std::lround(at * kSampleRate)), static_cast<float>(g));
  };
  if (!layer.notes.empty()) {
    // Each note's pitch replaces the layer's own; relative pitches stay relative to the base.
    for (size_t k = 0; k < layer.notes.size(); ++k) {
      const bool last = k + 1 == layer.notes.size();
      // Just the final step may have a length of its own, for instance to let the last chord ring.
      const double noteGate = last && layer.lastDur ? *layer.lastDur : gate;
      for (const Pitch& p : layer.notes[k]) {
        Layer one = layer;
        one.notes.clear();
        // The sweep is kept as a ratio so that each note glides by the same interval: with freq
        // 400 and freqEnd 200, a 300 Hz note ends at 150 Hz.
        const double ratioEnd = layer.freqEnd ? layer.freqEnd->Hz(baseMidi) / layer.freq.Hz(baseMidi) : 1.0;
        one.freq = {Pitch::Kind::Hz, p.Hz(baseMidi)};
        if (layer.freqEnd) one.freqEnd = Pitch{Pitch::Kind::Hz, p.Hz(baseMidi) * ratioEnd};
        Buffer note = RenderNote(one, baseMidi, noteGate, rng);
        // The start depends on the step number alone, so the notes of a chord begin together and a
        // rest moves the following ones on.
        const double at = layer.at + static_cast<double>(k) * layer.step;
        MixInto(out, note, static_cast<size_t>(std::lround(at * kSampleRate)),
                static_cast<float>(std::pow(layer.gainStep, static_cast<double>(k))));
      }
    }
    return;
  }
  // Each repeat is moved by semitoneStep and multiplied by gainStep once more: a gainStep of 0.5
  // gives gains of 1, 0.5 and 0.25.
  for (int k = 0; k < layer.repeat; ++k)
    place(layer.at + k * layer.every, baseMidi + k * layer.semitoneStep, std::pow(layer.gainStep, k), gate);
}

}  // namespace tools::audio
