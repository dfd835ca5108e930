// Window and map-page templates ("UI/RewardUI", "Prefab/Map0/Map1"): JSON node trees of the
// data folder's resources (docs/formats.md). A template is read and parsed on first use and kept;
// each Instantiate builds a fresh copy of the tree from the kept parse.
//
// Text keys go through a replaceable translator (the game plugs in its language table); every
// label made from a key is remembered, so RefreshTexts re-translates the live ones after a
// language change. Skeleton nodes are built by a hook the skeletal runtime installs.
// A missing template is logged and gives an empty node; a malformed one throws TemplateError
// naming the file and the element ("UI/WinUI.json: root/Pos/NextBtn: \"size\" must be [x, y]").
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace tp {

class Node;

class TemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TemplateSpace { Canvas, World };

struct TemplateInfo {
  std::string name;
  std::string layer;  // the window's layer member name, empty for map pages
  TemplateSpace space = TemplateSpace::Canvas;
  nlohmann::json root;
};

class TemplateLoader {
 public:
  using Translator = std::function<std::string(const std::string& key)>;
  // Builds a figure on `node` from a skeleton node's "skeleton", "animation" and "loop".
  using SkeletonHook =
      std::function<void(Node& node, const std::string& skeleton, const std::string& animation, bool loop)>;

  static void SetTranslator(Translator fn);
  static std::string Translate(const std::string& key);
  static void SetSkeletonHook(SkeletonHook fn);

  // The parsed template (cached); none when missing (logged once per name). Throws
  // TemplateError when it is not a valid template.
  static const TemplateInfo* Load(const std::string& resourceName);
  // A fresh detached tree of the template; a missing template gives an empty node of that name.
  static std::unique_ptr<Node> Instantiate(const std::string& resourceName);
  // A fresh tree from a template object (not cached); `file` names it in errors.
  static std::unique_ptr<Node> Build(const nlohmann::json& templ, const std::string& file = "template");
  // A fresh tree of a parsed template laid out in the given space (no copy of its JSON).
  static std::unique_ptr<Node> Build(const TemplateInfo& info, TemplateSpace space, const std::string& file);
  // Re-translates every live label made from a key.
  static void RefreshTexts();
  static void ClearCache();

  // "#RRGGBB" or "#RRGGBBAA"; none when malformed.
  static std::optional<Color> ParseColor(const std::string& text);
};

}  // namespace tp
