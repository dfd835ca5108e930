/*
 * Loads effect recipes from JSON and renders each to a finished clip. LoadEffectRecipes resolves
 * loudness categories and expands a series into separate recipes that differ in name and pitch;
 * RenderSound then takes one recipe at a time. Rendering is a fixed chain in which level, trimming
 * and fades come last, each depending on the step before. The noise generator is seeded from the
 * sound's name, so a clip does not depend on which others are rendered.
 */
#include "tools/audio/SoundRecipe.h"
#include "tools/cli/SourceFiles.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace tools::audio {
namespace {

std::string ReplaceN(std::string text, int n) {
  const std::string token = "{n}";
  // The search resumes where the number was written, and digits cannot form the token again, so
  // the loop ends.
  for (size_t p = text.find(token); p != std::string::npos; p = text.find(token, p))
    text.replace(p, token.size(), std::to_string(n));
  return text;
}
}  // namespace

std::vector<SoundRecipe> LoadEffectRecipes(const std::filesystem::path& file) {
  const nlohmann::json doc = ReadJsonFile(file);
  std::map<std::string, Loudness> categories;
  const double peakDb = doc.value("peakDb", -1.0);
  const nlohmann::json categoryTable = doc.value("categories", nlohmann::json::object());
  // A category without its own peak takes the file's.
  for (auto& [name, c] : categoryTable.items()) categories[name] = {c.value("rmsDb", -18.0), c.value("peakDb", peakDb)};

  std::vector<SoundRecipe> out;
  for (const auto& s : doc.at("sounds")) {
    const std::string name = s.value("name", "");
    const std::string where = file.filename().string() + " \"" + name + "\"";
    if (name.empty()) Bad(file.string(), "a sound without a name");
    SoundRecipe base;
    const std::string category = s.value("category", "");
    auto cat = categories.find(category);
    if (cat == categories.end()) Bad(where, "unknown category '" + category + "'");
    base.loudness = cat->second;
    if (!s.contains("layers") || !s["layers"].is_array() || s["layers"].empty()) Bad(where, "no layers");
    for (size_t i = 0; i < s["layers"].size(); ++i)
      base.layers.push_back(ParseLayer(s["layers"][i], where + " layer " + std::to_string(i)));
    if (s.contains("reverb")) {
      const auto& r = s["reverb"];
      base.reverbRoom = r.value("room", 0.5);
      base.reverbDamp = r.value("damp", 0.5);
      base.reverbWet = r.value("wet", 0.2);
    }
    base.length = s.value("length", 0.0);

    if (!s.contains("series")) {
      base.name = name;
      if (s.contains("root")) base.baseMidi = NoteToMidi(s["root"].get<std::string>());
      out.push_back(std::move(base));
      continue;
    }
    const auto& series = s["series"];
    const int from = series.value("from", 1), to = series.value("to", 1);
    const std::vector<int> scale = series.value("scale", std::vector<int>{0});
    if (scale.empty() || to < from) Bad(where, "bad series");
    // Without the placeholder, all members of the series would share one name.
    if (name.find("{n}") == std::string::npos) Bad(where, "a series name needs {n}");
    const int root = NoteToMidi(series.value("root", std::string("C4")));
    const int span = series.value("octave", 12);
    for (int n = from; n <= to; ++n) {
      SoundRecipe r = base;
      const int k = n - from;
      const int size = static_cast<int>(scale.size());
      r.name = ReplaceN(name, n);
      // Past the end of the scale the steps start again, one `span` higher. With scale 0, 4, 7
      // from root 60, the fifth member has k = 4: 60 + 4 + 12 = 76.
      r.baseMidi = root + scale[static_cast<size_t>(k % size)] + span * (k / size);
      out.push_back(std::move(r));
    }
  }
  return out;
}

Buffer RenderSound(const SoundRecipe& recipe) {
  Rng rng(Fnv1a(recipe.name));
  Buffer b;
  for (const auto& layer : recipe.layers) RenderLayer(layer, recipe.baseMidi, rng, b);
  if (recipe.reverbWet > 0) {
    // Adds 2.5 seconds of silence for the reverb to ring into; TrimTail later removes what stays
    // too quiet.
    b.resize(b.size() + static_cast<size_t>(2.5 * kSampleRate), 0.0f);
    Reverb reverb(recipe.reverbRoom, recipe.reverbDamp);
    Buffer wet = b;
    reverb.ProcessBlock(wet.data(), wet.size());
    for (size_t i = 0; i < b.size(); ++i) b[i] += wet[i] * static_cast<float>(recipe.reverbWet);
  }
  // Cut or padded before the level is set, so loudness is measured on the part that is kept.
  if (recipe.length > 0) b.resize(static_cast<size_t>(recipe.length * kSampleRate), 0.0f);
  Biquad dcBlock;
  dcBlock.Set(Biquad::Type::HighPass, 30, 0.707);
  for (float& s : b) s = dcBlock.Process(s);
  Normalise(b, recipe.loudness.rmsDb, recipe.loudness.peakDb);
  // The threshold is absolute, so trimming has to follow Normalise. Fading comes after it, because
  // trimming makes a new end; a clip of fixed length gets a longer fade-out, as it may be cut
  // while still ringing.
  TrimTail(b, -70);
  FadeEdges(b, 0.001, recipe.length > 0 ? 0.03 : 0.008);
  return b;
}

}  // namespace tools::audio
