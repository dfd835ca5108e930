/*
 * Builds and runs the map scene: it loads one page of level nodes, draws dotted lines between
 * them, dresses the page and answers taps. BuildMapScene wires the camera, balloon and burst into
 * a Map; Start then calls LoadMap, which numbers the nodes and sets their states before InitPage,
 * because the line colours depend on those states. InitMapBt works on the same nodes, placing the
 * balloon and camera and then the chest. The current level, the balloon's last level and the
 * chest's level are read from UserData and MapUI rather than held in Map. The driver functions at
 * the end tap, drag and report the same objects.
 */
#include "game/map/Map.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/anim/Sequence.h"
#include "engine/app/Driver.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/gfx/Atlas.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/ParticleBurst.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/Text.h"
#include "engine/input/Input.h"
#include "engine/input/TapArea.h"
#include "engine/res/NodeProps.h"
#include "engine/res/TemplateLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/skeletal/SkeletonAnimation.h"
#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"
#include "game/data/UserData.h"
#include "game/effects/AnimSkeleton.h"
#include "game/map/MapCameraMove.h"
#include "game/map/MapSelectUI.h"
#include "game/map/MapUI.h"
#include "game/screens/LoadIng.h"
#include "game/screens/PlayUI.h"
#include "game/screens/ShopUI.h"
#include "game/table/GameUI.h"
#include "game/ui/Bursts.h"
#include "game/ui/MyUiManager.h"
#include "game/ui/Route.h"
#include "game/ui/SceneSkeleton.h"
#include "game/ui/Transition.h"

