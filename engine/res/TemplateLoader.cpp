/*
 * Turns JSON templates into detached node trees. Load reads and parses a file once, builds a
 * throwaway tree to check it and keeps the parse; Instantiate and both Build overloads pass a
 * parse to BuildTree, which recurses through BuildNode and BuildNodeBody. A fault travels up as a
 * BuildError carrying the element's path and leaves BuildTree as a TemplateError with the file
 * name in front. Translator, skeleton hook, cache and keyed labels share one process-wide state
 * without locking. Install translator and hook before building: RefreshTexts can update labels
 * later, but skeleton nodes are not revisited.
 */
#include "engine/res/TemplateLoader.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>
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
  // Load hands out pointers into these entries. Map nodes don't move when others are added, so the
  // pointers hold until ClearCache.
  std::map<std::string, std::optional<TemplateInfo>> cache;  // nullopt: known missing
  // Weak handles, since the trees belong to the callers and may be freed at any time.
  std::vector<ComponentRef<Text>> keyedTexts;
};
LoaderState& State() {
  static LoaderState st;
  return st;
}

// A fault in one element; BuildNode adds the element's path on the way out.
struct BuildError : std::runtime_error {
  using std::runtime_error::runtime_error;
  // Path of the faulty element; empty until the innermost BuildNode fills it in.
  std::string where;
};

std::string Quoted(const char* field) { return std::string("\"") + field + "\""; }

float Float(const json& v, const char* field) {
  // A float must hold it: a larger number would overflow the conversion.
  if (!v.is_number() || std::fabs(v.get<double>()) > std::numeric_limits<float>::max())
    throw BuildError(Quoted(field) + " must be a number");
  return static_cast<float>(v.get<double>());
}

// A field of the given type, the fallback when absent; a wrong type is the template's fault.
template <class T>
T Field(const json& j, const char* field, T fallback) {
  auto it = j.find(field);
  // Only absence gives the fallback; an explicit null goes on to the type checks and throws.
  if (it == j.end()) return fallback;
  if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean()) throw BuildError(Quoted(field) + " must be true or false");
    return it->template get<bool>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) throw BuildError(Quoted(field) + " must be a string");
    return it->template get<std::string>();
  } else if constexpr (std::is_integral_v<T>) {
    // The range is checked before the narrowing cast: 3000000000 for an int field throws instead
    // of wrapping. 12.0 is refused too, as the parser stores it as a float.
    if (!it->is_number_integer() || it->template get<int64_t>() < std::numeric_limits<T>::min() ||
        it->template get<int64_t>() > std::numeric_limits<T>::max())
      throw BuildError(Quoted(field) + " must be a whole number");
    return static_cast<T>(it->template get<int64_t>());
  } else {
    return Float(*it, field);
  }
}
// Lets a literal be the fallback. Without this overload T would be deduced as const char* and the
// field would be read as a number.
std::string Field(const json& j, const char* field, const char* fallback) {
  return Field<std::string>(j, field, fallback);
}

Vec2 Pair(const json& j, const char* field, Vec2 fallback) {
  auto it = j.find(field);
  if (it == j.end()) return fallback;
  if (!it->is_array() || it->size() != 2) throw BuildError(Quoted(field) + " must be [x, y]");
  return {Float((*it)[0], field), Float((*it)[1], field)};
}

Color ColorField(const json& j, const char* field, Color fallback) {
  auto it = j.find(field);
  if (it == j.end()) return fallback;
  // A value that isn't a string becomes nullopt as well, so both kinds of fault share the error
  // below.
  auto c = it->is_string() ? TemplateLoader::ParseColor(it->get<std::string>()) : std::nullopt;
  if (!c) throw BuildError(Quoted(field) + " must be \"#RRGGBB\" or \"#RRGGBBAA\"");
  return *c;
}

// An absent or empty name gives a default Sprite without asking the atlas.
Sprite SpriteField(const json& j) {
  std::string name = Field(j, "sprite", "");
  return name.empty() ? Sprite{} : Atlas::GetSprite(name);
}

