/*
 * Turns a JSON recipe into a finished loop of samples. LoadMusicRecipe checks the recipe and
 * builds the chords, instruments and tracks; RenderMusic then has RenderTrack fill a private
 * buffer for each track, sums those buffers in track order, adds the shared reverb and delay,
 * filters, sets the level and moves the start of the loop. Time is circular throughout: positions
 * are taken modulo LoopSamples, so every buffer must have exactly that length. Random variation
 * comes from a generator seeded with the recipe and track names, which makes a render repeatable.
 */
#include "tools/audio/MusicRecipe.h"
#include "tools/cli/SourceFiles.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace tools::audio {
namespace {

// Bar lines are dropped, so in a pattern they are for the reader and do not count as steps.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream ss(text);
  for (std::string w; ss >> w;)
    if (w != "|") out.push_back(w);
  return out;
}

// Semitones above the root of a chord degree; the chord's own third, fifth and seventh.
int DegreeInterval(const Chord& c, int degree, const std::string& where) {
  // Takes the tone from the chord when it has one, so "3" over a sus4 chord gives 5 semitones and
  // "3" over a minor chord gives 3. The fallback serves shorter chords: "7" over a plain triad
  // becomes the octave, 12.
  auto tone = [&](size_t i, int fallback) { return i < c.intervals.size() ? c.intervals[i] : fallback; };
  switch (degree) {
    case 1: return 0;
    case 2: return 2;
    case 3: return tone(1, 4);
    case 4: return 5;
    case 5: return tone(2, 7);
    case 6: return 9;
    case 7: return tone(3, 12);
    case 8: return 12;
    case 9: return 14;
    case 10: return tone(1, 4) + 12;
    case 12: return tone(2, 7) + 12;
    case 15: return 24;
  }
  // Bad does not return, so an unknown degree never falls off the end of the function.
  Bad(where, "unknown chord degree " + std::to_string(degree));
}

struct Step {
  enum class Kind { Rest, Hold, Notes } kind = Kind::Rest;
  std::vector<int> midi;  // Notes: the pitches (drum hits use 60)
  double velocity = 1;
};

// The loop is rendered circularly, so every sample joins its neighbour; but a downbeat sits on
// sample 0, and a player's loop point there lands on an attack and is heard as a click. Starting
// the file a few milliseconds earlier or later, at the calmest join near the downbeat, keeps the
// music the same and puts the loop point where nothing happens.
Buffer StartAtSmoothPoint(Buffer x) {
  // The search reaches at most 30 ms to either side of the downbeat, and at most half the loop, so
  // the two sides do not overlap in a very short loop.
  const size_t n = x.size(), span = std::min<size_t>(n / 2, kSampleRate * 30 / 1000);
  if (span < 3) return x;
  // Cost of starting at s: the jump from the last sample played to the first, plus the change of
  // slope there. The index wraps, so s = 0 measures the join as the loop stands.
  auto joinCost = [&](size_t s) {
    const float a = x[(s + n - 2) % n], b = x[(s + n - 1) % n], c = x[s];
    return std::fabs(c - b) + std::fabs(c - 2 * b + a);
  };
  // A join no rougher than a few of the loop's ordinary steps stays where the music starts.
  std::vector<float> steps(n - 1);
  for (size_t i = 0; i + 1 < n; ++i) steps[i] = std::fabs(x[i + 1] - x[i]);
  // The median is the loop's ordinary step, which a few loud attacks barely move. nth_element
  // finds it without a full sort, but reorders steps, which is not used in order afterwards.
  auto median = steps.begin() + static_cast<long>(steps.size() / 2);
  std::nth_element(steps.begin(), median, steps.end());
  if (joinCost(0) <= 4 * *median) return x;
  size_t best = 0;
  float bestCost = std::numeric_limits<float>::max();
  // Candidates run from span samples before the downbeat to span samples after it, leaving out 0,
  // which has just been rejected. The strict comparison below gives a tie to the earliest
  // candidate.
  for (size_t k = 0; k < 2 * span; ++k) {
    const size_t s = k < span ? n - span + k : k - span + 1;
    const float cost = joinCost(s);
    if (cost < bestCost) bestCost = cost, best = s;
  }
  // Rotating loses no samples: what was before the new start moves to the end.
  std::rotate(x.begin(), x.begin() + static_cast<long>(best), x.end());
  return x;
}

}  // namespace

