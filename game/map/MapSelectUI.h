// The map-pages window: one tab per line. Lines a and b show their map pages, five a screen;
// a reached page reloads the map on it. Lines c and d have no map and show a grid of 24 level
// buttons a screen that open the level dialog. A shut line shows what opens it and sells it
// (BuyMapUI). Opened after a win that reaches a new page, it plays the page change.
// Arguments: none, or 0 = int the page the player was on before the win (reached-page animation).
#pragma once
#include <array>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Sequence.h"
#include "engine/core/Math.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/NodeRef.h"
#include "game/core/Types.h"
#include "game/ui/MyUIBase.h"

namespace tp {
class Image;
}

namespace game {

class MapSelectUI;

// One map page of a picker.
class MapSelectItem : public tp::Component {
 public:
  static constexpr float kReachedSeconds = 0.7f;  // the page left behind gets its check
  static constexpr float kNewPageSeconds = 1.5f;  // the page reached opens

  int i = 1;
  tp::NodeRef anim, gouObj, lockObj, par;
  std::vector<tp::ComponentRef<tp::Image>> coloreds;
  bool isAnimRot = false;
  LevelType levelType = LevelType::Gamel;
  bool locked = false;

  void Init(int page, int passPage, LevelType line);
  void PlayReached();
  void PlayNewPage();
  void Click();
  std::unique_ptr<tp::Component> Clone() const override { return std::make_unique<MapSelectItem>(*this); }
  std::string TypeName() const override { return "MapSelectItem"; }

 protected:
  void OnEnable() override;

 private:
  void SetRot(bool on);
  void Tint(bool lockedLook);
  void Sparkle();
  tp::Coroutine ReachedLater();
  tp::Coroutine NewPageLater();
  tp::SequenceHandle step_;
  tp::Tween rot_;
};

// The page picker of one big-map line.
class Map_BigImg : public tp::Component {
 public:
  std::vector<tp::NodeRef> MapList;                             // one group of five pages per screen
  std::vector<tp::ComponentRef<MapSelectItem>> mapSelectItems;  // page i at index i - 1
  tp::NodeRef arrowObj;
  LevelType levelType = LevelType::Gamel;

  void Init(int passPage, int last, LevelType line);
  std::unique_ptr<tp::Component> Clone() const override { return std::make_unique<Map_BigImg>(*this); }
  std::string TypeName() const override { return "Map_BigImg"; }

 protected:
  void OnDisable() override;
};

// One level button of a grid.
class MapLittleItem : public tp::Component {
 public:
  tp::ComponentRef<tp::Text> numberText;
  int mapNumber = 1;
  tp::NodeRef lockObj;
  int num = 1;
  bool locked = false;

  void Init(int k, int screen, int passLevel, int maxLevel, LevelType line);
  void Click();
  std::unique_ptr<tp::Component> Clone() const override { return std::make_unique<MapLittleItem>(*this); }
  std::string TypeName() const override { return "MapLittleItem"; }
};

// The level grid of one grid line.
class Map_LittleImg : public tp::Component {
 public:
  std::vector<tp::ComponentRef<MapLittleItem>> mapLittleItems;
  // The line's map background behind the grid, decoded when the grid is first shown (at 4 MB a
  // background, opening the window on another line would wait for it).
  tp::NodeRef back;
  std::string backSprite;

  void Init(int passLevel, int screen, int maxLevel, LevelType line);
  std::unique_ptr<tp::Component> Clone() const override { return std::make_unique<Map_LittleImg>(*this); }
  std::string TypeName() const override { return "Map_LittleImg"; }
};

class MapSelectUI : public MyUIBase {
 public:
  static constexpr const char* kWindowName = "MapSelectUI";
  static inline tp::ComponentRef<MapSelectUI> instance;

  tp::NodeRef UpBtnObj, DownBtnObj;
  int lineIndex = 0;
  int currentMapPages = 1;
  int maxMapPages = 3;
  int currentPassLevelNum = 1;
  std::array<tp::NodeRef, 4> selectLineObjs;
  std::array<tp::NodeRef, 4> lineIconObjs;  // index 0 unused: line a is never shut
  tp::ComponentRef<Map_BigImg> map_BigImg_a, map_BigImg_b;
  tp::ComponentRef<Map_LittleImg> map_LittleImg_c, map_LittleImg_d;
  tp::ComponentRef<tp::Text> buyText, screenText;
  tp::NodeRef lockObj;
  std::map<int, int> startBtNumber_Dic;
  // The unlock the window plays for a line opened by finishing the one before (1 to 3; 0 none).
  int opened = 0;

  void Show(const UIArgs& objs) override;
  void ClickLine(int index);
  void ClickUp();
  void ClickDown();
  void ClickBuy();
  void Close() override;
  // Closes without any scene change.
  void BaseClose();
  void ClickPagePicture(int num);
  void ClickPageChange();
  void RefreshLock(int index) { ClickLine(index); }
  void ChangeMapIndexs(int screen);
  void RefreshCurrentLine(int last);
  std::string TypeName() const override { return kWindowName; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowLock();
  void LoadMapData(LevelType line, int passLevel);
};

nlohmann::json MapSelectState();
void RegisterMapSelect();

}  // namespace game
