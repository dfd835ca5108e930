#include "engine/res/TemplateLoader.h"

#include <stdexcept>
#include <vector>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/gfx/Atlas.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/CanvasGroup.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/RectTransform.h"
#include "engine/gfx/ScrollRect.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/Text.h"
#include "engine/res/NodeProps.h"
#include "engine/scene/Node.h"

namespace tp {
namespace {
using json = nlohmann::json;

struct LoaderState {
  TemplateLoader::Translator translator;
  TemplateLoader::SkeletonHook skeletonHook;
  std::map<std::string, std::optional<TemplateInfo>> cache;  // nullopt: known missing
  std::vector<ComponentRef<Text>> keyedTexts;
};
LoaderState& State() {
  static LoaderState st;
  return st;
}

struct BuildError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Vec2 Pair(const json& j, const char* field, Vec2 fallback) {
  auto it = j.find(field);
  if (it == j.end()) return fallback;
  if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    throw BuildError(std::string("\"") + field + "\" must be [x, y]");
  return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

Color ColorField(const json& j, const char* field, Color fallback) {
  auto it = j.find(field);
  if (it == j.end()) return fallback;
  auto c = it->is_string() ? TemplateLoader::ParseColor(it->get<std::string>()) : std::nullopt;
  if (!c) throw BuildError(std::string("\"") + field + "\" must be \"#RRGGBB\" or \"#RRGGBBAA\"");
  return *c;
}

Sprite SpriteField(const json& j) {
  auto it = j.find("sprite");
  return it != j.end() && it->is_string() ? Atlas::GetSprite(it->get<std::string>()) : Sprite{};
}

Image* AddImage(Node& n, const json& j) {
  auto* img = n.AddComponent<Image>();
  img->sprite = SpriteField(j);
  img->sortingOrder = j.value("sortingOrder", 0);
  img->color = ColorField(j, "color", Color::White());
  img->sliced = j.value("sliced", false);
  if (auto f = j.find("fill"); f != j.end()) {
    std::string method = f->value("method", "horizontal");
    if (method == "horizontal")
      img->fill.method = FillMethod::Horizontal;
    else if (method == "radial")
      img->fill.method = FillMethod::Radial360;
    else
      throw BuildError("unknown fill method \"" + method + "\"");
    img->fill.origin = f->value("origin", 0);
    img->fill.amount = Clamp01(f->value("amount", 1.0f));
  }
  return img;
}

void BuildNode(Node& n, const json& j, TemplateSpace space) {
  if (!j.is_object()) throw BuildError("a node must be an object");
  std::string type = j.value("type", "node");
  n.SetActive(j.value("active", true));
  Vec2 pos = Pair(j, "pos", {0, 0});
  n.SetLocalPosition({pos, j.value("z", 0.0f)});
  Vec2 scale = Pair(j, "scale", {1, 1});
  n.SetLocalScale({scale.x, scale.y, 1});
  if (float rot = j.value("rotation", 0.0f); rot != 0) n.SetLocalEulerAngles({0, 0, rot});

  // Canvas nodes lay out in rectangles. World nodes (map pages, sprites) place by position only;
  // a text or image among them keeps a rectangle in world units for its size.
  bool sized = type == "text" || type == "image" || type == "panel";
  if (space == TemplateSpace::Canvas ? type != "sprite" : sized) {
    auto* rt = n.AddComponent<RectTransform>();
    rt->anchorMin = Pair(j, "anchorMin", {0.5f, 0.5f});
    rt->anchorMax = Pair(j, "anchorMax", {0.5f, 0.5f});
    rt->pivot = Pair(j, "pivot", {0.5f, 0.5f});
    rt->sizeDelta = Pair(j, "size", space == TemplateSpace::Canvas ? Vec2{100, 100} : Vec2{1, 1});
  }

  if (type == "node") {
  } else if (type == "panel" || type == "image") {
    AddImage(n, j);
  } else if (type == "button") {
    AddImage(n, j);
    n.AddComponent<Button>();
  } else if (type == "text") {
    auto* t = n.AddComponent<Text>();
    t->color = ColorField(j, "color", Color::White());
    t->fontSize = j.value("fontSize", space == TemplateSpace::Canvas ? 36.0f : 0.4f);
    t->sortingOrder = j.value("sortingOrder", 0);
    std::string align = j.value("align", "center");
    t->align = align == "left" ? TextAlign::Left : align == "right" ? TextAlign::Right : TextAlign::Center;
    t->font = j.value("font", "sans") == "cjk" ? FontFace::Cjk : FontFace::Sans;
    if (j.contains("outline")) t->outlineColor = ColorField(j, "outline", Color::Black());
    if (auto k = j.find("key"); k != j.end() && k->is_string() && !k->get<std::string>().empty()) {
      t->key = k->get<std::string>();
      t->text = TemplateLoader::Translate(t->key);
      auto& keyed = State().keyedTexts;
      if (keyed.size() >= 4096) std::erase_if(keyed, [](const ComponentRef<Text>& r) { return !r.Alive(); });
      keyed.emplace_back(t);
    } else {
      t->text = j.value("text", "");
    }
  } else if (type == "scroll") {
    if (j.contains("sprite") || j.contains("color")) AddImage(n, j);
    auto* s = n.AddComponent<ScrollRect>();
    s->vertical = j.value("vertical", true);
    s->horizontal = j.value("horizontal", false);
  } else if (type == "group") {
    auto* g = n.AddComponent<CanvasGroup>();
    g->alpha = j.value("alpha", 1.0f);
  } else if (type == "sprite") {
    auto* s = n.AddComponent<SpriteRenderer>();
    s->sprite = SpriteField(j);
    s->color = ColorField(j, "color", Color::White());
    s->sortingOrder = j.value("sortingOrder", 0);
  } else if (type == "skeleton") {
    auto& hook = State().skeletonHook;
    std::string skel = j.value("skeleton", "");
    if (hook)
      hook(n, skel, j.value("animation", ""), j.value("loop", true));
    else
      Log::Warning("no skeleton runtime for " + skel + " at " + n.Name());
  } else {
    throw BuildError("unknown node type \"" + type + "\"");
  }

  if (auto p = j.find("props"); p != j.end()) n.AddComponent<NodeProps>()->props = *p;

  if (auto kids = j.find("children"); kids != j.end()) {
    if (!kids->is_array()) throw BuildError("\"children\" must be an array");
    for (const auto& cj : *kids) {
      Node* child = n.AddChild(cj.is_object() ? cj.value("name", "Node") : "Node");
      BuildNode(*child, cj, space);
    }
  }
  // A scroll view scrolls its first child.
  if (type == "scroll" && n.ChildCount() > 0) n.GetComponent<ScrollRect>()->content = n.GetChild(0);
}

TemplateInfo Parse(const json& j) {
  if (!j.is_object()) throw BuildError("a template must be an object");
  TemplateInfo t;
  t.name = j.value("name", "");
  t.layer = j.value("layer", "");
  std::string space = j.value("space", "canvas");
  if (space != "canvas" && space != "world") throw BuildError("\"space\" must be \"canvas\" or \"world\"");
  t.space = space == "world" ? TemplateSpace::World : TemplateSpace::Canvas;
  auto r = j.find("root");
  if (r == j.end() || !r->is_object()) throw BuildError("\"root\" node missing");
  t.root = *r;
  return t;
}

std::unique_ptr<Node> BuildTree(const TemplateInfo& t, const std::string& file) {
  auto root = std::make_unique<Node>(t.root.value("name", t.name.empty() ? "Template" : t.name));
  try {
    BuildNode(*root, t.root, t.space);
  } catch (const std::exception& e) {
    throw std::runtime_error(file + ": " + e.what());
  }
  return root;
}
}  // namespace

void TemplateLoader::SetTranslator(Translator fn) { State().translator = std::move(fn); }

std::string TemplateLoader::Translate(const std::string& key) {
  auto& tr = State().translator;
  return tr ? tr(key) : key;
}

void TemplateLoader::SetSkeletonHook(SkeletonHook fn) { State().skeletonHook = std::move(fn); }

const TemplateInfo* TemplateLoader::Load(const std::string& name) {
  auto& cache = State().cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second ? &*it->second : nullptr;
  auto path = DataFolder::Resource(name, ".json");
  auto bytes = DataFolder::ReadBytes(path);
  if (!bytes) {
    Log::Warning("missing template " + name + " (" + path.string() + ")");
    cache.emplace(name, std::nullopt);
    return nullptr;
  }
  TemplateInfo info;
  try {
    info = Parse(json::parse(*bytes));
  } catch (const std::exception& e) {
    throw std::runtime_error(path.string() + ": " + e.what());
  }
  // Checked once now, so a broken node shows up at load rather than at some later open.
  BuildTree(info, path.string());
  return &*cache.emplace(name, std::move(info)).first->second;
}

std::unique_ptr<Node> TemplateLoader::Instantiate(const std::string& name) {
  const TemplateInfo* t = Load(name);
  if (!t) {
    auto slash = name.rfind('/');
    return std::make_unique<Node>(slash == std::string::npos ? name : name.substr(slash + 1));
  }
  return BuildTree(*t, DataFolder::Resource(name, ".json").string());
}

std::unique_ptr<Node> TemplateLoader::Build(const nlohmann::json& templ, const std::string& file) {
  TemplateInfo info;
  try {
    info = Parse(templ);
  } catch (const std::exception& e) {
    throw std::runtime_error(file + ": " + e.what());
  }
  return BuildTree(info, file);
}

void TemplateLoader::RefreshTexts() {
  auto& texts = State().keyedTexts;
  std::erase_if(texts, [](const ComponentRef<Text>& t) { return !t.Alive(); });
  for (auto& t : texts) t->text = Translate(t->key);
}

void TemplateLoader::ClearCache() {
  State().cache.clear();
  State().keyedTexts.clear();
}

std::optional<Color> TemplateLoader::ParseColor(const std::string& s) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
  uint8_t v[4] = {0, 0, 0, 255};
  for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    int hi = std::isxdigit(static_cast<unsigned char>(s[i])) ? std::stoi(s.substr(i, 1), nullptr, 16) : -1;
    int lo = std::isxdigit(static_cast<unsigned char>(s[i + 1])) ? std::stoi(s.substr(i + 1, 1), nullptr, 16) : -1;
    if (hi < 0 || lo < 0) return std::nullopt;
    v[k] = uint8_t(hi * 16 + lo);
  }
  return Color::Rgba8(v[0], v[1], v[2], v[3]);
}

}  // namespace tp