namespace game {

namespace {

using tp::skeletal::SkeletonAnimation;

// InitPage joins one of these names and a digit into a skin name such as "corn2", so every entry
// has to match the spelling of the skins in the skeleton.
constexpr std::array<const char*, 19> kCrops = {"bamboo", "bean",   "beet",    "blueberry", "carrot", "clover", "corn",
                                                "cotton", "garlik", "grape",   "guarana",   "onion",  "peanut", "peas",
                                                "pepper", "potato", "pumpkin", "rise",      "rose"};
constexpr std::array<const char*, 11> kFishAnims = {"fish_1.1", "fish_1.2", "fish_1.3",  "fish_1.4",
                                                    "fish_1.5", "fish_2.1", "fish_2.2",  "fish_2.3",
                                                    "fish_2.4", "fish_2.5", "splash_1.1"};
constexpr float kDotSpacing = 0.46f;  // dash + gap of the authored line
constexpr float kBalloonLift = 1.3f;  // the balloon floats over its node, not on its number

std::string PageResource(int page) { return "Prefab/Map0/Map" + std::to_string(page); }

// On these two lines InitMapBt places neither balloon nor chest, and ClickBt first switches back
// to the last map line before it chooses a level.
bool OnUI2or3() {
  const LevelType t = UserData::DB_LevelType();
  return t == LevelType::UI2 || t == LevelType::UI3;
}

void Refuse() { AudioManage::PlayME(Sound::Refusal(2)); }

// The property holds two corners, x0, y0, x1, y1, while Rect takes a corner and a size: [-9.6,
// -16.2, 9.6, 16.2] becomes {-9.6, -16.2, 19.2, 32.4}. No props, a missing name or anything but an
// array of four gives the fallback.
tp::Rect RectProp(const tp::NodeProps* props, const char* name, tp::Rect fallback) {
  if (!props) return fallback;
  auto it = props->props.find(name);
  if (it == props->props.end() || !it->is_array() || it->size() != 4) return fallback;
  const float x0 = (*it)[0].get<float>(), y0 = (*it)[1].get<float>(), x1 = (*it)[2].get<float>(),
              y1 = (*it)[3].get<float>();
  return {x0, y0, x1 - x0, y1 - y0};
}

// Catmull-Rom through the points, as many dots as fit the length.
void DrawDots(tp::Node& line, const std::vector<tp::Vec2>& pts, tp::Color color) {
  // Past the last point the index is clamped, so the final segment uses its end point twice; the
  // first segment likewise repeats its start as p0. The points must not be empty, and PathPoints
  // returns seven.
  auto at = [&](size_t i) { return pts[std::min(i, pts.size() - 1)]; };
  std::vector<tp::Vec2> curve;
  for (size_t k = 0; k + 1 < pts.size(); ++k) {
    const tp::Vec2 p0 = k ? pts[k - 1] : pts[k], p1 = pts[k], p2 = at(k + 1), p3 = at(k + 2);
    // Eight samples run from t = 0 to 7/8. The segment's end is left out because the next segment
    // starts with it, and the very last point is added after the loop.
    for (int s = 0; s < 8; ++s) {
      const float t = s / 8.0f, t2 = t * t, t3 = t2 * t;
      auto cr = [&](float a, float b, float c, float d) {
        return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
      };
      curve.push_back({cr(p0.x, p1.x, p2.x, p3.x), cr(p0.y, p1.y, p2.y, p3.y)});
    }
  }
  curve.push_back(pts.back());
  const tp::Sprite dot = tp::Atlas::GetSprite("ui/white");
  // The distance from the start of the next chord to the next dot. Starting at half a spacing
  // keeps the first dot off the node itself.
  float carry = kDotSpacing / 2;
  int n = 0;
  for (size_t i = 1; i < curve.size(); ++i) {
    const tp::Vec2 a = curve[i - 1], b = curve[i];
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    float d = carry;
    // The loop body runs only when len is greater than d, so the divisions by len never meet a
    // zero-length chord.
    for (; d < len; d += kDotSpacing) {
      tp::Node* dn = line.AddChild("Dot" + std::to_string(++n));
      dn->SetLocalPosition({tp::Lerp(a.x, b.x, d / len), tp::Lerp(a.y, b.y, d / len), 0});
      auto* s = dn->AddComponent<tp::SpriteRenderer>();
      s->sprite = dot;
      s->color = color;
      s->sortingOrder = -10;
      // Scales the sprite to 0.16 units on both axes whatever its own size; the lower limit of
      // 0.001 keeps a degenerate sprite from dividing by zero.
      if (!dot.Empty()) {
        const tp::Vec2 size = dot.WorldSize();
        dn->SetLocalScale({0.16f / std::max(size.x, 0.001f), 0.16f / std::max(size.y, 0.001f), 1});
      }
    }
    // What is left of the spacing moves on to the next chord, so dots stay evenly spaced across
    // chords. With carry 0.23 and a chord of 0.6, one dot lands at 0.23, d stops at 0.69 and the
    // next chord starts with 0.09.
    carry = d - len;
  }
}

}  // namespace

// --- Node states ---------------------------------------------------------------------------

MapBtState NodeState(int n, int p) {
  // n is the node's level and p the player's progress: with p = 12, level 11 is passed, 12 is
  // current and 13 is locked.
  if (n == p) return MapBtState::Current;
  return n > p ? MapBtState::Locked : MapBtState::Passed;
}

std::string_view Name(MapBtState s) {
  switch (s) {
    case MapBtState::Passed: return "passed";
    case MapBtState::Current: return "current";
    case MapBtState::Locked: return "locked";
  }
  // Reached only by a value outside the enum, which is possible because MapState casts the plain
  // int stateNum.
  return "locked";
}

// Returns seven points: a, five points pushed sideways, and b. The sign of d picks the side and
// the push is an absolute distance, not a share of the length. From (0,0) to (0,10) with d = 1 the
// middle point is (-1.25, 4.8); with d = -1 it is (1.25, 4.8).
std::vector<tp::Vec2> PathPoints(tp::Vec2 a, tp::Vec2 b, int d) {
  static constexpr float f[5] = {0.16f, 0.32f, 0.48f, 0.64f, 0.8f};
  static constexpr float off[5] = {0.6944445f, 1.1111112f, 1.25f, 1.1111112f, 0.6944445f};
  const float dx = a.x - b.x, dy = a.y - b.y, len = std::hypot(dx, dy);
  // (A - B) turned by -90 degrees; two nodes on one spot give no bulge.
  const tp::Vec2 side = len > 0 ? tp::Vec2{dy / len, -dx / len} : tp::Vec2{0, 0};
  std::vector<tp::Vec2> pts{a};
  for (int i = 0; i < 5; ++i)
    pts.push_back({a.x + (b.x - a.x) * f[i] + side.x * d * off[i], a.y + (b.y - a.y) * f[i] + side.y * d * off[i]});
  pts.push_back(b);
  return pts;
}

// --- The nodes -----------------------------------------------------------------------------

void MapBt::Init(int i, int num, int progress) {
  // i is the level the node stands for, num its MapBtState as an int, and progress the value the
  // states were worked out from.
  stateNum = num;
  passLevel = progress;
  number = i;
  tp::Node* n = GetNode();
  skeletonObj = n;
  SkeletonAnimation* anim = n->GetComponent<SkeletonAnimation>();
  if (!anim) anim = AnimSkeleton::AddToNode(n, SkeletonAnimName::varnel_button);
  anim->sortingOrder = 10;
  tp::Node* stars = n->Find("Stars");
  tp::Node* redStars = n->Find("RedStars");
  tp::Node* label = n->Find("LevelText");
  const auto state = static_cast<MapBtState>(num);
  if (state == MapBtState::Current) {
    anim->SetAnimation(0, "idle_green", true);
    if (stars) stars->SetActive(false);
    n->SetLocalScale({3.5f, 3.5f, 1});
  } else if (state == MapBtState::Locked) {
    // A locked node keeps its number, dimmed: a player sees which level waits there.
    anim->SetAnimation(0, "pin_disable", false);
    if (stars) stars->SetActive(false);
  } else {
    anim->SetAnimation(0, "idle_gold", true);
    // The red row appears on passed nodes only once progress has reached 10; below that it is
    // hidden even if red stars are stored.
    if (redStars) redStars->SetActive(progress >= 10);
  }
  const LevelType line = UserData::DB_LevelType();
  if (label)
    if (auto* t = label->GetComponent<tp::Text>()) {
      // On the UI1 line the label adds the line's offset, while number keeps the plain level;
      // lookups and taps go by number, not by the text shown.
      t->SetText(std::to_string(line == LevelType::UI1 ? i + LineOffset(line) : i));
      t->color = state == MapBtState::Locked ? tp::Color(0.36f, 0.40f, 0.46f, 1) : tp::Color::White();
    }
  // The flags are single characters with one separator between them, so star j is read at index 2j
  // - 2: "1,0,1" lights stars 1 and 3. A string too short for a star, or an empty one, leaves that
  // star off.
  auto showFlags = [&](tp::Node* row, const std::string& flags) {
    if (!row) return;
    for (int j = 1; j <= 3; ++j) {
      const bool on = flags.size() >= static_cast<size_t>(2 * j - 1) && flags[2 * j - 2] == '1';
      if (tp::Node* s = row->Find("Star" + std::to_string(j) + "/Star")) s->SetActive(on);
    }
  };
  showFlags(stars, UserData::DB_LevelStar(i));
  if (line == LevelType::Gamel || line == LevelType::UI1) showFlags(redStars, UserData::DB_LevelRedStar(i));
  // The check keeps a repeated Init from stacking a second tap area on the node.
  if (!n->GetComponent<tp::TapArea>()) {
    auto* tap = n->AddComponent<tp::TapArea>(tp::Rect{-0.22f, -0.22f, 0.44f, 0.44f});
    // The node and the map are both looked up when the tap arrives, so a tap after either has gone
    // does nothing.
    tap->onClick = [ref = tp::ComponentRef<MapBt>(this)] {
      Map* m = Map::instance.Get();
      if (MapBt* bt = ref.Get(); bt && m) m->ClickBt(*bt);
    };
  }
}

// --- The controller ------------------------------------------------------------------------

void Map::Awake() {
  instance = this;
  ShopUI::closed.Connect(this, [] { ReopenPlayAfterShop(); });
}

void Map::OnDestroy() {
  // Clears the static only if it still points here, so a map destroyed late does not wipe the
  // instance of one that has already replaced it.
  if (instance.Get() == this) instance = {};
}

void Map::Start() {
  tp::Node* balloon = qiqiu.Get();
  if (balloon) {
    auto* anim = AnimSkeleton::AddToNode(balloon, SkeletonAnimName::varnel_balloon);
    anim->SetAnimation(0, "st3", true);
    // Drawing order on the map runs from the dots at -10 through the nodes at 10 and the chests at
    // 15 to 17 up to the balloon at 20.
    anim->sortingOrder = 20;
  }
  UserData::InitPropsListObj();
  AudioManage::PlayM(Sound::kMusicMap, true);
  // The map-pages window's pictures decode on a worker now, not in the tap that opens it.
  tp::Atlas::Prefetch({"map_pages"});
  LoadMap();
  StartSequence(StartSequenceSteps());
}

void Map::LoadMap() {
  // BuildMapScene clamps the stored page in the same way, so the camera's fit and the page built
  // here belong together; change both or neither.
  page = std::clamp(UserData::DB_MapSelectNumber(), 1, UserData::MaxMapNumber);
  // The count check comes first because operator[] on a map would insert a zero entry for an
  // unknown page.
  startBtNumber = UserData::startBtNumber_Dic.count(page) ? UserData::startBtNumber_Dic[page] : 0;
  std::unique_ptr<tp::Node> root;
  try {
    root = tp::TemplateLoader::Instantiate(PageResource(page));
  } catch (const std::exception& e) {
    tp::Log::Error(std::string("map page: ") + e.what());
  }
  // A page that fails to load is replaced by an empty node. The scene then still runs, with no
  // level nodes and the default camera bounds.
  if (!root) root = std::make_unique<tp::Node>("Map" + std::to_string(page));
  tp::Node* r = GetNode()->AddChild(std::move(root));
  pageRoot = r;
  mapBts.clear();
  // The child order under LevelButtons is the level order. FindBt does not need it, but InitMapBt
  // and the lines in InitPage do.
  if (tp::Node* buttons = r->Find("LevelButtons"))
    for (const auto& c : buttons->Children()) mapBts.push_back(c->AddComponent<MapBt>());
  if (mapBts.empty()) tp::Log::Warning("map page " + std::to_string(page) + " has no level nodes");
  const int p = UserData::GetLastPassLevel();
  for (size_t i = 0; i < mapBts.size(); ++i) {
    // Levels on a page follow on from its start number: with a start of 40 the first child is
    // level 41.
    const int n = static_cast<int>(i) + 1 + startBtNumber;
    mapBts[i]->Init(n, static_cast<int>(NodeState(n, p)), p);
  }
  // Has to follow the Init loop, since InitPage colours each line by the stateNum of the node it
  // leads to.
  InitPage(*r);
  if (MapCameraMove* cam = MapCameraMove::instance.Get()) {
    const auto* props = r->GetComponent<tp::NodeProps>();
    cam->Bounds = RectProp(props, "bounds", {-9.6f, -16.2f, 19.2f, 32.4f});
    // A page without soft bounds uses the hard ones, which have just been read on the line before.
    cam->Bounds2 = RectProp(props, "softBounds", cam->Bounds);
  }
}

void Map::InitPage(tp::Node& root) {
  tp::Random& rnd = tp::Random::Global();
  auto each = [&](const char* group, auto fn) {
    if (tp::Node* g = root.Find(group))
      for (const auto& c : g->Children()) fn(*c);
  };
  // Makes a node tappable only if its touchType property names a known kind; the others stay plain
  // scenery. The tap holds a NodeRef because OnTouch can destroy the node, as it does for the
  // Balloon kind.
  auto touchable = [](tp::Node& n) {
    const auto* props = n.GetComponent<tp::NodeProps>();
    const auto kind = props ? ParseTouchType(props->GetString("touchType")) : std::nullopt;
    if (!kind) return;
    n.AddComponent<SkeletonTouch>()->touchType = *kind;
    auto* tap = n.AddComponent<tp::TapArea>(tp::Rect{-0.5f, -0.2f, 1.0f, 1.2f});
    tap->onClick = [ref = tp::NodeRef(&n)] {
      if (tp::Node* d = ref.Get())
        if (auto* t = d->GetComponent<SkeletonTouch>()) t->OnTouch();
    };
  };
  each("Trees", [&](tp::Node& n) {
    auto* a = AnimSkeleton::AddToNode(&n, SkeletonAnimName::varnel_tree17);
    a->SetSkin("empty");
    a->SetAnimation(0, "idle", true);
    touchable(n);
  });
  each("Flowers", [&](tp::Node& n) {
    auto* a = AnimSkeleton::AddToNode(&n, SkeletonAnimName::varnel_cao);
    // Using the result as an index relies on Range leaving out its upper bound; by the same rule
    // the digit is 1 to 3.
    a->SetSkin(std::string(kCrops[rnd.Range(0, static_cast<int>(kCrops.size()))]) + std::to_string(rnd.Range(1, 4)));
    a->SetAnimation(0, "producing", true);
    touchable(n);
  });
  each("Fishes", [&](tp::Node& n) {
    auto* a = AnimSkeleton::AddToNode(&n, SkeletonAnimName::varnel_fish);
    a->SetAnimation(0, kFishAnims[rnd.Range(0, static_cast<int>(kFishAnims.size()))], true);
  });
  // No skeleton is added to this group here, and OnTouch does nothing on a node that has none.
  each("Decorations", touchable);

  tp::Node* lines = root.Find("Lines");
  if (!lines) return;
  // Line k joins nodes k and k + 1, and the shorter of the two lists ends the loop. Writing k + 1
  // < size instead of k < size - 1 avoids unsigned wrap-around on a page with no nodes.
  for (size_t k = 0; k + 1 < mapBts.size() && k < lines->ChildCount(); ++k) {
    tp::Node* line = lines->GetChild(k);
    tp::Node* a = mapBts[k]->GetNode();
    tp::Node* b = mapBts[k + 1]->GetNode();
    // The dots are placed in the line node's own space from these local positions, so the line
    // nodes and the level buttons must share one frame for the dots to meet the nodes.
    const tp::Vec3 pa = a->LocalPosition(), pb = b->LocalPosition();
    const auto pts = PathPoints({pa.x, pa.y}, {pb.x, pb.y}, mapLineDir);
    // Flipping the sign makes neighbouring lines bulge to opposite sides, which gives the path its
    // winding look.
    mapLineDir = -mapLineDir;
    // The line takes the state of its far node: with level 12 current, the line from 11 to 12 is
    // yellow and the one from 12 to 13 is white.
    const tp::Color color = mapBts[k + 1]->stateNum == static_cast<int>(MapBtState::Locked)
                                ? tp::Color::White()
                                : tp::Color::Rgba8(0xF7, 0xD7, 0x74);
    DrawDots(*line, pts, color);
  }
}

// Returns null when the level is not on the loaded page; callers use that to tell whether the
// balloon or chest can be shown at all.
MapBt* Map::FindBt(int level) const {
  for (const auto& bt : mapBts)
    if (MapBt* b = bt.Get(); b && b->number == level) return b;
  return nullptr;
}

void Map::InitMapBt() {
  // Returning here also skips PlaceChest, so these lines show no chest either.
  if (OnUI2or3()) return;
  const int pass = UserData::DB_PassLevel();
  // The balloon marks the current level: a page without it shows no balloon.
  if (tp::Node* balloon = qiqiu.Get()) balloon->SetActive(FindBt(pass) != nullptr);
  MapBt* old = nullptr;
  for (const auto& ref : mapBts) {
    MapBt* bt = ref.Get();
    if (!bt) continue;
    // Nodes come in rising level order, so the balloon's last node is met before the current one.
    // With 11 remembered and 12 current, old is set at 11 and the flight starts at 12. If the
    // remembered level is on another page, old stays null and the balloon is simply placed.
    if (bt->number <= pass && bt->number == UserData::DB_MapLastQiQiuBtNumber() && bt->number != pass) old = bt;
    if (bt->number != pass) continue;
    const tp::Vec3 at = bt->GetNode()->Position();
    if (tp::Node* balloon = qiqiu.Get()) {
      if (old) {
        const tp::Vec3 from = old->GetNode()->Position();
        balloon->SetPosition({from.x, from.y + kBalloonLift, -2});
        if (tp::Node* burst = baoStarPar.Get()) burst->SetPosition({from.x, from.y, from.z - 10});
        StartSequence(FlyBalloon({from.x, from.y + kBalloonLift, -2}, {at.x, at.y + kBalloonLift, -2}));
        // Stored as the flight starts, not when it lands, so leaving the map midway does not
        // replay it on the next visit.
        UserData::DB_MapLastQiQiuBtNumber(pass);
        AudioManage::PlayME(Sound::kWildSkill);
      } else {
        balloon->SetPosition({at.x, at.y + kBalloonLift, -2});
        // Remembered here too, or after a page change the balloon would never fly again.
        UserData::DB_MapLastQiQiuBtNumber(pass);
      }
    }
    if (MapCameraMove* cam = MapCameraMove::instance.Get()) {
      // The scene opens on the current node rather than flying there from the page's middle.
      cam->SetPosition({at.x, at.y});
      cam->MoveBtPos(at.x, at.y, false);
    }
    break;
  }
  // Runs whether or not the current level was found, because the chest may stand on a page without
  // the balloon.
  PlaceChest();
}

void Map::PlaceChest() {
  const int base = UserData::GetPassLevelMap();
  // A chest level below the player's progress counts as used up and calls for a new one. With base
  // 15 and a stored 14, a new target is rolled.
  if (!isInitTCPos && MapUI::TcReward() < base) isInitTCPos = true;
  MapBt* at = nullptr;
  if (isInitTCPos) {
    isInitTCPos = false;
    // The target lies 3 to 5 levels ahead, again with Range's upper bound left out: base 15 gives
    // 18, 19 or 20.
    const int target = base + tp::Random::Global().Range(3, 6);
    at = FindBt(target);
    if (at) {
      MapUI::TcReward(target);
    } else {
      // The target is not on this page, so no chest is built. It is stored only if there was no
      // chest level yet; otherwise the old level stays, and while it is below base the next call
      // rolls again.
      if (MapUI::TcReward() == 0) MapUI::TcReward(target);
      MapUI::SetLevelText();
      return;
    }
  } else {
    at = FindBt(MapUI::TcReward());
    if (!at) {
      MapUI::SetLevelText();
      return;
    }
  }
  tp::Node* chest = GetNode()->AddChild("Reward_TC");
  reward_TC = chest;
  const tp::Vec3 p = at->GetNode()->Position();
  chest->SetPosition({p.x, p.y, p.z - 1});
  chest->SetLocalScale({1.6f, 1.6f, 1});
  auto* anim = AnimSkeleton::AddToNode(chest, SkeletonAnimName::varnel_dower_chest);
  // The chest plays its ready animation only when the player stands on its level. Both chests use
  // the same choice, so they stay in step.
  const char* play = at->number == base ? "collect" : "cooldown";
  anim->SetAnimation(0, play, true);
  anim->sortingOrder = 15;
  // The double-reward chest stands beside it while event 3 runs.
  tp::Node* x2 = GetNode()->AddChild("Reward_TC_x2");
  x2->SetPosition({p.x + 0.55f, p.y + 0.4f, p.z - 1.1f});
  x2->SetLocalScale({1.3f, 1.3f, 1});
  auto* anim2 = AnimSkeleton::AddToNode(x2, SkeletonAnimName::varnel_dower_chest);
  anim2->SetAnimation(0, play, true);
  anim2->sortingOrder = 16;
  tp::Node* badge = x2->AddChild("Badge");
  badge->SetLocalPosition({0.1f, 0.55f, -0.1f});
  auto* label = badge->AddComponent<tp::Text>();
  label->text = "x2";
  label->fontSize = 0.3f;
  label->color = tp::Color::Rgba8(0xFF, 0xE0, 0x4A);
  label->sortingOrder = 17;
  reward_TC_x2 = x2;
  Reward_TC_x2Active();
  auto* tap = chest->AddComponent<tp::TapArea>(tp::Rect{-0.5f, -0.4f, 1.0f, 0.9f});
  // The tap area belongs to the plain chest; the double one beside it has none of its own.
  tap->onClick = [] {
    if (Map* m = Map::instance.Get()) m->ClickChest();
  };
  MapUI::SetLevelText();
}

void Map::Reward_TC_x2Active() {
  tp::Node* x2 = reward_TC_x2.Get();
  if (!x2) return;
  const bool running = MapUI::IsEventRunning(2);
  x2->SetActive(running);
  // The watcher is needed only while the event runs; otherwise the double chest has just been
  // hidden.
  if (running) StartSequence(WatchX2());
}

tp::Coroutine Map::WatchX2() {
  // The event may run out while the map is on show: the double chest goes with it.
  while (MapUI::IsEventRunning(2)) co_await tp::Wait(1);
  // The reference is resolved after the waiting, since the chest can be gone by then. Polling once
  // a second means it may stay visible for up to about a second after the event ends.
  if (tp::Node* x2 = reward_TC_x2.Get()) x2->SetActive(false);
}

void Map::ClickChest() {
  // The chest opens only at exactly its own level; before that the tap gets the refusal sound.
  if (MapUI::TcReward() != UserData::DB_PassLevel()) {
    Refuse();
    return;
  }
  AudioManage::PlayME(Sound::kButton);
  Route::Choose(UserData::DB_PassLevel());
  // Moved below the current level only when the lottery really opens, so the chest is not lost.
  if (Transition::LoadLevel("LotteryScene", 0.5f)) MapUI::TcReward(MapUI::TcReward() - 1);
}

tp::Coroutine Map::FlyBalloon(tp::Vec3 from, tp::Vec3 to) {
  co_await tp::Wait(0.5);
  if (tp::Node* burst = baoStarPar.Get())
    if (auto* stars = burst->GetComponent<tp::ParticleBurst>()) stars->Play();
  // The reference is copied into the coroutine and resolved again after every frame, so the flight
  // ends quietly if the balloon is destroyed on the way.
  const tp::NodeRef balloon = qiqiu;
  float t = 0;
  while (t < 1.2f) {
    co_await tp::NextFrame();
    t += tp::Engine::Current()->DeltaTime();
    tp::Node* b = balloon.Get();
    if (!b) co_return;
    // Capping at 1 puts the balloon exactly on its target in the last step, however long that
    // frame was; 0.3 seconds into the flight u is 0.25.
    const float u = std::min(1.0f, t / 1.2f);
    b->SetPosition({tp::Lerp(from.x, to.x, u), tp::Lerp(from.y, to.y, u), -2});
  }
}

void Map::ClickBt(MapBt& bt) {
  const MapCameraMove* cam = MapCameraMove::instance.Get();
  // A missing camera counts as busy. That is why the last line of this method can use the camera
  // without another check. The other terms refuse taps while a slide, a scene load or a window is
  // already under way.
  const bool busy = !cam || cam->IsSliding() || cam->OpenPlayPending() || tp::SceneManager::Global().HasPendingLoad() ||
                    PlayUIShown() || Route::Here().WinNext();
  if (UserData::IsPointerOverUIObject(tp::Input::PointerPosition()) || busy || bt.Locked()) {
    Refuse();
    return;
  }
  AudioManage::PlayME(Sound::kButton);
  // The line is switched back before Route::Choose, so the level is chosen with the map's own line
  // already in the store.
  if (OnUI2or3()) UserData::DB_LevelType(static_cast<LevelType>(UserData::DB_MapLastLineIndex()));
  Route::Choose(bt.number);
  const tp::Vec3 at = bt.GetNode()->Position();
  MapCameraMove::instance.Get()->MoveBtPos(at.x, at.y, true);
}

// --- Tappable decorations ------------------------------------------------------------------

std::optional<TouchType> ParseTouchType(std::string_view text) {
  // The position in this list is cast straight to TouchType, so the names must keep the enum's
  // order. The match is exact, and an unknown or empty text gives nullopt.
  static constexpr std::array<std::string_view, 5> kNames = {"Tree1", "Tree2", "Flower1", "Surf", "Balloon"};
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == text) return static_cast<TouchType>(i);
  return std::nullopt;
}