// Splits the symbol into a root letter with an optional accidental, and a quality that must match
// the table exactly. "Bbm7" gives root "Bb" and quality "m7": pitch class 10 with intervals 0, 3,
// 7, 10. Throws std::invalid_argument, which LoadMusicRecipe turns into an error naming the file.
Chord ParseChord(const std::string& symbol) {
  if (symbol.empty()) throw std::invalid_argument("empty chord symbol");
  // NoteToMidi needs an octave, so a "4" is added; the modulo below removes it again. "Bb4" is 70,
  // and 70 % 12 is 10.
  const int rootMidi =
      NoteToMidi(symbol.substr(0, symbol.size() > 1 && (symbol[1] == '#' || symbol[1] == 'b') ? 2 : 1) + "4");
  const std::string quality = symbol.substr(symbol.size() > 1 && (symbol[1] == '#' || symbol[1] == 'b') ? 2 : 1);
  Chord c;
  c.root = rootMidi % 12;
  if (quality == "") c.intervals = {0, 4, 7};
  else if (quality == "m") c.intervals = {0, 3, 7};
  else if (quality == "7") c.intervals = {0, 4, 7, 10};
  else if (quality == "maj7") c.intervals = {0, 4, 7, 11};
  else if (quality == "m7") c.intervals = {0, 3, 7, 10};
  else if (quality == "6") c.intervals = {0, 4, 7, 9};
  else if (quality == "m6") c.intervals = {0, 3, 7, 9};
  else if (quality == "sus2") c.intervals = {0, 2, 7};
  else if (quality == "sus4") c.intervals = {0, 5, 7};
  else if (quality == "add9") c.intervals = {0, 4, 7, 14};
  else throw std::invalid_argument("unknown chord quality in '" + symbol + "'");
  return c;
}

// Rounds once for the whole piece, not per bar, so rounding errors do not add up. Four bars of 4
// beats at 100 bpm are 9.6 seconds.
size_t MusicRecipe::LoopSamples() const {
  return static_cast<size_t>(std::llround(BarSeconds() * static_cast<double>(chords.size()) * kSampleRate));
}

