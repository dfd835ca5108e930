// tripeaks-data preview-template NAME OUT.png [--data DIR] [--size WxH] [--ortho SIZE]
// Draws one window or map-page template off-screen, the way the game would show it, and writes
// the picture as PNG. Text keys are shown as the keys themselves. NAME is a resource path
// ("UI/WinUI", "Prefab/Map0/Map1") or a bare window name ("WinUI"); the data folder is the
// build's unless --data says otherwise.
#include <SDL.h>

#include <cstdio>
#include <functional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/DataFolder.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SceneRenderer.h"
#include "engine/res/TemplateLoader.h"
#include "engine/scene/Node.h"
#include "tools/cli/Command.h"
#include "tools/solver/LevelFolder.h"

namespace tools {
namespace {

size_t CountNodes(const tp::Node& n) {
  size_t c = 1;
  for (const auto& ch : n.Children()) c += CountNodes(*ch);
  return c;
}

int PreviewTemplate(std::vector<std::string> args) {
  std::string data = TakeOption(args, "--data", DefaultDataDir().string());
  std::string size = TakeOption(args, "--size", "1280x720");
  float ortho = std::stof(TakeOption(args, "--ortho", "5"));
  if (args.size() != 2)
    throw std::runtime_error("usage: preview-template NAME OUT.png [--data DIR] [--size WxH] [--ortho SIZE]");
  int w = 0, h = 0;
  if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0 || w > 8192 || h > 8192)
    throw std::runtime_error("--size must be WIDTHxHEIGHT");
  tp::DataFolder::SetRoot(data);
  std::string name = args[0];
  std::error_code ec;
  if (name.find('/') == std::string::npos && !std::filesystem::exists(tp::DataFolder::Resource(name, ".json"), ec))
    name = "UI/" + name;
  const std::filesystem::path out = args[1];

  const tp::TemplateInfo* info = tp::TemplateLoader::Load(name);
  if (!info)
    throw std::runtime_error("missing template " + name + " (" + tp::DataFolder::Resource(name, ".json").string() +
                             ")");

  auto renderer = tp::Renderer::Headless(w, h);
  if (!renderer) throw std::runtime_error(std::string("cannot draw off-screen: ") + SDL_GetError());
  auto root = std::make_unique<tp::Node>("Preview");
  auto* camera = root->AddChild("Camera")->AddComponent<tp::Camera>();
  camera->orthographicSize = ortho;
  auto tree = tp::TemplateLoader::Instantiate(name);
  size_t nodes = CountNodes(*tree);
  if (info->space == tp::TemplateSpace::Canvas) {
    tp::Node* canvasNode = root->AddChild("Canvas");
    canvasNode->AddComponent<tp::Canvas>();
    canvasNode->AddChild(std::move(tree));
  } else {
    root->AddChild(std::move(tree));
  }
  tp::SceneRenderer::Render(*renderer, {root.get()});
  if (!renderer->SavePng(out)) throw std::runtime_error("cannot write " + out.string());
  nlohmann::json answer{{"ok", true},
                        {"template", name},
                        {"out", out.string()},
                        {"space", info->space == tp::TemplateSpace::Canvas ? "canvas" : "world"},
                        {"layer", info->layer},
                        {"nodes", nodes},
                        {"quads", renderer->QuadsDrawn()}};
  std::printf("%s\n", answer.dump().c_str());
  return 0;
}

CommandRegistrar gPreviewTemplate("preview-template",
                                  "preview-template NAME OUT.png [--data DIR] [--size WxH] [--ortho SIZE]",
                                  [](const std::vector<std::string>& a) { return PreviewTemplate(a); });

}  // namespace
}  // namespace tools