Image* AddImage(Node& n, const json& j) {
  auto* img = n.AddComponent<Image>();
  img->sprite = SpriteField(j);
  img->sortingOrder = Field(j, "sortingOrder", 0);
  img->color = ColorField(j, "color", Color::White());
  img->sliced = Field(j, "sliced", false);
  // Without "fill" the Image keeps its own fill defaults; with it, missing members mean
  // horizontal, origin 0 and the full amount.
  if (auto f = j.find("fill"); f != j.end()) {
    if (!f->is_object()) throw BuildError("\"fill\" must be an object");
    std::string method = Field(*f, "method", "horizontal");
    if (method == "horizontal") img->fill.method = FillMethod::Horizontal;
    else if (method == "radial") img->fill.method = FillMethod::Radial360;
    else throw BuildError("unknown fill method \"" + method + "\"");
    img->fill.origin = Field(*f, "origin", 0);
    img->fill.amount = Clamp01(Field(*f, "amount", 1.0f));
  }
  return img;
}

// Declared ahead because BuildNodeBody and BuildNode call each other for children.
void BuildNode(Node& n, const json& j, TemplateSpace space, const std::string& path);

void BuildNodeBody(Node& n, const json& j, TemplateSpace space, const std::string& path) {
  if (!j.is_object()) throw BuildError("a node must be an object");
  std::string type = Field(j, "type", "node");
  // Set before any component is added, so those below join a node that already has its final
  // active flag.
  n.SetActive(Field(j, "active", true));
  Vec2 pos = Pair(j, "pos", {0, 0});
  n.SetLocalPosition({pos, Field(j, "z", 0.0f)});
  Vec2 scale = Pair(j, "scale", {1, 1});
  n.SetLocalScale({scale.x, scale.y, 1});
  if (float rot = Field(j, "rotation", 0.0f); rot != 0) n.SetLocalEulerAngles({0, 0, rot});

  // Canvas nodes lay out in rectangles. World nodes (map pages, sprites) place by position only;
  // a text or image among them keeps a rectangle in world units for its size.
  bool sized = type == "text" || type == "image" || type == "panel";
  // On a canvas everything but "sprite" gets a rectangle; in the world only text, image and panel
  // do, so a world button or group has none.
  if (space == TemplateSpace::Canvas ? type != "sprite" : sized) {
    auto* rt = n.AddComponent<RectTransform>();
    rt->anchorMin = Pair(j, "anchorMin", {0.5f, 0.5f});
    rt->anchorMax = Pair(j, "anchorMax", {0.5f, 0.5f});
    rt->pivot = Pair(j, "pivot", {0.5f, 0.5f});
    rt->sizeDelta = Pair(j, "size", space == TemplateSpace::Canvas ? Vec2{100, 100} : Vec2{1, 1});
  }

  // Empty on purpose: a plain node needs no component, but must not reach the unknown-type error.
  if (type == "node") {
  } else if (type == "panel" || type == "image") {
    AddImage(n, j);
  } else if (type == "button") {
    AddImage(n, j);
    n.AddComponent<Button>();
  } else if (type == "text") {
    auto* t = n.AddComponent<Text>();
    t->color = ColorField(j, "color", Color::White());
    t->fontSize = Field(j, "fontSize", space == TemplateSpace::Canvas ? 36.0f : 0.4f);
    t->sortingOrder = Field(j, "sortingOrder", 0);
    std::string align = Field(j, "align", "center");
    // An unrecognised align quietly means center, and below any font but "cjk" means sans, unlike
    // an unknown fill method, which throws.
    t->align = align == "left" ? TextAlign::Left : align == "right" ? TextAlign::Right : TextAlign::Center;
    t->font = Field(j, "font", "sans") == "cjk" ? FontFace::Cjk : FontFace::Sans;
    t->shrinkToFit = Field(j, "shrink", true);
    if (j.contains("outline")) t->outlineColor = ColorField(j, "outline", Color::Black());
    // A usable key wins over "text"; an empty or non-string key falls through to the literal text.
    if (auto k = j.find("key"); k != j.end() && k->is_string() && !k->get<std::string>().empty()) {
      t->key = k->get<std::string>();
      t->text = TemplateLoader::Translate(t->key);
      auto& keyed = State().keyedTexts;
      // Dead handles are swept only once the list holds 4096, so most additions cost no scan. Live
      // labels stay, so the list can grow past that. Load's trial trees leave dead handles here
      // too.
      if (keyed.size() >= 4096) std::erase_if(keyed, [](const ComponentRef<Text>& r) { return !r.Alive(); });
      keyed.emplace_back(t);
    } else {
      t->text = Field(j, "text", "");
    }
  } else if (type == "scroll") {
    // The background image is optional: it is added only when the template gives a sprite or a
    // color.
    if (j.contains("sprite") || j.contains("color")) AddImage(n, j);
    auto* s = n.AddComponent<ScrollRect>();
    s->vertical = Field(j, "vertical", true);
    s->horizontal = Field(j, "horizontal", false);
  } else if (type == "group") {
    auto* g = n.AddComponent<CanvasGroup>();
    g->alpha = Field(j, "alpha", 1.0f);
  } else if (type == "sprite") {
    auto* s = n.AddComponent<SpriteRenderer>();
    s->sprite = SpriteField(j);
    s->color = ColorField(j, "color", Color::White());
    s->sortingOrder = Field(j, "sortingOrder", 0);
  } else if (type == "skeleton") {
    auto& hook = State().skeletonHook;
    std::string skel = Field(j, "skeleton", "");
    // The hook also runs for Load's trial tree, so the first Instantiate of a template calls it
    // twice per skeleton node. Without a hook the node is still built, just without a figure.
    if (hook) hook(n, skel, Field(j, "animation", ""), Field(j, "loop", true));
    else Log::Warning("no skeleton runtime for " + skel + " at " + n.Name());
  } else {
    throw BuildError("unknown node type \"" + type + "\"");
  }

  // Copied whole with no check of its type; NodeProps checks each value when it is read.
  if (auto p = j.find("props"); p != j.end()) n.AddComponent<NodeProps>()->props = *p;

  if (auto kids = j.find("children"); kids != j.end()) {
    if (!kids->is_array()) throw BuildError("\"children\" must be an array");
    for (size_t i = 0; i < kids->size(); ++i) {
      const json& cj = (*kids)[i];
      // An unnamed child is named by its place in the list.
      const bool named = cj.is_object() && cj.contains("name") && cj["name"].is_string();
      // A child that isn't an object still gets a node, so the error raised for it carries its
      // path. A non-string name falls back to "Node" here, while the root's name would throw.
      Node* child = n.AddChild(named ? cj["name"].get<std::string>() : "Node");
      // An unnamed third child of Pos is reported as "root/Pos/children[2]".
      BuildNode(*child, cj, space, path + "/" + (named ? child->Name() : "children[" + std::to_string(i) + "]"));
    }
  }
  // A scroll view scrolls its first child.
  if (type == "scroll" && n.ChildCount() > 0) n.GetComponent<ScrollRect>()->content = n.GetChild(0);
}

