// The one loader of skeletal figures: finds a figure's package by name under "AnimAndroid" in the
// data folder, loads it once for the rest of the run and attaches players to nodes.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/skeletal/SkeletonAnimation.h"
#include "engine/skeletal/SkeletonGraphic.h"

namespace tp {
class Node;
}

namespace game {

enum class SkeletonAnimName : int32_t {
  varnel_airdancer,
  varnel_balloon,
  varnel_bigbubble,
  varnel_boxes,
  varnel_bubles,
  varnel_button,
  varnel_cao,
  varnel_clouds,
  varnel_dower_chest,
  varnel_fireworks_liga,
  varnel_fish,
  varnel_fishes1,
  varnel_fishes2,
  varnel_fishes3,
  varnel_fishes4,
  varnel_flower,
  varnel_greenwavecao,
  varnel_haicao,
  varnel_loading_screen,
  varnel_tree1,
  varnel_tree2,
  varnel_tree4,
  varnel_tree6,
  varnel_tree7,
  varnel_tree9,
  varnel_tree10,
  varnel_tree11,
  varnel_tree12,
  varnel_tree15,
  varnel_tree16,
  varnel_tree17,
  varnel_wave1,
  varnel_wave2,
  varnel_wave3,
  varnel_dower_chestui,
  varnel_web,
  varnel_bomb,
  varnel_ship4,
  varnel_ship6,
};
inline constexpr int kSkeletonAnimNameCount = 39;

std::string_view Name(SkeletonAnimName name);
std::optional<SkeletonAnimName> ParseSkeletonAnimName(std::string_view text);

// An opened package: the figure's data for both player kinds.
struct AssetPackage {
  std::shared_ptr<const tp::skeletal::SkeletonData> worldData;
  std::shared_ptr<const tp::skeletal::SkeletonData> canvasData;
};

class AnimSkeleton {
 public:
  using Data = std::shared_ptr<const tp::skeletal::SkeletonData>;

  // A world-space player on `node` (created even without data; it then shows nothing).
  static tp::skeletal::SkeletonAnimation* AddToNode(tp::Node* node, SkeletonAnimName name);
  // A canvas player on `node`, for figures inside windows.
  static tp::skeletal::SkeletonGraphic* AddToNode_UI(tp::Node* node, SkeletonAnimName name);
  static Data GetAnimData(SkeletonAnimName name);
  static Data GetAnimData_UI(SkeletonAnimName name);
  // Opens the package of `name` from the data folder; none when it cannot be opened or read.
  static std::optional<AssetPackage> GetAssetPackage(SkeletonAnimName name);

  // For tests: packages opened so far, and a fresh cache.
  static int PackagesOpened();
  static void ResetForTests();

  // Lets window and map templates build their skeleton nodes through this loader.
  static void InstallTemplateHook();

 private:
  static Data Load(SkeletonAnimName name, bool canvas);
  static std::map<SkeletonAnimName, Data>& dic();
};

}  // namespace game