MusicRecipe LoadMusicRecipe(const std::filesystem::path& file, const nlohmann::json& sharedInstruments) {
  const nlohmann::json doc = ReadJsonFile(file);
  const std::string where = file.filename().string();
  MusicRecipe m;
  try {
    m.name = doc.at("name").get<std::string>();
    m.bpm = doc.value("bpm", 100.0);
    m.beatsPerBar = doc.value("beatsPerBar", 4);
    // Bars are separated by "|"; chords inside a bar share it evenly.
    std::string chordText;
    if (doc.at("chords").is_array()) {
      // Each array entry is closed with a bar line, so an entry may hold one bar or several, but a
      // bar cannot run on into the next entry.
      for (const auto& part : doc["chords"]) chordText += part.get<std::string>() + " | ";
    } else {
      chordText = doc["chords"].get<std::string>();
    }
    std::vector<Chord> bar;
    // The added bar line stores the last bar, which would otherwise be left in `bar`. "C G | Am"
    // becomes two bars, the first with two chords.
    std::istringstream ss(chordText + " |");
    for (std::string w; ss >> w;) {
      if (w == "|") {
        // Doubled or leading bar lines make no empty bars, so each stored bar has at least one
        // chord; chordAt in RenderTrack relies on that.
        if (!bar.empty()) m.chords.push_back(std::move(bar));
        bar.clear();
      } else {
        bar.push_back(ParseChord(w));
      }
    }
    if (m.chords.empty()) Bad(where, "no chords");
    if (doc.contains("reverb")) {
      m.reverbRoom = doc["reverb"].value("room", m.reverbRoom);
      m.reverbDamp = doc["reverb"].value("damp", m.reverbDamp);
      m.reverbWet = doc["reverb"].value("wet", m.reverbWet);
    }
    if (doc.contains("delay")) {
      m.delayBeats = doc["delay"].value("beats", m.delayBeats);
      m.delayFeedback = doc["delay"].value("feedback", m.delayFeedback);
      m.delayWet = doc["delay"].value("wet", m.delayWet);
    }
    m.rmsDb = doc.value("rmsDb", m.rmsDb);
    m.peakDb = doc.value("peakDb", m.peakDb);
    // Works on a copy, in which the file's own instruments replace shared ones of the same name.
    // Anything but an object counts as no shared instruments.
    nlohmann::json instruments = sharedInstruments.is_object() ? sharedInstruments : nlohmann::json::object();
    const nlohmann::json own = doc.value("instruments", nlohmann::json::object());
    for (auto& [key, value] : own.items()) instruments[key] = value;
    for (const auto& t : doc.at("tracks")) {
      MusicTrack track;
      track.name = t.value("name", "");
      const std::string tw = where + " track \"" + track.name + "\"";
      const std::string mode = t.value("mode", "chord");
      if (mode == "chord") track.mode = MusicTrack::Mode::Chord;
      else if (mode == "melody") track.mode = MusicTrack::Mode::Melody;
      else if (mode == "drum") track.mode = MusicTrack::Mode::Drum;
      else Bad(tw, "unknown mode '" + mode + "'");
      nlohmann::json layers = t.at("instrument");
      if (layers.is_string()) {
        if (!instruments.contains(layers.get<std::string>())) Bad(tw, "unknown instrument " + layers.dump());
        layers = instruments[layers.get<std::string>()];
      }
      for (const auto& l : layers) track.instrument.push_back(ParseLayer(l, tw));
      // "db" wins over "gain" when both are given; -6 dB is a factor of about 0.5.
      track.gain = t.contains("db") ? DbToGain(t["db"].get<double>()) : t.value("gain", 1.0);
      track.reverb = t.value("reverb", 0.0);
      track.delay = t.value("delay", 0.0);
      track.steps = t.value("steps", 8);
      // RenderTrack divides by the step count, so zero must be refused here.
      if (track.steps < 1 || track.steps > 64) Bad(tw, "'steps' must be 1..64");
      if (t.at("pattern").is_array()) {
        for (const auto& p : t["pattern"])
          for (auto& w : Words(p.get<std::string>())) track.pattern.push_back(w);
      } else {
        track.pattern = Words(t["pattern"].get<std::string>());
      }
      // Guarantees RenderTrack a pattern of at least one whole bar. With 8 steps, 16 words are two
      // bars and 20 words are an error.
      if (track.pattern.empty() || track.pattern.size() % static_cast<size_t>(track.steps) != 0)
        Bad(tw, "the pattern has " + std::to_string(track.pattern.size()) + " steps, not a whole number of bars of " +
                    std::to_string(track.steps));
      if (t.contains("low")) track.low = NoteToMidi(t["low"].get<std::string>());
      if (t.contains("centre")) track.centre = NoteToMidi(t["centre"].get<std::string>());
      track.legato = t.value("legato", track.legato);
      track.swing = t.value("swing", track.swing);
      track.humanise = t.value("humanise", track.humanise);
      track.velocityJitter = t.value("velocityJitter", track.velocityJitter);
      track.strum = t.value("strum", track.strum);
      for (const auto& r : t.value("bars", nlohmann::json::array())) {
        if (!r.is_array() || r.size() != 2) Bad(tw, "'bars' holds [from, to] pairs");
        track.bars.push_back({r[0].get<int>(), r[1].get<int>()});
      }
      m.tracks.push_back(std::move(track));
    }
  } catch (const nlohmann::json::exception& e) {
    Bad(where, e.what());
  } catch (const std::invalid_argument& e) {
    Bad(where, e.what());
  }
  return m;
}