void SkeletonTouch::OnTouch() {
  SkeletonAnimation* skeleton = GetNode()->GetComponent<SkeletonAnimation>();
  if (!skeleton) return;
  // Most kinds compare this name with their own touch animation and ignore a tap while it plays.
  // Flower1 has no such check, so a tap there sets the animation again.
  const auto cur = skeleton->State()->GetCurrent(0);
  const std::string current = cur && cur->animation ? cur->Name() : std::string();
  // The callbacks below run later, when the skeleton may be gone, so they capture this reference
  // instead of the raw pointer.
  const tp::ComponentRef<SkeletonAnimation> ref(skeleton);
  switch (touchType) {
    case TouchType::Tree1: {
      if (current == "collect") return;
      auto e = skeleton->SetAnimation(0, "collect", false);
      if (e)
        e->onComplete = [ref](tp::skeletal::TrackEntry&) {
          SkeletonAnimation* s = ref.Get();
          if (!s) return;
          // The skin goes back to "empty" only when the queued idle starts, not when "collect"
          // completes, so the tree keeps its look through the delay between them.
          if (auto idle = s->AddAnimation(0, "idle", true, 1))
            idle->onStart = [ref](tp::skeletal::TrackEntry&) {
              if (SkeletonAnimation* s2 = ref.Get()) s2->SetSkin("empty");
            };
        };
      break;
    }
    case TouchType::Tree2: {
      if (current == "touch") return;
      auto e = skeleton->SetAnimation(0, "touch", false);
      if (e)
        e->onComplete = [ref](tp::skeletal::TrackEntry&) {
          if (SkeletonAnimation* s = ref.Get()) s->AddAnimation(0, "idle", true, 1);
        };
      break;
    }
    case TouchType::Flower1: {
      auto e = skeleton->SetAnimation(0, "touchAnimation", false);
      if (e)
        e->onComplete = [ref](tp::skeletal::TrackEntry&) {
          if (SkeletonAnimation* s = ref.Get()) s->AddAnimation(0, "producing", true, 1);
        };
      break;
    }
    case TouchType::Surf: {
      // Both halves of the walk are checked, because a tap during the way up would otherwise cut
      // it short and start the way down again.
      if (current == "girl_walk_down" || current == "girl_walk_up") return;
      auto e = skeleton->SetAnimation(0, "girl_walk_down", false);
      if (e)
        e->onComplete = [ref](tp::skeletal::TrackEntry&) {
          SkeletonAnimation* s = ref.Get();
          if (!s) return;
          // Each step queues the next from its own completion: down, then up, then the looping
          // stand.
          if (auto up = s->AddAnimation(0, "girl_walk_up", false, 0))
            up->onComplete = [ref](tp::skeletal::TrackEntry&) {
              if (SkeletonAnimation* s2 = ref.Get()) s2->AddAnimation(0, "girl_stand1", true, 0);
            };
        };
      break;
    }
    case TouchType::Balloon: {
      if (current == "animation2") return;
      // Queued after the current animation rather than replacing it; once it completes, the
      // decoration removes itself from the page for good.
      auto e = skeleton->AddAnimation(0, "animation2", false, 0);
      if (e)
        e->onComplete = [node = tp::NodeRef(GetNode())](tp::skeletal::TrackEntry&) {
          if (tp::Node* n = node.Get()) n->Destroy();
        };
      break;
    }
  }
}

}  // namespace game

