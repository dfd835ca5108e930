// The window-template generator's checks, for tests.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "tools/cli/Command.h"

namespace tools {

// Throws std::runtime_error naming the file and every problem found.
void CheckUiTemplate(const nlohmann::json& templ, const std::string& fileName);
void GenerateUiTemplates(const GenerateContext& ctx);

}  // namespace tools
