// The "audio" content generator: every sound effect and music loop of the game, synthesised
// from the recipes in content/audio/ into myMP3/<name>.wav (16-bit PCM, 44100 Hz, mono).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/cli/Command.h"

namespace tools::audio {

// Names of every clip the recipes make, effects first.
std::vector<std::string> RecipeNames(const std::filesystem::path& contentDir);
void GenerateAudio(const GenerateContext& ctx);

}  // namespace tools::audio
