// Music recipes (content/audio/music/*.json): a chord per bar (or several, sharing the bar), and
// tracks that play step patterns over them. A pattern step is "." (rest), "-" (hold), a chord
// degree ("1", "3", "5", "7", "8", "9", "10", "12"; "c" the whole chord; "_" or "^" before it
// for an octave down or up), a note name in melody tracks, or a hit ("x", "X" accented,
// "o" soft, "g" ghost) in drum tracks; "!" after a step accents it, "?" softens it.
//
// The piece is rendered as a loop: whatever rings past the last bar (note tails, echoes, reverb)
// sounds again over the first bars, so the end joins the start without a seam.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/audio/Layer.h"

namespace tools::audio {

struct Chord {
  int root = 0;                // pitch class, C = 0
  std::vector<int> intervals;  // semitones above the root, ascending, starting with 0
};
Chord ParseChord(const std::string& symbol);

struct MusicTrack {
  enum class Mode { Chord, Melody, Drum } mode = Mode::Chord;
  std::string name;
  std::vector<Layer> instrument;
  double gain = 1, reverb = 0, delay = 0;
  int steps = 8;                     // pattern steps per bar
  std::vector<std::string> pattern;  // a whole number of bars, repeated
  int low = 48;                      // degree tracks: the chord root sits in [low, low + 12)
  int centre = 64;                   // "c" voicing: chord tones nearest to this note
  double legato = 0.9, swing = 0, humanise = 0.003, velocityJitter = 0.06;
  double strum = 0;                       // seconds between the notes of a chord, lowest first
  std::vector<std::pair<int, int>> bars;  // [from, to) ranges where the track plays; empty = all
};

struct MusicRecipe {
  std::string name;
  double bpm = 100;
  int beatsPerBar = 4;
  std::vector<std::vector<Chord>> chords;  // per bar
  std::vector<MusicTrack> tracks;
  double reverbRoom = 0.6, reverbDamp = 0.5, reverbWet = 0.25;
  double delayBeats = 0.75, delayFeedback = 0.3, delayWet = 0.2;
  double rmsDb = -20, peakDb = -1;
  double BarSeconds() const { return 60.0 / bpm * beatsPerBar; }
  size_t LoopSamples() const;
};

// A track's "instrument" is a list of layers or the name of one in the file's "instruments" or in
// `sharedInstruments` (content/audio/instruments.json).
MusicRecipe LoadMusicRecipe(const std::filesystem::path& file,
                            const nlohmann::json& sharedInstruments = nlohmann::json::object());
// Adds one track, dry, into `out` (the loop's length); notes running past the end wrap around.
void RenderTrack(const MusicRecipe& music, const MusicTrack& track, Buffer& out);
// The finished loop: the tracks summed with their reverb and delay sends, high-passed and
// normalised. Up to `threads` tracks render side by side; they are summed in track order, so
// the bytes do not depend on the threads.
Buffer RenderMusic(const MusicRecipe& music, int threads = 1);

}  // namespace tools::audio
