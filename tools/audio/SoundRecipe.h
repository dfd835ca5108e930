// Effect recipes (content/audio/effects.json): each sound is a stack of layers with an optional
// reverb, a loudness category and, for numbered families such as "切牌combo ({n})", a series
// whose n-th member is pitched on the n-th step of a scale.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/audio/Layer.h"

namespace tools::audio {

struct Loudness {
  double rmsDb = -18;
  double peakDb = -1;
};

struct SoundRecipe {
  std::string name;
  Loudness loudness;
  std::vector<Layer> layers;
  double baseMidi = 60;  // what "n" means in the layers
  double reverbRoom = 0.5, reverbDamp = 0.5, reverbWet = 0;
  double length = 0;  // 0: as long as the layers ring
};

// Every sound of the file, series expanded. Throws std::runtime_error naming the file and entry.
std::vector<SoundRecipe> LoadEffectRecipes(const std::filesystem::path& file);
// The finished clip: rendered, high-passed, normalised to its category, tail trimmed, edges faded.
Buffer RenderSound(const SoundRecipe& recipe);

}  // namespace tools::audio