// --- Registration --------------------------------------------------------------------------

namespace game {

namespace {

void BuildMapScene(tp::Node& root) {
  // The letterbox bars of a window outside 4:3..21:9 show the beach of the loading screen.
  auto* cam =
      AddSceneCamera(root, {.background = tp::Color::Rgba8(0x2A, 0x8F, 0xC9), .backdrop = "bg_loading/bg_loading"});
  tp::Node* camNode = cam->GetNode();
  auto* move = camNode->AddComponent<MapCameraMove>();
  move->cam = cam;
  move->openPlay = [] { PlayUI::Open(); };

  tp::Node* mapNode = root.AddChild("Map");
  auto* map = mapNode->AddComponent<Map>();
  // Map::Start reads qiqiu and the flight reads baoStarPar, so both must be set here before the
  // map starts.
  map->qiqiu = mapNode->AddChild("QiQiu");
  tp::Node* stars = mapNode->AddChild("BaoStarPar");
  map->baoStarPar = stars;
  AddBurst(stars, bursts::kMapStars);

  // The page decides the camera's fit, so it is read before the first frame.
  auto* fit = camNode->AddComponent<CameraSize>();
  fit->cam = cam;
  const int page = std::clamp(UserData::DB_MapSelectNumber(), 1, UserData::MaxMapNumber);
  // Stays null when the page cannot be loaded; the fit then keeps its default bounds.
  const tp::TemplateInfo* info = nullptr;
  try {
    info = tp::TemplateLoader::Load(PageResource(page));
  } catch (const std::exception& e) {
    tp::Log::Error(std::string("map page: ") + e.what());
  }
  if (info) {
    // The bounds are read from the template's JSON without building the page, which LoadMap does
    // later.
    if (auto p = info->root.find("props"); p != info->root.end()) {
      tp::NodeProps props;
      props.props = *p;
      fit->bounds = RectProp(&props, "bounds", fit->bounds);
    }
  }

  BuildMapHud(*AddSceneCanvas(root, 5));
}

// Gives the node's rounded pixel position, or null without a camera or when its centre is outside
// the screen; a point right on the edge still counts as inside.
nlohmann::json ScreenOf(const tp::Node& n) {
  const tp::Camera* cam = tp::Camera::Main();
  if (!cam) return nullptr;
  const tp::Vec2 s = cam->WorldToScreen(n.Position());
  const tp::Vec2 size = tp::Screen::Size();
  if (s.x < 0 || s.y < 0 || s.x > size.x || s.y > size.y) return nullptr;
  return {std::lround(s.x), std::lround(s.y)};
}

void Frames(int n) {
  if (tp::Engine* e = tp::Engine::Current()) e->StepFrames(n);
}

tp::Driver::Json TapNode(const tp::Driver::Request& r) {
  if (r.args.size() != 1) throw tp::DriverError("usage: tap node LEVEL");
  const int level = static_cast<int>(tp::Driver::ParseInteger(r.args[0], "LEVEL"));
  Map* map = Map::instance.Get();
  if (!map) throw tp::DriverError("the map is not shown");
  MapBt* bt = map->FindBt(level);
  if (!bt) throw tp::DriverError("level " + std::to_string(level) + " is not on this page");
  // Off screen, it is scrolled into view first, as a player would.
  if (ScreenOf(*bt->GetNode()).is_null())
    if (MapCameraMove* cam = MapCameraMove::instance.Get()) {
      const tp::Vec3 at = bt->GetNode()->Position();
      cam->MoveBtPos(at.x, at.y, false);
      // Steps frames until the camera stops, with a limit of 300 so that a slide that never ends
      // cannot hang the command.
      for (int i = 0; i < 300 && cam->moveBt; ++i) Frames(1);
    }
  const tp::Camera* cam = tp::Camera::Main();
  if (!cam) throw tp::DriverError("no camera");
  // The screen position is worked out again here because the scroll has moved the camera. The
  // answer is Ok once the tap is sent, even if ClickBt refuses it, for example on a locked node.
  tp::Input::InjectTap(cam->WorldToScreen(bt->GetNode()->Position()));
  Frames(1);
  return tp::Driver::Ok();
}

tp::Driver::Json Drag(const tp::Driver::Request& r) {
  if (r.args.size() != 5) throw tp::DriverError("usage: drag X1 Y1 X2 Y2 SECONDS");
  double v[5];
  for (int i = 0; i < 5; ++i) v[i] = tp::Driver::ParseNumber(r.args[i], "a number");
  // Thirty moves per second of drag, one per frame: 0.5 seconds gives 15. A zero or negative time
  // still makes one move.
  const int steps = std::max(1, static_cast<int>(std::lround(v[4] * 30)));
  const tp::Vec2 a{static_cast<float>(v[0]), static_cast<float>(v[1])};
  const tp::Vec2 b{static_cast<float>(v[2]), static_cast<float>(v[3])};
  tp::Input::InjectPress(a);
  Frames(1);
  // Starts at 1 because the press already covers the first point; the last move reaches the end
  // point before the release there.
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    tp::Input::InjectMove({tp::Lerp(a.x, b.x, t), tp::Lerp(a.y, b.y, t)});
    Frames(1);
  }
  tp::Input::InjectRelease(b);
  Frames(1);
  return tp::Driver::Ok();
}

}  // namespace

