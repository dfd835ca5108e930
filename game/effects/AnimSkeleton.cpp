/*
 * Turns a figure's name into skeletal data and puts players showing it on nodes. A request goes
 * through one cache keyed by figure; on a miss the package is read and parsed, and a success is
 * stored for both player kinds. Templates take the same path through a hook, which turns the text
 * name into the enum and picks the player by where the node sits. The cache and the count of
 * opened packages are shared by the whole process.
 */
#include "game/effects/AnimSkeleton.h"

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/gfx/Canvas.h"
#include "engine/res/TemplateLoader.h"
#include "engine/scene/Node.h"

namespace game {
namespace {
// Indexed by the enum's value, so the order must match SkeletonAnimName: varnel_dower_chestui is
// 34 in both. A missing entry would still compile and leave an empty name at the end.
constexpr std::array<std::string_view, kSkeletonAnimNameCount> kNames = {
    "varnel_airdancer", "varnel_balloon",      "varnel_bigbubble", "varnel_boxes",          "varnel_bubles",
    "varnel_button",    "varnel_cao",          "varnel_clouds",    "varnel_dower_chest",    "varnel_fireworks_liga",
    "varnel_fish",      "varnel_fishes1",      "varnel_fishes2",   "varnel_fishes3",        "varnel_fishes4",
    "varnel_flower",    "varnel_greenwavecao", "varnel_haicao",    "varnel_loading_screen", "varnel_tree1",
    "varnel_tree2",     "varnel_tree4",        "varnel_tree6",     "varnel_tree7",          "varnel_tree9",
    "varnel_tree10",    "varnel_tree11",       "varnel_tree12",    "varnel_tree15",         "varnel_tree16",
    "varnel_tree17",    "varnel_wave1",        "varnel_wave2",     "varnel_wave3",          "varnel_dower_chestui",
    "varnel_web",       "varnel_bomb",         "varnel_ship4",     "varnel_ship6",
};
int gOpened = 0;
}  // namespace

std::string_view Name(SkeletonAnimName name) {
  // A negative value becomes a huge index here, so the one bounds check covers both ends.
  auto i = static_cast<size_t>(name);
  return i < kNames.size() ? kNames[i] : std::string_view();
}

std::optional<SkeletonAnimName> ParseSkeletonAnimName(std::string_view text) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == text) return static_cast<SkeletonAnimName>(i);
  return std::nullopt;
}

std::map<SkeletonAnimName, AnimSkeleton::Data>& AnimSkeleton::dic() {
  static std::map<SkeletonAnimName, Data> cache;
  return cache;
}

std::optional<AssetPackage> AnimSkeleton::GetAssetPackage(SkeletonAnimName name) {
  std::string member(Name(name));
  if (member.empty()) return std::nullopt;
  auto path = tp::DataFolder::File("AnimAndroid/" + member);
  auto bytes = tp::DataFolder::ReadBytes(path);
  if (!bytes) return std::nullopt;
  // Counted once the bytes are read but before parsing, so a file that fails to parse adds one at
  // each attempt.
  ++gOpened;
  try {
    auto data = tp::skeletal::ParseSkeletonJson(*bytes, path.string());
    // One figure serves both players; the canvas player scales it by its own units.
    return AssetPackage{data, data};
  } catch (const tp::skeletal::SkeletonLoadError& e) {
    tp::Log::Error(e.what());
    return std::nullopt;
  }
}

AnimSkeleton::Data AnimSkeleton::Load(SkeletonAnimName name, bool canvas) {
  auto& cache = dic();
  // The key leaves out `canvas`: whichever kind is asked for first fills the entry for both. This
  // holds only while GetAssetPackage puts the same pointer in both fields; different data per kind
  // would need the kind in the key.
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto package = GetAssetPackage(name);
  if (!package) {
    // Not cached: a later call tries again.
    tp::Log::Error("Failed to load AssetBundle!");
    return nullptr;
  }
  Data data = canvas ? package->canvasData : package->worldData;
  cache[name] = data;
  return data;
}

AnimSkeleton::Data AnimSkeleton::GetAnimData(SkeletonAnimName name) { return Load(name, false); }
AnimSkeleton::Data AnimSkeleton::GetAnimData_UI(SkeletonAnimName name) { return Load(name, true); }

tp::skeletal::SkeletonAnimation* AnimSkeleton::AddToNode(tp::Node* node, SkeletonAnimName name) {
  if (!node) return nullptr;
  return node->AddComponent<tp::skeletal::SkeletonAnimation>(GetAnimData(name));
}

tp::skeletal::SkeletonGraphic* AnimSkeleton::AddToNode_UI(tp::Node* node, SkeletonAnimName name) {
  if (!node) return nullptr;
  return node->AddComponent<tp::skeletal::SkeletonGraphic>(GetAnimData_UI(name));
}

void AnimSkeleton::InstallTemplateHook() {
  tp::TemplateLoader::SetSkeletonHook(
      [](tp::Node& node, const std::string& skeleton, const std::string& animation, bool loop) {
        auto name = ParseSkeletonAnimName(skeleton);
        if (!name) {
          tp::Log::Warning("template names an unknown figure '" + skeleton + "' at " + node.Path());
          return;
        }
        // A node under a canvas gets the canvas player, a world node the world player.
        tp::skeletal::FigurePlayer* player = nullptr;
        if (node.GetComponentInParent<tp::Canvas>()) player = AddToNode_UI(&node, *name);
        else player = AddToNode(&node, *name);
        // With an empty animation name the player is still attached, but no animation is started
        // on track 0.
        if (player && !animation.empty()) player->SetAnimation(0, animation, loop);
      });
}
int AnimSkeleton::PackagesOpened() { return gOpened; }
void AnimSkeleton::ResetForTests() {
  // Data that callers still hold survives this through its shared_ptr; the next request reads the
  // file again.
  dic().clear();
  gOpened = 0;
}

}  // namespace game
