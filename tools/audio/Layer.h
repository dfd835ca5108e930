// One layer of a sound recipe: a tone, an FM voice, noise, a plucked string or crackle, with its
// envelope, pitch glide, modulation and filters. Effects are stacks of layers; a music
// instrument is a stack of layers played at each note.
//
// Pitches in a recipe are Hz (a number), a note name ("C5"), or relative to the note being
// played ("n", "n+7", "n-12" in semitones).
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tools/audio/Synth.h"

namespace tools::audio {

// Throws the error a recipe reports: "where: what".
[[noreturn]] void Bad(const std::string& where, const std::string& what);

struct Pitch {
  enum class Kind { Hz, Midi, Relative } kind = Kind::Relative;
  double value = 0;
  double Hz(double baseMidi) const;
};

struct FilterSpec {
  Biquad::Type type = Biquad::Type::LowPass;
  double freq = 1000;
  std::optional<double> freqEnd;  // swept exponentially over the layer's glide time
  double q = 0.707;
  bool relative = false;  // freq given as a multiple of the note's frequency ("track")
};

struct Layer {
  enum class Type { Tone, Fm, Noise, Pluck, Crackle } type = Type::Tone;
  enum class Wave { Sine, Triangle, Square, Saw } wave = Wave::Sine;
  enum class Color { White, Pink, Brown } color = Color::White;

  double at = 0;
  std::optional<double> dur;  // gate time; in an instrument, none = the note's length
  Envelope env;
  double gain = 1;
  Pitch freq;
  std::optional<Pitch> freqEnd;
  std::optional<double> glide;  // seconds of the pitch and filter sweep; default the gate time
  double pulse = 0.5;
  double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
  double tremoloRate = 0, tremoloDepth = 0;  // Hz, 0..1
  int unison = 1;
  double detune = 0;  // cents between the outermost unison voices
  double ratio = 1, index = 0;
  std::optional<double> indexEnd;
  double brightness = 0.6, feedback = 0.996;  // pluck
  double rate = 100, click = 0.004;           // crackle: impulses per second, impulse length
  std::vector<FilterSpec> filters;

  // Sequencing inside an effect: notes in turn `step` seconds apart ("C5 E5 G5+C6", "r" rests),
  // or `repeat` copies `every` seconds apart, each `semitoneStep` higher and `gainStep` louder.
  std::vector<std::vector<Pitch>> notes;
  double step = 0.1;
  std::optional<double> lastDur;
  int repeat = 1;
  double every = 0.1, semitoneStep = 0, gainStep = 1, jitter = 0;
};

Pitch ParsePitch(const nlohmann::json& j, const std::string& where);
Layer ParseLayer(const nlohmann::json& j, const std::string& where);

// Length in seconds of one note of the layer held for `gate` seconds.
double NoteLength(const Layer& layer, double gate);
// One note of the layer, `gate` seconds long, at `baseMidi` for relative pitches, from sample 0.
Buffer RenderNote(const Layer& layer, double baseMidi, double gate, Rng& rng);
// The whole layer with its own sequencing (notes, repeats), placed at its `at` time.
void RenderLayer(const Layer& layer, double baseMidi, Rng& rng, Buffer& out);

}  // namespace tools::audio