nlohmann::json MapState() {
  Map* map = Map::instance.Get();
  if (!map || !map->GetNode()) return nullptr;
  nlohmann::json j;
  j["line"] = UserData::GetabcdStr();
  j["page"] = map->page;
  if (MapCameraMove* cam = MapCameraMove::instance.Get()) {
    const tp::Vec2 p = cam->Position();
    j["camera"] = {{"x", p.x}, {"y", p.y}};
    j["sliding"] = cam->IsSliding();
  }
  nlohmann::json nodes = nlohmann::json::array();
  for (const auto& ref : map->mapBts)
    if (const MapBt* bt = ref.Get()) {
      int stars = 0;
      const std::string flags = UserData::DB_LevelStar(bt->number);
      // Flags sit at even indexes, as in Init, so "1,0,1" counts as 2 stars.
      for (size_t i = 0; i < flags.size(); i += 2) stars += flags[i] == '1';
      nodes.push_back({{"level", bt->number},
                       {"state", Name(static_cast<MapBtState>(bt->stateNum))},
                       {"stars", stars},
                       {"screen", ScreenOf(*bt->GetNode())}});
    }
  j["nodes"] = nodes;
  // A level is reported only when a chest was really built and its node is on this page; otherwise
  // the field is null.
  const MapBt* chestBt = map->reward_TC.Get() ? map->FindBt(MapUI::TcReward()) : nullptr;
  j["chest"] = chestBt ? nlohmann::json(chestBt->number) : nlohmann::json();
  j["balloon"] = nullptr;
  if (tp::Node* balloon = map->qiqiu.Get(); balloon && balloon->ActiveInHierarchy()) {
    const tp::Vec3 p = balloon->Position();
    j["balloon"] = {{"x", p.x}, {"y", p.y}};
  }
  const tp::Node* burstNode = map->baoStarPar.Get();
  const auto* burst = burstNode ? burstNode->GetComponent<tp::ParticleBurst>() : nullptr;
  j["starBurst"] = burst ? burst->ParticleCount() : 0;
  const tp::Node* x2 = map->reward_TC_x2.Get();
  j["chestX2"] = x2 && x2->ActiveInHierarchy();
  // The decorations a tap animates, with the animation each plays now.
  nlohmann::json decorations = nlohmann::json::array();
  if (tp::Node* root = map->pageRoot.Get())
    for (const char* group : {"Trees", "Flowers", "Decorations"})
      if (tp::Node* g = root->Find(group))
        for (const auto& c : g->Children()) {
          const auto* touch = c->GetComponent<SkeletonTouch>();
          auto* skeleton = c->GetComponent<SkeletonAnimation>();
          // Only decorations a tap can animate are listed; the fishes are left out because
          // InitPage gives them no SkeletonTouch.
          if (!touch || !skeleton) continue;
          const auto cur = skeleton->State()->GetCurrent(0);
          decorations.push_back({{"name", c->Name()},
                                 {"touchType", static_cast<int>(touch->touchType)},
                                 {"animation", cur && cur->animation ? cur->Name() : std::string()},
                                 {"screen", ScreenOf(*c)}});
        }
  j["decorations"] = decorations;
  return j;
}

void RegisterMapScene() {
  RegisterPlayUI();
  // The table's developer panel goes to the lottery first when the chest waits after its level.
  // The start's bookkeeping is done: the lottery chest's progress counts from here.
  LoadIng::started = [] { MapUI::tcRewardLast = UserData::DB_PassLevel(); };
  GameUI::chestAfter = [](int level) {
    // False leaves the chest untouched for any other level. True means the lottery was asked for
    // and the chest level lowered by one, as in ClickChest, so the next PlaceChest rolls a new
    // target.
    if (MapUI::TcReward() != level) return false;
    Transition::LoadLevel("LotteryScene", 0.5f);
    MapUI::TcReward(MapUI::TcReward() - 1);
    return true;
  };
  RegisterMapSelect();
  RegisterMapFlowWindows();
  tp::SceneManager::Global().RegisterScene("MainScene", BuildMapScene);
  tp::Driver::AddStateField("map", MapState);
  RegisterMapHud();
  tp::Driver::AddCommand("tap node", [](tp::Driver&, const tp::Driver::Request& r) { return TapNode(r); });
  tp::Driver::AddCommand("drag", [](tp::Driver&, const tp::Driver::Request& r) { return Drag(r); });
}

}  // namespace game