void BuildNode(Node& n, const json& j, TemplateSpace space, const std::string& path) {
  try {
    BuildNodeBody(n, j, space, path);
  } catch (BuildError& e) {
    // Every enclosing level catches the same error on its way out. Only the innermost finds the
    // path empty, so a fault in root/Pos/NextBtn isn't relabelled by Pos or root.
    if (e.where.empty()) e.where = path;
    throw;
  } catch (const std::exception& e) {
    // Other exceptions, such as those of the JSON library, are wrapped so that they carry a path
    // too.
    BuildError err(e.what());
    err.where = path;
    throw err;
  }
}

// Checks only the outer object and that "root" is an object; the nodes inside are checked when a
// tree is built.
TemplateInfo Parse(const json& j) {
  if (!j.is_object()) throw BuildError("a template must be an object");
  TemplateInfo t;
  t.name = Field(j, "name", "");
  t.layer = Field(j, "layer", "");
  std::string space = Field(j, "space", "canvas");
  if (space != "canvas" && space != "world") throw BuildError("\"space\" must be \"canvas\" or \"world\"");
  t.space = space == "world" ? TemplateSpace::World : TemplateSpace::Canvas;
  auto r = j.find("root");
  if (r == j.end() || !r->is_object()) throw BuildError("\"root\" node missing");
  t.root = *r;
  return t;
}