// Walks every step of the loop, turns its token into notes, counts the holds after it and mixes
// each layer of each note into `out`. Needs a recipe that keeps the rules checked by
// LoadMusicRecipe, and an `out` of LoopSamples length, since the mixing writes without checking
// the size.
void RenderTrack(const MusicRecipe& music, const MusicTrack& track, Buffer& out) {
  const std::string where = music.name + " track \"" + track.name + "\"";
  const size_t loop = music.LoopSamples();
  const int bars = static_cast<int>(music.chords.size());
  const double stepTime = music.BarSeconds() / track.steps;
  const int patternBars = static_cast<int>(track.pattern.size()) / track.steps;
  // The seed depends on names alone, so reordering tracks leaves each one's timing and velocity
  // variation as it was, while renaming a track or the piece changes it. The order of the draws
  // below matters in the same way.
  Rng rng(Fnv1a(music.name + "/" + track.name));

  // The first bar of the range a bar falls in (patterns restart there), or -1 when silent.
  auto rangeStart = [&](int bar) {
    // Where ranges overlap, the first one listed decides.
    if (track.bars.empty()) return 0;
    for (auto [from, to] : track.bars)
      if (bar >= from && bar < to) return from;
    return -1;
  };
  auto tokenAt = [&](int bar, int step) -> const std::string& {
    // With a range starting at bar 5 and a two-bar pattern, bar 8 plays the second pattern bar: (8
    // - 5) % 2 = 1. The bar must not be silent, because the -1 would shift the pattern; both
    // callers test for that first.
    const int patternBar = (bar - rangeStart(bar)) % patternBars;
    return track.pattern[static_cast<size_t>(patternBar * track.steps + step)];
  };
  auto chordAt = [&](int bar, int step) -> const Chord& {
    const auto& cs = music.chords[static_cast<size_t>(bar)];
    // Integer division shares the steps out. Three chords over 8 steps cover steps 0-2, 3-5 and
    // 6-7.
    return cs[std::min(cs.size() - 1, static_cast<size_t>(step) * cs.size() / static_cast<size_t>(track.steps))];
  };
  auto parse = [&](const std::string& token, int bar, int step) {
    Step s;
    std::string t = token;
    if (t == ".") return s;
    if (t == "-") {
      s.kind = Step::Kind::Hold;
      return s;
    }
    s.kind = Step::Kind::Notes;
    // Marks can be repeated and multiply: "1!!" has velocity 1.25 * 1.25 = 1.5625.
    while (!t.empty() && (t.back() == '!' || t.back() == '?')) {
      s.velocity *= t.back() == '!' ? 1.25 : 0.6;
      t.pop_back();
    }
    if (track.mode == MusicTrack::Mode::Drum) {
      if (t == "x") s.velocity *= 1.0;
      else if (t == "X") s.velocity *= 1.3;
      else if (t == "o") s.velocity *= 0.55;
      else if (t == "g") s.velocity *= 0.3;
      else Bad(where, "unknown drum step '" + token + "'");
      // Every hit gets the same pitch, so a layer with relative pitches sounds alike on each one.
      s.midi = {60};
      return s;
    }
    if (track.mode == MusicTrack::Mode::Melody) {
      size_t p = 0;
      // The test is <= so that an empty part after a trailing "+" is still parsed and reported as
      // an error, not ignored. After the last part p is size + 1, which ends the loop.
      while (p <= t.size()) {
        size_t plus = t.find('+', p);
        if (plus == std::string::npos) plus = t.size();
        try {
          s.midi.push_back(NoteToMidi(t.substr(p, plus - p)));
        } catch (const std::invalid_argument& e) {
          Bad(where, e.what());
        }
        p = plus + 1;
      }
      return s;
    }
    const Chord& c = chordAt(bar, step);
    // The lowest note of the root's pitch class at or above `low`. The second modulo is needed
    // because % keeps the sign: with low 50 and root C, (0 - 50) % 12 is -2, which becomes 10,
    // giving note 60.
    int rootMidi = track.low + ((c.root - track.low) % 12 + 12) % 12;
    size_t p = 0;
    while (p <= t.size()) {
      size_t plus = t.find('+', p);
      if (plus == std::string::npos) plus = t.size();
      std::string d = t.substr(p, plus - p);
      p = plus + 1;
      int shift = 0;
      // Octave marks add up, so "__1" is the root two octaves down.
      while (!d.empty() && (d[0] == '_' || d[0] == '^')) {
        shift += d[0] == '^' ? 12 : -12;
        d.erase(0, 1);
      }
      if (d == "c") {
        for (int iv : c.intervals) {
          // Folds each chord tone into one octave, then moves it by whole octaves to the copy
          // closest to `centre`. Around 64, C major becomes 60, 64, 67 and G major 67, 59, 62, so
          // chords change with small movements. The notes may come out unsorted.
          int note = c.root + iv % 12;
          note += 12 * static_cast<int>(std::lround((track.centre - note) / 12.0));
          // Keeps the note within centre - 6 to centre + 5. A tone exactly six semitones away
          // could go either way, and is put below.
          if (note - track.centre >= 6) note -= 12;
          if (track.centre - note > 6) note += 12;
          s.midi.push_back(note + shift);
        }
        continue;
      }
      int degree = 0;
      try {
        degree = std::stoi(d);
      } catch (const std::logic_error&) {
        Bad(where, "unknown step '" + token + "'");
      }
      s.midi.push_back(rootMidi + DegreeInterval(c, degree, where) + shift);
    }
    return s;
  };

  const int totalSteps = bars * track.steps;
  for (int i = 0; i < totalSteps; ++i) {
    const int bar = i / track.steps, step = i % track.steps;
    if (rangeStart(bar) < 0) continue;
    Step s = parse(tokenAt(bar, step), bar, step);
    // A hold makes no sound of its own; it has been counted by the note before it.
    if (s.kind != Step::Kind::Notes) continue;
    // The note lasts through the holds that follow it, within the bars where the track plays.
    int held = 1;
    // Runs past the end of the loop and round to the step before i, so holds at the start of the
    // piece lengthen a note at its end. A note can thus last one full loop at most.
    for (int k = i + 1; k < totalSteps + i; ++k) {
      const int kb = (k / track.steps) % bars, ks = k % track.steps;
      // Silence must be tested first, because tokenAt needs a bar that plays.
      if (rangeStart(kb) < 0 || tokenAt(kb, ks) != "-") break;
      ++held;
    }
    double time = i * stepTime;
    // Delays every second step by a fraction of a step: swing 0.2 on steps of 0.3 seconds is 60
    // ms.
    if (step % 2 == 1) time += track.swing * stepTime;
    time += track.humanise * rng.Bipolar();
    // Variation can pull the first step before zero. Its place is then the end of the loop, and a
    // negative time must not reach the conversion to size_t below.
    if (time < 0) time += static_cast<double>(loop) / kSampleRate;
    const double velocity = s.velocity * (1.0 + track.velocityJitter * rng.Bipolar());
    const double length = held * stepTime * track.legato;
    // Strum delays follow the order of this list, and "c" voicings or hand-written chords need not
    // be ascending.
    std::sort(s.midi.begin(), s.midi.end());
    for (size_t j = 0; j < s.midi.size(); ++j) {
      const int midi = s.midi[j];
      for (const Layer& layer : track.instrument) {
        // A layer with its own duration ignores both holds and legato.
        const double gate = layer.dur.value_or(length);
        Buffer note = RenderNote(layer, midi, gate, rng);
        size_t at = static_cast<size_t>(std::llround((time + layer.at + track.strum * j) * kSampleRate)) % loop;
        const float g = static_cast<float>(track.gain * velocity);
        float* o = out.data();
        const float* src = note.data();
        // Wraps sample by sample, so a note longer than the loop goes round more than once.
        for (size_t k = 0; k < note.size(); ++k) {
          o[at] += src[k] * g;
          if (++at == loop) at = 0;
        }
      }
    }
  }
}

