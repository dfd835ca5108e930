// Generator "ui-templates": checks every window template of content/ui and writes it to
// resources/UI/<Name>.json of the data folder. A template that the game could not open the
// way its code expects (wrong name, unknown layer, world space, malformed node, a sprite that
// is not "atlas/name") stops the build with the file and the reason.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/res/TemplateLoader.h"
#include "engine/scene/Node.h"
#include "game/ui/MyUILayer.h"
#include "tools/cli/Command.h"
#include "tools/ui/UiTemplates.h"

namespace fs = std::filesystem;

namespace tools {

namespace {

// Walks the node tree depth first and appends to problems instead of throwing, so one pass
// collects the bad sprites of the whole tree. The path grows with each level: root "WinUI" reports
// as "/WinUI", its child "Btn" as "/WinUI/Btn".
void CheckSprites(const nlohmann::json& node, const std::string& path, std::vector<std::string>& problems) {
  if (!node.is_object()) return;
  const std::string here = path + "/" + node.value("name", std::string("?"));
  if (auto s = node.find("sprite"); s != node.end()) {
    const std::string sprite = s->is_string() ? s->get<std::string>() : std::string();
    const auto slash = sprite.find('/');
    // Only the first slash counts: "/ok" fails with slash at 0, "atlas/" fails because 5 + 1
    // equals its size of 6, and "a/b/c" passes. A sprite that is not a string was turned into ""
    // above, so it has no slash and is reported too.
    if (slash == std::string::npos || slash == 0 || slash + 1 == sprite.size())
      problems.push_back(here + ": sprite \"" + sprite + "\" is not \"atlas/name\"");
  }
  if (auto c = node.find("children"); c != node.end() && c->is_array())
    for (const auto& child : *c) CheckSprites(child, here, problems);
}

}  // namespace

void CheckUiTemplate(const nlohmann::json& templ, const std::string& fileName) {
  const std::string stem = fs::path(fileName).stem().string();
  std::vector<std::string> problems;
  // Thrown at once rather than collected, because the keyed lookups below need an object.
  if (!templ.is_object()) throw std::runtime_error(fileName + ": a template must be an object");
  if (templ.value("name", std::string()) != stem)
    problems.push_back("\"name\" must be \"" + stem + "\", the window's class name");
  // A missing "space" counts as canvas, whereas a missing "layer" is a problem.
  if (templ.value("space", std::string("canvas")) != "canvas") problems.push_back("\"space\" must be \"canvas\"");
  const auto layer = templ.find("layer");
  if (layer == templ.end() || !layer->is_string() || layer->get<std::string>().empty() ||
      !game::ParseMyUILayer(layer->get<std::string>()))
    problems.push_back("\"layer\" must be one of \"_meun\", \"_nor\", \"_Multiple\", \"_Mul\"");
  if (auto root = templ.find("root"); root != templ.end() && root->is_object()) {
    if (root->value("name", std::string()) != stem) problems.push_back("the root node must be named \"" + stem + "\"");
    CheckSprites(*root, "", problems);
  }
  // The trial build runs only when the checks above found nothing. Its result is dropped; only an
  // exception matters, and its text joins the list so that it is reported under the file name like
  // the rest.
  if (problems.empty()) {
    try {
      tp::TemplateLoader::Build(templ, fileName);
    } catch (const std::exception& e) {
      problems.push_back(e.what());
    }
  }
  if (problems.empty()) return;
  std::string msg = fileName + ": " + std::to_string(problems.size()) + " problem(s):";
  for (const auto& p : problems) msg += "\n  " + p;
  throw std::runtime_error(msg);
}

void GenerateUiTemplates(const GenerateContext& ctx) {
  const fs::path dir = ctx.contentDir / "ui";
  if (!fs::is_directory(dir)) throw std::runtime_error(dir.string() + ": no window templates");
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  // Directory iteration has no specified order; sorting fixes which broken file stops the run
  // first.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot read");
    std::ostringstream ss;
    ss << in.rdbuf();
    nlohmann::json templ;
    try {
      templ = nlohmann::json::parse(ss.str());
    } catch (const nlohmann::json::exception& e) {
      throw std::runtime_error(file.string() + ": not JSON: " + e.what());
    }
    // Checking comes before writing, so a bad template is never written, though files sorted ahead
    // of it already have been.
    CheckUiTemplate(templ, file.filename().string());
    // Writes the parsed JSON back out, so whitespace edits in the source leave the output text the
    // same.
    WriteFileIfChanged(ctx.outDir / "resources" / "UI" / file.filename(), templ.dump(1) + "\n");
  }
}

namespace {
GeneratorRegistrar gUiTemplates("ui-templates", 15, GenerateUiTemplates);
}

}  // namespace tools