std::unique_ptr<Node> BuildTree(const std::string& name, const json& rootNode, TemplateSpace space,
                                const std::string& file) {
  try {
    // The root node's own "name" takes precedence over the template's, and "Template" is the last
    // resort. If building throws, this pointer frees the partial tree.
    auto root = std::make_unique<Node>(name.empty() ? "Template" : name);
    root->SetName(Field(rootNode, "name", root->Name()));
    BuildNode(*root, rootNode, space, "root");
    return root;
  } catch (const BuildError& e) {
    // The path is empty when the root's name was at fault, as that is read outside BuildNode.
    throw TemplateError(file + ": " + (e.where.empty() ? "root" : e.where) + ": " + e.what());
  }
}

std::unique_ptr<Node> BuildTree(const TemplateInfo& t, const std::string& file) {
  return BuildTree(t.name, t.root, t.space, file);
}
}  // namespace

// Labels already built keep their text until RefreshTexts runs.
void TemplateLoader::SetTranslator(Translator fn) { State().translator = std::move(fn); }

std::string TemplateLoader::Translate(const std::string& key) {
  auto& tr = State().translator;
  // Without a translator the key itself is shown.
  return tr ? tr(key) : key;
}

void TemplateLoader::SetSkeletonHook(SkeletonHook fn) { State().skeletonHook = std::move(fn); }

const TemplateInfo* TemplateLoader::Load(const std::string& name) {
  auto& cache = State().cache;
  // A name found missing stays missing until ClearCache, even if its file appears later.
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
    // Nothing is cached on a throw, here or from the trial build, so the next Load reads the file
    // again.
    throw TemplateError(path.string() + ": " + e.what());
  }
  // Checked once now, so a broken node shows up at load rather than at some later open.
  BuildTree(info, path.string());
  return &*cache.emplace(name, std::move(info)).first->second;
}

std::unique_ptr<Node> TemplateLoader::Instantiate(const std::string& name) {
  const TemplateInfo* t = Load(name);
  if (!t) {
    // "UI/RewardUI" gives an empty node named "RewardUI".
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
    throw TemplateError(file + ": " + e.what());
  }
  return BuildTree(info, file);
}

// The space argument overrides info.space, so one parse can be laid out either way.
std::unique_ptr<Node> TemplateLoader::Build(const TemplateInfo& info, TemplateSpace space, const std::string& file) {
  return BuildTree(info.name, info.root, space, file);
}

void TemplateLoader::RefreshTexts() {
  auto& texts = State().keyedTexts;
  // Dead handles go first, because going through a handle whose label is gone asserts in the loop
  // below. The translator must not build keyed labels meanwhile, as that would grow the list being
  // walked.
  std::erase_if(texts, [](const ComponentRef<Text>& t) { return !t.Alive(); });
  for (auto& t : texts) t->text = Translate(t->key);
}

// Invalidates every pointer Load returned. Labels still alive are forgotten too, so RefreshTexts
// no longer reaches them; translator and hook stay.
void TemplateLoader::ClearCache() {
  State().cache.clear();
  State().keyedTexts.clear();
}

std::optional<Color> TemplateLoader::ParseColor(const std::string& s) {
  // Only lengths 7 and 9 pass, so the digits come in whole pairs and s[i + 1] below stays in
  // range.
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
  // Alpha starts at 255, so "#RRGGBB" is opaque.
  uint8_t v[4] = {0, 0, 0, 255};
  for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    // The digit test comes first because stoi throws on anything else; the cast keeps negative
    // chars out of isxdigit, where they are undefined.
    int hi = std::isxdigit(static_cast<unsigned char>(s[i])) ? std::stoi(s.substr(i, 1), nullptr, 16) : -1;
    int lo = std::isxdigit(static_cast<unsigned char>(s[i + 1])) ? std::stoi(s.substr(i + 1, 1), nullptr, 16) : -1;
    if (hi < 0 || lo < 0) return std::nullopt;
    // "#FF8000" gives 255, then 8 * 16 + 0 = 128, then 0.
    v[k] = uint8_t(hi * 16 + lo);
  }
  return Color::Rgba8(v[0], v[1], v[2], v[3]);
}

}  // namespace tp