Buffer RenderMusic(const MusicRecipe& music, int threads) {
  const size_t loop = music.LoopSamples();
  Buffer dry(loop, 0.0f), reverbSend(loop, 0.0f), delaySend(loop, 0.0f);
  std::mutex lock;
  std::condition_variable turnChanged;
  size_t turn = 0;  // the next track to be summed
  std::atomic<size_t> next{0};
  std::exception_ptr failure;
  // Tracks are handed out in order, so the one whose turn it is is always being rendered by a
  // thread that is not waiting: no deadlock.
  auto worker = [&] {
    for (size_t t; (t = next.fetch_add(1)) < music.tracks.size();) {
      const MusicTrack& track = music.tracks[t];
      Buffer own(loop, 0.0f);
      std::exception_ptr error;
      // An exception leaving a thread would end the program, so it is kept. The track still takes
      // its turn, otherwise the threads waiting for later tracks would never wake.
      try {
        RenderTrack(music, track, own);
      } catch (...) {
        error = std::current_exception();
      }
      std::unique_lock guard(lock);
      // Float addition depends on its order, so tracks must be added one after another by index,
      // even when a later one is ready sooner.
      turnChanged.wait(guard, [&] { return turn == t; });
      // Because turns follow track order, the error reported is that of the first failing track,
      // whatever the number of threads.
      if (error && !failure) failure = error;
      if (!error) {
        const float r = static_cast<float>(track.reverb), d = static_cast<float>(track.delay);
        float *pd = dry.data(), *pr = reverbSend.data(), *pe = delaySend.data();
        const float* po = own.data();
        for (size_t i = 0; i < loop; ++i) {
          pd[i] += po[i];
          pr[i] += po[i] * r;
          pe[i] += po[i] * d;
        }
      }
      ++turn;
      turnChanged.notify_all();
    }
  };
  std::vector<std::thread> pool;
  // Counts from 1 because the calling thread works too; with one thread or one track no other is
  // started.
  for (int i = 1; i < std::min<int>(threads, static_cast<int>(music.tracks.size())); ++i) pool.emplace_back(worker);
  worker();
  // Threads must be joined before the rethrow: they use this function's locals, and destroying a
  // joinable thread ends the program.
  for (auto& th : pool) th.join();
  if (failure) std::rethrow_exception(failure);

  Reverb reverb(music.reverbRoom, music.reverbDamp);
  ReverbCircular(reverbSend, reverb);
  // The delay is given in beats, so echoes keep to the tempo: 0.75 beats at 100 bpm is 0.45
  // seconds.
  Delay delay(music.delayBeats * 60.0 / music.bpm, music.delayFeedback, 3500);
  ProcessCircular(delaySend, [&](float x) { return delay.Process(x); });
  Buffer out(loop);
  for (size_t i = 0; i < loop; ++i)
    out[i] = dry[i] + reverbSend[i] * static_cast<float>(music.reverbWet) +
             delaySend[i] * static_cast<float>(music.delayWet);
  Biquad highPass;
  highPass.Set(Biquad::Type::HighPass, 30, 0.707);
  // Filtered circularly, so the high-pass does not open a step at the join.
  ProcessCircular(out, [&](float x) { return highPass.Process(x); });
  Normalise(out, music.rmsDb, music.peakDb);
  // Done last, so the join is judged on the samples that will really be played.
  return StartAtSmoothPoint(std::move(out));
}

}  // namespace tools::audio
